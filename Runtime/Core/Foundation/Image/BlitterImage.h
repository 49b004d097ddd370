#pragma once
#include <cstdint>

// An image as the software blitter sees it. Row r starts at pixels + r × rowBytes (rowBytes may be
// negative for bottom-up images) and pixel c of a row lies c × bytes per pixel after its start.
// The pixels are not owned.
struct BlitterImage
{
    uint64_t width;
    uint64_t height;
    int64_t rowBytes;
    uint32_t format;  // blitter format number: index of the format's ImageFormatInfo
    uint8_t* pixels;

    // An empty image; the format is left for the caller to set next.
    BlitterImage() : width(0), height(0), rowBytes(0), pixels(nullptr) {}
    BlitterImage(uint64_t inWidth, uint64_t inHeight, int64_t inRowBytes, uint32_t inFormat, void* inPixels)
        : width(inWidth), height(inHeight), rowBytes(inRowBytes), format(inFormat),
          pixels(static_cast<uint8_t*>(inPixels)) {}
};
