#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Graphics/Renderers/Tests/RendererTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// One camera's visible list of the dynamic partition, handed to the registry as a cull would.
void MarkVisible(const std::vector<int32_t>& handles)
{
    std::vector<int32_t> indices = handles;
    IndexList lists[kNodeListCount];
    lists[kDynamicNodeList].indices = indices.data();
    lists[kDynamicNodeList].size = static_cast<uint32_t>(indices.size());
    NodeList nodeLists[kNodeListCount];
    GetRendererSceneRegistry().MarkVisibleNodes(lists, nodeLists);
}
} // namespace

TEST_F(RendererTest, SwapRemovalMovesTheLastNodeAndTellsItsRendererTheNewHandle)
{
    Made a = MakeRegistered("A", Vector3f(1, 0, 0));
    Made b = MakeRegistered("B", Vector3f(2, 0, 0));
    Made c = MakeRegistered("C", Vector3f(3, 0, 0));
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    // C's bounds are queued for a refresh when it moves into A's slot.
    SceneBuilder::TransformOf(*c.gameObject).SetPosition(Vector3f(9, 0, 0));
    a.renderer->SetEnabled(false);
    ASSERT_EQ(registry.GetNodeCount(), 2u);
    EXPECT_EQ(c.renderer->GetSceneHandle(), 0);
    EXPECT_EQ(registry.GetNode(0).renderer, c.renderer);
    EXPECT_EQ(registry.GetNode(1).renderer, b.renderer);
    registry.ApplyPendingBoundsUpdates();
    EXPECT_EQ(registry.GetBoundsOf(0).m_Center, Vector3f(9, 0, 0));
    // Removing the last node only shrinks.
    b.renderer->SetEnabled(false);
    EXPECT_EQ(registry.GetNodeCount(), 1u);
    EXPECT_EQ(c.renderer->GetSceneHandle(), 0);
}

TEST_F(RendererTest, InvalidHandlesAreReported)
{
    MakeRegistered("A");
    LogCapture capture;
    for (SceneHandle handle : {-1, 1, 7})
        EXPECT_EQ(GetRendererSceneRegistry().RemoveRenderer(handle), nullptr) << handle;
    EXPECT_EQ(capture.Count("Invalid SceneHandle"), 3);
    EXPECT_EQ(GetRendererSceneRegistry().GetNodeCount(), 1u);
}

TEST_F(RendererTest, DeferredRemovalsRunFromTheHighestHandleDown)
{
    std::vector<Made> made;
    for (int i = 0; i < 10; ++i)
        made.push_back(MakeRegistered(("R" + std::to_string(i)).c_str()));
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    registry.SetCallbacksActive(true);
    for (int handle : {5, 2, 9})
        made[handle].renderer->SetEnabled(false);
    EXPECT_EQ(registry.GetNodeCount(), 10u);
    EXPECT_EQ(registry.GetNode(5).pendingRemoval, 1);
    registry.SetCallbacksActive(false);
    registry.ApplyDeferredRemovals();
    // 9 goes first (the last node), then 5 takes 8, then 2 takes 7.
    ASSERT_EQ(registry.GetNodeCount(), 7u);
    const std::vector<int> expected = {0, 1, 7, 3, 4, 8, 6};
    for (size_t slot = 0; slot < expected.size(); ++slot)
    {
        EXPECT_EQ(registry.GetNode(static_cast<SceneHandle>(slot)).renderer, made[expected[slot]].renderer) << slot;
        EXPECT_EQ(made[expected[slot]].renderer->GetSceneHandle(), static_cast<SceneHandle>(slot));
        EXPECT_EQ(registry.GetNode(static_cast<SceneHandle>(slot)).pendingRemoval, 0);
    }
    EXPECT_TRUE(registry.GetPendingRemovals().empty());
}

TEST_F(RendererTest, OneBecameVisiblePerFrameAcrossCamerasAndInvisibleTwoFramesLater)
{
    Made a = MakeRegistered("A");
    Made b = MakeRegistered("B");
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    ClearMessageListenerLog();
    registry.NotifyBecameInvisible();  // frame n
    MarkVisible({0});                  // first camera
    MarkVisible({0, 1});               // second camera
    EXPECT_EQ(LogOf("OnBecameVisible"), (std::vector<std::string>{"A.OnBecameVisible", "B.OnBecameVisible"}));
    EXPECT_TRUE(a.renderer->IsVisibleInAnyCamera());

    ClearMessageListenerLog();
    registry.NotifyBecameInvisible();  // frame n+1: seen by no camera
    EXPECT_TRUE(LogOf("OnBecameInvisible").empty());
    MarkVisible({1});
    EXPECT_TRUE(LogOf("OnBecameVisible").empty());  // B stays visible without a second message
    registry.NotifyBecameInvisible();  // frame n+2
    EXPECT_EQ(LogOf("OnBecameInvisible"), std::vector<std::string>{"A.OnBecameInvisible"});
    EXPECT_FALSE(a.renderer->IsVisibleInAnyCamera());
    EXPECT_TRUE(b.renderer->IsVisibleInAnyCamera());
}

TEST_F(RendererTest, ANodeMovedIntoAHoleKeepsWhatItWasToldThisFrame)
{
    Made a = MakeRegistered("A");
    Made b = MakeRegistered("B");
    Made c = MakeRegistered("C");
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    registry.NotifyBecameInvisible();
    MarkVisible({2});  // C told it became visible
    ClearMessageListenerLog();
    a.renderer->SetEnabled(false);  // C moves into slot 0
    ASSERT_EQ(c.renderer->GetSceneHandle(), 0);
    EXPECT_EQ(registry.GetVisibility(0), kVisibleThisFrame | kBecameVisibleSent);
    MarkVisible({0});  // another camera sees it in its new slot
    EXPECT_TRUE(LogOf("OnBecameVisible").empty());
    // A node that was not visible arrives with nothing set.
    c.renderer->SetEnabled(false);  // B moves into slot 0
    EXPECT_EQ(registry.GetVisibility(0), 0);
    (void)b;
}

TEST_F(RendererTest, RemovingBesideAnEmptyLastSlotLeavesNoPointerBehind)
{
    Made a = MakeRegistered("A");
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    registry.AppendNode(nullptr, 0, AABB::zero);  // an empty slot, as an occlusion placeholder
    a.renderer->SetEnabled(false);
    ASSERT_EQ(registry.GetNodeCount(), 1u);
    EXPECT_EQ(registry.GetNode(0).renderer, nullptr);
    EXPECT_EQ(a.renderer->GetSceneHandle(), -1);
}

TEST_F(RendererTest, CallbacksOfTheInvisibleWalkCannotShrinkTheArraysUnderIt)
{
    Made a = MakeRegistered("A");
    Made b = MakeRegistered("B");
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    registry.NotifyBecameInvisible();
    MarkVisible({0, 1});
    registry.NotifyBecameInvisible();
    // A's script disables B when told it is invisible: B's removal waits for the walk's end.
    a.listener->onMessage = [&](MessageListener&, int, MessageData*) {
        if (b.renderer->GetEnabled())
            b.renderer->SetEnabled(false);
    };
    ClearMessageListenerLog();
    registry.NotifyBecameInvisible();
    a.listener->onMessage = nullptr;
    EXPECT_EQ(registry.GetNodeCount(), 1u);
    EXPECT_EQ(registry.GetNode(0).renderer, a.renderer);
    // B was told once, by its own removal; the walk did not read its node again.
    EXPECT_EQ(LogOf("OnBecameInvisible"), (std::vector<std::string>{"A.OnBecameInvisible", "B.OnBecameInvisible"}));
}

TEST_F(RendererTest, ARemovalAfterTheCallbacksCarriesOutTheDeferredOnesFirst)
{
    Made a = MakeRegistered("A");
    Made b = MakeRegistered("B");
    Made c = MakeRegistered("C");
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    // C is destroyed by a script while callbacks run: its node waits, its renderer is gone.
    registry.SetCallbacksActive(true);
    DestroyComponent(*c.gameObject, *c.renderer);
    registry.SetCallbacksActive(false);
    SceneBuilder::TransformOf(*b.gameObject).SetPosition(Vector3f(4, 0, 0));
    registry.ApplyPendingBoundsUpdates();  // skips the waiting node
    // Removing A now must not move C's dead node into A's slot.
    a.renderer->SetEnabled(false);
    ASSERT_EQ(registry.GetNodeCount(), 1u);
    EXPECT_EQ(registry.GetNode(0).renderer, b.renderer);
    EXPECT_EQ(b.renderer->GetSceneHandle(), 0);
    EXPECT_EQ(registry.GetBoundsOf(0).m_Center, Vector3f(4, 0, 0));
    EXPECT_TRUE(registry.GetPendingRemovals().empty());
}
