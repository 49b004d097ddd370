/*
 * Provides pixel operations on image views and an image class that owns its buffer. Clipped views
 * share pixels with their source and must not outlive them. The owning class keeps no separate
 * record of its allocation: the base view's pointer, size and format serve for reuse and for
 * freeing. Allocate obtains memory and Assign points the view at it, while releasing the old
 * buffer is left to their callers.
 */
#include "Runtime/Graphics/Textures/Image/OwnedImage.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include "Runtime/Core/Foundation/Image/ImageFormatTable.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
constexpr int kOwnedImageSlack = 16;

// The shift is the field's lowest bit: an alpha field of four bits with top bit 15 starts at bit
// 12, so 255 becomes 15 and then 0xF000.
uint32_t PackClearValue(const ImageFormatInfo& info, const uint8_t colour[4])
{
    uint32_t value = 0;
    for (int channel = 0; channel < kImageChannelCount; ++channel)
    {
        const uint32_t mask = info.masks[channel];
        if (mask == 0)
            continue;
        const uint32_t bits = info.bitCounts[channel];
        const uint32_t shift = info.topBits[channel] + 1 - bits;
        // Capping the bit count at 8 keeps the right shift from going negative for wider fields.
        value |= ((uint32_t(colour[channel]) >> (8 - std::min(bits, 8u))) << shift) & mask;
    }
    return value;
}
} // namespace

int GetImageFormatBytesPerPixel(int32_t format)
{
    return static_cast<int>(GetImageFormatInfo(TextureFormatToBlitterFormat(format)).GetBytesPerPixel());
}

ImageReference ClipImage(const ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // In an image 64 pixels wide, a width of 20 gives 4 columns at x 60, columns 0 to 19 at x -10,
    // and an empty view at x 80.
    const int32_t clippedX = x < 0 ? 0 : std::min(x, image.GetWidth());
    const int32_t clippedY = y < 0 ? 0 : std::min(y, image.GetHeight());
    int32_t clippedWidth = std::min(clippedX + width, image.GetWidth()) - clippedX;
    int32_t clippedHeight = std::min(clippedY + height, image.GetHeight()) - clippedY;
    if (clippedWidth < 1 || clippedHeight < 1 || !image.IsValid())
    {
        clippedWidth = 0;
        clippedHeight = 0;
    }
    uint8_t* data = image.IsValid() ? image.GetImageData() + int64_t(clippedY) * image.GetRowBytes() +
                                          int64_t(clippedX) * GetImageFormatBytesPerPixel(image.GetFormat())
                                    : nullptr;
    return ImageReference(clippedWidth, clippedHeight, image.GetRowBytes(), image.GetFormat(), data);
}

void FlipImageY(ImageReference& image)
{
    if (!image.IsValid())
        return;
    const size_t rowLength = size_t(image.GetWidth()) * size_t(GetImageFormatBytesPerPixel(image.GetFormat()));
    std::vector<uint8_t> row(rowLength);
    uint8_t* low = image.GetImageData();
    uint8_t* high = low + int64_t(image.GetHeight() - 1) * image.GetRowBytes();
    // The pointers close in from both ends: with five rows, 0 and 4 swap, then 1 and 3, and row 2
    // stays. Only pixel bytes move, not row padding.
    while (low < high)
    {
        std::memcpy(row.data(), low, rowLength);
        std::memcpy(low, high, rowLength);
        std::memcpy(high, row.data(), rowLength);
        low += image.GetRowBytes();
        high -= image.GetRowBytes();
    }
}

void ClearImage(ImageReference& image, const uint8_t colour[4], uint32_t channelMask)
{
    if (!image.IsValid())
        return;
    const ImageFormatInfo& info = GetImageFormatInfo(TextureFormatToBlitterFormat(image.GetFormat()));
    // Float pixels can be wider than the 32-bit value that holds a pixel in the loop below, so
    // they are turned away first.
    if (info.IsFloat())
    {
        ErrorString("Clearing float images not supported in player");
        return;
    }
    uint32_t writeMask = 0;
    if (channelMask & 1u)
        writeMask |= info.masks[kImageChannelRed] | info.masks[kImageChannelGreen] | info.masks[kImageChannelBlue];
    if (channelMask & 2u)
        writeMask |= info.masks[kImageChannelAlpha];
    const uint32_t value = PackClearValue(info, colour) & writeMask;
    const uint32_t pixelBytes = info.GetBytesPerPixel();
    for (int32_t y = 0; y < image.GetHeight(); ++y)
    {
        uint8_t* pixel = image.GetImageData() + int64_t(y) * image.GetRowBytes();
        for (int32_t x = 0; x < image.GetWidth(); ++x, pixel += pixelBytes)
        {
            // Starts at zero because a narrower pixel fills only part of it. The bits outside
            // writeMask go back as they were.
            uint32_t old = 0;
            std::memcpy(&old, pixel, pixelBytes);
            const uint32_t updated = value | (old & ~writeMask);
            std::memcpy(pixel, &updated, pixelBytes);
        }
    }
}

OwnedImage::OwnedImage(int32_t width, int32_t height, int32_t format)
{
    Assign(width, height, format, Allocate(width, height, format));
}

OwnedImage::~OwnedImage()
{
    if (GetImageData() != nullptr)
        ORLEN_FREE(kMemTexture, GetImageData());
}

uint8_t* OwnedImage::Allocate(int32_t width, int32_t height, int32_t format)
{
    // The address 1 is never read; it only makes the pointer non-null, so that IsValid judges the
    // size and format before memory is requested.
    const ImageReference probe(width, height, 0, format, reinterpret_cast<void*>(1));
    if (!probe.IsValid())
        return nullptr;
    const size_t bytes = size_t(width) * size_t(GetImageFormatBytesPerPixel(format)) * size_t(height) + kOwnedImageSlack;
    return static_cast<uint8_t*>(ORLEN_MALLOC_ALIGNED(kMemTexture, bytes, 16));
}

void OwnedImage::Assign(int32_t width, int32_t height, int32_t format, uint8_t* data)
{
    // The cast selects the base class's assignment, as this class deletes its own. The previous
    // buffer is not freed here.
    static_cast<ImageReference&>(*this) =
        ImageReference(width, height, width * GetImageFormatBytesPerPixel(format), format, data);
}

int64_t OwnedImage::BufferBytes() const
{
    // Counts the present view plus one pixel, not the allocation, so a buffer kept for a smaller
    // image counts as that smaller size from then on.
    return int64_t(GetRowBytes()) * GetHeight() + GetImageFormatBytesPerPixel(GetFormat());
}

void OwnedImage::Reallocate(int32_t width, int32_t height, int32_t format, bool exact)
{
    const int64_t oldBytes = GetImageData() != nullptr ? BufferBytes() : -1;
    const int64_t newBytes = int64_t(width) * GetImageFormatBytesPerPixel(format) * height + GetImageFormatBytesPerPixel(format);
    uint8_t* data = GetImageData();
    // A 64x64 RGBA32 image counts 64 * 4 * 64 + 4 = 16388 bytes. Going to 32x32 needs 4100, so the
    // buffer is kept, but with exact it is replaced.
    if (data == nullptr || (exact ? oldBytes != newBytes : oldBytes < newBytes))
    {
        if (data != nullptr)
            ORLEN_FREE(kMemTexture, data);
        data = Allocate(width, height, format);
    }
    Assign(width, height, format, data);
    if (!IsValid() && data != nullptr)
        ORLEN_FREE(kMemTexture, data);
}

void OwnedImage::CopyFrom(const ImageReference& source, bool exact)
{
    if (&source == this)
        return;
    Reallocate(source.GetWidth(), source.GetHeight(), source.GetFormat(), exact);
    BlitImage(source, 0);
}

void OwnedImage::Reformat(int32_t width, int32_t height, int32_t format, int mode)
{
    if (width == GetWidth() && height == GetHeight() && format == GetFormat())
        return;
    uint8_t* data = Allocate(width, height, format);
    ImageReference converted(width, height, width * GetImageFormatBytesPerPixel(format), format, data);
    converted.BlitImage(*this, mode);
    // The old buffer is freed only after the blit, which still reads from it.
    if (GetImageData() != nullptr)
        ORLEN_FREE(kMemTexture, GetImageData());
    Assign(width, height, format, data);
}
