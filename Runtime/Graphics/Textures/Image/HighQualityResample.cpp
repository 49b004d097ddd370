/*
 * Resizes images by running stb_image_resize in one working format shared by both sides. The
 * format is chosen from the pair, and a side not already in it goes through a temporary image,
 * converted before or after the resize. Up to two temporaries live during a call. A format the
 * resampler refuses leaves the destination unchanged.
 */
#include "Runtime/Graphics/Textures/Image/HighQualityResample.h"
#include <stb/stb_image_resize.h>
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
constexpr uint32_t kResampleFormats[] = {kBlitterFormatAlpha8,    kBlitterFormatRGB24,     kBlitterFormatBGR24,
                                         kBlitterFormatRGBA32,    kBlitterFormatBGRA32,    kBlitterFormatARGB32,
                                         kBlitterFormatRGBFloat,  kBlitterFormatARGBFloat, kBlitterFormatRGBAFloat};

// kBlitterFormatNone when no intermediate serves the pair.
uint32_t ChooseResampleFormat(uint32_t destination, uint32_t source)
{
    // The order of the list decides, not the side: RGBA32 to RGB24 works in RGB24, so alpha is
    // gone before the resize.
    for (uint32_t candidate : kResampleFormats)
        if (candidate == source || candidate == destination)
            return candidate;
    // Reached only when neither side is in the list, as with ARGB4444 to RGB565, which works in
    // ARGB32.
    if (source == kBlitterFormatARGB4444 || destination == kBlitterFormatARGB4444)
        return kBlitterFormatARGB32;
    if (source == kBlitterFormatRGBA4444 || destination == kBlitterFormatRGBA4444)
        return kBlitterFormatRGBA32;
    if (source == kBlitterFormatRGB565 || destination == kBlitterFormatRGB565)
        return kBlitterFormatRGB565; // refused by the resampler below
    return kBlitterFormatNone;
}

struct ResampleLayout
{
    int channels;
    int alphaChannel;
    stbir_datatype type;
};

// The resampler needs only the channel count, the alpha position and the sample type, so RGB24 and
// BGR24 share a layout, as do RGBA32 and BGRA32.
bool ResampleLayoutOf(uint32_t format, ResampleLayout& layout)
{
    switch (format)
    {
        case kBlitterFormatAlpha8: layout = {1, 0, STBIR_TYPE_UINT8}; return true;
        case kBlitterFormatRGB24:
        case kBlitterFormatBGR24: layout = {3, STBIR_ALPHA_CHANNEL_NONE, STBIR_TYPE_UINT8}; return true;
        case kBlitterFormatRGBFloat: layout = {3, STBIR_ALPHA_CHANNEL_NONE, STBIR_TYPE_FLOAT}; return true;
        case kBlitterFormatRGBA32:
        case kBlitterFormatBGRA32: layout = {4, 3, STBIR_TYPE_UINT8}; return true;
        case kBlitterFormatRGBAFloat: layout = {4, 3, STBIR_TYPE_FLOAT}; return true;
        case kBlitterFormatARGB32: layout = {4, 0, STBIR_TYPE_UINT8}; return true;
        case kBlitterFormatARGBFloat: layout = {4, 0, STBIR_TYPE_FLOAT}; return true;
        default: return false;
    }
}

bool Resample(BlitterImage& destination, const BlitterImage& source)
{
    ResampleLayout layout;
    // One sample type and channel layout is passed for both images, so their formats must be
    // equal.
    if (source.format != destination.format || !ResampleLayoutOf(source.format, layout))
        return false;
    // The filter is chosen per axis: 100x50 to 50x100 uses Mitchell across and the cubic B-spline
    // down. An unchanged extent also takes the B-spline, which smooths it slightly.
    const stbir_filter horizontal = destination.width < source.width ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
    const stbir_filter vertical = destination.height < source.height ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CUBICBSPLINE;
    // With flags 0 the library weights colours by alpha while filtering, so transparent pixels do
    // not bleed their colour. Values are filtered as stored, without an sRGB conversion.
    return stbir_resize(source.pixels, int(source.width), int(source.height), int(source.rowBytes), destination.pixels,
                        int(destination.width), int(destination.height), int(destination.rowBytes), layout.type,
                        layout.channels, layout.alphaChannel, 0, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, horizontal, vertical,
                        STBIR_COLORSPACE_LINEAR, nullptr) != 0;
}

// Holds the pixels of one intermediate step until the end of its scope. The image only points at
// them, and copying is forbidden because two owners would free them twice.
struct ResampleTemporary
{
    ResampleTemporary(uint64_t width, uint64_t height, uint32_t format)
    {
        const uint64_t rowBytes = width * GetImageFormatInfo(format).GetBytesPerPixel();
        pixels = static_cast<uint8_t*>(ORLEN_MALLOC(kMemTempAlloc, rowBytes * height + 16));
        image = BlitterImage(width, height, int64_t(rowBytes), format, pixels);
    }
    ~ResampleTemporary() { ORLEN_FREE(kMemTempAlloc, pixels); }
    ResampleTemporary(const ResampleTemporary&) = delete;
    ResampleTemporary& operator=(const ResampleTemporary&) = delete;

    uint8_t* pixels;
    BlitterImage image;
};
} // namespace

void BlitImageHighQuality(BlitterImage& destination, const BlitterImage& source)
{
    const uint32_t work = ChooseResampleFormat(destination.format, source.format);
    if (work == kBlitterFormatNone)
        return;
    const bool sourceInWork = source.format == work;
    const bool destinationInWork = destination.format == work;
    if (sourceInWork && destinationInWork)
    {
        Resample(destination, source);
        return;
    }
    if (sourceInWork)
    {
        ResampleTemporary resized(destination.width, destination.height, work);
        // Converted only after success, as the temporary's pixels are otherwise uninitialised.
        if (Resample(resized.image, source))
            BlitImageFormatConvert(destination, resized.image, 0);
        return;
    }
    ResampleTemporary converted(source.width, source.height, work);
    BlitImageFormatConvert(converted.image, source, 0);
    if (destinationInWork)
    {
        Resample(destination, converted.image);
        return;
    }
    // Neither side is in the working format: ARGB4444 to ARGB4444 passes through ARGB32 at the old
    // size and again at the new one.
    ResampleTemporary resized(destination.width, destination.height, work);
    if (Resample(resized.image, converted.image))
        BlitImageFormatConvert(destination, resized.image, 0);
}
