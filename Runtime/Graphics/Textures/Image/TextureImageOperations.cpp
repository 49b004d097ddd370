/*
 * Reads, writes, scales down, decodes and pads texture images held in plain byte buffers. The
 * rectangle and bilinear routines check their arguments, turn coordinates into a byte address and
 * pass each uncompressed pixel to the single-pixel getters and setters, where the channel layouts
 * live. Those come in a float and a 32-bit form that hand formats to each other, so a format may
 * be laid out in just one of them. Compressed pixels go through the PVRTC decoder into RGBA32
 * bytes first, and mip levels are made by BlitTextureImage. Nothing is kept between calls:
 * temporary buffers are released before the routine that took them returns.
 */
#include "Runtime/Graphics/Textures/Image/TextureImageOperations.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Color/HalfFloat.h"
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/PVRTCDecoder.h"
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"
#include "Runtime/Shaders/Core/Textures/TextureDecodeValues.h"

namespace
{
// Maps 0…1 onto 0…maximum, rounding to the nearest step: 0.5 with maximum 255 gives floor(128.0) =
// 128. Values outside the range are clamped first, and NaN fails the first comparison and becomes
// 0, so the cast stays in range for a maximum up to 255.
uint8_t QuantizeUnit(float value, int maximum)
{
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    return static_cast<uint8_t>(std::floor(clamped * float(maximum) + 0.5f));
}

uint16_t ToHalf(float value)
{
    uint16_t half = 0;
    FloatToHalfTable::Convert(value, half);
    return half;
}

// Copies bytes instead of casting the pointer, because a pixel address in a byte buffer need not
// be aligned for float. The load helpers below do the same.
void StoreFloats(uint8_t* pixel, const float* values, int count) { std::memcpy(pixel, values, size_t(count) * 4); }

// Writes the first count channels as consecutive 16-bit halves, two bytes apart, in the byte order
// of the machine.
void StoreHalves(uint8_t* pixel, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const uint16_t half = ToHalf(values[i]);
        std::memcpy(pixel + i * 2, &half, 2);
    }
}

float LoadFloat(const uint8_t* pixel, int index)
{
    float value;
    std::memcpy(&value, pixel + index * 4, 4);
    return value;
}

float LoadHalf(const uint8_t* pixel, int index)
{
    uint16_t half;
    std::memcpy(&half, pixel + index * 2, 2);
    return HalfToFloat(half);
}

// Brings a coordinate into 0…size - 1, which needs size to be at least 1: the clamp range would be
// inverted and the remainder would divide by zero otherwise.
int WrapCoordinate(int value, int size, bool clamp)
{
    if (clamp)
        return std::clamp(value, 0, size - 1);
    const int wrapped = value % size;
    // The remainder of a negative number is negative in C++, so it is shifted up once: -1 with
    // size 4 gives -1, then 3.
    return wrapped < 0 ? wrapped + size : wrapped;
}

// Narrower than what SetImagePixel can store: BGRA32, BGR24, RGBFloat and the 4444 formats, for
// example, work for single pixels but are refused for rectangles.
bool IsBlockWriteFormat(TextureFormat format)
{
    switch (format)
    {
        case kTextureFormatAlpha8: case kTextureFormatRGB24: case kTextureFormatRGBA32: case kTextureFormatARGB32:
        case kTextureFormatRGB565: case kTextureFormatRHalf: case kTextureFormatRGHalf: case kTextureFormatRGBAHalf:
        case kTextureFormatRFloat: case kTextureFormatRGFloat: case kTextureFormatRGBAFloat:
            return true;
        default:
            return false;
    }
}

// Also narrower than the single-pixel getters: RFloat and RHalf, for example, are refused here
// though GetImagePixel reads them. Passing this test does not promise success for a compressed
// format, since the decoder can still turn it down.
bool IsBlockReadFormat(TextureFormat format)
{
    switch (format)
    {
        case kTextureFormatAlpha8: case kTextureFormatRGB24: case kTextureFormatRGBA32: case kTextureFormatARGB32:
        case kTextureFormatBGRA32: case kTextureFormatRGBAHalf: case kTextureFormatRGB565: case kTextureFormatRGBAFloat:
            return true;
        default:
            return IsCompressedTextureFormat(format);
    }
}

// Stops GetImagePixel and GetImagePixel32 from calling each other forever. Each passes a format it
// has no case for to the other if it is listed here, so a format added to this list needs a case
// in at least one of the two.
bool IsPixelReadable(TextureFormat format)
{
    switch (format)
    {
        case kTextureFormatAlpha8: case kTextureFormatARGB4444: case kTextureFormatRGB24: case kTextureFormatRGBA32:
        case kTextureFormatARGB32: case kTextureFormatARGBFloat: case kTextureFormatRGB565: case kTextureFormatBGR24:
        case kTextureFormatRGBA4444: case kTextureFormatBGRA32: case kTextureFormatRHalf: case kTextureFormatRGHalf:
        case kTextureFormatRGBAHalf: case kTextureFormatRFloat: case kTextureFormatRGFloat: case kTextureFormatRGBAFloat:
        case kTextureFormatRGBFloat:
            return true;
        default:
            return false;
    }
}

// The checks every rectangle routine shares; the read form names the failing bound.
bool CheckPixelBlock(int width, int height, int x, int y, int blockWidth, int blockHeight, bool write)
{
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // The rectangle may touch the far edges: x = 6 with blockWidth 2 fits a width of 8, since 6 +
    // 2 is not greater than 8.
    if (x >= 0 && y >= 0 && x + blockWidth <= width && y + blockHeight <= height)
        return true;
    if (write)
    {
        ErrorString("Texture rectangle is out of bounds");
        return false;
    }
    // The tests below overwrite one another, so when several bounds fail the message names the
    // last one tested. With x = -1 and a block that is also too tall, the height is reported.
    std::string message;
    if (x < 0)
        message = Format("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        message = Format("Texture rectangle is out of bounds (%d < 0)", y);
    if (x + blockWidth > width)
        message = Format("Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
    if (y + blockHeight > height)
        message = Format("Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
    ErrorString(message.substr(0, 255));
    return false;
}

// The overload pairs here and below let one template fill either colour type. This one scales
// bytes to 0…1, so 51 becomes 0.2.
void StoreDecodedBlockPixel(ColorRGBAf& out, ColorRGBA32 in)
{
    out = ColorRGBAf(in.r / 255.0f, in.g / 255.0f, in.b / 255.0f, in.a / 255.0f);
}

void StoreDecodedBlockPixel(ColorRGBA32& out, ColorRGBA32 in) { out = in; }

// The float form keeps values outside 0…1 that a float format holds, while the 32-bit form below
// clamps and rounds them to bytes.
void ReadStoredBlockPixel(const uint8_t* pixel, TextureFormat format, ColorRGBAf& out) { GetImagePixel(pixel, format, out); }

void ReadStoredBlockPixel(const uint8_t* pixel, TextureFormat format, ColorRGBA32& out) { GetImagePixel32(pixel, format, out); }

// Reads a rectangle of a compressed image, decoding only its own pixels.
template<class Colour>
bool ReadCompressedBlock(const uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                         int blockHeight, Colour* colours)
{
    // Four bytes per pixel, with rows packed at the width of the rectangle, which is why
    // blockWidth is also passed to the decoder as the row length.
    uint8_t* decoded = static_cast<uint8_t*>(ORLEN_MALLOC(kMemTempAlloc, size_t(blockWidth) * blockHeight * 4));
    const bool ok = data != nullptr && DecompressPVRTCRect(format, width, height, data, size_t(CalculateStoredImageSize(width, height, format)),
                                                           x, y, blockWidth, blockHeight, blockWidth, decoded) != 0;
    // The colours are filled only after the decoder has succeeded, so a failed read leaves the
    // caller's array as it was. The buffer is freed on both paths before the error is logged.
    if (ok)
    {
        for (int pixel = 0; pixel < blockWidth * blockHeight; ++pixel)
        {
            const uint8_t* in = decoded + size_t(pixel) * 4;
            StoreDecodedBlockPixel(colours[pixel], ColorRGBA32(in[0], in[1], in[2], in[3]));
        }
    }
    ORLEN_FREE(kMemTempAlloc, decoded);
    if (!ok)
        ErrorString(kUnsupportedReadFormatMessage);
    return ok;
}

// The float and 32-bit rectangle reads differ only in the colour they fill.
template<class Colour>
bool ReadImagePixelBlockAs(const uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                           int blockHeight, Colour* colours)
{
    // The bounds come before the format, so a request wrong in both ways reports the rectangle.
    if (!CheckPixelBlock(width, height, x, y, blockWidth, blockHeight, false))
        return false;
    if (!IsBlockReadFormat(format))
    {
        ErrorString(kUnsupportedReadFormatMessage);
        return false;
    }
    if (IsCompressedTextureFormat(format))
        return ReadCompressedBlock(data, width, height, format, x, y, blockWidth, blockHeight, colours);
    const int pixelBytes = GetBytesFromTextureFormat(format);
    for (int row = 0; row < blockHeight; ++row)
    {
        // Rows are tightly packed and the index is widened before multiplying. For x = 2, y = 1 in
        // an RGBA32 image 4 wide, the first row starts at (1 × 4 + 2) × 4 = byte 24.
        const uint8_t* in = data + (size_t(y + row) * width + x) * pixelBytes;
        // The output is packed row by row at blockWidth, independent of the image width.
        for (int column = 0; column < blockWidth; ++column, in += pixelBytes)
            ReadStoredBlockPixel(in, format, colours[row * blockWidth + column]);
    }
    return true;
}
} // namespace

// Each level is filtered from the one just written, not from level 0, so the levels must be built
// in order. The caller's buffer must already have room for the whole chain.
void CreateMipMap(uint8_t* data, int width, int height, int depth, TextureFormat format)
{
    if (width <= 0 || height <= 0 || depth <= 0)
        return;
    const int levels = CalculateMipMapCount3D(width, height, depth);
    const int pixelBytes = GetBytesFromTextureFormat(format);
    // A pixel size of 0 means there is no per-pixel layout to step through, so the call leaves the
    // data alone, as it does for an image with a single level.
    if (levels <= 1 || pixelBytes == 0 || data == nullptr)
        return;
    uint8_t* current = data;
    int w = width;
    int h = height;
    int d = depth;
    uint8_t* slice = nullptr;
    for (int level = 1; level < levels; ++level)
    {
        const int nextW = std::max(w / 2, 1);
        const int nextH = std::max(h / 2, 1);
        const int nextD = std::max(d / 2, 1);
        // Levels follow each other without gaps. An 8 × 8 RGBA32 image has its levels at bytes 0,
        // 256, 320 and 336 and ends at 340.
        uint8_t* next = current + size_t(pixelBytes) * w * h * d;
        const size_t sliceBytes = size_t(pixelBytes) * w * h;
        const size_t nextSliceBytes = size_t(pixelBytes) * nextW * nextH;
        // Tests the depth of level 0, not of the current level, so a volume stays on the slice
        // path even after its depth has shrunk to 1.
        if (depth == 1)
        {
            BlitTextureImage(ImageReference(nextW, nextH, nextW * pixelBytes, format, next),
                             ImageReference(w, h, w * pixelBytes, format, current), 2);
        }
        else
        {
            // Allocated once, at the size of a level 1 slice. Later levels have slices no larger
            // than that, so the same buffer serves the rest of the chain.
            if (slice == nullptr)
                slice = static_cast<uint8_t*>(ORLEN_MALLOC(kMemTempAlloc, nextSliceBytes + size_t(pixelBytes)));
            for (int k = 0; k < nextD; ++k)
            {
                uint8_t* out = next + nextSliceBytes * k;
                const ImageReference outView(nextW, nextH, nextW * pixelBytes, format, out);
                // Output slice k starts from source slice 2k and is combined with 2k + 1: a depth
                // of 4 gives slice 0 from 0 and 1, and slice 1 from 2 and 3. With a depth of 5,
                // nextD is 2 and slice 4 is not read.
                BlitTextureImage(outView, ImageReference(w, h, w * pixelBytes, format, current + sliceBytes * (2 * k)), 2);
                // False only when the current depth is 1. There is no second slice then, and the
                // scaled first one is the result.
                if (2 * k + 1 < d)
                {
                    BlitTextureImage(ImageReference(nextW, nextH, nextW * pixelBytes, format, slice),
                                     ImageReference(w, h, w * pixelBytes, format, current + sliceBytes * (2 * k + 1)), 2);
                    for (size_t i = 0; i < nextSliceBytes; ++i)
                        out[i] = uint8_t((out[i] + slice[i]) >> 1);
                }
            }
        }
        // The level just written becomes the source of the next one, so the pointer and the three
        // sizes must move together.
        current = next;
        w = nextW;
        h = nextH;
        d = nextD;
    }
    if (slice != nullptr)
        ORLEN_FREE(kMemTempAlloc, slice);
}

// Narrower channels keep the high bits of each byte, with no rounding: 127 becomes 7 in four bits,
// whereas SetImagePixel rounds 0.5 up to 8.
void SetImagePixel32(uint8_t* pixel, ColorRGBA32 c, TextureFormat format)
{
    switch (format)
    {
        case kTextureFormatAlpha8: pixel[0] = c.a; return;
        case kTextureFormatARGB4444:
        {
            // Alpha sits in the top four bits and blue in the lowest. The word is stored in the
            // machine's byte order, and the getters load it the same way.
            const uint16_t word = uint16_t(((c.a >> 4) << 12) | ((c.r >> 4) << 8) | ((c.g >> 4) << 4) | (c.b >> 4));
            std::memcpy(pixel, &word, 2);
            return;
        }
        case kTextureFormatRGB24: pixel[0] = c.r; pixel[1] = c.g; pixel[2] = c.b; return;
        case kTextureFormatRGBA32: pixel[0] = c.r; pixel[1] = c.g; pixel[2] = c.b; pixel[3] = c.a; return;
        case kTextureFormatARGB32: pixel[0] = c.a; pixel[1] = c.r; pixel[2] = c.g; pixel[3] = c.b; return;
        case kTextureFormatRGB565:
        {
            // Five bits of red, six of green and five of blue: pure red (255, 0, 0) gives 31 << 11
            // = 0xF800. Alpha is dropped.
            const uint16_t word = uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
            std::memcpy(pixel, &word, 2);
            return;
        }
        case kTextureFormatBGR24: pixel[0] = c.b; pixel[1] = c.g; pixel[2] = c.r; return;
        case kTextureFormatRGBA4444:
        {
            const uint16_t word = uint16_t(((c.r >> 4) << 12) | ((c.g >> 4) << 8) | ((c.b >> 4) << 4) | (c.a >> 4));
            std::memcpy(pixel, &word, 2);
            return;
        }
        case kTextureFormatBGRA32: pixel[0] = c.b; pixel[1] = c.g; pixel[2] = c.r; pixel[3] = c.a; return;
        case kTextureFormatABGR32: pixel[0] = c.a; pixel[1] = c.b; pixel[2] = c.g; pixel[3] = c.r; return;
        case kTextureFormatRHalf: case kTextureFormatRGHalf: case kTextureFormatRGBAHalf:
        case kTextureFormatRFloat: case kTextureFormatRGFloat: case kTextureFormatRGBAFloat: case kTextureFormatRGBFloat:
            // SetImagePixel has its own case for each of these formats. If one were removed there,
            // its default would come back here and the two would call each other without end.
            SetImagePixel(pixel, ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f), format);
            return;
        default: ErrorString(kUnsupportedWriteFormatMessage); return;
    }
}

// Formats with few bits are packed here from the float values, so that they are rounded once.
// Going through bytes first would round and then cut bits off.
void SetImagePixel(uint8_t* pixel, const ColorRGBAf& c, TextureFormat format)
{
    const float rgba[4] = {c.r, c.g, c.b, c.a};
    switch (format)
    {
        case kTextureFormatARGB4444:
        case kTextureFormatRGBA4444:
        {
            const uint16_t r = QuantizeUnit(c.r, 15), g = QuantizeUnit(c.g, 15), b = QuantizeUnit(c.b, 15), a = QuantizeUnit(c.a, 15);
            const uint16_t word = format == kTextureFormatARGB4444 ? uint16_t((a << 12) | (r << 8) | (g << 4) | b)
                                                                   : uint16_t((r << 12) | (g << 8) | (b << 4) | a);
            std::memcpy(pixel, &word, 2);
            return;
        }
        case kTextureFormatRGB565:
        {
            const uint16_t word = uint16_t((QuantizeUnit(c.r, 31) << 11) | (QuantizeUnit(c.g, 63) << 5) | QuantizeUnit(c.b, 31));
            std::memcpy(pixel, &word, 2);
            return;
        }
        case kTextureFormatARGBFloat:
        {
            const float argb[4] = {c.a, c.r, c.g, c.b};
            StoreFloats(pixel, argb, 4);
            return;
        }
        // The half and float cases store the leading channels of rgba unclamped and drop the rest,
        // so RGHalf keeps red and green only.
        case kTextureFormatRHalf: StoreHalves(pixel, rgba, 1); return;
        case kTextureFormatRGHalf: StoreHalves(pixel, rgba, 2); return;
        case kTextureFormatRGBAHalf: StoreHalves(pixel, rgba, 4); return;
        case kTextureFormatRFloat: StoreFloats(pixel, rgba, 1); return;
        case kTextureFormatRGFloat: StoreFloats(pixel, rgba, 2); return;
        case kTextureFormatRGBFloat: StoreFloats(pixel, rgba, 3); return;
        case kTextureFormatRGBAFloat: StoreFloats(pixel, rgba, 4); return;
        default:
            // The remaining formats hold one byte per channel, or are refused with an error by the
            // 32-bit setter.
            SetImagePixel32(pixel, ColorRGBA32(QuantizeUnit(c.r, 255), QuantizeUnit(c.g, 255), QuantizeUnit(c.b, 255),
                                               QuantizeUnit(c.a, 255)), format);
            return;
    }
}

void SetImagePixelAt(const ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& colour)
{
    if (!image.IsValid())
        return;
    // Both coordinates are brought inside before the address is formed, so callers may pass
    // positions beyond the edges. In an image 4 wide, x = 5 writes column 1 when repeating and
    // column 3 when clamping.
    x = WrapCoordinate(x, image.GetWidth(), clamp);
    y = WrapCoordinate(y, image.GetHeight(), clamp);
    const TextureFormat format = static_cast<TextureFormat>(image.GetFormat());
    SetImagePixel(image.GetImageData() + y * image.GetRowBytes() + x * GetBytesFromTextureFormat(format), colour, format);
}

// Channels the format does not store read as 1, so an RFloat pixel holding 0.25 gives (0.25, 1, 1,
// 1).
void GetImagePixel(const uint8_t* pixel, TextureFormat format, ColorRGBAf& result)
{
    switch (format)
    {
        case kTextureFormatARGB4444:
        case kTextureFormatRGBA4444:
        {
            uint16_t word;
            std::memcpy(&word, pixel, 2);
            const float n[4] = {float(word >> 12) / 15.0f, float((word >> 8) & 15) / 15.0f, float((word >> 4) & 15) / 15.0f,
                                float(word & 15) / 15.0f};
            result = format == kTextureFormatARGB4444 ? ColorRGBAf(n[1], n[2], n[3], n[0]) : ColorRGBAf(n[0], n[1], n[2], n[3]);
            return;
        }
        case kTextureFormatRGB565:
        {
            uint16_t word;
            std::memcpy(&word, pixel, 2);
            result = ColorRGBAf(float(word >> 11) / 31.0f, float((word >> 5) & 63) / 63.0f, float(word & 31) / 31.0f, 1.0f);
            return;
        }
        case kTextureFormatARGBFloat:
            result = ColorRGBAf(LoadFloat(pixel, 1), LoadFloat(pixel, 2), LoadFloat(pixel, 3), LoadFloat(pixel, 0));
            return;
        case kTextureFormatRFloat: result = ColorRGBAf(LoadFloat(pixel, 0), 1.0f, 1.0f, 1.0f); return;
        case kTextureFormatRGFloat: result = ColorRGBAf(LoadFloat(pixel, 0), LoadFloat(pixel, 1), 1.0f, 1.0f); return;
        case kTextureFormatRGBFloat:
            result = ColorRGBAf(LoadFloat(pixel, 0), LoadFloat(pixel, 1), LoadFloat(pixel, 2), 1.0f);
            return;
        case kTextureFormatRGBAFloat:
            result = ColorRGBAf(LoadFloat(pixel, 0), LoadFloat(pixel, 1), LoadFloat(pixel, 2), LoadFloat(pixel, 3));
            return;
        case kTextureFormatRHalf: result = ColorRGBAf(LoadHalf(pixel, 0), 1.0f, 1.0f, 1.0f); return;
        case kTextureFormatRGHalf: result = ColorRGBAf(LoadHalf(pixel, 0), LoadHalf(pixel, 1), 1.0f, 1.0f); return;
        case kTextureFormatRGBAHalf:
            result = ColorRGBAf(LoadHalf(pixel, 0), LoadHalf(pixel, 1), LoadHalf(pixel, 2), LoadHalf(pixel, 3));
            return;
        default: break;
    }
    // Must come before the call below, which would otherwise return here for a format neither
    // getter knows.
    if (!IsPixelReadable(format))
    {
        ErrorString(kUnsupportedReadFormatMessage);
        return;
    }
    ColorRGBA32 bytes;
    GetImagePixel32(pixel, format, bytes);
    result = ColorRGBAf(bytes.r / 255.0f, bytes.g / 255.0f, bytes.b / 255.0f, bytes.a / 255.0f);
}

void GetImagePixel32(const uint8_t* pixel, TextureFormat format, ColorRGBA32& result)
{
    switch (format)
    {
        // An alpha-only pixel reads as white with that alpha.
        case kTextureFormatAlpha8: result = ColorRGBA32(255, 255, 255, pixel[0]); return;
        case kTextureFormatRGB24: result = ColorRGBA32(pixel[0], pixel[1], pixel[2], 255); return;
        case kTextureFormatRGBA32: result = ColorRGBA32(pixel[0], pixel[1], pixel[2], pixel[3]); return;
        case kTextureFormatARGB32: result = ColorRGBA32(pixel[1], pixel[2], pixel[3], pixel[0]); return;
        case kTextureFormatBGR24: result = ColorRGBA32(pixel[2], pixel[1], pixel[0], 255); return;
        case kTextureFormatBGRA32: result = ColorRGBA32(pixel[2], pixel[1], pixel[0], pixel[3]); return;
        case kTextureFormatARGB4444:
        case kTextureFormatRGBA4444:
        {
            uint16_t word;
            std::memcpy(&word, pixel, 2);
            // Multiplying by 17 repeats the four bits in both halves of the byte, so 8 becomes 136
            // (0x88) and 15 becomes exactly 255.
            const uint8_t n[4] = {uint8_t((word >> 12) * 17), uint8_t(((word >> 8) & 15) * 17), uint8_t(((word >> 4) & 15) * 17),
                                  uint8_t((word & 15) * 17)};
            result = format == kTextureFormatARGB4444 ? ColorRGBA32(n[1], n[2], n[3], n[0]) : ColorRGBA32(n[0], n[1], n[2], n[3]);
            return;
        }
        case kTextureFormatRGB565:
        {
            uint16_t word;
            std::memcpy(&word, pixel, 2);
            const uint32_t r = word >> 11, g = (word >> 5) & 63, b = word & 31;
            // The top bits are repeated in the freed low bits so that full scale stays full: red
            // 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
            result = ColorRGBA32(uint8_t(r << 3 | r >> 2), uint8_t(g << 2 | g >> 4), uint8_t(b << 3 | b >> 2), 255);
            return;
        }
        default: break;
    }
    if (!IsPixelReadable(format))
    {
        ErrorString(kUnsupportedReadFormatMessage);
        return;
    }
    ColorRGBAf colour;
    GetImagePixel(pixel, format, colour);
    // The float formats arrive here, so values above 1 end as 255 and negative ones as 0.
    result = ColorRGBA32(QuantizeUnit(colour.r, 255), QuantizeUnit(colour.g, 255), QuantizeUnit(colour.b, 255),
                         QuantizeUnit(colour.a, 255));
}

// Unlike SetImagePixelAt, this uses x and y as given, so the caller must bring them inside the
// image first. White is returned for an invalid image, and also when the format cannot be read,
// because GetImagePixel then leaves the colour untouched.
ColorRGBAf GetImagePixelAt(const ImageReference& image, int x, int y)
{
    ColorRGBAf colour(1.0f, 1.0f, 1.0f, 1.0f);
    if (!image.IsValid())
        return colour;
    const TextureFormat format = static_cast<TextureFormat>(image.GetFormat());
    GetImagePixel(image.GetImageData() + y * image.GetRowBytes() + x * GetBytesFromTextureFormat(format), format, colour);
    return colour;
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, TextureFormat format, bool clamp, float u, float v)
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (data == nullptr || width <= 0 || height <= 0)
        return white;
    // No half-pixel shift is applied: u = 0 falls exactly on column 0, and u = 0.625 in an image 4
    // wide gives x = 2.5, halfway between columns 2 and 3.
    float x = float(width) * u;
    float y = float(height) * v;
    // The cast cuts toward zero, so negative positions are moved down first. For x = -0.25 this
    // gives -1 and a fraction of 0.75, where a plain cast would give 0 and a negative weight.
    const int xi = int(x < 0.0f ? x - 0.99999994f : x);
    const int yi = int(y < 0.0f ? y - 0.99999994f : y);
    const float fx = x - float(xi);
    const float fy = y - float(yi);
    // Wrapping comes after the fractions are taken, so the weights are unaffected by it. With xi =
    // -1 and width 4, repeat blends columns 3 and 0, while clamp uses column 0 twice.
    const int x0 = WrapCoordinate(xi, width, clamp), x1 = WrapCoordinate(xi + 1, width, clamp);
    const int y0 = WrapCoordinate(yi, height, clamp), y1 = WrapCoordinate(yi + 1, height, clamp);
    ColorRGBAf t00 = white, t10 = white, t01 = white, t11 = white;
    if (IsCompressedTextureFormat(format))
    {
        // Each texel is decoded by its own one-pixel read. The first failure ends the sampling
        // with white, and its error has already been logged by the read.
        if (!GetImagePixelBlock(data, width, height, format, x0, y0, 1, 1, &t00) ||
            !GetImagePixelBlock(data, width, height, format, x1, y0, 1, 1, &t10) ||
            !GetImagePixelBlock(data, width, height, format, x0, y1, 1, 1, &t01) ||
            !GetImagePixelBlock(data, width, height, format, x1, y1, 1, 1, &t11))
            return white;
    }
    else
    {
        // The view takes a writable pointer, hence the cast, but the image is only read through
        // it.
        const ImageReference image(width, height, width * GetBytesFromTextureFormat(format), format, const_cast<uint8_t*>(data));
        // Testing the format once here gives one error for the sample; GetImagePixel would log one
        // for each of the four texels.
        if (!image.IsValid() || !IsPixelReadable(format))
        {
            ErrorString(kUnsupportedReadFormatMessage);
            return white;
        }
        t00 = GetImagePixelAt(image, x0, y0);
        t10 = GetImagePixelAt(image, x1, y0);
        t01 = GetImagePixelAt(image, x0, y1);
        t11 = GetImagePixelAt(image, x1, y1);
    }
    // Blends along x in both rows and then along y. With fx = 0.25, fy = 0.5 and values 0, 1 in
    // both rows, each row gives 0.25 and so does the result.
    auto mix = [&](float a, float b, float c, float d) { return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy; };
    return ColorRGBAf(mix(t00.r, t10.r, t01.r, t11.r), mix(t00.g, t10.g, t01.g, t11.g), mix(t00.b, t10.b, t01.b, t11.b),
                      mix(t00.a, t10.a, t01.a, t11.a));
}

bool SetImagePixelBlock(uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                        int blockHeight, int colourCount, const ColorRGBAf* colours)
{
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(kUnsupportedWriteFormatMessage);
        return false;
    }
    // Must precede the count test: sizes of -2 and -3 multiply to 6 and could pass it.
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        ErrorString("Width and height must be positive");
        return false;
    }
    // Extra colours are allowed and ignored. A 2 × 3 block needs 6, read row by row starting with
    // the row at y.
    if (colourCount < blockWidth * blockHeight)
    {
        ErrorString("Array size must be at least width*height");
        return false;
    }
    if (!CheckPixelBlock(width, height, x, y, blockWidth, blockHeight, true))
        return false;
    // The last check before writing, so a refused call leaves the image unchanged.
    if (!IsBlockWriteFormat(format))
    {
        ErrorString(kUnsupportedWriteFormatMessage);
        return false;
    }
    const int pixelBytes = GetBytesFromTextureFormat(format);
    for (int row = 0; row < blockHeight; ++row)
    {
        uint8_t* out = data + (size_t(y + row) * width + x) * pixelBytes;
        for (int column = 0; column < blockWidth; ++column, out += pixelBytes)
            SetImagePixel(out, colours[row * blockWidth + column], format);
    }
    return true;
}

bool GetImagePixelBlock(const uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                        int blockHeight, ColorRGBAf* colours)
{
    return ReadImagePixelBlockAs(data, width, height, format, x, y, blockWidth, blockHeight, colours);
}

bool GetImagePixelBlock32(const uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                          int blockHeight, ColorRGBA32* colours)
{
    return ReadImagePixelBlockAs(data, width, height, format, x, y, blockWidth, blockHeight, colours);
}

bool DecompressImage(const uint8_t* data, int dataSize, int width, int height, TextureFormat format, uint8_t* rgba32,
                     int destinationWidth)
{
    // Bad input returns false without logging, so reporting it is left to the caller.
    if (data == nullptr || dataSize <= 0 || width <= 0 || height <= 0)
        return false;
    return DecompressPVRTC(format, width, height, data, size_t(dataSize), destinationWidth, rgba32) != 0;
}

bool DecompressImageForBlit(const uint8_t* data, int dataSize, int width, int height, TextureFormat format, int destinationWidth,
                            int destinationHeight, int mode, uint8_t* rgba32, int rgba32Pitch)
{
    if (data == nullptr || dataSize <= 0 || width <= 0 || height <= 0)
        return false;
    std::vector<uint64_t> columns, rows;
    // Negative destination sizes become 0 first, since converting them to an unsigned type would
    // give an enormous count.
    CollectBlitSourceLines(uint64_t(width), uint64_t(std::max(destinationWidth, 0)), mode, columns);
    CollectBlitSourceLines(uint64_t(height), uint64_t(std::max(destinationHeight, 0)), mode, rows);
    // Past a quarter of the level, decoding it whole costs less than picking pixels.
    if (columns.size() * rows.size() * 4 >= size_t(width) * size_t(height))
        return DecompressImage(data, dataSize, width, height, format, rgba32, rgba32Pitch);
    // Each needed row is decoded in runs of neighbouring columns: columns 0, 1, 2, 8, 9 take two
    // decoder calls, of 3 pixels and 2 pixels.
    for (uint64_t row : rows)
        for (size_t first = 0; first < columns.size();)
        {
            // Consecutive columns decode as one run.
            size_t last = first;
            while (last + 1 < columns.size() && columns[last + 1] == columns[last] + 1)
                ++last;
            // Pixels go to the place they would have in a full decode, so the blit can use the
            // buffer with ordinary source coordinates. Row 2, column 5 with a pitch of 16 is at (2
            // × 16 + 5) × 4 = byte 148.
            uint8_t* out = rgba32 + (size_t(row) * size_t(rgba32Pitch) + size_t(columns[first])) * 4;
            // On failure, runs decoded earlier stay in the buffer.
            if (DecompressPVRTCRect(format, width, height, data, size_t(dataSize), int(columns[first]), int(row), int(last - first + 1), 1,
                                    rgba32Pitch, out) == 0)
                return false;
            first = last + 1;
        }
    return true;
}

void CopyCompressedBlocksPadded(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                                uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroPad)
{
    // The listed formats use 8 bytes per 4 × 4 block and anything else is counted as 16, so a new
    // format with 8-byte blocks has to be added here.
    const int blockBytes = format == kTextureFormatDXT1 || format == kTextureFormatETC1_RGB || format == kTextureFormatATC_RGB ||
                                   format == kTextureFormatEAC_R11 || format == kTextureFormatEAC_R11_SIGNED ||
                                   format == kTextureFormatETC2_RGB8 || format == kTextureFormatETC2_RGB8A1
                               ? 8
                               : 16;
    // Partly filled blocks count as whole ones: a DXT1 image 10 wide has (10 + 3) / 4 = 3 blocks,
    // or 24 bytes per row.
    const int sourceRow = blockBytes * ((sourceWidth + 3) / 4);
    const int destinationRow = blockBytes * ((destinationWidth + 3) / 4);
    const int sourceRows = (sourceHeight + 3) / 4;
    const int destinationRows = (destinationHeight + 3) / 4;
    for (int row = 0; row < sourceRows; ++row)
    {
        std::memcpy(destination + size_t(row) * destinationRow, source + size_t(row) * sourceRow, size_t(sourceRow));
        // The destination must be at least as wide and as tall in blocks as the source. A narrower
        // one would make this difference negative, and the cast would turn it into a huge length.
        if (zeroPad)
            std::memset(destination + size_t(row) * destinationRow + sourceRow, 0, size_t(destinationRow - sourceRow));
    }
    if (zeroPad)
        for (int row = sourceRows; row < destinationRows; ++row)
            std::memset(destination + size_t(row) * destinationRow, 0, size_t(destinationRow));
}

void PadImageByEdgeRepeat(const ImageReference& image, int usedWidth, int usedHeight)
{
    if (!image.IsValid() || usedWidth <= 0 || usedHeight <= 0)
        return;
    const int pixelBytes = GetBytesFromTextureFormat(static_cast<TextureFormat>(image.GetFormat()));
    auto row = [&](int y) { return image.GetImageData() + int64_t(y) * image.GetRowBytes(); };
    // The right side is filled before the rows above, because those copy the last used row at full
    // width and so pick up its repeated pixels, including the corner. With 5 of 8 columns used,
    // columns 5 to 7 take the pixel of column 4. The used size must not exceed the image.
    for (int y = 0; y < usedHeight; ++y)
        for (int x = usedWidth; x < image.GetWidth(); ++x)
            std::memcpy(row(y) + x * pixelBytes, row(y) + (usedWidth - 1) * pixelBytes, size_t(pixelBytes));
    for (int y = usedHeight; y < image.GetHeight(); ++y)
        std::memcpy(row(y), row(usedHeight - 1), size_t(image.GetWidth()) * pixelBytes);
}

Vector4f SRGBConversionVector(int lightmapFormat, bool linear, float intensity)
{
    // The sRGB curve below 1 and a plain 2.2 power from 1 up, for intensities brighter than white;
    // both give 1 at 1. Zero and negative values take the straight part, so pow does not get a
    // negative base.
    auto linearised = [&](float x) {
        if (x <= 0.04045f)
            return x / 12.92f;
        if (x < 1.0f)
            return std::pow((x + 0.055f) / 1.055f, 2.4f);
        return std::pow(x, 2.2f);
    };
    switch (lightmapFormat)
    {
        case 0: return Vector4f(linear ? linearised(intensity) : intensity, 0.01f, 0.0f, 0.0f);
        case 1:
        case 7: return Vector4f(2.0f * intensity, 0.01f, 0.0f, 0.0f);
        case 2:
        case 5:
            // In linear mode the intensity is linearised before scaling and the exponent is 2.2.
            // Otherwise it scales directly with exponent 1, so an intensity of 2 gives (10, 1, 0,
            // 0).
            return linear ? Vector4f(34.493244f * linearised(intensity), 2.2f, 0.0f, 0.0f) : Vector4f(5.0f * intensity, 1.0f, 0.0f, 0.0f);
        default: return GetTextureDecodeValues(lightmapFormat, linear);
    }
}
