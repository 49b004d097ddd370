/*
 * Makes cube corner points and cooks a cube hull and a two-triangle quad without touching the
 * disk. Each cooking function writes the cooked bytes into a MemoryOutput, reads them back through
 * a MemoryInput to create the mesh, and releases its cooking object. The result is null when
 * cooking fails; otherwise the caller has to release the mesh.
 */
#include "Platform/PhysicsKit/Tests/MeshBuilders.h"
#include <algorithm>
#include <cstring>

namespace physicskit_test
{
uint32_t MemoryInput::read(void* destination, uint32_t count)
{
    // Clamped to the unread rest: with 10 bytes, at = 8 and count = 4, two bytes are copied and 2
    // is returned.
    const size_t n = std::min<size_t>(count, bytes.size() - at);
    if (n != 0)
        std::memcpy(destination, bytes.data() + at, n);
    at += n;
    return static_cast<uint32_t>(n);
}

std::vector<PxVec3> CubeCorners(float half)
{
    std::vector<PxVec3> corners;
    // The three low bits of i choose the signs of x, y and z: i = 5 gives (half, -half, half).
    for (int i = 0; i < 8; ++i)
        corners.push_back(PxVec3((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half));
    return corners;
}

PxConvexMesh* CookCubeHull(PxPhysics& physics, float half)
{
    PxCooking* cooking = PxCreateCooking(PX_PHYSICS_VERSION, physics.getFoundation(), PxCookingParams(physics.getTolerancesScale()));
    const std::vector<PxVec3> corners = CubeCorners(half);
    PxConvexMeshDesc desc;
    desc.points = {static_cast<uint32_t>(corners.size()), sizeof(PxVec3), corners.data()};
    desc.flags = PxConvexFlag::eCOMPUTE_CONVEX;
    MemoryOutput output;
    PxConvexMesh* mesh = nullptr;
    if (cooking->cookConvexMesh(desc, output))
    {
        // The input only refers to output.bytes, so the output has to outlive it.
        MemoryInput input(output.bytes);
        mesh = physics.createConvexMesh(input);
    }
    cooking->release();
    return mesh;
}

PxTriangleMesh* CookQuad(PxPhysics& physics, float size)
{
    PxCooking* cooking = PxCreateCooking(PX_PHYSICS_VERSION, physics.getFoundation(), PxCookingParams(physics.getTolerancesScale()));
    const PxVec3 points[4] = {{0, 0, 0}, {size, 0, 0}, {size, 0, size}, {0, 0, size}};
    // Counter-clockwise seen from above.
    const uint16_t triangles[6] = {0, 2, 1, 0, 3, 2};
    PxTriangleMeshDesc desc;
    desc.points = {4, sizeof(PxVec3), points};
    desc.triangles = {2, 3 * sizeof(uint16_t), triangles};
    desc.flags = PxMeshFlag::e16_BIT_INDICES;
    MemoryOutput output;
    PxTriangleMesh* mesh = nullptr;
    if (cooking->cookTriangleMesh(desc, output))
    {
        MemoryInput input(output.bytes);
        mesh = physics.createTriangleMesh(input);
    }
    cooking->release();
    return mesh;
}
} // namespace physicskit_test
