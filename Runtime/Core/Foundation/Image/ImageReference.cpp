/*
 * Maps texture formats to the blitter's format numbers and carries blits between two views that do
 * not own their pixels. The constructors decide whether a view has pixels, and both blits return
 * at once when either view has none. Otherwise each blit turns both views into blitter
 * descriptions and hands them on, one to the active blitter with a scaling mode, the other to the
 * clipped copy with an offset.
 */
#include "Runtime/Core/Foundation/Image/ImageReference.h"
#include "Runtime/Core/Foundation/Image/ImageBlitter.h"
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"

uint32_t TextureFormatToBlitterFormat(int32_t textureFormat)
{
    // The two numberings agree only up to 5: texture format 6 maps to 20 and 7 maps to 6, so a
    // number must not cross over unmapped.
    switch (textureFormat)
    {
        case kImageTextureAlpha8: return kBlitterFormatAlpha8;
        case kImageTextureARGB4444: return kBlitterFormatARGB4444;
        case kImageTextureRGB24: return kBlitterFormatRGB24;
        case kImageTextureRGBA32: return kBlitterFormatRGBA32;
        case kImageTextureARGB32: return kBlitterFormatARGB32;
        case kImageTextureARGBFloat: return kBlitterFormatARGBFloat;
        case kImageTextureRGB565: return kBlitterFormatRGB565;
        case kImageTextureBGR24: return kBlitterFormatBGR24;
        case kImageTextureRGBA4444: return kBlitterFormatRGBA4444;
        case kImageTextureBGRA32: return kBlitterFormatBGRA32;
        case kImageTextureRHalf: return kBlitterFormatRHalf;
        case kImageTextureRGHalf: return kBlitterFormatRGHalf;
        case kImageTextureRGBAHalf: return kBlitterFormatRGBAHalf;
        case kImageTextureRFloat: return kBlitterFormatRFloat;
        case kImageTextureRGFloat: return kBlitterFormatRGFloat;
        case kImageTextureRGBAFloat: return kBlitterFormatRGBAFloat;
        case kImageTextureRG16: return kBlitterFormatRG16;
        case kImageTextureRGBFloat: return kBlitterFormatRGBFloat;
        case kImageTextureABGR32: return kBlitterFormatABGR32;
        default: return kBlitterFormatNone;
    }
}

bool IsImageTextureFormat(int32_t textureFormat)
{
    return TextureFormatToBlitterFormat(textureFormat) != kBlitterFormatNone;
}

ImageReference::ImageReference(int32_t width, int32_t height, int32_t rowBytes, int32_t format, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes)
{
    if (width > 0 && height > 0 && IsImageTextureFormat(format))
        m_Image = static_cast<uint8_t*>(data);
}

BlitterImage ImageReference::ToBlitterImage() const
{
    // Widening through int64_t copies the sign, so a width of -1 would arrive as 2^64 - 1.
    return BlitterImage(uint64_t(int64_t(m_Width)), uint64_t(int64_t(m_Height)), int64_t(m_RowBytes),
                        TextureFormatToBlitterFormat(m_Format), m_Image);
}

void ImageReference::BlitImage(const ImageReference& source, int mode)
{
    if (!IsValid() || !source.IsValid())
        return;
    // The blitter takes its destination by non-const reference, so the description needs a name
    // here; a change to its fields would not reach this view.
    BlitterImage destination = ToBlitterImage();
    GetActiveImageBlitter().BlitImageFormatConvert(destination, source.ToBlitterImage(), mode);
}

void ImageReference::BlitImageAt(const ImageReference& source, int32_t x, int32_t y)
{
    if (!IsValid() || !source.IsValid())
        return;
    BlitterImage destination = ToBlitterImage();
    BlitImageClipped(destination, x, y, source.ToBlitterImage());
}
