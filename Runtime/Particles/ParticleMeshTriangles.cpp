/*
 * Turns the first submesh's index buffer into a plain list of index triples. A strip is first
 * expanded into a temporary list, so one loop can check and copy the triangles of either topology.
 */
#include "Runtime/Particles/ParticleMeshTriangles.h"
#include <algorithm>
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/TriangleStrips.h"

bool ReadParticleMeshTriangles(const Mesh& mesh, dynamic_array<uint16_t>& triangles)
{
    triangles.clear();
    const uint16_t* indices = mesh.GetSubMeshIndexPointer(0);
    if (indices == nullptr)
        return false;
    const SubMesh& subMesh = mesh.GetSubMesh(0);
    const uint64_t storedIndices = (mesh.GetIndexBuffer().size() - subMesh.firstByte) / 2;
    // The smaller count wins: with 12 declared indices but 20 bytes left after firstByte, 10 are
    // used, which makes 3 whole triangles of a triangle list.
    const uint32_t indexCount = uint32_t(std::min<uint64_t>(subMesh.indexCount, storedIndices));
    // Declared outside the strip branch because indices points into it during the copy loop.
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
        return false;
    }
    const uint32_t vertexCount = mesh.GetVertexCount();
    triangles.reserve(uint64_t(triangleCount) * 3);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint16_t* corner = indices + uint64_t(t) * 3;
        // One bad corner drops the whole triangle, so the list stays a multiple of three; it can
        // end up empty while the function still returns true.
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount)
            continue;
        for (int k = 0; k < 3; ++k)
            triangles.push_back(corner[k]);
    }
    return true;
}
