/*
 * Checks the image functions that work on raw bytes, without a texture or a device. Small buffers
 * are filled with known values, and the results are compared with bytes worked out by hand: mip
 * levels, packed pixels, rectangles, filtered samples and padded edges. For formats a function
 * does not support, the tests look at the logged message and, in places, at what became of the
 * output.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Graphics/Textures/Image/TextureImageOperations.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

TEST(TextureImageOperations, MipRebuildPlacesEachLevelAfterTheLast)
{
    std::vector<uint8_t> data(size_t(CalculateFullMipChainSize(4, 2, kTextureFormatRGBA32)), 0);
    // A row is 4 pixels of 4 bytes, so row 0 is all 100 and row 1 all 200.
    for (int i = 0; i < 32; ++i)
        data[size_t(i)] = uint8_t(i < 16 ? 100 : 200);
    CreateMipMap(data.data(), 4, 2, 1, kTextureFormatRGBA32);
    // Level 1 (2×1) at byte 32 averages the two rows; level 2 (1×1) at byte 40.
    EXPECT_EQ(data[32], 150);
    EXPECT_EQ(data[36], 150);
    EXPECT_EQ(data[40], 150);
    EXPECT_EQ(data.size(), 44u);

    // Slices average pairwise: a 2×2×2 volume of 0 and 255 halves to 127.
    std::vector<uint8_t> volume(8 * 4 + 4, 0);
    // A slice takes 2 x 2 x 4 = 16 bytes, so this fills the second slice and leaves the first at
    // 0.
    std::memset(volume.data() + 16, 255, 16);
    CreateMipMap(volume.data(), 2, 2, 2, kTextureFormatRGBA32);
    // The average of 127.5 is cut off, not rounded up. The single pixel of level 1 follows the 32
    // bytes of the base level.
    EXPECT_EQ(volume[32], 127);

    LogCapture log;
    std::vector<uint8_t> halves(size_t(CalculateFullMipChainSize(2, 2, kTextureFormatRGBAHalf)), 0);
    // A 2 x 2 image has one level to build, so the unsupported filter is reported once.
    CreateMipMap(halves.data(), 2, 2, 1, kTextureFormatRGBAHalf);
    EXPECT_EQ(log.Count("Bilinear floating-point blitter is only supported for RGBA float formats"), 1);
}

TEST(TextureImageOperations, PixelsPackAndUnpackPerFormat)
{
    // 16 bytes hold the largest pixel used here, four floats.
    uint8_t pixel[16] = {};
    SetImagePixel(pixel, ColorRGBAf(1.2f, 0.5f, -1.0f, 0.5f), kTextureFormatRGB565);
    uint16_t word;
    std::memcpy(&word, pixel, 2);
    // Values are clamped before packing, so 1.2 becomes 31 and -1 becomes 0. Green rounds to
    // nearest: 0.5 x 63 = 31.5 gives 32.
    EXPECT_EQ(word >> 11, 31);
    EXPECT_EQ((word >> 5) & 63, 32);
    EXPECT_EQ(word & 31, 0);

    uint8_t alpha = 0x40;
    ColorRGBAf read;
    GetImagePixel(&alpha, kTextureFormatAlpha8, read);
    // Alpha8 stores no colour, so the colour reads as 1, and alpha is 64 / 255.
    EXPECT_EQ(read.r, 1.0f);
    EXPECT_NEAR(read.a, 0.25098f, 1e-5f);

    const ColorRGBAf colour(0.25f, -3.0f, 7.5f, 0.125f);
    SetImagePixel(pixel, colour, kTextureFormatARGBFloat);
    GetImagePixel(pixel, kTextureFormatARGBFloat, read);
    // Float formats keep values outside 0 to 1 unchanged, unlike the packed word above.
    EXPECT_EQ(read, colour);

    const uint8_t argb4444[2] = {0x21, 0xF3}; // A 15, R 3, G 2, B 1
    ColorRGBA32 bytes;
    GetImagePixel32(argb4444, kTextureFormatARGB4444, bytes);
    // Four bits widen to eight by a factor of 17, so 3 becomes 51 and 15 becomes 255.
    EXPECT_EQ(bytes, ColorRGBA32(51, 34, 17, 255));

    SetImagePixel32(pixel, ColorRGBA32(1, 2, 3, 4), kTextureFormatARGB32);
    // ARGB32 holds alpha in the first byte, with red right after it.
    EXPECT_EQ(pixel[0], 4);
    EXPECT_EQ(pixel[1], 1);
    float rf = 0.75f;
    GetImagePixel(reinterpret_cast<uint8_t*>(&rf), kTextureFormatRFloat, read);
    EXPECT_EQ(read, ColorRGBAf(0.75f, 1.0f, 1.0f, 1.0f));

    LogCapture log;
    // Preset to a value that no default would give, so an untouched result can be told from one
    // that was filled in.
    read = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    GetImagePixel(pixel, kTextureFormatDXT1, read);
    EXPECT_EQ(read, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f)) << "left as it was";
    EXPECT_EQ(log.Count(kUnsupportedReadFormatMessage), 1);
}

TEST(TextureImageOperations, RectanglesCheckInOrder)
{
    std::vector<uint8_t> data(4 * 4 * 4, 0);
    ColorRGBAf colours[16];
    LogCapture log;
    // Starts left of the image and also ends at 5, past the width of 4. The message quotes the sum
    // that failed.
    EXPECT_FALSE(GetImagePixelBlock(data.data(), 4, 4, kTextureFormatRGBA32, -1, 0, 6, 1, colours));
    EXPECT_EQ(log.Count("Texture rectangle is out of bounds (-1 + 6 > 4)"), 1);
    EXPECT_FALSE(GetImagePixelBlock(data.data(), 4, 4, kTextureFormatRGBA32, 0, 0, 0, 1, colours));
    EXPECT_EQ(log.Count("Width and height must be positive"), 1);
    EXPECT_FALSE(SetImagePixelBlock(data.data(), 4, 4, kTextureFormatARGB4444, 0, 0, 2, 2, 4, colours));
    EXPECT_EQ(log.Count(kUnsupportedWriteFormatMessage), 1);
    // 2 x 2 needs four colours and only three are offered.
    EXPECT_FALSE(SetImagePixelBlock(data.data(), 4, 4, kTextureFormatRGBA32, 0, 0, 2, 2, 3, colours));
    EXPECT_EQ(log.Count("Array size must be at least width*height"), 1);
    EXPECT_FALSE(SetImagePixelBlock(data.data(), 4, 4, kTextureFormatRGBA32, 3, 3, 2, 2, 4, colours));
    // Still one, although the first message opens with the same words, so the two texts must be
    // counted as different messages.
    EXPECT_EQ(log.Count("Texture rectangle is out of bounds"), 1);

    // Red climbs in thirds from 0 to 1, so the first and last pixels of the block can be told
    // apart when read back.
    for (int i = 0; i < 4; ++i)
        colours[i] = ColorRGBAf(float(i) / 3.0f, 0.0f, 1.0f, 1.0f);
    ASSERT_TRUE(SetImagePixelBlock(data.data(), 4, 4, kTextureFormatRGBA32, 1, 2, 2, 2, 4, colours));
    ColorRGBA32 read[4];
    ASSERT_TRUE(GetImagePixelBlock32(data.data(), 4, 4, kTextureFormatRGBA32, 1, 2, 2, 2, read));
    EXPECT_EQ(read[0], ColorRGBA32(0, 0, 255, 255));
    EXPECT_EQ(read[3], ColorRGBA32(255, 0, 255, 255));
    // Pixel 9 starts at byte 36 and blue is its third byte. This checks the placement directly,
    // without relying on the matching read function.
    EXPECT_EQ(data[(2 * 4 + 1) * 4 + 2], 255) << "row 2, column 1 holds the first colour";
    EXPECT_EQ(data[0], 0);
}

TEST(TextureImageOperations, BilinearSamplingAddressesByWrapMode)
{
    // Red alone varies: 10 and 20 in the first row, 30 and 40 in the second.
    const uint8_t texels[2 * 2 * 4] = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255};
    const ColorRGBAf repeat = GetImagePixelBilinear(texels, 2, 2, kTextureFormatRGBA32, false, 1.0f, 0.0f);
    const ColorRGBAf clamp = GetImagePixelBilinear(texels, 2, 2, kTextureFormatRGBA32, true, 1.0f, 0.0f);
    // u = 1 lands on column 2, one past the end. Repeat wraps it to column 0 and clamp holds it at
    // column 1.
    EXPECT_NEAR(repeat.r * 255.0f, 10.0f, 1e-3f);
    EXPECT_NEAR(clamp.r * 255.0f, 20.0f, 1e-3f);
    // No half-texel offset: u = 0.25 lies halfway between texels 0 and 1.
    const ColorRGBAf centre = GetImagePixelBilinear(texels, 2, 2, kTextureFormatRGBA32, true, 0.25f, 0.25f);
    // Halfway on both axes, so the result is the mean of 10, 20, 30 and 40.
    EXPECT_NEAR(centre.r * 255.0f, 25.0f, 1e-3f);
    const ColorRGBAf between = GetImagePixelBilinear(texels, 2, 2, kTextureFormatRGBA32, true, 0.5f, 0.5f);
    // 0.5 x 2 is exactly 1 on both axes, so texel (1, 1) comes back unmixed.
    EXPECT_NEAR(between.r * 255.0f, 40.0f, 1e-3f);
    LogCapture log;
    EXPECT_EQ(GetImagePixelBilinear(texels, 2, 2, kTextureFormatRG16, true, 0.5f, 0.5f), ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(log.Count(kUnsupportedReadFormatMessage), 1);
}

TEST(TextureImageOperations, PaddingRepeatsEdgesAndCopiesBlocks)
{
    std::vector<uint8_t> pixels(4 * 4, 0);
    pixels[0] = 1;
    pixels[1] = 2;
    pixels[4] = 3;
    pixels[5] = 4;
    // Only the top left 2 x 2 holds image data. Each row repeats its last used pixel to the right,
    // then the last used row repeats downwards.
    PadImageByEdgeRepeat(ImageReference(4, 4, 4, kTextureFormatAlpha8, pixels.data()), 2, 2);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4, 3, 4, 4, 4}));

    std::vector<uint8_t> blocks(8, 0xAB);
    // The fill is not zero, so the zeros expected behind the copied block must have been written.
    std::vector<uint8_t> padded(32, 0xEE);
    CopyCompressedBlocksPadded(kTextureFormatDXT1, blocks.data(), 4, 4, padded.data(), 8, 8, true);
    EXPECT_EQ(std::vector<uint8_t>(padded.begin(), padded.begin() + 8), blocks);
    // 8 x 8 in DXT1 is four blocks of 8 bytes. The one source block comes first and the other
    // three are cleared.
    EXPECT_EQ(std::vector<uint8_t>(padded.begin() + 8, padded.end()), std::vector<uint8_t>(24, 0));
}

TEST(TextureImageOperations, DecodeVectorsFoldTheIntensity)
{
    const Vector4f rgbm = SRGBConversionVector(2, true, 1.0f);
    // This equals 5 raised to the power 2.2, the same exponent that y carries.
    EXPECT_FLOAT_EQ(rgbm.x, 34.493244f);
    EXPECT_FLOAT_EQ(rgbm.y, 2.2f);
    // The intensity of 0.5 is multiplied into a factor of 2, giving 1.
    EXPECT_FLOAT_EQ(SRGBConversionVector(1, false, 0.5f).x, 1.0f);
    // With the flag set, the intensity itself goes through the sRGB curve, so 0.5 becomes about
    // 0.214. Without it, the next line gets 0.5 back unchanged.
    EXPECT_FLOAT_EQ(SRGBConversionVector(0, true, 0.5f).x, std::pow((0.5f + 0.055f) / 1.055f, 2.4f));
    EXPECT_FLOAT_EQ(SRGBConversionVector(0, false, 0.5f).x, 0.5f);
    EXPECT_FLOAT_EQ(SRGBConversionVector(4, false, 9.0f).z, -1.0f);
}
