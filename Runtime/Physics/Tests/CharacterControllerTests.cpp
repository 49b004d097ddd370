/*
 * Tests character controllers against the kit's controller manager: that the layer matrix decides
 * whether two controllers block each other, and which hits a move records. MakeController builds a
 * controller on its own game object, and the fixture keeps it for TearDown to destroy. Moves are
 * then made directly, without stepping the scene, and read back from the kit position and the
 * recorded hits.
 */
#include <gtest/gtest.h>
#include "Runtime/Physics/Controllers/ControllerCallbacks.h"
#include "Runtime/Physics/Tests/PhysicsSceneFixture.h"
#include "Runtime/Physics/Tests/TestController.h"

namespace
{
class CharacterControllerTest : public PhysicsSceneTest
{
protected:
    void TearDown() override
    {
        // The controllers' actors leave the scene with them.
        for (TestCharacterController* controller : m_Controllers)
            DestroyObjectImmediate(&controller->GetGameObject(), true);
        m_Controllers.clear();
        // A controller still counted here would have outlived its game object.
        EXPECT_EQ(GetControllerManager()->getNbControllers(), 0u);
        // Puts the layer pair back, so that a test which ignored it does not change the next one.
        Manager().SetIgnoreLayerCollision(8, 9, false);
        PhysicsSceneTest::TearDown();
    }

    TestCharacterController& MakeController(const char* name, const Vector3f& position, int layer, bool listens)
    {
        GameObject& object = MakeObject(name, position);
        object.SetLayer(layer);
        // The object is made to listen before the controller exists, so the controller is created
        // on an object that already handles the message.
        if (listens)
            Listen(object);
        auto& controller = *static_cast<TestCharacterController*>(CreateObjectOfClass(TestCharacterController::kClassID, 0, kMemBaseObject,
                                                                                        kCreateObjectDefault));
        object.AttachComponent(controller);
        EXPECT_TRUE(controller.Create());
        m_Controllers.push_back(&controller);
        return controller;
    }

    std::vector<TestCharacterController*> m_Controllers;
};

TEST_F(CharacterControllerTest, TheSceneComesWithAControllerManagerAndANewSceneWithANewOne)
{
    physx::PxControllerManager* manager = GetControllerManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&manager->getScene(), GetPhysicsScene());
}

TEST_F(CharacterControllerTest, ControllersOnLayersTheMatrixSeparatesNeverMeet)
{
    TestCharacterController& mover = MakeController("Mover", Vector3f(0, 1, 0), 8, true);
    TestCharacterController& other = MakeController("Other", Vector3f(3, 1, 0), 9, false);
    ControllerFilterCallback& filter = GetControllerFilterCallback();
    EXPECT_TRUE(filter.filter(*mover.GetKitController(), *other.GetKitController()));

    Manager().SetIgnoreLayerCollision(8, 9, true);
    EXPECT_FALSE(filter.filter(*mover.GetKitController(), *other.GetKitController()));
    // Asked both ways round, since the answer must not depend on which controller moves.
    EXPECT_FALSE(filter.filter(*other.GetKitController(), *mover.GetKitController()));
    mover.Move(Vector3f(2.5f, 0, 0));
    EXPECT_NEAR(mover.GetKitController()->getPosition().x, 2.5, 1e-5) << "through the other";
    EXPECT_TRUE(mover.GetHits().empty());

    Manager().SetIgnoreLayerCollision(8, 9, false);
    // The first move ended at x = 2.5, so the mover goes back to its start before the same move is
    // tried again.
    mover.GetKitController()->setPosition(physx::PxExtendedVec3(0, 1, 0));
    mover.Move(Vector3f(2.5f, 0, 0));
    // The other controller stands at x = 3, so with the layers colliding again the mover stops
    // well short of 2.5.
    EXPECT_LT(mover.GetKitController()->getPosition().x, 2.1);
    ASSERT_EQ(mover.GetHits().size(), 1u);
    EXPECT_EQ(mover.GetHits()[0].other, &other) << "the other controller's owner";
    EXPECT_NEAR(mover.GetHits()[0].normal.x, -1.0f, 1e-3f);
    // Direction and length describe the move asked for, 2.5 along x, not the shorter way actually
    // travelled.
    EXPECT_EQ(mover.GetHits()[0].moveDirection, Vector3f(1, 0, 0));
    EXPECT_FLOAT_EQ(mover.GetHits()[0].moveLength, 2.5f);
}

TEST_F(CharacterControllerTest, HitsAreRecordedOnlyForGameObjectsThatHandleTheHitMessage)
{
    // One unit high and centred at y = -0.5, the box has its top at y = 0, where the hit point is
    // expected below.
    BoxCollider& ground = MakeBox("Ground", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
    TestCharacterController& listening = MakeController("Listening", Vector3f(0, 1.5f, 0), 0, true);
    TestCharacterController& deaf = MakeController("Deaf", Vector3f(5, 1.5f, 0), 0, false);
    EXPECT_EQ(listening.Move(Vector3f(0, -2, 0)), physx::PxControllerCollisionFlag::eCOLLISION_DOWN);
    ASSERT_EQ(listening.GetHits().size(), 1u);
    EXPECT_EQ(listening.GetHits()[0].other, &ground) << "the hit shape's collider";
    EXPECT_NEAR(listening.GetHits()[0].point.y, 0.0f, 0.02f);
    EXPECT_NEAR(listening.GetHits()[0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(deaf.Move(Vector3f(0, -2, 0)), physx::PxControllerCollisionFlag::eCOLLISION_DOWN) << "it stands on the ground all the same";
    EXPECT_TRUE(deaf.GetHits().empty());
}
} // namespace
