/*
 * Covers ImageReference, a view over pixel memory the caller supplies: which sizes and formats let
 * it keep the pixel pointer, how it translates into a BlitterImage, and what its blits write. The
 * blit tests use tiny buffers with every expected byte spelled out, so channel order, scaling and
 * clipping can be checked by hand. The last test feeds in views that fail validation and expects
 * the destination to stay as it was.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Foundation/Image/ImageBlitter.h"
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"
#include "Runtime/Core/Foundation/Image/ImageReference.h"

TEST(ImageReference, KeepsItsPixelsOnlyForPositiveSizesAndImageFormats)
{
    uint8_t pixels[64] = {};
    struct Row
    {
        int32_t width;
        int32_t height;
        int32_t format;
        bool kept;
    };
    // Each rejected row breaks a single condition, either the format or one dimension, so a
    // failure points at the check that went wrong. The accepted numbers have gaps: 9 to 12 and 22
    // are refused, while 23 and 1000 pass.
    std::vector<Row> rows = {
        {4, 4, 0, false},    {4, 4, -4, false},  {4, 4, 9, false},    {4, 4, 10, false},  {4, 4, 11, false},
        {4, 4, 12, false},   {4, 4, 22, false},  {4, 4, 24, false},   {4, 4, 999, false}, {4, 4, 1001, false},
        {0, 4, 4, false},    {4, 0, 4, false},   {-1, 4, 4, false},   {4, -2, 4, false},  {4, 4, 1000, true},
        {1, 1, 23, true},
    };
    for (int32_t format : {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 20, 21})
        rows.push_back({2, 3, format, true});
    for (const Row& row : rows)
    {
        // The stride can be 16 for every format because no pixel is read here; only the pointer
        // and the stored values are compared.
        const ImageReference view(row.width, row.height, 16, row.format, pixels);
        EXPECT_EQ(view.GetImageData(), row.kept ? pixels : nullptr)
            << row.width << "x" << row.height << " format " << row.format;
        EXPECT_EQ(view.IsValid(), row.kept);
        // Two functions classify formats and must agree: a number is an image format exactly when
        // it has a blitter format. A format added to one alone fails here.
        EXPECT_EQ(IsImageTextureFormat(row.format), TextureFormatToBlitterFormat(row.format) != kBlitterFormatNone);
        // Every value is stored, whether or not the pixels are kept.
        EXPECT_EQ(view.GetWidth(), row.width);
        EXPECT_EQ(view.GetHeight(), row.height);
        EXPECT_EQ(view.GetFormat(), row.format);
        EXPECT_EQ(view.GetRowBytes(), 16);
    }
}

TEST(ImageReference, EachImageFormatMapsToTheBlitterFormatOfTheSameLayout)
{
    struct Row
    {
        int32_t textureFormat;
        uint32_t blitterFormat;
    };
    const Row rows[] = {
        {kImageTextureAlpha8, kBlitterFormatAlpha8},       {kImageTextureARGB4444, kBlitterFormatARGB4444},
        {kImageTextureRGB24, kBlitterFormatRGB24},         {kImageTextureRGBA32, kBlitterFormatRGBA32},
        {kImageTextureARGB32, kBlitterFormatARGB32},       {kImageTextureARGBFloat, kBlitterFormatARGBFloat},
        {kImageTextureRGB565, kBlitterFormatRGB565},       {kImageTextureBGR24, kBlitterFormatBGR24},
        {kImageTextureRGBA4444, kBlitterFormatRGBA4444},   {kImageTextureBGRA32, kBlitterFormatBGRA32},
        {kImageTextureRHalf, kBlitterFormatRHalf},         {kImageTextureRGHalf, kBlitterFormatRGHalf},
        {kImageTextureRGBAHalf, kBlitterFormatRGBAHalf},   {kImageTextureRFloat, kBlitterFormatRFloat},
        {kImageTextureRGFloat, kBlitterFormatRGFloat},     {kImageTextureRGBAFloat, kBlitterFormatRGBAFloat},
        {kImageTextureRG16, kBlitterFormatRG16},           {kImageTextureRGBFloat, kBlitterFormatRGBFloat},
        {kImageTextureABGR32, kBlitterFormatABGR32},
    };
    uint8_t pixels[16] = {};
    for (const Row& row : rows)
    {
        EXPECT_EQ(TextureFormatToBlitterFormat(row.textureFormat), row.blitterFormat) << row.textureFormat;
        // Only the description is built, so the negative stride touches no memory. The pixel
        // pointer must come through unchanged, not moved to another row to suit the sign.
        const BlitterImage image = ImageReference(3, 2, -12, row.textureFormat, pixels).ToBlitterImage();
        EXPECT_EQ(image.width, 3u);
        EXPECT_EQ(image.height, 2u);
        EXPECT_EQ(image.rowBytes, -12) << "row bytes keep their sign";
        EXPECT_EQ(image.format, row.blitterFormat);
        EXPECT_EQ(image.pixels, pixels);
    }
}

TEST(ImageReference, BlitsConvertIntoTheView)
{
    // Passing null keeps a blitter set elsewhere from affecting the bytes expected below.
    SetIImageBlitter(nullptr);
    std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 7, 8}; // 2 × 1 RGBA32
    const ImageReference sourceView(2, 1, 8, kImageTextureRGBA32, source.data());

    std::vector<uint8_t> converted(2 * 3, 0);
    // BGR24 reverses the colour bytes and drops alpha: RGBA 1, 2, 3, 4 becomes 3, 2, 1. The stride
    // of 6 is two pixels of three bytes with no padding.
    ImageReference(2, 1, 6, kImageTextureBGR24, converted.data()).BlitImage(sourceView, kImageBlitCopy);
    EXPECT_EQ(converted, (std::vector<uint8_t>{3, 2, 1, 7, 6, 5}));

    std::vector<uint8_t> scaled(4, 0);
    // Going from 2 columns to 4 repeats each source pixel twice, and Alpha8 keeps just the alpha
    // bytes, 4 and 8.
    ImageReference(4, 1, 4, kImageTextureAlpha8, scaled.data()).BlitImage(sourceView, kImageBlitPointScale);
    EXPECT_EQ(scaled, (std::vector<uint8_t>{4, 4, 8, 8}));

    // At a position: the source's pixel 0 lands on column 2, its pixel 1 falls outside.
    std::vector<uint8_t> placed(3 * 4, 0);
    // ARGB32 stores alpha first, so RGBA 1, 2, 3, 4 is written as 4, 1, 2, 3 at byte offset 8.
    // Columns 0 and 1 must keep their zeros.
    ImageReference(3, 1, 12, kImageTextureARGB32, placed.data()).BlitImageAt(sourceView, 2, 0);
    EXPECT_EQ(placed, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 2, 3}));
}

TEST(ImageReference, BlitsWithAnInvalidViewChangeNothing)
{
    // The source is non-zero and the destination zero, so a blit that wrongly goes ahead shows up
    // in the comparison.
    std::vector<uint8_t> source = {9, 9, 9, 9};
    std::vector<uint8_t> destination = {0, 0, 0, 0};
    struct Row
    {
        const char* what;
        ImageReference destinationView;
        ImageReference sourceView;
    };
    // In each row one view is unusable and the other is good, so both sides of the validation are
    // exercised. The rows share one destination buffer, so a stray write in one row also makes the
    // later rows fail.
    const Row rows[] = {
        {"compressed source format", ImageReference(4, 1, 4, kImageTextureAlpha8, destination.data()),
         ImageReference(4, 1, 4, 10, source.data())},
        {"empty source", ImageReference(4, 1, 4, kImageTextureAlpha8, destination.data()),
         ImageReference(0, 1, 4, kImageTextureAlpha8, source.data())},
        {"destination without pixels", ImageReference(4, 1, 4, kImageTextureAlpha8, nullptr),
         ImageReference(4, 1, 4, kImageTextureAlpha8, source.data())},
        {"destination of no format", ImageReference(4, 1, 4, 0, destination.data()),
         ImageReference(4, 1, 4, kImageTextureAlpha8, source.data())},
    };
    for (const Row& row : rows)
    {
        ImageReference view = row.destinationView;
        view.BlitImage(row.sourceView, kImageBlitCopy);
        view.BlitImageAt(row.sourceView, 0, 0);
        EXPECT_EQ(destination, (std::vector<uint8_t>{0, 0, 0, 0})) << row.what;
    }
}
