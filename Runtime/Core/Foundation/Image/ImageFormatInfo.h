#pragma once
#include <bit>
#include <cstdint>

// Kind flags in bits 27–31 of ImageFormatInfo::format.
enum ImageFormatKind : uint32_t
{
    kImageFormatIntegerChannels = 0x80000000u, // channels given by bit masks
    kImageFormatHalfChannels = 0x40000000u,    // 16-bit float components
    kImageFormatFloatChannels = 0x20000000u,   // 32-bit float components
    kImageFormatPerChannel = 0x10000000u,      // every channel at its own mask or component
    kImageFormatGreyscale = 0x08000000u,       // one grey value in the blue channel's place, plus alpha
};

enum ImageFormatChannel
{
    kImageChannelRed = 0,
    kImageChannelGreen = 1,
    kImageChannelBlue = 2,
    kImageChannelAlpha = 3,
    kImageChannelCount = 4,
};

// From a channel mask: the top bit is the index of its highest set bit and the bit count the span
// from its lowest to its highest set bit, clear bits inside included (0x81 gives 8). A zero mask
// gives bit count 0 and top bit 0xFF. The channel's shift is top bit + 1 - bit count.
// Constant-evaluable, so that the format table is filled before any code runs.
constexpr void ComputeChannelMaskBits(uint32_t mask, uint8_t& bitCount, uint8_t& topBit)
{
    if (mask == 0)
    {
        bitCount = 0;
        topBit = 0xFF;
        return;
    }
    const int lowest = std::countr_zero(mask);
    const int highest = 31 - std::countl_zero(mask);
    topBit = static_cast<uint8_t>(highest);
    bitCount = static_cast<uint8_t>(highest - lowest + 1);
}

// The description of one pixel format of the software blitter.
//
// For integer formats the masks are the channel's bits in the pixel read as a little-endian
// integer of the pixel's size. For floating-point formats the masks 1, 2, 4, 8 select the first …
// fourth component, so a channel's top bit is its component index. An absent channel has mask 0.
struct ImageFormatInfo
{
    uint32_t format = 0;                      // bits 0–15 bits per pixel, bits 27–31 kind flags
    uint32_t masks[kImageChannelCount] = {};  // red, green, blue, alpha
    uint8_t bitCounts[kImageChannelCount] = {};
    uint8_t topBits[kImageChannelCount] = {};

    // The all-zero description (the table's entry for "no format").
    constexpr ImageFormatInfo() = default;
    // Sets the kind flags plus kImageFormatPerChannel and derives every channel's bit count and
    // top bit from its mask.
    constexpr ImageFormatInfo(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                              uint32_t alphaMask, uint32_t flags)
        : format(static_cast<uint32_t>(bitsPerPixel) | flags | kImageFormatPerChannel),
          masks{redMask, greenMask, blueMask, alphaMask}
    {
        for (int channel = 0; channel < kImageChannelCount; ++channel)
            ComputeChannelMaskBits(masks[channel], bitCounts[channel], topBits[channel]);
    }

    constexpr uint32_t GetBitsPerPixel() const { return format & 0xFFFF; }
    // As the blitter reads it: (format >> 3) & 0x1FFF.
    constexpr uint32_t GetBytesPerPixel() const { return (format >> 3) & 0x1FFF; }
    constexpr bool IsFloat() const { return (format & (kImageFormatFloatChannels | kImageFormatHalfChannels)) != 0; }
};
