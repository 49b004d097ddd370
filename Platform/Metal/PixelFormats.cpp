/*
 * Knows how each pixel format is stored, and turns that into byte sizes and clear values. One
 * switch maps a format to its layout, and the size functions and the clear encoder all start from
 * that layout, so a new format is added there first. Sizes are counted in blocks, which lets
 * compressed and uncompressed formats share the same arithmetic. A format without a case has zero
 * bytes per block, which gives sizes of zero and makes the encoder refuse.
 */
#include "Platform/Metal/PixelFormats.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace mtl
{
namespace
{
// Describes uncompressed formats; the block stays at its default of 1 × 1. Passing 0 components
// marks a format whose channels are not handled one by one, such as the packed and integer ones.
PixelFormatLayout Plain(int bytes, int components, bool isFloat = false, bool halfFloat = false)
{
    PixelFormatLayout layout;
    layout.bytesPerBlock = bytes;
    layout.components = components;
    layout.isFloat = isFloat;
    layout.halfFloat = halfFloat;
    return layout;
}

// Describes compressed formats. The components stay 0, and a width other than 1 is what callers
// test to recognise compression.
PixelFormatLayout Block(int width, int height, int bytes)
{
    PixelFormatLayout layout;
    layout.blockWidth = width;
    layout.blockHeight = height;
    layout.bytesPerBlock = bytes;
    return layout;
}

// Clamps first, so that values out of range saturate and do not wrap in the cast, then rounds to
// nearest: 0.5 gives 127.5 and so 128.
uint8_t UnormByte(double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); }

// Converts by moving the bit fields: the exponent changes its bias from 127 to 15 and the mantissa
// loses its low 13 bits, which truncates. For 1.0 the exponent field 127 becomes 15 and the
// mantissa is 0, giving 0x3C00.
uint16_t ToHalf(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const int exponent = int((bits >> 23) & 0xFF) - 127 + 15;
    const uint32_t mantissa = bits & 0x7FFFFFu;
    // Magnitudes below the smallest normal half, 2 to the power of -14, become zero with the sign
    // kept; no subnormal halves are produced.
    if (exponent <= 0)
        return static_cast<uint16_t>(sign);
    // An exponent of 31 is reserved in a half, so magnitudes from 65536 up become infinity: 65536
    // has exponent 16, and 16 + 15 = 31.
    if (exponent >= 31)
        return static_cast<uint16_t>(sign | 0x7C00u);
    return static_cast<uint16_t>(sign | (uint32_t(exponent) << 10) | (mantissa >> 13));
}
}

PixelFormatLayout GetPixelFormatLayout(PixelFormat format)
{
    switch (format)
    {
        case PixelFormatA8Unorm:
        case PixelFormatR8Unorm:
        case PixelFormatR8Unorm_sRGB: return Plain(1, 1);
        case PixelFormatR16Unorm: return Plain(2, 1);
        case PixelFormatR16Float: return Plain(2, 1, true, true);
        case PixelFormatB5G6R5Unorm:
        case PixelFormatA1BGR5Unorm:
        case PixelFormatABGR4Unorm: return Plain(2, 0);
        case PixelFormatR32Uint: return Plain(4, 0);
        case PixelFormatR32Float: return Plain(4, 1, true);
        case PixelFormatRG16Float: return Plain(4, 2, true, true);
        case PixelFormatRGBA8Unorm:
        case PixelFormatRGBA8Unorm_sRGB:
        case PixelFormatBGRA8Unorm:
        case PixelFormatBGRA8Unorm_sRGB: return Plain(4, 4);
        case PixelFormatRGB10A2Unorm:
        case PixelFormatRG11B10Float: return Plain(4, 0);
        case PixelFormatRG32Uint: return Plain(8, 0);
        case PixelFormatRG32Float: return Plain(8, 2, true);
        case PixelFormatRGBA16Float: return Plain(8, 4, true, true);
        case PixelFormatRGBA32Uint: return Plain(16, 0);
        case PixelFormatRGBA32Float: return Plain(16, 4, true);
        case PixelFormatPVRTC_RGB_2BPP:
        case PixelFormatPVRTC_RGB_2BPP_sRGB:
        case PixelFormatPVRTC_RGBA_2BPP:
        case PixelFormatPVRTC_RGBA_2BPP_sRGB: return Block(8, 4, 8);
        case PixelFormatPVRTC_RGB_4BPP:
        case PixelFormatPVRTC_RGB_4BPP_sRGB:
        case PixelFormatPVRTC_RGBA_4BPP:
        case PixelFormatPVRTC_RGBA_4BPP_sRGB:
        case PixelFormatEAC_R11Unorm:
        case PixelFormatEAC_R11Snorm:
        case PixelFormatETC2_RGB8:
        case PixelFormatETC2_RGB8_sRGB:
        case PixelFormatETC2_RGB8A1:
        case PixelFormatETC2_RGB8A1_sRGB: return Block(4, 4, 8);
        case PixelFormatEAC_RG11Unorm:
        case PixelFormatEAC_RG11Snorm:
        case PixelFormatEAC_RGBA8:
        case PixelFormatEAC_RGBA8_sRGB: return Block(4, 4, 16);
        case PixelFormatDepth32Float:
        {
            PixelFormatLayout layout = Plain(4, 1, true);
            layout.isDepth = true;
            return layout;
        }
        case PixelFormatStencil8:
        {
            PixelFormatLayout layout = Plain(1, 1);
            layout.isStencil = true;
            return layout;
        }
        default: return {};
    }
}

// Rounds up to whole blocks, as a partly covered block is stored in full. At 8 pixels and 8 bytes
// per block, a width of 10 takes (10 + 7) / 8 = 2 blocks, or 16 bytes.
size_t GetRowBytes(PixelFormat format, size_t width)
{
    const PixelFormatLayout layout = GetPixelFormatLayout(format);
    const size_t blocks = (width + layout.blockWidth - 1) / layout.blockWidth;
    return blocks * layout.bytesPerBlock;
}

// Covers one layer with one sample per pixel; callers multiply by depth and sample count. A 10 × 6
// image in 4 × 4 blocks of 8 bytes has 3 blocks in 2 rows, 48 bytes.
size_t GetImageBytes(PixelFormat format, size_t width, size_t height)
{
    const PixelFormatLayout layout = GetPixelFormatLayout(format);
    const size_t rows = (height + layout.blockHeight - 1) / layout.blockHeight;
    return GetRowBytes(format, width) * rows;
}

// The caller provides room for bytesPerBlock bytes, at most 16 among the formats accepted here.
// Nothing is written when the result is false.
bool EncodeClearValue(PixelFormat format, const ClearColor& color, double depth, uint32_t stencil, unsigned char* pixel)
{
    const PixelFormatLayout layout = GetPixelFormatLayout(format);
    if (layout.bytesPerBlock == 0 || layout.blockWidth != 1)
        return false;
    // Zeroing comes first because the packed and integer formats return below without writing any
    // component.
    std::memset(pixel, 0, size_t(layout.bytesPerBlock));
    if (layout.isDepth)
    {
        const float value = static_cast<float>(depth);
        std::memcpy(pixel, &value, 4);
        return true;
    }
    if (layout.isStencil)
    {
        pixel[0] = static_cast<uint8_t>(stencil);
        return true;
    }
    // The order is red, green, blue, alpha, so the loop below suits formats that store their
    // channels in this order from the first byte. BGRA and alpha-only formats need their own
    // cases.
    const double rgba[4] = {color.red, color.green, color.blue, color.alpha};
    switch (format)
    {
        case PixelFormatBGRA8Unorm:
        case PixelFormatBGRA8Unorm_sRGB:
            pixel[0] = UnormByte(color.blue);
            pixel[1] = UnormByte(color.green);
            pixel[2] = UnormByte(color.red);
            pixel[3] = UnormByte(color.alpha);
            return true;
        case PixelFormatA8Unorm:
            pixel[0] = UnormByte(color.alpha);
            return true;
        default:
            break;
    }
    if (layout.components == 0)
        return true; // packed formats clear to zero
    for (int c = 0; c < layout.components; ++c)
    {
        // Must be tested before isFloat, which is also set for half formats; otherwise 4 bytes
        // would be written for each 2-byte component.
        if (layout.halfFloat)
        {
            const uint16_t half = ToHalf(static_cast<float>(rgba[c]));
            std::memcpy(pixel + 2 * c, &half, 2);
        }
        else if (layout.isFloat)
        {
            const float value = static_cast<float>(rgba[c]);
            std::memcpy(pixel + 4 * c, &value, 4);
        }
        else if (layout.bytesPerBlock == layout.components)
            pixel[c] = UnormByte(rgba[c]);
        else
        {
            // What remains has two bytes per component, as PixelFormatR16Unorm does with 2 bytes
            // and 1 component. The scale is therefore 65535, and 0.5 becomes 32768.
            const uint16_t value = static_cast<uint16_t>(std::lround(std::clamp(rgba[c], 0.0, 1.0) * 65535.0));
            std::memcpy(pixel + 2 * c, &value, 2);
        }
    }
    return true;
}
}
