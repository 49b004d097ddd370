/*
 * Checks the format table and the conversion between its formats, in copy and in scaling modes.
 * Small images are built from raw bytes, blitted and compared byte for byte or as exact floats, so
 * the expected values also fix the rounding and the value given to missing channels. Destinations
 * mostly start out with a filler value that shows where nothing was written. The last test
 * compares the list of source lines a blit reports with what it actually reads.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Color/HalfFloat.h"
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"

namespace
{
// A single-row image of raw bytes.
struct RowImage
{
    // Leaving out the bytes makes a destination filled with 0xCD; giving them makes a source whose
    // length must match the format and width. The parameter is moved from and hides the member of
    // the same name, so the body has to go through this->bytes.
    RowImage(uint32_t format, uint64_t width, std::vector<uint8_t> bytes = {})
        : format(format), width(width), bytes(std::move(bytes))
    {
        const size_t size = size_t(width) * GetImageFormatInfo(format).GetBytesPerPixel();
        if (this->bytes.empty())
            this->bytes.assign(size, 0xCD);
        // A non-fatal check, because the fatal kind returns a value-less statement that a
        // constructor does not accept in GoogleTest.
        EXPECT_EQ(this->bytes.size(), size);
    }
    // The view points into bytes, so it holds only while this object lives and the vector is not
    // resized. With one row, the stride is simply the whole size.
    BlitterImage Image() { return BlitterImage(width, 1, int64_t(bytes.size()), format, bytes.data()); }

    uint32_t format;
    uint64_t width;
    std::vector<uint8_t> bytes;
};

// Lays the floats out in the machine's own byte order, the same order FloatsOf reads back.
std::vector<uint8_t> FloatBytes(std::vector<float> values)
{
    std::vector<uint8_t> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

std::vector<float> FloatsOf(const std::vector<uint8_t>& bytes)
{
    // The division drops a tail shorter than 4 bytes.
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

// Converts a single pixel and returns the destination's bytes. If the blit does nothing, the
// result is the 0xCD filler, so a skipped conversion fails the comparison.
std::vector<uint8_t> Converted(uint32_t from, std::vector<uint8_t> pixel, uint32_t to)
{
    RowImage source(from, 1, std::move(pixel));
    RowImage destination(to, 1);
    // The blit takes its destination by non-const reference and so needs a named object, while the
    // source can be a temporary.
    BlitterImage destinationImage = destination.Image();
    BlitImageFormatConvert(destinationImage, source.Image(), kImageBlitCopy);
    return destination.bytes;
}
} // namespace

TEST(ImageFormatTable, NumberZeroAndTheUnusedNumbersDescribeNothing)
{
    // 12 to 15 are the gap inside the table, 24 is the first number past its end, and the last two
    // are far outside.
    for (uint32_t format : {0u, 12u, 13u, 14u, 15u, 24u, 1000u, 0xFFFFFFFFu})
    {
        const ImageFormatInfo& info = GetImageFormatInfo(format);
        EXPECT_EQ(info.format, 0u) << format;
        for (int c = 0; c < kImageChannelCount; ++c)
        {
            EXPECT_EQ(info.masks[c], 0u) << format;
            EXPECT_EQ(info.bitCounts[c], 0) << format;
            // An undescribed format has top bits of 0, unlike a described format, where a channel
            // it lacks has 0xFF.
            EXPECT_EQ(info.topBits[c], 0) << format;
        }
    }
}

TEST(ImageFormatTable, EveryFormatHasItsKindAndPixelSize)
{
    // Top bits are listed in the order red, green, blue, alpha. For packed formats each is the
    // channel's highest bit: RGB565 has red in bits 11 to 15, green in 5 to 10 and blue in 0 to 4,
    // hence 15, 10, 4 and 0xFF for the missing alpha. For float and half formats it is the
    // channel's place in the pixel, so ARGBFloat has red at 1 and alpha at 0.
    struct Row
    {
        uint32_t format;
        uint32_t kind;
        uint32_t bytesPerPixel;
        uint8_t topBits[4];
    };
    const Row rows[] = {
        {kBlitterFormatAlpha8, kImageFormatIntegerChannels, 1, {0xFF, 0xFF, 0xFF, 7}},
        {kBlitterFormatARGB4444, kImageFormatIntegerChannels, 2, {11, 7, 3, 15}},
        {kBlitterFormatRGB24, kImageFormatIntegerChannels, 3, {7, 15, 23, 0xFF}},
        {kBlitterFormatRGBA32, kImageFormatIntegerChannels, 4, {7, 15, 23, 31}},
        {kBlitterFormatARGB32, kImageFormatIntegerChannels, 4, {15, 23, 31, 7}},
        {kBlitterFormatRGB565, kImageFormatIntegerChannels, 2, {15, 10, 4, 0xFF}},
        {kBlitterFormatBGR24, kImageFormatIntegerChannels, 3, {23, 15, 7, 0xFF}},
        {kBlitterFormatRGBA4444, kImageFormatIntegerChannels, 2, {15, 11, 7, 3}},
        {kBlitterFormatBGRA32, kImageFormatIntegerChannels, 4, {23, 15, 7, 31}},
        {kBlitterFormatRG16, kImageFormatIntegerChannels, 2, {15, 7, 0xFF, 0xFF}},
        {kBlitterFormatABGR32, kImageFormatIntegerChannels, 4, {31, 23, 15, 7}},
        {kBlitterFormatRFloat, kImageFormatFloatChannels, 4, {0, 0xFF, 0xFF, 0xFF}},
        {kBlitterFormatRGFloat, kImageFormatFloatChannels, 8, {0, 1, 0xFF, 0xFF}},
        {kBlitterFormatRGBFloat, kImageFormatFloatChannels, 12, {0, 1, 2, 0xFF}},
        {kBlitterFormatRGBAFloat, kImageFormatFloatChannels, 16, {0, 1, 2, 3}},
        {kBlitterFormatARGBFloat, kImageFormatFloatChannels, 16, {1, 2, 3, 0}},
        {kBlitterFormatRHalf, kImageFormatHalfChannels, 2, {0, 0xFF, 0xFF, 0xFF}},
        {kBlitterFormatRGHalf, kImageFormatHalfChannels, 4, {0, 1, 0xFF, 0xFF}},
        {kBlitterFormatRGBAHalf, kImageFormatHalfChannels, 8, {0, 1, 2, 3}},
    };
    for (const Row& row : rows)
    {
        const ImageFormatInfo& info = GetImageFormatInfo(row.format);
        // The mask keeps the top five bits of the format word, which hold the kind and the
        // per-channel flag.
        EXPECT_EQ(info.format & 0xF8000000u, row.kind | kImageFormatPerChannel) << row.format;
        EXPECT_EQ(info.GetBytesPerPixel(), row.bytesPerPixel) << row.format;
        // Half formats count as float too, since 21 to 23 are above 16.
        EXPECT_EQ(info.IsFloat(), row.format >= 16) << row.format;
        for (int c = 0; c < kImageChannelCount; ++c)
            EXPECT_EQ(info.topBits[c], row.topBits[c]) << row.format << " channel " << c;
    }
}

TEST(BlitImageFormatConvert, PackedPixelsConvertChannelByChannel)
{
    // Pixels are given as bytes in memory, so a 16-bit pixel has its low byte first.
    struct Row
    {
        const char* what;
        uint32_t from;
        std::vector<uint8_t> pixel;
        uint32_t to;
        std::vector<uint8_t> expected;
    };
    // ARGB4444 bytes 0x21, 0x93 form 0x9321: alpha 9, red 3, green 2, blue 1. In the other
    // direction, narrowing 0xAB, 0xCD, 0xEF, 0x12 to four bits each keeps A, C, E and 1, which
    // make 0xACE1 and are stored as 0xE1, 0xAC.
    const Row rows[] = {
        {"RGB565 white widens to full bytes", kBlitterFormatRGB565, {0xFF, 0xFF}, kBlitterFormatRGBA32, {255, 255, 255, 255}},
        // R 25, G 25, B 6: 25 << 11 | 25 << 5 | 6.
        {"RGBA32 narrows by keeping top bits", kBlitterFormatRGBA32, {200, 100, 50, 7}, kBlitterFormatRGB565, {0x26, 0xCB}},
        {"Alpha8 reads black with its alpha", kBlitterFormatAlpha8, {0x80}, kBlitterFormatRGBA32, {0, 0, 0, 0x80}},
        {"a source without alpha reads opaque", kBlitterFormatRGB24, {1, 2, 3}, kBlitterFormatARGB32, {255, 1, 2, 3}},
        {"BGR24 to RGB24", kBlitterFormatBGR24, {1, 2, 3}, kBlitterFormatRGB24, {3, 2, 1}},
        // ABGR32 holds alpha, blue, green, red in its bytes.
        {"ABGR32 to BGRA32", kBlitterFormatABGR32, {10, 20, 30, 40}, kBlitterFormatBGRA32, {20, 30, 40, 10}},
        // 4-bit fields repeat: 0x9 becomes 0x99.
        {"ARGB4444 widens each field", kBlitterFormatARGB4444, {0x21, 0x93}, kBlitterFormatRGBA32, {0x33, 0x22, 0x11, 0x99}},
        {"RGBA4444 from RGBA32", kBlitterFormatRGBA32, {0xAB, 0xCD, 0xEF, 0x12}, kBlitterFormatRGBA4444, {0xE1, 0xAC}},
        {"RG16 keeps red and green", kBlitterFormatRGBA32, {0x12, 0x34, 0x56, 0x78}, kBlitterFormatRG16, {0x34, 0x12}},
        {"RG16 reads blue 0 and alpha 255", kBlitterFormatRG16, {0x34, 0x12}, kBlitterFormatRGBA32, {0x12, 0x34, 0, 255}},
        {"to Alpha8", kBlitterFormatARGB32, {0x77, 1, 2, 3}, kBlitterFormatAlpha8, {0x77}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Converted(row.from, row.pixel, row.to), row.expected) << row.what;
}

TEST(BlitImageFormatConvert, FloatPixelsConvertThroughUnitRange)
{
    struct Row
    {
        const char* what;
        uint32_t from;
        std::vector<float> pixel;
        uint32_t to;
        std::vector<float> expected;
    };
    // Between float formats values pass through unclamped, which is why -2.5 and 4.0 survive. A
    // missing float channel reads 1 even for green and blue, whereas a missing packed colour
    // channel reads 0.
    const Row rows[] = {
        {"ARGBFloat keeps alpha first", kBlitterFormatRGBAFloat, {0.1f, 0.2f, 0.3f, 0.4f}, kBlitterFormatARGBFloat,
         {0.4f, 0.1f, 0.2f, 0.3f}},
        {"missing float channels read 1", kBlitterFormatRFloat, {-2.5f}, kBlitterFormatRGBAFloat, {-2.5f, 1.0f, 1.0f, 1.0f}},
        {"RGFloat to RGBFloat", kBlitterFormatRGFloat, {3.0f, 4.0f}, kBlitterFormatRGBFloat, {3.0f, 4.0f, 1.0f}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FloatsOf(Converted(row.from, FloatBytes(row.pixel), row.to)), row.expected) << row.what;

    // Packed to float: byte / 255, a missing alpha 1.
    EXPECT_EQ(FloatsOf(Converted(kBlitterFormatAlpha8, {0x80}, kBlitterFormatRGBAFloat)),
              (std::vector<float>{0.0f, 0.0f, 0.0f, 128 * 0.003921569f}));
    // The comparison is exact, so the expected values multiply by the constant 0.003921569f;
    // dividing by 255 could differ in the last bit.
    EXPECT_EQ(FloatsOf(Converted(kBlitterFormatRGB24, {255, 0, 51}, kBlitterFormatRGBAFloat)),
              (std::vector<float>{255 * 0.003921569f, 0.0f, 51 * 0.003921569f, 1.0f}));
    // Float to packed: clamped, rounded to the nearest byte; NaN reads as 0.
    EXPECT_EQ(Converted(kBlitterFormatRGBAFloat, FloatBytes({1.5f, -0.2f, 0.5f, 1.0f}), kBlitterFormatRGBA32),
              (std::vector<uint8_t>{255, 0, 128, 255}));
    // Only red is NaN and becomes 0. Green and blue are missing from the source, so they read 1
    // and become 255.
    EXPECT_EQ(Converted(kBlitterFormatRFloat, FloatBytes({__builtin_nanf("")}), kBlitterFormatRGB24),
              (std::vector<uint8_t>{0, 255, 255}));
}

TEST(BlitImageFormatConvert, HalfPixelsConvertToAndFromFloat)
{
    // 1.0, 0.5, -2.0, 65504 (the largest finite half).
    const std::vector<uint8_t> halves = {0x00, 0x3C, 0x00, 0x38, 0x00, 0xC0, 0xFF, 0x7B};
    // All four values are exactly representable in both formats, so the conversion can be checked
    // for equality in both directions. The bytes 0x00, 0x3C are the half 0x3C00, which is 1.0.
    EXPECT_EQ(FloatsOf(Converted(kBlitterFormatRGBAHalf, halves, kBlitterFormatRGBAFloat)),
              (std::vector<float>{1.0f, 0.5f, -2.0f, 65504.0f}));
    EXPECT_EQ(Converted(kBlitterFormatRGBAFloat, FloatBytes({1.0f, 0.5f, -2.0f, 65504.0f}), kBlitterFormatRGBAHalf), halves);
    // The half 0.5 scales to 127.5 and rounds up to 128; the missing blue and alpha read 1 and
    // become 255.
    EXPECT_EQ(Converted(kBlitterFormatRGHalf, {0x00, 0x3C, 0x00, 0x38}, kBlitterFormatRGBA32),
              (std::vector<uint8_t>{255, 128, 255, 255}));
    // RHalf keeps red only, so the green value of 255 must leave no trace.
    EXPECT_EQ(Converted(kBlitterFormatRGBA32, {0, 255, 0, 0}, kBlitterFormatRHalf), (std::vector<uint8_t>{0, 0}));
}

TEST(BlitImageFormatConvert, CopyCoversTheTopLeftAreaBothImagesShare)
{
    // 4 × 4 RGBA32 into 2 × 2 RGB24: rows 0–1, columns 0–1, alpha dropped.
    std::vector<uint8_t> sourceBytes(4 * 4 * 4);
    // Each byte holds its own offset, so the expected output reads as a list of source positions;
    // source row 1 starts at 16.
    for (size_t i = 0; i < sourceBytes.size(); ++i)
        sourceBytes[i] = uint8_t(i);
    const BlitterImage source(4, 4, 16, kBlitterFormatRGBA32, sourceBytes.data());
    // Each destination row is 6 pixel bytes and 1 padding byte, which is the stride of 7 used
    // below. The padding, bytes 6 and 13, must stay 0xCD.
    std::vector<uint8_t> destinationBytes(2 * 2 * 3 + 2, 0xCD);
    BlitterImage destination(2, 2, 7, kBlitterFormatRGB24, destinationBytes.data());
    BlitImageFormatConvert(destination, source, kImageBlitCopy);
    EXPECT_EQ(destinationBytes, (std::vector<uint8_t>{0, 1, 2, 4, 5, 6, 0xCD, 16, 17, 18, 20, 21, 22, 0xCD}));

    // The same format the other way: a 2 × 2 source into 3 × 3 copies rows of 2 pixels.
    std::vector<uint8_t> small = {1, 2, 3, 4};
    const BlitterImage smallSource(2, 2, 2, kBlitterFormatAlpha8, small.data());
    std::vector<uint8_t> larger(9, 0xCD);
    BlitterImage largerDestination(3, 3, 3, kBlitterFormatAlpha8, larger.data());
    // The third column and the third row have no source pixel and keep the filler.
    BlitImageFormatConvert(largerDestination, smallSource, kImageBlitCopy);
    EXPECT_EQ(larger, (std::vector<uint8_t>{1, 2, 0xCD, 3, 4, 0xCD, 0xCD, 0xCD, 0xCD}));
}

// Each row breaks one condition in an otherwise valid 4-byte Alpha8 blit, so a failure points to
// that condition alone.
TEST(BlitImageFormatConvert, EmptyOrUndescribedImagesAreLeftAlone)
{
    std::vector<uint8_t> sourceBytes = {9, 9, 9, 9};
    // Shared by the rows below. It starts at 0 while the source holds 9s, so a single copied pixel
    // would show.
    std::vector<uint8_t> destinationBytes = {0, 0, 0, 0};
    struct Row
    {
        const char* what;
        BlitterImage destination;
        BlitterImage source;
    };
    const Row rows[] = {
        {"no destination pixels", BlitterImage(4, 1, 4, kBlitterFormatAlpha8, nullptr),
         BlitterImage(4, 1, 4, kBlitterFormatAlpha8, sourceBytes.data())},
        {"no source pixels", BlitterImage(4, 1, 4, kBlitterFormatAlpha8, destinationBytes.data()),
         BlitterImage(4, 1, 4, kBlitterFormatAlpha8, nullptr)},
        {"source width 0", BlitterImage(4, 1, 4, kBlitterFormatAlpha8, destinationBytes.data()),
         BlitterImage(0, 1, 4, kBlitterFormatAlpha8, sourceBytes.data())},
        {"destination height 0", BlitterImage(4, 0, 4, kBlitterFormatAlpha8, destinationBytes.data()),
         BlitterImage(4, 1, 4, kBlitterFormatAlpha8, sourceBytes.data())},
        {"format 0", BlitterImage(4, 1, 4, kBlitterFormatNone, destinationBytes.data()),
         BlitterImage(4, 1, 4, kBlitterFormatAlpha8, sourceBytes.data())},
        {"unused format", BlitterImage(4, 1, 4, kBlitterFormatAlpha8, destinationBytes.data()),
         BlitterImage(4, 1, 4, 13, sourceBytes.data())},
    };
    for (const Row& row : rows)
    {
        // Repeated for each mode, because scaling works with the sizes and must cope with a zero
        // just as the copy does.
        for (int mode : {kImageBlitCopy, kImageBlitPointScale, kImageBlitBilinearScale})
        {
            // The table is const and the blit wants a destination it may modify, so it gets a copy
            // of the description.
            BlitterImage destination = row.destination;
            BlitImageFormatConvert(destination, row.source, mode);
            EXPECT_EQ(destinationBytes, (std::vector<uint8_t>{0, 0, 0, 0})) << row.what << " mode " << mode;
        }
    }
}

TEST(BlitImageFormatConvert, ScalingModesResampleToTheDestinationSize)
{
    struct Row
    {
        const char* what;
        int mode;
        std::vector<uint8_t> source;
        uint64_t destinationWidth;
        std::vector<uint8_t> expected;
    };
    // Point sampling takes the pixel under the middle of each destination pixel: from 4 to 2, (0 +
    // 0.5) * 2 = 1 and (1 + 0.5) * 2 = 3. Bilinear upscaling instead runs from the first source
    // pixel to the last, so 2 to 4 steps by 1/3, and the truncated weights give 255 * 85 / 256 =
    // 84 and, at the end, 254 instead of 255.
    const Row rows[] = {
        // Step 65536 / 3 = 21845: weights 0, 85, 170, 255 (the top byte of each fraction).
        {"bilinear upscale", kImageBlitBilinearScale, {0, 255}, 4, {0, 84, 169, 254}},
        {"point downscale samples pixels 1 and 3", kImageBlitPointScale, {10, 20, 30, 40}, 2, {20, 40}},
        {"point upscale repeats pixels", kImageBlitPointScale, {10, 20}, 4, {10, 10, 20, 20}},
        // Step 2.0, start 0.5: halfway between pixels 0 and 1, then 2 and 3.
        {"bilinear downscale blends neighbours", kImageBlitBilinearScale, {0, 100, 200, 250}, 2, {50, 225}},
        {"copy mode never scales", kImageBlitCopy, {10, 20, 30, 40}, 2, {10, 20}},
        {"equal sizes copy", kImageBlitBilinearScale, {10, 20, 30}, 3, {10, 20, 30}},
    };
    for (const Row& row : rows)
    {
        // Both images are one row high, so only the horizontal axis is scaled here.
        RowImage source(kBlitterFormatAlpha8, row.source.size(), row.source);
        RowImage destination(kBlitterFormatAlpha8, row.destinationWidth);
        BlitterImage destinationImage = destination.Image();
        BlitImageFormatConvert(destinationImage, source.Image(), row.mode);
        EXPECT_EQ(destination.bytes, row.expected) << row.what;
    }
}

TEST(BlitImageFormatConvert, ScalingAlsoConvertsAndWorksOnBothAxes)
{
    // 2 × 2 RGBA32 to 1 × 4 RGBAFloat by point sampling: column 1 of rows 0, 0, 1, 1.
    std::vector<uint8_t> sourceBytes = {0, 0, 0, 0, 51, 102, 153, 204, 0, 0, 0, 0, 255, 0, 255, 0};
    // Column 0 is all zero, so sampling the wrong column would show at once.
    const BlitterImage source(2, 2, 8, kBlitterFormatRGBA32, sourceBytes.data());
    // Filled with -1, which no converted byte can produce, so an unwritten value stands out.
    std::vector<float> destinationValues(4 * 4, -1.0f);
    BlitterImage destination(1, 4, 16, kBlitterFormatRGBAFloat, destinationValues.data());
    BlitImageFormatConvert(destination, source, kImageBlitPointScale);
    const float k = 0.003921569f;
    // One destination column has its middle at 0.5 * 2 = 1, hence source column 1. The four rows
    // have theirs at 0.25, 0.75, 1.25 and 1.75, hence source rows 0, 0, 1, 1.
    EXPECT_EQ(destinationValues, (std::vector<float>{51 * k, 102 * k, 153 * k, 204 * k, 51 * k, 102 * k, 153 * k, 204 * k,
                                                     255 * k, 0.0f, 255 * k, 0.0f, 255 * k, 0.0f, 255 * k, 0.0f}));

    // Float sources blend in float: 1 × 2 RFloat {0, 1} to 1 × 3 gives 0, 0.5, 1.
    std::vector<float> column = {0.0f, 1.0f};
    const BlitterImage floatSource(1, 2, 4, kBlitterFormatRFloat, column.data());
    std::vector<float> scaled(3, -1.0f);
    BlitterImage floatDestination(1, 3, 4, kBlitterFormatRFloat, scaled.data());
    // Three rows over two step by 1/2, so the positions are 0, 0.5 and 1. The middle value shows
    // that the blend is not rounded through bytes.
    BlitImageFormatConvert(floatDestination, floatSource, kImageBlitBilinearScale);
    EXPECT_EQ(scaled, (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

// The listed lines are all a blit reads: a source whose other lines are spoiled blits the same.
TEST(BlitImageFormatConvert, TheCollectedSourceLinesAreAllABlitReads)
{
    struct Row
    {
        uint64_t sourceWidth, sourceHeight, destinationWidth, destinationHeight;
    };
    // The sizes cover shrinking on both axes, shrinking the width alone (17 × 9 to 4 × 9),
    // widening while lowering (6 × 6 to 13 × 4), equal sizes, and a single destination row.
    const Row rows[] = {{8, 8, 2, 2}, {64, 48, 5, 3}, {17, 9, 4, 9}, {6, 6, 13, 4}, {7, 5, 7, 5}, {3, 40, 3, 1}};
    for (const Row& row : rows)
        for (int mode : {kImageBlitCopy, kImageBlitPointScale, kImageBlitBilinearScale})
        {
            std::vector<uint64_t> columns, rowsRead;
            // Lines are collected for each axis on its own; the pixels a blit may read are the
            // crossings of the two lists.
            CollectBlitSourceLines(row.sourceWidth, row.destinationWidth, mode, columns);
            CollectBlitSourceLines(row.sourceHeight, row.destinationHeight, mode, rowsRead);
            // The list must be strictly ascending: sorted, and with no line named twice.
            EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end()) && std::adjacent_find(columns.begin(), columns.end()) == columns.end());
            std::vector<uint8_t> pixels(row.sourceWidth * row.sourceHeight * 4), spoiled(pixels.size(), 0xAB);
            // 37 is odd, so the byte values repeat only after 256 bytes, and a pixel read from the
            // wrong place is likely to differ.
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = uint8_t(i * 37 + 11);
            // Restores just the pixels at the listed crossings; the rest of the spoiled image
            // stays 0xAB.
            for (uint64_t y : rowsRead)
                for (uint64_t x : columns)
                    std::memcpy(&spoiled[(y * row.sourceWidth + x) * 4], &pixels[(y * row.sourceWidth + x) * 4], 4);
            const int64_t sourcePitch = int64_t(row.sourceWidth * 4);
            // Both outputs start as zeros, so pixels a copy leaves unwritten compare equal: 6
            // columns copied into 13 leave columns 6 to 12 at 0 in both.
            std::vector<uint8_t> expected(row.destinationWidth * row.destinationHeight * 4), actual(expected.size());
            BlitterImage toExpected(row.destinationWidth, row.destinationHeight, int64_t(row.destinationWidth * 4), kBlitterFormatRGBA32, expected.data());
            BlitterImage toActual(row.destinationWidth, row.destinationHeight, int64_t(row.destinationWidth * 4), kBlitterFormatRGBA32, actual.data());
            BlitImageFormatConvert(toExpected, BlitterImage(row.sourceWidth, row.sourceHeight, sourcePitch, kBlitterFormatRGBA32, pixels.data()), mode);
            BlitImageFormatConvert(toActual, BlitterImage(row.sourceWidth, row.sourceHeight, sourcePitch, kBlitterFormatRGBA32, spoiled.data()), mode);
            // Equality shows that no line is missing from the lists. It would also hold with too
            // many lines, so the checks after the loop fix the exact lines and a count.
            EXPECT_EQ(actual, expected) << row.sourceWidth << "x" << row.sourceHeight << " to " << row.destinationWidth << "x"
                                        << row.destinationHeight << " in mode " << mode;
        }
    std::vector<uint64_t> lines;
    CollectBlitSourceLines(8, 2, kImageBlitBilinearScale, lines);
    EXPECT_EQ(lines, (std::vector<uint64_t>{1, 2, 5, 6})) << "each destination pixel's middle, between two source lines";
    // Five destination lines with two neighbours each make 10; at about 205 source lines apart no
    // pair overlaps. The vector still holds the four lines from before, so the count also shows
    // that a call replaces the old contents.
    CollectBlitSourceLines(1024, 5, kImageBlitBilinearScale, lines);
    EXPECT_EQ(lines.size(), 10u);
}
