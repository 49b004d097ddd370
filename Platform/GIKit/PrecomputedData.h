#pragma once
#include <cstddef>
#include <cstdint>

namespace Enlighten
{
// The precomputed data the kit runs on, as the engine's readers hand it over: objects of a fixed
// header and data blocks, each block a type, a second word and its bytes (from Geo::AlignedMalloc,
// 16-byte aligned). The bytes are the kit's; the engine only frames them.
struct DataBlock
{
    int16_t type = 0;
    int16_t secondWord = 0;
    int32_t length = 0;
    void* data = nullptr; // null for a skipped block or one without bytes
};

// Every stored kit object starts with this magic, then the kind's version.
inline constexpr uint32_t kPrecomputedObjectMagic = 0xAD105174u;

template<int Version, size_t HeaderBytes, size_t BlockCount>
struct PrecomputedObject
{
    static constexpr int32_t kVersion = Version;
    static constexpr size_t kHeaderBytes = HeaderBytes;
    static constexpr size_t kBlockCount = BlockCount;
    uint8_t header[HeaderBytes] = {};
    DataBlock blocks[BlockCount];
};

// A system's input workspace: block 0 the precomputed input points, block 3 the projected points.
struct InputWorkspace : PrecomputedObject<15, 16, 6>
{
    DataBlock& InputWorkspacePrecomp() { return blocks[0]; }
    DataBlock& ProjectedPointData() { return blocks[3]; }
};

// A system's albedo workspace: the header holds the system's GUID; block 0 the material runs,
// block 1 the material GUIDs.
struct TextureAlbedoWorkspaceMaterialData : PrecomputedObject<3, 16, 2>
{
    DataBlock& MaterialRuns() { return blocks[0]; }
    DataBlock& MaterialGuids() { return blocks[1]; }
};

// A system's radiosity core: the header is its metadata, block 0 the radiosity precompute.
struct RadSystemCore : PrecomputedObject<32, 48, 3>
{
    DataBlock& RadiosityPrecomp() { return blocks[0]; }
};

// A probe set's radiosity core, its blocks in stored order: the probe-set precompute, the entire
// probe-set precompute, the interpolation data, one unnamed block and the debug data.
struct RadProbeSetCore : PrecomputedObject<27, 128, 5>
{
    DataBlock& ProbeSetPrecomp() { return blocks[0]; }
    DataBlock& EntireProbeSetPrecomp() { return blocks[1]; }
    DataBlock& InterpolationData() { return blocks[2]; }
    DataBlock& ProbeSetDebugData() { return blocks[4]; }
};

// A system's visibility data: one byte block.
struct PrecomputedVisibilityData
{
    int32_t length = 0;
    void* data = nullptr;
};

// The kit's byte-order step after reading; stored data is native, so no conversion is asked.
enum ByteOrderConversion : int32_t
{
    kConvertNone = 0,
};

// The objects and their block buffers are the kit's allocations.
template<class Object>
void ConvertEndian(ByteOrderConversion, Object&)
{
}

template<class Object>
Object* NewPrecomputedObject();
template<class Object>
void ReleasePrecomputedObject(Object* object);
void ReleaseVisibilityData(PrecomputedVisibilityData* data);
} // namespace Enlighten

#include "Platform/GIKit/PrecomputedData.inl"
