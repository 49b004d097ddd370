#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/GfxDevice/Core/DynamicVBO.h"

// What a geometry job writes into: its pointers into mapped buffer memory and its sizes (bytes
// for mapped buffers, counts for dynamic-buffer jobs).
struct GeometryJobOutput
{
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    uint32_t vertexSizeOrCount = 0;
    uint32_t indexSizeOrCount = 0;
};

// One job of a schedule call; the caller takes the fence from the device's fence allocator first.
struct GeometryJobInstruction
{
    GeometryJobFence fence = 0;
    GeometryJobOutput* output = nullptr;
    JobGroupHandle dependency;
    VertexBuffer* vertexBuffer = nullptr;
    uint32_t vertexOffset = 0;
    uint32_t vertexSize = 0;
    IndexBuffer* indexBuffer = nullptr;
    uint32_t indexOffset = 0;
    uint32_t indexSize = 0;
    uint32_t vertexStride = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

struct GeometryJobEntry
{
    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* indexBuffer = nullptr;
    size_t vertexBytes = 0;
    size_t indexBytes = 0;
    JobGroupHandle group;
    uint32_t dynamicVertexCount = 0;
    uint32_t dynamicIndexCount = 0;
    bool hasDynamicCounts = false;
};

// The device's jobs by fence index, and the dynamic-buffer chunk the jobs of one call share.
struct GeometryJobTable
{
    std::vector<GeometryJobEntry> entries;
    DynamicVBOChunkHandle chunk;
    bool hasChunkState = false;
};
