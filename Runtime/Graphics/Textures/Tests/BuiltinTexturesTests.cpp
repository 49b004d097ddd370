/*
 * Checks the built-in textures through their stored bytes, their settings and the uploads that a
 * test device records. Each test starts from a fresh set made in SetUp, looks textures up by name
 * and compares them with values written out or recomputed in the test. The capability flags are
 * global and take effect when the set is created. A test that needs other flags must therefore
 * destroy the textures, clean up, change the flags and initialise again, in that order.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Shaders/Core/Textures/DefaultTextures.h"

namespace
{
class BuiltinTexturesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Set before initialisation because formats are chosen there. With R16 on,
        // OrlenAttenuation holds 16-bit values; with it off it falls back to Alpha8, and the
        // format column and the uint16_t reads in the tests would no longer match.
        gGraphicsCaps.supportsTextureFormat[kTextureFormatR16] = true;
        InitializeBuiltinTextures();
    }
    void TearDown() override
    {
        // Names without a texture are skipped, which is the case for the two volumes once a test
        // has turned 3D textures off. Lookup and destruction come before CleanupBuiltinTextures,
        // and the tests that rebuild the set keep the same order.
        for (const char* name : kNames)
            if (Texture* texture = FindBuiltinTexture(name))
                DestroyTexture(texture);
        CleanupBuiltinTextures();
    }

    // Copies the whole stored buffer, mip levels and faces included, so comparing it with an
    // expected vector also catches a wrong size. An unknown name gives an empty vector, so tests
    // that index the result directly rely on the texture being there.
    static std::vector<uint8_t> Bytes(const char* name)
    {
        Texture* texture = FindBuiltinTexture(name);
        if (texture == nullptr)
            return {};
        if (texture->GetDimension() == kTexDim3D)
        {
            const Texture3D& volume = static_cast<const Texture3D&>(*texture);
            return std::vector<uint8_t>(volume.GetData(), volume.GetData() + volume.GetDataSize());
        }
        // Cubes take this path too, since Cubemap derives from Texture2D. One image is one face
        // with its mip levels: OrlenBlackCube has 4 bytes per image and 6 images, so 24 bytes. The
        // size_t cast makes the multiplication happen in the wider type.
        const SharedTextureData* store = static_cast<Texture2D*>(texture)->GetTextureData();
        return std::vector<uint8_t>(store->GetData(), store->GetData() + size_t(store->GetImageSize()) * store->GetImageCount());
    }

    // TearDown and the tests that rebuild the set walk this list, so a built-in texture left out
    // of it would not be destroyed by them.
    static constexpr const char* kNames[] = {
        "OrlenNormalMap", "OrlenWhite", "OrlenBlack", "OrlenRandomRotation", "OrlenRed", "OrlenGrey",
        "OrlenGrayscaleRamp", "OrlenHalo", "OrlenAttenuation", "OrlenBlackCube", "OrlenDefault2D", "OrlenDefault3D",
        "OrlenDefaultCube", "OrlenDitherMask2D", "OrlenDitherMask3D", "OrlenNHxRoughness"};

    // As a member it is constructed before SetUp and destroyed after TearDown, so the device
    // exists for as long as the textures do.
    TextureDeviceFixture fixture;
};

// Builds the expected buffer of a single-coloured texture: a 4-byte pixel repeated 16 times gives
// the 64 bytes of a 4×4 level.
std::vector<uint8_t> Repeated(std::vector<uint8_t> pixel, size_t count)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    return bytes;
}
} // namespace

TEST_F(BuiltinTexturesTest, EveryTextureHasItsShapeAndSettings)
{
    // One line of expectations per texture. The settings are plain integers so that enum values of
    // different types fit one table and can be compared directly.
    struct Row
    {
        const char* name;
        int dimension, width, height, format, colorSpace, mipCount, wrap, filter;
    };
    // OrlenRed is the one entry with a mip chain: 4×4, 2×2 and 1×1 make 3 levels. Format 9 stands
    // on the two textures whose bytes are read as 16-bit values further down, and for
    // OrlenAttenuation it depends on the R16 flag from SetUp.
    const Row rows[] = {
        {"OrlenNormalMap", 2, 4, 4, 4, 0, 1, 0, 1},      {"OrlenWhite", 2, 4, 4, 4, 1, 1, 0, 1},
        {"OrlenBlack", 2, 4, 4, 4, 1, 1, 0, 1},          {"OrlenRandomRotation", 2, 16, 16, 4, 0, 1, 0, 1},
        {"OrlenRed", 2, 4, 4, 4, 1, 3, 0, 1},            {"OrlenGrey", 2, 4, 4, 4, 1, 1, 0, 1},
        {"OrlenGrayscaleRamp", 2, 256, 2, 4, 0, 1, 1, 1}, {"OrlenHalo", 2, 64, 64, 1, 0, 1, 1, 1},
        {"OrlenAttenuation", 2, 1024, 1, 9, 0, 1, 1, 1}, {"OrlenBlackCube", 4, 1, 1, 4, 1, 1, 1, 1},
        {"OrlenDefault2D", 2, 16, 16, 4, 1, 1, 0, 1},    {"OrlenDefault3D", 3, 1, 1, 4, 1, 1, 0, 1},
        {"OrlenDefaultCube", 4, 1, 1, 4, 1, 1, 1, 1},    {"OrlenDitherMask2D", 2, 4, 64, 1, 0, 1, 0, 0},
        {"OrlenDitherMask3D", 3, 4, 4, 1, 0, 1, 0, 0},   {"OrlenNHxRoughness", 2, 256, 64, 9, 0, 1, 1, 1},
    };
    for (const Row& row : rows)
    {
        Texture* texture = FindBuiltinTexture(row.name);
        // Stops the test at a missing texture, because the lines below dereference the pointer.
        ASSERT_NE(texture, nullptr) << row.name;
        EXPECT_STREQ(texture->GetName(), row.name);
        EXPECT_EQ(texture->GetHideFlags(), 61u) << row.name;
        EXPECT_EQ(texture->GetAnisoLevel(), 0) << row.name;
        EXPECT_EQ(texture->GetDimension(), row.dimension) << row.name;
        EXPECT_EQ(texture->GetDataWidth(), row.width) << row.name;
        EXPECT_EQ(texture->GetDataHeight(), row.height) << row.name;
        EXPECT_EQ(texture->GetStoredColorSpace(), row.colorSpace) << row.name;
        EXPECT_EQ(texture->CountMipmaps(), row.mipCount) << row.name;
        EXPECT_EQ(texture->GetWrapMode(), row.wrap) << row.name;
        EXPECT_EQ(texture->GetFilterMode(), row.filter) << row.name;
        // The format getter has a different name on volumes, so the cast follows the dimension.
        // Cubes go through the Texture2D branch.
        const int format = row.dimension == 3 ? static_cast<Texture3D*>(texture)->GetFormat()
                                              : static_cast<Texture2D*>(texture)->GetTextureFormat();
        EXPECT_EQ(format, row.format) << row.name;
        EXPECT_EQ(fixture.device.GetUploadedTextures().count(texture->GetTextureID()), 1u) << row.name << " is uploaded";
    }
    // Depth exists only on volumes and so has no column in the table. 4×4×16 gives 256 cells, as
    // many as the 4×64 flat mask.
    EXPECT_EQ(static_cast<Texture3D*>(FindBuiltinTexture("OrlenDitherMask3D"))->GetDepth(), 16);
}

TEST_F(BuiltinTexturesTest, ConstantTexturesHoldTheirColours)
{
    // The comparison is exact, without tolerance: the normal map and grey hold 127, while the
    // default textures hold 128, and the two must not be mixed up.
    EXPECT_EQ(Bytes("OrlenNormalMap"), Repeated({127, 127, 255, 127}, 16));
    EXPECT_EQ(Bytes("OrlenWhite"), Repeated({255, 255, 255, 255}, 16));
    EXPECT_EQ(Bytes("OrlenBlack"), Repeated({0, 0, 0, 0}, 16));
    // The levels lie one after another in the buffer, so 21 pixels make 84 bytes.
    EXPECT_EQ(Bytes("OrlenRed"), Repeated({255, 0, 0, 0}, 16 + 4 + 1)) << "the 2×2 and 1×1 levels too";
    EXPECT_EQ(Bytes("OrlenGrey"), Repeated({127, 127, 127, 127}, 16));
    EXPECT_EQ(Bytes("OrlenDefault2D"), Repeated({128, 128, 128, 128}, 256));
    EXPECT_EQ(Bytes("OrlenDefault3D"), Repeated({128, 128, 128, 128}, 1));
    // A cube of 1×1 faces holds one pixel for each of its six faces.
    EXPECT_EQ(Bytes("OrlenBlackCube"), Repeated({0, 0, 0, 0}, 6));
    EXPECT_EQ(Bytes("OrlenDefaultCube"), Repeated({128, 128, 128, 128}, 6));
    // Column x holds the value x in all four channels and both rows are equal, which makes 256 × 2
    // × 4 = 2048 bytes.
    std::vector<uint8_t> ramp;
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 256; ++x)
            ramp.insert(ramp.end(), 4, uint8_t(x));
    EXPECT_EQ(Bytes("OrlenGrayscaleRamp"), ramp);
}

TEST_F(BuiltinTexturesTest, ComputedTexturesFollowTheirFormulas)
{
    const std::vector<uint8_t> halo = Bytes("OrlenHalo");
    // g = 2 × (0.5 / 32)² at the four centre pixels: (1 − g) × 255 = 254.875 rounds to 255.
    EXPECT_EQ(halo[31 * 64 + 31], 255);
    EXPECT_EQ(halo[32 * 64 + 32], 255);
    // One pixel to the right of the centre, the offsets are 1.5 and 0.5, so g = 2.5 / 1024 and the
    // value is 254.38, which rounds to 254. This pins the slope as well as the peak.
    EXPECT_EQ(halo[32 * 64 + 33], uint8_t(std::floor((1.0f - (1.5f * 1.5f + 0.25f) / 1024.0f) * 255.0f + 0.5f)));
    // In the corners g = 2 × 31.5² / 1024, about 1.94, so 1 − g is negative. The expected 0 shows
    // that the value is clamped and does not wrap around when stored in a byte.
    EXPECT_EQ(halo[0], 0);
    EXPECT_EQ(halo[63 * 64 + 63], 0);

    const std::vector<uint8_t> attenuation = Bytes("OrlenAttenuation");
    uint16_t first = 0;
    uint16_t last = 1;
    // memcpy reads the 16-bit values in host byte order without casting the byte pointer. The last
    // of the 1024 pixels starts at byte 2046.
    std::memcpy(&first, attenuation.data(), 2);
    std::memcpy(&last, attenuation.data() + 2 * 1023, 2);
    EXPECT_EQ(first, 65535);
    EXPECT_LT(last, 200) << "the curve fades to 0 at the end";

    // The first pixel comes from the first xorshift draw of the state seeded with 0.
    uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;
    // With x = 0, t is 0 too, so the new w is just w ^ (w >> 19) = 0x714AC516. Its low 23 bits
    // divided by 2^23 give about 0.584 of a full turn, an angle near 3.67 radians.
    const uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    const float angle = float(w & 0x7FFFFFu) / 8388608.0f * 2.0f * 3.14159265358979f;
    const std::vector<uint8_t> rotation = Bytes("OrlenRandomRotation");
    // Cosine and sine are moved from −1..1 to 0..1 and then rounded to a byte. The cosine is
    // stored in bytes 0 and 3, the sine in byte 2.
    EXPECT_EQ(rotation[0], uint8_t(std::floor((std::cos(angle) * 0.5f + 0.5f) * 255.0f + 0.5f)));
    EXPECT_EQ(rotation[2], uint8_t(std::floor((std::sin(angle) * 0.5f + 0.5f) * 255.0f + 0.5f)));
    EXPECT_EQ(rotation[3], rotation[0]);
    // Builds the whole set a second time in the same process. Equal bytes show that the random
    // state starts again from its seed at each initialisation and does not continue from the
    // previous draws.
    for (const char* name : kNames)
        if (Texture* texture = FindBuiltinTexture(name))
            DestroyTexture(texture);
    CleanupBuiltinTextures();
    InitializeBuiltinTextures();
    EXPECT_EQ(Bytes("OrlenRandomRotation"), rotation) << "identical on every run";

    const std::vector<uint8_t> specular = Bytes("OrlenNHxRoughness");
    // Bytes 0 and 1 together are the first 16-bit pixel.
    EXPECT_EQ(specular[0], 0) << "N·H 0 gives 0";
    EXPECT_EQ(specular[1], 0);
    uint16_t top = 0;
    // Row 63 is the last row and column 128 the middle one, at byte 2 × (63 × 256 + 128) = 32512.
    std::memcpy(&top, specular.data() + 2 * (63 * 256 + 128), 2);
    EXPECT_GT(top, 0);
}

TEST_F(BuiltinTexturesTest, DitherPatternsLightOneMoreCellEachStep)
{
    const std::vector<uint8_t> mask = Bytes("OrlenDitherMask2D");
    ASSERT_EQ(mask.size(), 256u);
    // Each pattern takes 16 consecutive bytes, a 4×4 block. The first is fully off and the last
    // fully on.
    EXPECT_EQ(std::vector<uint8_t>(mask.begin(), mask.begin() + 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(std::vector<uint8_t>(mask.end() - 16, mask.end()), std::vector<uint8_t>(16, 255));
    // Sixteen patterns cannot cover all 17 counts from 0 to 16, so 8 is left out: pattern 7 lights
    // 7 cells and pattern 8 lights 9.
    const int expectedLit[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int k = 0; k < 16; ++k)
    {
        int lit = 0;
        // Only the value 255 counts as lit, so a cell with an in-between value would lower the
        // count and fail.
        for (int j = 0; j < 16; ++j)
            lit += mask[size_t(k * 16 + j)] == 255;
        EXPECT_EQ(lit, expectedLit[k]) << "pattern " << k;
    }
    // The volume stacks the same 4×4 blocks as slices, so its memory is byte for byte that of the
    // flat mask.
    EXPECT_EQ(Bytes("OrlenDitherMask3D"), mask);
}

TEST_F(BuiltinTexturesTest, DefaultsPerDimensionAndParameter)
{
    const TextureID default2D = FindBuiltinTexture("OrlenDefault2D")->GetTextureID();
    // The "any" dimension resolves to the 2D default. Values without a default texture, such as 0
    // and 1 below, give the ID 0.
    EXPECT_EQ(GetDefaultTextureIDForDimension(kTexDimAny), default2D);
    EXPECT_EQ(GetDefaultTextureIDForDimension(kTexDim2D), default2D);
    EXPECT_EQ(GetDefaultTextureIDForDimension(kTexDimCube), FindBuiltinTexture("OrlenDefaultCube")->GetTextureID());
    EXPECT_EQ(GetDefaultTextureIDForDimension(kTexDim3D), FindBuiltinTexture("OrlenDefault3D")->GetTextureID());
    EXPECT_EQ(GetDefaultTextureIDForDimension(0), 0u);
    EXPECT_EQ(GetDefaultTextureIDForDimension(1), 0u);
    EXPECT_EQ(GetBlackTextureID(), FindBuiltinTexture("OrlenBlack")->GetTextureID());
    EXPECT_EQ(GetWhiteTexture(), FindBuiltinTexture("OrlenWhite"));

    const BuiltinParamBlock& block = fixture.device.GetBuiltinParamValues();
    // Finds the parameter's index by name and returns the texture bound in that slot. An unknown
    // name gives 0xFFFFFFFF and not 0, so a misspelt parameter cannot pass for one that has no
    // default. Both returns have the type TextureID, as the deduced return type requires.
    auto boundTo = [&](const char* parameter) {
        for (int index = 0; index < kBuiltinTextureCount; ++index)
            if (std::strcmp(GetBuiltinTextureName(index), parameter) == 0)
                return block.textures[index].textureID;
        return TextureID(0xFFFFFFFF);
    };
    EXPECT_EQ(boundTo("grey"), FindBuiltinTexture("OrlenGrey")->GetTextureID());
    EXPECT_EQ(boundTo("bump"), FindBuiltinTexture("OrlenNormalMap")->GetTextureID());
    EXPECT_EQ(boundTo("orlen_SpecCube0"), GetBlackCubeTextureID());
    EXPECT_EQ(boundTo("_DitherMaskLOD"), FindBuiltinTexture("OrlenDitherMask3D")->GetTextureID());
    EXPECT_EQ(boundTo("orlen_SpecCube1"), 0u) << "no default";
}

TEST_F(BuiltinTexturesTest, WithoutVolumesOrSixteenBitsTheFallbacksApply)
{
    // The set from SetUp was made with the flags on, so it has to go before new flags can show an
    // effect.
    for (const char* name : kNames)
        if (Texture* texture = FindBuiltinTexture(name))
            DestroyTexture(texture);
    CleanupBuiltinTextures();
    gGraphicsCaps.has3DTexture = false;
    gGraphicsCaps.supportsTextureFormat[kTextureFormatR16] = false;
    InitializeBuiltinTextures();
    EXPECT_EQ(FindBuiltinTexture("OrlenDefault3D"), nullptr);
    EXPECT_EQ(FindBuiltinTexture("OrlenDitherMask3D"), nullptr);
    EXPECT_EQ(GetDefaultTextureIDForDimension(kTexDim3D), 0u);
    EXPECT_EQ(static_cast<Texture2D*>(FindBuiltinTexture("OrlenAttenuation"))->GetTextureFormat(), kTextureFormatAlpha8);
    // The curve still starts at full strength: 255 in Alpha8 where the 16-bit version starts at
    // 65535.
    EXPECT_EQ(Bytes("OrlenAttenuation")[0], 255);
}
