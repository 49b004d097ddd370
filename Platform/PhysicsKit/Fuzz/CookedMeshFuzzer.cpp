// The cooked-mesh readers on any bytes: each gives a mesh or null, and a mesh it gives is one a
// ray can be cast at.
#include <cstring>
#include "Platform/PhysicsKit/DefaultCallbacks.h"

namespace
{
using namespace physx;

// Serves the bytes in place without copying them, so the data must outlive the stream.
struct BytesInput : PxInputStream
{
    BytesInput(const uint8_t* data_, size_t size_) : data(data_), size(size_) {}
    uint32_t read(void* destination, uint32_t count) override
    {
        // Never reads past the end: with 10 bytes and at = 8, a request for 4 returns 2 and the
        // next returns 0. Since at never exceeds size, the subtraction cannot wrap.
        const size_t n = count < size - at ? count : size - at;
        if (n != 0)
            std::memcpy(destination, data + at, n);
        at += n;
        return static_cast<uint32_t>(n);
    }
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

PxPhysics& Physics()
{
    // Function statics, because only one foundation may exist: the first input builds them in this
    // order and later ones reuse them.
    static PxDefaultAllocator allocator;
    static PxQuietErrorCallback errors;
    static PxFoundation* foundation = PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors);
    static PxPhysics* physics = PxCreateBasePhysics(PX_PHYSICS_VERSION, *foundation, PxTolerancesScale(), false, nullptr);
    return *physics;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PxPhysics& physics = Physics();
    BytesInput triangles(data, size);
    if (PxTriangleMesh* mesh = physics.createTriangleMesh(triangles))
    {
        PxRaycastHit hit;
        const PxBounds3 bounds = mesh->getLocalBounds();
        // Starts one unit above the top of the bounds and points down through their centre. Asking
        // for eUV also exercises the barycentric code.
        PxGeometryQuery::raycast(bounds.getCenter() + PxVec3(0.0f, bounds.getExtents().y + 1.0f, 0.0f), PxVec3(0, -1, 0),
                                 PxTriangleMeshGeometry(mesh), PxTransform(PxVec3(0.0f)), 1e6f, PxHitFlag::eUV, 1, &hit);
        mesh->release();
    }
    // A fresh stream, since the first reader has moved its own position. The same bytes are tried
    // as both formats.
    BytesInput convex(data, size);
    if (PxConvexMesh* mesh = physics.createConvexMesh(convex))
    {
        PxRaycastHit hit;
        PxGeometryQuery::raycast(PxVec3(0.0f, 1e3f, 0.0f), PxVec3(0, -1, 0), PxConvexMeshGeometry(mesh), PxTransform(PxVec3(0.0f)), 1e6f, 0, 1,
                                 &hit);
        mesh->release();
    }
    return 0;
}
