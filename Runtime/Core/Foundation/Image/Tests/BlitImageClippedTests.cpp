/*
 * Checks that a clipped blit writes the overlap of source and destination and no other byte. The
 * fixture installs a small recording blitter, so a test can compare both the bytes that landed and
 * the areas the clipping passed on. Destinations sit inside memory filled with a guard value, and
 * source pixels encode their own column and row, which makes a wrong offset, stride or size
 * visible. The last test removes the blitter and runs the same placement through the built-in
 * table and conversion.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Image/ImageBlitter.h"
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"

namespace
{
// A small stand-in for the texture layer's blitter: three formats, byte copies between equal
// formats and an RGBA32 → RGBAFloat conversion, each area limited to the smaller image.
enum TestFormat : uint32_t
{
    kTestFormatNone = 0,
    kTestFormatRGBA32 = 1,
    kTestFormatAlpha8 = 2,
    kTestFormatRGBAFloat = 3,
};

// Indexes the table without a range check, so format must be 0 to 3. The table order has to follow
// the TestFormat numbers.
const ImageFormatInfo& TestFormatInfo(uint32_t format)
{
    // The RGBA32 masks are bit ranges within the 32-bit pixel, while the 128-bit float entry has
    // just one bit for each channel.
    static const ImageFormatInfo table[] = {
        ImageFormatInfo(),
        ImageFormatInfo(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, kImageFormatIntegerChannels),
        ImageFormatInfo(8, 0, 0, 0, 0xFF, kImageFormatIntegerChannels),
        ImageFormatInfo(128, 1, 2, 4, 8, kImageFormatFloatChannels),
    };
    return table[format];
}

// One recorded conversion. It copies the image descriptions but not the pixels, so the pointers in
// it are good only while the test's own images live.
struct ConvertCall
{
    BlitterImage destination;
    BlitterImage source;
    int mode;
};
std::vector<ConvertCall> g_ConvertCalls;

// Records the call first, then converts the area both images share, so a call is on record even if
// one of the format checks below fails. The mode is recorded but does not change the copy.
void TestFormatConvert(BlitterImage& destination, const BlitterImage& source, int mode)
{
    g_ConvertCalls.push_back({destination, source, mode});
    const uint64_t width = std::min(destination.width, source.width);
    const uint64_t height = std::min(destination.height, source.height);
    for (uint64_t row = 0; row < height; ++row)
    {
        // The row index is made signed before it meets the signed row bytes; an unsigned product
        // would turn a negative stride into a huge offset.
        uint8_t* to = destination.pixels + int64_t(row) * destination.rowBytes;
        const uint8_t* from = source.pixels + int64_t(row) * source.rowBytes;
        if (destination.format == source.format)
        {
            std::memcpy(to, from, width * TestFormatInfo(source.format).GetBytesPerPixel());
        }
        else
        {
            // A fatal assertion returns from this function only. The test body goes on, with the
            // failure recorded and the remaining rows unwritten.
            ASSERT_EQ(kTestFormatRGBAFloat, destination.format);
            ASSERT_EQ(kTestFormatRGBA32, source.format);
            for (uint64_t column = 0; column < width; ++column)
            {
                float converted[4];
                for (int c = 0; c < 4; ++c)
                    converted[c] = from[column * 4 + c] / 255.0f;
                // The float pixel is copied bytewise because the destination is a byte pointer
                // with no promise of float alignment. Each pixel advances 16 bytes, against 4 in
                // the source.
                std::memcpy(to + column * sizeof converted, converted, sizeof converted);
            }
        }
    }
}

class TestBlitter final : public IImageBlitter
{
public:
    const ImageFormatInfo& GetImageFormatInfo(uint32_t format) override { return TestFormatInfo(format); }
    void BlitImageFormatConvert(BlitterImage& destination, const BlitterImage& source, int mode) override
    {
        TestFormatConvert(destination, source, mode);
    }
};
// Has static lifetime because the fixture installs its address; it outlives each test that uses
// it.
TestBlitter g_TestBlitter;

class BlitImageClippedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The call list is global, so without this the calls of an earlier test would count in the
        // next one.
        g_ConvertCalls.clear();
        SetIImageBlitter(&g_TestBlitter);
    }
    // Uninstalls the blitter so that tests outside this fixture do not inherit it.
    void TearDown() override { SetIImageBlitter(nullptr); }
};

constexpr uint8_t kGuardByte = 0xCD;

// A destination image surrounded by guard bytes: whole guard rows above and below, and padding
// at the end of every row (row bytes larger than the pixels of a row).
struct GuardedImage
{
    static constexpr int kGuardRows = 2;
    static constexpr int kRowPaddingBytes = 24;

    // Members initialize in declaration order, and the later ones read the earlier: pixelBytes,
    // then rowBytes, then memory, then image. A 10 × 10 RGBA32 image has rows of 40 + 24 = 64
    // bytes and 64 * 14 = 896 bytes of memory, with its pixels starting at byte 128. A copy of
    // this struct would still have its image pointing into the first one's memory.
    GuardedImage(int width, int height, uint32_t format)
        : width(width), height(height), pixelBytes(TestFormatInfo(format).GetBytesPerPixel()),
          rowBytes(width * pixelBytes + kRowPaddingBytes),
          memory(size_t(rowBytes) * (height + 2 * kGuardRows), kGuardByte),
          image(uint64_t(width), uint64_t(height), rowBytes, format, memory.data() + kGuardRows * rowBytes)
    {
    }

    // Tells pixel bytes from guard bytes by offset into memory. In the 10 × 10 RGBA32 case, offset
    // 128 is the first pixel byte, while offset 168 lies 40 bytes into the row, where the padding
    // starts.
    bool IsInsidePixels(size_t offset) const
    {
        const int64_t fromStart = int64_t(offset) - kGuardRows * rowBytes;
        if (fromStart < 0 || fromStart >= int64_t(height) * rowBytes)
            return false;
        return fromStart % rowBytes < int64_t(width) * pixelBytes;
    }

    // Every guard byte still holds its fill.
    void ExpectGuardsUntouched() const
    {
        for (size_t offset = 0; offset < memory.size(); ++offset)
        {
            if (!IsInsidePixels(offset))
            {
                // Stops at the first damaged byte, which keeps one stray row write from printing
                // hundreds of failures.
                ASSERT_EQ(kGuardByte, memory[offset]) << "guard byte " << offset << " was written";
            }
        }
    }

    const uint8_t* Pixel(int column, int row) const { return image.pixels + int64_t(row) * rowBytes + column * pixelBytes; }

    int width;
    int height;
    int pixelBytes;
    int64_t rowBytes;
    std::vector<uint8_t> memory;
    BlitterImage image;
};

// Source pixel (column, row) = (column, row, 0x5A, 0xFF), so every copied pixel names its origin.
struct SourceImage
{
    // Rows are packed, so row bytes are width * 4. Column and row are stored as single bytes, so
    // pixels stay distinguishable only up to 256 columns and 256 rows. A width of 0 gives an empty
    // buffer, which the table below uses.
    SourceImage(int width, int height) : width(width), height(height), pixels(size_t(width) * height * 4)
    {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
            {
                uint8_t* p = &pixels[(size_t(row) * width + column) * 4];
                p[0] = uint8_t(column);
                p[1] = uint8_t(row);
                p[2] = 0x5A;
                p[3] = 0xFF;
            }
        image = BlitterImage(uint64_t(width), uint64_t(height), int64_t(width) * 4, kTestFormatRGBA32, pixels.data());
    }

    int width;
    int height;
    std::vector<uint8_t> pixels;
    BlitterImage image;
};
} // namespace

TEST_F(BlitImageClippedTest, CopiesTheClippedAreaAndNothingElse)
{
    // One placement and the size of the overlap it should give. The counts are worked out by hand:
    // a 3 × 2 source at (9, 8) reaches columns 9 to 11, of which only column 9 exists, and rows 8
    // and 9, so 1 × 2 pixels.
    struct Row
    {
        int sourceWidth;
        int sourceHeight;
        int x;
        int y;
        int copiedColumns;
        int copiedRows;
    };
    // Destination 10 × 10 in every row.
    const Row rows[] = {
        {8, 8, -3, 2, 5, 8},   // source columns 3–7 of rows 0–7 into columns 0–4 of rows 2–9
        {8, 8, 2, 2, 8, 8},    // wholly inside
        {8, 8, 5, 5, 5, 5},    // off the right and bottom edges
        {8, 8, -7, -7, 1, 1},  // only the source's last pixel lands
        {12, 12, -1, -1, 10, 10},  // larger than the destination
        {3, 2, 9, 8, 1, 2},
        {8, 8, 10, 0, 0, 0},   // starts past the right edge
        {8, 8, 0, -8, 0, 0},   // ends at the top edge
        {8, 8, -8, 3, 0, 0},
        {8, 8, 0, 10, 0, 0},
        {0, 8, 1, 1, 0, 0},    // empty source
        {8, 8, -2147483647 - 1, 0, 0, 0},
        {8, 8, 2147483647, 2147483647, 0, 0},
    };
    for (const Row& row : rows)
    {
        // Cleared for each row because the checks below expect exactly one call, or none, from
        // this placement.
        g_ConvertCalls.clear();
        GuardedImage destination(10, 10, kTestFormatRGBA32);
        SourceImage source(row.sourceWidth, row.sourceHeight);
        BlitImageClipped(destination.image, row.x, row.y, source.image);

        SCOPED_TRACE(::testing::Message() << "source " << row.sourceWidth << "x" << row.sourceHeight << " at ("
                                          << row.x << ", " << row.y << ")");
        destination.ExpectGuardsUntouched();
        int copied = 0;
        for (int dy = 0; dy < 10; ++dy)
        {
            for (int dx = 0; dx < 10; ++dx)
            {
                const uint8_t* p = destination.Pixel(dx, dy);
                // The subtraction is done in 64 bits: with x at -2147483648, 0 - x is 2147483648,
                // which does not fit an int.
                const int64_t sx = int64_t(dx) - row.x;
                const int64_t sy = int64_t(dy) - row.y;
                // Recomputes the overlap pixel by pixel instead of trusting the expected counts,
                // so the picture and the table check each other.
                if (sx >= 0 && sx < row.sourceWidth && sy >= 0 && sy < row.sourceHeight)
                {
                    ++copied;
                    ASSERT_EQ(sx, p[0]) << "at " << dx << "," << dy;
                    ASSERT_EQ(sy, p[1]) << "at " << dx << "," << dy;
                    ASSERT_EQ(0x5A, p[2]);
                    ASSERT_EQ(0xFF, p[3]);
                }
                else
                {
                    // A destination pixel without a source pixel must keep its fill, even though
                    // it is inside the image and the guard check skips it.
                    for (int b = 0; b < 4; ++b)
                        ASSERT_EQ(kGuardByte, p[b]) << "at " << dx << "," << dy << " outside the source";
                }
            }
        }
        // For the first placement this is 5 * 8 = 40 pixels.
        EXPECT_EQ(row.copiedColumns * row.copiedRows, copied);
        if (row.copiedColumns == 0 || row.copiedRows == 0)
        {
            // An empty overlap must not reach the blitter at all, not even as a call with a zero
            // size.
            EXPECT_TRUE(g_ConvertCalls.empty());
        }
        else
        {
            ASSERT_EQ(1u, g_ConvertCalls.size());
            const ConvertCall& call = g_ConvertCalls[0];
            // The clipping passes mode 0 and two areas of equal size, so nothing is left to scale.
            EXPECT_EQ(0, call.mode);
            EXPECT_EQ(uint64_t(row.copiedColumns), call.destination.width);
            EXPECT_EQ(uint64_t(row.copiedRows), call.destination.height);
            EXPECT_EQ(call.destination.width, call.source.width);
            EXPECT_EQ(call.destination.height, call.source.height);
            // Clipping narrows the size but keeps the full image's stride: an area 5 pixels wide
            // still steps 64 bytes per row here.
            EXPECT_EQ(destination.rowBytes, call.destination.rowBytes);
            EXPECT_EQ(source.image.rowBytes, call.source.rowBytes);
        }
    }
}

// Uses the first placement of the table above with 16-byte destination pixels and 4-byte source
// pixels, so an offset computed with the other image's pixel size would land in the wrong place.
TEST_F(BlitImageClippedTest, DifferentFormatsAreConvertedIntoTheArea)
{
    GuardedImage destination(10, 10, kTestFormatRGBAFloat);
    SourceImage source(8, 8);
    BlitImageClipped(destination.image, -3, 2, source.image);
    destination.ExpectGuardsUntouched();
    for (int dy = 0; dy < 10; ++dy)
    {
        for (int dx = 0; dx < 10; ++dx)
        {
            float pixel[4];
            // Read for untouched pixels too, where the values are just guard bytes; they are
            // compared only inside the copied area.
            std::memcpy(pixel, destination.Pixel(dx, dy), sizeof pixel);
            if (dx <= 4 && dy >= 2)
            {
                // Destination column 0 shows source column 3, so its red is 3 / 255, and
                // destination row 2 shows source row 0, so its green is 0.
                EXPECT_FLOAT_EQ((dx + 3) / 255.0f, pixel[0]) << dx << "," << dy;
                EXPECT_FLOAT_EQ((dy - 2) / 255.0f, pixel[1]) << dx << "," << dy;
                EXPECT_FLOAT_EQ(0x5A / 255.0f, pixel[2]);
                EXPECT_FLOAT_EQ(1.0f, pixel[3]);
            }
            else
            {
                for (int b = 0; b < 16; ++b)
                    ASSERT_EQ(kGuardByte, destination.Pixel(dx, dy)[b]) << dx << "," << dy;
            }
        }
    }
}

// The row strides differ as well: 5 bytes in the source and 6 + 24 = 30 in the destination.
TEST_F(BlitImageClippedTest, SourceOffsetsUseEachImagesOwnPixelSize)
{
    // One-byte source pixels into a one-byte destination with padded rows.
    GuardedImage destination(6, 4, kTestFormatAlpha8);
    // Values 100 to 114 number the 15 source pixels in memory order.
    std::vector<uint8_t> pixels(5 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(100 + i);
    BlitterImage source(5, 3, 5, kTestFormatAlpha8, pixels.data());
    BlitImageClipped(destination.image, -2, 2, source);
    destination.ExpectGuardsUntouched();
    // Source columns 2–4 of rows 0–1 into destination columns 0–2 of rows 2–3.
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 6; ++dx)
        {
            // Destination (0, 2) takes source (2, 0), which is 102, and destination (2, 3) takes
            // source (4, 1), which is 109.
            const uint8_t expected = (dx <= 2 && dy >= 2) ? uint8_t(100 + (dy - 2) * 5 + dx + 2) : kGuardByte;
            EXPECT_EQ(expected, *destination.Pixel(dx, dy)) << dx << "," << dy;
        }
}

TEST_F(BlitImageClippedTest, SizesAreTakenByTheirLow32Bits)
{
    // A width of 2^32 + 4 reads as 4.
    GuardedImage destination(10, 10, kTestFormatRGBA32);
    SourceImage source(8, 8);
    BlitterImage wide = source.image;
    // Only the description changes; the pixels and the 32-byte stride stay. Clipping with the full
    // 64-bit width would give the destination's 10 columns instead of 4.
    wide.width = (uint64_t(1) << 32) + 4;
    BlitImageClipped(destination.image, 0, 0, wide);
    destination.ExpectGuardsUntouched();
    ASSERT_EQ(1u, g_ConvertCalls.size());
    EXPECT_EQ(4u, g_ConvertCalls[0].destination.width);
}

TEST_F(BlitImageClippedTest, ImagesWithoutPixelMemoryCopyNothing)
{
    GuardedImage destination(10, 10, kTestFormatRGBA32);
    SourceImage source(8, 8);
    // A copy of the description, so the source image itself keeps its pointer for the second blit.
    BlitterImage noPixels = source.image;
    noPixels.pixels = nullptr;
    BlitImageClipped(destination.image, 0, 0, noPixels);
    BlitterImage noDestination = destination.image;
    noDestination.pixels = nullptr;
    BlitImageClipped(noDestination, 0, 0, source.image);
    EXPECT_TRUE(g_ConvertCalls.empty());
    destination.ExpectGuardsUntouched();
    // The guard check passes over pixel bytes, so one pixel is looked at directly.
    EXPECT_EQ(kGuardByte, *destination.Pixel(0, 0));
}

// Without an installed blitter the foundation's table and conversion do the copy.
TEST(BlitImageClipped, WithoutABlitterTheFoundationsTableCopiesAndConverts)
{
    // This test does not use the fixture, so it sets the state it depends on itself.
    SetIImageBlitter(nullptr);
    // Source pixel (column, row) in RGBA32 is (column, row, 0x5A, 0xFF); an 8 × 8 source at (−3, 2)
    // fills columns 0–4 of rows 2–9 with source columns 3–7 of rows 0–7.
    std::vector<uint8_t> sourcePixels(8 * 8 * 4);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
        {
            uint8_t* p = &sourcePixels[(size_t(row) * 8 + column) * 4];
            // Steps of 30 keep neighbouring pixels far apart, and the largest value, 7 * 30 = 210,
            // still fits a byte.
            p[0] = uint8_t(column * 30);
            p[1] = uint8_t(row * 30);
            p[2] = 0x5A;
            p[3] = 0xFF;
        }
    const BlitterImage source(8, 8, 8 * 4, kBlitterFormatRGBA32, sourcePixels.data());

    struct Row
    {
        const char* what;
        uint32_t destinationFormat;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        int pixelBytes;
        // The destination bytes of source pixel (c, r, 0x5A, 0xFF) with c and r the channel bytes.
        std::vector<uint8_t> (*expected)(uint8_t red, uint8_t green);
    };
    const Row rows[] = {
        {"same format, bytes unchanged", kBlitterFormatRGBA32, 4,
         [](uint8_t red, uint8_t green) { return std::vector<uint8_t>{red, green, 0x5A, 0xFF}; }},
        {"BGRA32 swaps red and blue", kBlitterFormatBGRA32, 4,
         [](uint8_t red, uint8_t green) { return std::vector<uint8_t>{0x5A, green, red, 0xFF}; }},
        {"RGB24 drops alpha", kBlitterFormatRGB24, 3,
         [](uint8_t red, uint8_t green) { return std::vector<uint8_t>{red, green, 0x5A}; }},
        {"Alpha8 keeps alpha only", kBlitterFormatAlpha8, 1,
         [](uint8_t, uint8_t) { return std::vector<uint8_t>{0xFF}; }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const int rowBytes = 10 * row.pixelBytes + 5;
        // Twelve rows hold the 10 image rows between one guard row above and one below. Five
        // padding bytes end each row, so RGB24 rows take 35 bytes.
        std::vector<uint8_t> memory(size_t(rowBytes) * 12, kGuardByte);
        BlitterImage destination(10, 10, rowBytes, row.destinationFormat, memory.data() + rowBytes);
        BlitImageClipped(destination, -3, 2, source);
        for (size_t offset = 0; offset < memory.size(); ++offset)
        {
            // Turns a memory offset back into a pixel. With RGB24, offset 109 is 74 bytes into the
            // image: row 2, byte 4 of the row, so column 1 and its second byte, green. Offsets in
            // the leading guard row come out negative and are rejected by the sign check below.
            const int64_t fromStart = int64_t(offset) - rowBytes;
            const int64_t dy = fromStart / rowBytes;
            const int64_t dx = (fromStart % rowBytes) / row.pixelBytes;
            const bool inPixels = fromStart >= 0 && dy < 10 && fromStart % rowBytes < 10 * row.pixelBytes;
            if (inPixels && dx <= 4 && dy >= 2)
            {
                const std::vector<uint8_t> pixel = row.expected(uint8_t((dx + 3) * 30), uint8_t((dy - 2) * 30));
                ASSERT_EQ(pixel[size_t((fromStart % rowBytes) % row.pixelBytes)], memory[offset]) << dx << "," << dy;
            }
            else
            {
                ASSERT_EQ(kGuardByte, memory[offset]) << "byte " << offset << " outside the copied area";
            }
        }
    }
}
