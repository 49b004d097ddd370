#pragma once
#include <cstddef>
#include "Platform/Metal/MetalTypes.h"

namespace mtl
{
// How a pixel format lays out its pixels: uncompressed formats are blocks of 1 × 1 pixels.
struct PixelFormatLayout
{
    int blockWidth = 1;
    int blockHeight = 1;
    int bytesPerBlock = 0; // 0: not a format the stand-in stores
    bool isDepth = false;
    bool isStencil = false;
    bool isFloat = false; // components are 32-bit floats (or, with halfFloat, 16-bit halves)
    bool halfFloat = false;
    int components = 0;   // uncompressed colour formats only
};
PixelFormatLayout GetPixelFormatLayout(PixelFormat format);
// Bytes of one row of blocks and of one image of width × height.
size_t GetRowBytes(PixelFormat format, size_t width);
size_t GetImageBytes(PixelFormat format, size_t width, size_t height);
// One pixel of a colour (or depth, or stencil) value in the format, for clears; false for formats
// a clear cannot write (compressed ones).
bool EncodeClearValue(PixelFormat format, const ClearColor& color, double depth, uint32_t stencil, unsigned char* pixel);
}
