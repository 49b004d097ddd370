/*
 * Fills the tables that mesh placement samples: a record for each mesh vertex and one for each
 * triangle, with the triangle areas and their sum. Prepare runs it right after resolving the mesh.
 * Both early returns leave the two tables empty, and PlaceOnMesh then answers false.
 */
#include <algorithm>
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Renderers/CullingGeometry.h"
#include "Runtime/Particles/Modules/ShapeModule.h"
#include "Runtime/Particles/ParticleMeshTriangles.h"

// The vertex and triangle tables a mesh shape samples; the triangle list leaves out triangles that
// name a vertex the mesh does not have, so no placement reads past the vertex table.
void ShapeModule::BuildMeshTables()
{
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    if (m_CachedMesh == nullptr)
        return;
    Mesh& mesh = *m_CachedMesh;
    dynamic_array<uint16_t> triangleList(kMemTempAlloc);
    if (!ReadParticleMeshTriangles(mesh, triangleList))
    {
        // Dropping the pointer as well makes GetBounds treat the shape as a single point, in step
        // with the empty tables.
        m_CachedMesh = nullptr;
        return;
    }

    const uint32_t vertexCount = mesh.GetVertexCount();
    // The entries start uninitialised, so the loop below has to write all three fields of every
    // vertex, even when the mesh lacks a channel.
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

    m_Triangles.reserve(triangleList.size() / 3);
    for (uint64_t t = 0; t < triangleList.size(); t += 3)
    {
        const uint16_t* corner = triangleList.data() + t;
        MeshTriangle triangle;
        triangle.area = TriangleArea(m_Vertices[corner[0]].position, m_Vertices[corner[1]].position, m_Vertices[corner[2]].position);
        std::copy(corner, corner + 3, triangle.indices);
        m_TotalArea += triangle.area;
        m_Triangles.push_back(triangle);
    }
    // Largest first lets the running-sum search in PlaceOnMesh stop early: with areas 6, 3 and 1,
    // six picks in ten end at the first entry. The stable sort keeps equal areas in mesh order, so
    // a given seed keeps picking the same triangles.
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const MeshTriangle& x, const MeshTriangle& y) { return x.area > y.area; });
}
