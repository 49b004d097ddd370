#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Physics/Tests/PhysicsSceneFixture.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"

namespace
{
class ColliderChainPoseTest : public PhysicsSceneTest
{
protected:
    // A box collider on every level of a chain, each level offset and turned a little from its
    // father, as content made of nested pieces is; the deepest box is returned.
    BoxCollider& MakeBoxChain(int depth)
    {
        GameObject* father = nullptr;
        BoxCollider* box = nullptr;
        for (int level = 0; level < depth; ++level)
        {
            box = &MakeBox("Piece", Vector3f(0, 0, 0), Vector3f(1, 1, 1), father);
            Transform& transform = *box->GetGameObject().GetTransformComponent();
            transform.SetLocalPosition(Vector3f(0.1f, 0.2f, 0.0f));
            transform.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.01f));
            box->SetCenter(Vector3f(0.0f, 0.5f, 0.0f));
            father = &box->GetGameObject();
        }
        return *box;
    }

    // Ancestors read while the chain's root is moved a few times (each move re-poses every box's
    // static actor); the deepest box's actor is checked against its transform.
    uint64_t StepsToMoveTheChain(int depth)
    {
        BoxCollider& leaf = MakeBoxChain(depth);
        Transform& root = leaf.GetGameObject().GetTransformComponent()->GetRoot();
        const uint64_t before = Transform::GetWorldPoseStepCount();
        for (int move = 1; move <= 3; ++move)
            root.SetPosition(Vector3f(float(move), 0.0f, 0.0f));
        const uint64_t steps = Transform::GetWorldPoseStepCount() - before;

        const Transform& leafTransform = *leaf.GetGameObject().GetTransformComponent();
        const Vector3f expected = leafTransform.TransformPoint(leaf.GetCenter());
        const physx::PxTransform pose = leaf.GetShape()->getActor()->getGlobalPose();
        EXPECT_NEAR(pose.p.x, expected.x, 1e-3f) << depth << " deep";
        EXPECT_NEAR(pose.p.y, expected.y, 1e-3f) << depth << " deep";
        EXPECT_NEAR(pose.p.z, expected.z, 1e-3f) << depth << " deep";
        const Quaternionf rotation = leafTransform.GetRotation();
        EXPECT_NEAR(std::fabs(pose.q.w * rotation.w + pose.q.y * rotation.y), 1.0f, 1e-4f) << depth << " deep";
        DestroyObjectImmediate(&root.GetGameObject(), true);
        return steps;
    }
};
} // namespace

// Moving content with a box on every level re-poses every box's static actor; each reads its pose
// from its father's kept one, so the moves cost the chain's length, not its square.
TEST_F(ColliderChainPoseTest, MovingAChainOfBoxesReadsAncestorsLinearInItsDepth)
{
    const uint64_t steps = StepsToMoveTheChain(300);
    const uint64_t stepsAtTwice = StepsToMoveTheChain(600);
    ExpectStepsGrowLinearly(steps, stepsAtTwice, 300, "levels", "ancestor reads");
}
