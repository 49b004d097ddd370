/*
 * Follows mesh data from engine meshes to the kit's triangle meshes and hulls. Extraction turns a
 * mesh into welded vertices and a triangle list, cooking turns that into a kit mesh or into bytes
 * for a platform, and baked bytes are loaded back through a memory stream's kind of interface. The
 * refusals are tested beside the successes, by their return values and, for many of them, by what
 * they log. Kit meshes come back as untyped pointers, so each test casts to the type it asked for
 * and releases the result itself.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/ObjectModel/Transform/TransformTypes.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestSupport.h"
#include "Runtime/Physics/Cooking/MemoryStream.h"
#include "Runtime/Physics/Cooking/MeshCooking.h"
#include "Runtime/Physics/Tests/ProcessKit.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// A unit square in the plane y = 0, with its corners in order around the edge, so 0-2-1 and 0-3-2
// are its two triangles facing up.
const std::vector<Vector3f> kQuad{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};

// Gives the mesh the quad's vertices and a single submesh 0. The assertion returns from this
// helper only, so a calling test goes on after a failure here.
void SetSubMesh(Mesh& mesh, const std::vector<uint32_t>& indices, int32_t topology)
{
    mesh.SetVertices(kQuad.data(), static_cast<uint32_t>(kQuad.size()));
    ASSERT_TRUE(mesh.SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology, 0));
}

TEST(PhysicsMemoryStream, GrowsInStepsAndReadsOnlyWhatWasWritten)
{
    MemoryStream stream(0u);
    const std::vector<uint8_t> small(100, 7), large(5000, 9);
    EXPECT_EQ(stream.write(small.data(), 100), 100u);
    EXPECT_EQ(stream.GetCapacity(), 4096u) << "small writes grow by 4096";
    // 100 + 5000 bytes do not fit in 4096, so this write grows the buffer to 4096 + 2 * 5000 =
    // 14096.
    EXPECT_EQ(stream.write(large.data(), 5000), 5000u);
    EXPECT_EQ(stream.GetCapacity(), 4096u + 10000u) << "a large write grows by twice itself";
    EXPECT_EQ(stream.GetWrittenLength(), 5100u);
    // Reading asks for more than was written: only the written bytes come back.
    std::vector<uint8_t> back(20000, 0);
    EXPECT_EQ(stream.read(back.data(), 20000), 5100u);
    // Byte 99 is the last of the small write and byte 100 the first of the large one, so growing
    // kept the earlier content and reading started at the front, independent of the write
    // position.
    EXPECT_EQ(back[99], 7);
    EXPECT_EQ(back[100], 9);
    EXPECT_EQ(stream.read(back.data(), 1), 0u);

    const uint8_t caller[3] = {1, 2, 3};
    MemoryStream view(caller, 3);
    uint8_t two[2];
    EXPECT_EQ(view.read(two, 2), 2u);
    // Two of the three bytes are already read, so a request for two returns one and puts the 3 in
    // the first slot.
    EXPECT_EQ(view.read(two, 2), 1u);
    EXPECT_EQ(two[0], 3);
    EXPECT_EQ(view.write(caller, 1), 0u) << "the caller's bytes are never written";
}

TEST(PhysicsMeshCooking, StripsCookAsListsAndDuplicatesAreWelded)
{
    TestMesh mesh;
    // A strip of two triangles over the quad, and a duplicate of vertex 0 at the end.
    std::vector<Vector3f> vertices = kQuad;
    vertices.push_back(kQuad[0]);
    mesh->SetVertices(vertices.data(), 5);
    const uint32_t strip[4] = {4, 1, 3, 2};
    ASSERT_TRUE(mesh->SetIndices(strip, 4, 0, kMeshTopologyTriangleStrip, 0));
    CollisionMeshData data;
    ASSERT_TRUE(ExtractCollisionMeshData(*mesh, data));
    EXPECT_EQ(data.vertices.size(), 4u) << "the duplicate of vertex 0 is welded onto it";
    ASSERT_EQ(data.triangles.size(), 6u);
    // The strip 4, 1, 3, 2 gives the triangles 4-1-3 and 1-3-2. The second is turned to 3-1-2,
    // since every other strip triangle has reversed winding, and welding replaces vertex 4 by 0.
    EXPECT_EQ(std::vector<uint16_t>(data.triangles.begin(), data.triangles.end()), (std::vector<uint16_t>{0, 1, 3, 3, 1, 2}));
    EXPECT_EQ(data.remap[4], 0u);

    ProcessKit kit;
    // The false asks for a triangle mesh and not a hull, which decides the cast that is valid on
    // the returned pointer.
    void* cooked = CreateKitMeshFromMesh(*kit.physics, *kit.cooking, *mesh, false, Matrix4x4f(), 0);
    ASSERT_NE(cooked, nullptr);
    EXPECT_EQ(static_cast<physx::PxTriangleMesh*>(cooked)->getNbTriangles(), 2u);
    static_cast<physx::PxTriangleMesh*>(cooked)->release();
}

TEST(PhysicsMeshCooking, OtherTopologiesAndUnreadableMeshesFailWithTheirMessages)
{
    struct Case
    {
        int32_t topology;
        const char* expected;
        bool keepQuads;
    } cases[] = {
        {kMeshTopologyQuads, "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Quads\". Please use either \"TriangleStrip\" or \"Triangles\".", true},
        {kMeshTopologyLines, "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Lines\". Please use either \"TriangleStrip\" or \"Triangles\".", false},
    };
    for (const Case& c : cases)
    {
        TestMesh mesh;
        mesh->SetName("Panel");
        SetSubMesh(*mesh, {0, 1, 2, 3}, c.topology);
        LogCapture capture;
        CollisionMeshData data;
        EXPECT_FALSE(ExtractCollisionMeshData(*mesh, data));
        ASSERT_EQ(capture.Entries().size(), 1u);
        const std::string& message = capture.Entries()[0].message;
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with the expected text.
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << message;
        EXPECT_EQ(message.find("\"Keep Quads\"") != std::string::npos, c.keepQuads) << message;
        EXPECT_NE(message.find(" Mesh asset path \"\" Mesh name \"Panel\""), std::string::npos) << message;
        EXPECT_EQ(capture.Entries()[0].instanceID, mesh->GetInstanceID());
    }
    // The topology is a supported one here, which leaves the missing read access as the reason for
    // the failure.
    TestMesh hidden;
    SetSubMesh(*hidden, {0, 2, 1}, kMeshTopologyTriangles);
    hidden->SetIsReadable(false);
    LogCapture capture;
    CollisionMeshData data;
    EXPECT_FALSE(ExtractCollisionMeshData(*hidden, data));
    EXPECT_EQ(capture.CountContaining("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible. "), 1);
    TestMesh empty;
    EXPECT_FALSE(ExtractCollisionMeshData(*empty, data));
}

TEST(PhysicsMeshCooking, AMirroringScaleFlipsTheTrianglesAndAHullIsOnlyScaled)
{
    TestMesh mesh;
    SetSubMesh(*mesh, {0, 2, 1, 0, 3, 2}, kMeshTopologyTriangles);
    ProcessKit kit;
    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(-2.0f, 1.0f, 1.0f));
    // Both passes hand over the same mirroring matrix. With kind 0 it is not applied: vertex 1
    // stays at x = 1 and the first triangle stays 0-2-1. With the scale flags x becomes -2 and the
    // triangle is turned to 0-1-2, which keeps its facing after the mirroring.
    for (const int kind : {0, int(kNonUniformScaleTransform | kOddNegativeScaleTransform)})
    {
        auto* cooked = static_cast<physx::PxTriangleMesh*>(CreateKitMeshFromMesh(*kit.physics, *kit.cooking, *mesh, false, mirror, kind));
        ASSERT_NE(cooked, nullptr);
        const uint32_t* t = static_cast<const uint32_t*>(cooked->getTriangles());
        EXPECT_EQ(std::vector<uint32_t>(t, t + 3), kind == 0 ? (std::vector<uint32_t>{0, 2, 1}) : (std::vector<uint32_t>{0, 1, 2}));
        EXPECT_FLOAT_EQ(cooked->getVertices()[1].x, kind == 0 ? 1.0f : -2.0f);
        cooked->release();
    }
    // A hull needs volume: a box mesh, scaled.
    TestMesh box;
    std::vector<Vector3f> corners;
    // The three low bits of i pick the sign on x, y and z: i = 5 is binary 101 and gives (0.5,
    // -0.5, 0.5).
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    box->SetVertices(corners.data(), 8);
    const uint32_t faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    ASSERT_TRUE(box->SetTriangles(faces, 36, 0));
    Matrix4x4f stretch;
    stretch.SetScale(Vector3f(2.0f, 1.0f, 1.0f));
    auto* hull = static_cast<physx::PxConvexMesh*>(CreateKitMeshFromMesh(*kit.physics, *kit.cooking, *box, true, stretch, kNonUniformScaleTransform));
    ASSERT_NE(hull, nullptr);
    EXPECT_FLOAT_EQ(hull->getLocalBounds().maximum.x, 1.0f);
    float volume = 0.0f;
    physx::PxMat33 inertia;
    physx::PxVec3 center;
    hull->getMassInformation(volume, inertia, center);
    // The unit box is stretched to 2 on x, so its volume is 2 * 1 * 1 and its largest x is 0.5 * 2
    // = 1.
    EXPECT_NEAR(volume, 2.0f, 1e-4f);
    hull->release();
}

TEST(PhysicsMeshCooking, BakedBytesMakeTheSameMeshAndOtherBytesNone)
{
    TestMesh mesh;
    SetSubMesh(*mesh, {0, 2, 1, 0, 3, 2}, kMeshTopologyTriangles);
    ProcessKit kit;
    const physx::PxPlatform::Enum before = kit.cooking->getParams().targetPlatform;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    CookMeshForPlatform(*kit.cooking, *mesh, false, physx::PxPlatform::eARM, bytes);
    ASSERT_FALSE(bytes.empty());
    // Baking for another platform must not leave its target in the cooking object, which later
    // cooking calls share.
    EXPECT_EQ(kit.cooking->getParams().targetPlatform, before) << "the cooking's own platform comes back";
    auto* baked = static_cast<physx::PxTriangleMesh*>(CreateKitMeshFromBakedData(*kit.physics, false, bytes.data(), static_cast<uint32_t>(bytes.size())));
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->getNbTriangles(), 2u);
    baked->release();

    LogCapture capture;
    const uint8_t garbage[40] = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'e', 's', 'h'};
    EXPECT_EQ(CreateKitMeshFromBakedData(*kit.physics, false, garbage, sizeof(garbage)), nullptr);
    // These are valid bytes of a triangle mesh, refused because they are asked for as a hull. The
    // other two refusals are for unknown content and for a length of 0.
    EXPECT_EQ(CreateKitMeshFromBakedData(*kit.physics, true, bytes.data(), static_cast<uint32_t>(bytes.size())), nullptr);
    EXPECT_EQ(CreateKitMeshFromBakedData(*kit.physics, false, bytes.data(), 0), nullptr);
    EXPECT_EQ(capture.Entries().size(), 3u) << "the kit reports each refusal as an error";

    TestMesh quads;
    SetSubMesh(*quads, {0, 1, 2, 3}, kMeshTopologyQuads);
    // The array still holds the earlier bake, so finding it empty afterwards shows that a failed
    // bake clears the output and leaves no stale mesh behind.
    CookMeshForPlatform(*kit.cooking, *quads, false, physx::PxPlatform::eARM, bytes);
    EXPECT_TRUE(bytes.empty());
}
} // namespace
