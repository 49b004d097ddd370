#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/Transform/HierarchyBroadcastBatch.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/UI/Tests/UISceneTestSupport.h"

// A canvas on every level of a chain of rect transforms, each the only child of the one before,
// below an overlay canvas, as a stored menu may hold thousands. A canvas that comes or goes tells
// everything below it that the canvases changed. When the whole chain comes or goes at once (the
// awake of its load, the deactivation or activation of its top, its destruction), every level must
// still hear it, once the change is made, in a number of messages linear in the chain: not one for
// every canvas above it.
namespace UI
{
namespace
{
enum ChainEvent
{
    kLoadAwake,
    kDeactivateTop,
    kActivateTop,
    kDestroyChain,
    kEventCount,
};
const char* const kEventNames[kEventCount] = {"awake as a load does", "deactivation of the top", "activation of the top",
                                              "destruction"};

struct EventCost
{
    // "OnCanvasHierarchyChanged" as the levels' listeners heard it.
    size_t messages = 0;
    size_t levelsNotTold = 0;
    // Transforms the hierarchy-wide messages reached.
    uint64_t visits = 0;
};

constexpr char kLevelPrefix[] = "Level";

class NestedCanvasBroadcastTest : public UISceneTest
{
protected:
    NestedCanvasBroadcastTest() { m_ListenerClassIDs = {MessageListener::kClassID}; }

    // depth levels below top, each with a rect transform, a canvas and a listener, linked as a
    // load links them; loaded gets their objects in the order a load makes them, fathers first.
    static GameObject& MakeStoredCanvasChain(GameObject& top, int depth, std::vector<Object*>& loaded)
    {
        return MakeStoredChain(top, depth, kLevelPrefix, loaded, [](GameObject& gameObject, std::vector<Object*>& objects) {
            auto* canvas = static_cast<Canvas*>(CreateObjectOfClass(Canvas::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            canvas->Reset();
            AttachAsLoaded(gameObject, *canvas, objects);
            AttachAsLoaded(gameObject, *CreateMessageListener(), objects);
        });
    }

    static Canvas* CanvasOf(GameObject& gameObject)
    {
        return static_cast<Canvas*>(gameObject.FindComponentByExactClass(Canvas::kClassID));
    }

    // Each level's canvas nested in the one above, and only the top listed in the registry.
    static void ExpectLinked(GameObject& top, GameObject& head, int depth)
    {
        Canvas* above = CanvasOf(top);
        Transform* transform = &SceneBuilder::TransformOf(head);
        for (int level = 0; level < depth; ++level)
        {
            Canvas* canvas = CanvasOf(*transform->GetGameObjectPtr());
            ASSERT_EQ(canvas->GetParentCanvas(), above) << "level " << level;
            above = canvas;
            transform = transform->GetChildrenCount() != 0 ? &transform->GetChild(0) : nullptr;
        }
        EXPECT_EQ(GetCanvasRegistryPtr()->GetCanvases().size(), 1u);
    }

    std::vector<EventCost> MeasureEvents(int depth)
    {
        m_Scene = std::make_unique<SceneBuilder>();
        GameObject& top = MakeOverlayCanvas("Top").GetGameObject();
        std::vector<EventCost> costs(kEventCount);
        const auto measure = [&costs, depth](ChainEvent event, auto&& body) {
            ClearMessageListenerLog();
            const uint64_t visitsBefore = Transform::GetHierarchyMessageVisitCount();
            body();
            EventCost& cost = costs[event];
            cost.visits = Transform::GetHierarchyMessageVisitCount() - visitsBefore;
            std::vector<bool> told(size_t(depth), false);
            for (const std::string& entry : MessageListenerLog())
            {
                const size_t dot = entry.find('.');
                if (dot == std::string::npos || entry.compare(dot + 1, std::string::npos, "OnCanvasHierarchyChanged") != 0)
                    continue;
                ++cost.messages;
                told[std::stoul(entry.substr(sizeof(kLevelPrefix) - 1, dot - (sizeof(kLevelPrefix) - 1)))] = true;
            }
            cost.levelsNotTold = size_t(std::count(told.begin(), told.end(), false));
            ClearMessageListenerLog();
        };
        std::vector<Object*> loaded;
        GameObject& head = MakeStoredCanvasChain(top, depth, loaded);
        measure(kLoadAwake, [&loaded] {
            AwakeAfterLoadQueue queue(kMemDefault);
            for (Object* object : loaded)
                queue.Add(*object);
            queue.AwakeAllSortedByID();
        });
        ExpectLinked(top, head, depth);
        measure(kDeactivateTop, [&head] { head.Deactivate(kDeactivateNormal); });
        measure(kActivateTop, [&head] { head.Activate(); });
        ExpectLinked(top, head, depth);
        measure(kDestroyChain, [&head] { DestroyGameObject(head); });
        return costs;
    }
};
} // namespace

TEST_F(NestedCanvasBroadcastTest, AChainOfNestedCanvasesComingOrGoingAtOnceTellsEachLevelOnce)
{
    constexpr int kDepth = 500;
    const std::vector<EventCost> single = MeasureEvents(kDepth);
    const std::vector<EventCost> twice = MeasureEvents(2 * kDepth);
    for (int event = 0; event < kEventCount; ++event)
    {
        SCOPED_TRACE(kEventNames[event]);
        const EventCost& a = single[size_t(event)];
        const EventCost& b = twice[size_t(event)];
        EXPECT_EQ(a.levelsNotTold, 0u) << "depth " << kDepth;
        EXPECT_EQ(b.levelsNotTold, 0u) << "depth " << 2 * kDepth;
        // A message to the chain below every canvas would cost four times as many.
        ExpectStepsGrowLinearly(a.messages, b.messages, kDepth, "levels", "messages");
        ExpectStepsGrowLinearly(a.visits, b.visits, kDepth, "levels", "transforms reached");
    }
}

// Inside a batch a canvas going is told to the canvases below it only at the end, unless one is
// still linked to it: that one must not be left pointing at a canvas that may be destroyed first.
TEST_F(NestedCanvasBroadcastTest, ACanvasDestroyedInsideABatchLeavesNoCanvasLinkedToIt)
{
    Canvas& top = MakeOverlayCanvas("Top");
    GameObject& middle = MakeUIObject("Middle", &top.GetGameObject());
    Canvas& middleCanvas = Add<Canvas>(middle);
    GameObject& bottom = MakeUIObject("Bottom", &middle);
    Canvas& bottomCanvas = Add<Canvas>(bottom);
    SceneBuilder::Activate(middle);
    ASSERT_EQ(bottomCanvas.GetParentCanvas(), &middleCanvas);
    {
        HierarchyBroadcastBatch batch;
        DestroyObjectImmediate(&middleCanvas, false);
        EXPECT_EQ(bottomCanvas.GetParentCanvas(), &top);
        EXPECT_EQ(top.GetNestedCanvases().size(), 1u);
    }
    EXPECT_EQ(bottomCanvas.GetParentCanvas(), &top);
}
} // namespace UI
