#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/SkinningKernels.h"
#include "Runtime/Graphics/Meshes/VertexData.h"

// Submesh topologies.
enum MeshTopology : int32_t
{
    kMeshTopologyTriangles = 0,
    kMeshTopologyTriangleStrip = 1,
    kMeshTopologyQuads = 2,
    kMeshTopologyLines = 3,
    kMeshTopologyLineStrip = 4,
    kMeshTopologyPoints = 5,
};

// Primitives of a topology for an index count; 0 for an unknown topology.
uint32_t GetPrimitiveCountForTopology(int32_t topology, uint32_t indexCount);

// One submesh: its range of the index buffer. The first seven words are the draw range the device
// takes as they stand; the triangle range is where the upload put a triangle-list copy of a strip
// or quads submesh.
struct SubMesh
{
    int32_t topology = kMeshTopologyTriangles;
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    int32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t reserved = 0;
    uint32_t triangleFirstByte = 0;
    uint32_t triangleIndexCount = 0;
    AABB localAABB;
};

struct BoneInfluence
{
    float weight[4] = {};
    int32_t boneIndex[4] = {};
};
static_assert(sizeof(BoneInfluence) == 32);


// A mesh's geometry, reference counted so that the device and skinning can keep reading a block
// while the mesh edits its own private copy. Blocks are made with ORLEN_NEW under kMemVertexData,
// the label the device releases them with.
class SharedMeshData : public ThreadSharedObject
{
public:
    // Empty: one empty submesh, no vertices, no indices.
    SharedMeshData();
    // A deep copy with reference count 1.
    explicit SharedMeshData(const SharedMeshData& source);

    void Release() { ThreadSharedObject::Release(kMemVertexData); }

    uint32_t GetIndexCount() const { return static_cast<uint32_t>(m_IndexBuffer.size() / 2); }
    const uint16_t* GetIndices() const { return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data()); }
    uint16_t* GetIndices() { return reinterpret_cast<uint16_t*>(m_IndexBuffer.data()); }

    VertexData m_VertexData;
    dynamic_array<uint8_t> m_IndexBuffer{kMemVertexData};
    dynamic_array<SubMesh> m_SubMeshes{kMemGeometry};
    dynamic_array<Matrix4x4f> m_BindPose{kMemGeometry};
    dynamic_array<BoneInfluence> m_Skin{kMemGeometry};
    dynamic_array<BoneInfluence2> m_TwoBoneCache{kMemGeometry};
    dynamic_array<uint32_t> m_OneBoneCache{kMemGeometry};

protected:
    ~SharedMeshData() override = default;
};
