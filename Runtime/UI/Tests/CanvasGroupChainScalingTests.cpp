#include <cstring>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/UI/CanvasWalkSteps.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

// A canvas group on every level of a chain of rect transforms below an overlay canvas, each level
// the only child of the one before, with or without a canvas renderer beside each group, as stored
// data may hold them. A group that comes, goes or changes tells everything below it, and each
// renderer's alpha is the product of the groups above it. When the whole chain comes or goes at
// once, or a frame syncs every renderer, the messages and the canvases' walks must stay linear in
// the chain: not one message to the chain below for every group, nor a walk over every group above
// for every renderer. Each renderer's alpha must keep every bit of the product taken group by
// group, bottom up.
namespace UI
{
namespace
{
struct GroupChainShape
{
    const char* name;
    bool rendererPerLevel;
    // The groups on the first levels at these alphas, in turn; the groups below at 1.
    std::vector<float> topAlphas;
    int topFadedLevels;
};

const GroupChainShape kGroupChainShapes[] = {
    {"a group and a canvas renderer on every level", true, {}, 0},
    {"a group on every level", false, {}, 0},
    {"a group and a canvas renderer on every level, the top 64 groups faded", true, {0.9f, 0.7f, 1.0f, 0.33f, 0.123f}, 64},
};

enum GroupChainPhase
{
    kGroupLoadAwake,
    kGroupFrame,
    kGroupFadeTopAndFrame,
    kGroupDeactivateTop,
    kGroupActivateTopAndFrame,
    kGroupDestroy,
    kGroupPhaseCount,
};
const char* const kGroupPhaseNames[kGroupPhaseCount] = {
    "awake as a load does", "frame", "the top group faded and a frame", "deactivation of the top",
    "activation of the top and a frame", "destruction"};

struct GroupPhaseCost
{
    uint64_t steps = 0;
    // Transforms the hierarchy-wide messages reached.
    uint64_t visits = 0;
};

uint32_t GroupAlphaBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class CanvasGroupChainScalingTest : public UISceneTest
{
protected:
    // Each renderer's entry holds the alpha CanvasGroup::ComputeAlpha gives, to the bit.
    static size_t CountAlphaMismatches(Canvas& top, GameObject& head)
    {
        size_t mismatches = 0;
        const Transform* stop = &SceneBuilder::TransformOf(top.GetGameObject());
        for (Transform* level = &SceneBuilder::TransformOf(head); level != nullptr;
             level = level->GetChildrenCount() != 0 ? &level->GetChild(0) : nullptr)
        {
            auto* renderer = static_cast<CanvasRenderer*>(level->GetGameObjectPtr()->FindComponentByExactClass(CanvasRenderer::kClassID));
            if (renderer == nullptr)
                continue;
            const CanvasEntryHandle& handle = renderer->GetMainHandle();
            if (handle.owner == nullptr || handle.entryIndex < 0 || size_t(handle.entryIndex) >= handle.owner->entries.size())
            {
                ++mismatches;
                continue;
            }
            const float expected = CanvasGroup::ComputeAlpha(level, stop, 1.0f);
            mismatches += GroupAlphaBits(handle.owner->entries[size_t(handle.entryIndex)].groupAlpha) != GroupAlphaBits(expected) ? 1 : 0;
        }
        return mismatches;
    }

    std::vector<GroupPhaseCost> MeasurePhases(const GroupChainShape& shape, int depth)
    {
        m_Scene = std::make_unique<SceneBuilder>();
        Canvas& top = MakeOverlayCanvas("Top");
        std::vector<GroupPhaseCost> costs(kGroupPhaseCount);
        const auto measure = [&costs](GroupChainPhase phase, auto&& body) {
            const uint64_t steps = GetCanvasWalkStepCount();
            const uint64_t visits = Transform::GetHierarchyMessageVisitCount();
            body();
            costs[phase].steps = GetCanvasWalkStepCount() - steps;
            costs[phase].visits = Transform::GetHierarchyMessageVisitCount() - visits;
        };
        int level = 0;
        std::vector<Object*> loaded;
        const auto addLevelComponents = [&](GameObject& gameObject, std::vector<Object*>& objects) {
            auto* group = static_cast<CanvasGroup*>(CreateObjectOfClass(CanvasGroup::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            group->Reset();
            if (level < shape.topFadedLevels)
                group->SetAlpha(shape.topAlphas[size_t(level) % shape.topAlphas.size()]);
            AttachAsLoaded(gameObject, *group, objects);
            if (shape.rendererPerLevel)
            {
                auto* renderer =
                    static_cast<CanvasRenderer*>(CreateObjectOfClass(CanvasRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
                renderer->Reset();
                AttachAsLoaded(gameObject, *renderer, objects);
            }
            ++level;
        };
        GameObject& head = MakeStoredChain(top.GetGameObject(), depth, "Level", loaded, addLevelComponents);
        measure(kGroupLoadAwake, [&loaded] {
            AwakeAfterLoadQueue queue(kMemDefault);
            for (Object* object : loaded)
                queue.Add(*object);
            queue.AwakeAllSortedByID();
        });
        measure(kGroupFrame, [] { RunCanvasFrame(); });
        EXPECT_EQ(CountAlphaMismatches(top, head), 0u) << "after the first frame";
        auto& topGroup = *static_cast<CanvasGroup*>(head.FindComponentByExactClass(CanvasGroup::kClassID));
        measure(kGroupFadeTopAndFrame, [&] {
            topGroup.SetAlpha(topGroup.GetAlpha() * 0.5f);
            RunCanvasFrame();
        });
        EXPECT_EQ(CountAlphaMismatches(top, head), 0u) << "after the top was faded";
        measure(kGroupDeactivateTop, [&head] { head.Deactivate(kDeactivateNormal); });
        measure(kGroupActivateTopAndFrame, [&head] {
            head.Activate();
            RunCanvasFrame();
        });
        EXPECT_EQ(CountAlphaMismatches(top, head), 0u) << "after the top came back";
        measure(kGroupDestroy, [&head] { DestroyGameObject(head); });
        return costs;
    }
};
} // namespace

TEST_F(CanvasGroupChainScalingTest, AChainOfGroupsCostsMessagesAndStepsLinearInItsDepthAndKeepsEveryAlphaBit)
{
    constexpr int kDepth = 500;
    for (const GroupChainShape& shape : kGroupChainShapes)
    {
        SCOPED_TRACE(shape.name);
        const std::vector<GroupPhaseCost> single = MeasurePhases(shape, kDepth);
        const std::vector<GroupPhaseCost> twice = MeasurePhases(shape, 2 * kDepth);
        for (int phase = 0; phase < kGroupPhaseCount; ++phase)
        {
            SCOPED_TRACE(kGroupPhaseNames[phase]);
            // A message to the chain below every group, or a walk over every group above every
            // renderer, would cost four times as many.
            ExpectStepsGrowLinearly(single[size_t(phase)].steps, twice[size_t(phase)].steps, kDepth, "levels");
            ExpectStepsGrowLinearly(single[size_t(phase)].visits, twice[size_t(phase)].visits, kDepth, "levels", "transforms reached");
        }
    }
}
} // namespace UI
