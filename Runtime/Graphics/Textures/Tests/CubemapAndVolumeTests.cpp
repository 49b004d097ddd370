/*
 * Exercises cubemaps and volume textures from initialisation through pixel access and mip
 * rebuilding to upload. The tests create a texture through the class registry, drive it directly,
 * then check captured log messages for refusals and the test device's records for uploads. Several
 * expectations depend on what earlier calls left behind, because one texture goes through
 * successive initialisations and the log and call counts add up until cleared.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Creates the object by its class ID, so the static_cast is right only if T::kClassID belongs to T
// itself. The tests release the result with DestroyTexture.
template<class T>
T* CreateTextureOfClass()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemTexture, kCreateObjectDefault));
}

class CubemapAndVolumeTest : public testing::Test
{
protected:
    // Supplies the device that records uploads, and outlives the textures created in a test body.
    TextureDeviceFixture fixture;
};
} // namespace

TEST_F(CubemapAndVolumeTest, CubemapFacesArePowerOfTwoSquares)
{
    LogCapture log;
    Cubemap* cube = CreateTextureOfClass<Cubemap>();
    EXPECT_EQ(cube->GetDimension(), kTexDimCube);
    EXPECT_EQ(cube->m_SourceTextures.size(), 6u);
    // Each refusal triggers one check: 100×100 is square but not a power of two, while 64×32 has
    // power-of-two sides but is not square.
    EXPECT_FALSE(cube->InitTexture(100, 100, kTextureFormatRGBA32, 0, 1, -1, 0));
    EXPECT_EQ(log.Count("Texture has non-power of two size"), 1);
    EXPECT_FALSE(cube->InitTexture(64, 32, kTextureFormatRGBA32, 0, 1, -1, 0));
    EXPECT_EQ(log.Count("Cubemap faces must be square"), 1);
    // The fifth argument asks for one image, yet the cube ends up with six; the cube's own
    // initialisation does not take that count over. The 7 levels are 64, 32, 16, 8, 4, 2 and 1.
    ASSERT_TRUE(cube->InitTexture(64, 64, kTextureFormatRGBA32, kTextureInitMipMaps, 1, -1, 0));
    EXPECT_EQ(cube->GetImageCount(), 6);
    EXPECT_EQ(cube->CountMipmaps(), 7);

    // Repeat is set on purpose so that the clamp seen after the upload must come from the upload
    // itself.
    cube->SetWrapMode(kTexWrapRepeat);
    cube->UploadTexture(false);
    EXPECT_EQ(cube->GetWrapMode(), kTexWrapClamp) << "uploads always clamp";
    const auto& uploaded = fixture.device.GetUploadedTextures().at(cube->GetTextureID());
    EXPECT_EQ(uploaded.dimension, kTexDimCube);
    EXPECT_EQ(uploaded.width, 64);
    EXPECT_EQ(uploaded.mipCount, 7);
    // One face has 5461 pixels over its 7 levels, or 21844 bytes, so six faces make 131064 bytes.
    EXPECT_EQ(uploaded.data.size(), size_t(6 * CalculateFullMipChainSize(64, 64, kTextureFormatRGBA32)));
    DestroyTexture(cube);
}

TEST_F(CubemapAndVolumeTest, ACubeWithoutSixStoredFacesIsNotUploaded)
{
    LogCapture log;
    Cubemap* cube = CreateTextureOfClass<Cubemap>();
    // Through the Texture2D initialisation a cube can end with one image.
    ASSERT_TRUE(cube->Texture2D::InitTexture(8, 8, kTextureFormatRGBA32, 0, 1, -1, 0));
    cube->UploadTexture(false);
    EXPECT_EQ(log.Count("GetGLWidth() != GetGLHeight() || GetImageCount() != 6"), 1);
    EXPECT_EQ(fixture.device.Count("UploadTextureCube"), 0);
    // Still one image, but now with mip levels, so the rebuild has a chain to fill and its refusal
    // comes from the face count.
    cube->Texture2D::InitTexture(8, 8, kTextureFormatRGBA32, kTextureInitMipMaps, 1, -1, 0);
    cube->RebuildMipMap();
    EXPECT_EQ(log.Count("Cubemap must have 6 faces"), 1);

    ASSERT_TRUE(cube->InitTexture(8, 8, kTextureFormatDXT1, kTextureInitMipMaps, 6, -1, 0));
    // Apply is asked to rebuild the mip levels here. The compression message is counted once only
    // after the explicit RebuildMipMap below, so Apply must have skipped the rebuild without
    // logging.
    cube->Apply(true, false);
    EXPECT_EQ(fixture.device.Count("UploadTextureCube"), 1) << "compressed cubes upload without a rebuild";
    cube->RebuildMipMap();
    EXPECT_EQ(log.Count("Rebuilding mipmaps of compressed textures is not supported"), 1);
    DestroyTexture(cube);
}

TEST_F(CubemapAndVolumeTest, VolumeInitialisationRefusesInOrder)
{
    LogCapture log;
    Texture3D* volume = CreateTextureOfClass<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(32, 32, 32, kTextureFormatRGBA32, true));
    EXPECT_EQ(volume->CountMipmaps(), 6);
    // The six levels hold 32768 + 4096 + 512 + 64 + 8 + 1 = 37449 texels of 4 bytes each. The
    // slack texel checked next is not part of this size.
    EXPECT_EQ(volume->GetDataSize(), 149796u);
    EXPECT_EQ(volume->GetData()[149796 + 3], 0xCD) << "one texel of slack, filled";

    struct Refusal
    {
        int width, height, depth;
        TextureFormat format;
        const char* message;
    };
    // The rows follow the order of the checks, and each passes the ones before its own. The last
    // has allowed side lengths but would need 2048 × 2048 × 256 × 16 = 2^34 bytes, more than 32
    // bits can express.
    const Refusal refusals[] = {
        {16, 16, 16, kTextureFormatDXT1, "Invalid texture format for Texture3D"},
        {16, 16, 16, kTextureFormatRGBA4444, "Invalid texture format for Texture3D"},
        {4096, 1, 1, kTextureFormatRGBA32, "Texture3D has out of range width / height / depth"},
        {48, 16, 16, kTextureFormatRGBA32, "Texture3D has non-power of two size"},
        {2048, 2048, 256, kTextureFormatARGBFloat, "Texture3D is too large"},
    };
    for (const Refusal& refusal : refusals)
    {
        // Cleared in every round because two rows expect the same message, and each must count
        // exactly one.
        log.Clear();
        EXPECT_FALSE(volume->InitTexture(refusal.width, refusal.height, refusal.depth, refusal.format, false));
        EXPECT_EQ(log.Count(refusal.message), 1) << refusal.message;
        EXPECT_EQ(volume->GetDataSize(), 149796u) << "the texture is left as it was";
    }

    // Made without mip levels, so level 1 does not exist and only level 0 accepts the 4 × 4 × 4 =
    // 64 colours.
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTextureFormatRGBA32, false));
    const ColorRGBAf colours[64] = {};
    log.Clear();
    EXPECT_FALSE(volume->SetPixels(colours, 64, 1));
    EXPECT_EQ(log.Count("Invalid mip level"), 1);
    EXPECT_TRUE(volume->SetPixels(colours, 64, 0));
    EXPECT_EQ(volume->GetData()[0], 0);
    DestroyTexture(volume);
}

TEST_F(CubemapAndVolumeTest, VolumesUploadOnlyWhereTheDeviceHasThem)
{
    Texture3D* volume = CreateTextureOfClass<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(4, 4, 4, kTextureFormatAlpha8, true));
    // A slice has 16 bytes, so slices 0 and 1 are 0 and slices 2 and 3 are 200. Only averaging
    // along the depth can then produce a value in between.
    for (uint32_t i = 0; i < 64; ++i)
        volume->GetData()[i] = i < 32 ? 0 : 200;
    gGraphicsCaps.has3DTexture = false;
    // The mip levels are rebuilt in memory even though the device has no volumes; only the upload
    // is left out.
    volume->Apply(true);
    // Level 1 (2×2×2, at 64) pairs slices 0+1 and 2+3; level 2 (at 72) averages those two.
    EXPECT_EQ(volume->GetData()[64], 0);
    EXPECT_EQ(volume->GetData()[68], 200);
    EXPECT_EQ(volume->GetData()[72], 100);
    EXPECT_EQ(fixture.device.Count("UploadTexture3D"), 0);
    gGraphicsCaps.has3DTexture = true;
    // Uploads without another rebuild, now that the capability is on. The levels 4, 2 and 1
    // account for the mip count of 3.
    volume->Apply(false);
    const auto& uploaded = fixture.device.GetUploadedTextures().at(volume->GetTextureID());
    EXPECT_EQ(uploaded.depth, 4);
    EXPECT_EQ(uploaded.mipCount, 3);
    DestroyTexture(volume);
}
