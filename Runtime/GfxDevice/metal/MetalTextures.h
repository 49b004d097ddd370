#pragma once
#include <array>
#include <cstdint>
#include <map>
#include "Platform/Metal/Device.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

// A TextureID's native texture and its sampling settings, one 16-byte cell. The eight settings
// bytes are also the sampler cache's key.
struct MetalTextureRecord
{
    mtl::TextureRef texture;
    uint8_t reserved[4];
    uint8_t filterMode; // 0 point, 1 bilinear, 2 trilinear
    uint8_t wrapMode;   // 0 repeat, 1 clamp
    uint8_t anisoLevel;
    uint8_t flags;      // bit 0: the flag passed with the texture parameters
};
static_assert(sizeof(MetalTextureRecord) == 16);
using MetalSamplerSettings = std::array<uint8_t, 8>;
MetalSamplerSettings GetSamplerSettings(const MetalTextureRecord& record);

// Records come from 4 KiB blocks of 255 cells and a trailer; a free cell's first byte holds the
// index of the next free one. The pool is created at start-up and frees its blocks at clean-up.
class MetalTextureRecordPool
{
public:
    static constexpr int kRecordsPerBlock = 255;
    static constexpr size_t kBlockBytes = 4096;
    ~MetalTextureRecordPool();
    MetalTextureRecord* Allocate();
    void Free(MetalTextureRecord* record);
    size_t GetBlockCount() const;
    size_t GetLiveCount() const { return m_Live; }

    struct Block;

private:
    Block* m_First = nullptr;
    Block* m_LastAllocated = nullptr;
    Block* m_LastFreed = nullptr;
    size_t m_Live = 0;
};
MetalTextureRecordPool& GetMetalTextureRecordPool();

// The ID's record, null when it has none.
MetalTextureRecord* FindMetalTextureRecord(TextureID texture);
// The texture under the ID: replaced in an existing record (its settings kept), else in a new one.
void MetalRegisterTexture(TextureID texture, mtl::TextureRef native);
// Releases the texture and the record; the ID leaves the map.
void MetalFreeTextureRecord(TextureID texture);
// One shared 4 × 4 texture under the ID, sampled bilinear and clamped (the camera texture).
void MetalRegisterPlaceholderTexture(TextureID texture);
class GfxDevice;
struct RenderSurfaceBase;
// The surface's ID, or a new one when it has none and there is a texture; the texture goes under it.
TextureID MetalRegisterSurfaceTexture(GfxDevice& device, RenderSurfaceBase* surface, const mtl::TextureRef& native);

// The pixel format of a TextureFormat and the TextureFormat its data is uploaded in.
struct MetalPixelFormatChoice
{
    mtl::PixelFormat pixelFormat;
    int uploadFormat;
};
MetalPixelFormatChoice GetMetalPixelFormat(int textureFormat, bool sRGB);
mtl::PixelFormat GetMetalRenderTextureFormat(int renderTextureFormat, bool sRGB);
// The TextureFormat read back from a pixel format: 4 for RGBA8, 17 half, 20 float, else 14 (BGRA).
int GetReadbackTextureFormat(mtl::PixelFormat format);

// Samplers by settings, made once each.
class MetalSamplerCache
{
public:
    mtl::SamplerStateRef Get(const mtl::Device& device, const MetalSamplerSettings& settings);
    size_t GetCount() const { return m_Samplers.size(); }
    void Clear() { m_Samplers.clear(); }

private:
    std::map<MetalSamplerSettings, mtl::SamplerStateRef> m_Samplers;
};
