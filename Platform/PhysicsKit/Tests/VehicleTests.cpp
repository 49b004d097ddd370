/*
 * Checks batch raycasts, the split of a vehicle's mass over its wheels, and a four-wheeled body
 * standing and driving on a flat box. The first two tests feed the library inputs whose answers
 * can be worked out by hand. The others share a fixture that builds the ground, chassis, vehicle,
 * friction table and ray batch; a step then has a fixed order: suspension rays, vehicle forces,
 * scene step. Query word 0 set to 7 marks shapes that rays must ignore, both in the batch test and
 * on the chassis.
 */
#include <gtest/gtest.h>
#include <numeric>
#include <vector>
#include "Platform/PhysicsKit/Tests/KitFixture.h"
#include "Platform/PhysicsKit/Vehicles.h"

namespace physicskit_test
{
namespace
{
using KitVehicles = KitTest;

// Skips shapes whose query word 0 is 7.
PxQueryHitType::Enum SkipSeven(PxFilterData, PxFilterData object, const void*, uint32_t, PxHitFlags&)
{
    return object.word0 == 7 ? PxQueryHitType::eNONE : PxQueryHitType::eBLOCK;
}

TEST_F(KitVehicles, ABatchAnswersEveryRayThroughItsPreFilter)
{
    // The low box has its top at y = 0 and ends at x = 5, so a ray from y = 5 hits it after 5
    // units at x = 0 and misses it at x = 8. The high box reaches up to y = 2.5 and would stop the
    // first ray after 2.5 units if the filter let it block.
    PxRigidStatic* low = AddStaticBox(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(5.0f, 0.5f, 5.0f));
    PxRigidStatic* high = AddStaticBox(PxVec3(0.0f, 2.0f, 0.0f), PxVec3(1.0f, 0.5f, 1.0f));
    OnlyShape(*high)->setQueryFilterData(PxFilterData(7, 0, 0, 0));
    std::vector<PxRaycastQueryResult> results(2);
    // The count must not exceed the size of results: execute writes one entry for each queued ray
    // straight into that buffer.
    PxBatchQueryDesc desc(2, 0, 0);
    desc.queryMemory.userRaycastResultBuffer = results.data();
    desc.preFilterShader = &SkipSeven;
    PxBatchQuery* batch = scene->createBatchQuery(desc);
    ASSERT_NE(batch, nullptr);
    batch->raycast(PxVec3(0.0f, 5.0f, 0.0f), PxVec3(0.0f, -1.0f, 0.0f), 10.0f);
    batch->raycast(PxVec3(8.0f, 5.0f, 0.0f), PxVec3(0.0f, -1.0f, 0.0f), 10.0f);
    batch->raycast(PxVec3(8.0f, 5.0f, 0.0f), PxVec3(0.0f, -1.0f, 0.0f), 10.0f);
    EXPECT_TRUE(errors.has(PxErrorCode::eINVALID_OPERATION)) << "a third ray has no result";
    // The refused ray leaves the queue as it was, so the two accepted rays keep their result
    // slots.
    EXPECT_EQ(batch->getNbQueuedRaycasts(), 2u);
    batch->execute();
    ASSERT_TRUE(results[0].hasBlock);
    EXPECT_EQ(results[0].block.actor, low) << "the high box is filtered out";
    EXPECT_NEAR(results[0].block.distance, 5.0f, 1e-4f);
    EXPECT_FALSE(results[1].hasBlock);
    // A miss is still a completed query: hasBlock tells whether something was hit, the status only
    // that the ray was run.
    EXPECT_EQ(results[1].queryStatus, PxBatchQueryStatus::eSUCCESS);
    batch->release();
    EXPECT_EQ(scene->createBatchQuery(PxBatchQueryDesc(4, 0, 0)), nullptr) << "rays without a result buffer";
}

TEST_F(KitVehicles, SprungMassesBalanceTheBodyAboutItsCentre)
{
    float masses[4];
    const PxVec3 square[4] = {{-1, 0, 1}, {1, 0, 1}, {-1, 0, -1}, {1, 0, -1}};
    PxVehicleComputeSprungMasses(4, square, PxVec3(0.0f), 1000.0f, 1, masses);
    for (float m : masses)
        EXPECT_NEAR(m, 250.0f, 1e-2f);
    // The centre of mass nearer the front wheels loads them more; the total and moments hold.
    const PxVec3 longer[4] = {{-1, 0, 1}, {1, 0, 1}, {-1, 0, -3}, {1, 0, -3}};
    // The front pair lies 1 from the centre and the rear pair 3, so the moments cancel at (375 +
    // 375) * 1 = (125 + 125) * 3 = 750.
    PxVehicleComputeSprungMasses(4, longer, PxVec3(0.0f), 1000.0f, 1, masses);
    EXPECT_NEAR(std::accumulate(masses, masses + 4, 0.0f), 1000.0f, 1e-2f);
    EXPECT_NEAR(masses[0], 375.0f, 1e-2f);
    EXPECT_NEAR(masses[2], 125.0f, 1e-2f);
    float pair[2];
    const PxVec3 two[2] = {{0, 0, 1}, {0, 0, -3}};
    // Two points take the separate lever branch: the point at distance 1 gets 3/4 of the mass, the
    // one at distance 3 gets 1/4.
    PxVehicleComputeSprungMasses(2, two, PxVec3(0.0f), 100.0f, 1, pair);
    EXPECT_NEAR(pair[0], 75.0f, 1e-3f);
    EXPECT_NEAR(pair[1], 25.0f, 1e-3f);
}

class KitVehicleOnGround : public KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        ground = AddStaticBox(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(50.0f, 0.5f, 50.0f));
        chassis = AddDynamic(PxVec3(0.0f, 1.0f, 0.0f), PxBoxGeometry(PxVec3(1.0f, 0.25f, 2.0f)));
        chassis->setMass(1000.0f);
        chassis->setMassSpaceInertiaTensor(PxVec3(1500.0f, 1800.0f, 500.0f));
        // The suspension rays start inside the chassis: its shape is kept out of them.
        OnlyShape(*chassis)->setQueryFilterData(PxFilterData(7, 0, 0, 0));
        vehicle = PxVehicleNoDrive::allocate(4);
        PxVehicleWheelsSimData& data = vehicle->mWheelsSimData;
        const PxVec3 corners[4] = {{-1, -0.3f, 1.5f}, {1, -0.3f, 1.5f}, {-1, -0.3f, -1.5f}, {1, -0.3f, -1.5f}};
        for (uint32_t w = 0; w < 4; ++w)
        {
            PxVehicleWheelData wheel;
            wheel.mRadius = 0.4f;
            data.setWheelData(w, wheel);
            PxVehicleSuspensionData suspension;
            suspension.mSpringStrength = 35000.0f;
            // Critical damping for 250 on this spring would be 2 * sqrt(35000 * 250), about 5916,
            // so the body settles with little bounce.
            suspension.mSpringDamperRate = 4500.0f;
            // A quarter of the chassis mass of 1000. The four springs at rest length then add up
            // to exactly the weight, which fixes the resting height.
            suspension.mSprungMass = 250.0f;
            data.setSuspensionData(w, suspension);
            data.setWheelCentreOffset(w, corners[w]);
            data.setSuspForceAppPointOffset(w, corners[w]);
            data.setTireForceAppPointOffset(w, corners[w]);
        }
        // data is the vehicle's own wheel description, already filled in above, so setup has only
        // the actor to attach.
        vehicle->setup(physics, chassis, data);
        friction = PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(1, 1);
        const PxMaterial* surfaces[1] = {material};
        const PxVehicleDrivableSurfaceType types[1] = {{0}};
        // One tire type on one surface, left at the table's default friction of 1, so a tire can
        // push at most as hard as its spring presses.
        friction->setup(1, 1, surfaces, types);
        PxBatchQueryDesc desc(4, 0, 0);
        desc.queryMemory.userRaycastResultBuffer = rays;
        desc.preFilterShader = &SkipSeven;
        batch = scene->createBatchQuery(desc);
    }
    void TearDown() override
    {
        batch->release();
        friction->release();
        vehicle->free();
        KitTest::TearDown();
    }
    // One vehicle step (suspension rays, then forces) and one scene step.
    void Drive(int steps)
    {
        PxVehicleWheels* vehicles[1] = {vehicle};
        for (int i = 0; i < steps; ++i)
        {
            PxVehicleSuspensionRaycasts(batch, 1, vehicles, 4, rays);
            // The entry points at the fixture's wheels array, so after Drive the tests read the
            // results of the last step there.
            PxVehicleWheelQueryResult query{wheels, 4};
            PxVehicleUpdates(0.02f, scene->getGravity(), *friction, 1, vehicles, &query);
            Step();
        }
    }
    PxRigidStatic* ground = nullptr;
    PxRigidDynamic* chassis = nullptr;
    PxVehicleNoDrive* vehicle = nullptr;
    PxVehicleDrivableSurfaceToTireFrictionPairs* friction = nullptr;
    PxBatchQuery* batch = nullptr;
    PxRaycastQueryResult rays[4];
    PxWheelQueryResult wheels[4];
};

TEST_F(KitVehicleOnGround, TheSuspensionHoldsTheBodyUpAndTheDriveMovesItForward)
{
    scene->setGravity(PxVec3(0.0f, -9.81f, 0.0f));
    // The chassis starts too high for the wheels to carry it, so these 150 steps cover both the
    // fall and the settling.
    Drive(150);
    for (const PxWheelQueryResult& wheel : wheels)
    {
        EXPECT_FALSE(wheel.isInAir);
        EXPECT_EQ(wheel.tireContactActor, ground);
        EXPECT_NEAR(wheel.tireContactNormal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(wheel.suspSpringForce, 250.0f * 9.81f, 250.0f) << "each wheel carries its sprung mass";
    }
    const float resting = chassis->getGlobalPose().p.y;
    // At rest the spring is at zero jounce, so the wheel centre is one radius, 0.4, above the
    // ground and the chassis 0.3 above that: about 0.7. Lying on its box it would be at 0.25.
    EXPECT_GT(resting, 0.6f) << "standing on its wheels, not on its box";
    EXPECT_NEAR(chassis->getLinearVelocity().magnitude(), 0.0f, 0.05f);

    for (uint32_t w = 0; w < 4; ++w)
        vehicle->setDriveTorque(w, 400.0f);
    // A torque of 400 on a radius of 0.4 gives 1000 per wheel, below the friction limit of about
    // 2450. The four wheels add 4 * 1000 * 0.02 / 1000 = 0.08 to the speed in each step, about 4
    // after 50 steps.
    Drive(50);
    EXPECT_GT(vehicle->computeForwardSpeed(), 1.0f);
    EXPECT_GT(chassis->getGlobalPose().p.z, 0.5f);
    EXPECT_GT(vehicle->getWheelRotationSpeed(0), 1.0f);

    for (uint32_t w = 0; w < 4; ++w)
    {
        vehicle->setDriveTorque(w, 0.0f);
        vehicle->setBrakeTorque(w, 5000.0f);
    }
    // The brake asks for 5000 / 0.4 = 12500 per wheel, far above the friction limit, so friction
    // sets the deceleration at first. Near standstill the brake force is capped to what stops the
    // wheel's share of mass, which keeps the body from being pushed backwards.
    Drive(100);
    EXPECT_NEAR(vehicle->computeForwardSpeed(), 0.0f, 0.1f) << "the brakes stop it";
}

TEST_F(KitVehicleOnGround, AWheelWhoseRayIsFilteredOrDisabledIsInTheAir)
{
    // Low enough that every ray reaches the ground.
    chassis->setGlobalPose(PxTransform(PxVec3(0.0f, 0.6f, 0.0f)));
    vehicle->mWheelsSimData.disableWheel(3);
    PxVehicleWheels* vehicles[1] = {vehicle};
    // Only two results are offered for four wheels. Wheels 0 and 1 use them up, so wheel 2 gets no
    // ray, and wheel 3 is skipped as disabled.
    PxVehicleSuspensionRaycasts(batch, 1, vehicles, 2, rays);
    PxVehicleWheelQueryResult query{wheels, 4};
    PxVehicleUpdates(0.02f, scene->getGravity(), *friction, 1, vehicles, &query);
    EXPECT_FALSE(wheels[0].isInAir);
    EXPECT_FALSE(wheels[1].isInAir);
    EXPECT_TRUE(wheels[2].isInAir) << "no result left for its ray";
    EXPECT_TRUE(wheels[3].isInAir) << "disabled";
    EXPECT_EQ(wheels[2].tireContactShape, nullptr);
    // The ray spans the largest compression, the largest droop and the wheel radius, 0.8 in all.
    // From this height the ground lies within that length.
    EXPECT_NEAR(wheels[0].suspLineLength, 0.3f + 0.1f + 0.4f, 1e-6f);
    EXPECT_NEAR(wheels[0].suspLineDir.y, -1.0f, 1e-5f);
}
} // namespace
} // namespace physicskit_test
