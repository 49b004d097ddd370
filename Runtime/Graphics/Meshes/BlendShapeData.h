#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Names/SharedNameString.h"

struct BlendShapeVertex
{
    Vector3f vertex;
    Vector3f normal;
    Vector3f tangent;
    uint32_t index = 0; // the mesh vertex the offsets apply to
};

// One shape frame: a run of the vertex records.
struct MeshBlendShape
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    bool hasNormals = false;
    bool hasTangents = false;
};

// A named channel: a run of shape frames. The hash is the stored one, never recomputed.
struct MeshBlendShapeChannel
{
    SharedNameString name;
    uint32_t nameHash = 0;
    int32_t frameIndex = 0;
    int32_t frameCount = 0;
};

struct BlendShapeData
{
    dynamic_array<BlendShapeVertex> vertices{kMemGeometry};
    dynamic_array<MeshBlendShape> shapes{kMemGeometry};
    std::vector<MeshBlendShapeChannel> channels;
    dynamic_array<float> fullWeights{kMemGeometry};

    // All four lists emptied.
    void Clear();
    bool IsEmpty() const { return vertices.empty() && shapes.empty() && channels.empty() && fullWeights.empty(); }
    // Every frame's run lies in the vertices, every channel's run in the frames and every vertex
    // record names a vertex below vertexCount.
    bool HasValidRanges(uint32_t vertexCount) const;
};
