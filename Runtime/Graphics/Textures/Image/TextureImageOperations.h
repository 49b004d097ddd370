#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"

// The per-pixel code the texture classes share. Pixels of an image lie at data + y × rowBytes +
// x × bytes per pixel with rowBytes = width × bytes per pixel; row 0 is the bottom row. Errors are
// logged without an object; the callers report their own around these. Pure, any thread.

inline constexpr const char* kUnsupportedWriteFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";
inline constexpr const char* kUnsupportedReadFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one of "
    "supported compressed formats.";

// Rebuilds levels 1… of the chain from level 0 in place (uncompressed formats). Depth above 1
// averages pairs of slices.
void CreateMipMap(uint8_t* data, int width, int height, int depth, TextureFormat format);

void SetImagePixel32(uint8_t* pixel, ColorRGBA32 colour, TextureFormat format);
void SetImagePixel(uint8_t* pixel, const ColorRGBAf& colour, TextureFormat format);
// Outside the image, clamp moves (x, y) to the nearest edge and repeat wraps it.
void SetImagePixelAt(const ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& colour);
// The result is left as it was for formats without a per-pixel layout.
void GetImagePixel32(const uint8_t* pixel, TextureFormat format, ColorRGBA32& result);
void GetImagePixel(const uint8_t* pixel, TextureFormat format, ColorRGBAf& result);
ColorRGBAf GetImagePixelAt(const ImageReference& image, int x, int y);
ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, TextureFormat format, bool clamp, float u, float v);

bool SetImagePixelBlock(uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                        int blockHeight, int colourCount, const ColorRGBAf* colours);
bool GetImagePixelBlock(const uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* colours);
bool GetImagePixelBlock32(const uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                          int blockHeight, ColorRGBA32* colours);

// Decodes a whole compressed level into RGBA32 (width × height rounded up to the block size).
// False for a format the device's software decoder does not know (it decodes PVRTC).
bool DecompressImage(const uint8_t* data, int dataSize, int width, int height, TextureFormat format, uint8_t* rgba32,
                     int destinationWidth);
// The pixels of a compressed level that a blit of it in mode onto a destination of
// destinationWidth × destinationHeight reads, decoded into rgba32 (rows rgba32Pitch pixels apart);
// the others are left as they were, so a small view of a large level costs its own samples. False
// where DecompressImage is.
bool DecompressImageForBlit(const uint8_t* data, int dataSize, int width, int height, TextureFormat format, int destinationWidth,
                            int destinationHeight, int mode, uint8_t* rgba32, int rgba32Pitch);

// Copies rows of blocks into a larger block grid; with zeroPad the rest is zeroed.
void CopyCompressedBlocksPadded(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                                uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroPad);
// Fills the part of the image right of and above the used size by repeating edge pixels.
void PadImageByEdgeRepeat(const ImageReference& image, int usedWidth, int usedHeight);

// The shader decode vector of a texture with the usage mode, with an intensity folded in.
Vector4f SRGBConversionVector(int lightmapFormat, bool linear, float intensity);
