/*
 * Drives a Rigidbody through its component calls, then reads the result from the physics kit actor
 * or from the collider shapes attached to it, so a setting that is stored but not passed on fails
 * here. Each test builds its own objects through the scene fixture. Refused input is checked
 * twice: the exact log text is counted, and the old value must still be in place. Tests that
 * change how a body takes part in the simulation also check that its shapes were rebuilt or moved
 * to the right actor.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/Tests/PhysicsSceneFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
using RigidbodyTest = PhysicsSceneTest;

TEST_F(RigidbodyTest, TheActorStartsAtTheTransformWithTheManagersSolverSettings)
{
    GameObject& ball = MakeObject("Ball", Vector3f(1, 2, 3));
    Rigidbody& body = Add<Rigidbody>(ball);
    physx::PxRigidDynamic* actor = body.GetActor();
    ASSERT_NE(actor, nullptr);
    // The actor's userData leads back to the component, so it must be the Rigidbody pointer
    // itself.
    EXPECT_EQ(actor->userData, &body);
    EXPECT_TRUE(body.IsInScene());
    EXPECT_EQ(actor->getScene(), GetPhysicsScene());
    EXPECT_EQ(actor->getGlobalPose().p, physx::PxVec3(1, 2, 3));
    uint32_t positionIterations = 0, velocityIterations = 0;
    actor->getSolverIterationCounts(positionIterations, velocityIterations);
    EXPECT_EQ(positionIterations, 6u);
    EXPECT_EQ(velocityIterations, 1u);
    EXPECT_FLOAT_EQ(actor->getSleepThreshold(), 0.005f);
    EXPECT_TRUE(body.GetWriteBackNode().IsLinked()) << "joined a write-back list";
}

TEST_F(RigidbodyTest, MassIsClampedAndComputedFromSolidShapesOnly)
{
    GameObject& crate = MakeObject("Crate");
    Rigidbody& body = Add<Rigidbody>(crate);
    // The accepted range is 1e-7 to 1e9: 0 and -3 rise to the lower end and 1e12 drops to the
    // upper. 2.5 comes last because the body keeps it for the inertia check further down.
    for (const auto& [asked, stored] : std::vector<std::pair<float, float>>{{0.0f, 1e-7f}, {1e12f, 1e9f}, {-3.0f, 1e-7f}, {2.5f, 2.5f}})
    {
        body.SetMass(asked);
        EXPECT_FLOAT_EQ(body.GetMass(), stored) << asked;
        EXPECT_FLOAT_EQ(body.GetActor()->getMass(), stored) << asked;
    }
    // Only a trigger: unit inertia and the centre of mass at the origin.
    BoxCollider& zone = Add<BoxCollider>(crate);
    zone.SetCenter(Vector3f(0, 3, 0));
    zone.SetIsTrigger(true);
    // The trigger sits at height 3, so a centre of mass still at the origin shows that it was left
    // out of the computation.
    EXPECT_EQ(body.GetActor()->getMassSpaceInertiaTensor(), physx::PxVec3(1.0f));
    EXPECT_EQ(body.GetCenterOfMassLocalPosition(), Vector3f(0, 0, 0));
    // A solid shape sets mass properties from its volume.
    zone.SetIsTrigger(false);
    EXPECT_NEAR(body.GetCenterOfMassLocalPosition().y, 3.0f, 1e-5f);
    // A solid box has inertia m(h² + d²)/12 about x. With mass 2.5 and sides of 1 that is 2.5 * 2
    // / 12, about 0.417.
    EXPECT_NEAR(body.GetActor()->getMassSpaceInertiaTensor().x, 2.5f * 2.0f / 12.0f, 1e-4f);

    LogCapture capture;
    // One zero component is enough to refuse the whole vector.
    body.SetInertiaTensor(Vector3f(1, 0, 1));
    EXPECT_EQ(capture.Count("Inertia tensor must be larger then zero in all coordinates."), 1);
    // The centre and inertia set so far came from the shapes, so the flag has to remain false: a
    // refused tensor must not switch the body to explicit values.
    EXPECT_FALSE(body.HasImplicitMassProperties()) << "still explicit after the refusal";
}

TEST_F(RigidbodyTest, RotationsMustBeUnitLength)
{
    GameObject& top = MakeObject("Top");
    Rigidbody& body = Add<Rigidbody>(top);
    struct Case
    {
        Quaternionf rotation;
        bool accepted;
    };
    // The length has some tolerance: 1.005 passes and 2 does not. The NaN case matters because
    // comparisons with NaN are false, so a test written the wrong way round would let it through.
    // The last case is a quarter turn about y, with 0.7071068² * 2 = 1.
    for (const Case& c : {Case{Quaternionf(0, 0, 0, 2), false}, Case{Quaternionf(0, 0, 0, 1.005f), true},
                          Case{Quaternionf(0, 0, std::nanf(""), 1), false}, Case{Quaternionf(0, 0.7071068f, 0, 0.7071068f), true}})
    {
        // Every case starts from the identity, which gives the later check of w == 1 its meaning.
        // The capture is opened after this call so that it holds messages from the tested call
        // alone.
        body.SetRotation(Quaternionf(0, 0, 0, 1));
        LogCapture capture;
        body.SetRotation(c.rotation);
        EXPECT_EQ(capture.Count("Rotation quaternions must be unit length."), c.accepted ? 0 : 1);
        if (!c.accepted)
        {
            EXPECT_EQ(capture.Entries()[0].instanceID, body.GetInstanceID());
            EXPECT_FLOAT_EQ(body.GetRotation().w, 1.0f) << "unchanged";
        }
    }
}

// A position with an infinity or NaN (a peer's state may carry one in every packet) is refused
// and said once, until a finite one comes; the kit is not handed it.
TEST_F(RigidbodyTest, APositionThatIsNotFiniteIsSaidOnceUntilAFiniteOneComes)
{
    const std::string message =
        "Infinity or NaN floating point numbers appear when calculating the transform matrix for a Rigidbody. Scene hierarchy path \"Ball\"";
    for (float bad : {NAN, INFINITY, -INFINITY})
    {
        SCOPED_TRACE(bad);
        // A new body for every bad value, since whether the message was already given is
        // remembered between calls and would carry over to the next value.
        GameObject& ball = MakeObject("Ball", Vector3f(1, 2, 3));
        Rigidbody& body = Add<Rigidbody>(ball);
        LogCapture capture;
        for (int packet = 0; packet < 3; ++packet)
            body.SetPosition(Vector3f(0, bad, 0));
        // Three refused packets give one message, and comparing the full list also rules out any
        // other message.
        ASSERT_EQ(capture.Messages(), std::vector<std::string>{message});
        EXPECT_EQ(capture.Entries()[0].instanceID, body.GetInstanceID());
        EXPECT_EQ(body.GetActor()->getGlobalPose().p, physx::PxVec3(1, 2, 3)) << "unchanged";
        body.SetPosition(Vector3f(4, 5, 6));
        EXPECT_EQ(body.GetActor()->getGlobalPose().p, physx::PxVec3(4, 5, 6));
        // The accepted position above rearmed the message, so this pair adds exactly one more: two
        // in total after five refused calls.
        body.SetPosition(Vector3f(0, bad, 0));
        body.SetPosition(Vector3f(0, bad, 0));
        EXPECT_EQ(capture.Messages(), (std::vector<std::string>{message, message})) << "a finite position makes the next one worth saying";
        // Removed at once, so that the next round's ball does not share the scene with this one.
        DestroyObjectImmediate(&ball, true);
    }
}

TEST_F(RigidbodyTest, ReleasingAFrozenAxisWakesTheBody)
{
    GameObject& block = MakeObject("Block");
    Rigidbody& body = Add<Rigidbody>(block);
    Add<BoxCollider>(block);
    // The x position is frozen along with the rotation so that it can be released on its own
    // later, while the rotation bits stay as they are.
    body.SetConstraints(kFreezePositionX | kFreezeRotation);
    EXPECT_EQ(body.GetActor()->getMassSpaceInertiaTensor(), physx::PxVec3(0.0f)) << "frozen rotation: no inertia on those axes";
    body.GetActor()->putToSleep();
    ASSERT_TRUE(body.IsSleeping());
    // Setting the same bits must return before the waking step; otherwise code that sets its
    // constraints repeatedly would keep the body awake.
    body.SetConstraints(kFreezePositionX | kFreezeRotation);
    EXPECT_TRUE(body.IsSleeping()) << "unchanged bits do nothing";
    // Only the x position is released here. A body asleep against a constraint would not notice
    // that it may now move, so it has to be woken.
    body.SetConstraints(kFreezeRotation);
    EXPECT_FALSE(body.IsSleeping());
    // Frozen components of a velocity are dropped.
    body.SetConstraints(kFreezePositionY);
    // y is the frozen axis, so (1, 2, 3) is stored as (1, 0, 3).
    body.SetVelocity(Vector3f(1, 2, 3));
    EXPECT_EQ(body.GetVelocity(), Vector3f(1, 0, 3));
}

TEST_F(RigidbodyTest, TogglingKinematicRebuildsEveryColliderOfTheHierarchy)
{
    GameObject& root = MakeObject("Root");
    Rigidbody& body = Add<Rigidbody>(root);
    BoxCollider& own = Add<BoxCollider>(root);
    BoxCollider& child = MakeBox("Child", Vector3f(0, 1, 0), Vector3f(1, 1, 1), &root);
    // Marks on the old shapes: rebuilt shapes take the collider's contact offset again.
    own.GetShape()->setContactOffset(0.5f);
    // 0.5 differs from the 0.01 the colliders use, so reading 0.01 afterwards proves that the
    // shape was made anew. Comparing shape pointers would prove less, as a new shape may reuse the
    // old address.
    child.GetShape()->setContactOffset(0.5f);
    body.SetIsKinematic(true);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_TRUE(body.GetActor()->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC);
    ASSERT_NE(own.GetShape(), nullptr);
    ASSERT_NE(child.GetShape(), nullptr);
    EXPECT_FLOAT_EQ(own.GetShape()->getContactOffset(), 0.01f);
    EXPECT_FLOAT_EQ(child.GetShape()->getContactOffset(), 0.01f);
    // The child has no body of its own, so its rebuilt shape must return to the root's actor and
    // not to a static one.
    EXPECT_EQ(child.GetShape()->getActor(), body.GetActor());
    body.SetIsKinematic(false);
    EXPECT_FALSE(body.GetActor()->getRigidBodyFlags() & physx::PxRigidBodyFlag::eKINEMATIC);
    EXPECT_FALSE(body.IsSleeping()) << "a body that moves again is woken";

    // Kinematic bodies move to their target in the next step.
    body.SetIsKinematic(true);
    body.SetPosition(Vector3f(0, 3, 0));
    // The step is needed because a kinematic target is only reached when the scene simulates.
    Step();
    EXPECT_NEAR(body.GetPosition().y, 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ChangingCollisionDetectionRebuildsTheShapesWithTheirNewBits)
{
    GameObject& bullet = MakeObject("Bullet");
    Rigidbody& body = Add<Rigidbody>(bullet);
    BoxCollider& box = Add<BoxCollider>(bullet);
    body.SetCollisionDetectionMode(2);
    // Mode 2 sets both continuous bits, while mode 1 below keeps just the first. The exact
    // comparison also catches a bit left over from an earlier mode.
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word2, uint32_t(kFilterDynamicActor | kFilterContinuous | kFilterContinuousDynamic));
    EXPECT_TRUE(body.GetActor()->getRigidBodyFlags() & physx::PxRigidBodyFlag::eENABLE_CCD);
    body.SetDetectCollisions(false);
    EXPECT_TRUE(box.GetShape()->getSimulationFilterData().word2 & kFilterCollisionsOff);
    // The mode changes while collisions are off, to show that the rebuild takes up the
    // collisions-off bit again.
    body.SetCollisionDetectionMode(1);
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word2, uint32_t(kFilterDynamicActor | kFilterContinuous | kFilterCollisionsOff));
}

TEST_F(RigidbodyTest, DeactivatingTheBodyLeavesItsCollidersOnStaticActors)
{
    GameObject& root = MakeObject("Root");
    Rigidbody& body = Add<Rigidbody>(root);
    BoxCollider& child = MakeBox("Child", Vector3f(0, 1, 0), Vector3f(1, 1, 1), &root);
    // Makes sure the child starts out on the body, or the static actor found at the end would
    // prove nothing.
    ASSERT_EQ(child.GetAttachedBody(), &body);
    body.Deactivate(kDeactivateNormal);
    EXPECT_EQ(body.GetActor(), nullptr);
    // Without an actor there is no pose to write back, so the body must have left the list.
    EXPECT_FALSE(body.GetWriteBackNode().IsLinked());
    ASSERT_NE(child.GetShape(), nullptr);
    // The child is still active and must keep colliding, so its shape is remade on a static actor.
    // isRigidStatic returns null for any other kind.
    EXPECT_NE(child.GetShape()->getActor()->isRigidStatic(), nullptr);
}
} // namespace
