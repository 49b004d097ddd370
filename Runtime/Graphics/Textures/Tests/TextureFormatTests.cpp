/*
 * Pins down the sizes, block rules and classes of the texture formats as the stored form sees
 * them, and keeps them apart from the device's own rules. Compile-time checks show that the device
 * functions take a plain int but refuse a TextureFormat. Tables of hand-computed sizes follow, and
 * a sweep over the codes then checks that the functions agree with one another. The final test
 * changes the global device capabilities and puts them back.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"

namespace
{
// Lets the tests pass codes for which they have no enumerator, including ones that are not valid
// formats.
TextureFormat Code(int code) { return static_cast<TextureFormat>(code); }

// Whether the device's size functions accept an argument of the format type F.
template<class F>
constexpr bool kDeviceImageSizeTakes = requires(F format) { CalculateImageSize(1, 1, format); };
// Because the call depends on F, an overload that cannot be used makes the value false instead of
// stopping the build.
template<class F>
constexpr bool kDeviceBlockSizeTakes = requires(F format) { GetTextureFormatBlockSize(format); };
template<class F>
constexpr bool kDeviceRowBytesTake = requires(F format) { GetRowBytesFromWidthAndFormat(1, format); };
} // namespace

// The two rule sets differ, so a TextureFormat never reaches the device's by overload choice.
static_assert(!kDeviceImageSizeTakes<TextureFormat> && kDeviceImageSizeTakes<int>);
// The int half proves that the expression can hold at all. Without it, a misspelt call would make
// the TextureFormat half pass for the wrong reason.
static_assert(!kDeviceBlockSizeTakes<TextureFormat> && kDeviceBlockSizeTakes<int>);
static_assert(!kDeviceRowBytesTake<TextureFormat> && kDeviceRowBytesTake<int>);

TEST(TextureFormat, StoredRulesDifferFromTheDevicesWhereTheStoredFormDoes)
{
    // The stored size counts bits: 25 pixels of 4 bits are 12.5 bytes, rounded up to 13. The
    // device counts whole blocks, 2 x 2 of 8 bytes, which gives 32.
    EXPECT_EQ(CalculateStoredImageSize(5, 5, kTextureFormatETC1_RGB), 13);
    EXPECT_EQ(CalculateImageSize(5, 5, int(kTextureFormatETC1_RGB)), 32u);
    EXPECT_EQ(GetStoredTextureFormatBlockSize(kTextureFormatASTC_RGB_4x4), 1);
    EXPECT_EQ(GetTextureFormatBlockSize(int(kTextureFormatASTC_RGB_4x4)), 4);
    // Stored rows of a compressed format have no byte width and answer 0, while the device counts
    // two 8-byte blocks across 8 pixels.
    EXPECT_EQ(GetStoredRowBytesFromWidthAndFormat(8, kTextureFormatDXT1), 0);
    EXPECT_EQ(GetRowBytesFromWidthAndFormat(8, int(kTextureFormatDXT1)), 16u);
}

TEST(TextureFormat, ImageSizesFollowEachFormatsRule)
{
    struct Row
    {
        int width;
        int height;
        TextureFormat format;
        int size;
    };
    // Block formats round up to whole blocks: 17 x 17 in 8 x 8 ASTC is 3 x 3 blocks of 16 bytes,
    // so 144. PVRTC has a minimum size, so even 1 x 1 takes 32 bytes. The codes at the end have no
    // storage and give 0.
    const Row rows[] = {
        {5, 5, kTextureFormatDXT1, 32},
        {5, 5, kTextureFormatETC1_RGB, 13},
        {1, 1, kTextureFormatPVRTC_RGB_2BPP, 32},
        {1, 1, kTextureFormatPVRTC_RGB_4BPP, 32},
        {1, 1, kTextureFormatEAC_RG11, 16},
        {17, 17, kTextureFormatASTC_RGBA_8x8, 144},
        {32, 16, kTextureFormatPVRTC_RGBA_2BPP, 128},
        {3, 2, kTextureFormatRGB24, 18},
        {4, 4, kTextureFormatARGBFloat, 256},
        {4, 4, kTextureFormatRG16, 32},
        {8, 8, kTextureFormatDXT5, 64},
        {10, 10, kTextureFormatASTC_RGB_5x5, 64},
        {4, 4, Code(22), 0},
        {4, 4, Code(60), 0},
        {4, 4, Code(61), 0},
        {4, 4, Code(25), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CalculateStoredImageSize(row.width, row.height, row.format), row.size) << row.format;
}

// A valid code is no promise of a size above zero, so code that allocates must check the size as
// well.
TEST(TextureFormat, UnnamedValidCodesHaveNoStorage)
{
    for (int code : {22, 60, 61})
    {
        EXPECT_TRUE(IsValidTextureFormat(Code(code))) << code;
        EXPECT_EQ(CalculateStoredImageSize(64, 64, Code(code)), 0) << code;
        EXPECT_EQ(CalculateFullMipChainSize(64, 64, Code(code)), 0) << code;
    }
    // Gaps inside the range, and values beyond both of its ends.
    for (int code : {0, 23, 24, 29, 37, 40, 62, -1, 1000})
        EXPECT_FALSE(IsValidTextureFormat(Code(code))) << code;
}

TEST(TextureFormat, MipChainsSumTheirLevels)
{
    // The height stays at 1 while the width halves: 1024 + 512 + 256 and so on down to 4 make
    // 2044.
    EXPECT_EQ(CalculateMipChainSize(256, 1, kTextureFormatRGBA32, 9), 2044);
    EXPECT_EQ(CalculateMipChainSize(4, 2, kTextureFormatRGBA32, 1), 32);
    EXPECT_EQ(CalculateMipChainSize(4, 2, kTextureFormatRGBA32, 2), 40);
    EXPECT_EQ(CalculateFullMipChainSize(4, 2, kTextureFormatRGBA32), 44);
    // A zero side or a level count below one gives an empty chain, not a negative or clamped size.
    EXPECT_EQ(CalculateMipChainSize(0, 8, kTextureFormatRGBA32, 3), 0);
    EXPECT_EQ(CalculateMipChainSize(8, 8, kTextureFormatRGBA32, 0), 0);
    EXPECT_EQ(CalculateMipChainSize(8, 8, kTextureFormatRGBA32, -2), 0);
    // Block formats keep whole blocks at every level.
    EXPECT_EQ(CalculateFullMipChainSize(8, 8, kTextureFormatDXT1), 32 + 8 + 8 + 8);
}

// Every code 0 to 61 agrees with itself across the functions of the vocabulary.
TEST(TextureFormat, EveryCodeIsConsistentAcrossTheRules)
{
    // The range includes codes that are not valid formats, and the rules must stay consistent for
    // them too.
    for (int code = 0; code <= 61; ++code)
    {
        const TextureFormat format = Code(code);
        const int bpp = GetBytesFromTextureFormat(format);
        const bool compressed = IsCompressedTextureFormat(format);
        EXPECT_LE(bpp, GetMaxBytesPerPixel()) << code;
        EXPECT_EQ(GetStoredRowBytesFromWidthAndFormat(7, format), 7 * bpp) << code;
        // Uncompressed stores get room for one extra pixel, compressed ones get none.
        EXPECT_EQ(GetTextureAllocationPadding(format), compressed ? 0 : bpp) << code;
        if (compressed)
        {
            EXPECT_EQ(bpp, 0) << code;
            EXPECT_GT(CalculateStoredImageSize(1, 1, format), 0) << code;
        }
        else if (code != 21)
        {
            EXPECT_EQ(CalculateStoredImageSize(5, 3, format), 15 * bpp) << code;
        }
        if (bpp == 0 && !compressed)
        {
            EXPECT_EQ(CalculateStoredImageSize(16, 16, format), 0) << code;
        }
        for (int levels = 1; levels <= 5; ++levels)
        {
            // On the first pass this asks for zero levels and gets 0, so the loop builds the chain
            // up from nothing, one level at a time.
            const int before = CalculateMipChainSize(16, 8, format, levels - 1);
            // The shift reaches 0 on the shorter side first: at the fifth level 8 >> 4 is 0 and is
            // raised to 1.
            const int level = CalculateStoredImageSize(std::max(1, 16 >> (levels - 1)), std::max(1, 8 >> (levels - 1)), format);
            EXPECT_EQ(CalculateMipChainSize(16, 8, format, levels), before + level) << code;
        }
        const int alignment = GetTextureFormatBlockAlignment(format);
        EXPECT_TRUE(alignment == 1 || alignment == 4) << code;
        // Holds in one direction only: an alignment of 4 implies a block size of 4, but PVRTC has
        // larger blocks and an alignment of 1.
        if (alignment == 4)
        {
            EXPECT_EQ(GetStoredTextureFormatBlockSize(format), 4) << code;
        }
        if (IsFloatTextureFormat(format) || IsHalfTextureFormat(format))
        {
            EXPECT_GE(bpp, 2) << code;
        }
        if (HasAlphaTextureFormat(format))
        {
            EXPECT_TRUE(IsValidTextureFormat(format)) << code;
        }
    }
}

TEST(TextureFormat, SetsAndBlockSizes)
{
    EXPECT_EQ(GetStoredTextureFormatBlockSize(kTextureFormatPVRTC_RGBA_2BPP), 16);
    EXPECT_EQ(GetStoredTextureFormatBlockSize(kTextureFormatPVRTC_RGB_4BPP), 8);
    EXPECT_EQ(GetStoredTextureFormatBlockSize(kTextureFormatETC2_RGBA8), 4);
    EXPECT_EQ(GetStoredTextureFormatBlockSize(kTextureFormatASTC_RGB_4x4), 1);
    EXPECT_EQ(GetTextureFormatBlockAlignment(kTextureFormatPVRTC_RGB_2BPP), 1);
    EXPECT_EQ(GetTextureFormatBlockAlignment(kTextureFormatATC_RGBA), 4);
    // R16 counts as having alpha although its name lists none, so the answer cannot be read off
    // the name.
    EXPECT_TRUE(HasAlphaTextureFormat(kTextureFormatR16));
    EXPECT_FALSE(HasAlphaTextureFormat(kTextureFormatRGB565));
    EXPECT_TRUE(HasAlphaTextureFormat(kTextureFormatASTC_RGBA_12x12));
    EXPECT_FALSE(HasAlphaTextureFormat(kTextureFormatASTC_RGB_12x12));
    EXPECT_TRUE(IsFloatTextureFormat(kTextureFormatRGBFloat));
    // Half formats form a set of their own, and the float test does not include them.
    EXPECT_FALSE(IsFloatTextureFormat(kTextureFormatRGBAHalf));
    EXPECT_EQ(GetTextureAllocationPadding(kTextureFormatARGBFloat), 16);
    EXPECT_EQ(GetTextureAllocationPadding(kTextureFormatDXT1), 0);
}

TEST(TextureFormat, MipLevelForATargetSize)
{
    EXPECT_EQ(CalculateMipLevelForSize(256, 256, 64, 64), 2);
    // The results fit the first level whose two sides are no larger than the target: 100 exceeds
    // 64, so level 1 with 50 is chosen.
    EXPECT_EQ(CalculateMipLevelForSize(100, 100, 64, 64), 1);
    EXPECT_EQ(CalculateMipLevelForSize(64, 64, 128, 128), 0);
    // The height decides here: 16 needs four halvings to reach 1, though the width fits from the
    // start.
    EXPECT_EQ(CalculateMipLevelForSize(256, 16, 256, 1), 4);
}

TEST(TextureFormat, NonPowerOfTwoSupportFollowsTheDevice)
{
    const int saved = gGraphicsCaps.npotSupport;
    // Rows are the support levels, columns the answers without and with mipmaps.
    const bool expected[3][2] = {{false, false}, {true, false}, {true, true}};
    for (int level = 0; level < 3; ++level)
    {
        gGraphicsCaps.npotSupport = level;
        EXPECT_EQ(IsNonPowerOfTwoSupported(false), expected[level][0]) << level;
        EXPECT_EQ(IsNonPowerOfTwoSupported(true), expected[level][1]) << level;
    }
    // Later tests read the same global. EXPECT does not leave the function on failure, so this
    // line is reached even then.
    gGraphicsCaps.npotSupport = saved;
}
