/*
 * Checks how images are converted between pixel formats, scaled, clipped, flipped, cleared and
 * reallocated. Most tests fill a small image with known bytes, run one operation and compare the
 * resulting bytes, with conversions and scaling reached through BlitImage and the installed
 * texture blitter. Refused operations are recognised by a pattern written into the destination
 * beforehand that must survive. Two tests sweep pairs of packed formats, comparing separate
 * conversion routes with each other instead of with fixed values.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Image/ImageBlitter.h"
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"
#include "Runtime/Graphics/Textures/Image/DirectPixelConverters.h"
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class ImageBlitterTest : public testing::Test
{
protected:
    // The blitter is installed for each test and removed afterwards, so BlitImage calls in the
    // bodies run with it in place.
    void SetUp() override { InstallTextureImageBlitter(); }
    void TearDown() override { UninstallTextureImageBlitter(); }
};

// Collects the pixels row by row, stepping by the row stride but copying only width × bytes per
// pixel, so padding at the end of a row never enters a comparison.
std::vector<uint8_t> Bytes(const ImageReference& image)
{
    std::vector<uint8_t> bytes;
    for (int y = 0; y < image.GetHeight(); ++y)
    {
        const uint8_t* row = image.GetImageData() + y * image.GetRowBytes();
        bytes.insert(bytes.end(), row, row + image.GetWidth() * GetImageFormatBytesPerPixel(image.GetFormat()));
    }
    return bytes;
}

// Copies the bytes as one block without looking at the stride. The caller has to pass bytes in the
// image's own memory layout and no more than it holds.
OwnedImage& Filled(OwnedImage& image, const std::vector<uint8_t>& bytes)
{
    std::memcpy(image.GetImageData(), bytes.data(), bytes.size());
    return image;
}

constexpr int kPackedFormats[] = {kTextureFormatAlpha8, kTextureFormatARGB4444, kTextureFormatRGB24,
                                  kTextureFormatRGBA32, kTextureFormatARGB32,   kTextureFormatRGB565,
                                  kTextureFormatBGR24,  kTextureFormatRGBA4444, kTextureFormatBGRA32,
                                  kTextureFormatABGR32};
} // namespace

TEST_F(ImageBlitterTest, PackedConversionsWidenByRepeatingAndNarrowByTruncating)
{
    // Widening repeats the high bits at the bottom: the 5-bit value 31 becomes (31 << 3) | (31 >>
    // 2) = 255. Full intensity stays full, which a plain shift to 248 would miss. The missing
    // alpha becomes 255.
    OwnedImage white565(1, 1, kTextureFormatRGB565);
    Filled(white565, {0xFF, 0xFF});
    OwnedImage rgba(1, 1, kTextureFormatRGBA32);
    rgba.BlitImage(white565, 0);
    EXPECT_EQ(Bytes(rgba), (std::vector<uint8_t>{255, 255, 255, 255}));

    Filled(rgba, {200, 100, 50, 7});
    OwnedImage narrow(1, 1, kTextureFormatRGB565);
    narrow.BlitImage(rgba, 0);
    uint16_t word = 0;
    std::memcpy(&word, narrow.GetImageData(), 2);
    // Narrowing drops low bits: 200 >> 3 = 25, 100 >> 2 = 25 and 50 >> 3 = 6. The alpha value 7
    // has no place in RGB565 and is lost.
    EXPECT_EQ(word >> 11, 25);
    EXPECT_EQ((word >> 5) & 63, 25);
    EXPECT_EQ(word & 31, 6);

    OwnedImage alpha(1, 1, kTextureFormatAlpha8);
    Filled(alpha, {0x80});
    rgba.BlitImage(alpha, 0);
    // An alpha-only source gives black colour channels, not white ones. The float route below
    // agrees, with 128 / 255 = 0.50196 as its alpha.
    EXPECT_EQ(Bytes(rgba), (std::vector<uint8_t>{0, 0, 0, 128}));
    OwnedImage floats(1, 1, kTextureFormatRGBAFloat);
    floats.BlitImage(alpha, 0);
    float values[4];
    std::memcpy(values, floats.GetImageData(), sizeof values);
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    EXPECT_NEAR(values[3], 0.50196f, 1e-5f);

    // Out-of-range floats are clamped to 0..1 first. Then 0.5 × 255 = 127.5 rounds up to 128,
    // unlike the truncation between packed formats.
    const float hdr[4] = {1.5f, -0.2f, 0.5f, 1.0f};
    std::memcpy(floats.GetImageData(), hdr, sizeof hdr);
    rgba.BlitImage(floats, 0);
    EXPECT_EQ(Bytes(rgba), (std::vector<uint8_t>{255, 0, 128, 255}));
}

// Every pair of packed formats: through BGRA32 in two steps equals the direct conversion.
TEST_F(ImageBlitterTest, EveryPackedPairThroughBGRA32EqualsItsDirectConverter)
{
    OwnedImage source(16, 16, kTextureFormatRGBA32);
    // The second term shifts the values every 16 bytes, so the sequence does not simply continue
    // in steps of 37.
    for (int i = 0; i < 16 * 16 * 4; ++i)
        source.GetImageData()[i] = uint8_t(i * 37 + (i >> 4) * 11);
    for (int from : kPackedFormats)
    {
        OwnedImage input(16, 16, from);
        // Any precision lost in the source format is lost here, before the routes split, so both
        // start from the same input.
        input.BlitImage(source, 0);
        for (int to : kPackedFormats)
        {
            OwnedImage direct(16, 16, to);
            direct.BlitImage(input, 0);
            // BGRA32 has 8 bits in each of four channels, so the step through it keeps everything
            // a packed format holds.
            OwnedImage middle(16, 16, kTextureFormatBGRA32);
            middle.BlitImage(input, 0);
            OwnedImage twoSteps(16, 16, to);
            twoSteps.BlitImage(middle, 0);
            EXPECT_EQ(Bytes(direct), Bytes(twoSteps)) << from << " -> " << to;
        }
    }
}

// The direct converters against the general per-channel conversion, on every byte value, an odd
// width (loop tails) and rows with slack whose bytes must stay untouched.
TEST_F(ImageBlitterTest, EveryDirectConverterEqualsTheGeneralConversion)
{
    constexpr uint32_t kFormats[] = {kBlitterFormatAlpha8, kBlitterFormatARGB4444, kBlitterFormatRGB24, kBlitterFormatRGBA32,
                                     kBlitterFormatARGB32, kBlitterFormatRGB565,   kBlitterFormatBGR24, kBlitterFormatRGBA4444,
                                     kBlitterFormatBGRA32, kBlitterFormatABGR32};
    constexpr uint64_t kWidth = 67;
    constexpr uint64_t kHeight = 5;
    // 67 × 4 + 9 = 277 bytes. The odd stride leaves rows at unaligned addresses, and narrower
    // formats get more slack: Alpha8 uses 67 bytes of a row and leaves 210.
    constexpr int64_t kRowBytes = kWidth * 4 + 9;
    std::vector<uint8_t> input(kRowBytes * kHeight);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = uint8_t(i * 151 + (i >> 8) * 7);
    int converters = 0;
    for (uint32_t from : kFormats)
    {
        for (uint32_t to : kFormats)
        {
            // A converter exists exactly when the two formats differ, so asking for the same
            // format must give null.
            EXPECT_EQ(FindDirectPixelRowConverter(from, to) == nullptr, from == to) << from << " -> " << to;
            if (from == to)
                continue;
            ++converters;
            // Both outputs start with the same filler and are compared whole, so a converter that
            // writes past the end of a row shows up as a difference in the slack.
            std::vector<uint8_t> general(kRowBytes * kHeight, 0xA5);
            std::vector<uint8_t> direct(kRowBytes * kHeight, 0xA5);
            const BlitterImage source(kWidth, kHeight, kRowBytes, from, input.data());
            BlitterImage generalImage(kWidth, kHeight, kRowBytes, to, general.data());
            BlitterImage directImage(kWidth, kHeight, kRowBytes, to, direct.data());
            BlitImageFormatConvert(generalImage, source, kImageBlitCopy);
            ASSERT_TRUE(ConvertImageDirect(directImage, source));
            EXPECT_EQ(direct, general) << from << " -> " << to;
        }
    }
    // Ten formats with nine possible targets each. The count proves that the loop really compared
    // every pair.
    EXPECT_EQ(converters, 90);
    // Formats outside the packed set must give null in both directions.
    for (uint32_t other : {uint32_t(kBlitterFormatRG16), uint32_t(kBlitterFormatRGBAFloat), uint32_t(kBlitterFormatRGBAHalf), 12u})
    {
        EXPECT_EQ(FindDirectPixelRowConverter(kBlitterFormatRGBA32, other), nullptr) << other;
        EXPECT_EQ(FindDirectPixelRowConverter(other, kBlitterFormatRGBA32), nullptr) << other;
    }
}

TEST_F(ImageBlitterTest, CopyWithoutScalingTakesTheBottomLeftCorner)
{
    OwnedImage source(4, 4, kTextureFormatRGBA32);
    for (int i = 0; i < 64; ++i)
        source.GetImageData()[i] = uint8_t(i);
    OwnedImage destination(2, 2, kTextureFormatRGB24);
    destination.BlitImage(source, 0);
    // With mode 0 a size difference crops instead of scaling. The first two pixels of rows 0 and 1
    // are taken, row 1 starts at byte 16, and RGB24 drops every fourth byte.
    EXPECT_EQ(Bytes(destination), (std::vector<uint8_t>{0, 1, 2, 4, 5, 6, 16, 17, 18, 20, 21, 22}));
}

TEST_F(ImageBlitterTest, BilinearAndPointScaling)
{
    OwnedImage row(2, 1, kTextureFormatAlpha8);
    Filled(row, {0, 255});
    OwnedImage wide(4, 1, kTextureFormatAlpha8);
    wide.BlitImage(row, 2);
    // The end pixels of source and destination line up, so the samples lie at 0, 1/3, 2/3 and 1.
    // Exact results would be 0, 85, 170 and 255; the integer blitter gives one less for the last
    // three, and the test pins those values.
    EXPECT_EQ(Bytes(wide), (std::vector<uint8_t>{0, 84, 169, 254}));

    OwnedImage four(4, 1, kTextureFormatAlpha8);
    Filled(four, {10, 20, 30, 40});
    OwnedImage two(2, 1, kTextureFormatAlpha8);
    two.BlitImage(four, 1);
    // Halving the width picks source pixels 1 and 3 unchanged. An average would have given 15 and
    // 35.
    EXPECT_EQ(Bytes(two), (std::vector<uint8_t>{20, 40}));
}

TEST_F(ImageBlitterTest, FloatScalingNeedsOneRGBAFloatFormat)
{
    LogCapture log;
    OwnedImage halves(2, 2, kTextureFormatRGBAHalf);
    OwnedImage halvesOut(4, 4, kTextureFormatRGBAHalf);
    std::memset(halvesOut.GetImageData(), 0x5A, 4 * 4 * 8);
    // Even mode 1, which picks single pixels for packed formats, ends in the bilinear refusal for
    // half floats.
    halvesOut.BlitImage(halves, 1);
    EXPECT_EQ(log.Count("Bilinear floating-point blitter is only supported for RGBA float formats"), 1);
    EXPECT_EQ(halvesOut.GetImageData()[0], 0x5A) << "nothing is written";

    OwnedImage floats(2, 2, kTextureFormatRGBAFloat);
    OwnedImage argb(4, 4, kTextureFormatARGBFloat);
    // Both formats are float, but their channel order differs, and that is enough for the refusal.
    argb.BlitImage(floats, 2);
    EXPECT_EQ(log.Count("Bilinear floating-point blitter is not supported for different pixel formats"), 1);

    // The left column is opaque black and the right one white, in both rows. At a width of 3 the
    // middle pixel lies halfway, so its red is 0.5; it starts at byte 16, after one 16-byte pixel.
    const float corners[16] = {0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1};
    std::memcpy(floats.GetImageData(), corners, sizeof corners);
    OwnedImage scaled(3, 2, kTextureFormatRGBAFloat);
    scaled.BlitImage(floats, 2);
    float middle[4];
    std::memcpy(middle, scaled.GetImageData() + 16, sizeof middle);
    EXPECT_FLOAT_EQ(middle[0], 0.5f);
    OwnedImage bytes(3, 2, kTextureFormatRGBA32);
    bytes.BlitImage(floats, 2);
    EXPECT_EQ(bytes.GetImageData()[4], 128) << "float to packed: scaled first, then converted";
}

TEST_F(ImageBlitterTest, RG16OnlyCopiesToItself)
{
    OwnedImage rg(2, 2, kTextureFormatRG16);
    Filled(rg, {1, 2, 3, 4, 5, 6, 7, 8});
    OwnedImage other(2, 2, kTextureFormatRGBA32);
    // The filler shows whether anything was written: neither converting RG16 to another format nor
    // scaling it may touch the destination.
    std::memset(other.GetImageData(), 0x11, 16);
    other.BlitImage(rg, 0);
    EXPECT_EQ(other.GetImageData()[0], 0x11);
    OwnedImage copy(2, 2, kTextureFormatRG16);
    copy.BlitImage(rg, 0);
    EXPECT_EQ(Bytes(copy), Bytes(rg));
    OwnedImage larger(4, 4, kTextureFormatRG16);
    std::memset(larger.GetImageData(), 0x22, 32);
    larger.BlitImage(rg, 2);
    EXPECT_EQ(larger.GetImageData()[0], 0x22);
}

TEST_F(ImageBlitterTest, HighQualityScaleResamplesAndRefusesRGB565)
{
    OwnedImage flat(8, 8, kTextureFormatRGBA32);
    std::memset(flat.GetImageData(), 200, 8 * 8 * 4);
    OwnedImage smaller(3, 5, kTextureFormatRGB24);
    smaller.BlitImage(flat, kImageBlitHighQualityScale);
    // A constant image must stay constant, which holds only if the filter weights of each output
    // pixel add up to one. The 3×5 target makes both ratios fractional.
    for (uint8_t byte : Bytes(smaller))
        EXPECT_EQ(byte, 200);

    OwnedImage ramp(4, 1, kTextureFormatAlpha8);
    Filled(ramp, {0, 80, 160, 240});
    OwnedImage larger(8, 1, kTextureFormatAlpha8);
    larger.BlitImage(ramp, kImageBlitHighQualityScale);
    const std::vector<uint8_t> grown = Bytes(larger);
    // Checks the order of neighbours instead of exact values: enlarging a rising ramp must not
    // overshoot and dip again.
    for (size_t i = 1; i < grown.size(); ++i)
        EXPECT_LE(grown[i - 1], grown[i]) << "a ramp stays monotonic";

    OwnedImage source565(4, 4, kTextureFormatRGB565);
    OwnedImage destination565(2, 2, kTextureFormatRGB565);
    std::memset(destination565.GetImageData(), 0x33, 8);
    destination565.BlitImage(source565, kImageBlitHighQualityScale);
    // RGB565 is refused even with equal source and destination formats, so the 8 filler bytes
    // remain.
    EXPECT_EQ(Bytes(destination565), std::vector<uint8_t>(8, 0x33));
}

TEST_F(ImageBlitterTest, ClipFlipAndClear)
{
    OwnedImage image(8, 8, kTextureFormatAlpha8);
    for (int i = 0; i < 64; ++i)
        image.GetImageData()[i] = uint8_t(i);
    // A negative origin is moved to 0 while the requested width stays 4; it is not cut down to the
    // 2 columns that would overlap. An origin at or past the edge, as with x = 8 below, gives an
    // invalid reference.
    const ImageReference clipped = ClipImage(image, -2, 0, 4, 4);
    EXPECT_EQ(clipped.GetWidth(), 4);
    EXPECT_EQ(clipped.GetHeight(), 4);
    EXPECT_EQ(clipped.GetImageData(), image.GetImageData());
    EXPECT_FALSE(ClipImage(image, 8, 0, 4, 4).IsValid());
    // The size is cut at the far edges: 8 − 6 = 2 columns and 8 − 5 = 3 rows. The reference points
    // into the same memory, at 5 × 8 + 6 = 46.
    const ImageReference inner = ClipImage(image, 6, 5, 4, 4);
    EXPECT_EQ(inner.GetWidth(), 2);
    EXPECT_EQ(inner.GetHeight(), 3);
    EXPECT_EQ(inner.GetImageData()[0], 46);

    // Flipping through a clipped view changes the original image. With three rows, rows 0 and 2
    // swap and row 1 stays in place.
    ImageReference rows = ClipImage(image, 0, 0, 8, 3);
    FlipImageY(rows);
    EXPECT_EQ(image.GetImageData()[0], 16);
    EXPECT_EQ(image.GetImageData()[16], 0);
    EXPECT_EQ(image.GetImageData()[8], 8);
    ImageReference one = ClipImage(image, 0, 7, 8, 1);
    FlipImageY(one);
    EXPECT_EQ(image.GetImageData()[56], 56);

    const uint8_t colour[4] = {10, 20, 30, 200};
    // Mode 1 writes the colour channels and mode 2 the alpha channel, so an Alpha8 image reacts
    // only to the second.
    ClearImage(image, colour, 1);
    EXPECT_EQ(image.GetImageData()[63], 63) << "Alpha8 has no colour channels";
    ClearImage(image, colour, 2);
    EXPECT_EQ(Bytes(image), std::vector<uint8_t>(64, 200));

    OwnedImage rgb565(2, 1, kTextureFormatRGB565);
    const uint8_t orange[4] = {255, 128, 0, 255};
    ClearImage(rgb565, orange, 1);
    // Red 31 << 11 plus green 32 << 5 is 0xFC00, stored low byte first. The alpha-only clear that
    // follows finds no alpha channel and changes nothing.
    EXPECT_EQ(Bytes(rgb565), (std::vector<uint8_t>{0x00, 0xFC, 0x00, 0xFC}));
    ClearImage(rgb565, colour, 2);
    EXPECT_EQ(Bytes(rgb565), (std::vector<uint8_t>{0x00, 0xFC, 0x00, 0xFC}));

    LogCapture log;
    OwnedImage floats(1, 1, kTextureFormatRGBAFloat);
    ClearImage(floats, colour, 3);
    EXPECT_EQ(log.Count("Clearing float images not supported in player"), 1);
}

TEST_F(ImageBlitterTest, OwnedImagesReformatAndCopy)
{
    OwnedImage image(2, 2, kTextureFormatRGBA32);
    Filled(image, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    OwnedImage copy;
    copy.CopyFrom(image, true);
    EXPECT_EQ(Bytes(copy), Bytes(image));
    // Converts the pixels in place of the old contents; going to RGB24 drops every fourth byte.
    image.Reformat(2, 2, kTextureFormatRGB24, 0);
    EXPECT_EQ(Bytes(image), (std::vector<uint8_t>{1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15}));
    uint8_t* before = image.GetImageData();
    // The false argument allows the larger buffer to be reused, so pointers into it stay the same.
    // With true, the test asks only for a usable buffer.
    image.Reallocate(1, 1, kTextureFormatRGB24, false);
    EXPECT_EQ(image.GetImageData(), before) << "a large enough buffer is kept";
    image.Reallocate(1, 1, kTextureFormatRGB24, true);
    EXPECT_NE(image.GetImageData(), nullptr);
    OwnedImage invalid(0, 4, kTextureFormatRGBA32);
    EXPECT_FALSE(invalid.IsValid());
}
