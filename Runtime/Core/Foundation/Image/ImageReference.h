#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Image/BlitterImage.h"

// The texture formats that are images (every other code is compressed or not a pixel layout).
enum ImageTextureFormat : int32_t
{
    kImageTextureAlpha8 = 1,
    kImageTextureARGB4444 = 2,
    kImageTextureRGB24 = 3,
    kImageTextureRGBA32 = 4,
    kImageTextureARGB32 = 5,
    kImageTextureARGBFloat = 6,
    kImageTextureRGB565 = 7,
    kImageTextureBGR24 = 8,
    kImageTextureRGBA4444 = 13,
    kImageTextureBGRA32 = 14,
    kImageTextureRHalf = 15,
    kImageTextureRGHalf = 16,
    kImageTextureRGBAHalf = 17,
    kImageTextureRFloat = 18,
    kImageTextureRGFloat = 19,
    kImageTextureRGBAFloat = 20,
    kImageTextureRG16 = 21,
    kImageTextureRGBFloat = 23,
    kImageTextureABGR32 = 1000,
};

// True for the formats above: 1 to 8, 13 to 21, 23 and 1000.
bool IsImageTextureFormat(int32_t textureFormat);
// The blitter format number of a texture format (ImageFormatTable.h); kBlitterFormatNone for a
// format that is not an image.
uint32_t TextureFormatToBlitterFormat(int32_t textureFormat);

// A view of pixels in one texture format that does not own them. Row 0 is the bottom row of the
// picture, rows lie rowBytes apart. A view whose pixels are null is invalid and every operation on
// it does nothing.
class ImageReference
{
public:
    ImageReference() = default;
    // Keeps data only when width, height and the format are positive and the format is an image
    // format; otherwise the view has no pixels.
    ImageReference(int32_t width, int32_t height, int32_t rowBytes, int32_t format, void* data);

    int32_t GetFormat() const { return m_Format; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    bool IsValid() const { return m_Image != nullptr; }

    // The view as the blitter sees it, for one operation: sizes widened with their sign and the
    // format mapped to its blitter number.
    BlitterImage ToBlitterImage() const;

    // Writes the source's pixels into this view, converting formats and, with a scaling mode
    // (ImageFormatConvert.h), resizing to this view.
    void BlitImage(const ImageReference& source, int mode);
    // Places the source's pixel (0, 0) on this view's pixel (x, y) and converts the part that
    // overlaps this view, without scaling.
    void BlitImageAt(const ImageReference& source, int32_t x, int32_t y);

private:
    int32_t m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};
