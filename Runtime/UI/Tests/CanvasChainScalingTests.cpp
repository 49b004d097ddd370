#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/UI/CanvasWalkSteps.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

// A chain of rect transforms below an overlay canvas, each the only child of the one before, with
// a canvas or a canvas renderer on every level (as stored data may hold them). Every step of its
// life, the awake, a frame, a move of its top and the destruction, must cost the canvases walks
// linear in the chain: each canvas finds its root, hosts and parent canvas, and each renderer its
// canvas, without a walk up per message, and a frame rebuilds and numbers the canvas tree once.
namespace UI
{
namespace
{
struct ChainShape
{
    const char* name;
    bool canvasPerLevel;
    bool rendererPerLevel;
    bool overrideSorting; // each canvas sorts on its own, so it is listed in the registry
};

const ChainShape kChainShapes[] = {
    {"a canvas nested in every level", true, false, false},
    {"a canvas renderer on every level", false, true, false},
    {"a canvas and a canvas renderer on every level", true, true, false},
    {"a canvas sorting on its own and a canvas renderer on every level", true, true, true},
};

enum Phase
{
    kAwake,
    kFrame,
    kMoveTop,
    kDestroy,
    kPhaseCount,
};
const char* const kPhaseNames[kPhaseCount] = {"awake", "frame", "move of the top and a frame", "destruction"};

class CanvasChainScalingTest : public UISceneTest
{
protected:
    // The chain's objects are made here rather than by the scene builder, so that the destruction
    // measured is the engine's own, of the whole hierarchy at once. Each level is awoken as it is
    // attached below the active top, father before child, as a load awakens a stored chain.
    GameObject& MakeChain(GameObject& top, const ChainShape& shape, int depth)
    {
        GameObject* head = nullptr;
        Transform* father = &SceneBuilder::TransformOf(top);
        for (int level = 0; level < depth; ++level)
        {
            auto* gameObject = static_cast<GameObject*>(CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            gameObject->Reset();
            gameObject->SetName(("Level" + std::to_string(level)).c_str());
            gameObject->SetSelfActiveInternal(true);
            auto* rect = ObjectCast<RectTransform>(CreateObjectOfClass(RectTransform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            rect->Reset();
            gameObject->AddTransformEntry(*rect);
            father->GetChildrenInternal().push_back(rect);
            rect->SetFatherInternal(father);
            if (shape.canvasPerLevel)
                Add<Canvas>(*gameObject).SetOverrideSorting(shape.overrideSorting);
            if (shape.rendererPerLevel)
                Add<CanvasRenderer>(*gameObject);
            head = head != nullptr ? head : gameObject;
            father = rect;
        }
        return *head;
    }

    // The canvases' walk steps of each phase for a chain of the depth.
    std::vector<uint64_t> MeasurePhases(const ChainShape& shape, int depth)
    {
        m_Scene = std::make_unique<SceneBuilder>();
        GameObject& top = MakeOverlayCanvas("Top").GetGameObject();
        std::vector<uint64_t> steps(kPhaseCount);
        const auto measure = [&steps](Phase phase, auto&& body) {
            const uint64_t before = GetCanvasWalkStepCount();
            body();
            steps[phase] = GetCanvasWalkStepCount() - before;
        };
        GameObject* chainHead = nullptr;
        measure(kAwake, [&] { chainHead = &MakeChain(top, shape, depth); });
        GameObject& head = *chainHead;
        measure(kFrame, [] { RunCanvasFrame(); });
        measure(kMoveTop, [&] {
            SceneBuilder::TransformOf(head).SetLocalPosition(Vector3f(3.0f, 4.0f, 0.0f));
            RunCanvasFrame();
        });
        measure(kDestroy, [&] { DestroyGameObject(head); });
        return steps;
    }
};
} // namespace

TEST_F(CanvasChainScalingTest, EveryPhaseOfAChainCostsTheCanvasesStepsLinearInItsDepth)
{
    constexpr int kDepth = 1000;
    for (const ChainShape& shape : kChainShapes)
    {
        SCOPED_TRACE(shape.name);
        const std::vector<uint64_t> single = MeasurePhases(shape, kDepth);
        const std::vector<uint64_t> twice = MeasurePhases(shape, 2 * kDepth);
        for (int phase = 0; phase < kPhaseCount; ++phase)
        {
            SCOPED_TRACE(kPhaseNames[phase]);
            ExpectStepsGrowLinearly(single[size_t(phase)], twice[size_t(phase)], kDepth, "levels");
        }
    }
}
} // namespace UI
