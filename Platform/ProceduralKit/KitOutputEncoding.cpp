/*
 * Converts float RGBA planes into RGBA8 or PVRTC 4-bit bytes and computes the sizes they take. A
 * mip chain is built by encoding a plane with KitEncodeLevel and passing it to KitHalveImage for
 * the next level; KitMipChainSize adds up the same halvings. The encoder is not told the size of
 * its destination, so KitLevelSize must count blocks exactly as it does.
 */
#include "Platform/ProceduralKit/KitOutputEncoding.h"
#include <algorithm>
#include <cmath>
#include "Platform/ProceduralKit/SubstanceKit.h"

namespace
{
// Clamps, then rounds: 0.5 gives 128. The argument order of std::max matters, as it turns NaN into
// 0.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::min(1.0f, std::max(0.0f, value)) * 255.0f + 0.5f); }

int Quantize(float value, int bits)
{
    // For 5 bits the maximum is 31, and 0.5 becomes 16.
    const int maximum = (1 << bits) - 1;
    return static_cast<int>(std::min(1.0f, std::max(0.0f, value)) * static_cast<float>(maximum) + 0.5f);
}

// Block order of PVRTC: the low bits of x and y interleaved (y in the lower bit of each pair)
// over the smaller block count, the rest of the longer coordinate above them.
uint32_t TwiddledBlockIndex(uint32_t blocksX, uint32_t blocksY, uint32_t x, uint32_t y)
{
    // The block counts must be powers of two for each index to be used once. With 8 by 2 blocks, x
    // = 5 and y = 1 give 3 from the interleaved bits, plus (5 >> 1) << 2 = 8, so 11.
    const uint32_t smaller = std::min(blocksX, blocksY);
    uint32_t result = 0;
    uint32_t shift = 0;
    for (uint32_t bit = 1; bit < smaller; bit <<= 1, ++shift)
    {
        if (y & bit)
            result |= 1u << (2 * shift);
        if (x & bit)
            result |= 1u << (2 * shift + 1);
    }
    const uint32_t longer = blocksX > blocksY ? x : y;
    return result | ((longer >> shift) << (2 * shift));
}

// Both block colours set to the block's mean with every modulation weight 0: what decodes is the
// mean colours interpolated between block centres. Opaque blocks keep 5 bits of red and green.
uint32_t PVRTCColourWord(const float mean[4])
{
    uint32_t colourA, colourB;
    // The top bit of each half marks an opaque colour. The other branch leaves it clear, as 3 bits
    // of alpha reach at most 0x7000.
    if (mean[3] >= 0.97f)
    {
        const uint32_t r = Quantize(mean[0], 5), g = Quantize(mean[1], 5);
        // Colour A has one bit of blue less, because bit 0 of the word is the modulation mode and
        // stays 0 here. Opaque white gives 0xFFFE for A and 0xFFFF for B.
        colourA = 0x8000u | r << 10 | g << 5 | uint32_t(Quantize(mean[2], 4)) << 1;
        colourB = 0x8000u | r << 10 | g << 5 | uint32_t(Quantize(mean[2], 5));
    }
    else
    {
        const uint32_t a = Quantize(mean[3], 3), r = Quantize(mean[0], 4), g = Quantize(mean[1], 4);
        colourA = a << 12 | r << 8 | g << 4 | uint32_t(Quantize(mean[2], 3)) << 1;
        colourB = a << 12 | r << 8 | g << 4 | uint32_t(Quantize(mean[2], 4));
    }
    return colourA | colourB << 16;
}

void EncodePVRTC4(const KitImagePlane& plane, uint8_t* destination)
{
    // At least two blocks per side are written, so a 4 by 4 plane still fills 32 bytes.
    const int blocksX = std::max(2, plane.width / 4);
    const int blocksY = std::max(2, plane.height / 4);
    for (int by = 0; by < blocksY; ++by)
    {
        for (int bx = 0; bx < blocksX; ++bx)
        {
            float mean[4] = {0, 0, 0, 0};
            for (int y = 0; y < 4; ++y)
            {
                // Blocks reaching past a small plane repeat its last row and column, so the mean
                // is always taken over 16 samples.
                const int py = std::min(plane.height - 1, by * 4 + y);
                for (int x = 0; x < 4; ++x)
                {
                    const int px = std::min(plane.width - 1, bx * 4 + x);
                    const float* pixel = plane.rgba.data() + (static_cast<size_t>(py) * plane.width + px) * 4;
                    for (int c = 0; c < 4; ++c)
                        mean[c] += pixel[c] * (1.0f / 16.0f);
                }
            }
            const uint32_t colour = PVRTCColourWord(mean);
            uint8_t* block = destination + 8 * static_cast<size_t>(TwiddledBlockIndex(blocksX, blocksY, bx, by));
            for (int i = 0; i < 4; ++i)
            {
                // The first four bytes are the modulation weights, the last four the colour word,
                // lowest byte first on every platform.
                block[i] = 0;
                block[4 + i] = static_cast<uint8_t>(colour >> (8 * i));
            }
        }
    }
}
} // namespace

int KitFullMipCount(int width, int height)
{
    // The longer side decides: 256 by 64 has 9 levels, down to 1 by 1.
    int largest = std::max(width, height);
    int count = 1;
    while (largest > 1)
    {
        largest >>= 1;
        ++count;
    }
    return count;
}

uint32_t KitLevelSize(int width, int height, uint32_t format)
{
    // 8 bytes per block of 4 by 4 pixels: 64 by 64 takes 2048 bytes, against 16384 as RGBA8.
    if (format == kKitFormatPVRTC4)
        return static_cast<uint32_t>(std::max(2, width / 4) * std::max(2, height / 4) * 8);
    return static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
}

uint32_t KitMipChainSize(int width, int height, uint32_t format, int mipCount)
{
    uint32_t size = 0;
    // An 8 by 8 RGBA8 chain of 4 levels takes 256 + 64 + 16 + 4 = 340 bytes. In PVRTC each of
    // those levels takes the minimum of 32, so 128.
    for (int level = 0; level < mipCount; ++level)
    {
        size += KitLevelSize(width, height, format);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    return size;
}

// The destination must have room for KitLevelSize bytes.
void KitEncodeLevel(const KitImagePlane& plane, uint32_t format, uint8_t* destination)
{
    if (format == kKitFormatPVRTC4)
    {
        EncodePVRTC4(plane, destination);
        return;
    }
    const size_t values = plane.rgba.size();
    for (size_t i = 0; i < values; ++i)
        destination[i] = ToByte(plane.rgba[i]);
}

// Averages blocks of 2 by 2 pixels. A side of 1 stays 1 while the other goes on shrinking.
KitImagePlane KitHalveImage(const KitImagePlane& plane)
{
    KitImagePlane half;
    half.width = std::max(1, plane.width / 2);
    half.height = std::max(1, plane.height / 2);
    half.rgba.resize(static_cast<size_t>(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y)
    {
        // The clamp matters for a side of 1: both rows are then row 0, and the average is that of
        // two pixels counted twice.
        const int y0 = std::min(plane.height - 1, 2 * y), y1 = std::min(plane.height - 1, 2 * y + 1);
        for (int x = 0; x < half.width; ++x)
        {
            const int x0 = std::min(plane.width - 1, 2 * x), x1 = std::min(plane.width - 1, 2 * x + 1);
            const float* a = plane.rgba.data() + (static_cast<size_t>(y0) * plane.width + x0) * 4;
            const float* b = plane.rgba.data() + (static_cast<size_t>(y0) * plane.width + x1) * 4;
            const float* c = plane.rgba.data() + (static_cast<size_t>(y1) * plane.width + x0) * 4;
            const float* d = plane.rgba.data() + (static_cast<size_t>(y1) * plane.width + x1) * 4;
            float* out = half.rgba.data() + (static_cast<size_t>(y) * half.width + x) * 4;
            for (int k = 0; k < 4; ++k)
                out[k] = 0.25f * (a[k] + b[k] + c[k] + d[k]);
        }
    }
    return half;
}
