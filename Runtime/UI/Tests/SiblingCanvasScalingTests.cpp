#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/UI/CanvasWalkSteps.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

// Thousands of canvases side by side below one overlay canvas, nested in it or each sorting on its
// own (then listed in the registry after it), as stored data may hold them. Listing each, setting
// each one's sorting order, asking each its place in the draw order and taking each out must cost
// the registry's list and the lists of nested canvases steps linear in the canvases: no search or
// sort of the others for each one.
namespace UI
{
namespace
{
struct SiblingShape
{
    const char* name;
    bool overrideSorting;
};

const SiblingShape kSiblingShapes[] = {
    {"nested canvases", false},
    {"canvases sorting on their own", true},
};

enum SiblingPhase
{
    kAdd,
    kSetOrder,
    kRenderOrder,
    kRemove,
    kSiblingPhaseCount,
};
const char* const kSiblingPhaseNames[kSiblingPhaseCount] = {"each activated", "each one's sorting order set",
                                                            "each one's render order", "each deactivated, first first"};

class SiblingCanvasScalingTest : public UISceneTest
{
protected:
    std::vector<uint64_t> MeasurePhases(const SiblingShape& shape, int count)
    {
        m_Scene = std::make_unique<SceneBuilder>();
        Canvas& top = MakeOverlayCanvas("Top");
        std::vector<uint64_t> steps(kSiblingPhaseCount);
        const auto measure = [&steps](SiblingPhase phase, auto&& body) {
            const uint64_t before = GetCanvasWalkStepCount();
            body();
            steps[phase] = GetCanvasWalkStepCount() - before;
        };
        std::vector<GameObject*> siblings;
        std::vector<Canvas*> canvases;
        measure(kAdd, [&] {
            for (int i = 0; i < count; ++i)
            {
                GameObject& gameObject = MakeUIObject(("Sibling" + std::to_string(i)).c_str(), &top.GetGameObject());
                Canvas& canvas = Add<Canvas>(gameObject);
                SceneBuilder::Activate(gameObject);
                canvas.SetOverrideSorting(shape.overrideSorting);
                siblings.push_back(&gameObject);
                canvases.push_back(&canvas);
            }
        });
        const size_t listed = shape.overrideSorting ? size_t(count) + 1 : 1;
        EXPECT_EQ(GetCanvasRegistryPtr()->GetCanvases().size(), listed);
        EXPECT_EQ(top.GetNestedCanvases().size(), shape.overrideSorting ? 0u : size_t(count));
        // Order 1 keeps them after the top in the order they came; a nested canvas's own order is
        // not set (it takes its host's).
        measure(kSetOrder, [&] {
            for (Canvas* canvas : canvases)
                canvas->SetSortingOrder(1);
        });
        int orderMismatches = 0;
        measure(kRenderOrder, [&] {
            for (int i = 0; i < count; ++i)
            {
                // Listed after the top in the order they came; a canvas not listed answers the list's size.
                const int expected = shape.overrideSorting ? i + 1 : 1;
                orderMismatches += canvases[size_t(i)]->GetRenderOrder() != expected ? 1 : 0;
            }
        });
        EXPECT_EQ(orderMismatches, 0);
        measure(kRemove, [&] {
            for (GameObject* sibling : siblings)
                sibling->Deactivate(kDeactivateNormal);
        });
        EXPECT_EQ(GetCanvasRegistryPtr()->GetCanvases().size(), 1u);
        EXPECT_TRUE(top.GetNestedCanvases().empty());
        return steps;
    }
};
} // namespace

TEST_F(SiblingCanvasScalingTest, ListingPlacingAndTakingOutSiblingCanvasesCostsStepsLinearInThem)
{
    constexpr int kCount = 2000;
    for (const SiblingShape& shape : kSiblingShapes)
    {
        SCOPED_TRACE(shape.name);
        const std::vector<uint64_t> single = MeasurePhases(shape, kCount);
        const std::vector<uint64_t> twice = MeasurePhases(shape, 2 * kCount);
        for (int phase = 0; phase < kSiblingPhaseCount; ++phase)
        {
            SCOPED_TRACE(kSiblingPhaseNames[phase]);
            ExpectStepsGrowLinearly(single[size_t(phase)], twice[size_t(phase)], kCount, "canvases");
        }
    }
}
} // namespace UI
