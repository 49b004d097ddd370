#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"

// The vertices a dynamic batch reads from one mesh: its channel layout over up to four streams.
// DynamicBatchMeshList also reads its pieces' indices from here.
struct BatchVertexSource
{
    VertexChannelLayout layout;
    const uint8_t* streams[4] = {};
    uint32_t strides[4] = {};
    const uint16_t* indices = nullptr;
};

// A vertex of raw sprite geometry: position, then texture coordinate.
inline constexpr uint32_t kBatchRawVertexSize = 20;

// Transform flag: normals are renormalised after the world matrix (it scales).
inline constexpr uint32_t kBatchNormalizeNormals = 16;

// The batch's own layout for the channels of the mask, packed in channel order in one stream;
// answers the stride.
uint32_t BuildBatchVertexLayout(const VertexChannelLayout& source, uint32_t channelMask, VertexChannelLayout& batchLayout);

// Rebases count indices by (baseVertex - firstVertex); with strip joining and a batch that holds
// vertices already, the previous last index and the first new one come first, and an odd count is
// padded with its last index. Answers the indices written.
uint32_t CopyBatchIndices(uint16_t* destination, const uint16_t* source, uint32_t count, int firstVertex, int baseVertex, bool stripJoin);

// Whether a mesh is small enough to be merged into a dynamic batch.
bool CanDynamicBatchMesh(bool hasIndexData, uint32_t channelMask, uint32_t vertexCount);
