// The seeds of the cooked-mesh target: a cooked quad and a cooked cube hull.
#include <fstream>
#include <string>
#include <vector>
#include "Platform/PhysicsKit/DefaultCallbacks.h"

namespace
{
using namespace physx;

struct FileOutput : PxOutputStream
{
    explicit FileOutput(const std::string& path) : out(path, std::ios::binary) {}
    uint32_t write(const void* source, uint32_t count) override
    {
        out.write(static_cast<const char*>(source), count);
        // A stream that failed to open or write stays failed, so later calls return 0 as well.
        return out ? count : 0;
    }
    std::ofstream out;
};
} // namespace

int main(int argc, char** argv)
{
    // Exit codes: 2 for a wrong argument count, 1 when either cooking failed, 0 when both
    // succeeded.
    if (argc != 2)
        return 2;
    const std::string folder = argv[1];
    // A cooking that fails says so in its result.
    PxDefaultAllocator allocator;
    PxQuietErrorCallback errors;
    PxFoundation* foundation = PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors);
    PxCooking* cooking = PxCreateCooking(PX_PHYSICS_VERSION, *foundation, PxCookingParams(PxTolerancesScale()));
    const PxVec3 quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // Two triangles sharing the diagonal from corner 0 to corner 2, both wound so that their
    // normals point up along +y.
    const uint32_t triangles[6] = {0, 2, 1, 0, 3, 2};
    PxTriangleMeshDesc mesh;
    mesh.points = {4, sizeof(PxVec3), quad};
    mesh.triangles = {2, 3 * sizeof(uint32_t), triangles};
    FileOutput meshFile(folder + "/quad.mesh");
    bool written = cooking->cookTriangleMesh(mesh, meshFile);
    std::vector<PxVec3> corners;
    // The low three bits of i pick the signs of x, y and z: i = 5 gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        corners.push_back(PxVec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f));
    PxConvexMeshDesc hull;
    hull.points = {8, sizeof(PxVec3), corners.data()};
    hull.flags = PxConvexFlag::eCOMPUTE_CONVEX;
    FileOutput hullFile(folder + "/cube.hull");
    // The call stands before the && so that the hull is cooked even when the quad failed.
    written = cooking->cookConvexMesh(hull, hullFile) && written;
    // Released before the foundation, whose allocator and error callback the kit's objects rely
    // on.
    cooking->release();
    foundation->release();
    return written ? 0 : 1;
}
