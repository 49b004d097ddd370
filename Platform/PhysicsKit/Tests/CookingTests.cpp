/*
 * Checks cooking and loading as a round trip: descriptions are cooked into bytes in memory, and
 * meshes are created from those bytes and inspected. The same bytes, damaged in different ways,
 * must be refused with an error. The last test runs without the fixture, because it creates and
 * releases the foundation itself while switching injected faults on and off.
 */
#include <gtest/gtest.h>
#include "Platform/PhysicsKit/KitTestHooks.h"
#include "Platform/PhysicsKit/Tests/KitFixture.h"
#include "Platform/PhysicsKit/Tests/MeshBuilders.h"

namespace physicskit_test
{
namespace
{
using Cooking = KitTest;

// Returns the cooked bytes of a triangle mesh. A failed cook is recorded with EXPECT, since ASSERT
// cannot be used in a function that returns a value, so the caller still receives whatever was
// written.
std::vector<uint8_t> CookTriangles(PxPhysics& physics, const std::vector<PxVec3>& points, const std::vector<uint32_t>& indices, uint16_t flags)
{
    PxCooking* cooking = PxCreateCooking(PX_PHYSICS_VERSION, physics.getFoundation(), PxCookingParams(physics.getTolerancesScale()));
    PxTriangleMeshDesc desc;
    desc.points = {static_cast<uint32_t>(points.size()), sizeof(PxVec3), points.data()};
    desc.triangles = {static_cast<uint32_t>(indices.size() / 3), 3 * sizeof(uint32_t), indices.data()};
    desc.flags = flags;
    MemoryOutput output;
    EXPECT_TRUE(cooking->cookTriangleMesh(desc, output));
    cooking->release();
    return output.bytes;
}

TEST_F(Cooking, TrianglesKeepTheirSourceIndexWhenDegenerateOnesAreDroppedAndFlippingReversesWinding)
{
    // The first three used by triangle 2 (vertices 0, 1 and 3) lie on the x axis, which is why it
    // has no area although its indices differ.
    const std::vector<PxVec3> points{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {2, 0, 0}};
    // Triangle 1 repeats a vertex and triangle 2 has no area: the mesh keeps triangles 0 and 3.
    const std::vector<uint32_t> indices{0, 2, 1, 0, 0, 1, 0, 1, 3, 1, 2, 3};
    for (const bool flip : {false, true})
    {
        const std::vector<uint8_t> bytes = CookTriangles(*physics, points, indices, flip ? PxMeshFlag::eFLIPNORMALS : 0);
        MemoryInput input(bytes);
        PxTriangleMesh* mesh = physics->createTriangleMesh(input);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->getNbTriangles(), 2u);
        // The remap goes from a cooked triangle to its source index, so the second kept triangle
        // still answers as 3.
        EXPECT_EQ(mesh->getTrianglesRemap()[0], 0u);
        EXPECT_EQ(mesh->getTrianglesRemap()[1], 3u);
        const uint32_t* t = static_cast<const uint32_t*>(mesh->getTriangles());
        // Flipping swaps the last two indices. For (0, 2, 1) the edges run along z and then x,
        // whose cross product points to +y; (0, 1, 2) points to -y.
        EXPECT_EQ(std::vector<uint32_t>(t, t + 3), flip ? (std::vector<uint32_t>{0, 1, 2}) : (std::vector<uint32_t>{0, 2, 1}));
        // Facing up unflipped, so a ray from above hits it only then.
        PxRaycastHit hit;
        // The ray comes down at (0.2, 0.2), inside the first triangle. Without a double-sided flag
        // a triangle is hit from its front alone, so the flipped mesh gives no hit.
        EXPECT_EQ(PxGeometryQuery::raycast(PxVec3(0.2f, 1, 0.2f), PxVec3(0, -1, 0), PxTriangleMeshGeometry(mesh), PxTransform(PxVec3(0.0f)), 5.0f,
                                           PxHitFlag::eDISTANCE, 1, &hit),
                  flip ? 0u : 1u);
        mesh->release();
    }
}

TEST_F(Cooking, AConvexHullOfACubeHasSixFacesAndItsVolumeAsMass)
{
    std::vector<PxVec3> points = CubeCorners(0.5f);
    points.push_back(PxVec3(0.0f)); // inside: not a hull vertex
    PxCooking* cooking = PxCreateCooking(PX_PHYSICS_VERSION, *foundation, PxCookingParams(physics->getTolerancesScale()));
    PxConvexMeshDesc desc;
    desc.points = {static_cast<uint32_t>(points.size()), sizeof(PxVec3), points.data()};
    desc.flags = PxConvexFlag::eCOMPUTE_CONVEX;
    MemoryOutput output;
    ASSERT_TRUE(cooking->cookConvexMesh(desc, output));
    MemoryInput input(output.bytes);
    PxConvexMesh* hull = physics->createConvexMesh(input);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getNbVertices(), 8u);
    // Coplanar triangles are merged: six square faces rather than twelve triangles.
    EXPECT_EQ(hull->getNbPolygons(), 6u);
    float mass = 0.0f;
    PxMat33 inertia;
    PxVec3 center;
    hull->getMassInformation(mass, inertia, center);
    // The mass is reckoned at unit density, so it equals the volume of a cube of side 1.
    EXPECT_NEAR(mass, 1.0f, 1e-4f);
    EXPECT_NEAR(center.magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(inertia.column0.x, 1.0f / 6.0f, 1e-4f) << "a unit cube's moment is 1/6";
    EXPECT_NEAR(inertia.column1.x, 0.0f, 1e-5f);
    hull->release();

    // Points on a plane span no volume.
    const std::vector<PxVec3> flat{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    // Replaces just the points; the flag that asks for a hull stays set from the first cook.
    desc.points = {4, sizeof(PxVec3), flat.data()};
    MemoryOutput nothing;
    // Starting from success means the check below passes only if the cook wrote a failure reason.
    PxConvexMeshCookingResult::Enum why = PxConvexMeshCookingResult::eSUCCESS;
    EXPECT_FALSE(cooking->cookConvexMesh(desc, nothing, &why));
    EXPECT_EQ(why, PxConvexMeshCookingResult::eZERO_AREA_TEST_FAILED);
    cooking->release();
}

TEST_F(Cooking, BytesThatAreNotOurFormatGiveNoMesh)
{
    // A one-triangle mesh that loads correctly is the base, and each non-empty case damages it in
    // one way, so a refusal can be traced to that damage.
    const std::vector<uint8_t> good = CookTriangles(*physics, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1}, 0);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases{{"empty", {}}, {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 4)}};
    std::vector<uint8_t> corrupt = good;
    // One changed bit leaves the length and the leading bytes as they were, so neither gives the
    // damage away.
    corrupt.back() ^= 0x40;
    cases.push_back({"checksum", corrupt});
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    cases.push_back({"magic", badMagic});
    std::vector<uint8_t> tooMany = good;
    tooMany[8] = 0xFF; // the vertex count's low byte: sizes no longer match the payload
    cases.push_back({"counts", tooMany});
    for (const Case& c : cases)
    {
        // Without this, a report left by an earlier case would satisfy the error check for the
        // current one.
        errors.reports.clear();
        MemoryInput input(c.bytes);
        EXPECT_EQ(physics->createTriangleMesh(input), nullptr) << c.name;
        EXPECT_TRUE(errors.has(PxErrorCode::eINVALID_PARAMETER)) << c.name;
    }
    // Triangle bytes are not a convex mesh either.
    MemoryInput input(good);
    EXPECT_EQ(physics->createConvexMesh(input), nullptr);
    // The failed convex load has already used the first input, so a new one is opened on the same
    // bytes. Loading them now shows that the bytes were sound and only the mesh kind was wrong.
    MemoryInput again(good);
    PxTriangleMesh* mesh = physics->createTriangleMesh(again);
    ASSERT_NE(mesh, nullptr);
    mesh->release();
}

TEST(KitStartUp, InjectedFaultsMakeFoundationSdkExtensionsAndCookingFail)
{
    // The foundation is given both objects by reference, so they are declared first and outlive
    // it.
    CountingAllocator allocator;
    RecordingErrors errors;
    physicskit::KitFaults faults;
    faults.failFoundation = true;
    // The faults apply to the whole process and stay until replaced. Any left set at the end would
    // make later tests fail.
    physicskit::SetKitFaultsForTesting(faults);
    EXPECT_EQ(PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors), nullptr);
    // Starting from a fresh value clears the foundation fault, so the next creation succeeds while
    // the other three faults are armed.
    faults = physicskit::KitFaults();
    faults.failPhysics = faults.failExtensions = faults.failCooking = true;
    physicskit::SetKitFaultsForTesting(faults);
    PxFoundation* foundation = PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors);
    ASSERT_NE(foundation, nullptr);
    EXPECT_EQ(PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors), nullptr) << "one foundation per process";
    EXPECT_EQ(PxCreateBasePhysics(PX_PHYSICS_VERSION, *foundation, PxTolerancesScale(), false, nullptr), nullptr);
    EXPECT_EQ(PxCreateCooking(PX_PHYSICS_VERSION, *foundation, PxCookingParams(PxTolerancesScale())), nullptr);
    // With the faults cleared, the wrong version number is the only thing left that can make the
    // next call fail.
    physicskit::SetKitFaultsForTesting(physicskit::KitFaults());
    EXPECT_EQ(PxCreateBasePhysics(PX_PHYSICS_VERSION + 1, *foundation, PxTolerancesScale(), false, nullptr), nullptr);
    EXPECT_TRUE(errors.has(PxErrorCode::eINVALID_PARAMETER)) << "a version mismatch is reported";
    PxPhysics* physics = PxCreateBasePhysics(PX_PHYSICS_VERSION, *foundation, PxTolerancesScale(), false, nullptr);
    ASSERT_NE(physics, nullptr);
    // Only the extensions fault remains set in this local copy, so the failure below comes from
    // that one.
    faults.failPhysics = faults.failCooking = false;
    physicskit::SetKitFaultsForTesting(faults);
    EXPECT_FALSE(PxInitExtensions(*physics));
    physicskit::SetKitFaultsForTesting(physicskit::KitFaults());
    EXPECT_TRUE(PxInitExtensions(*physics));
    // Teardown runs in reverse order of creation: extensions, physics, then foundation. The
    // allocation count is meaningful only after the foundation is gone, and zero means that
    // everything taken was given back.
    PxCloseExtensions();
    physics->release();
    foundation->release();
    EXPECT_EQ(allocator.live, 0);
}
} // namespace
} // namespace physicskit_test
