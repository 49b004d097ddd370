/*
 * Checks how a renderer enters, follows and leaves the scene registry, and how it keeps its
 * materials, subsets, sort key, stored form and bounds. Enabling a renderer only puts it on a
 * pending list; ProcessPendingRendererUpdates walks that list and gives it a scene handle, with -1
 * meaning it is not in the scene. Renderers queued during a walk wait on a separate carried-over
 * list until a call with true merges them. The tests share one global registry, which the fixture
 * rebuilds, so handles start at 0 in each test.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Renderers/Tests/RendererTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

TEST_F(RendererTest, EnablingQueuesUntilThePendingUpdatesRunAndDisablingRemovesAtOnce)
{
    Made made = Make("A");
    EXPECT_EQ(made.renderer->GetSceneHandle(), -1);
    EXPECT_TRUE(made.renderer->IsQueuedForSceneUpdate());
    EXPECT_EQ(GetRendererSceneRegistry().GetNodeCount(), 0u);

    // Passing false still works off what was queued before the walk; it only leaves the
    // carried-over list alone.
    ProcessPendingRendererUpdates(false);
    ASSERT_EQ(made.renderer->GetSceneHandle(), 0);
    EXPECT_FALSE(made.renderer->IsQueuedForSceneUpdate());
    EXPECT_EQ(GetRendererSceneRegistry().GetNode(0).renderer, made.renderer);

    // Seen by a camera, then disabled: out of the registry at once, told it is invisible.
    made.renderer->RendererBecameVisible();
    ClearMessageListenerLog();
    made.renderer->SetEnabled(false);
    EXPECT_EQ(made.renderer->GetSceneHandle(), -1);
    EXPECT_EQ(GetRendererSceneRegistry().GetNodeCount(), 0u);
    EXPECT_FALSE(made.renderer->IsVisibleInAnyCamera());
    EXPECT_EQ(LogOf("OnBecameInvisible"), std::vector<std::string>{"A.OnBecameInvisible"});

    // Disabling one that was never visible sends nothing; enabling queues again.
    made.renderer->SetEnabled(true);
    ProcessPendingRendererUpdates(false);
    // The first disabling already logged an OnBecameInvisible, which would make the check below
    // fail if it stayed in the log.
    ClearMessageListenerLog();
    made.renderer->SetEnabled(false);
    EXPECT_TRUE(LogOf("OnBecameInvisible").empty());
    made.renderer->SetEnabled(true);
    EXPECT_TRUE(made.renderer->IsQueuedForSceneUpdate());
}

TEST_F(RendererTest, ADisabledQueuedRendererIsDroppedByTheWalk)
{
    Made made = Make("A");
    made.renderer->SetQueuedForSceneUpdate(true);
    made.renderer->SetEnabled(false);  // not in the scene: the removal branch does not run
    EXPECT_TRUE(made.renderer->IsQueuedForSceneUpdate());
    // The walk takes the renderer off the list and clears its flag, but a disabled one gets no
    // scene node.
    ProcessPendingRendererUpdates(true);
    EXPECT_FALSE(made.renderer->IsQueuedForSceneUpdate());
    EXPECT_EQ(made.renderer->GetSceneHandle(), -1);
    EXPECT_EQ(GetRendererSceneRegistry().GetNodeCount(), 0u);
}

TEST_F(RendererTest, RenderersQueuedDuringTheWalkCarryOverToTheNextMergingCall)
{
    Made first = Make("A");
    Made late = Make("B");
    // Disabled before the first walk, so B is in neither the registry nor a list when A's hook
    // enables it later.
    late.renderer->SetEnabled(false);
    ProcessPendingRendererUpdates(true);
    // While the first is worked off it enables the second: the walk does not visit it.
    first.renderer->SetQueuedForSceneUpdate(true);
    first.renderer->beforeUpdate = [&](TestRenderer&) { late.renderer->SetEnabled(true); };
    // The hook runs inside this walk, so B goes onto the carried-over list. That is why the
    // pending count below is 0 while one renderer is still waiting.
    ProcessPendingRendererUpdates(true);
    EXPECT_EQ(late.renderer->GetSceneHandle(), -1);
    EXPECT_EQ(GetCarriedOverRendererCount(), 1);
    EXPECT_EQ(GetPendingRendererCount(), 0);
    first.renderer->beforeUpdate = nullptr;
    ProcessPendingRendererUpdates(false);  // a cull's call does not merge
    EXPECT_EQ(late.renderer->GetSceneHandle(), -1);
    ProcessPendingRendererUpdates(true);
    // A has kept handle 0 since the first walk, so B gets 1.
    EXPECT_EQ(late.renderer->GetSceneHandle(), 1);
    EXPECT_EQ(GetCarriedOverRendererCount(), 0);
}

TEST_F(RendererTest, ARendererUnlinkedDuringTheWalkIsNotVisited)
{
    Made first = Make("A");
    Made second = Make("B");
    // Linked at the front: B is visited first and takes A out of the list.
    second.renderer->beforeUpdate = [&](TestRenderer&) { first.renderer->SetQueuedForSceneUpdate(false); };
    // The list changes under the walk: A is unlinked after the walk has started but before its
    // turn. The walk must not follow a link to A that it picked up earlier.
    ProcessPendingRendererUpdates(true);
    // B gets handle 0 although it was made second, since A never reaches the registry.
    EXPECT_EQ(second.renderer->GetSceneHandle(), 0);
    EXPECT_EQ(first.renderer->GetSceneHandle(), -1);
    // A is in neither list, so it was dropped and not merely put off to the next merging call.
    EXPECT_EQ(GetPendingRendererCount() + GetCarriedOverRendererCount(), 0);
}

TEST_F(RendererTest, AdditionsAreRefusedWhileCullingCallbacksRun)
{
    Made made = Make("A");
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    // While this flag is set AddRenderer returns -1, the same value an unregistered renderer has
    // as its handle.
    registry.SetCallbacksActive(true);
    EXPECT_EQ(registry.AddRenderer(*made.renderer), -1);
    ProcessPendingRendererUpdates(true);
    EXPECT_EQ(made.renderer->GetSceneHandle(), -1);
    EXPECT_FALSE(made.renderer->IsQueuedForSceneUpdate());  // out until it is queued again
    registry.SetCallbacksActive(false);
    // The refused renderer is not retried by itself. It has to be queued again once the flag is
    // cleared, or it stays out of the scene while still enabled.
    made.renderer->SetQueuedForSceneUpdate(true);
    ProcessPendingRendererUpdates(true);
    EXPECT_EQ(made.renderer->GetSceneHandle(), 0);
}

TEST_F(RendererTest, TheSceneNodeFollowsBoundsLayerAndTheWillRenderObjectHandler)
{
    Made made = MakeRegistered("A", Vector3f(3, 0, 0), 1.0f);
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    EXPECT_EQ(registry.GetBoundsOf(0).m_Center, Vector3f(3, 0, 0));
    EXPECT_EQ(registry.GetBoundsOf(0).m_Extent, Vector3f(1, 1, 1));
    EXPECT_EQ(registry.GetNode(0).needsWillRenderObject, 0);

    // Moving marks the bounds dirty once; the refresh before the next cull writes them.
    SceneBuilder::TransformOf(*made.gameObject).SetPosition(Vector3f(5, 0, 0));
    SceneBuilder::TransformOf(*made.gameObject).SetPosition(Vector3f(6, 0, 0));
    // Two moves give one entry, so a node already marked dirty is not listed again.
    EXPECT_EQ(registry.GetDirtyNodes().size(), 1u);
    EXPECT_EQ(registry.GetBoundsOf(0).m_Center, Vector3f(3, 0, 0));
    // Until this call the registry still holds the old centre. It goes from 3 straight to 6, and
    // the position 5 in between is never written.
    registry.ApplyPendingBoundsUpdates();
    EXPECT_EQ(registry.GetBoundsOf(0).m_Center, Vector3f(6, 0, 0));
    EXPECT_TRUE(registry.GetDirtyNodes().empty());

    // Unlike the bounds, a layer change reaches the node at once, with no refresh call.
    made.gameObject->SetLayer(7);
    EXPECT_EQ(registry.GetNode(0).layer, 7u);
    made.listener->SetWantedMask(16);
    // The mask must be set first: the node's flag is brought up to date by this refresh, which
    // gathers the new mask.
    made.gameObject->RefreshWantedMessageMask();
    EXPECT_EQ(registry.GetNode(0).needsWillRenderObject, 1);
}

TEST_F(RendererTest, SortKeysPackLayerAndOrderForAnUnsignedComparison)
{
    Made made = Make("A");
    EXPECT_EQ(made.renderer->GetSortKey(), 0x80008000u);
    struct Case
    {
        int layer;
        int order;
        uint32_t key;
    };
    // Each half is the signed value plus 0x8000, with the layer in the upper 16 bits. Layer 1 and
    // order 5 give 0x8001 and 0x8005, so 0x80018005; layer -1 and order 32767 give 0x7FFF and
    // 0xFFFF. The offset makes negative values compare below positive ones when the key is read as
    // unsigned.
    const Case cases[] = {{0, 0, 0x80008000u}, {0, -32768, 0x80000000u}, {-1, 32767, 0x7FFFFFFFu},
                          {1, 5, 0x80018005u}, {-32768, -32768, 0x00000000u}, {32767, 32767, 0xFFFFFFFFu}};
    for (const Case& c : cases)
    {
        made.renderer->SetSortingLayer(static_cast<int16_t>(c.layer));
        made.renderer->SetSortingOrder(static_cast<int16_t>(c.order));
        // The setters are followed by an explicit refresh, so the key is compared after both
        // halves have been taken in.
        made.renderer->RefreshSortKey();
        EXPECT_EQ(made.renderer->GetSortKey(), c.key) << c.layer << " " << c.order;
    }
    // Layer -1 sorts below everything of layer 0, as unsigned values.
    EXPECT_LT(MakeRendererSortKey(-1, 32767), MakeRendererSortKey(0, -32768));
}

TEST_F(RendererTest, TheStoredFormHasFifteenFieldsWithTheirFlagsAndAlignment)
{
    Made made = Make("A");
    TypeTree tree;
    BuildTypeTreeOfObject(*made.renderer, tree, 0);
    std::vector<std::string> fields;
    // Walks only the direct children of the root, so the contents of vectors and other nested
    // types are not listed.
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        const uint32_t flags = field.GetNode()->metaFlags;
        char text[64];
        // Both alignment flags are taken out of the hex number. The one for aligning after the
        // field is printed as a word instead, as in "m_Enabled bool 1 align", and the one about
        // children is left out altogether.
        std::snprintf(text, sizeof(text), " %x%s", flags & ~kMetaAlignAfter & ~kMetaAnyChildAligns,
                      (flags & kMetaAlignAfter) != 0 ? " align" : "");
        fields.push_back(std::string(field.Name()) + " " + field.Type() + text);
    }
    // The vectors are compared element by element, so the order of the fields counts as much as
    // their types and flags.
    const std::vector<std::string> expected = {
        "m_GameObject PPtr<GameObject> 10041", "m_Enabled bool 1 align", "m_CastShadows UInt8 0",
        "m_ReceiveShadows bool 0 align", "m_LightmapIndex UInt16 800001", "m_LightmapIndexDynamic UInt16 800001",
        "m_LightmapTilingOffset Vector4f a00001", "m_LightmapTilingOffsetDynamic Vector4f a00001",
        "m_Materials vector 0", "m_SubsetIndices vector 1", "m_StaticBatchRoot PPtr<Transform> 1",
        "m_UseLightProbes bool 0 align", "m_ReflectionProbeUsage int 0", "m_ProbeAnchor PPtr<Transform> 0 align",
        "m_SortingLayerID int 1", "m_SortingOrder SInt16 1 align"};
    EXPECT_EQ(fields, expected);
}

TEST_F(RendererTest, TheDirectProbeModeIsStoredAsInterpolation)
{
    Made source = Make("Source");
    Made target = Make("Target");
    const struct
    {
        int stored;
        int readBack;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}};
    for (const auto& c : cases)
    {
        source.renderer->SetUseLightProbes(c.stored);
        const std::vector<uint8_t> bytes = WriteObjectStream(*source.renderer);
        // 7 is none of the expected results, so a read that left the field untouched would be
        // noticed.
        target.renderer->SetUseLightProbes(7);
        ReadObjectStream<LinearRead>(*target.renderer, bytes);
        EXPECT_EQ(target.renderer->GetUseLightProbes(), c.readBack) << c.stored;
    }
}

TEST_F(RendererTest, MaterialCountsSubsetsAndTheDirtyBounds)
{
    // It has to be registered, because the dirty list holds nodes of the registry.
    Made made = MakeRegistered("A");
    RendererSceneRegistry& registry = GetRendererSceneRegistry();
    made.renderer->SetMaterialCount(2);
    EXPECT_EQ(registry.GetDirtyNodes().size(), 1u);
    // Empties the dirty list, so the next check can tell whether setting the same count adds an
    // entry.
    registry.ApplyPendingBoundsUpdates();
    made.renderer->SetMaterialCount(2);  // the same count changes nothing
    EXPECT_TRUE(registry.GetDirtyNodes().empty());

    EXPECT_FALSE(made.renderer->IsStaticBatched());
    // Without a subset list the index is the slot number itself.
    EXPECT_EQ(made.renderer->GetSubsetIndex(1), 1);
    // An index outside the slots changes no entry, but the identity list is made.
    made.renderer->SetSubsetIndex(5, 9);
    EXPECT_EQ(made.renderer->GetSubsetIndices().size(), 2u);
    // The list goes from {0, 1} to {0, 7}. Growing to four slots then gives {0, 7, 2, 3}, and
    // shrinking to one leaves {0}.
    made.renderer->SetSubsetIndex(1, 7);
    EXPECT_EQ(made.renderer->GetSubsetIndex(0), 0);
    EXPECT_EQ(made.renderer->GetSubsetIndex(1), 7);
    // Growing a static-batched renderer extends its subsets with identity entries.
    made.renderer->SetMaterialCount(4);
    ASSERT_EQ(made.renderer->GetSubsetIndices().size(), 4u);
    EXPECT_EQ(made.renderer->GetSubsetIndex(1), 7);
    EXPECT_EQ(made.renderer->GetSubsetIndex(3), 3);
    made.renderer->SetMaterialCount(1);
    EXPECT_EQ(made.renderer->GetSubsetIndices().size(), 1u);
    made.renderer->ClearSubsetIndices();
    EXPECT_FALSE(made.renderer->IsStaticBatched());
}

TEST_F(RendererTest, InstantiatingAMaterialGrowsTheSlotsAndCopiesOncePerRenderer)
{
    Made made = Make("A");
    Orlen::Material* shared = Orlen::Material::CreateMaterial(nullptr, 0);
    shared->SetName("Stone");
    made.renderer->SetMaterialCount(1);
    made.renderer->SetMaterial(PPtr<Orlen::Material>(shared), 0);

    // The slot holds a material this renderer does not own, so it is copied: the copy gets the
    // suffixed name, records the renderer as its owner and takes the slot over from the shared
    // one.
    Orlen::Material* instance = made.renderer->GetAndInstantiateMaterial(0, 0);
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, shared);
    EXPECT_STREQ(instance->GetName(), "Stone (Instance)");
    EXPECT_EQ(instance->GetOwnerRenderer(), made.renderer->GetInstanceID());
    EXPECT_EQ(made.renderer->GetMaterial(0).GetInstanceID(), instance->GetInstanceID());
    EXPECT_EQ(made.renderer->GetAndInstantiateMaterial(0, 0), instance);  // already its own

    // Slot 3 of one slot: four slots, 1 and 2 empty.
    made.renderer->GetAndInstantiateMaterial(3, 0);
    // Asking for slot 3 needs 3 + 1 slots, so the list grows from one to four.
    ASSERT_EQ(made.renderer->GetMaterialCount(), 4);
    EXPECT_EQ(made.renderer->GetMaterial(1).GetInstanceID(), 0);
    EXPECT_EQ(made.renderer->GetMaterial(2).GetInstanceID(), 0);
    // A negative slot is refused rather than written before the list.
    EXPECT_EQ(made.renderer->GetAndInstantiateMaterial(-1, 0), nullptr);
    EXPECT_EQ(made.renderer->GetMaterialCount(), 4);

    // The material in slot 3 was not kept in a variable, so it is looked up through the slot and
    // destroyed only if there is one.
    if (Orlen::Material* third = made.renderer->GetMaterial(3).Resolve())
        DestroyObject(third);
    DestroyObject(instance);
    DestroyObject(shared);
}

TEST_F(RendererTest, DestroyingARendererLeavesTheRegistryAndThePendingList)
{
    Made first = MakeRegistered("A");
    Made second = MakeRegistered("B");
    // C is left queued and unregistered, so the test covers destruction from the registry as well
    // as from the pending list.
    Made queued = Make("C");
    ASSERT_EQ(GetRendererSceneRegistry().GetNodeCount(), 2u);
    DestroyComponent(*first.gameObject, *first.renderer);
    DestroyComponent(*queued.gameObject, *queued.renderer);
    EXPECT_EQ(GetRendererSceneRegistry().GetNodeCount(), 1u);
    EXPECT_EQ(GetRendererSceneRegistry().GetNode(0).renderer, second.renderer);
    // With A gone, B's node moves from 1 to 0 and its stored handle has to follow, or later calls
    // would use an index past the end.
    EXPECT_EQ(second.renderer->GetSceneHandle(), 0);
    // C must unlink itself when destroyed; otherwise the walk in TearDown would come upon a
    // destroyed renderer.
    EXPECT_EQ(GetPendingRendererCount(), 0);
}

TEST_F(RendererTest, MaterialSlotIndicesOutsideTheListAreChecked)
{
    Made made = Make("A");
    made.renderer->SetMaterialCount(2);
    made.renderer->SetMaterial(PPtr<Orlen::Material>(41), 1);
    // One index below the list, the first one past its end and one far beyond. Reading at them
    // gives an empty reference with ID 0.
    for (int index : {-1, 2, 100})
    {
        made.renderer->SetMaterial(PPtr<Orlen::Material>(42), index);  // ignored: the list never grows here
        EXPECT_EQ(made.renderer->GetMaterial(index).GetInstanceID(), 0) << index;
    }
    EXPECT_EQ(made.renderer->GetMaterialCount(), 2);
    EXPECT_EQ(made.renderer->GetMaterial(1).GetInstanceID(), 41);
}

TEST_F(RendererTest, TheRendererBoxInItsGameObjectsSpace)
{
    Made made = Make("A", Vector3f(10, 0, 0), 2.0f);
    // The box starts with values that match no expected result, so each check shows that the call
    // overwrote it, also when it returns false.
    AABB box(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
    ASSERT_TRUE(UpdateRendererBoundsOnGameObject(*made.gameObject, box));
    EXPECT_EQ(box.m_Center, Vector3f(0, 0, 0));  // the local box, not where the object stands
    EXPECT_EQ(box.m_Extent, Vector3f(2, 2, 2));
    made.renderer->localBox = AABB::zero;
    // Changing localBox alone tells the renderer nothing. Marking the bounds dirty makes it take
    // the new box through UpdateLocalAABB.
    made.renderer->MarkBoundsDirty();
    box = AABB(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
    EXPECT_FALSE(UpdateRendererBoundsOnGameObject(*made.gameObject, box));
    EXPECT_EQ(box, AABB::zero);
    // An object without a renderer gives the same answer as one with an empty box: false, and a
    // zeroed box.
    GameObject& bare = m_Scene->Create("Bare");
    box = AABB(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
    EXPECT_FALSE(UpdateRendererBoundsOnGameObject(bare, box));
    EXPECT_EQ(box, AABB::zero);
}
