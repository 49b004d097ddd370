#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

// What a device learns of one compute kernel's program: where its constant buffers, storage
// buffers, textures and images bind. Filled by GfxDevice::ResolveComputeProgramResources; with
// update an existing table keeps its entries and takes the program's new bindings.
struct ComputeNamedBinding
{
    int32_t nameID = -1;
    int32_t binding = 0;
};

struct ComputeTextureSlot
{
    int32_t nameID = -1;
    int32_t unit = 0;
    int32_t sampler = -1; // -1 none
};

struct ComputeStorageBufferSlot
{
    int32_t nameID = -1;
    int32_t binding = 0;
    ComputeBufferCounter counter;
};

struct ComputeProgramResources
{
    std::vector<ComputeNamedBinding> constantBuffers;
    std::vector<ComputeStorageBufferSlot> storageBuffers;
    // One 8-byte value per storage buffer, kept beside the table: a freshly reflected block gets
    // {4, 0}; an update writes the block's binding into the second half.
    std::vector<std::pair<int32_t, int32_t>> storageBufferValues;
    std::vector<ComputeTextureSlot> textures;
    std::vector<ComputeNamedBinding> images;
};

// A uniform block of the kernel: its name, size in bytes and member uniforms (locations are byte
// offsets).
struct ComputeConstantBufferInfo
{
    int32_t nameID = -1;
    int32_t size = 0;
    std::vector<ComputeUniform> members;
};

struct ComputeConstantBufferList
{
    std::vector<ComputeConstantBufferInfo> buffers;
};

struct ComputeUniformList
{
    std::vector<ComputeUniform> uniforms;
};
