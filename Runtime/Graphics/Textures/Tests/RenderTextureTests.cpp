/*
 * Checks RenderTexture against a device that records its calls: what creation, binding, loading
 * and release ask of it, which messages are logged and which values the object keeps. All tests
 * but the memory estimate run on RenderTextureTest, whose Make returns textures that are not yet
 * created. A test adjusts the global gGraphicsCaps, calls ClearCalls so that earlier calls do not
 * count, acts, and then compares the recorded arguments as strings. Because capabilities are read
 * while the texture works, they have to be set before the step that depends on them.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RenderTextureTestCaps.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// Holds the recording device, the capabilities and the textures made by the test. The textures are
// destroyed in the destructor's body, which runs before any member is destroyed, so the device can
// still take their surfaces back.
class RenderTextureTest : public testing::Test
{
protected:
    ~RenderTextureTest() override
    {
        // Releasing a texture that is active logs a message, so the binding is cleared before the
        // textures go.
        RenderTexture::SetActive(nullptr);
        for (RenderTexture* texture : m_Textures)
            DestroyTexture(texture);
    }

    // A texture as scripts make one: reset, awake, not created.
    RenderTexture* Make(int width, int height, int format = kRTFormatARGB32, int depthFormat = kDepthFormat24)
    {
        RenderTexture* texture = ObjectCast<RenderTexture>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        // Awake runs before the size is set, so a width of 0 or -5 stays as given. The tests for
        // refused sizes and for values brought into range at load need that.
        texture->AwakeAfterLoad(kAwakeCreatedFromCode);
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(format);
        texture->SetDepthFormat(depthFormat);
        // From here the fixture destroys the texture. A test that destroys one itself must also
        // take it off this list, as the filter test does.
        m_Textures.push_back(texture);
        return texture;
    }

    // The arguments of the recorded calls of one operation, in order.
    std::vector<std::string> Arguments(const std::string& name) const
    {
        std::vector<std::string> out;
        for (const RecordedGfxCall& call : fixture.device.Calls())
        {
            if (call.name == name)
                out.push_back(call.arguments);
        }
        return out;
    }

    // Members are destroyed in reverse order, so the device fixture, declared first, outlives the
    // other two.
    TextureDeviceFixture fixture;
    ScopedRenderTextureCaps caps;
    std::vector<RenderTexture*> m_Textures;
};

// The project's colour space, while it is installed.
class FixedColorSpace final : public IEffectiveColorSpace
{
public:
    explicit FixedColorSpace(int colorSpace) : m_ColorSpace(colorSpace) { SetIEffectiveColorSpace(this); }
    // Clears the hook instead of putting an earlier one back, so two of these must not overlap.
    // The sRGB test closes the gamma scope before it installs the linear one.
    ~FixedColorSpace() override { SetIEffectiveColorSpace(nullptr); }
    int GetEffectiveColorSpace() override { return m_ColorSpace; }

private:
    int m_ColorSpace;
};

// The text the device records for a colour surface. The order of the values has to match the
// recorded call, and an id of 0 is expected for a surface that has no texture id.
std::string SurfaceArguments(TextureID id, int width, int height, int samples, int depth, int dimension, int format, uint32_t flags)
{
    return gfxrecording::FormatArguments(id, width, height, samples, depth, dimension, format, flags);
}

// The same for a depth surface, whose recorded call has no volume depth between samples and
// dimension.
std::string DepthArguments(TextureID id, int width, int height, int samples, int dimension, int format, uint32_t flags)
{
    return gfxrecording::FormatArguments(id, width, height, samples, dimension, format, flags);
}
} // namespace

// Each case expects one message and no surface. A case that breaks two rules would get the message
// of the rule checked first, so the rows and their sizes are picked with the order of the checks
// in mind.
TEST_F(RenderTextureTest, CreationRefusalsAreCheckedInOrderAndCreateNothing)
{
    struct Case
    {
        const char* what;
        int width;
        int height;
        int format;
        int dimension;
        // Runs before the texture is made, so the changed limit is already in force for the
        // setters as well as for Create.
        std::function<void()> device;
        const char* message;
    };
    // 3000 is not a power of two, so under a limit of 2048 it is refused, where the next test sees
    // 4096 halved. With a limit of 3, 8×8 is a power of two and halving would reach 2, yet the
    // expected answer is that the device's limit is too small. The depth cube is refused with its
    // row leaving the capabilities alone, with the same message as a device without cube
    // rendering.
    const Case cases[] = {
        {"empty", 0, 16, kRTFormatARGB32, kTexDim2D, [] {}, "RenderTexture.Create failed: width & height must be larger than 0"},
        {"oblong cube", 256, 128, kRTFormatARGB32, kTexDimCube, [] {},
         "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {"large npot", 3000, 3000, kRTFormatARGB32, kTexDim2D, [] { gGraphicsCaps.maxRenderTextureSize = 2048; },
         "RenderTexture.Create failed: requested size is too large."},
        {"tiny device", 8, 8, kRTFormatARGB32, kTexDim2D, [] { gGraphicsCaps.maxRenderTextureSize = 3; },
         "RenderTexture.Create failed: maxRenderTextureSize is too small"},
        {"format", 16, 16, kRTFormatRGFloat, kTexDim2D, [] { gGraphicsCaps.supportsRenderTextureFormat[kRTFormatRGFloat] = false; },
         "RenderTexture.Create failed: format unsupported."},
        {"npot", 30, 16, kRTFormatARGB32, kTexDim2D, [] { gGraphicsCaps.npotRenderTextures = 0; },
         "RenderTexture.Create failed: non-power-of-two sizes not supported."},
        {"depth cube", 64, 64, kRTFormatDepth, kTexDimCube, [] {}, "RenderTexture.Create failed: cubemap not supported."},
        {"cube device", 64, 64, kRTFormatARGB32, kTexDimCube, [] { gGraphicsCaps.hasRenderToCubemap = false; },
         "RenderTexture.Create failed: cubemap not supported."},
        {"volume", 16, 16, kRTFormatARGB32, kTexDim3D, [] { gGraphicsCaps.hasRenderTo3D = false; },
         "RenderTexture.Create failed: volume texture not supported."},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.what);
        // A copy of the whole structure, put back at the end of the round so that one case's limit
        // does not decide the next.
        const GraphicsCaps saved = gGraphicsCaps;
        test.device();
        RenderTexture* texture = Make(test.width, test.height, test.format);
        texture->SetDimension(test.dimension);
        fixture.device.ClearCalls();
        // Starts after the setters, so the single entry expected below has to come from Create.
        LogCapture log;
        EXPECT_FALSE(texture->Create());
        EXPECT_FALSE(texture->IsCreated());
        // ASSERT rather than EXPECT, because the first entry is read next and must exist.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, test.message);
        EXPECT_EQ(log.Entries()[0].instanceID, texture->GetInstanceID());
        // Both kinds of surface are counted together: a refusal comes before the device is asked
        // for anything, so there is nothing to undo.
        EXPECT_EQ(fixture.device.Count("CreateRenderColorSurface") + fixture.device.Count("CreateRenderDepthSurface"), 0);
        gGraphicsCaps = saved;
    }
}

// The counterpart of the 3000×3000 refusal: a power of two can be halved and stay one, so creation
// goes through without a message.
TEST_F(RenderTextureTest, APowerOfTwoTooLargeIsHalvedUntilTheDeviceTakesIt)
{
    gGraphicsCaps.maxRenderTextureSize = 2048;
    RenderTexture* texture = Make(4096, 4096);
    LogCapture log;
    ASSERT_TRUE(texture->Create());
    EXPECT_TRUE(log.Entries().empty());
    // One halving takes 4096 to 2048. The new size is written back to the texture, so the size
    // first asked for is gone after Create.
    EXPECT_EQ(texture->GetWidth(), 2048);
    EXPECT_EQ(texture->GetHeight(), 2048);
    EXPECT_EQ(texture->GetColorSurface()->width, 2048);
    // The texel size has to follow the reduced size; 1/4096 here would mean it was worked out
    // before the halving.
    EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 2048.0f);
}

TEST_F(RenderTextureTest, ADefaultTextureGetsItsSurfacesNamesMemoryAndMap)
{
    RenderTexture* texture = Make(64, 32);
    texture->SetName("Target");
    fixture.device.ClearCalls();
    ASSERT_TRUE(texture->Create());
    // The colour surface carries the texture's id. The flag for automatic mip generation is passed
    // although the texture has no mip maps, because generation is on by default and the flag
    // follows that setting alone.
    EXPECT_EQ(Arguments("CreateRenderColorSurface"),
              std::vector<std::string>{SurfaceArguments(texture->GetTextureID(), 64, 32, 1, 1, kTexDim2D, kRTFormatARGB32, kSurfaceCreateAutoGenMips)});
    // The depth surface gets id 0: by default it is a plain buffer that cannot be found as a
    // texture.
    EXPECT_EQ(Arguments("CreateRenderDepthSurface"),
              std::vector<std::string>{DepthArguments(0, 64, 32, 1, kTexDim2D, kDepthFormat24, 0)});
    EXPECT_EQ(fixture.device.Count("SetRenderSurfaceName"), 2);
    EXPECT_EQ(TextureIDMap::Find(texture->GetTextureID()), texture);
    // 64×32 is 2048 pixels at 4 bytes of colour and 4 of depth: 8192 + 8192 = 16384, the same
    // total the frame statistics show.
    EXPECT_EQ(texture->GetRegisteredMemory(), 64 * 32 * 4 + 64 * 32 * 4);
    EXPECT_EQ(fixture.device.GetFrameStats().GetRenderTextureBytes(), uint64_t(64 * 32 * 8));
    EXPECT_TRUE(texture->Create()); // once created, at once
    // Still 1 after the second Create, which returned true without reaching the device.
    EXPECT_EQ(fixture.device.Count("CreateRenderColorSurface"), 1);

    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
    // One call for the colour surface and one for the depth surface.
    EXPECT_EQ(fixture.device.Count("DestroyRenderSurface"), 2);
    EXPECT_EQ(fixture.device.GetFrameStats().GetRenderTextureBytes(), 0u);
    EXPECT_TRUE(texture->Create()); // and again after a release
}

// The stored sample count is a wish. Create lowers it to a count that both the colour format and
// the depth format offer, and the two surfaces must end up with the same number.
TEST_F(RenderTextureTest, SampleCountsFollowTheFormatAndDepthMasks)
{
    gGraphicsCaps.hasMultiSample = true;
    gGraphicsCaps.hasMultiSampleAutoResolve = true;
    // Bit n of a mask stands for n samples, so this is 2 + 4 + 16 + 256 = 278: counts 1, 2, 4 and
    // 8.
    constexpr uint32_t kUpTo8 = (1u << 1) | (1u << 2) | (1u << 4) | (1u << 8);
    struct Case
    {
        int stored;
        uint32_t mask;
        uint32_t depthMask;
        int expected;
    };
    // The results fit halving the stored count until both masks contain it. In the first row 8 is
    // missing from the colour mask and 4 is in both. In the fourth, 3 / 2 is 1 in integers, so the
    // count drops straight past 2. In the fifth, 3 is in both masks and is used as it stands.
    const Case cases[] = {
        {8, (1u << 1) | (1u << 2) | (1u << 4), kUpTo8, 4},
        {8, kUpTo8, kUpTo8, 8},
        {8, kUpTo8, (1u << 1) | (1u << 2), 2}, // the depth buffer's mask counts too
        {3, (1u << 1) | (1u << 2) | (1u << 4), kUpTo8, 1}, // 2 is never tried
        {3, (1u << 1) | (1u << 3), kUpTo8 | (1u << 3), 3},
        {2, 1u << 1, kUpTo8, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.stored);
        // ARGB32 and 24-bit depth are what Make uses by default, so these are the two entries that
        // Create consults for this texture.
        gGraphicsCaps.renderTextureSampleCounts[0][kRTFormatARGB32] = test.mask;
        gGraphicsCaps.depthBufferSampleCounts[kDepthFormat24] = test.depthMask;
        RenderTexture* texture = Make(16, 16);
        // A stored count other than 1, 2, 4 or 8 comes from a file: written over the stream.
        RenderTexture* source = Make(16, 16);
        std::vector<uint8_t> bytes = WriteObjectStream(*source);
        // The stream begins with the name: a 4-byte length, then the characters padded to a
        // multiple of 4. A name of 5 characters takes 4 + 8 = 12 bytes. Width and height follow at
        // 4 bytes each, which puts the sample count 8 bytes further on.
        const size_t nameBytes = 4 + ((std::strlen(source->GetName()) + 3) & ~size_t(3));
        std::memcpy(bytes.data() + nameBytes + 8, &test.stored, 4);
        ReadObjectStream<LinearRead>(*texture, bytes);
        texture->AwakeAfterLoad(kAwakeLoadedFromFile);
        // Awake leaves an odd count such as 3 alone. This also proves that the bytes were written
        // at the right place, without which the results below would mean nothing.
        ASSERT_EQ(texture->GetAntiAliasing(), test.stored);
        ASSERT_TRUE(texture->Create());
        EXPECT_EQ(texture->GetColorSurface()->samples, test.expected);
        EXPECT_EQ(texture->GetDepthSurface()->samples, test.expected);
    }
}

// Three surfaces take part here: a multisampled colour buffer, a depth buffer with as many
// samples, and a single-sampled surface that receives the resolved picture.
TEST_F(RenderTextureTest, MultisamplingWithoutAutomaticResolveRendersIntoABufferResolvedIntoTheTexture)
{
    gGraphicsCaps.hasMultiSample = true;
    gGraphicsCaps.renderTextureSampleCounts[0][kRTFormatARGB32] = (1u << 1) | (1u << 4);
    gGraphicsCaps.depthBufferSampleCounts[kDepthFormat24] = (1u << 1) | (1u << 4);
    RenderTexture* texture = Make(32, 32);
    texture->SetAntiAliasing(4);
    fixture.device.ClearCalls();
    ASSERT_TRUE(texture->Create());
    // The multisampled buffer is made first and has id 0. The texture's id belongs to the resolve
    // surface, so sampling the texture reads resolved pixels.
    EXPECT_EQ(Arguments("CreateRenderColorSurface"),
              (std::vector<std::string>{
                  SurfaceArguments(0, 32, 32, 4, 1, kTexDim2D, kRTFormatARGB32, kSurfaceCreateAutoGenMips),
                  SurfaceArguments(texture->GetTextureID(), 32, 32, 1, 1, kTexDim2D, kRTFormatARGB32,
                                   kSurfaceCreateAutoGenMips | kSurfaceCreateResolveTarget)}));
    // 32×32 pixels at 8 bytes for colour and depth is 8192, times 4 samples is 32768. The resolve
    // surface is not part of the figure.
    EXPECT_EQ(texture->GetRegisteredMemory(), 4 * (32 * 32 * 8));

    // Switching to another target resolves the multisampled texture that stops being bound.
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    fixture.device.ClearCalls();
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    // Source first, then destination.
    EXPECT_EQ(Arguments("ResolveColorSurface"),
              std::vector<std::string>{gfxrecording::FormatArguments(texture->GetColorSurface(), texture->GetResolveSurface())});
    // Being unbound resolves the picture but frees nothing; the surfaces stay until Release.
    EXPECT_EQ(fixture.device.Count("DestroyRenderSurface"), 0);
    texture->Release();
    EXPECT_EQ(texture->GetResolveSurface(), nullptr);
    // Multisampled colour, resolve surface and depth.
    EXPECT_EQ(fixture.device.Count("DestroyRenderSurface"), 3);
}

// On a device with depth textures the depth buffer itself is what a depth-format texture offers
// for sampling, so it cannot do without one. Create puts in a 16-bit buffer, says so in the log
// and still succeeds.
TEST_F(RenderTextureTest, NativeDepthWithoutADepthBufferGetsASixteenBitOne)
{
    gGraphicsCaps.hasDepthTexture = true;
    RenderTexture* texture = Make(64, 64, kRTFormatDepth, kDepthFormatNone);
    fixture.device.ClearCalls();
    LogCapture log;
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(log.Count("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. Changing to a 16 bit depth buffer."), 1);
    // The replacement is written back to the texture and so outlives this Create.
    EXPECT_EQ(texture->GetDepthFormat(), kDepthFormat16);
    // The roles are swapped compared with a colour texture: the colour surface has id 0 and is
    // marked as never used, while the depth surface below carries the texture's id.
    EXPECT_EQ(Arguments("CreateRenderColorSurface"),
              std::vector<std::string>{SurfaceArguments(0, 64, 64, 1, 1, kTexDim2D, kRTFormatDepth, kSurfaceCreateAutoGenMips | kSurfaceCreateNeverUsed)});
    EXPECT_EQ(Arguments("CreateRenderDepthSurface"),
              std::vector<std::string>{DepthArguments(texture->GetTextureID(), 64, 64, 1, kTexDim2D, kDepthFormat16, 0)});
    // Native depth colour costs nothing: only the 16-bit buffer counts.
    EXPECT_EQ(texture->GetRegisteredMemory(), 64 * 64 * 2);
    EXPECT_EQ(texture->GetAnisoLevel(), 0);
}

// One render texture can own two texture ids, for colour and for depth. The second exists where
// the device can sample a depth buffer and is not forbidden to.
TEST_F(RenderTextureTest, ADepthTextureNextToTheDepthBufferWhereTheDeviceSamplesIt)
{
    gGraphicsCaps.hasSampleDepthWithDepthBuffer = true;
    RenderTexture* texture = Make(16, 16);
    texture->SetCreatedWithDepthBufferOption(true);
    fixture.device.ClearCalls();
    ASSERT_TRUE(texture->Create());
    EXPECT_TRUE(texture->IsDepthTextureCreated());
    // Here the depth surface gets an id of its own instead of the 0 of a plain buffer, and the
    // option flag is handed on to the device.
    EXPECT_EQ(Arguments("CreateRenderDepthSurface"),
              std::vector<std::string>{DepthArguments(texture->GetDepthTextureID(), 16, 16, 1, kTexDim2D, kDepthFormat24, kSurfaceCreateDepthBufferOption)});
    // The map leads from the depth id to the same object, so it has to hold two entries for one
    // texture.
    EXPECT_EQ(TextureIDMap::Find(texture->GetDepthTextureID()), texture);
    EXPECT_EQ(fixture.device.Count("SetTextureParams"), 2);
    EXPECT_EQ(texture->GetAnisoLevel(), 0);

    // The prohibition wins although the capability set above is still true.
    gGraphicsCaps.forbidSampleDepthWithDepthBuffer = true;
    RenderTexture* forbidden = Make(16, 16);
    ASSERT_TRUE(forbidden->Create());
    EXPECT_FALSE(forbidden->IsDepthTextureCreated());
    // Creation still succeeds and falls back to a plain depth buffer with id 0.
    EXPECT_EQ(forbidden->GetDepthSurface()->textureID, 0);
}

// The surfaces are built from these values, so a change after Create would leave the object
// describing something the device does not hold. Each setter logs its own message and leaves the
// value as it was.
TEST_F(RenderTextureTest, SettersRefuseOnceCreatedAndKeepTheValue)
{
    RenderTexture* texture = Make(16, 16);
    ASSERT_TRUE(texture->Create());
    struct Case
    {
        std::function<void()> set;
        const char* message;
    };
    // Anti-aliasing is tried with 2, a legal count: an illegal one is reported with another
    // message, as the end of the test shows.
    const Case cases[] = {
        {[&] { texture->SetWidth(32); }, "Setting width of already created render texture is not supported!"},
        {[&] { texture->SetHeight(32); }, "Setting height of already created render texture is not supported!"},
        {[&] { texture->SetAntiAliasing(2); }, "Setting anti-aliasing of already created render texture is not supported!"},
        {[&] { texture->SetDepthFormat(0); }, "Setting depth format of already created render texture is not supported!"},
        {[&] { texture->SetColorFormat(kRTFormatRHalf); }, "Setting color format of already created render texture is not supported!"},
        {[&] { texture->SetDimension(kTexDimCube); }, "Setting dimension of already created render texture is not supported!"},
        {[&] { texture->SetMipMap(true); }, "Setting mipmap mode of already created render texture is not supported!"},
        {[&] { texture->SetGenerateMips(false); }, "Setting mipmap generation of already created render texture is not supported!"},
        {[&] { texture->SetSRGBReadWrite(true); }, "Setting sRGB mode of already created render texture is not supported!"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.message);
        // A new capture for each setter, so the single entry expected can be pinned on that call.
        LogCapture log;
        test.set();
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, test.message);
        EXPECT_EQ(log.Entries()[0].instanceID, texture->GetInstanceID());
    }
    EXPECT_EQ(texture->GetWidth(), 16);
    EXPECT_EQ(texture->GetHeight(), 16);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    EXPECT_EQ(texture->GetDepthFormat(), kDepthFormat24);
    EXPECT_EQ(texture->GetColorFormat(), kRTFormatARGB32);
    EXPECT_EQ(texture->GetDimension(), kTexDim2D);
    EXPECT_FALSE(texture->GetMipMap());
    EXPECT_TRUE(texture->GetGenerateMips());

    // The anti-aliasing value is checked before the created state.
    LogCapture log;
    // 3 is both illegal and too late. One message comes out, the one about the value, so the
    // setter returns before it looks at the created state.
    texture->SetAntiAliasing(3);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Invalid antiAliasing value (must be 1, 2, 4 or 8)"});
}

TEST_F(RenderTextureTest, SetterValuesOutsideTheirRangesAreRefused)
{
    RenderTexture* texture = Make(16, 16);
    struct Case
    {
        std::function<void()> set;
        const char* message;
        bool withInstanceID;
    };
    // The last row writes the smallest int as a subtraction, because 2147483648 does not fit an
    // int and the minus sign is applied after the number.
    const Case cases[] = {
        {[&] { texture->SetAntiAliasing(3); }, "Invalid antiAliasing value (must be 1, 2, 4 or 8)", true},
        {[&] { texture->SetAntiAliasing(0); }, "Invalid antiAliasing value (must be 1, 2, 4 or 8)", true},
        {[&] { texture->SetDepthFormat(3); }, "Invalid DepthBufferFormat!", false},
        {[&] { texture->SetDepthFormat(-1); }, "Invalid DepthBufferFormat!", false},
        {[&] { texture->SetColorFormat(22); }, "Invalid RenderTextureFormat!", false},
        // Negative codes would index before the device's format tables.
        {[&] { texture->SetColorFormat(-1); }, "Invalid RenderTextureFormat!", false},
        {[&] { texture->SetColorFormat(-2147483647 - 1); }, "Invalid RenderTextureFormat!", false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.message);
        LogCapture log;
        test.set();
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, test.message);
        // The anti-aliasing message names the texture; the two format messages are logged without
        // an object, as id 0.
        EXPECT_EQ(log.Entries()[0].instanceID, test.withInstanceID ? texture->GetInstanceID() : 0);
    }
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    EXPECT_EQ(texture->GetDepthFormat(), kDepthFormat24);
    EXPECT_EQ(texture->GetColorFormat(), kRTFormatARGB32);
    // None of the refused values stuck: the texture can still be created.
    EXPECT_TRUE(texture->Create());
}

// The setters depend on each other, so the order of the calls matters: depth format before manual
// mip generation, release before a change of format, the project's colour space before sRGB.
TEST_F(RenderTextureTest, SetterRulesForFormatsMipsAndSRGB)
{
    RenderTexture* texture = Make(16, 16);
    texture->SetColorFormat(kRTFormatDefault);
    EXPECT_EQ(texture->GetColorFormat(), kRTFormatARGB32); // the device's default
    // Raised first, so that the 0 below has to come from the change to the shadow map format.
    texture->SetAnisoLevel(4);
    texture->SetColorFormat(kRTFormatShadowMap);
    EXPECT_EQ(texture->GetAnisoLevel(), 0);
    texture->SetColorFormat(kRTFormatARGB32);

    gGraphicsCaps.hasRenderTargetMipMaps = false;
    texture->SetMipMap(true);
    // Where the device has no mip maps for render targets, the request is dropped and the flag
    // stays off.
    EXPECT_FALSE(texture->GetMipMap());
    gGraphicsCaps.hasRenderTargetMipMaps = true;
    texture->SetMipMap(true);
    EXPECT_TRUE(texture->GetMipMap());
    // 16, 8, 4, 2, 1: five levels.
    EXPECT_EQ(texture->CountMipmaps(), 5);
    {
        LogCapture log;
        // The texture still has the 24-bit depth buffer from Make. The same call is accepted a few
        // lines on, once the depth format is none.
        texture->SetGenerateMips(false);
        EXPECT_EQ(log.Count("Mipmapped RenderTextures with manual mip generation can't have depth buffer"), 1);
        EXPECT_TRUE(texture->GetGenerateMips());
    }
    texture->SetDepthFormat(kDepthFormatNone);
    texture->SetGenerateMips(false);
    EXPECT_FALSE(texture->GetGenerateMips());

    RenderTexture* cube = Make(16, 16);
    cube->SetDimension(kTexDimCube);
    // Mip maps for render targets were switched on above, so the limit for cube maps alone is what
    // turns this request down.
    gGraphicsCaps.noRenderTargetMipMapsForCubemaps = true;
    cube->SetMipMap(true);
    EXPECT_FALSE(cube->GetMipMap());

    // sRGB reads and writes only in a linear project, and never for the default HDR format.
    {
        // Lives in its own scope so that it is uninstalled before the linear one takes the hook.
        FixedColorSpace gamma(kGammaColorSpace);
        texture->SetSRGBReadWrite(true);
        EXPECT_FALSE(texture->GetSRGBReadWrite());
    }
    FixedColorSpace linear(kLinearColorSpace);
    texture->SetSRGBReadWrite(true);
    EXPECT_TRUE(texture->GetSRGBReadWrite());
    fixture.device.ClearCalls();
    ASSERT_TRUE(texture->Create());
    // With manual generation the automatic mip flag is missing; mip maps and sRGB each add their
    // own.
    EXPECT_EQ(Arguments("CreateRenderColorSurface")[0],
              SurfaceArguments(texture->GetTextureID(), 16, 16, 1, 1, kTexDim2D, kRTFormatARGB32,
                               kSurfaceCreateSRGB | kSurfaceCreateMipmap));
    // Without a depth format a depth surface is still made, marked as never used.
    EXPECT_EQ(Arguments("CreateRenderDepthSurface")[0], DepthArguments(0, 16, 16, 1, kTexDim2D, kDepthFormatNone, kSurfaceCreateNeverUsed));
    EXPECT_EQ(texture->GetStoredColorSpace(), 1);
    // Needed before the format can change, since a created texture refuses its setters.
    texture->Release();
    texture->SetColorFormat(kRTFormatARGBHalf);
    texture->SetSRGBReadWrite(true);
    // The linear colour space is still installed, so the refusal comes from the format.
    EXPECT_FALSE(texture->GetSRGBReadWrite());
}

// Targets are bound as a set. When the texture in the first slot is released, the whole set is
// dropped, including slots that hold other textures.
TEST_F(RenderTextureTest, ReleasingTheActiveTextureClearsEveryBinding)
{
    RenderTexture* first = Make(16, 16);
    RenderTexture* second = Make(16, 16);
    ASSERT_TRUE(first->Create());
    ASSERT_TRUE(second->Create());
    RenderSurfaceBase* colors[] = {first->GetColorSurface(), second->GetColorSurface()};
    RenderTexture* textures[] = {first, second};
    // Changed on the second surface alone, so the two store actions checked below differ and a
    // mix-up of slots would show.
    second->GetColorSurface()->storeAction = kStoreActionDontCare;
    ASSERT_TRUE(RenderTexture::SetRenderTargets(2, colors, first->GetDepthSurface(), textures, 0, -1, 0));
    EXPECT_EQ(fixture.device.GetRenderTargets().colorCount, 2);
    EXPECT_EQ(fixture.device.GetRenderTargets().colorStoreActions[0], kStoreActionStore);
    EXPECT_EQ(fixture.device.GetRenderTargets().colorStoreActions[1], kStoreActionDontCare);
    // With several targets bound, the active texture is the one in slot 0; the others are found
    // through the device.
    EXPECT_EQ(RenderTexture::GetActive(), first);
    EXPECT_EQ(fixture.device.GetActiveRenderTexture(1), second);

    LogCapture log;
    first->Release();
    ASSERT_EQ(log.Count("Releasing render texture that is set to be RenderTexture.active!"), 1);
    EXPECT_EQ(log.Entries()[0].instanceID, first->GetInstanceID());
    // Every slot is looked at, since second in slot 1 would otherwise stay bound beside an empty
    // slot 0.
    for (int slot = 0; slot < kMaxSupportedRenderTargets; ++slot)
        EXPECT_EQ(fixture.device.GetActiveRenderTexture(slot), nullptr) << slot;
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);

    // A texture that is not active goes quietly.
    log.Clear();
    // It was bound in slot 1 until first was released, which emptied that slot too.
    second->Release();
    EXPECT_TRUE(log.Entries().empty());
}

// Follows one binding call after another, each building on the state the last one left: mip level,
// load and store actions, flags, viewport and the vertical flip.
TEST_F(RenderTextureTest, BindingSetsViewportFlipMipAndActions)
{
    RenderTexture* texture = Make(64, 32);
    texture->SetMipMap(true);
    ASSERT_TRUE(texture->Create());
    // Both are set to 1 to follow them into the set-up. They hold for one binding: the load action
    // is back at 0 afterwards.
    texture->GetColorSurface()->loadAction = 1;
    texture->GetColorSurface()->storeAction = 1;

    // Level 9 does not exist and is brought down to the last one, 6.
    ASSERT_TRUE(RenderTexture::SetActive(texture, 9, -1, kRTBindDontLoadDepth));
    const RenderTargetSetup& setup = fixture.device.GetRenderTargets();
    EXPECT_EQ(setup.color[0], texture->GetColorSurface());
    EXPECT_EQ(setup.depth, texture->GetDepthSurface());
    EXPECT_EQ(setup.mipLevel, 6); // 64×32 has 7 levels
    EXPECT_EQ(setup.colorLoadAction, 1);
    EXPECT_EQ(setup.colorStoreAction, 1);
    EXPECT_EQ(setup.depthLoadAction, kLoadActionDontCare);
    EXPECT_EQ(setup.flags, 2u);
    EXPECT_EQ(texture->GetColorSurface()->loadAction, 0); // taken by the set-up
    // The viewport is the size shifted down by the level: 64 >> 6 is 1 and 32 >> 6 is 0.
    EXPECT_EQ(fixture.device.GetViewport(), RectInt(0, 0, 1, 0));
    EXPECT_TRUE(fixture.device.GetInvertProjectionMatrix());

    ASSERT_TRUE(RenderTexture::SetActive(texture, 1, -1, kRTBindDontLoadColor | kRTBindForceResolve | kRTBindKeepFlag16));
    EXPECT_EQ(fixture.device.GetRenderTargets().colorLoadAction, kLoadActionDontCare);
    // Three binding flags come out as three bits, numbered apart from the binding flags
    // themselves. The bit 1 here is not the flag that keeps the viewport, as the next check shows:
    // the viewport was set to 64 >> 1 by 32 >> 1.
    EXPECT_EQ(fixture.device.GetRenderTargets().flags, 16u | 8u | 1u);
    EXPECT_EQ(fixture.device.GetViewport(), RectInt(0, 0, 32, 16));

    // Where render textures need no flip, none is set.
    gGraphicsCaps.renderTexturesNeedNoFlip = true;
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_FALSE(fixture.device.GetInvertProjectionMatrix());

    // The back buffer: no flip, the screen's viewport without a rendering camera.
    gGraphicsCaps.renderTexturesNeedNoFlip = false;
    // Binds with the flip on again, so that the back buffer has something to switch off.
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    fixture.device.GetFrameStats().SetScreenParams(48, 40, -1, -1, -1, -1);
    // The mip level of 3 has no meaning for the back buffer and is expected to arrive as 0.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr, 3));
    EXPECT_EQ(fixture.device.GetRenderTargets().color[0], fixture.device.GetBackBufferColorSurface());
    EXPECT_EQ(fixture.device.GetRenderTargets().mipLevel, 0);
    EXPECT_EQ(fixture.device.GetViewport(), RectInt(0, 0, 48, 40));
    EXPECT_FALSE(fixture.device.GetInvertProjectionMatrix());

    // With a camera rendering, its pixel rectangle.
    FixedRectCameras cameras(RectInt(4, 2, 20, 10), true);
    // The hook keeps a pointer to a local object, so it is taken out again right after the call
    // that needs it.
    SetIRenderTextureCameras(&cameras);
    ASSERT_TRUE(RenderTexture::SetActive(nullptr));
    SetIRenderTextureCameras(nullptr);
    EXPECT_EQ(fixture.device.GetViewport(), RectInt(4, 2, 20, 10));

    // Flag 1 leaves the viewport alone.
    fixture.device.SetViewport(RectInt(1, 1, 2, 2));
    ASSERT_TRUE(RenderTexture::SetActive(texture, 0, -1, kRTBindKeepViewport));
    EXPECT_EQ(fixture.device.GetViewport(), RectInt(1, 1, 2, 2));
    // Keeping the viewport does not keep the flip: that is still set for the texture.
    EXPECT_TRUE(fixture.device.GetInvertProjectionMatrix());
}

// A device that cannot render to textures is no error for the caller: binding a texture succeeds
// and ends on the back buffer, so drawing goes on there.
TEST_F(RenderTextureTest, WithoutRenderTextureSupportEverythingBindsTheBackBuffer)
{
    RenderTexture* texture = Make(16, 16);
    // Switched off after Make, so the texture object exists and what is tested is its creation and
    // use.
    gGraphicsCaps.hasRenderToTexture = false;
    EXPECT_FALSE(texture->Create());
    EXPECT_EQ(RenderTexture::EnsureCreated(texture), nullptr);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    EXPECT_EQ(fixture.device.GetRenderTargets().color[0], fixture.device.GetBackBufferColorSurface());
    EXPECT_EQ(fixture.device.GetRenderTargets().depth, fixture.device.GetBackBufferDepthSurface());
    // The active texture is null although one was asked for; code that compares the two must
    // expect that.
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(fixture.device.Count("CreateRenderColorSurface"), 0);
}

// A volume texture can be created, but not bound this way.
TEST_F(RenderTextureTest, AVolumeTargetIsRefusedOnceAndChangesNothing)
{
    gGraphicsCaps.hasRenderTo3D = true;
    RenderTexture* volume = Make(16, 16);
    volume->SetDimension(kTexDim3D);
    volume->SetVolumeDepth(4);
    ASSERT_TRUE(volume->Create());
    // Taken after Create, so that a later difference would be due to the two refused calls.
    const int changes = fixture.device.Count("SetRenderTargets");
    LogCapture log;
    EXPECT_FALSE(RenderTexture::SetActive(volume));
    EXPECT_FALSE(RenderTexture::SetActive(volume));
    // Two refusals, one message: the second call returns false without logging.
    EXPECT_EQ(log.Count("3D RenderTexture cannot be set as active render target"), 1);
    EXPECT_EQ(fixture.device.Count("SetRenderTargets"), changes);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

// The part of the rectangle outside the texture is cut off, not moved inside. The left and top
// edges therefore take their overhang away from the width and height.
TEST_F(RenderTextureTest, GrabPixelsClipsTheRectangleToTheTexture)
{
    RenderTexture* texture = Make(64, 64);
    fixture.device.ClearCalls();
    texture->GrabPixels(-10, 0, 100, 100);
    // GrabPixels creates the texture when needed; the test never called Create.
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_EQ(Arguments("GrabIntoRenderTexture"),
              std::vector<std::string>{gfxrecording::FormatArguments(texture->GetColorSurface(), texture->GetDepthSurface(), 0, 0, 64, 64)});
    // From -20, 50 rows end at 30, so 30 rows are left, starting at 0. The columns lie inside and
    // stay as they are.
    texture->GrabPixels(5, -20, 30, 50);
    EXPECT_EQ(Arguments("GrabIntoRenderTexture")[1],
              gfxrecording::FormatArguments(texture->GetColorSurface(), texture->GetDepthSurface(), 5, 0, 30, 30));
    EXPECT_EQ(fixture.device.GetFrameStats().Draws().renderTextureGrabs, 2);

    RenderTexture* wide = Make(128, 128);
    // From -10, 100 columns end at 90, giving a width of 90. In the 64 wide texture above the
    // right edge hides this, as 90 and 100 are both cut to 64.
    wide->GrabPixels(-10, 0, 100, 100);
    EXPECT_EQ(Arguments("GrabIntoRenderTexture")[2],
              gfxrecording::FormatArguments(wide->GetColorSurface(), wide->GetDepthSurface(), 0, 0, 90, 100));
}

TEST_F(RenderTextureTest, DiscardAndRestoreReachTheSurfaces)
{
    RenderTexture* texture = Make(16, 16);
    texture->DiscardContents(true, true);
    EXPECT_EQ(fixture.device.Count("DiscardContents"), 0); // not created: nothing to drop
    ASSERT_TRUE(texture->Create());
    // One buffer at a time, which shows that the first argument is colour and the second depth.
    texture->DiscardContents(true, false);
    texture->DiscardContents(false, true);
    EXPECT_EQ(Arguments("DiscardContents"), (std::vector<std::string>{gfxrecording::FormatArguments(texture->GetColorSurface()),
                                                                       gfxrecording::FormatArguments(texture->GetDepthSurface())}));
    RenderTexture::DiscardBackBufferContents(true, true);
    // The list keeps growing, as nothing clears the calls: entries 0 and 1 are the texture's, 2
    // and 3 the back buffer's.
    EXPECT_EQ(Arguments("DiscardContents")[2], gfxrecording::FormatArguments(fixture.device.GetBackBufferColorSurface()));
    EXPECT_EQ(Arguments("DiscardContents")[3], gfxrecording::FormatArguments(fixture.device.GetBackBufferDepthSurface()));
    texture->MarkRestoreExpected();
    // One call for each of the texture's two surfaces.
    EXPECT_EQ(fixture.device.Count("ResetRenderSurfaceFlags"), 2);
}

TEST_F(RenderTextureTest, ReleaseAllBindsTheBackBufferAndReleasesEveryTexture)
{
    RenderTexture* first = Make(16, 16);
    RenderTexture* second = Make(8, 8);
    ASSERT_TRUE(first->Create());
    ASSERT_TRUE(second->Create());
    // One texture is left active on purpose. Releasing it while bound would log a message, so the
    // empty log below shows that the back buffer was bound first.
    ASSERT_TRUE(RenderTexture::SetActive(second));
    LogCapture log;
    RenderTexture::ReleaseAll();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(first->IsCreated());
    EXPECT_FALSE(second->IsCreated());
    EXPECT_EQ(fixture.device.GetRenderTargets().color[0], fixture.device.GetBackBufferColorSurface());
    // Created again at next use.
    ASSERT_TRUE(RenderTexture::SetActive(first));
    EXPECT_TRUE(first->IsCreated());
}

TEST_F(RenderTextureTest, RenderBuffersBindTheirTextureOrTheBackBuffer)
{
    RenderTexture* texture = Make(16, 16);
    ASSERT_TRUE(texture->Create());
    // A value other than the default, to see it move into the set-up and the surface fall back to
    // 0.
    texture->GetDepthSurface()->storeAction = 1;
    RenderTexture::SetRenderTargetFromBuffers({texture->GetInstanceID(), texture->GetColorSurface()},
                                              {texture->GetInstanceID(), texture->GetDepthSurface()}, 0, -1);
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    EXPECT_EQ(fixture.device.GetRenderTargets().depth, texture->GetDepthSurface());
    EXPECT_EQ(fixture.device.GetRenderTargets().depthStoreAction, 1);
    EXPECT_EQ(texture->GetDepthSurface()->storeAction, 0);

    // The surfaces are the texture's own, but the instance id is 0. The id decides: it stands for
    // the back buffer, and the surface pointers are not used.
    RenderTexture::SetRenderTargetFromBuffers({0, texture->GetColorSurface()}, {0, texture->GetDepthSurface()}, 0, -1);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_EQ(fixture.device.GetRenderTargets().color[0], fixture.device.GetBackBufferColorSurface());
}

// Values from a file pass by the setters, so awake has to repair them. Setting them on a texture
// that is not created and then waking it as if loaded gives the same situation.
TEST_F(RenderTextureTest, AwakeBringsStoredValuesIntoRange)
{
    // Zero and negative sizes are both raised to 1.
    RenderTexture* texture = Make(0, -5);
    texture->SetWrapMode(kTexWrapRepeat);
    texture->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(texture->GetWidth(), 1);
    EXPECT_EQ(texture->GetHeight(), 1);

    RenderTexture* npot = Make(30, 16);
    // 30 is not a power of two, and for such a size repeat is replaced by clamp.
    npot->SetWrapMode(kTexWrapRepeat);
    npot->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(npot->GetWrapMode(), kTexWrapClamp);

    RenderTexture* cube = Make(32, 8);
    cube->SetDimension(kTexDimCube);
    cube->AwakeAfterLoad(kAwakeLoadedFromFile);
    // For a cube the width decides: the height of 8 becomes 32.
    EXPECT_EQ(cube->GetHeight(), 32);

    RenderTexture* depth = Make(16, 16, kRTFormatDepth);
    depth->SetMipMap(true);
    // The setter allows mip maps on a depth format; it is awake that removes them. Without this
    // check the test would pass even if the flag had never been set.
    ASSERT_TRUE(depth->GetMipMap());
    depth->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_FALSE(depth->GetMipMap());
    EXPECT_EQ(depth->CountMipmaps(), 1);
}

TEST_F(RenderTextureTest, StoredFormKeepsItsFieldOrderAndRoundTrips)
{
    RenderTexture* texture = Make(128, 64, kRTFormatRHalf, kDepthFormat16);
    texture->SetMipMap(true);
    texture->SetFilterMode(kTexFilterNearest);
    const std::vector<std::string> tree = DescribeObjectTree(*texture);
    std::string names;
    for (const std::string& line : tree)
    {
        for (const char* field : {"m_Width", "m_Height", "m_AntiAliasing", "m_DepthFormat", "m_ColorFormat", "m_MipMap", "m_GenerateMips",
                                  "m_SRGB", "m_TextureSettings"})
        {
            // The space after the name keeps a field from matching a longer one that begins the
            // same way.
            if (line.find(std::string(field) + " ") != std::string::npos)
                names += std::string(field) + ";";
        }
    }
    // The names are gathered in the order of the tree, so a field that moves, vanishes or appears
    // twice changes the string. The tests that write into a stream at fixed offsets rest on this
    // order.
    EXPECT_EQ(names, "m_Width;m_Height;m_AntiAliasing;m_DepthFormat;m_ColorFormat;m_MipMap;m_GenerateMips;m_SRGB;m_TextureSettings;");

    const std::vector<uint8_t> bytes = WriteObjectStream(*texture);
    // Starts with another size and other formats, so the values below can have come from the
    // stream alone.
    RenderTexture* copy = Make(16, 16);
    ReadObjectStream<LinearRead>(*copy, bytes);
    copy->AwakeAfterLoad(kAwakeLoadedFromFile);
    EXPECT_EQ(copy->GetWidth(), 128);
    EXPECT_EQ(copy->GetHeight(), 64);
    EXPECT_EQ(copy->GetColorFormat(), kRTFormatRHalf);
    EXPECT_EQ(copy->GetDepthFormat(), kDepthFormat16);
    EXPECT_TRUE(copy->GetMipMap());
    EXPECT_EQ(copy->GetFilterMode(), kTexFilterNearest);
    // 128 down to 1 is eight levels; the longer side counts.
    EXPECT_EQ(copy->CountMipmaps(), 8);
}

TEST_F(RenderTextureTest, StoredFormatsOutsideTheTablesAreRefusedByCreate)
{
    // Codes from a file are checked before they index the device's tables.
    for (const int offset : {16, 12})
    {
        // One code below the tables, two above.
        for (const int value : {-1, 22, 1000000})
        {
            SCOPED_TRACE(offset);
            SCOPED_TRACE(value);
            RenderTexture* source = Make(16, 16);
            std::vector<uint8_t> bytes = WriteObjectStream(*source);
            const size_t nameBytes = 4 + ((std::strlen(source->GetName()) + 3) & ~size_t(3));
            std::memcpy(bytes.data() + nameBytes + offset, &value, 4);
            RenderTexture* loaded = Make(16, 16);
            ReadObjectStream<LinearRead>(*loaded, bytes);
            loaded->AwakeAfterLoad(kAwakeLoadedFromFile);
            // The memory estimate runs on the loaded codes before Create has refused them, so it
            // has to cope with them too. The bound is 16 bytes a pixel for two buffers, 8192.
            EXPECT_LT(loaded->GetMemorySize(), size_t(16 * 16 * 16 * 2));
            LogCapture log;
            EXPECT_FALSE(loaded->Create());
            // A bad depth format and a bad colour format give the same message.
            EXPECT_EQ(log.Messages(), std::vector<std::string>{"RenderTexture.Create failed: format unsupported."});
        }
    }
}

TEST(RenderTextureMemory, EstimatesFollowTheFormatTable)
{
    ScopedRenderTextureCaps caps;
    // Without depth textures a depth format is counted like a colour surface next to its buffer,
    // which gives 1024 + 1024. Native shadow maps cost the buffer alone, 1024.
    gGraphicsCaps.hasDepthTexture = false;
    gGraphicsCaps.hasNativeShadowMap = true;
    struct Case
    {
        int width, height, volumeDepth, format, depthFormat, dimension;
        bool mipMap;
        int expected;
    };
    // 16×16 is 256 pixels: 4 bytes each make 1024, 16 bytes make 4096. The mip levels below R8's
    // 256 add 64 + 16 + 4 + 1 = 85. A cube counts six faces of 512, the volume four slices of 512.
    // Codes outside the table count as 0.
    const Case cases[] = {
        {16, 16, 1, kRTFormatARGB32, kDepthFormatNone, kTexDim2D, false, 1024},
        {16, 16, 1, kRTFormatARGB32, kDepthFormat16, kTexDim2D, false, 1024 + 512},
        {16, 16, 1, kRTFormatARGBFloat, kDepthFormat24, kTexDim2D, false, 4096 + 1024},
        {16, 16, 1, kRTFormatR8, kDepthFormatNone, kTexDim2D, true, 256 + 85},
        {16, 16, 1, kRTFormatRGB565, kDepthFormatNone, kTexDimCube, false, 512 * 6},
        {16, 16, 4, kRTFormatRHalf, kDepthFormatNone, kTexDim3D, false, 512 * 4},
        {16, 16, 1, kRTFormatDepth, kDepthFormat24, kTexDim2D, false, 1024 + 1024},
        {16, 16, 1, kRTFormatShadowMap, kDepthFormat24, kTexDim2D, false, 1024}, // native shadow maps
        {16, 16, 1, -3, kDepthFormatNone, kTexDim2D, false, 0},
        {16, 16, 1, 40, kDepthFormatNone, kTexDim2D, false, 0},
    };
    for (const Case& test : cases)
        EXPECT_EQ(EstimateRenderTextureMemory(test.width, test.height, test.volumeDepth, test.format, test.depthFormat, test.dimension, test.mipMap),
                  test.expected)
            << test.format << " " << test.dimension;
    EXPECT_EQ(DepthBitsToDepthFormat(0), kDepthFormatNone);
    EXPECT_EQ(DepthBitsToDepthFormat(16), kDepthFormat16);
    // 17 bits do not fit the 16-bit format and go up to 24.
    EXPECT_EQ(DepthBitsToDepthFormat(17), kDepthFormat24);
}

TEST_F(RenderTextureTest, TheGLDevicesFilterHalfAndFloatFormatsOnlyWhereTheyCan)
{
    struct Case
    {
        int renderer;
        int format;
        bool halfLinear, floatLinear;
        int expectedFilter;
    };
    // Half formats look at the half flag and float formats at the float flag. In the first four
    // rows the two flags differ, so reading the wrong one would give the other filter.
    const Case cases[] = {
        {kGfxRendererOpenGLES3x, kRTFormatRHalf, false, true, kTexFilterNearest},
        {kGfxRendererOpenGLES3x, kRTFormatRHalf, true, false, kTexFilterBilinear},
        {kGfxRendererOpenGLES20, kRTFormatARGBFloat, true, false, kTexFilterNearest},
        {kGfxRendererOpenGLCore, kRTFormatARGBFloat, false, true, kTexFilterBilinear},
        {kGfxRendererOpenGLES3x, kRTFormatARGB32, false, false, kTexFilterBilinear},
        {kGfxRendererNull, kRTFormatRHalf, false, false, kTexFilterBilinear}, // the limits are the GL devices'
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.renderer);
        SCOPED_TRACE(test.format);
        RecordingGfxDevice device(test.renderer);
        // Stands in for the fixture's device during this round, because the renderer is fixed when
        // the device is made.
        SetGfxDevice(&device);
        gGraphicsCaps.gl.hasHalfFloatTextureLinear = test.halfLinear;
        gGraphicsCaps.gl.hasFloatTextureLinear = test.floatLinear;
        RenderTexture* texture = Make(16, 16, test.format);
        ASSERT_TRUE(texture->Create());
        EXPECT_EQ(texture->GetFilterMode(), test.expectedFilter);
        // Destroyed here, while the device that made its surfaces is still installed.
        DestroyTexture(texture);
        // Takes the destroyed texture off the list, or the fixture's destructor would destroy it a
        // second time. It is the last entry because Make appends.
        m_Textures.pop_back();
        // Has to happen before the local device goes out of scope at the end of the round.
        SetGfxDevice(&fixture.device);
    }
}

TEST_F(RenderTextureTest, AGlobalTexturePropertyPublishesTheTextureUnscaled)
{
    RenderTexture* texture = Make(16, 16);
    SetGlobalTextureProperty(texture, "_PublishedTarget");
    // Starts at 0, so that the match below shows the lookup filled it in.
    TextureID bound = 0;
    const Pipeform::PropertySheet* sheet = Pipeform::GetGlobalShaderState().properties;
    ASSERT_NE(sheet, nullptr);
    // The lookup returns an index and hands the id back through its second argument; a result of 0
    // or more counts as found.
    ASSERT_GE(sheet->FindTexture(FastPropertyName::Init("_PublishedTarget"), bound), 0);
    // What is published is the texture's id, not one of its surfaces.
    EXPECT_EQ(bound, texture->GetTextureID());
}
