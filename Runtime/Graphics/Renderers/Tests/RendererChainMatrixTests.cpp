#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Graphics/Renderers/Tests/RendererTestSupport.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"

namespace
{
using RendererChainMatrixTest = RendererTest;
} // namespace

// A renderer on every level of a chain: the scene takes them in leaf first when they join, and
// after each move of the chain's root every renderer refreshes its world matrix, deepest first.
// Each matrix is built from its father's and kept, so the whole chain costs its length in
// ancestors read, not a walk to the root every few levels.
TEST_F(RendererChainMatrixTest, RenderersOnEveryLevelOfAChainReadAncestorsLinearInItsDepth)
{
    const auto stepsOfFrames = [this](int depth) {
        m_Scene = std::make_unique<SceneBuilder>();
        std::vector<GameObject*> levels;
        std::vector<TestRenderer*> renderers;
        for (int level = 0; level < depth; ++level)
        {
            GameObject& gameObject = m_Scene->Create("Link", levels.empty() ? nullptr : levels.back(), true);
            Transform& transform = SceneBuilder::TransformOf(gameObject);
            transform.SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
            transform.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.001f));
            renderers.push_back(CreateTestRenderer());
            gameObject.AttachComponent(*renderers.back());
            levels.push_back(&gameObject);
        }
        const uint64_t before = Transform::GetWorldMatrixStepCount();
        SceneBuilder::Activate(*levels.front());
        ProcessPendingRendererUpdates(true);
        for (int frame = 1; frame <= 3; ++frame)
        {
            SceneBuilder::TransformOf(*levels.front()).SetPosition(Vector3f(float(frame), 0.0f, 0.0f));
            for (size_t i = renderers.size(); i-- > 0;)
                renderers[i]->RefreshTransformInfo();
        }
        const uint64_t steps = Transform::GetWorldMatrixStepCount() - before;

        // Every renderer joined, and the deepest one's box sits where its transform is.
        EXPECT_EQ(GetPendingRendererCount(), 0) << depth << " deep";
        const Vector3f leaf = SceneBuilder::TransformOf(*levels.back()).GetPosition();
        const Vector3f center = renderers.back()->GetTransformInfo().worldAABB.GetCenter();
        EXPECT_NEAR(center.x, leaf.x, 1e-2f) << depth << " deep";
        EXPECT_NEAR(center.y, leaf.y, 1e-2f) << depth << " deep";
        return steps;
    };
    const uint64_t steps = stepsOfFrames(300);
    const uint64_t stepsAtTwice = stepsOfFrames(600);
    ExpectStepsGrowLinearly(steps, stepsAtTwice, 300, "levels", "ancestor reads");
}
