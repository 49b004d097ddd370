#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Image/BlitterImage.h"
#include "Runtime/Core/Foundation/Image/ImageFormatInfo.h"

// The software blitter (format table and conversion) lives with the textures, above the core.
// It sets this interface when its module initialises and clears it (null) when it cleans up; the
// core's image operations reach the blitter only through it, from any thread.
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

// Copies source into destination with the source's pixel (0, 0) placed on the destination's pixel
// (x, y), clipped to the destination; nothing outside the destination is written. Both images
// must have pixel memory. A source wholly outside the destination, or an empty image, copies
// nothing; so does a call while no blitter is installed.
void BlitImageClipped(BlitterImage& destination, int32_t x, int32_t y, const BlitterImage& source);
