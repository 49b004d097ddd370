/*
 * Routes a blit to one of several converters according to mode, formats and sizes. High-quality
 * scaling goes to the resampler, and other scaling that involves a float format takes the bilinear
 * float path. Unscaled blits between different formats try the direct converters first, and what
 * remains falls to the general conversion. One static blitter serves both the installed interface
 * and BlitTextureImage, which therefore works without an installation.
 */
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"
#include <algorithm>
#include <memory>
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Graphics/Textures/Image/DirectPixelConverters.h"
#include "Runtime/Graphics/Textures/Image/HighQualityResample.h"

namespace
{
TextureImageBlitter s_TextureImageBlitter;

// A temporary blitter image of its own pixels.
struct TemporaryBlitterImage
{
    TemporaryBlitterImage(uint64_t width, uint64_t height, uint32_t format)
    {
        const uint32_t pixelBytes = ::GetImageFormatInfo(format).GetBytesPerPixel();
        pixels = static_cast<uint8_t*>(ORLEN_MALLOC(kMemTempAlloc, width * height * pixelBytes + 16));
        image = BlitterImage(width, height, int64_t(width * pixelBytes), format, pixels);
    }
    ~TemporaryBlitterImage() { ORLEN_FREE(kMemTempAlloc, pixels); }
    TemporaryBlitterImage(const TemporaryBlitterImage&) = delete;
    TemporaryBlitterImage& operator=(const TemporaryBlitterImage&) = delete;

    uint8_t* pixels;
    BlitterImage image;
};

bool IsRGBAFloatFormat(uint32_t format)
{
    return format == kBlitterFormatRGBAFloat || format == kBlitterFormatARGBFloat;
}

// Scales bilinearly whichever scaling mode was asked for. Both images must share one four-channel
// float format; otherwise an error is logged and the destination is left alone.
void ScaleFloatImages(BlitterImage& destination, const BlitterImage& source)
{
    if (source.format != destination.format)
    {
        ErrorString("Bilinear floating-point blitter is not supported for different pixel formats");
        return;
    }
    if (!IsRGBAFloatFormat(source.format))
    {
        ErrorString("Bilinear floating-point blitter is only supported for RGBA float formats");
        return;
    }
    ::BlitImageFormatConvert(destination, source, kImageBlitBilinearScale);
}
} // namespace

const ImageFormatInfo& TextureImageBlitter::GetImageFormatInfo(uint32_t format) { return ::GetImageFormatInfo(format); }

void TextureImageBlitter::BlitImageFormatConvert(BlitterImage& destination, const BlitterImage& source, int mode)
{
    // Empty images stop here, so the paths below, with their temporaries, deal only with non-zero
    // extents.
    if (destination.pixels == nullptr || source.pixels == nullptr || destination.width == 0 || destination.height == 0 ||
        source.width == 0 || source.height == 0)
        return;
    // Tested before sizes and formats are compared, so this mode resamples even at equal size.
    if (mode >= kImageBlitHighQualityScale)
    {
        BlitImageHighQuality(destination, source);
        return;
    }
    const ImageFormatInfo& to = ::GetImageFormatInfo(destination.format);
    const ImageFormatInfo& from = ::GetImageFormatInfo(source.format);
    // Equal sizes count as unscaled whatever the mode, so such a blit can still use the direct
    // converters.
    const bool scaling = mode != kImageBlitCopy && (destination.width != source.width || destination.height != source.height);
    const bool differentFormats = destination.format != source.format;
    // RG16 has no converter and no scaler.
    if ((source.format == kBlitterFormatRG16 || destination.format == kBlitterFormatRG16) && (differentFormats || scaling))
        return;
    if (scaling && (to.IsFloat() || from.IsFloat()))
    {
        if (!from.IsFloat())
        {
            // Converted at its own size into the destination's format, then scaled.
            TemporaryBlitterImage converted(source.width, source.height, destination.format);
            ::BlitImageFormatConvert(converted.image, source, kImageBlitCopy);
            ScaleFloatImages(destination, converted.image);
            return;
        }
        if (!to.IsFloat())
        {
            // Scaled in the source's format, then converted.
            if (!IsRGBAFloatFormat(source.format))
            {
                // Called for its error: the source is float and the destination is not, so the
                // formats differ and nothing is written.
                ScaleFloatImages(destination, source);
                return;
            }
            // RGBAFloat 256x256 to RGBA32 64x64 takes a temporary of 64 * 64 * 16 + 16 = 65552
            // bytes.
            TemporaryBlitterImage scaled(destination.width, destination.height, source.format);
            ScaleFloatImages(scaled.image, source);
            ::BlitImageFormatConvert(destination, scaled.image, kImageBlitCopy);
            return;
        }
        // Both formats are float here, and unequal ones, such as RGBAFloat to ARGBFloat, are
        // refused with an error.
        ScaleFloatImages(destination, source);
        return;
    }
    // The common packed pairs have converters of their own; the general path reads every pixel
    // through the format table.
    if (!scaling && differentFormats && ConvertImageDirect(destination, source))
        return;
    ::BlitImageFormatConvert(destination, source, mode);
}

void InstallTextureImageBlitter() { SetIImageBlitter(&s_TextureImageBlitter); }

void UninstallTextureImageBlitter()
{
    // Only this blitter is taken out; a different one installed since then stays in place.
    if (GetIImageBlitter() == &s_TextureImageBlitter)
        SetIImageBlitter(nullptr);
}

void BlitTextureImage(const ImageReference& destination, const ImageReference& source, int mode)
{
    if (!destination.IsValid() || !source.IsValid())
        return;
    // A named image is needed because the callee takes the destination by non-const reference. It
    // refers to the destination's own pixels, so they are written although the parameter is const.
    BlitterImage to = destination.ToBlitterImage();
    s_TextureImageBlitter.BlitImageFormatConvert(to, source.ToBlitterImage(), mode);
}
