/*
 * Ties engine texture ids to Metal textures and turns engine format and sampler settings into
 * Metal's. Each registered id maps, through TextureIdMap, to the address of a record taken from a
 * pooled allocator; registering again replaces the texture inside that record, and freeing takes
 * the id out of the map before the record goes back. Samplers are built on first request and
 * cached by their settings. The remaining functions are lookups on formats and surfaces.
 */
#include "Runtime/GfxDevice/metal/MetalTextures.h"
#include <cstdio>
#include <cstring>
#include <new>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/MetalContext.h"

// A fixed-size chunk of record cells with its own free list, threaded through the unused cells.
// Indices are single bytes and 255 ends the list, so kRecordsPerBlock must not exceed 255.
struct MetalTextureRecordPool::Block
{
    // A free cell holds the index of the next free one in its first byte (255: none).
    alignas(MetalTextureRecord) unsigned char cells[kRecordsPerBlock][sizeof(MetalTextureRecord)];
    Block* next;
    uint8_t firstFree;
    uint8_t freeCount;

    MetalTextureRecord* Cell(int index) { return reinterpret_cast<MetalTextureRecord*>(cells[index]); }
    // A plain address range test, which lets Free find the block of a record without a back
    // pointer in the record.
    bool Owns(const MetalTextureRecord* record) const
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(record);
        const auto* first = reinterpret_cast<const unsigned char*>(&cells);
        return bytes >= first && bytes < first + sizeof(cells);
    }
};
// Allocate requests kBlockBytes, not sizeof(Block), so a larger record or more cells per block
// must still fit.
static_assert(sizeof(MetalTextureRecordPool::Block) <= MetalTextureRecordPool::kBlockBytes);

MetalTextureRecordPool::~MetalTextureRecordPool()
{
    for (Block* block = m_First; block != nullptr;)
    {
        Block* next = block->next;
        ORLEN_FREE(kMemGfxDevice, block);
        block = next;
    }
}

// Looks for room in the block last allocated from, then the one last freed into, then along the
// whole list, and adds a block only when all are full. The record's address stays fixed until
// Free, which the id map depends on.
MetalTextureRecord* MetalTextureRecordPool::Allocate()
{
    Block* block = m_LastAllocated != nullptr && m_LastAllocated->freeCount > 0 ? m_LastAllocated : nullptr;
    if (block == nullptr && m_LastFreed != nullptr && m_LastFreed->freeCount > 0)
        block = m_LastFreed;
    for (Block* candidate = m_First; block == nullptr && candidate != nullptr; candidate = candidate->next)
        if (candidate->freeCount > 0)
            block = candidate;
    if (block == nullptr)
    {
        void* memory = ORLEN_MALLOC_ALIGNED(kMemGfxDevice, kBlockBytes, alignof(Block));
        block = static_cast<Block*>(memory);
        block->next = nullptr;
        block->firstFree = 0;
        block->freeCount = kRecordsPerBlock;
        // Chains the cells in order: cell 0 holds 1, cell 1 holds 2, and the last holds 255.
        for (int i = 0; i < kRecordsPerBlock; ++i)
            block->cells[i][0] = uint8_t(i + 1 < kRecordsPerBlock ? i + 1 : 255);
        // New blocks go to the end of the list, so the search from m_First meets older blocks
        // first.
        Block** tail = &m_First;
        while (*tail != nullptr)
            tail = &(*tail)->next;
        *tail = block;
    }
    m_LastAllocated = block;
    const int index = block->firstFree;
    // The link must be read before the record is constructed, because the constructor may
    // overwrite the cell's first byte.
    block->firstFree = block->cells[index][0];
    --block->freeCount;
    ++m_Live;
    MetalTextureRecord* record = new (block->Cell(index)) MetalTextureRecord();
    // Starts the settings bytes at zero, whatever the cell held before; GetSamplerSettings copies
    // these same 8 bytes.
    std::memset(record->reserved, 0, 8);
    return record;
}

// Null and records that belong to no block are ignored. An emptied block stays in the list for
// reuse until the pool is destroyed.
void MetalTextureRecordPool::Free(MetalTextureRecord* record)
{
    if (record == nullptr)
        return;
    Block* block = m_LastFreed != nullptr && m_LastFreed->Owns(record) ? m_LastFreed : nullptr;
    for (Block* candidate = m_First; block == nullptr && candidate != nullptr; candidate = candidate->next)
        if (candidate->Owns(record))
            block = candidate;
    if (block == nullptr)
        return;
    // The destructor runs while the record is still intact; the free link written next reuses its
    // first byte.
    record->~MetalTextureRecord();
    const int index = int((reinterpret_cast<unsigned char*>(record) - reinterpret_cast<unsigned char*>(&block->cells)) / sizeof(MetalTextureRecord));
    // The freed cell becomes the head of the list: freeing cell 5 while firstFree is 9 stores 9 in
    // cell 5 and sets firstFree to 5, so the block's next allocation takes cell 5.
    block->cells[index][0] = block->firstFree;
    block->firstFree = uint8_t(index);
    ++block->freeCount;
    --m_Live;
    m_LastFreed = block;
}

size_t MetalTextureRecordPool::GetBlockCount() const
{
    size_t count = 0;
    for (const Block* block = m_First; block != nullptr; block = block->next)
        ++count;
    return count;
}

namespace
{
MetalTextureRecordPool* s_RecordPool = nullptr;

void CreateRecordPool(void*)
{
    // The start-up list and GetMetalTextureRecordPool can both get here, in either order, so an
    // existing pool is kept.
    if (s_RecordPool == nullptr)
        s_RecordPool = new MetalTextureRecordPool();
}

void DestroyRecordPool(void*)
{
    delete s_RecordPool;
    s_RecordPool = nullptr;
}

InitCleanupRegistration s_RecordPoolRegistration(&CreateRecordPool, &DestroyRecordPool, 0);
}

MetalTextureRecordPool& GetMetalTextureRecordPool()
{
    // Programs that never ran the start-up list (tests) get the pool on first use.
    CreateRecordPool(nullptr);
    return *s_RecordPool;
}

MetalSamplerSettings GetSamplerSettings(const MetalTextureRecord& record)
{
    MetalSamplerSettings settings;
    std::memcpy(settings.data(), record.reserved, 8);
    return settings;
}

// The map stores the record's address as an integer. Id 0 and a map not yet initialized both give
// null, so callers must test the result.
MetalTextureRecord* FindMetalTextureRecord(TextureID texture)
{
    return texture != 0 && TextureIdMap::IsInitialized() ? reinterpret_cast<MetalTextureRecord*>(TextureIdMap::Query(texture)) : nullptr;
}

// Takes over the native texture, which may be null. Id 0 is ignored.
void MetalRegisterTexture(TextureID texture, mtl::TextureRef native)
{
    if (texture == 0)
        return;
    TextureIdMap::Initialize();
    if (MetalTextureRecord* record = FindMetalTextureRecord(texture))
    {
        // Only the texture changes: the record keeps its address and its filter, wrap and
        // anisotropy settings.
        record->texture = std::move(native);
        return;
    }
    MetalTextureRecord* record = GetMetalTextureRecordPool().Allocate();
    record->texture = std::move(native);
    TextureIdMap::Update(texture, reinterpret_cast<intptr_t>(record));
}

void MetalFreeTextureRecord(TextureID texture)
{
    MetalTextureRecord* record = FindMetalTextureRecord(texture);
    if (record == nullptr)
        return;
    // The id goes first, so a lookup cannot reach a record that has been returned to the pool.
    TextureIdMap::Remove(texture);
    GetMetalTextureRecordPool().Free(record);
}

void MetalRegisterPlaceholderTexture(TextureID texture)
{
    // One 4 by 4 texture serves all placeholder ids. It is made on the first call that finds a
    // device; before that the ids are registered with a null texture.
    static mtl::TextureRef placeholder;
    const mtl::DeviceRef& device = GetMetalContext().device;
    if (placeholder == nullptr && device != nullptr)
        placeholder = device->NewTextureWithDescriptor(mtl::TextureDescriptor::Texture2D(mtl::PixelFormatBGRA8Unorm, 4, 4, false));
    MetalRegisterTexture(texture, placeholder);
    if (MetalTextureRecord* record = FindMetalTextureRecord(texture))
    {
        record->filterMode = 1;
        record->wrapMode = 1;
        record->anisoLevel = 1;
        record->flags = 0;
    }
}

// Reuses the surface's id, or creates one when there is a native texture to register. With
// neither, the result is 0. A new id is only returned, not written to the surface, so the caller
// must keep it.
TextureID MetalRegisterSurfaceTexture(GfxDevice& device, RenderSurfaceBase* surface, const mtl::TextureRef& native)
{
    TextureID id = surface != nullptr ? surface->textureID : 0;
    if (id == 0 && native != nullptr)
        id = device.CreateTextureID();
    if (id != 0)
        MetalRegisterTexture(id, native);
    return id;
}

// Pairs the Metal format with the engine format number it stands for, which can differ from the
// request: 3, 5 and 8 come back as 4, and 2 as 13. The sRGB flag matters only where pick is used;
// 17 gives RGBA16Float either way. Unknown formats return Invalid with their own number.
MetalPixelFormatChoice GetMetalPixelFormat(int format, bool sRGB)
{
    auto pick = [sRGB](mtl::PixelFormat linear, mtl::PixelFormat srgb) { return sRGB ? srgb : linear; };
    switch (format)
    {
        case 1: return {mtl::PixelFormatA8Unorm, 1};
        case 2: return {mtl::PixelFormatABGR4Unorm, 13};
        case 3:
        case 4:
        case 5:
        case 8: return {pick(mtl::PixelFormatRGBA8Unorm, mtl::PixelFormatRGBA8Unorm_sRGB), 4};
        case 6:
        case 20: return {mtl::PixelFormatRGBA32Float, format};
        case 7: return {mtl::PixelFormatB5G6R5Unorm, 7};
        case 9: return {mtl::PixelFormatR16Unorm, 9};
        case 13: return {mtl::PixelFormatABGR4Unorm, 13};
        case 14: return {pick(mtl::PixelFormatBGRA8Unorm, mtl::PixelFormatBGRA8Unorm_sRGB), 14};
        case 15: return {mtl::PixelFormatR16Float, 15};
        case 16: return {mtl::PixelFormatRG16Float, 16};
        case 17: return {mtl::PixelFormatRGBA16Float, 17};
        case 18: return {mtl::PixelFormatR32Float, 18};
        case 19: return {mtl::PixelFormatRG32Float, 19};
        case 30: return {pick(mtl::PixelFormatPVRTC_RGB_2BPP, mtl::PixelFormatPVRTC_RGB_2BPP_sRGB), 30};
        case 31: return {pick(mtl::PixelFormatPVRTC_RGBA_2BPP, mtl::PixelFormatPVRTC_RGBA_2BPP_sRGB), 31};
        case 32: return {pick(mtl::PixelFormatPVRTC_RGB_4BPP, mtl::PixelFormatPVRTC_RGB_4BPP_sRGB), 32};
        case 33: return {pick(mtl::PixelFormatPVRTC_RGBA_4BPP, mtl::PixelFormatPVRTC_RGBA_4BPP_sRGB), 33};
        case 41: return {mtl::PixelFormatEAC_R11Unorm, 41};
        case 42: return {mtl::PixelFormatEAC_R11Snorm, 42};
        case 43: return {mtl::PixelFormatEAC_RG11Unorm, 43};
        case 44: return {mtl::PixelFormatEAC_RG11Snorm, 44};
        case 45: return {pick(mtl::PixelFormatETC2_RGB8, mtl::PixelFormatETC2_RGB8_sRGB), 45};
        case 46: return {pick(mtl::PixelFormatETC2_RGB8A1, mtl::PixelFormatETC2_RGB8A1_sRGB), 46};
        case 47: return {pick(mtl::PixelFormatEAC_RGBA8, mtl::PixelFormatEAC_RGBA8_sRGB), 47};
        default: return {mtl::PixelFormatInvalid, format};
    }
}

// Render textures have their own numbering: 4 is B5G6R5 here but RGBA8 in GetMetalPixelFormat, so
// the two must not be mixed. Numbers without a case, such as 1 and 3, give Invalid.
mtl::PixelFormat GetMetalRenderTextureFormat(int format, bool sRGB)
{
    switch (format)
    {
        case 0:
        case 20: return sRGB ? mtl::PixelFormatBGRA8Unorm_sRGB : mtl::PixelFormatBGRA8Unorm;
        case 2: return mtl::PixelFormatRGBA16Float;
        case 4: return mtl::PixelFormatB5G6R5Unorm;
        case 5: return mtl::PixelFormatABGR4Unorm;
        case 6: return mtl::PixelFormatA1BGR5Unorm;
        case 7: return sRGB ? mtl::PixelFormatRGBA8Unorm_sRGB : mtl::PixelFormatRGBA8Unorm;
        case 8: return mtl::PixelFormatRGB10A2Unorm;
        case 9: return mtl::PixelFormatRG11B10Float;
        case 11: return mtl::PixelFormatRGBA32Float;
        case 12: return mtl::PixelFormatRG32Float;
        case 13: return mtl::PixelFormatRG16Float;
        case 14: return mtl::PixelFormatR32Float;
        case 15: return mtl::PixelFormatR16Float;
        case 16: return sRGB ? mtl::PixelFormatR8Unorm_sRGB : mtl::PixelFormatR8Unorm;
        case 17: return mtl::PixelFormatRGBA32Uint;
        case 18: return mtl::PixelFormatRG32Uint;
        case 19: return mtl::PixelFormatR32Uint;
        default: return mtl::PixelFormatInvalid;
    }
}

// The results use GetMetalPixelFormat's numbering: 4, 17 and 20 name the same formats there.
// Everything else, BGRA8 included, reads back as 14.
int GetReadbackTextureFormat(mtl::PixelFormat format)
{
    switch (format)
    {
        case mtl::PixelFormatRGBA8Unorm:
        case mtl::PixelFormatRGBA8Unorm_sRGB: return 4;
        case mtl::PixelFormatRGBA16Float: return 17;
        case mtl::PixelFormatRGBA32Float: return 20;
        default: return 14;
    }
}

mtl::SamplerStateRef MetalSamplerCache::Get(const mtl::Device& device, const MetalSamplerSettings& settings)
{
    if (auto found = m_Samplers.find(settings); found != m_Samplers.end())
        return found->second;
    // Bytes 4, 5 and 6 carry filter, wrap and anisotropy. For example 2, 0, 20 gives linear
    // filtering within and between mips, repeat addressing and an anisotropy of 16.
    const int filter = settings[4], wrap = settings[5], aniso = settings[6];
    mtl::SamplerDescriptor descriptor;
    descriptor.minFilter = descriptor.magFilter = filter == 0 ? mtl::SamplerMinMagFilterNearest : mtl::SamplerMinMagFilterLinear;
    // Filter 1 is smooth within a mip level but still picks the nearest level; only 2 blends
    // between levels.
    descriptor.mipFilter = filter == 2 ? mtl::SamplerMipFilterLinear : mtl::SamplerMipFilterNearest;
    // Zero leaves the descriptor's default, and larger values are capped at 16, the most Metal
    // accepts.
    if (aniso != 0)
        descriptor.maxAnisotropy = uint64_t(aniso > 16 ? 16 : aniso);
    const mtl::SamplerAddressMode address = wrap == 0 ? mtl::SamplerAddressModeRepeat : mtl::SamplerAddressModeClampToEdge;
    descriptor.rAddressMode = descriptor.tAddressMode = descriptor.sAddressMode = address;
    char label[48];
    std::snprintf(label, sizeof(label), "Sampler_flt%i_wrap%i", filter, wrap);
    descriptor.label = label;
    mtl::SamplerStateRef sampler = device.NewSamplerStateWithDescriptor(descriptor);
    m_Samplers.emplace(settings, sampler);
    return sampler;
}

// Does not test colorSurface, so a depth surface reports the format of its main texture. Invalid
// means no storage or no texture.
mtl::PixelFormat MetalSurfaceColorFormat(const RenderSurfaceBase* surface)
{
    if (!HasStorageMetal(surface))
        return mtl::PixelFormatInvalid;
    const auto* metal = static_cast<const RenderSurfaceMetal*>(surface);
    return metal->texture != nullptr ? metal->texture->GetPixelFormat() : mtl::PixelFormatInvalid;
}

mtl::PixelFormat MetalSurfaceStencilFormat(const RenderSurfaceBase* surface)
{
    // The second texture counts as stencil only on a depth surface, so a color surface gives
    // Invalid even when it has one.
    if (!HasStorageMetal(surface) || surface->colorSurface)
        return mtl::PixelFormatInvalid;
    const auto* metal = static_cast<const RenderSurfaceMetal*>(surface);
    return metal->secondTexture != nullptr ? metal->secondTexture->GetPixelFormat() : mtl::PixelFormatInvalid;
}
