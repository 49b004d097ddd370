#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <vector>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Lighting/LightCulling.h"
#include "Runtime/Lighting/Tests/LightCullingView.h"
#include "Runtime/Lighting/Tests/LightTestSupport.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

// Spot lights on every level of a chain in front of the camera, culled with worker threads: the
// jobs are given each light's world matrix, read on the main thread from the kept poses, and read
// no transform themselves.
class LightCullingJobTest : public LightTest
{
protected:
    // The chain's root first; every level is a spot light a little further along z, all in view.
    std::vector<Light*> MakeChain(int depth)
    {
        m_Scene = std::make_unique<SceneBuilder>();
        std::vector<Light*> chain;
        for (int level = 0; level < depth; ++level)
        {
            const float f = float(level);
            Light& light = MakeLight("Link", kLightSpot, Vector3f(0.001f * f, 0.0f, 10.0f + 0.002f * f), Quaternionf::identity, true,
                                     chain.empty() ? nullptr : &chain.back()->GetGameObject());
            light.SetRange(1.0f);
            light.UpdateDerivedValues();
            chain.push_back(&light);
        }
        return chain;
    }
    static Transform& TransformOf(Light& light) { return SceneBuilder::TransformOf(light.GetGameObject()); }
    using Rect = std::tuple<float, float, float, float, int32_t>;
    static std::vector<Rect> RectsOf(const LightCullingOutput& output)
    {
        std::vector<Rect> rects;
        for (const LightScreenRect& rect : output.rects)
            rects.emplace_back(rect.x, rect.y, rect.width, rect.height, rect.valid);
        return rects;
    }

    std::unique_ptr<WorkerPoolScope> m_Pool = std::make_unique<WorkerPoolScope>(4);
    LightCullingView m_View;
};

// Each cull after a move of the chain's root reads every light's pose once, on the main thread,
// through the kept poses: linear in the depth, and no walk on a worker.
TEST_F(LightCullingJobTest, CullsOfAMovedChainReadItsPosesLinearlyAndOnlyOnTheMainThread)
{
    const auto stepsOfCulls = [this](int depth) {
        std::vector<Light*> chain = MakeChain(depth);
        const uint64_t offMainThread = Transform::GetDeepPoseReadsOffMainThread();
        const uint64_t before = Transform::GetWorldPoseStepCount();
        for (int frame = 1; frame <= 3; ++frame)
        {
            TransformOf(*chain.front()).SetPosition(Vector3f(0.01f * float(frame), 0.0f, 10.0f));
            CullResults results;
            CullLights(m_View.parameters, m_View.cullData, results);
            EXPECT_EQ(results.lightGroupCounts[kVisibleLightGroupOnscreenSpot], depth) << depth << " deep, frame " << frame;
        }
        EXPECT_EQ(Transform::GetDeepPoseReadsOffMainThread() - offMainThread, 0u) << depth << " deep";
        return Transform::GetWorldPoseStepCount() - before;
    };
    const uint64_t steps = stepsOfCulls(200);
    const uint64_t stepsAtTwice = stepsOfCulls(400);
    ExpectStepsGrowLinearly(steps, stepsAtTwice, 200, "levels", "ancestor reads");
}

// The chain written after the lights were collected and all the while the jobs run (the deferred
// setters announce nothing, so no light hears of it): the jobs' rectangles are those of the poses
// collected, as they read no transform, so they race no write to one.
TEST_F(LightCullingJobTest, TheJobsReadThePosesCollectedNotTheTransformsWrittenMeanwhile)
{
    std::vector<Light*> chain = MakeChain(64);
    CollectedLights lights;
    CollectActiveLights(lights, m_View.cullData);
    ASSERT_EQ(lights.local.size(), chain.size());
    const auto cull = [&](bool writeMeanwhile) {
        LightCullingOutput output;
        JobGroupHandle handle;
        ScheduleLightCullingJobsInRanges(handle, 16, m_View.parameters, lights, m_View.cullData, output);
        for (int round = 0; writeMeanwhile && (round == 0 || !IsJobGroupFinished(handle)); ++round)
        {
            for (Light* light : chain)
                TransformOf(*light).SetLocalPositionDeferred(Vector3f(round % 2 == 0 ? 2.0f : 3.0f, 0.0f, 0.002f));
        }
        WaitForJobGroup(handle);
        return RectsOf(output);
    };
    const std::vector<Rect> collected = cull(false);
    TransformOf(*chain.front()).SetLocalPositionDeferred(Vector3f(5.0f, 0.0f, 10.0f));
    EXPECT_EQ(cull(true), collected);
    EXPECT_TRUE(std::get<4>(collected.back()) != 0) << "the deepest light is on screen";
}
