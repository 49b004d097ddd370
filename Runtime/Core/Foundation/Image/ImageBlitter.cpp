/*
 * Chooses the software blitter that serves an image operation and places one image inside another
 * with clipping. BlitImageClipped cuts the request down to the overlap, describes it as two
 * equally sized views into the callers' own pixel memory, and hands these to the active blitter,
 * which does the copying.
 */
#include "Runtime/Core/Foundation/Image/ImageBlitter.h"

#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Image/ImageFormatConvert.h"
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IImageBlitter)

namespace
{
class FoundationImageBlitter final : public IImageBlitter
{
public:
    // The leading :: calls the free function; without it the name would find this method and
    // recurse without end.
    const ImageFormatInfo& GetImageFormatInfo(uint32_t format) override { return ::GetImageFormatInfo(format); }
    void BlitImageFormatConvert(BlitterImage& destination, const BlitterImage& source, int mode) override
    {
        ::BlitImageFormatConvert(destination, source, mode);
    }
};
// Stateless, so usable from static initialisers on.
constinit FoundationImageBlitter s_FoundationImageBlitter;
} // namespace

IImageBlitter& GetActiveImageBlitter()
{
    // Read once into a local, so that the null test and the result agree even if another thread
    // changes the slot in between.
    IImageBlitter* installed = GetIImageBlitter();
    return installed != nullptr ? *installed : s_FoundationImageBlitter;
}

void BlitImageClipped(BlitterImage& destination, int32_t x, int32_t y, const BlitterImage& source)
{
    if (destination.pixels == nullptr || source.pixels == nullptr)
        return;
    // One blitter supplies both the pixel sizes and the conversion, since an installed one may
    // describe formats differently.
    IImageBlitter& blitter = GetActiveImageBlitter();

    // Sizes are taken by their low 32 bits, as the image views they come from hold them.
    RectInt area(0, 0, static_cast<int32_t>(destination.width), static_cast<int32_t>(destination.height));
    area.Intersect(RectInt(x, y, static_cast<int32_t>(source.width), static_cast<int32_t>(source.height)));
    if (area.width == 0 || area.height == 0)
        return;

    const int64_t destinationPixelBytes = blitter.GetImageFormatInfo(destination.format).GetBytesPerPixel();
    const int64_t sourcePixelBytes = blitter.GetImageFormatInfo(source.format).GetBytesPerPixel();

    // The area lies inside both images, so both offsets are non-negative.
    uint8_t* destinationStart =
        destination.pixels + int64_t(area.y) * destination.rowBytes + int64_t(area.x) * destinationPixelBytes;
    // For x = -2 and area.x = 0 the copy starts at source column 0 - (-2) = 2.
    uint8_t* sourceStart = source.pixels + (int64_t(area.y) - y) * source.rowBytes +
                           (int64_t(area.x) - x) * sourcePixelBytes;

    // The view keeps the whole image's rowBytes, so stepping down a row skips the pixels beside
    // the area.
    BlitterImage destinationView(uint64_t(area.width), uint64_t(area.height), destination.rowBytes,
                                 destination.format, destinationStart);
    const BlitterImage sourceView(uint64_t(area.width), uint64_t(area.height), source.rowBytes, source.format,
                                  sourceStart);
    blitter.BlitImageFormatConvert(destinationView, sourceView, 0);
}
