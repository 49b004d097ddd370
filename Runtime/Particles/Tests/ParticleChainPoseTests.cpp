#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Particles/Tests/ParticleRenderTestSupport.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"

namespace
{
using ParticleChainPoseTest = ParticleRenderTest;
} // namespace

// A particle system with its renderer on every level of a chain, the chain's root moved each frame:
// each system's update reads its pose and scale and each renderer its box, from the father's kept
// pose, so a frame costs the chain's length, not its square.
TEST_F(ParticleChainPoseTest, AMovedChainOfSystemsReadsAncestorsLinearInItsDepth)
{
    const auto stepsOfFrames = [this](int depth) {
        std::vector<ParticleSystem*> chain;
        for (int level = 0; level < depth; ++level)
        {
            chain.push_back(&MakeEmitter("Link", chain.empty() ? nullptr : chain.back()));
            Transform& transform = SceneBuilder::TransformOf(chain.back()->GetGameObject());
            transform.SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
            transform.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.001f));
            Place(*chain.back(), 1);
            chain.back()->UpdateBounds(chain.back()->GetParticles());
            chain.back()->FinishUpdate();
        }
        const uint64_t before = Transform::GetWorldPoseStepCount();
        for (int frame = 1; frame <= 3; ++frame)
        {
            SceneBuilder::TransformOf(chain.front()->GetGameObject()).SetPosition(Vector3f(float(frame), 0.0f, 0.0f));
            for (ParticleSystem* system : chain)
            {
                system->PrepareUpdate(false, 0.02f);
                system->GetRenderer()->RefreshTransformInfo();
            }
        }
        const uint64_t steps = Transform::GetWorldPoseStepCount() - before;

        // The deepest renderer's box sits where its transform is.
        const Transform& leaf = SceneBuilder::TransformOf(chain.back()->GetGameObject());
        const AABB& box = chain.back()->GetRenderer()->GetTransformInfo().worldAABB;
        const Vector3f particle = leaf.TransformPoint(Vector3f(0.0f, 0.0f, 5.0f));
        EXPECT_NEAR(box.GetCenter().x, particle.x, 0.05f) << depth << " deep";
        EXPECT_NEAR(box.GetCenter().y, particle.y, 0.05f) << depth << " deep";
        EXPECT_NEAR(box.GetCenter().z, particle.z, 1e-3f) << depth << " deep";
        return steps;
    };
    const uint64_t steps = stepsOfFrames(300);
    const uint64_t stepsAtTwice = stepsOfFrames(600);
    ExpectStepsGrowLinearly(steps, stepsAtTwice, 300, "levels", "ancestor reads");
}
