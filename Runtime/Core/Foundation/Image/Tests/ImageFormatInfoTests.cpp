/*
 * Checks how channel masks turn into bit counts and top bits, first through ComputeChannelMaskBits
 * alone, then through the ImageFormatInfo constructor, which also packs bits per pixel and flags
 * into one format word. Both run over tables of expected values. A last test pins the
 * default-constructed description.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Image/ImageFormatInfo.h"

TEST(ImageFormatInfo, ChannelMaskBits)
{
    struct Row
    {
        uint32_t mask;
        uint8_t bitCount;
        uint8_t topBit;
    };
    // The count is the span from the lowest to the highest set bit, not the number of set bits:
    // 0x81 has two bits set but counts 8, for bits 0 to 7. A zero mask gives count 0 and top bit
    // 0xFF.
    const Row rows[] = {
        {0, 0, 0xFF},         {0xF800, 5, 15},     {0x07E0, 6, 10},      {0x001F, 5, 4},
        {0x00FF0000, 8, 23},  {0xFF000000, 8, 31}, {0x81, 8, 7},         {4, 1, 2},
        {1, 1, 0},            {0x80000000u, 1, 31}, {0xFFFFFFFFu, 32, 31}, {0x0F0, 4, 7},
    };
    for (const Row& row : rows)
    {
        // No row expects 0xAB, so an output the function leaves unwritten fails the test.
        uint8_t bitCount = 0xAB;
        uint8_t topBit = 0xAB;
        ComputeChannelMaskBits(row.mask, bitCount, topBit);
        EXPECT_EQ(row.bitCount, bitCount) << std::hex << row.mask;
        EXPECT_EQ(row.topBit, topBit) << std::hex << row.mask;
    }
}

TEST(ImageFormatInfo, DescriptionsFromMasksAndFlags)
{
    struct Row
    {
        const char* name;
        int bitsPerPixel;
        uint32_t masks[4];
        uint32_t flags;
        uint32_t bytesPerPixel;
        uint8_t bitCounts[4];
        uint8_t topBits[4];
    };
    // The float and half rows use one-bit masks, so their bit counts are 1 whatever the real
    // channel width.
    const Row rows[] = {
        {"ARGB1555", 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, kImageFormatIntegerChannels, 2, {5, 5, 5, 1}, {14, 9, 4, 15}},
        {"RFloat", 32, {1, 0, 0, 0}, kImageFormatFloatChannels, 4, {1, 0, 0, 0}, {0, 0xFF, 0xFF, 0xFF}},
        {"RGBAHalf", 64, {1, 2, 4, 8}, kImageFormatHalfChannels, 8, {1, 1, 1, 1}, {0, 1, 2, 3}},
        {"RGBA32", 32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, kImageFormatIntegerChannels, 4,
         {8, 8, 8, 8}, {7, 15, 23, 31}},
        {"RGB24", 24, {0x0000FF, 0x00FF00, 0xFF0000, 0}, kImageFormatIntegerChannels, 3, {8, 8, 8, 0},
         {7, 15, 23, 0xFF}},
    };
    for (const Row& row : rows)
    {
        const ImageFormatInfo info(row.bitsPerPixel, row.masks[0], row.masks[1], row.masks[2], row.masks[3], row.flags);
        // The low 16 bits hold the bits per pixel and the high 16 the flags, where
        // kImageFormatPerChannel must appear on top of the flags passed in.
        EXPECT_EQ(uint32_t(row.bitsPerPixel), info.format & 0xFFFF) << row.name;
        EXPECT_EQ(row.flags | kImageFormatPerChannel, info.format & 0xFFFF0000u) << row.name;
        EXPECT_EQ(row.bytesPerPixel, info.GetBytesPerPixel()) << row.name;
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_EQ(row.masks[c], info.masks[c]) << row.name << " channel " << c;
            EXPECT_EQ(row.bitCounts[c], info.bitCounts[c]) << row.name << " channel " << c;
            EXPECT_EQ(row.topBits[c], info.topBits[c]) << row.name << " channel " << c;
        }
    }
}

TEST(ImageFormatInfo, DefaultDescriptionIsAllZero)
{
    const ImageFormatInfo info;
    EXPECT_EQ(0u, info.format);
    EXPECT_EQ(0u, info.GetBytesPerPixel());
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_EQ(0u, info.masks[c]);
        EXPECT_EQ(0, info.bitCounts[c]);
        // Unlike a zero mask given to the other constructor, which yields 0xFF, the default leaves
        // the top bit at 0.
        EXPECT_EQ(0, info.topBits[c]);
    }
}
