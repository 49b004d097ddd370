/*
 * Turns a texture format number and dimensions into byte counts, alignments and mip counts.
 * CalculateImageSize holds the size rules, trying PVRTC, ASTC, other block formats and plain
 * pixels in that order; the row size of a compressed format comes from asking it for an image a
 * few pixels high. The functions keep no state.
 */
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include <algorithm>

namespace
{
// Bytes per 4×4 (or ASTC n×n) block of the block formats; 0 for the rest.
int GetCompressedBlockBytes(int format)
{
    switch (format)
    {
        case kTexFormatDXT1: case kTexFormatETC_RGB4: case kTexFormatATC_RGB4: case kTexFormatEAC_R: case kTexFormatEAC_R_SIGNED:
        case kTexFormatETC2_RGB: case kTexFormatETC2_RGBA1:
            return 8;
        case kTexFormatDXT3: case kTexFormatDXT5: case kTexFormatATC_RGBA8: case kTexFormatEAC_RG: case kTexFormatEAC_RG_SIGNED:
        case kTexFormatETC2_RGBA8:
            return 16;
        default:
            // PVRTC also ends up here and gives 0, so callers have to handle it before relying on
            // this result.
            return IsASTCFormat(format) ? 16 : 0;
    }
}

int GetASTCBlockEdge(int format)
{
    static const int kEdges[6] = {4, 5, 6, 8, 10, 12};
    // The six RGB formats are followed by six RGBA formats with the same edges: format 56 gives
    // (56 − 48) % 6 = 2, an edge of 6. The format must be ASTC, or the index can be negative.
    return kEdges[(format - kTexFormatASTC_RGB_4x4) % 6];
}
}

int GetBytesPerPixel(int format)
{
    switch (format)
    {
        case kTexFormatAlpha8: return 1;
        case kTexFormatARGB4444: case kTexFormatRGB565: case kTexFormatR16: case kTexFormatRGBA4444: case kTexFormatRHalf: return 2;
        case 21: case 22: return 2; // RG16, YUY2
        case kTexFormatRGB24: case kTexFormatBGR24: return 3;
        case kTexFormatRGBA32: case kTexFormatARGB32: case kTexFormatBGRA32: case kTexFormatRGHalf: case kTexFormatRFloat: return 4;
        case kTexFormatRGBAHalf: case kTexFormatRGFloat: return 8;
        case kTexFormatRGBFloat: return 12;
        case kTexFormatARGBFloat: case kTexFormatRGBAFloat: return 16;
        default: return 0;
    }
}

size_t CalculateImageSize(int width, int height, int format)
{
    // A negative dimension becomes 0 here; cast directly to size_t it would turn into a huge
    // number.
    const size_t w = static_cast<size_t>(std::max(width, 0));
    const size_t h = static_cast<size_t>(std::max(height, 0));
    if (IsPVRTCFormat(format))
    {
        // Enough to tell the two apart, since the 2-bpp numbers 30 and 31 come before the 4-bpp
        // numbers 32 and 33.
        const bool twoBits = format <= kTexFormatPVRTC_RGBA2;
        // The minimum applies to empty images too: 0×0 still takes 2·2·8 = 32 bytes.
        const size_t blocksX = std::max<size_t>(2, w / (twoBits ? 8 : 4));
        const size_t blocksY = std::max<size_t>(2, h / 4);
        return blocksX * blocksY * 8;
    }
    if (IsASTCFormat(format))
    {
        const size_t edge = static_cast<size_t>(GetASTCBlockEdge(format));
        // Partly covered blocks count whole: 13×13 with an edge of 6 is 3·3·16 = 144 bytes.
        return ((w + edge - 1) / edge) * ((h + edge - 1) / edge) * 16;
    }
    if (const int blockBytes = GetCompressedBlockBytes(format))
        return ((w + 3) / 4) * ((h + 3) / 4) * static_cast<size_t>(blockBytes);
    return w * h * static_cast<size_t>(GetBytesPerPixel(format));
}

int GetTextureFormatBlockSize(int format)
{
    if (format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2)
        return 16;
    if (format == kTexFormatPVRTC_RGB4 || format == kTexFormatPVRTC_RGBA4)
        return 8;
    if (format == kTexFormatASTC_RGB_4x4 || format == kTexFormatASTC_RGBA_4x4)
        return 4;
    return !IsASTCFormat(format) && GetCompressedBlockBytes(format) != 0 ? 4 : 1;
}

size_t GetRowBytesFromWidthAndFormat(int width, int format)
{
    // Height 8 gives exactly the minimum of two block rows, so half is one row; height 4 would
    // give the same total.
    if (IsPVRTCFormat(format))
        return CalculateImageSize(width, 8, format) / 2; // one of the two block rows
    // Has to come before the general compressed test, which also accepts ASTC but assumes blocks 4
    // pixels high.
    if (IsASTCFormat(format))
        return CalculateImageSize(width, GetASTCBlockEdge(format), format);
    if (IsCompressedTextureFormat(format))
        return CalculateImageSize(width, 4, format);
    return static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(GetBytesPerPixel(format));
}

int CalculateMipMapCount3D(int width, int height, int depth)
{
    int largest = std::max(width, std::max(height, depth));
    int count = 0;
    // A largest side of 5 goes 5, 2, 1 and counts 3 levels. Zero or negative sizes skip the loop
    // and give 1.
    while (largest > 0)
    {
        ++count;
        largest >>= 1;
    }
    return std::max(count, 1);
}
