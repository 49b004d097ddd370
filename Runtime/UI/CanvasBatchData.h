#pragma once
// A canvas's batches: what the batch jobs build from the canvas's entries and the drawing reads.
// Draw records, their property blocks, the two device buffers and the vertex declaration persist
// between builds (the buffers only grow); the rest is rebuilt whenever the canvas changes.
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

#include "Runtime/Graphics/Sprites/SpritePropertySheet.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

namespace UI
{
// A draw record's properties, with the view the device and the render loops read them through.
struct CanvasDrawProperties
{
    ShaderPropertyBlock block;
    ShaderPropertyBlockSheet sheet{block};

    CanvasDrawProperties() = default;
    CanvasDrawProperties(const CanvasDrawProperties&) = delete;
    CanvasDrawProperties& operator=(const CanvasDrawProperties&) = delete;
};

// One batch: a run of draw records of one material, or a marker for a nested canvas.
struct CanvasBatch
{
    int32_t nestedCanvasMarker = 0;
    int32_t material = 0; // instance ID
    int32_t firstDrawRecord = 0;
    int32_t drawRecordCount = 0;
};
static_assert(sizeof(CanvasBatch) == 16);

// One draw call: the property block it applies and its range of the canvas buffers.
struct CanvasDrawRecord
{
    CanvasDrawProperties* properties = nullptr; // owned
    DrawBuffersRange range;
};

// The stride of the canvas vertex buffer: a UIVertex.
inline constexpr int32_t kCanvasVertexStride = 60;
// Position, normal, colour, uv0, uv1 and tangent.
inline constexpr uint32_t kCanvasVertexChannels = 159;

struct CanvasBatchData
{
    dynamic_array<CanvasBatch> batches{kMemDynamicArray};
    dynamic_array<CanvasDrawRecord> drawRecords{kMemDynamicArray};
    int32_t drawRecordsInUse = 0;
    MinMaxAABB bounds;
    VertexBuffer* vertexBuffer = nullptr;
    size_t vertexBufferSize = 0;
    IndexBuffer* indexBuffer = nullptr;
    size_t indexBufferSize = 0;
    int32_t vertexStride = kCanvasVertexStride;
    VertexDeclaration* vertexDeclaration = nullptr;
    JobGroupHandle batchJob;
    GeometryJobFence geometryJob = 0;

    CanvasBatchData() = default;
    CanvasBatchData(const CanvasBatchData&) = delete;
    CanvasBatchData& operator=(const CanvasBatchData&) = delete;
};
} // namespace UI
