/*
 * Answers questions about texture formats from one table indexed by format code, and computes
 * image and mip chain sizes from it. Uncompressed sizes come from the table's byte count, while
 * block-compressed formats have their own arithmetic in ImageSize64, which the public size
 * functions build on. Sums run in 64 bits and are narrowed at the end. Support for odd sizes is
 * read from the global graphics caps.
 */
#include "Runtime/Graphics/Textures/TextureFormat.h"
#include <algorithm>
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"

namespace
{
// A byte count of 0 marks a format without a fixed size per pixel, or an unused code. The count
// alone does not prove a format usable: code 23 has 12 bytes yet is not valid.
struct TextureFormatRow
{
    uint8_t bytesPerPixel;
    bool hasAlpha;
    bool valid;
};

// Codes 0 to 61 in order.
constexpr TextureFormatRow kTextureFormatRows[kTextureFormatLastCode + 1] = {
    {0, false, false},                                                         // 0
    {1, true, true},  {2, true, true},  {3, false, true}, {4, true, true},     // 1-4
    {4, true, true},  {16, true, true}, {2, false, true}, {3, false, true},    // 5-8
    {2, true, true},  {0, false, true}, {0, true, true},  {0, true, true},     // 9-12
    {2, true, true},  {4, true, true},  {2, false, true}, {4, false, true},    // 13-16
    {8, true, true},  {4, false, true}, {8, false, true}, {16, true, true},    // 17-20
    {2, false, true}, {0, false, true}, {12, false, false},                    // 21-23
    {0, false, false}, {0, false, false}, {0, false, false},                   // 24-26
    {0, false, false}, {0, false, false}, {0, false, false},                   // 27-29
    {0, false, true}, {0, true, true},  {0, false, true}, {0, true, true},     // 30-33
    {0, false, true}, {0, false, true}, {0, true, true},                       // 34-36
    {0, false, false}, {0, false, false}, {0, false, false}, {0, false, false}, // 37-40
    {0, false, true}, {0, false, true}, {0, false, true}, {0, false, true},    // 41-44
    {0, false, true}, {0, true, true},  {0, true, true},                       // 45-47
    {0, false, true}, {0, false, true}, {0, false, true},                      // 48-50
    {0, false, true}, {0, false, true}, {0, false, true},                      // 51-53
    {0, true, true},  {0, true, true},  {0, true, true},                       // 54-56
    {0, true, true},  {0, true, true},  {0, true, true},                       // 57-59
    {0, false, true}, {0, false, true},                                        // 60-61
};

// Codes outside the table, negative ones included, fall back to row 0: no bytes, no alpha, not
// valid. Callers can therefore pass an unchecked code read from storage.
const TextureFormatRow& TextureFormatRowOf(TextureFormat format)
{
    return kTextureFormatRows[format >= 0 && format <= kTextureFormatLastCode ? format : 0];
}

// Relies on the order of the format codes, so a code inserted into one of these ranges would count
// as a 4x4 block format.
bool IsFourByFourBlockFormat(TextureFormat format)
{
    return (format >= kTextureFormatDXT1 && format <= kTextureFormatDXT5) ||
           (format >= kTextureFormatETC1_RGB && format <= kTextureFormatATC_RGBA) ||
           (format >= kTextureFormatEAC_R11 && format <= kTextureFormatETC2_RGBA8);
}

// Rounds up: 5 and 8 both give 3, and values up to 1 give 0. Stopping at 30 keeps the shift within
// a signed int.
int CeilLog2(int value)
{
    int log = 0;
    while ((1 << log) < value && log < 30)
        ++log;
    return log;
}

// Sizes are computed in 64 bits and answered as the stored 32-bit value.
int64_t ImageSize64(int64_t w, int64_t h, TextureFormat format)
{
    switch (format)
    {
        // Partial blocks count as whole ones: 5x5 pixels need 2x2 blocks, so 32 bytes at 8 bytes
        // per block.
        case kTextureFormatDXT1:
        case kTextureFormatATC_RGB:
            return ((w + 3) / 4) * ((h + 3) / 4) * 8;
        case kTextureFormatDXT3:
        case kTextureFormatDXT5:
        case kTextureFormatATC_RGBA:
            return ((w + 3) / 4) * ((h + 3) / 4) * 16;
        // PVRTC has a minimum stored size, so small mip levels stop shrinking. At 2 bits per pixel
        // a 4x4 level is counted as 16x8, which makes 32 bytes.
        case kTextureFormatPVRTC_RGB_2BPP:
        case kTextureFormatPVRTC_RGBA_2BPP:
            return (std::max<int64_t>(w, 16) * 2 * std::max<int64_t>(h, 8) + 7) / 8;
        case kTextureFormatPVRTC_RGB_4BPP:
        case kTextureFormatPVRTC_RGBA_4BPP:
            return (std::max<int64_t>(w, 8) * 4 * std::max<int64_t>(h, 8) + 7) / 8;
        // Sides below 4 are raised to 4, so a 2x2 or 1x1 level still takes one full block of 8
        // bytes.
        case kTextureFormatETC1_RGB:
        case kTextureFormatEAC_R11:
        case kTextureFormatEAC_R11_SIGNED:
        case kTextureFormatETC2_RGB8:
        case kTextureFormatETC2_RGB8A1:
            return (std::max<int64_t>(w, 4) * 4 * std::max<int64_t>(h, 4) + 7) / 8;
        case kTextureFormatEAC_RG11:
        case kTextureFormatEAC_RG11_SIGNED:
        case kTextureFormatETC2_RGBA8:
            return std::max<int64_t>(w, 4) * std::max<int64_t>(h, 4);
        case kTextureFormatRG16:
            return w * h * 2;
        default:
            break;
    }
    if (format >= kTextureFormatASTC_RGB_4x4 && format <= kTextureFormatASTC_RGBA_12x12)
    {
        static constexpr int64_t kEdges[6] = {4, 5, 6, 8, 10, 12};
        // The codes run through the same six block sizes twice, RGB then RGBA, so the remainder
        // picks the edge. With 6x6 blocks a 16x16 image needs 3x3 blocks of 16 bytes, 144 in all.
        const int64_t edge = kEdges[(format - kTextureFormatASTC_RGB_4x4) % 6];
        return ((w + edge - 1) / edge) * ((h + edge - 1) / edge) * 16;
    }
    // Gives 0 for codes whose row has no byte count.
    return w * h * TextureFormatRowOf(format).bytesPerPixel;
}
} // namespace

int GetBytesFromTextureFormat(TextureFormat format) { return TextureFormatRowOf(format).bytesPerPixel; }

// Gives 0 for block-compressed formats, whose rows of pixels have no byte size of their own.
int GetStoredRowBytesFromWidthAndFormat(int width, TextureFormat format) { return width * GetBytesFromTextureFormat(format); }

bool IsValidTextureFormat(TextureFormat format) { return TextureFormatRowOf(format).valid; }

bool HasAlphaTextureFormat(TextureFormat format) { return TextureFormatRowOf(format).hasAlpha; }

bool IsFloatTextureFormat(TextureFormat format)
{
    return format == kTextureFormatARGBFloat || format == kTextureFormatRFloat || format == kTextureFormatRGFloat ||
           format == kTextureFormatRGBAFloat || format == kTextureFormatRGBFloat;
}

bool IsHalfTextureFormat(TextureFormat format)
{
    return format == kTextureFormatRHalf || format == kTextureFormatRGHalf || format == kTextureFormatRGBAHalf;
}

int GetTextureFormatBlockAlignment(TextureFormat format) { return IsFourByFourBlockFormat(format) ? 4 : 1; }

// Differs from GetTextureFormatBlockAlignment for PVRTC, which answers 1 there. The 16 and 8 here
// match the minimum widths used in ImageSize64.
int GetStoredTextureFormatBlockSize(TextureFormat format)
{
    if (format == kTextureFormatPVRTC_RGB_2BPP || format == kTextureFormatPVRTC_RGBA_2BPP)
        return 16;
    if (format == kTextureFormatPVRTC_RGB_4BPP || format == kTextureFormatPVRTC_RGBA_4BPP)
        return 8;
    return IsFourByFourBlockFormat(format) ? 4 : 1;
}

// One extra pixel for uncompressed formats, the same allowance Texture3D adds to its buffer.
int GetTextureAllocationPadding(TextureFormat format)
{
    return IsCompressedTextureFormat(format) ? 0 : GetBytesFromTextureFormat(format);
}

int CalculateStoredImageSize(int width, int height, TextureFormat format)
{
    return static_cast<int>(ImageSize64(width, height, format));
}

// Narrows the total to 32 bits, so a chain of 2^31 bytes or more needs CalculateMipChainSize64 to
// be measured or checked.
int CalculateMipChainSize(int width, int height, TextureFormat format, int mipCount)
{
    return static_cast<int>(CalculateMipChainSize64(width, height, format, mipCount));
}

// A zero side or a mip count of zero or less gives 0. Three levels of a 4x4 DXT1 image take 8 + 8
// + 8 = 24 bytes, since the 2x2 and 1x1 levels each fill a block.
int64_t CalculateMipChainSize64(int width, int height, TextureFormat format, int mipCount)
{
    if (width == 0 || height == 0 || mipCount <= 0)
        return 0;
    int64_t total = 0;
    for (int level = 0; level < mipCount; ++level)
    {
        // Shifting an int by its full width or more is undefined, so high levels skip the shift
        // and count as 1 pixel.
        const int levelWidth = std::max(1, level < 31 ? width >> level : 0);
        const int levelHeight = std::max(1, level < 31 ? height >> level : 0);
        total += ImageSize64(levelWidth, levelHeight, format);
    }
    return total;
}

int CalculateFullMipChainSize(int width, int height, TextureFormat format)
{
    // A depth of 1 makes the volume mip count serve for a flat image.
    return CalculateMipChainSize(width, height, format, CalculateMipMapCount3D(width, height, 1));
}

// With mip maps the caps must report level 2; without them any level above 0 is enough.
bool IsNonPowerOfTwoSupported(bool hasMipMap)
{
    return hasMipMap ? gGraphicsCaps.npotSupport == 2 : gGraphicsCaps.npotSupport > 0;
}

// Takes the larger of the two reductions: from 1024x512 to 256x256 the width asks for 2 levels and
// the height for 1, so the answer is 2. A target larger than the source gives level 0.
int CalculateMipLevelForSize(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
{
    const int byWidth = CeilLog2(sourceWidth) - CeilLog2(targetWidth);
    const int byHeight = CeilLog2(sourceHeight) - CeilLog2(targetHeight);
    return std::max(0, std::max(byWidth, byHeight));
}
