/*
 * Checks where a collider's Box2D fixtures live and when they are rebuilt. Without a Rigidbody2D
 * to belong to, a collider builds on the shared ground body; parented under one, it builds in that
 * body's local space. The tests change activity, pose, parent or body, then read the fixtures, the
 * build counter or a point overlap.
 */
#include <gtest/gtest.h>
#include <box2d/box2d.h>
#include "Runtime/Physics2D/Box2DTuning.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/Tests/Physics2DSceneFixture.h"

namespace
{
using Collider2DTest = Physics2DSceneTest;

TEST_F(Collider2DTest, AColliderWithoutABodySitsOnTheGroundBodyAndAnswersPoints)
{
    GameObject& wall = MakeObject("Wall", Vector3f(3.0f, 1.0f, 0.0f));
    auto& box = Add<TestBoxCollider2D>(wall);
    ASSERT_EQ(box.GetFixtures().size(), 1u);
    EXPECT_EQ(box.GetBody(), GetPhysics2DGroundBody());
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr) << "the ground body has no 2-D rigid body";
    EXPECT_EQ(reinterpret_cast<Collider2D*>(box.GetFixtures()[0]->GetUserData().pointer), &box);
    // The tuning is shared state, so the old value is kept and put back below. Only EXPECT checks
    // lie between, so the restore runs even when one of them fails.
    const float pushed = GetBox2DTuning().velocityThreshold;
    GetBox2DTuning().velocityThreshold = 2.5f;
    box.Recreate();
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetRestitutionThreshold(), 2.5f) << "the pushed velocity threshold reaches each fixture";
    GetBox2DTuning().velocityThreshold = pushed;
    // The point is (0.2, 0.4) off the box's centre at (3, 1).
    EXPECT_TRUE(box.OverlapPoint(Vector2f(3.2f, 1.4f)));
    EXPECT_FALSE(box.OverlapPoint(Vector2f(0.0f, 0.0f)));

    wall.SetActive(false);
    EXPECT_TRUE(box.GetFixtures().empty()) << "an inactive game object has no fixtures";
    EXPECT_FALSE(box.OverlapPoint(Vector2f(3.2f, 1.4f)));
    wall.SetActive(true);
    EXPECT_EQ(box.GetFixtures().size(), 1u);
    box.SetEnabled(false);
    EXPECT_TRUE(box.GetFixtures().empty());
}

TEST_F(Collider2DTest, MovingRebuildsOnlyWhenThePoseChanged)
{
    GameObject& holder = MakeObject("Holder", Vector3f(0.0f, 0.0f, 0.0f));
    GameObject& child = MakeObject("Child", Vector3f(1.0f, 0.0f, 0.0f), &holder);
    auto& box = Add<TestBoxCollider2D>(child);
    // Adding the component has already built fixtures, so the test counts from here rather than
    // from zero.
    const int built = box.builds;
    holder.GetTransformComponent()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.builds, built + 1) << "no body anywhere: the world pose changed";
    // The child keeps its offset of 1 from the holder, so moving the holder to x = 5 puts the box
    // at x = 6.
    EXPECT_TRUE(box.OverlapPoint(Vector2f(6.0f, 0.0f)));
    holder.GetTransformComponent()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(box.builds, built + 1) << "the same place again changes nothing";
}

TEST_F(Collider2DTest, ReparentingUnderABodyMovesTheFixturesToIt)
{
    GameObject& cart = MakeObject("Cart", Vector3f(0.0f, 2.0f, 0.0f));
    auto& body = Add<Rigidbody2D>(cart);
    GameObject& wheel = MakeObject("Wheel", Vector3f(1.0f, 2.0f, 0.0f));
    auto& box = Add<TestBoxCollider2D>(wheel);
    ASSERT_EQ(box.GetBody(), GetPhysics2DGroundBody());
    wheel.GetTransformComponent()->SetParent(cart.GetTransformComponent());
    EXPECT_EQ(box.GetBody(), body.GetBody());
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    // The fixture lies one unit to the right of the body's origin.
    const b2PolygonShape& shape = *static_cast<const b2PolygonShape*>(box.GetFixtures()[0]->GetShape());
    // Reparenting keeps the world pose and the shape is stored relative to the body: (1, 2) - (0,
    // 2) = (1, 0).
    EXPECT_NEAR(shape.m_centroid.x, 1.0f, 1e-5f);
    EXPECT_NEAR(shape.m_centroid.y, 0.0f, 1e-5f);

    // Without the body the collider goes back to the ground body, where it is in the world.
    body.Deactivate(kDeactivateNormal);
    ASSERT_EQ(box.GetBody(), GetPhysics2DGroundBody());
    EXPECT_TRUE(box.OverlapPoint(Vector2f(1.0f, 2.0f)));
}
} // namespace
