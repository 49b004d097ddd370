#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Image/ImageReference.h"

// A view of a sub-rectangle sharing the view's pixels. Negative x or y start at 0 without
// shortening the requested size; a rectangle that leaves nothing gives an invalid view.
ImageReference ClipImage(const ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height);
// Reverses the row order in place.
void FlipImageY(ImageReference& image);
// Sets the pixels to colour (bytes R, G, B, A) in the channels of channelMask: bit 0 the colour
// channels, bit 1 alpha. Float and half images are refused with an error.
void ClearImage(ImageReference& image, const uint8_t colour[4], uint32_t channelMask);
// Bytes per pixel of an image format (Alpha8 1 … RGBAFloat 16, ABGR32 4); 0 for other codes.
int GetImageFormatBytesPerPixel(int32_t format);

// An image that owns its pixels: rowBytes × height plus 16 bytes of slack, 16-byte aligned, under
// the texture label. Invalid (no pixels) for a size or format the view would refuse.
class OwnedImage : public ImageReference
{
public:
    OwnedImage() = default;
    OwnedImage(int32_t width, int32_t height, int32_t format);
    ~OwnedImage();
    OwnedImage(const OwnedImage&) = delete;
    OwnedImage& operator=(const OwnedImage&) = delete;

    // Keeps the buffer when it is large enough (with exact: exactly as large).
    void Reallocate(int32_t width, int32_t height, int32_t format, bool exact);
    // A mode-0 copy of the source at its size and format.
    void CopyFrom(const ImageReference& source, bool exact);
    // Converts the pixels into a new size or format with the blit mode.
    void Reformat(int32_t width, int32_t height, int32_t format, int mode);

private:
    void Assign(int32_t width, int32_t height, int32_t format, uint8_t* data);
    static uint8_t* Allocate(int32_t width, int32_t height, int32_t format);
    int64_t BufferBytes() const;
};
