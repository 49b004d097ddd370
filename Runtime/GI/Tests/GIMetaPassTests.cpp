/*
 * Checks the CPU step that shrinks and dilates GI images, and what the meta pass does without a
 * material or a device. The images are a few texels large and built by hand, so an expected byte
 * can be worked out on paper. The post-processing outputs start at 0xEE, a value no check expects,
 * so a checked byte that was left unwritten shows up as a failure.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/GI/GIMetaPass.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
std::vector<uint8_t> Solid(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> image;
    for (int i = 0; i < width * height; ++i)
        image.insert(image.end(), {r, g, b, a});
    return image;
}

uint8_t* TexelOf(std::vector<uint8_t>& image, int width, int x, int y)
{
    return &image[(size_t(y) * size_t(width) + size_t(x)) * 4];
}
} // namespace

TEST(GIMetaPostProcess, DownsamplingTakesEachBlocksTruncatedMean)
{
    std::vector<uint8_t> image = Solid(4, 4, 0, 0, 0, 255);
    // The sum is 11, and 11 >> 2 is 2 where rounding the mean of 2.75 would give 3, so these
    // values tell truncation from rounding.
    const uint8_t block[4] = {1, 2, 3, 5};
    const int corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
        TexelOf(image, 4, corners[i][0], corners[i][1])[0] = block[i];
    std::vector<uint8_t> out(2 * 2 * 4, 0xEE);
    PostProcessGIImage(image.data(), 4, 4, 1, 0, out.data(), nullptr);
    EXPECT_EQ(out[0], 2) << "(1 + 2 + 3 + 5) >> 2";
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[4], 0);
}

TEST(GIMetaPostProcess, DilationFillsEmptyTexelsFromTheirChart)
{
    // Row 0: a red texel of alpha 255, an empty one, a blue one of alpha 51; row 1 empty.
    std::vector<uint8_t> image = Solid(3, 2, 0, 0, 0, 0);
    uint8_t* red = TexelOf(image, 3, 0, 0);
    red[0] = 200;
    red[3] = 255;
    uint8_t* blue = TexelOf(image, 3, 2, 0);
    blue[2] = 100;
    blue[3] = 51;
    std::vector<uint8_t> out(image.size(), 0xEE);
    PostProcessGIImage(image.data(), 3, 2, 0, 1, out.data(), nullptr);
    const uint8_t* middle = TexelOf(out, 3, 1, 0);
    // The weights are the alphas, 255 + 51 = 306: red is 51000 / 306 = 166 and blue 5100 / 306 =
    // 16, both cut by integer division.
    EXPECT_EQ(middle[0], 200 * 255 / 306) << "alpha-weighted mean";
    EXPECT_EQ(middle[2], 100 * 51 / 306);
    EXPECT_EQ(middle[3], 306 / 2) << "mean alpha of the two that took part";
    EXPECT_EQ(TexelOf(out, 3, 0, 0)[0], 200) << "texels with alpha are copied";
    EXPECT_EQ(TexelOf(out, 3, 0, 1)[0], 200) << "a corner sees its two non-empty neighbours";

    // With charts: the middle texel's chart has no other texel, so it stays empty.
    std::vector<uint32_t> ids = {0, 1, 0, 0, 1, 0};
    // Chart 1 is the middle column, whose two texels are both empty, so nothing can fill it; the
    // left column is chart 0 and still spreads red downwards.
    ChartIdMap charts{ids.data(), 3, 2};
    PostProcessGIImage(image.data(), 3, 2, 0, 1, out.data(), &charts);
    EXPECT_EQ(TexelOf(out, 3, 1, 0)[3], 0) << "only texels of another chart around it";
    EXPECT_EQ(TexelOf(out, 3, 0, 1)[0], 200) << "the red texel's chart reaches below it";
    // A chart map of another size than the image is not used.
    ChartIdMap small{ids.data(), 2, 2};
    PostProcessGIImage(image.data(), 3, 2, 0, 1, out.data(), &small);
    EXPECT_EQ(TexelOf(out, 3, 1, 0)[3], 306 / 2);
}

TEST(GIMetaPass, WithoutAMaterialOrADeviceNothingIsRendered)
{
    EXPECT_EQ(FindMetaPass(nullptr), -1);
    std::vector<uint8_t> destination(16);
    // The capture has to exist before the call whose message is counted.
    LogCapture log;
    EXPECT_FALSE(RenderGIAlbedo(2, 2, {}, destination.data(), 1, 1, kMetaOutputAlbedo, true, nullptr));
    EXPECT_EQ(log.Count("Error: Global Illumination requires a graphics device to render albedo."), 1);
}
