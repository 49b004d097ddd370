#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"

// The texture formats by code (0 to 61; 1000 names an image-view-only layout). Codes without a
// name are kept as numbers: 22, 60 and 61 are valid but have no storage rule.
enum TextureFormat : int32_t
{
    kTextureFormatNone = 0,
    kTextureFormatAlpha8 = 1,
    kTextureFormatARGB4444 = 2,
    kTextureFormatRGB24 = 3,
    kTextureFormatRGBA32 = 4,
    kTextureFormatARGB32 = 5,
    kTextureFormatARGBFloat = 6,
    kTextureFormatRGB565 = 7,
    kTextureFormatBGR24 = 8,
    kTextureFormatR16 = 9,
    kTextureFormatDXT1 = 10,
    kTextureFormatDXT3 = 11,
    kTextureFormatDXT5 = 12,
    kTextureFormatRGBA4444 = 13,
    kTextureFormatBGRA32 = 14,
    kTextureFormatRHalf = 15,
    kTextureFormatRGHalf = 16,
    kTextureFormatRGBAHalf = 17,
    kTextureFormatRFloat = 18,
    kTextureFormatRGFloat = 19,
    kTextureFormatRGBAFloat = 20,
    kTextureFormatRG16 = 21,
    kTextureFormatRGBFloat = 23,
    kTextureFormatPVRTC_RGB_2BPP = 30,
    kTextureFormatPVRTC_RGBA_2BPP = 31,
    kTextureFormatPVRTC_RGB_4BPP = 32,
    kTextureFormatPVRTC_RGBA_4BPP = 33,
    kTextureFormatETC1_RGB = 34,
    kTextureFormatATC_RGB = 35,
    kTextureFormatATC_RGBA = 36,
    kTextureFormatEAC_R11 = 41,
    kTextureFormatEAC_R11_SIGNED = 42,
    kTextureFormatEAC_RG11 = 43,
    kTextureFormatEAC_RG11_SIGNED = 44,
    kTextureFormatETC2_RGB8 = 45,
    kTextureFormatETC2_RGB8A1 = 46,
    kTextureFormatETC2_RGBA8 = 47,
    kTextureFormatASTC_RGB_4x4 = 48,
    kTextureFormatASTC_RGB_5x5 = 49,
    kTextureFormatASTC_RGB_6x6 = 50,
    kTextureFormatASTC_RGB_8x8 = 51,
    kTextureFormatASTC_RGB_10x10 = 52,
    kTextureFormatASTC_RGB_12x12 = 53,
    kTextureFormatASTC_RGBA_4x4 = 54,
    kTextureFormatASTC_RGBA_5x5 = 55,
    kTextureFormatASTC_RGBA_6x6 = 56,
    kTextureFormatASTC_RGBA_8x8 = 57,
    kTextureFormatASTC_RGBA_10x10 = 58,
    kTextureFormatASTC_RGBA_12x12 = 59,
    kTextureFormatLastCode = 61,
    kTextureFormatABGR32 = 1000,
};

// The storage rules of the texture classes. They differ from the device's upload sizes
// (TextureFormatSizes.h) where the stored form does: ETC-family images that are not whole blocks
// are stored with fewer bytes, PVRTC by its minimum-size rule, ASTC has no pixel alignment, rows
// of block formats have no bytes. Where the device has a function of the same purpose the stored
// one is named "Stored", and the device's name refuses a TextureFormat (below), so that neither
// rule is reached by an overload chosen from the argument's type. Pure, any thread, and they do
// not validate the code (callers check IsValidTextureFormat first). Codes outside 0 to 61 read as
// no format.

// Bytes per pixel of uncompressed formats; 0 for block formats and unassigned codes.
int GetBytesFromTextureFormat(TextureFormat format);
// width × bytes per pixel.
int GetStoredRowBytesFromWidthAndFormat(int width, TextureFormat format);
bool IsValidTextureFormat(TextureFormat format);
bool HasAlphaTextureFormat(TextureFormat format);
// 6, 18, 19, 20 and 23.
bool IsFloatTextureFormat(TextureFormat format);
// 15, 16 and 17.
bool IsHalfTextureFormat(TextureFormat format);
// 4 for the 4×4-block formats (DXT, ETC, ATC, EAC), else 1.
int GetTextureFormatBlockAlignment(TextureFormat format);
// 16 for 2-bit PVRTC, 8 for 4-bit PVRTC, 4 for the 4×4-block formats, else 1 (ASTC included).
int GetStoredTextureFormatBlockSize(TextureFormat format);
// One pixel of slack after uncompressed pixel storage; none for compressed formats.
int GetTextureAllocationPadding(TextureFormat format);
constexpr int GetMaxBytesPerPixel() { return 16; }

int CalculateStoredImageSize(int width, int height, TextureFormat format);
// The first mipCount levels; the offset of level m inside an image is the chain of m levels.
int CalculateMipChainSize(int width, int height, TextureFormat format, int mipCount);
int CalculateFullMipChainSize(int width, int height, TextureFormat format);
// The same sum without the 32-bit wrap, for callers that must refuse sizes that do not fit.
int64_t CalculateMipChainSize64(int width, int height, TextureFormat format, int mipCount);
// The device's upload rules take a format number: a TextureFormat asks for the stored rule.
size_t CalculateImageSize(int width, int height, TextureFormat format) = delete;
int GetTextureFormatBlockSize(TextureFormat format) = delete;
size_t GetRowBytesFromWidthAndFormat(int width, TextureFormat format) = delete;

// Whether the device takes a non-power-of-two texture with or without a mip chain.
bool IsNonPowerOfTwoSupported(bool hasMipMap);
// The source mip level whose size is closest above the target's.
int CalculateMipLevelForSize(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight);
