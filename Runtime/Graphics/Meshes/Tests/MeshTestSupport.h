/*
 * Gives mesh tests an owning handle for a real Mesh object and helpers that turn its
 * pointer-and-count calls into std::vector values. Positions go in through SetPositions and come
 * back through PositionsOf, so whole vectors can be compared. The index readers fill a temporary
 * dynamic_array, then copy it out.
 */
#pragma once
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

// A registered mesh destroyed with the owner.
class TestMesh
{
public:
    TestMesh() : m_Mesh(static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault))) {}
    ~TestMesh() { DestroyObject(m_Mesh); }
    // Two handles on one mesh would destroy it twice.
    TestMesh(const TestMesh&) = delete;
    TestMesh& operator=(const TestMesh&) = delete;
    Mesh* operator->() const { return m_Mesh; }
    Mesh& operator*() const { return *m_Mesh; }
    Mesh* get() const { return m_Mesh; }

private:
    Mesh* m_Mesh;
};

// Vertex 8 gets (1, 1, 2): x wraps at 7 and y counts full rows.
inline std::vector<Vector3f> GridPositions(uint32_t count)
{
    std::vector<Vector3f> positions;
    for (uint32_t i = 0; i < count; ++i)
        positions.emplace_back(static_cast<float>(i % 7), static_cast<float>(i / 7), static_cast<float>(i % 3));
    return positions;
}

inline void SetPositions(Mesh& mesh, const std::vector<Vector3f>& positions)
{
    mesh.SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
}

inline std::vector<Vector3f> PositionsOf(const Mesh& mesh)
{
    // Sized first, because ExtractVertices gets a bare pointer without a length.
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.ExtractVertices(positions.data());
    return positions;
}

inline std::vector<uint32_t> TrianglesOf(const Mesh& mesh)
{
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles);
    return std::vector<uint32_t>(triangles.begin(), triangles.end());
}

inline std::vector<uint32_t> IndicesOf(const Mesh& mesh, uint32_t subMesh)
{
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh.GetIndices(indices, subMesh);
    return std::vector<uint32_t>(indices.begin(), indices.end());
}
