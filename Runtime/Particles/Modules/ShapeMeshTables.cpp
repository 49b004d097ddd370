#include <algorithm>
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Particles/Modules/ShapeModule.h"

// The vertex and triangle tables a mesh shape samples. Triangles that name a vertex the mesh does
// not have are left out, so no placement reads past the vertex table.
void ShapeModule::BuildMeshTables()
{
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    if (m_CachedMesh == nullptr)
        return;
    Mesh& mesh = *m_CachedMesh;
    const uint16_t* indices = mesh.GetSubMeshIndexPointer(0);
    if (indices == nullptr)
    {
        m_CachedMesh = nullptr;
        return;
    }
    const SubMesh& subMesh = mesh.GetSubMesh(0);
    const uint64_t storedIndices = (mesh.GetIndexBuffer().size() - subMesh.firstByte) / 2;
    const uint32_t indexCount = uint32_t(std::min<uint64_t>(subMesh.indexCount, storedIndices));
    dynamic_array<uint16_t> stripTriangles(kMemTempAlloc);
    uint32_t triangleCount = 0;
    if (subMesh.topology == kMeshTopologyTriangles)
    {
        triangleCount = indexCount / 3;
    }
    else if (subMesh.topology == kMeshTopologyTriangleStrip)
    {
        triangleCount = CountTrianglesInStrip(indices, indexCount);
        stripTriangles.resize_uninitialized(uint64_t(triangleCount) * 3);
        ConvertStripToTriangles(indices, indexCount, stripTriangles.data());
        indices = stripTriangles.data();
    }
    else
    {
        m_CachedMesh = nullptr;
        return;
    }

    const uint32_t vertexCount = mesh.GetVertexCount();
    m_Vertices.resize_uninitialized(vertexCount);
    const StrideIterator positions = mesh.GetChannelStrideIterator(kShaderChannelVertex, kChannelFormatFloat, 3);
    const StrideIterator normals = mesh.GetChannelStrideIterator(kShaderChannelNormal, kChannelFormatFloat, 3);
    const StrideIterator colors = mesh.GetChannelStrideIterator(kShaderChannelColor, kChannelFormatColor, 4);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        MeshVertex& vertex = m_Vertices[v];
        vertex.position = positions.pointer != nullptr ? *reinterpret_cast<const Vector3f*>(positions.pointer + uint64_t(v) * positions.stride)
                                                       : Vector3f();
        vertex.normal = normals.pointer != nullptr ? *reinterpret_cast<const Vector3f*>(normals.pointer + uint64_t(v) * normals.stride)
                                                   : Vector3f();
        vertex.color = colors.pointer != nullptr ? *reinterpret_cast<const ColorRGBA32*>(colors.pointer + uint64_t(v) * colors.stride)
                                                 : ColorRGBA32(255, 255, 255, 255);
    }

    m_Triangles.reserve(triangleCount);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint16_t* corner = indices + uint64_t(t) * 3;
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount)
            continue;
        MeshTriangle triangle;
        triangle.area = TriangleArea(m_Vertices[corner[0]].position, m_Vertices[corner[1]].position, m_Vertices[corner[2]].position);
        std::copy(corner, corner + 3, triangle.indices);
        m_TotalArea += triangle.area;
        m_Triangles.push_back(triangle);
    }
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const MeshTriangle& x, const MeshTriangle& y) { return x.area > y.area; });
}
