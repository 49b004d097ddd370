/*
 * Boxes, triggers and a mesh are placed at known coordinates, and rays or segments are cast at
 * them to check which collider is reported and with what distance, normal and face. Queries go
 * either straight to the IRaycast interface or through the PhysicsManager, which takes a signed
 * layer mask and returns its list of hits. No test here runs a step first: colliders have to be
 * found as soon as they are added. The last test takes the physics module down and brings it up
 * again while the same ray interface stays in use.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Queries/PhysXRaycast.h"
#include "Runtime/Physics/Tests/PhysicsSceneFixture.h"

namespace
{
using RayQueryTest = PhysicsSceneTest;

constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// The direction has length 1, so a hit's distance equals its x coordinate in the tests that use
// this ray.
const Ray kAlongX(Vector3f(0, 0, 0), Vector3f(1, 0, 0));

TEST_F(RayQueryTest, ARayFromInsideABoxReportsTheNextColliderAlongIt)
{
    // This box spans -1 to 1 and holds the ray's origin, so it must not be reported. The next one
    // begins at 5 - 0.5 = 4.5, which gives the expected distance, and its near face looks back
    // along -x.
    BoxCollider& inside = MakeBox("Inside", Vector3f(0, 0, 0), Vector3f(2, 2, 2));
    BoxCollider& next = MakeBox("Next", Vector3f(5, 0, 0));
    IRaycast* raycast = GetIRaycast();
    ASSERT_NE(raycast, nullptr) << "the PhysicsManager class start-up installs the ray queries";
    RaycastHit hit;
    ASSERT_TRUE(raycast->Raycast(kAlongX, kAllLayers, 0, hit, std::numeric_limits<float>::infinity()));
    EXPECT_EQ(hit.collider, &next);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    EXPECT_EQ(hit.faceIndex, -1) << "a box has no faces to report";
    EXPECT_EQ(raycast->GetHitGameObject(hit), &next.GetGameObject());
    // The limit of 4.0 ends before the face at 4.5, so the same ray finds nothing.
    EXPECT_FALSE(raycast->Raycast(kAlongX, kAllLayers, 0, hit, 4.0f)) << "a finite distance stops the query";
    (void)inside;
}

TEST_F(RayQueryTest, TriggerInteractionDecidesWhetherTriggersAreHit)
{
    BoxCollider& zone = MakeBox("Zone", Vector3f(3, 0, 0));
    zone.SetIsTrigger(true);
    MakeBox("Wall", Vector3f(8, 0, 0));
    struct Case
    {
        int interaction;
        bool globalSetting;
        const char* expected;
    };
    // Interaction 2 hits triggers and 1 ignores them, each against an opposite global setting. The
    // value 0, and values outside the range such as 7 and -1, follow the global setting. "Zone"
    // means that the nearer trigger was hit, "Wall" that the ray passed through it.
    for (const Case& c : {Case{2, false, "Zone"}, Case{1, true, "Wall"}, Case{0, true, "Zone"}, Case{0, false, "Wall"}, Case{7, false, "Wall"},
                          Case{-1, true, "Zone"}})
    {
        Manager().SetQueriesHitTriggers(c.globalSetting);
        RaycastHit hit;
        ASSERT_TRUE(Manager().Raycast(kAlongX, hit, -1, c.interaction, 100.0f));
        EXPECT_STREQ(static_cast<Collider*>(hit.collider)->GetGameObject().GetName(), c.expected)
            << "interaction " << c.interaction << ", global " << c.globalSetting;
    }
}

TEST_F(RayQueryTest, TheLayerMaskSelectsColliders)
{
    BoxCollider& near = MakeBox("Near", Vector3f(3, 0, 0));
    // The layer is changed after the collider was added, so LayersChanged is called to let the
    // collider take it up before the queries filter by it.
    near.GetGameObject().SetLayer(2);
    near.LayersChanged();
    MakeBox("Far", Vector3f(8, 0, 0));
    RaycastHit hit;
    // With bit 2 cleared the nearer box is filtered out and the ray goes on to the far one; with
    // bit 2 alone the nearer box is the one hit.
    ASSERT_TRUE(Manager().Raycast(kAlongX, hit, ~(1 << 2), 0, 100.0f));
    EXPECT_STREQ(static_cast<Collider*>(hit.collider)->GetGameObject().GetName(), "Far");
    ASSERT_TRUE(Manager().Raycast(kAlongX, hit, 1 << 2, 0, 100.0f));
    EXPECT_EQ(hit.collider, &near);
}

TEST_F(RayQueryTest, RaycastAllReportsEveryColliderAndAppendsToTheCallersArray)
{
    MakeBox("First", Vector3f(3, 0, 0));
    MakeBox("Second", Vector3f(8, 0, 0));
    dynamic_array<RaycastHit> hits(kMemTempAlloc);
    RaycastHit earlier;
    // A negative distance cannot come from a real hit, so it marks the record that was in the
    // array before the query.
    earlier.distance = -1.0f;
    hits.push_back(earlier);
    GetIRaycast()->RaycastAll(kAlongX, kAllLayers, 0, hits, std::numeric_limits<float>::infinity());
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_FLOAT_EQ(hits[0].distance, -1.0f) << "what the array held stays first";
    std::vector<std::string> names;
    for (size_t i = 1; i < hits.size(); ++i)
        names.push_back(static_cast<Collider*>(hits[i].collider)->GetGameObject().GetName());
    // The order of the hits is not part of what is checked, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second"}));
    // At y = 5 the ray passes above both boxes, whose tops are at 0.5.
    EXPECT_TRUE(Manager().RaycastAll(Ray(Vector3f(0, 5, 0), Vector3f(1, 0, 0)), -1, 0, 100.0f).empty());
}

TEST_F(RayQueryTest, AMeshColliderHitReportsTheSourceTriangle)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    // A degenerate first triangle that cooking drops: the hit triangle's source index is still 1 or 2.
    const Vector3f vertices[] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {5, 0, 5}};
    // Triangle 0 repeats vertex 4 and has no area. Triangles 1 and 2 halve the square along the
    // diagonal from (-1, -1) to (1, 1) and are wound to face up, towards the rays cast down on
    // them.
    const uint32_t indices[] = {4, 4, 4, 0, 2, 1, 0, 3, 2};
    mesh->SetVertices(vertices, 5);
    ASSERT_TRUE(mesh->SetIndices(indices, 9, 0, 0, 0));
    GameObject& floor = MakeObject("Floor");
    MeshCollider& collider = Add<MeshCollider>(floor);
    collider.SetSharedMesh(PPtr<Mesh>(mesh->GetInstanceID()));
    ASSERT_NE(collider.GetShape(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Manager().Raycast(Ray(Vector3f(0.5f, 3, -0.5f), Vector3f(0, -1, 0)), hit, -1, 0, 10.0f));
    EXPECT_EQ(hit.collider, &collider);
    // An index counted over the two triangles that remain would be 0 or 1. Getting 1 here and 2
    // for the other half shows that hits are mapped back to the source mesh.
    EXPECT_EQ(hit.faceIndex, 1) << "the second source triangle lies under (0.5, -0.5)";
    ASSERT_TRUE(Manager().Raycast(Ray(Vector3f(-0.5f, 3, 0.5f), Vector3f(0, -1, 0)), hit, -1, 0, 10.0f));
    EXPECT_EQ(hit.faceIndex, 2);
    // The mesh was not made through the fixture, so the test destroys it, after the collider that
    // uses it. TearDown skips the floor because its ID no longer resolves.
    DestroyObjectImmediate(&floor, true);
    DestroyObject(mesh);
}

TEST_F(RayQueryTest, ABatchFindsTheNearestSolidColliderPerSegmentAndSkipsTriggers)
{
    BoxCollider& wall = MakeBox("Wall", Vector3f(5, 0, 0), Vector3f(1, 10, 10));
    BoxCollider& zone = MakeBox("Zone", Vector3f(2, 0, 0), Vector3f(1, 10, 10));
    zone.SetIsTrigger(true);
    GameObject& crate = MakeObject("Crate", Vector3f(0, 0, 5));
    Rigidbody& body = Add<Rigidbody>(crate);
    body.SetUseGravity(false);
    BoxCollider& crateBox = Add<BoxCollider>(crate);

    const BatchQuerySegment segments[] = {
        {0, Vector3f(0, 0, 0), Vector3f(10, 0, 0)},   // through the trigger to the wall
        {0, Vector3f(0, 0, 0), Vector3f(0, 0, 0)},    // no length
        {0, Vector3f(0, 5, -20), Vector3f(0, 5, -19)}, // hits nothing
        {0, Vector3f(0, 0, 0), Vector3f(0, 0, 10)},   // the crate, a dynamic body
    };
    // A segment yields at most one record, so room for four is enough.
    BatchQueryHit hits[4] = {};
    IRaycast& raycast = *GetIRaycast();
    // Two of the four segments hit. The trigger at x = 2 lies in front of the wall and is passed
    // over, although the call asks for kQueryTriggerCollide.
    ASSERT_EQ(raycast.BatchQuery(segments, 4, hits, kAllLayers, false, kQueryTriggerCollide), 2);
    EXPECT_EQ(hits[0].segmentIndex, 0);
    EXPECT_EQ(hits[0].colliderInstanceID, wall.GetInstanceID());
    EXPECT_EQ(hits[0].bodyInstanceID, wall.GetInstanceID()) << "no body: the collider's own";
    EXPECT_NEAR(hits[0].point.x, 4.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    // The two misses leave no gap in the output, so segmentIndex is what links a record to its
    // segment: the second record belongs to segment 3.
    EXPECT_EQ(hits[1].segmentIndex, 3) << "records are packed";
    EXPECT_EQ(hits[1].colliderInstanceID, crateBox.GetInstanceID());
    EXPECT_EQ(hits[1].bodyInstanceID, body.GetInstanceID());

    // The crate has a Rigidbody and drops out, which leaves the wall.
    EXPECT_EQ(raycast.BatchQuery(segments, 4, hits, kAllLayers, true, kQueryTriggerCollide), 1) << "static only";
    EXPECT_EQ(raycast.BatchQuery(segments, 4, hits, ~(1u << 0), false, kQueryTriggerCollide), 0) << "everything is on layer 0";
    EXPECT_EQ(raycast.BatchQuery(segments, 0, hits, kAllLayers, false, kQueryTriggerCollide), 0);
}
} // namespace

// The ray queries are the physics library's own, not the module's: a process without the physics
// module still has them, and the module's clean-up leaves them in place.
TEST_F(RayQueryTest, TheRayQueriesOutliveThePhysicsModule)
{
    IRaycast* raycast = GetIRaycast();
    ASSERT_NE(raycast, nullptr);
    // Cleaning up removes the module's interface, while the ray interface must remain the same
    // object. The wall is made afterwards, so the query also covers a collider added without the
    // module.
    CleanupPhysicsModule();
    EXPECT_EQ(GetIPhysics(), nullptr);
    EXPECT_EQ(GetIRaycast(), raycast);
    MakeBox("Wall", Vector3f(3, 0, 0), Vector3f(1, 1, 1));
    RaycastHit hit;
    EXPECT_TRUE(GetIRaycast()->Raycast(kAlongX, kAllLayers, 0, hit, 100.0f));
    // Brings the module back for the tests that follow in the same process, and checks that this
    // does not replace the ray interface.
    InitializePhysicsModule();
    EXPECT_EQ(GetIRaycast(), raycast);
}
