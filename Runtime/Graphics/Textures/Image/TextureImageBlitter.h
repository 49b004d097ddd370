#pragma once
#include "Runtime/Core/Foundation/Image/ImageBlitter.h"
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include "Runtime/Core/Foundation/Image/ImageReference.h"

enum TextureImageBlitMode : int
{
    // Resampling with the cubic B-spline filter on axes that grow or keep their size and the
    // Mitchell filter on axes that shrink.
    kImageBlitHighQualityScale = 3,
};

// The texture layer's blitter over the foundation's conversions: floating-point scaling only
// between equal 128-bit formats (other combinations log and write nothing), no conversion or
// scaling of RG16 to or from other formats, and the high-quality path for mode 3 and above.
// Installed by InstallTextureImageBlitter for the whole process; stateless, any thread.
class TextureImageBlitter final : public IImageBlitter
{
public:
    const ImageFormatInfo& GetImageFormatInfo(uint32_t format) override;
    void BlitImageFormatConvert(BlitterImage& destination, const BlitterImage& source, int mode) override;
};

void InstallTextureImageBlitter();
void UninstallTextureImageBlitter();

// Blits between views with the texture layer's rules whether or not the blitter is installed.
void BlitTextureImage(const ImageReference& destination, const ImageReference& source, int mode);
