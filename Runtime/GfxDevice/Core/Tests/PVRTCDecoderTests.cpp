#include <gtest/gtest.h>
#include <array>
#include <vector>
#include "Runtime/GfxDevice/Core/PVRTCDecoder.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"

// Vectors built by hand from the format's definition. A block is 64 bits, little endian: the
// modulation word, then the colour word. The colour word holds the mode in bit 0, colour A in
// bits 1-15 and colour B in bits 16-31; each colour's top bit marks it opaque (5-5-5, A with a
// 4-bit blue) or translucent (3-bit alpha then 4-4-4, A with a 3-bit blue). Channels widen to 5
// bits (and alpha to 4) by repeating their top bits, and to 8 bits the same way.
namespace
{
constexpr uint32_t kOpaqueRedA = 0x8000u | (31u << 10);                        // A: 31, 0, 0
constexpr uint32_t kOpaqueBlueB = (0x8000u | 31u) << 16;                       // B: 0, 0, 31
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFEu;                                  // A and B: 31, 31, 31
constexpr uint32_t kOpaqueBlack = 0x80008000u;                                  // A and B: 0, 0, 0
constexpr uint32_t kBlackAWhiteB = 0x8000u | ((0x8000u | 0x7FFFu) << 16);       // A black, B white

struct PvrBlockWords
{
    uint32_t modulation;
    uint32_t color;
};

std::vector<uint8_t> PackBlocks(const std::vector<PvrBlockWords>& blocks)
{
    std::vector<uint8_t> bytes;
    for (const PvrBlockWords& block : blocks)
        for (uint32_t word : {block.modulation, block.color})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    return bytes;
}

std::vector<uint8_t> Decode(int format, int width, int height, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0xCD);
    EXPECT_EQ(DecompressPVRTC(format, width, height, data.data(), data.size(), width, pixels.data()), 1);
    return pixels;
}

std::array<uint8_t, 4> PixelAt(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}
}

TEST(PVRTCDecoder, UniformBlocksModulateBetweenTheirTwoColours)
{
    // Every 2-bit modulation value 1 (0b01 per pixel): 3/8 of the way from red to blue:
    // red (255·8 − 255·3) / 8 = 159, blue 255·3 / 8 = 95. A 4×4 texture decodes as 2×2 blocks.
    const std::vector<uint8_t> data = PackBlocks(std::vector<PvrBlockWords>(4, {0x55555555u, kOpaqueBlueB | kOpaqueRedA}));
    const std::vector<uint8_t> pixels = Decode(kTexFormatPVRTC_RGB4, 4, 4, data);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(PixelAt(pixels, 4, i % 4, i / 4), (std::array<uint8_t, 4>{159, 0, 95, 255})) << i;
}

TEST(PVRTCDecoder, PunchThroughValueTwoIsHalfwayAndTransparent)
{
    // Mode bit set, every value 2 (0b10): weight 4 of 8 and alpha 0.
    const std::vector<uint8_t> data = PackBlocks(std::vector<PvrBlockWords>(4, {0xAAAAAAAAu, kOpaqueBlueB | kOpaqueRedA | 1u}));
    const std::vector<uint8_t> pixels = Decode(kTexFormatPVRTC_RGBA4, 8, 8, data);
    EXPECT_EQ(PixelAt(pixels, 8, 5, 3), (std::array<uint8_t, 4>{127, 0, 127, 0}));
}

TEST(PVRTCDecoder, ModulationBitsRunRowByRowAndTranslucentColoursExpand)
{
    // A translucent: alpha 7 (→ 14 → 238), red 15 (→ 31 → 255), green 0, blue 7 (→ 31 → 255).
    // B translucent: alpha 0, green 15. Modulation 0x0000FFFF: rows 0 and 1 of each block take
    // value 3 (all of B), rows 2 and 3 value 0 (all of A).
    const uint32_t colorA = (7u << 12) | (15u << 8) | (7u << 1);
    const uint32_t colorB = (15u << 4) << 16;
    const std::vector<uint8_t> data = PackBlocks(std::vector<PvrBlockWords>(4, {0x0000FFFFu, colorB | colorA}));
    const std::vector<uint8_t> pixels = Decode(kTexFormatPVRTC_RGBA4, 8, 8, data);
    EXPECT_EQ(PixelAt(pixels, 8, 1, 1), (std::array<uint8_t, 4>{0, 255, 0, 0}));
    EXPECT_EQ(PixelAt(pixels, 8, 1, 2), (std::array<uint8_t, 4>{255, 0, 255, 238}));
    EXPECT_EQ(PixelAt(pixels, 8, 6, 4), (std::array<uint8_t, 4>{0, 255, 0, 0}));
}

TEST(PVRTCDecoder, ColoursInterpolateBetweenBlockCentresWrappingAtTheEdges)
{
    // 2×2 blocks in twiddled order: index = x << 1 | y, so block (1, 0) is the third. It is white,
    // the others black (A = B, so modulation does not matter). Block colours sit at pixel (2, 2)
    // of their block:
    //  (2, 2) is block (0, 0)'s centre: black.   (6, 2) is block (1, 0)'s centre: white.
    //  (7, 2): 3/4 of block (1, 0) and 1/4 of block (0, 0) wrapped round: 16·31·3/4 = 372,
    //          widened (372 >> 6) + (372 >> 1) = 191.
    //  (0, 0) and (4, 0): a quarter of each of the four blocks (wrapping both ways): 4·31 = 124 → 63.
    //  (4, 6): halfway between blocks (0, 1) and (1, 1), both black.
    const std::vector<uint8_t> data = PackBlocks({{0, kOpaqueBlack}, {0, kOpaqueBlack}, {0, kOpaqueWhite}, {0, kOpaqueBlack}});
    const std::vector<uint8_t> pixels = Decode(kTexFormatPVRTC_RGB4, 8, 8, data);
    struct Expected { int x, y; uint8_t value; };
    for (const Expected& e : {Expected{2, 2, 0}, Expected{6, 2, 255}, Expected{7, 2, 191}, Expected{0, 0, 63}, Expected{4, 0, 63}, Expected{4, 6, 0}})
        EXPECT_EQ(PixelAt(pixels, 8, e.x, e.y), (std::array<uint8_t, 4>{e.value, e.value, e.value, 255})) << e.x << "," << e.y;
}

TEST(PVRTCDecoder, TwoBitsPerPixelDirectModeTakesOneBitPerPixel)
{
    // 8×4 blocks; bit j·8 + i of the modulation word is pixel (i, j): 0xFF makes row 0 white.
    const std::vector<uint8_t> data = PackBlocks(std::vector<PvrBlockWords>(4, {0x000000FFu, kBlackAWhiteB}));
    const std::vector<uint8_t> pixels = Decode(kTexFormatPVRTC_RGBA2, 16, 8, data);
    EXPECT_EQ(PixelAt(pixels, 16, 3, 0)[0], 255);
    EXPECT_EQ(PixelAt(pixels, 16, 3, 1)[0], 0);
    EXPECT_EQ(PixelAt(pixels, 16, 12, 4)[0], 255);
}

TEST(PVRTCDecoder, TwoBitsPerPixelInterpolatedModesDeriveTheOtherPixels)
{
    // Mode bit set: 2-bit values are stored for pixels with i + j even (four per row, in row
    // order), weights 0, 3, 5, 8. Pixel (2, 0) stores 2 (weight 5, 255·5/8 = 159), all others 0.
    // With bit 0 clear the unstored pixels average their four neighbours: (1, 0) and (2, 1) get
    // (5 + 2) / 4 = 1 → 31. With bit 0 set and bit 20 clear only the horizontal pair counts:
    // (1, 0) gets (0 + 5 + 1) / 2 = 3 → 95, (2, 1) gets 0. Bit 0 itself is then replaced by bit 1.
    const std::vector<uint8_t> both = Decode(kTexFormatPVRTC_RGB2, 16, 8, PackBlocks(std::vector<PvrBlockWords>(4, {0x8u, kBlackAWhiteB | 1u})));
    EXPECT_EQ(PixelAt(both, 16, 2, 0)[0], 159);
    EXPECT_EQ(PixelAt(both, 16, 1, 0)[0], 31);
    EXPECT_EQ(PixelAt(both, 16, 2, 1)[0], 31);
    EXPECT_EQ(PixelAt(both, 16, 5, 0)[0], 0);
    const std::vector<uint8_t> horizontal = Decode(kTexFormatPVRTC_RGB2, 16, 8, PackBlocks(std::vector<PvrBlockWords>(4, {0x9u, kBlackAWhiteB | 1u})));
    EXPECT_EQ(PixelAt(horizontal, 16, 0, 0)[0], 0);
    EXPECT_EQ(PixelAt(horizontal, 16, 1, 0)[0], 95);
    EXPECT_EQ(PixelAt(horizontal, 16, 3, 0)[0], 95);
    EXPECT_EQ(PixelAt(horizontal, 16, 2, 1)[0], 0);
}

TEST(PVRTCDecoder, OtherFormatsAndShortSourcesDecodeNothing)
{
    const std::vector<uint8_t> data = PackBlocks(std::vector<PvrBlockWords>(4, {0, kOpaqueWhite}));
    std::vector<uint8_t> pixels(4 * 4 * 4, 0xCD);
    struct Case { int format; size_t size; };
    for (const Case& c : {Case{kTexFormatETC_RGB4, data.size()}, Case{kTexFormatDXT1, data.size()}, Case{kTexFormatPVRTC_RGB4, data.size() - 1}})
    {
        EXPECT_EQ(DecompressPVRTC(c.format, 4, 4, data.data(), c.size, 4, pixels.data()), 0) << c.format << " " << c.size;
        EXPECT_EQ(pixels, std::vector<uint8_t>(4 * 4 * 4, 0xCD));
    }
    // 2 bpp needs two 8-pixel-wide blocks across, even for a 4-pixel texture: 32 bytes are enough.
    EXPECT_EQ(CalculateImageSize(4, 4, kTexFormatPVRTC_RGB2), 32u);
    EXPECT_EQ(CalculateImageSize(4, 4, kTexFormatPVRTC_RGB4), 32u);
}

// A rectangle decodes exactly the pixels the whole level has there (neighbouring blocks and the
// wrap at the edges included), and nothing outside the level.
TEST(PVRTCDecoder, ARectangleDecodesTheSamePixelsAsTheWholeLevel)
{
    for (int format : {int(kTexFormatPVRTC_RGB2), int(kTexFormatPVRTC_RGBA4)})
    {
        SCOPED_TRACE(format);
        const int width = 32, height = 16;
        std::vector<uint8_t> data(CalculateImageSize(width, height, format));
        uint32_t state = 12345u;
        for (uint8_t& byte : data)
        {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(state >> 24);
        }
        const std::vector<uint8_t> whole = Decode(format, width, height, data);
        struct Rect
        {
            int x, y, w, h;
        };
        for (const Rect& r : {Rect{0, 0, 2, 2}, Rect{30, 14, 2, 2}, Rect{5, 3, 17, 9}, Rect{0, 0, width, height}})
        {
            std::vector<uint8_t> part(size_t(r.w) * size_t(r.h) * 4, 0xCD);
            ASSERT_EQ(DecompressPVRTCRect(format, width, height, data.data(), data.size(), r.x, r.y, r.w, r.h, r.w, part.data()), 1);
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x)
                    ASSERT_EQ(PixelAt(part, r.w, x, y), PixelAt(whole, width, r.x + x, r.y + y)) << r.x << "," << r.y << " +" << x << "," << y;
        }
        std::vector<uint8_t> outside(16, 0xCD);
        EXPECT_EQ(DecompressPVRTCRect(format, width, height, data.data(), data.size(), 31, 0, 2, 2, 2, outside.data()), 0);
        EXPECT_EQ(DecompressPVRTCRect(format, width, height, data.data(), data.size(), -1, 0, 2, 2, 2, outside.data()), 0);
        EXPECT_EQ(outside[0], 0xCD);
    }
}
