#pragma once
#include <cstddef>
#include <cstdint>

// Sizes of pixel data by texture format, as the device's upload paths and the PVRTC decoder count
// them (the texture classes use the same rules).

enum TextureFormatNumber : int32_t
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatARGBFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRHalf = 15,
    kTexFormatRGHalf = 16,
    kTexFormatRGBAHalf = 17,
    kTexFormatRFloat = 18,
    kTexFormatRGFloat = 19,
    kTexFormatRGBAFloat = 20,
    kTexFormatRGBFloat = 23,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_RGB_4x4 = 48,
    kTexFormatASTC_RGB_12x12 = 53,
    kTexFormatASTC_RGBA_4x4 = 54,
    kTexFormatASTC_RGBA_12x12 = 59,
};

constexpr bool IsPVRTCFormat(int format) { return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4; }
constexpr bool IsASTCFormat(int format) { return format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12; }
// The block-compressed formats: DXT, PVRTC, ETC, ATC, EAC/ETC2 and ASTC.
constexpr bool IsCompressedTextureFormat(int format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) || (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatATC_RGBA8) ||
           (format >= kTexFormatEAC_R && format <= kTexFormatASTC_RGBA_12x12);
}

// Bytes of one pixel of an uncompressed format; 0 for compressed formats and unknown numbers.
int GetBytesPerPixel(int format);
// Bytes of one width × height image: compressed formats by their blocks (PVRTC at least two
// blocks each way), others width × height × bytes per pixel. 0 for a format without a size rule.
size_t CalculateImageSize(int width, int height, int format);
// The pixel alignment of a format: 16 for 2-bpp PVRTC, 8 for 4-bpp PVRTC, 4 for 4×4 blocks, else 1.
int GetTextureFormatBlockSize(int format);
// Bytes of one row of pixels (of one row of blocks for compressed formats).
size_t GetRowBytesFromWidthAndFormat(int width, int format);
// Mip levels down to 1×1×1: the highest set bit of the largest dimension plus 1.
int CalculateMipMapCount3D(int width, int height, int depth);
