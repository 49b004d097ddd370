/*
 * Counts the primitives a submesh draws and builds mesh geometry blocks, either empty with a
 * single submesh or as full copies of another block.
 */
#include "Runtime/Graphics/Meshes/SharedMeshData.h"

uint32_t GetPrimitiveCountForTopology(int32_t topology, uint32_t indexCount)
{
    switch (topology)
    {
        case kMeshTopologyTriangles: return indexCount / 3;
        case kMeshTopologyTriangleStrip: return indexCount >= 2 ? indexCount - 2 : 0;
        // A quad counts as two triangles and leftover indices are dropped: 11 indices give 11 / 4
        // * 2 = 4.
        case kMeshTopologyQuads: return indexCount / 4 * 2;
        case kMeshTopologyLines: return indexCount / 2;
        case kMeshTopologyLineStrip: return indexCount >= 1 ? indexCount - 1 : 0;
        case kMeshTopologyPoints: return indexCount;
        default: return 0;
    }
}

SharedMeshData::SharedMeshData()
{
    m_SubMeshes.push_back(SubMesh());
}

// The base is default-constructed rather than copied, so the new block does not inherit the
// source's reference count.
SharedMeshData::SharedMeshData(const SharedMeshData& source)
    : ThreadSharedObject(),
      m_IndexBuffer(source.m_IndexBuffer),
      m_SubMeshes(source.m_SubMeshes),
      m_BindPose(source.m_BindPose),
      m_Skin(source.m_Skin),
      m_TwoBoneCache(source.m_TwoBoneCache),
      m_OneBoneCache(source.m_OneBoneCache)
{
    m_VertexData.CopyWithChannels(source.m_VertexData, source.m_VertexData.GetChannelMask());
}
