/*
 * Stores textures as plain byte arrays and carries out uploads, read-back, clears, resolves,
 * copies and mipmap generation on them. The constructor allocates one array for each slice and
 * level, and later operations find theirs through Store and never resize it. Each operation first
 * checks its arguments against the layout of the format, then locks the texture's mutex and
 * touches the bytes. Operations between two textures lock both together. Looking up a library's
 * functions by name is separate from all this and takes no lock.
 */
#include "Platform/Metal/Resources.h"
#include <algorithm>
#include <cstring>
#include "Platform/Metal/PixelFormats.h"

namespace mtl
{
TextureDescriptor TextureDescriptor::Texture2D(PixelFormat format, uint64_t width, uint64_t height, bool mipmapped)
{
    TextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    if (mipmapped)
    {
        uint64_t levels = 1;
        // Counts the halvings of the longer side until it reaches 1. For 640 × 480 the sizes 640,
        // 320, 160, 80, 40, 20, 10, 5 and 2 each add a level to the first, which makes 10. A size
        // of 0 still gets one level.
        for (uint64_t size = std::max(width, height); size > 1; size >>= 1)
            ++levels;
        descriptor.mipmapLevelCount = levels;
    }
    return descriptor;
}

Texture::Texture(const TextureDescriptor& descriptor)
    : m_Descriptor(descriptor)
{
    // A count of 0 is raised to 1 before anything is allocated, because Store uses the level count
    // as its stride and the byte sizes are multiplied by the sample count.
    m_Descriptor.mipmapLevelCount = std::max<uint64_t>(1, m_Descriptor.mipmapLevelCount);
    m_Descriptor.sampleCount = std::max<uint64_t>(1, m_Descriptor.sampleCount);
    m_Stores.resize(GetSliceCount() * m_Descriptor.mipmapLevelCount);
    for (uint64_t slice = 0; slice < GetSliceCount(); ++slice)
    {
        for (uint64_t level = 0; level < m_Descriptor.mipmapLevelCount; ++level)
        {
            // One array holds all depth layers of its level, one after another, with the samples
            // included. A format without a layout yields 0 bytes, so its arrays exist but are
            // empty.
            const size_t bytes = GetImageBytes(m_Descriptor.pixelFormat, GetLevelWidth(level), GetLevelHeight(level)) * GetLevelDepth(level) *
                                 m_Descriptor.sampleCount;
            Store(level, slice).assign(bytes, 0);
        }
    }
}

uint64_t Texture::GetSliceCount() const
{
    // The slices of a cube array are its faces, cube after cube: an array length of 2 gives 12. An
    // array length of 0 counts as 1.
    return (m_Descriptor.textureType == TextureTypeCube ? 6 : 1) * std::max<uint64_t>(1, m_Descriptor.arrayLength);
}
// Halves once per level, rounding down, and stops at 1: a width of 10 gives 10, 5, 2, 1, 1. The
// shift needs a level below 64, so callers compare the level with the level count first.
uint64_t Texture::GetLevelWidth(uint64_t level) const { return std::max<uint64_t>(1, m_Descriptor.width >> level); }
uint64_t Texture::GetLevelHeight(uint64_t level) const { return std::max<uint64_t>(1, m_Descriptor.height >> level); }
uint64_t Texture::GetLevelDepth(uint64_t level) const
{
    // Only 3D textures shrink in depth. For other types the answer is 1, whatever depth the
    // descriptor names.
    return m_Descriptor.textureType == TextureType3D ? std::max<uint64_t>(1, m_Descriptor.depth >> level) : 1;
}

size_t Texture::PixelBytes() const { return size_t(GetPixelFormatLayout(m_Descriptor.pixelFormat).bytesPerBlock) * m_Descriptor.sampleCount; }

// Everything is checked before the lock is taken, so a refused call leaves the texture as it was.
// Rows are counted in blocks throughout, which lets compressed data take the same path as single
// pixels.
bool Texture::ReplaceRegion(const Region& region, uint64_t level, uint64_t slice, const void* bytes, size_t rowBytes, size_t imageBytes)
{
    const PixelFormatLayout layout = GetPixelFormatLayout(m_Descriptor.pixelFormat);
    if (bytes == nullptr || layout.bytesPerBlock == 0 || level >= m_Descriptor.mipmapLevelCount || slice >= GetSliceCount())
        return false;
    const uint64_t width = GetLevelWidth(level), height = GetLevelHeight(level), depth = GetLevelDepth(level);
    if (region.origin.x + region.size.width > width || region.origin.y + region.size.height > height || region.origin.z + region.size.depth > depth)
        return false;
    // A block cannot be written in part, so the region has to start on a block corner: with 4 × 4
    // blocks, x = 4 is accepted and x = 6 is not. The size may end inside a block, as the small
    // levels of a compressed texture do.
    if (region.origin.x % layout.blockWidth != 0 || region.origin.y % layout.blockHeight != 0)
        return false;
    const size_t tightRow = GetRowBytes(m_Descriptor.pixelFormat, region.size.width);
    const size_t blockRows = (region.size.height + layout.blockHeight - 1) / layout.blockHeight;
    // The order matters: the default image size is built from the row size just settled, so a
    // caller who pads rows and passes 0 for imageBytes still gets the right step between layers.
    rowBytes = rowBytes != 0 ? rowBytes : tightRow;
    imageBytes = imageBytes != 0 ? imageBytes : rowBytes * blockRows;
    const size_t storeRow = GetRowBytes(m_Descriptor.pixelFormat, width) * m_Descriptor.sampleCount;
    const size_t storeImage = storeRow * ((height + layout.blockHeight - 1) / layout.blockHeight);
    // The origin is a multiple of the block width, so the rounding in GetRowBytes changes nothing
    // here: x = 8 in 4-wide blocks of 8 bytes is an offset of 16.
    const size_t columnOffset = GetRowBytes(m_Descriptor.pixelFormat, region.origin.x) * m_Descriptor.sampleCount;
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<unsigned char>& store = Store(level, slice);
    const unsigned char* source = static_cast<const unsigned char*>(bytes);
    for (uint64_t z = 0; z < region.size.depth; ++z)
    {
        for (size_t row = 0; row < blockRows; ++row)
        {
            // Skips whole layers, then block rows, then the columns to the left. In a 16-wide
            // level with 4 × 4 blocks of 8 bytes a row takes 32 bytes, so the origin (4, 4) lies
            // at 1 * 32 + 8 = 40.
            unsigned char* target = store.data() + (region.origin.z + z) * storeImage + (region.origin.y / layout.blockHeight + row) * storeRow + columnOffset;
            // With padded rows only the tight part is copied; the padding would otherwise
            // overwrite the blocks to the right of the region.
            std::memcpy(target, source + z * imageBytes + row * rowBytes, std::min(tightRow, rowBytes));
        }
    }
    return true;
}

// The caller's rowBytes is used as given, and 0 is not replaced by a tight size as it is for
// uploads. The target needs room for rowBytes times the height less one, plus one tight row.
bool Texture::GetBytes(void* bytes, size_t rowBytes, const Region& region, uint64_t level) const
{
    const PixelFormatLayout layout = GetPixelFormatLayout(m_Descriptor.pixelFormat);
    // Compressed formats are refused because the loop below addresses single pixels, which a block
    // does not have.
    if (bytes == nullptr || layout.bytesPerBlock == 0 || layout.blockWidth != 1 || level >= m_Descriptor.mipmapLevelCount)
        return false;
    const uint64_t width = GetLevelWidth(level), height = GetLevelHeight(level);
    if (region.origin.x + region.size.width > width || region.origin.y + region.size.height > height)
        return false;
    const size_t pixel = size_t(layout.bytesPerBlock);
    const size_t samples = m_Descriptor.sampleCount;
    std::lock_guard<std::mutex> lock(m_Mutex);
    const std::vector<unsigned char>& store = Store(level, 0);
    unsigned char* target = static_cast<unsigned char*>(bytes);
    for (uint64_t y = 0; y < region.size.height; ++y)
    {
        for (uint64_t x = 0; x < region.size.width; ++x)
        {
            // Pixels lie pixel * samples bytes apart in the store but only pixel bytes apart in
            // the target, so they are copied one by one. The offset points at the first sample.
            const size_t source = (((region.origin.y + y) * width) + region.origin.x + x) * pixel * samples;
            std::memcpy(target + y * rowBytes + x * pixel, store.data() + source, pixel);
        }
    }
    return true;
}

// Takes one encoded value, as EncodeClearValue makes it, and repeats it over the whole array, so
// every sample and depth layer of the level gets it. A 2 × 2 level of 4-byte pixels with 4 samples
// holds 64 bytes and takes 16 copies.
void Texture::Fill(uint64_t level, uint64_t slice, const unsigned char* pixel, size_t pixelBytes)
{
    if (level >= m_Descriptor.mipmapLevelCount || slice >= GetSliceCount() || pixelBytes == 0)
        return;
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<unsigned char>& store = Store(level, slice);
    for (size_t offset = 0; offset + pixelBytes <= store.size(); offset += pixelBytes)
        std::memcpy(store.data() + offset, pixel, pixelBytes);
}

// Works on the area common to both textures, from the top-left corner. When the formats differ or
// cannot be addressed by pixel, it returns without writing.
void Texture::ResolveInto(Texture& destination) const
{
    const PixelFormatLayout layout = GetPixelFormatLayout(m_Descriptor.pixelFormat);
    // The test for the same texture also protects the lock below, which must not be given one
    // mutex twice.
    if (&destination == this || layout.bytesPerBlock == 0 || layout.blockWidth != 1 || destination.GetPixelFormat() != GetPixelFormat())
        return;
    const uint64_t width = std::min(GetWidth(), destination.GetWidth()), height = std::min(GetHeight(), destination.GetHeight());
    const size_t pixel = size_t(layout.bytesPerBlock);
    const size_t samples = m_Descriptor.sampleCount;
    // True when each component is exactly one byte, as with 4 components in 4 bytes. The bytes of
    // floats, 16-bit values and packed pixels mean nothing on their own, so for those the first
    // sample is taken instead of an average.
    const bool averageBytes = !layout.isFloat && layout.components == layout.bytesPerBlock;
    // Locks both mutexes without risk of deadlock, even when another thread works on the same two
    // textures in the opposite direction.
    std::scoped_lock lock(m_Mutex, destination.m_Mutex);
    const std::vector<unsigned char>& source = Store(0, 0);
    std::vector<unsigned char>& target = destination.Store(0, 0);
    for (uint64_t y = 0; y < height; ++y)
    {
        for (uint64_t x = 0; x < width; ++x)
        {
            const unsigned char* in = source.data() + (y * GetWidth() + x) * pixel * samples;
            unsigned char* out = target.data() + (y * destination.GetWidth() + x) * pixel * destination.GetSampleCount();
            if (!averageBytes)
            {
                std::memcpy(out, in, pixel);
                continue;
            }
            for (size_t c = 0; c < pixel; ++c)
            {
                unsigned sum = 0;
                for (size_t s = 0; s < samples; ++s)
                    sum += in[s * pixel + c];
                // Adding half the sample count rounds to nearest: samples 10, 10, 11 and 11 sum to
                // 42, and (42 + 2) / 4 = 11.
                out[c] = static_cast<unsigned char>((sum + samples / 2) / samples);
            }
        }
    }
}

// Both textures must have the same uncompressed format, as bytes are moved without conversion.
// Nothing is scaled or clipped: a region that reaches beyond either level in width or height is
// dropped whole, and the caller gets no sign of it.
void Texture::CopyRegionTo(Texture& destination, uint64_t sourceSlice, uint64_t sourceLevel, Origin sourceOrigin, Size size, uint64_t destinationSlice,
                           uint64_t destinationLevel, Origin destinationOrigin) const
{
    const PixelFormatLayout layout = GetPixelFormatLayout(m_Descriptor.pixelFormat);
    if (&destination == this || layout.bytesPerBlock == 0 || layout.blockWidth != 1 || destination.GetPixelFormat() != GetPixelFormat() ||
        sourceLevel >= GetMipmapLevelCount() || destinationLevel >= destination.GetMipmapLevelCount() || sourceSlice >= GetSliceCount() ||
        destinationSlice >= destination.GetSliceCount())
        return;
    const uint64_t sourceWidth = GetLevelWidth(sourceLevel), sourceHeight = GetLevelHeight(sourceLevel);
    const uint64_t targetWidth = destination.GetLevelWidth(destinationLevel), targetHeight = destination.GetLevelHeight(destinationLevel);
    if (sourceOrigin.x + size.width > sourceWidth || sourceOrigin.y + size.height > sourceHeight || destinationOrigin.x + size.width > targetWidth ||
        destinationOrigin.y + size.height > targetHeight)
        return;
    const size_t pixel = size_t(layout.bytesPerBlock);
    std::scoped_lock lock(m_Mutex, destination.m_Mutex);
    const std::vector<unsigned char>& source = Store(sourceLevel, sourceSlice);
    std::vector<unsigned char>& target = destination.Store(destinationLevel, destinationSlice);
    for (uint64_t y = 0; y < size.height; ++y)
    {
        // The steps come from the width of the chosen level and not of the texture, since each
        // level has its own tightly packed array.
        const unsigned char* in = source.data() + ((sourceOrigin.y + y) * sourceWidth + sourceOrigin.x) * pixel * m_Descriptor.sampleCount;
        unsigned char* out = target.data() + ((destinationOrigin.y + y) * targetWidth + destinationOrigin.x) * pixel * destination.GetSampleCount();
        // Each side advances by its own sample count, so the two textures may differ in it; one
        // sample is written per pixel.
        for (uint64_t x = 0; x < size.width; ++x)
            std::memcpy(out + x * pixel * destination.GetSampleCount(), in + x * pixel * m_Descriptor.sampleCount, pixel);
    }
}

void Texture::GenerateMipmaps()
{
    const PixelFormatLayout layout = GetPixelFormatLayout(m_Descriptor.pixelFormat);
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Counted before the checks, so a request on a format that cannot be filtered shows up in the
    // count as well.
    ++m_MipmapGenerations;
    if (layout.bytesPerBlock == 0 || layout.blockWidth != 1 || m_Descriptor.sampleCount != 1)
        return;
    const size_t pixel = size_t(layout.bytesPerBlock);
    const bool averageBytes = !layout.isFloat && layout.components == layout.bytesPerBlock;
    for (uint64_t slice = 0; slice < GetSliceCount(); ++slice)
    {
        // Levels must be built in rising order, because each one reads the level that was finished
        // just before it.
        for (uint64_t level = 1; level < m_Descriptor.mipmapLevelCount; ++level)
        {
            const uint64_t upperWidth = GetLevelWidth(level - 1), upperHeight = GetLevelHeight(level - 1);
            const uint64_t width = GetLevelWidth(level), height = GetLevelHeight(level);
            const std::vector<unsigned char>& upper = Store(level - 1, slice);
            std::vector<unsigned char>& lower = Store(level, slice);
            for (uint64_t y = 0; y < height; ++y)
            {
                for (uint64_t x = 0; x < width; ++x)
                {
                    unsigned char* out = lower.data() + (y * width + x) * pixel;
                    // The clamp matters when the upper level is only one pixel wide or high: for x
                    // = 0 the second column would be 1, and it falls back to 0. That pixel then
                    // counts twice, so the average stays correct.
                    const uint64_t x0 = std::min(2 * x, upperWidth - 1), x1 = std::min(2 * x + 1, upperWidth - 1);
                    const uint64_t y0 = std::min(2 * y, upperHeight - 1), y1 = std::min(2 * y + 1, upperHeight - 1);
                    const unsigned char* in[4] = {&upper[(y0 * upperWidth + x0) * pixel], &upper[(y0 * upperWidth + x1) * pixel],
                                                  &upper[(y1 * upperWidth + x0) * pixel], &upper[(y1 * upperWidth + x1) * pixel]};
                    if (!averageBytes)
                    {
                        std::memcpy(out, in[0], pixel);
                        continue;
                    }
                    // The bytes are added as int, so four of them cannot overflow, and the 2
                    // rounds to nearest: 1, 2, 2 and 2 give (7 + 2) / 4 = 2.
                    for (size_t c = 0; c < pixel; ++c)
                        out[c] = static_cast<unsigned char>((in[0][c] + in[1][c] + in[2][c] + in[3][c] + 2) / 4);
                }
            }
        }
    }
}

int Texture::GetMipmapGenerationCount() const
{
    // Reading the counter takes the same lock under which GenerateMipmaps raises it, so the two
    // may run on different threads.
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_MipmapGenerations;
}

// Searches in the order in which functions were added, so the first of two equal names wins; an
// unknown name gives a null Ref. The result is a reference of its own and keeps the function alive
// after the library is gone. Every entry is dereferenced, so a null one must not be added.
FunctionRef Library::NewFunctionWithName(const std::string& name) const
{
    for (const FunctionRef& function : m_Functions)
        if (function->GetName() == name)
            return function;
    return nullptr;
}
}
