/*
 * Exercises rigid bodies through the shared fixture: mass properties derived from shapes, refusal
 * of non-finite input, kinematic motion, joint breakage and sleep. Bodies are built inside each
 * test, changed through the SDK calls under test, and stepped where motion is needed. Results are
 * read back from the bodies themselves, or from the fixture's recorded errors and joint break
 * events. Those records accumulate, so a test that counts them has to know what was recorded
 * before.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Platform/PhysicsKit/Tests/KitFixture.h"

namespace physicskit_test
{
namespace
{
using RigidBodies = KitTest;

TEST_F(RigidBodies, MassFromShapesPutsTheCentreOfMassAndInertiaWhereTheShapesAre)
{
    PxRigidDynamic* body = physics->createRigidDynamic(PxTransform(PxVec3(0.0f)));
    PxShape* a = body->createShape(PxBoxGeometry(PxVec3(0.5f)), *material);
    PxShape* b = body->createShape(PxBoxGeometry(PxVec3(0.5f)), *material);
    a->setLocalPose(PxTransform(PxVec3(-1.0f, 0.0f, 0.0f)));
    b->setLocalPose(PxTransform(PxVec3(1.0f, 0.0f, 0.0f)));
    // If this sphere counted, it would take nearly the whole mass and raise the moments to about
    // 20 (2/5 of the mass times 25). Being centred on the origin it would not shift the centre of
    // mass, so the moment checks are the ones that would expose it.
    body->createShape(PxSphereGeometry(5.0f), *material, PxShapeFlag::eTRIGGER_SHAPE);
    ASSERT_TRUE(PxRigidBodyExt::setMassAndUpdateInertia(*body, 2.0f));
    EXPECT_FLOAT_EQ(body->getMass(), 2.0f);
    EXPECT_NEAR(body->getCMassLocalPose().p.magnitude(), 0.0f, 1e-5f) << "the trigger adds no mass";
    // Two unit cubes of mass 1 at x = -1 and 1: 1/6 each about their centres, plus 1 each about y and z.
    std::vector<float> moments{body->getMassSpaceInertiaTensor().x, body->getMassSpaceInertiaTensor().y, body->getMassSpaceInertiaTensor().z};
    // Sorting removes any dependence on which mass-space axis carries which moment. The smallest
    // is the one about x, the line through both cubes.
    std::sort(moments.begin(), moments.end());
    EXPECT_NEAR(moments[0], 2.0f / 6.0f, 1e-4f);
    EXPECT_NEAR(moments[1], 2.0f / 6.0f + 2.0f, 1e-4f);
    EXPECT_NEAR(moments[2], 2.0f / 6.0f + 2.0f, 1e-4f);

    // Two equal cubes at x = -1 and 3 balance at (-1 + 3) / 2 = 1.
    b->setLocalPose(PxTransform(PxVec3(3.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(PxRigidBodyExt::setMassAndUpdateInertia(*body, 2.0f));
    EXPECT_NEAR(body->getCMassLocalPose().p.x, 1.0f, 1e-5f);
    // The actor's pose stays where it was when the centre of mass moves.
    EXPECT_NEAR(body->getGlobalPose().p.magnitude(), 0.0f, 1e-5f);
    body->release();

    // With no shape that contributes mass there is nothing to compute from, so the call reports
    // failure.
    PxRigidDynamic* onlyTriggers = physics->createRigidDynamic(PxTransform(PxVec3(0.0f)));
    onlyTriggers->createShape(PxBoxGeometry(PxVec3(1.0f)), *material, PxShapeFlag::eTRIGGER_SHAPE);
    EXPECT_FALSE(PxRigidBodyExt::setMassAndUpdateInertia(*onlyTriggers, 1.0f));
}

TEST_F(RigidBodies, NonFinitePosesVelocitiesAndMassesAreRefusedAndLeaveTheBodyAsItWas)
{
    PxRigidDynamic* body = AddDynamic(PxVec3(1.0f, 2.0f, 3.0f), PxBoxGeometry(PxVec3(0.5f)));
    body->setLinearVelocity(PxVec3(1.0f, 0.0f, 0.0f));
    // Dropping earlier reports lets the count below stand for exactly the six refused calls.
    errors.reports.clear();
    body->setGlobalPose(PxTransform(PxVec3(NAN, 0.0f, 0.0f)));
    // These values are finite, but the quaternion has length 2 instead of 1. The position is valid
    // and differs from the body's, so a half-applied pose would show up as a move to the origin.
    body->setGlobalPose(PxTransform(PxVec3(0.0f), PxQuat(0, 0, 0, 2)));
    body->setLinearVelocity(PxVec3(INFINITY, 0.0f, 0.0f));
    body->setAngularVelocity(PxVec3(0.0f, NAN, 0.0f));
    body->setMass(NAN);
    scene->simulate(INFINITY);
    ASSERT_EQ(errors.reports.size(), 6u);
    for (const RecordingErrors::Report& report : errors.reports)
        EXPECT_EQ(report.code, PxErrorCode::eINVALID_PARAMETER) << report.message;
    EXPECT_EQ(body->getGlobalPose().p, PxVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(body->getLinearVelocity(), PxVec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(body->getAngularVelocity(), PxVec3(0.0f));
    EXPECT_FLOAT_EQ(body->getMass(), 1.0f);
    EXPECT_FALSE(scene->fetchResults(true)) << "the refused step never started";
}

TEST_F(RigidBodies, AKinematicBodyReachesItsTargetAndPushesABodyInItsWay)
{
    // The faces meet when the pusher's centre reaches x = -1, at i = 20. At i = 50 the pusher is
    // at 0.5 with its face at 1.0, so the final bound of 0.3 on the ball leaves ample room.
    PxRigidDynamic* pusher = AddDynamic(PxVec3(-2.0f, 0.0f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    pusher->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, true);
    PxRigidDynamic* ball = AddDynamic(PxVec3(0.0f, 0.0f, 0.0f), PxSphereGeometry(0.5f));
    ball->setActorFlag(PxActorFlag::eDISABLE_GRAVITY, true);
    for (int i = 1; i <= 50; ++i)
    {
        // A target lasts for one step, so it has to be set again before each one.
        pusher->setKinematicTarget(PxTransform(PxVec3(-2.0f + 0.05f * i, 0.0f, 0.0f)));
        Step();
        EXPECT_NEAR(pusher->getGlobalPose().p.x, -2.0f + 0.05f * i, 1e-5f);
        PxTransform target;
        EXPECT_FALSE(pusher->getKinematicTarget(target)) << "the step uses the target up";
    }
    EXPECT_NEAR(pusher->getGlobalPose().p.y, 0.0f, 1e-6f) << "gravity does not move a kinematic body";
    EXPECT_GT(ball->getGlobalPose().p.x, 0.3f) << "the ball was pushed along";

    // Clearing the flag hands the body back to the solver, and gravity acts on it from the next
    // step.
    pusher->setRigidBodyFlag(PxRigidBodyFlag::eKINEMATIC, false);
    const float height = pusher->getGlobalPose().p.y;
    Step(10);
    EXPECT_LT(pusher->getGlobalPose().p.y, height - 0.05f) << "a body made dynamic again falls";
}

TEST_F(RigidBodies, AJointBreaksOnceWhenItsLoadExceedsItsBreakForce)
{
    PxRigidDynamic* weight = AddDynamic(PxVec3(0.0f, 0.0f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    PxRigidBodyExt::setMassAndUpdateInertia(*weight, 10.0f);
    // A null first actor attaches the joint to the world, so its frame is a world pose.
    PxJoint* strong = PxFixedJointCreate(*physics, nullptr, PxTransform(PxVec3(0.0f)), weight, PxTransform(PxVec3(0.0f)));
    ASSERT_NE(strong, nullptr);
    strong->userData = &events;
    Step(20);
    EXPECT_NEAR(weight->getGlobalPose().p.y, 0.0f, 0.01f) << "the joint holds the weight";
    PxVec3 linear, angular;
    strong->getConstraint()->getForce(linear, angular);
    // Holding 10 units of mass against a gravity of 9.81 takes 98.1. The tolerance of 5 allows for
    // solver variation.
    EXPECT_NEAR(linear.magnitude(), 98.1f, 5.0f) << "the joint carries the weight's load";
    EXPECT_TRUE(events.broken.empty());

    // A lighter joint breaks under the same load (the body slept meanwhile: it is woken to feel it).
    strong->setBreakForce(50.0f, 50.0f);
    weight->wakeUp();
    Step(5);
    ASSERT_EQ(events.broken.size(), 1u);
    uint32_t type = 0;
    EXPECT_EQ(events.broken[0].externalReference, strong);
    // The constraint leads back to its joint and writes the joint's kind into type. These reads
    // must come before the joint is released, because the joint owns its constraint.
    EXPECT_EQ(events.broken[0].constraint->getExternalReference(type), strong);
    EXPECT_EQ(type, uint32_t(PxJointConcreteType::eFIXED));
    EXPECT_TRUE(events.broken[0].constraint->getFlags() & PxConstraintFlag::eBROKEN);
    Step(10);
    EXPECT_EQ(events.broken.size(), 1u) << "a broken joint is reported once";
    EXPECT_LT(weight->getGlobalPose().p.y, -0.1f) << "the weight falls";
    strong->release();

    // A joint needs at least one actor; with both null, creation yields null.
    EXPECT_EQ(PxFixedJointCreate(*physics, nullptr, PxTransform(PxVec3(0.0f)), nullptr, PxTransform(PxVec3(0.0f))), nullptr);
}

TEST_F(RigidBodies, SleepingBodiesStayPutUntilWoken)
{
    // The ground's top face is at y = 0 and the box's half height is 0.5, so the box starts in
    // contact and has only to settle.
    AddStaticBox(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(5.0f, 0.5f, 5.0f));
    PxRigidDynamic* box = AddDynamic(PxVec3(0.0f, 0.5f, 0.0f), PxBoxGeometry(PxVec3(0.5f)));
    Step(150);
    EXPECT_TRUE(box->isSleeping());
    // Setting a velocity wakes the box at once, before any step runs.
    box->setLinearVelocity(PxVec3(0.0f, 5.0f, 0.0f));
    EXPECT_FALSE(box->isSleeping());
    Step();
    EXPECT_GT(box->getGlobalPose().p.y, 0.55f);
}
} // namespace
} // namespace physicskit_test
