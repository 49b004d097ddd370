/*
 * Works out where each channel sits in a pixel: the constructor passes its four masks through
 * ComputeChannelMaskBits, whose top bit and bit count later give the channel's shift.
 */
#include "Runtime/Core/Foundation/Image/ImageFormatInfo.h"

#include <bit>

void ComputeChannelMaskBits(uint32_t mask, uint8_t& bitCount, uint8_t& topBit)
{
    if (mask == 0)
    {
        bitCount = 0;
        topBit = 0xFF;
        return;
    }
    // Mask 0x07E0 has lowest bit 5 and highest bit 10, so top bit 10 and bit count 6.
    const int lowest = std::countr_zero(mask);
    const int highest = 31 - std::countl_zero(mask);
    topBit = static_cast<uint8_t>(highest);
    bitCount = static_cast<uint8_t>(highest - lowest + 1);
}

ImageFormatInfo::ImageFormatInfo(int bitsPerPixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask,
                                 uint32_t alphaMask, uint32_t flags)
    : format(static_cast<uint32_t>(bitsPerPixel) | flags | kImageFormatPerChannel),
      masks{redMask, greenMask, blueMask, alphaMask}
{
    for (int channel = 0; channel < kImageChannelCount; ++channel)
        ComputeChannelMaskBits(masks[channel], bitCounts[channel], topBits[channel]);
}
