/*
 * Checks the texture base class through ProbeTexture, whose counters record uploads and unloads,
 * and through the calls the recording device keeps. The cases go from settings, anisotropy and
 * identifiers to the master limit, the refresh hooks and the device restorer, and end with
 * UploadTexture2DData called directly. Much of what they change is global, so a case puts back the
 * master limit, hooks and restorer itself. The fixture takes care of the graphics capabilities,
 * the device and the anisotropy mode.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// The fixture is a member, so its device is current before SetUp creates the texture, and TearDown
// destroys the texture while that device is still there to take the identifier back.
class TextureBaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        texture = CreateProbeTexture();
        ASSERT_NE(texture, nullptr);
        // Creating the texture may already have recorded calls; clearing them lets a test count
        // from zero.
        fixture.device.ClearCalls();
    }
    void TearDown() override
    {
        DestroyTexture(texture);
        SetAnisotropicFilteringMode(kAnisoPerTexture, true);
    }

    TextureDeviceFixture fixture;
    ProbeTexture* texture = nullptr;
};

// Acts as the colour-space source for its lifetime. The destructor sets null, not an earlier
// source, so two of these must not be nested.
struct ColorSpaceOverride : IEffectiveColorSpace
{
    int space;
    explicit ColorSpaceOverride(int value) : space(value) { SetIEffectiveColorSpace(this); }
    ~ColorSpaceOverride() override { SetIEffectiveColorSpace(nullptr); }
    int GetEffectiveColorSpace() override { return space; }
};
} // namespace

TEST_F(TextureBaseTest, ConstructionGivesDefaultsAndAnIdentifier)
{
    EXPECT_NE(texture->GetTextureID(), 0u);
    EXPECT_EQ(texture->GetFilterMode(), kTexFilterBilinear);
    EXPECT_EQ(texture->GetAnisoLevel(), 1);
    EXPECT_EQ(texture->GetMipMapBias(), 0.0f);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapRepeat);
    EXPECT_EQ(texture->GetTexelSizeX(), 1.0f);
    EXPECT_EQ(texture->GetTexelSizeY(), 1.0f);
    EXPECT_EQ(texture->CountMipmaps(), 1);
    EXPECT_FALSE(texture->HasMipMap());
    EXPECT_EQ(texture->GetGLWidth(), 32);
    EXPECT_EQ(texture->GetGLHeight(), 16);
    EXPECT_TRUE(texture->IsDerivedFrom(kClassTexture));
    EXPECT_STREQ(ClassNameOfID(kClassTexture), "Texture");
}

// Writing the value a setting already has must not reach the device. The first six calls repeat
// the defaults and leave the count at 0; the three changes after them give one call each.
TEST_F(TextureBaseTest, SettersApplyOnlyChanges)
{
    texture->SetAnisoLevel(1);
    texture->SetFilterMode(kTexFilterBilinear);
    texture->SetWrapMode(kTexWrapRepeat);
    texture->SetMipMapBias(0.0f);
    texture->SetLightmapFormat(0);
    texture->SetStoredColorSpace(0);
    EXPECT_EQ(fixture.device.Count("SetTextureParams"), 0);

    texture->SetWrapMode(kTexWrapClamp);
    texture->SetFilterMode(kTexFilterTrilinear);
    texture->SetMipMapBias(-0.5f);
    ASSERT_EQ(fixture.device.Count("SetTextureParams"), 3);
    // The last call carries the whole state, not just the bias: dimension 2, trilinear 2, clamp 1,
    // anisotropy 1, no mipmaps, colour space 0 and bias -0.5.
    EXPECT_EQ(fixture.device.Calls().back().arguments,
              gfxrecording::FormatArguments(texture->GetTextureID(), 2, 2, 1, 1, false, 0, -0.5f));
    texture->SetStoredColorSpaceNoApply(1);
    EXPECT_EQ(fixture.device.Count("SetTextureParams"), 3);
    EXPECT_EQ(texture->GetStoredColorSpace(), 1);
}

TEST_F(TextureBaseTest, EffectiveAnisotropyFollowsTheGlobalMode)
{
    struct Row
    {
        int mode;
        int filter;
        int aniso;
        int expected;
    };
    // Forced on, a bilinear level of 1 is raised to 9 and 12 stays 12, while level 0 or nearest
    // filtering gives 1. Per texture, 4 stays and 40 is cut to 16. Disabled, 8 becomes 1.
    const Row rows[] = {
        {kAnisoForceOn, kTexFilterBilinear, 1, 9},   {kAnisoForceOn, kTexFilterTrilinear, 0, 1},
        {kAnisoForceOn, kTexFilterNearest, 4, 1},    {kAnisoForceOn, kTexFilterBilinear, 12, 12},
        {kAnisoPerTexture, kTexFilterBilinear, 4, 4}, {kAnisoPerTexture, kTexFilterBilinear, 40, 16},
        {kAnisoDisabled, kTexFilterBilinear, 8, 1},
    };
    for (const Row& row : rows)
    {
        SetAnisotropicFilteringMode(row.mode, true);
        GLTextureSettings settings;
        settings.m_FilterMode = row.filter;
        settings.m_Aniso = row.aniso;
        EXPECT_EQ(settings.GetEffectiveAniso(), row.expected) << row.mode << " " << row.aniso;
    }
}

TEST_F(TextureBaseTest, ModeChangesReapplyEveryTexture)
{
    SetAnisotropicFilteringMode(kAnisoPerTexture);
    EXPECT_EQ(fixture.device.Count("SetTextureParams"), 0) << "the mode is already stored";
    SetAnisotropicFilteringMode(kAnisoForceOn);
    // Other live textures may be reapplied too, so the test looks for the one call with this
    // texture's identifier and the forced level of 9 instead of counting them all.
    const std::string expected = gfxrecording::FormatArguments(texture->GetTextureID(), 2, 1, 0, 9, false, 0, 0.0f);
    int applied = 0;
    for (const RecordedGfxCall& call : fixture.device.Calls())
        applied += call.name == "SetTextureParams" && call.arguments == expected;
    EXPECT_EQ(applied, 1);
    int minAniso = 0;
    int maxAniso = 0;
    GetGlobalAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(minAniso, 9);
    EXPECT_EQ(maxAniso, 16);
}

// Limits outside 1 to 16 are reported but still stored: 0 and 17 give one message each and read
// back unchanged.
TEST_F(TextureBaseTest, BadAnisotropyLimitsAreLoggedAndKept)
{
    LogCapture log;
    SetGlobalAnisoLimits(0, 17);
    EXPECT_EQ(log.Count("gUserMinAniso < 1"), 1);
    EXPECT_EQ(log.Count("gUserMaxAniso > 16"), 1);
    int minAniso = 0;
    int maxAniso = 0;
    GetGlobalAnisoLimits(minAniso, maxAniso);
    EXPECT_EQ(minAniso, 0);
    EXPECT_EQ(maxAniso, 17);
    log.Clear();
    SetGlobalAnisoLimits(1, 16);
    EXPECT_TRUE(log.Entries().empty());
}

// Values go to the nearest end of the range: filter 7 becomes 2 and wrap -3 becomes 0. Writing
// them through GetSettings leaves the clamping to CheckConsistency.
TEST_F(TextureBaseTest, ConsistencyClampsFilterAndWrap)
{
    texture->GetSettings().m_FilterMode = 7;
    texture->GetSettings().m_WrapMode = -3;
    texture->CheckConsistency();
    EXPECT_EQ(texture->GetFilterMode(), 2);
    EXPECT_EQ(texture->GetWrapMode(), 0);
    texture->SetLightmapFormat(4);
    texture->SetStoredColorSpace(1);
    texture->Reset();
    EXPECT_EQ(texture->GetLightmapFormat(), 0);
    EXPECT_EQ(texture->GetStoredColorSpace(), 0);
}

// The argument names an orientation, not a toggle: false twice still gives -1, and true gives 1
// again. A texel size of 0 has no sign to turn and stays 0.
TEST_F(TextureBaseTest, VerticalFlipRecordsTheSign)
{
    texture->SetVerticalFlip(false);
    texture->SetVerticalFlip(false);
    EXPECT_EQ(texture->GetTexelSizeY(), -1.0f);
    texture->SetVerticalFlip(true);
    EXPECT_EQ(texture->GetTexelSizeY(), 1.0f);
    texture->SetTexelSize(0.5f, 0.0f);
    texture->SetVerticalFlip(false);
    EXPECT_EQ(texture->GetTexelSizeY(), 0.0f);
}

TEST_F(TextureBaseTest, TextureInfoDescribesTheTexture)
{
    ColorSpaceOverride linear(kLinearColorSpace);
    texture->SetTexelSize(1.0f / 32.0f, -1.0f / 16.0f);
    texture->SetLightmapFormat(2);
    texture->SetStoredColorSpace(1);
    const TextureInfo info = texture->GetTextureInfo();
    EXPECT_EQ(info.textureID, texture->GetTextureID());
    EXPECT_EQ(info.dimension, kTexDim2D);
    EXPECT_EQ(info.texelSizeX, 1.0f / 32.0f);
    EXPECT_EQ(info.texelSizeY, -1.0f / 16.0f);
    EXPECT_EQ(info.glWidth, 32);
    EXPECT_EQ(info.glHeight, 16);
    EXPECT_EQ(info.lightmapFormat, 2);
    EXPECT_EQ(info.colorSpace, 1);
    EXPECT_EQ(texture->GetActiveTextureColorSpace(), 1);
    // The stored 1 does not change, but it counts only while the active colour space is linear, so
    // the same texture now reports 0.
    linear.space = kGammaColorSpace;
    EXPECT_EQ(texture->GetActiveTextureColorSpace(), 0);
}

TEST_F(TextureBaseTest, CleanupRemovesTheIdentifier)
{
    ProbeTexture* other = CreateProbeTexture();
    // The identifier is copied first because destroying the texture clears its own.
    const TextureID id = other->GetTextureID();
    TextureIDMap::Update(id, other);
    TextureIDMap::Update(id, texture);
    EXPECT_EQ(TextureIDMap::Find(id), other) << "a present identifier keeps its entry";
    DestroyTexture(other);
    EXPECT_EQ(TextureIDMap::Find(id), nullptr);
}

// Limit 1 without a reload touches nothing, and 2 with one gives one unload and one upload. The
// final ReuploadAllTextures asks only for an unload, so unloads goes to 2 and uploads stays at 1.
TEST_F(TextureBaseTest, MasterLimitReloadsEveryTextureOnlyWhenAsked)
{
    SetMasterTextureLimit(1, false);
    EXPECT_EQ(texture->uploads, 0);
    SetMasterTextureLimit(2, true);
    EXPECT_EQ(texture->unloads, 1);
    EXPECT_EQ(texture->uploads, 1);
    SetMasterTextureLimit(2, true);
    EXPECT_EQ(texture->uploads, 1) << "an unchanged limit does nothing";
    EXPECT_EQ(GetMasterTextureLimit(), 2);
    // The limit is a global that outlives the test, so it goes back to 0, without a reload that
    // would disturb the counts.
    SetMasterTextureLimit(0, false);
    ReuploadAllTextures(true, false, false);
    EXPECT_EQ(texture->unloads, 2);
    EXPECT_EQ(texture->uploads, 1);
}

namespace
{
std::vector<std::string> s_TextureRefreshCalls;
void RecordProceduralRebuild(bool unload, bool upload)
{
    s_TextureRefreshCalls.push_back(std::string("materials ") + (unload ? "unload" : "-") + (upload ? " upload" : " -"));
}
void RecordSpriteRefresh() { s_TextureRefreshCalls.push_back("sprites"); }

// Stands for the layers above: what the device's restore hook passes on besides the textures.
struct RecordingRestorer final : IGfxDeviceResourceRestorer
{
    void ReuploadAllTextures() override { calls.push_back("textures"); }
    void ReuploadAllMeshes() override { calls.push_back("meshes"); }
    void RebuildAllShaders() override { calls.push_back("shaders"); }
    void ReleaseAllRenderTextures() override { calls.push_back("render textures"); }
    std::vector<std::string> calls;
};
} // namespace

// Two reloads run with the hooks set and one after they are cleared. The texture is uploaded 3
// times, but only the first two reloads leave a pair of entries, materials before sprites.
TEST_F(TextureBaseTest, ReloadsAskProceduralMaterialsAndSpritesThroughTheirHooks)
{
    s_TextureRefreshCalls.clear();
    SetProceduralTextureRebuild(&RecordProceduralRebuild);
    SetSpriteUVRefresh(&RecordSpriteRefresh);
    SetMasterTextureLimit(1, false);
    EXPECT_TRUE(s_TextureRefreshCalls.empty()) << "no reload asked for";
    SetMasterTextureLimit(2, true);
    ReuploadAllTextures(false, true, false);
    SetProceduralTextureRebuild(nullptr);
    SetSpriteUVRefresh(nullptr);
    ReuploadAllTextures(true, true, false);
    SetMasterTextureLimit(0, false);
    EXPECT_EQ(s_TextureRefreshCalls,
              (std::vector<std::string>{"materials unload upload", "sprites", "materials - upload", "sprites"}));
    EXPECT_EQ(texture->uploads, 3);
}

TEST_F(TextureBaseTest, TheDeviceRestoreHookReuploadsTexturesAndPassesTheRestOn)
{
    // The class start-up installed the texture restorer over whatever was there; put it over a
    // recording one the same way.
    UninstallTextureResourceRestorer();
    // Read after the uninstall, so it holds what lay under the texture restorer; otherwise the
    // last lines would put the texture restorer back without its link to that one.
    IGfxDeviceResourceRestorer* before = GetIGfxDeviceResourceRestorer();
    RecordingRestorer below;
    SetIGfxDeviceResourceRestorer(&below);
    InstallTextureResourceRestorer();
    ASSERT_NE(GetIGfxDeviceResourceRestorer(), &below);
    RestoreResourcesAfterDeviceLoss(kRestoreReuploadTextures | kRestoreReuploadMeshes | kRestoreRebuildShaders | kRestoreReleaseRenderTextures);
    EXPECT_EQ(texture->unloads, 1);
    EXPECT_EQ(texture->uploads, 1);
    EXPECT_EQ(below.calls, (std::vector<std::string>{"meshes", "shaders", "render textures"})) << "textures are the texture library's";
    // Each step runs only for its own bit.
    below.calls.clear();
    RestoreResourcesAfterDeviceLoss(kRestoreReuploadMeshes | kRestoreReleaseRenderTextures);
    EXPECT_EQ(texture->uploads, 1);
    EXPECT_EQ(below.calls, (std::vector<std::string>{"meshes", "render textures"}));
    UninstallTextureResourceRestorer();
    EXPECT_EQ(GetIGfxDeviceResourceRestorer(), &below);
    // The recording restorer is a local, so it has to leave the slot before the test returns.
    SetIGfxDeviceResourceRestorer(before);
    InstallTextureResourceRestorer();
}

namespace
{
struct UploadCase
{
    int size;
    int levels;
    int limit;
    int expectedWidth;
    int expectedLevels;
};
} // namespace

TEST_F(TextureBaseTest, MasterLimitNeverDropsBelowEightPixels)
{
    // A limit of 3 takes 64 down to 8. For 32 it would give 4, so only two levels go, leaving 8
    // and 6 - 2 = 4 levels. A 4-pixel texture is already below eight and keeps all its levels, and
    // a single level stays whatever the limit.
    const UploadCase cases[] = {{64, 7, 3, 8, 4}, {32, 6, 3, 8, 4}, {4, 3, 3, 4, 3}, {64, 7, 0, 64, 7}, {64, 1, 3, 64, 1}};
    for (const UploadCase& row : cases)
    {
        std::vector<uint8_t> data(size_t(CalculateMipChainSize(row.size, row.size, kTextureFormatRGBA32, row.levels)));
        fixture.device.ClearCalls();
        UploadTexture2DData(77, data.data(), int(data.size()), row.size, row.size, row.levels, kTextureFormatRGBA32, 3, 0,
                            0, row.limit);
        const auto& uploaded = fixture.device.GetUploadedTextures().at(77);
        EXPECT_EQ(uploaded.width, row.expectedWidth) << row.size << " limit " << row.limit;
        EXPECT_EQ(uploaded.mipCount, row.expectedLevels) << row.size;
        // The bytes missing from the upload must be exactly the dropped top levels: from 64 pixels
        // down to 8 these are 16384 + 4096 + 1024 = 21504.
        const int skippedBytes = int(data.size()) - int(uploaded.data.size());
        EXPECT_EQ(skippedBytes, CalculateMipChainSize(row.size, row.size, kTextureFormatRGBA32, row.levels - row.expectedLevels));
    }
}

TEST_F(TextureBaseTest, TooLargeForTheDeviceUploadsThePlaceholder)
{
    // With two levels 64 only halves to 32, still over 16, so no level fits and the placeholder
    // goes up instead.
    gGraphicsCaps.maxTextureSize = 16;
    std::vector<uint8_t> data(size_t(CalculateMipChainSize(64, 64, kTextureFormatRGBA32, 2)));
    UploadTexture2DData(78, data.data(), int(data.size()), 64, 64, 2, kTextureFormatRGBA32, 3, 0, 0, 0);
    const auto& placeholder = fixture.device.GetUploadedTextures().at(78);
    EXPECT_EQ(placeholder.width, 1);
    EXPECT_EQ(placeholder.format, kTextureFormatARGB32);
    EXPECT_EQ(placeholder.data, (std::vector<uint8_t>{0xFF, 0x80, 0x80, 0xFF}));

    // A third level changes the result: 64, 32, 16 ends on a level that fits, and it is uploaded
    // alone.
    std::vector<uint8_t> chain(size_t(CalculateMipChainSize(64, 64, kTextureFormatRGBA32, 3)));
    UploadTexture2DData(79, chain.data(), int(chain.size()), 64, 64, 3, kTextureFormatRGBA32, 3, 0, 0, 0);
    EXPECT_EQ(fixture.device.GetUploadedTextures().at(79).width, 16) << "levels above the limit are dropped";
    EXPECT_EQ(fixture.device.GetUploadedTextures().at(79).mipCount, 1);
}
