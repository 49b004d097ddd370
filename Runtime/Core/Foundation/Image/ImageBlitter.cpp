#include "Runtime/Core/Foundation/Image/ImageBlitter.h"

#include <atomic>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

namespace
{
// Installed on the main thread during module initialisation; image copies may run on any thread.
std::atomic<const ImageBlitterFunctions*> g_ImageBlitterFunctions{nullptr};
} // namespace

void SetImageBlitterFunctions(const ImageBlitterFunctions* functions)
{
    g_ImageBlitterFunctions.store(functions, std::memory_order_release);
}

const ImageBlitterFunctions* GetImageBlitterFunctions()
{
    return g_ImageBlitterFunctions.load(std::memory_order_acquire);
}

void BlitImageClipped(BlitterImage& destination, int32_t x, int32_t y, const BlitterImage& source)
{
    const ImageBlitterFunctions* blitter = GetImageBlitterFunctions();
    DebugAssert(blitter != nullptr);
    if (blitter == nullptr || destination.pixels == nullptr || source.pixels == nullptr)
        return;

    // Sizes are taken by their low 32 bits, as the image views they come from hold them.
    RectInt area(0, 0, static_cast<int32_t>(destination.width), static_cast<int32_t>(destination.height));
    area.Intersect(RectInt(x, y, static_cast<int32_t>(source.width), static_cast<int32_t>(source.height)));
    if (area.width == 0 || area.height == 0)
        return;

    const int64_t destinationPixelBytes = blitter->getImageFormatInfo(destination.format).GetBytesPerPixel();
    const int64_t sourcePixelBytes = blitter->getImageFormatInfo(source.format).GetBytesPerPixel();

    // The area lies inside both images, so both offsets are non-negative.
    uint8_t* destinationStart =
        destination.pixels + int64_t(area.y) * destination.rowBytes + int64_t(area.x) * destinationPixelBytes;
    uint8_t* sourceStart = source.pixels + (int64_t(area.y) - y) * source.rowBytes +
                           (int64_t(area.x) - x) * sourcePixelBytes;

    BlitterImage destinationView(uint64_t(area.width), uint64_t(area.height), destination.rowBytes,
                                 destination.format, destinationStart);
    const BlitterImage sourceView(uint64_t(area.width), uint64_t(area.height), source.rowBytes, source.format,
                                  sourceStart);
    blitter->blitImageFormatConvert(destinationView, sourceView, 0);
}
