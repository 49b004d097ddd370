#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Image/BlitterImage.h"
#include "Runtime/Core/Foundation/Image/ImageFormatInfo.h"

// The software blitter. The foundation has its own (the format table of ImageFormatTable.h and the
// conversion of ImageFormatConvert.h); the texture layer may install a finer one when its module
// initialises and clear it (null) when it cleans up. The core's image operations use the installed
// blitter when there is one and the foundation's otherwise, from any thread.
class IImageBlitter
{
public:
    virtual ~IImageBlitter() = default;
    // The description of a blitter format number.
    virtual const ImageFormatInfo& GetImageFormatInfo(uint32_t format) = 0;
    // Copies the source's pixels into the destination; mode 0 copies the top-left area both
    // images share, converting between formats where they differ.
    virtual void BlitImageFormatConvert(BlitterImage& destination, const BlitterImage& source, int mode) = 0;
};

// The blitter must outlive its installation.
IImageBlitter* GetIImageBlitter();
void SetIImageBlitter(IImageBlitter* blitter);

// The installed blitter, else the foundation's.
IImageBlitter& GetActiveImageBlitter();

// Copies source into destination with the source's pixel (0, 0) placed on the destination's pixel
// (x, y), clipped to the destination; nothing outside the destination is written. Both images
// must have pixel memory. A source wholly outside the destination, or an empty image, copies
// nothing. The area goes through the active blitter's mode-0 conversion: rows byte for byte when
// the formats are equal, converted pixels otherwise.
void BlitImageClipped(BlitterImage& destination, int32_t x, int32_t y, const BlitterImage& source);
