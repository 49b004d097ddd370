/*
 * Checks 2-D line, ray and point queries against box colliders at known places, so every expected
 * number can be worked out from their edges. A query collects the colliders that pass the layer
 * mask, depth range and trigger setting, and casts report them sorted by fraction, each collider
 * once. The last test goes through the IPhysics2D interface, where a 3-D ray meets colliders on
 * planes of constant z.
 */
#include <gtest/gtest.h>
#include <limits>
#include "Runtime/Core/Foundation/Registration/IPhysics2D.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Tests/Physics2DSceneFixture.h"

namespace
{
using Physics2DQueryTest = Physics2DSceneTest;
// As depth bounds this leaves the z range open; as a cast length it asks for an endless ray.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST_F(Physics2DQueryTest, CastsReportEachColliderOnceByFractionAndStartInsideAtZero)
{
    auto& near = Add<TestBoxCollider2D>(MakeObject("Near", Vector3f(3.0f, 0.0f, 0.0f)));
    near.copies = 2; // a second box at x = 5: one collider crossed twice
    near.Recreate();
    auto& start = Add<TestBoxCollider2D>(MakeObject("Start", Vector3f(0.0f, 0.0f, 0.0f)));
    Add<TestBoxCollider2D>(MakeObject("Far", Vector3f(9.0f, 0.0f, 0.0f)));
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    // The colliders were added as Near, Start, Far but come back as Start, Near, Far, so the order
    // is that of the fractions and not of creation.
    ASSERT_EQ(Physics2DQueries::Linecast(Vector2f(0.0f, 0.0f), Vector2f(10.0f, 0.0f), 0xFFFFFFFFu, 0, hits, -kInfinity, kInfinity), 3);
    EXPECT_EQ(hits[0].collider, &start) << "the start lies inside it";
    EXPECT_FLOAT_EQ(hits[0].fraction, 0.0f);
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].normal, Vector2f(-1.0f, 0.0f)) << "from the end back to the start";
    EXPECT_EQ(hits[1].collider, &near);
    // Near's boxes span 2.5 to 3.5 and 4.5 to 5.5. The first edge gives 2.5 / 10 = 0.25, and the
    // second box adds no hit.
    EXPECT_NEAR(hits[1].fraction, 0.25f, 1e-5f) << "the nearer of its two boxes";
    EXPECT_NEAR(hits[1].distance, 2.5f, 1e-5f);
    // Far's left edge is at 8.5, and 8.5 / 10 = 0.85.
    EXPECT_NEAR(hits[2].fraction, 0.85f, 1e-5f);

    // A zero-length segment finds only what holds its start; a mask without layer 0 finds nothing.
    EXPECT_EQ(Physics2DQueries::Linecast(Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), 0xFFFFFFFFu, 0, hits, -kInfinity, kInfinity), 1);
    EXPECT_EQ(Physics2DQueries::Linecast(Vector2f(0.0f, 0.0f), Vector2f(10.0f, 0.0f), ~1u, 0, hits, -kInfinity, kInfinity), 0);

    RaycastHit2D nearest[1];
    // The buffer holds one hit although Near and Far both lie ahead, so the nearer must win. The
    // direction has length 3 and need not be a unit vector.
    ASSERT_EQ(Physics2DQueries::Raycast(Vector2f(1.0f, 0.0f), Vector2f(3.0f, 0.0f), 10.0f, 0xFFFFFFFFu, 0, nearest, 1, -kInfinity, kInfinity), 1);
    EXPECT_EQ(nearest[0].collider, &near);
    // Infinite: a 100000-long cast whose fractions read as distances.
    Physics2DQueries::RaycastAll(Vector2f(1.0f, 0.0f), Vector2f(1.0f, 0.0f), kInfinity, 0xFFFFFFFFu, 0, hits, -kInfinity, kInfinity);
    // The ray starts at x = 1, outside Start, whose right edge is at 0.5, so only Near and Far
    // remain.
    ASSERT_EQ(hits.size(), 2u);
    // Near's edge is 2.5 - 1 = 1.5 away. The tolerance is wide because that is a tiny part of a
    // 100000-long segment.
    EXPECT_NEAR(hits[0].fraction, 1.5f, 1e-2f);
}

TEST_F(Physics2DQueryTest, DepthRangesSettingsAndSensorsFilterColliders)
{
    auto& deep = Add<TestBoxCollider2D>(MakeObject("Deep", Vector3f(3.0f, 0.0f, 4.0f)));
    auto& zone = Add<TestBoxCollider2D>(MakeObject("Zone", Vector3f(6.0f, 0.0f, 0.0f)));
    zone.sensor = true;
    zone.Recreate();
    dynamic_array<RaycastHit2D> hits(kMemTempAlloc);
    // Deep lies at z = 4 and Zone at z = 0; both are in the range once its bounds are swapped.
    EXPECT_EQ(Physics2DQueries::Linecast(Vector2f(0, 0), Vector2f(10, 0), 0xFFFFFFFFu, 0, hits, 5.0f, -5.0f), 2) << "(5, -5) is (-5, 5)";
    // Depth 4 is outside -1 to 1, which leaves the sensor. No settings are in the slot yet, and
    // without them sensors are hit.
    EXPECT_EQ(Physics2DQueries::Linecast(Vector2f(0, 0), Vector2f(10, 0), 0xFFFFFFFFu, 0, hits, -1.0f, 1.0f), 1);
    EXPECT_EQ(hits[0].collider, &zone);

    auto* settings = static_cast<Physics2DSettings*>(CreateObjectOfClass(kClassPhysics2DSettings, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInSlot(kPhysics2DSettingsSlot, settings);
    settings->SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics2DQueries::Linecast(Vector2f(0, 0), Vector2f(10, 0), 0xFFFFFFFFu, 0, hits, -kInfinity, kInfinity), 1);
    EXPECT_EQ(hits[0].collider, &deep) << "sensors are left out";
    // The slot is emptied before the settings are destroyed, since the query below runs after
    // that.
    SetManagerInSlot(kPhysics2DSettingsSlot, nullptr);
    DestroyObject(settings);

    dynamic_array<Collider2D*> inside(kMemTempAlloc);
    EXPECT_EQ(Physics2DQueries::OverlapPoint(Vector2f(3.1f, 0.2f), 0xFFFFFFFFu, inside, -kInfinity, kInfinity), 1);
    EXPECT_EQ(inside[0], &deep);
}

TEST_F(Physics2DQueryTest, ACameraRayMeetsTheNearestPlaneFirstAndNotAlongThePlane)
{
    // Back is added first and is the larger box, so neither creation order nor size can explain
    // Front being hit first.
    auto& back = Add<TestBoxCollider2D>(MakeObject("Back", Vector3f(0.0f, 0.0f, 5.0f)));
    back.size = Vector2f(4.0f, 4.0f);
    back.Recreate();
    auto& front = Add<TestBoxCollider2D>(MakeObject("Front", Vector3f(0.5f, 0.0f, 1.0f)));
    IPhysics2D& physics = *GetIPhysics2D();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Ray(Vector3f(0.2f, 0.1f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f)), 0xFFFFFFFFu, hit, kInfinity));
    EXPECT_EQ(hit.collider, &front);
    // From z = -10 to Front's plane at z = 1 is 11 units. At x = 0.2 the ray is inside both boxes,
    // as Front spans x from 0 to 1.
    EXPECT_NEAR(hit.distance, 11.0f, 1e-4f) << "t along the ray for an infinite query";
    EXPECT_EQ(physics.GetHitGameObject(hit), &front.GetGameObject());
    // Past the front box's edge the ray reaches the back one.
    ASSERT_TRUE(physics.Raycast(Ray(Vector3f(-1.5f, 0.1f, -10.0f), Vector3f(0.0f, 0.0f, 1.0f)), 0xFFFFFFFFu, hit, 100.0f));
    EXPECT_EQ(hit.collider, &back);
    // Back's plane is 15 units away, and 15 / 100 = 0.15. With a finite query distance the result
    // is a fraction, not a length.
    EXPECT_NEAR(hit.distance, 0.15f, 1e-4f) << "t over the query distance";
    // This ray runs at z = 1, in Front's own plane and across its box, and still misses: with no z
    // in its direction it never crosses a plane.
    EXPECT_FALSE(physics.Raycast(Ray(Vector3f(-10.0f, 0.1f, 1.0f), Vector3f(1.0f, 0.0f, 0.0f)), 0xFFFFFFFFu, hit, 100.0f))
        << "along the 2-D plane";
}
} // namespace
