#pragma once
#include <memory>
#include <mutex>
#include <vector>
#include "Platform/Metal/MetalTypes.h"

namespace mtl
{
// A buffer in memory the processor and the GPU share: written through its contents.
class Buffer : public Object
{
public:
    explicit Buffer(size_t length) : m_Bytes(length) {}
    void* GetContents() { return m_Bytes.data(); }
    size_t GetLength() const { return m_Bytes.size(); }

private:
    std::vector<unsigned char> m_Bytes;
};
using BufferRef = Ref<Buffer>;

struct TextureDescriptor
{
    TextureType textureType = TextureType2D;
    PixelFormat pixelFormat = PixelFormatRGBA8Unorm;
    uint64_t width = 1, height = 1, depth = 1;
    uint64_t mipmapLevelCount = 1;
    uint64_t sampleCount = 1;
    uint64_t arrayLength = 1;
    // A 2D descriptor with the whole mip chain when mipmapped, else one level.
    static TextureDescriptor Texture2D(PixelFormat format, uint64_t width, uint64_t height, bool mipmapped);
};

// A texture as pixel stores: one image per slice (cube face or array element), depth layer and
// mip level; a multisampled texture keeps its samples side by side in each pixel. The stores are
// guarded, so that the processor's uploads and read-back and the queue's passes may meet.
class Texture : public Object
{
public:
    explicit Texture(const TextureDescriptor& descriptor);
    const TextureDescriptor& GetDescriptor() const { return m_Descriptor; }
    PixelFormat GetPixelFormat() const { return m_Descriptor.pixelFormat; }
    TextureType GetTextureType() const { return m_Descriptor.textureType; }
    uint64_t GetWidth() const { return m_Descriptor.width; }
    uint64_t GetHeight() const { return m_Descriptor.height; }
    uint64_t GetDepth() const { return m_Descriptor.depth; }
    uint64_t GetMipmapLevelCount() const { return m_Descriptor.mipmapLevelCount; }
    uint64_t GetSampleCount() const { return m_Descriptor.sampleCount; }
    uint64_t GetSliceCount() const;
    uint64_t GetLevelWidth(uint64_t level) const;
    uint64_t GetLevelHeight(uint64_t level) const;
    uint64_t GetLevelDepth(uint64_t level) const;

    // Copies rows into the region; rowBytes and imageBytes 0 take the tight sizes (the compressed
    // formats that demand 0 get them so). False, and nothing written, for a region, level or slice
    // outside the texture.
    bool ReplaceRegion(const Region& region, uint64_t level, uint64_t slice, const void* bytes, size_t rowBytes, size_t imageBytes);
    bool ReplaceRegion(const Region& region, uint64_t level, const void* bytes, size_t rowBytes)
    {
        return ReplaceRegion(region, level, 0, bytes, rowBytes, 0);
    }
    // Copies rows out of the region of slice 0 (for a multisampled texture: sample 0).
    bool GetBytes(void* bytes, size_t rowBytes, const Region& region, uint64_t level) const;

    // What the queue's passes and blits do to the stores.
    void Fill(uint64_t level, uint64_t slice, const unsigned char* pixel, size_t pixelBytes);
    // The average of each pixel's samples into slice 0, level 0 of a single-sampled texture.
    void ResolveInto(Texture& destination) const;
    void CopyRegionTo(Texture& destination, uint64_t sourceSlice, uint64_t sourceLevel, Origin sourceOrigin, Size size, uint64_t destinationSlice,
                      uint64_t destinationLevel, Origin destinationOrigin) const;
    // Each level from the one above it, by a box filter over 8-bit components (other formats:
    // the top-left pixel of each 2 × 2 square).
    void GenerateMipmaps();
    // How many times a mipmap generation ran on this texture.
    int GetMipmapGenerationCount() const;

private:
    std::vector<unsigned char>& Store(uint64_t level, uint64_t slice) { return m_Stores[slice * m_Descriptor.mipmapLevelCount + level]; }
    const std::vector<unsigned char>& Store(uint64_t level, uint64_t slice) const { return m_Stores[slice * m_Descriptor.mipmapLevelCount + level]; }
    size_t PixelBytes() const;

    TextureDescriptor m_Descriptor;
    std::vector<std::vector<unsigned char>> m_Stores;
    int m_MipmapGenerations = 0;
    mutable std::mutex m_Mutex;
};
using TextureRef = Ref<Texture>;

class Function : public Object
{
public:
    enum Kind { kVertex, kFragment };
    Function(std::string name, Kind kind) : m_Name(std::move(name)), m_Kind(kind) {}
    const std::string& GetName() const { return m_Name; }
    Kind GetKind() const { return m_Kind; }

private:
    std::string m_Name;
    Kind m_Kind;
};
using FunctionRef = Ref<Function>;

// Shading-language source made into functions. The stand-in compiles no code: it checks that
// the braces balance and takes every "vertex" and "fragment" function by name; "#error" and
// "#warning" lines become errors and warnings.
class Library : public Object
{
public:
    FunctionRef NewFunctionWithName(const std::string& name) const;
    void AddFunction(FunctionRef function) { m_Functions.push_back(std::move(function)); }
    size_t GetFunctionCount() const { return m_Functions.size(); }

private:
    std::vector<FunctionRef> m_Functions;
};
using LibraryRef = Ref<Library>;
}
