/*
 * Tests scene sweeps and the character controllers, which move by colliding and sliding.
 * RecordingHits and RefuseAll stand in for the game's callbacks: one stores what a move touched,
 * the other turns down controller pairs. Capsule supplies a common description so that expected
 * positions follow from one set of dimensions. Hits pile up across moves, so a test clears them or
 * accounts for earlier ones.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Platform/PhysicsKit/Controllers.h"
#include "Platform/PhysicsKit/Tests/KitFixture.h"

namespace physicskit_test
{
namespace
{
using KitControllers = KitTest;

// Stores hits by value so they can be examined after move returns; obstacle hits are merely
// counted. The controller description holds a plain pointer to this object, so it must outlive the
// moves that report to it.
struct RecordingHits : PxUserControllerHitReport
{
    void onShapeHit(const PxControllerShapeHit& hit) override { shapes.push_back(hit); }
    void onControllerHit(const PxControllersHit& hit) override { controllers.push_back(hit); }
    void onObstacleHit(const PxControllerObstacleHit&) override { ++obstacles; }
    std::vector<PxControllerShapeHit> shapes;
    std::vector<PxControllersHit> controllers;
    int obstacles = 0;
};

// Returning false lets the two controllers pass through each other. The counter shows that the
// filter was really consulted, which an absence of hits alone would not prove.
struct RefuseAll : PxControllerFilterCallback
{
    bool filter(const PxController&, const PxController&) override
    {
        ++asked;
        return false;
    }
    int asked = 0;
};

// The height is the distance between the end spheres' centres, so the capsule is 1 + 2 * 0.5 = 2
// tall and reaches 1 above and below its position.
PxCapsuleControllerDesc Capsule(PxMaterial* material, const PxExtendedVec3& at, PxUserControllerHitReport* report = nullptr)
{
    PxCapsuleControllerDesc desc;
    desc.position = at;
    desc.radius = 0.5f;
    desc.height = 1.0f;
    desc.material = material;
    desc.reportCallback = report;
    return desc;
}

TEST_F(KitControllers, ASweptBoxStopsAtTheFirstShapeInItsWayWithTheNormalAgainstIt)
{
    PxRigidStatic* wall = AddStaticBox(PxVec3(5.0f, 0.0f, 0.0f), PxVec3(0.5f, 2.0f, 2.0f));
    // This box lies on the same path but farther off, so it must not be the one reported.
    AddStaticBox(PxVec3(9.0f, 0.0f, 0.0f), PxVec3(0.5f, 2.0f, 2.0f));
    PxSweepBuffer hit;
    ASSERT_TRUE(scene->sweep(PxSphereGeometry(0.5f), PxTransform(PxVec3(0.0f)), PxVec3(1.0f, 0.0f, 0.0f), 20.0f, hit));
    ASSERT_TRUE(hit.hasBlock);
    EXPECT_EQ(hit.block.actor, wall);
    // The wall's near face is at x = 4.5 and the sphere's radius is 0.5, so its centre travels
    // 4.0. The sweep of length 3 below therefore ends before contact.
    EXPECT_NEAR(hit.block.distance, 4.0f, 0.05f);
    EXPECT_NEAR(hit.block.normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(scene->sweep(PxSphereGeometry(0.5f), PxTransform(PxVec3(0.0f)), PxVec3(-1.0f, 0.0f, 0.0f), 20.0f, hit)) << "nothing behind";
    EXPECT_FALSE(scene->sweep(PxSphereGeometry(0.5f), PxTransform(PxVec3(0.0f)), PxVec3(1.0f, 0.0f, 0.0f), 3.0f, hit)) << "short of the wall";
    EXPECT_FALSE(scene->sweep(PxTriangleMeshGeometry(), PxTransform(PxVec3(0.0f)), PxVec3(1.0f, 0.0f, 0.0f), 3.0f, hit));
    EXPECT_TRUE(errors.has(PxErrorCode::eINVALID_PARAMETER)) << "only convex geometries sweep";
}

TEST_F(KitControllers, AControllerSlidesAlongWhatItHitsReportingTheShapeAndWhereItWasStopped)
{
    AddStaticBox(PxVec3(0.0f, -0.5f, 0.0f), PxVec3(10.0f, 0.5f, 10.0f));
    PxRigidStatic* wall = AddStaticBox(PxVec3(3.0f, 2.0f, 0.0f), PxVec3(0.5f, 2.0f, 5.0f));
    PxControllerManager* manager = PxCreateControllerManager(*scene);
    RecordingHits hits;
    // From a centre at 1.1 the capsule's bottom is 0.1 above the ground. That gap is the contact
    // offset, so the controller is already standing and the downward move should leave its height
    // unchanged.
    PxController* controller = manager->createController(Capsule(material, PxExtendedVec3(0.0, 1.1, 0.0), &hits));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(manager->getNbControllers(), 1u);
    EXPECT_EQ(controller->getActor()->getScene(), scene);
    EXPECT_TRUE(controller->getActor()->getRigidBodyFlags() & PxRigidBodyFlag::eKINEMATIC);

    // Down onto the ground: stopped on it.
    EXPECT_EQ(controller->move(PxVec3(0.0f, -1.0f, 0.0f), 0.001f, 0.02f, PxControllerFilters()), PxControllerCollisionFlag::eCOLLISION_DOWN);
    EXPECT_NEAR(controller->getPosition().y, 1.1, 0.02);
    ASSERT_EQ(hits.shapes.size(), 1u);
    EXPECT_EQ(hits.shapes[0].controller, controller);
    EXPECT_NEAR(hits.shapes[0].worldNormal.y, 1.0f, 1e-3f);
    // The reported length is that of the requested move, not the distance covered, which is close
    // to zero here.
    EXPECT_NEAR(hits.shapes[0].length, 1.0f, 1e-6f);
    EXPECT_EQ(hits.shapes[0].dir, PxVec3(0.0f, -1.0f, 0.0f));

    // Diagonally into the wall: stopped in x, sliding on in z.
    hits.shapes.clear();
    EXPECT_EQ(controller->move(PxVec3(4.0f, 0.0f, 2.0f), 0.001f, 0.02f, PxControllerFilters()), PxControllerCollisionFlag::eCOLLISION_SIDES);
    ASSERT_FALSE(hits.shapes.empty());
    EXPECT_EQ(hits.shapes[0].actor, wall);
    // The wall's face is at x = 2.5; less the radius of 0.5 and the offset of 0.1, that gives 1.9.
    EXPECT_NEAR(controller->getPosition().x, 1.9, 0.05) << "the capsule's side a contact offset from the wall's face";
    EXPECT_GT(controller->getPosition().z, 1.0) << "it slid along the wall";
    const PxTransform pose = controller->getActor()->getGlobalPose();
    EXPECT_NEAR(pose.p.x, float(controller->getPosition().x), 1e-5f) << "the actor follows";
    // Releasing the manager also ends its controllers, so the controller pointer must not be used
    // after this.
    manager->release();
    EXPECT_EQ(scene->getNbActors(PxActorTypeSelectionFlag::eRIGID_DYNAMIC), 0u) << "the controllers' actors went with the manager";
}

TEST_F(KitControllers, TheControllerFilterDecidesWhetherTwoControllersMeet)
{
    PxControllerManager* manager = PxCreateControllerManager(*scene);
    RecordingHits hits;
    PxController* mover = manager->createController(Capsule(material, PxExtendedVec3(0.0, 1.0, 0.0), &hits));
    PxController* other = manager->createController(Capsule(material, PxExtendedVec3(3.0, 1.0, 0.0)));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(manager->findController(other->getActor()), other);

    RefuseAll refuse;
    PxControllerFilters passing(nullptr, nullptr, &refuse);
    // Two radii of 0.5 meet when the mover reaches x = 2.0, so a move to 2.5 completes only if the
    // other controller is ignored.
    mover->move(PxVec3(2.5f, 0.0f, 0.0f), 0.001f, 0.02f, passing);
    EXPECT_EQ(refuse.asked, 1);
    EXPECT_TRUE(hits.controllers.empty());
    EXPECT_NEAR(mover->getPosition().x, 2.5, 1e-5) << "straight through the other";

    // Returns the mover to its start so that the second move differs from the first in its filter
    // alone.
    mover->setPosition(PxExtendedVec3(0.0, 1.0, 0.0));
    // Without a filter callback, controllers block each other.
    mover->move(PxVec3(2.5f, 0.0f, 0.0f), 0.001f, 0.02f, PxControllerFilters());
    ASSERT_EQ(hits.controllers.size(), 1u);
    EXPECT_EQ(hits.controllers[0].other, other);
    EXPECT_LT(mover->getPosition().x, 2.1);

    PxCapsuleControllerDesc bad = Capsule(material, PxExtendedVec3(0.0, 0.0, 0.0));
    // A capsule without a radius is invalid, so the manager creates nothing.
    bad.radius = 0.0f;
    EXPECT_EQ(manager->createController(bad), nullptr);
    manager->release();
}
} // namespace
} // namespace physicskit_test
