/*
 * Builds a fresh foundation, SDK and scene for each test, fills the scene with one-shape actors
 * and steps it. SetUp creates each object from the one before it and copies filterShader into the
 * scene description, so a test has to pick its filter before SetUp runs. The actor helpers draw on
 * the shared material and scene and therefore need a finished SetUp. TearDown releases in reverse
 * order and then reads the allocator's live count.
 */
#include "Platform/PhysicsKit/Tests/KitFixture.h"

namespace physicskit_test
{
PxFilterFlags ReportEverything(PxFilterObjectAttributes a0, PxFilterData, PxFilterObjectAttributes a1, PxFilterData, PxPairFlags& flags,
                               const void*, uint32_t)
{
    // The attributes are joined, so one trigger in the pair is enough. That branch requests no
    // contact solving, which lets bodies pass through triggers.
    if ((a0 | a1) & PxFilterObjectFlag::eTRIGGER)
        flags = PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST;
    else
        flags = PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT | PxPairFlag::eNOTIFY_TOUCH_FOUND |
                PxPairFlag::eNOTIFY_TOUCH_PERSISTS | PxPairFlag::eNOTIFY_TOUCH_LOST | PxPairFlag::eNOTIFY_CONTACT_POINTS;
    return 0;
}

void KitTest::SetUp()
{
    foundation = PxCreateFoundation(PX_PHYSICS_VERSION, allocator, errors);
    ASSERT_NE(foundation, nullptr);
    physics = PxCreateBasePhysics(PX_PHYSICS_VERSION, *foundation, PxTolerancesScale(), false, nullptr);
    ASSERT_NE(physics, nullptr);
    PxSceneDesc desc(physics->getTolerancesScale());
    desc.gravity = PxVec3(0.0f, -9.81f, 0.0f);
    desc.cpuDispatcher = &dispatcher;
    desc.filterShader = filterShader;
    desc.simulationEventCallback = &events;
    scene = physics->createScene(desc);
    ASSERT_NE(scene, nullptr);
    material = physics->createMaterial(0.6f, 0.6f, 0.0f);
}

void KitTest::TearDown()
{
    // A failed assertion in SetUp can leave either pointer null, and TearDown still runs then.
    if (physics != nullptr)
        physics->release();
    if (foundation != nullptr)
        foundation->release();
    EXPECT_EQ(allocator.live, 0) << "every allocation of the kit is given back";
}

PxRigidStatic* KitTest::AddStaticBox(const PxVec3& position, const PxVec3& halfExtents, PxShapeFlags flags)
{
    PxRigidStatic* actor = physics->createRigidStatic(PxTransform(position));
    actor->createShape(PxBoxGeometry(halfExtents), *material, flags);
    scene->addActor(*actor);
    return actor;
}

PxRigidDynamic* KitTest::AddDynamic(const PxVec3& position, const PxGeometry& geometry, PxShapeFlags flags)
{
    PxRigidDynamic* actor = physics->createRigidDynamic(PxTransform(position));
    actor->createShape(geometry, *material, flags);
    // Mass properties are computed from the attached shapes, so the shape has to exist first.
    PxRigidBodyExt::setMassAndUpdateInertia(*actor, 1.0f);
    scene->addActor(*actor);
    return actor;
}

void KitTest::Step(int count)
{
    for (int i = 0; i < count; ++i)
    {
        scene->simulate(0.02f);
        // A failure here ends Step alone; the calling test carries on.
        ASSERT_TRUE(scene->fetchResults(true));
    }
}

PxShape* KitTest::OnlyShape(PxRigidActor& actor)
{
    // Stays null for an actor without shapes.
    PxShape* shape = nullptr;
    actor.getShapes(&shape, 1);
    return shape;
}
} // namespace physicskit_test
