#pragma once
#include <vector>
#include "Platform/PhysicsKit/PhysicsKit.h"

// Small meshes for the kit's tests, cooked in memory.
namespace physicskit_test
{
using namespace physx;

struct MemoryOutput : PxOutputStream
{
    uint32_t write(const void* source, uint32_t count) override
    {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + count);
        return count;
    }
    std::vector<uint8_t> bytes;
};

struct MemoryInput : PxInputStream
{
    explicit MemoryInput(const std::vector<uint8_t>& bytes_) : bytes(bytes_) {}
    uint32_t read(void* destination, uint32_t count) override;
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

// The corners of a cube of the given half size.
std::vector<PxVec3> CubeCorners(float half);
PxConvexMesh* CookCubeHull(PxPhysics& physics, float half);
// A unit quad in the xz plane facing +y, two triangles: (0,0)-(1,1) split along its diagonal.
PxTriangleMesh* CookQuad(PxPhysics& physics, float size);
} // namespace physicskit_test
