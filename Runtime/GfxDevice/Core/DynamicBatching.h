#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"

// The vertices a dynamic batch reads from one mesh: its channel layout over up to four streams.
// DynamicBatchMeshList also reads its pieces' indices from here, or, for an instance list, the
// instances the installed expander turns into vertices of its templates.
struct BatchVertexSource
{
    VertexChannelLayout layout;
    const uint8_t* streams[4] = {};
    uint32_t strides[4] = {};
    const uint16_t* indices = nullptr;
    const void* instanceTemplates = nullptr;
    const uint32_t* instances = nullptr;
    uint32_t instanceWords = 0;
};

// Instances of a list: 32 bytes each (position, an info word whose top byte picks the template,
// four parameters), expanded to 40-byte vertices (position, info word, texture coordinate, the
// parameters) and 16-bit indices. Set by the layer that owns the templates (tree billboards).
inline constexpr uint32_t kBatchInstanceSize = 32;
inline constexpr uint32_t kBatchInstanceVertexSize = 40;
class IBatchInstanceExpander
{
public:
    virtual ~IBatchInstanceExpander() = default;
    // Writes every instance's template vertices and indices (rebased from firstVertex); answers
    // the number of instances.
    virtual int ExpandInstances(uint8_t* vertices, uint16_t* indices, uint32_t firstVertex, const void* templates, const uint32_t* instances,
                                uint32_t instanceWords) = 0;
};
IBatchInstanceExpander* GetIBatchInstanceExpander();
void SetIBatchInstanceExpander(IBatchInstanceExpander* expander);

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
