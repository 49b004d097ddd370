/*
 * Checks one game object at a time: its fields, its component list, its membership in the active
 * lists and the messages it sends to its components. Listener components write what they receive
 * to one shared log, and the tests compare that log exactly, so both order and repeats matter.
 * Because building an object and attaching listeners writes entries too, a test clears the log
 * after its setup and before the call it examines. TakeLog hands over the entries and leaves the
 * log empty, so successive checks in a test see only what happened in between.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneTestFixture.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class GameObjectTest : public SceneTest
{
};

// Walks the circular list from the node after the head until it comes back to the head. The head
// is only a sentinel, so its owner is never read, and an empty list (head.next is the head itself)
// gives an empty vector. The result keeps link order, which the callers compare.
std::vector<GameObject*> ListMembers(GameObjectListNode& head)
{
    std::vector<GameObject*> members;
    for (GameObjectListNode* node = head.next; node != &head; node = node->next)
        members.push_back(node->owner);
    return members;
}

TEST_F(GameObjectTest, NewGameObjectStartsInactiveUnlinkedAndEmpty)
{
    // Created directly by class ID rather than through SceneBuilder, so that the state seen is
    // that of a bare object: no Transform, no name, not active.
    GameObject* gameObject = static_cast<GameObject*>(CreateObjectOfClass(1, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(gameObject, nullptr);
    EXPECT_EQ(gameObject->GetComponentCount(), 0);
    EXPECT_STREQ(gameObject->GetName(), "");
    EXPECT_EQ(gameObject->GetTag(), 0);
    EXPECT_FALSE(gameObject->IsSelfActive());
    EXPECT_EQ(gameObject->GetActiveCache(), GameObject::kActiveCacheUnknown);
    EXPECT_FALSE(gameObject->GetActiveListNode().IsLinked());
    // The owner has to be set while the node is still unlinked, because walking a list reads it
    // from whatever node has been joined.
    EXPECT_EQ(gameObject->GetActiveListNode().owner, gameObject);
    EXPECT_EQ(gameObject->GetComponentEntries().get_label(), kMemBaseObject);
    EXPECT_EQ(gameObject->GetClassIDVirtual(), 1);
    DestroyObject(gameObject);
}

TEST_F(GameObjectTest, LayerOutsideRangeIsRefusedWithMessage)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("layered");
    builder.AddListener(gameObject);
    gameObject.SetLayer(5);
    EXPECT_EQ(gameObject.GetLayer(), 5u);
    EXPECT_EQ(gameObject.GetLayerMask(), 1u << 5);
    // Attaching the listener and the accepted change to layer 5 may both have written entries;
    // without this the empty-log check after the loop would not be about the refused values.
    ClearMessageListenerLog();

    // 32 is the first value above the range, -1 the first below it and 1000 lies far outside. A
    // layer is also used as a bit position (layer 5 gives the mask 1u << 5, or 32), so only 0 to
    // 31 fit a 32-bit mask.
    for (int layer : {32, -1, 1000})
    {
        // A new capture for each value makes the expected count of one apply to that value alone.
        LogCapture capture;
        gameObject.SetLayer(layer);
        ASSERT_EQ(capture.Entries().size(), 1u) << layer;
        EXPECT_EQ(capture.Entries()[0].message,
                  "A game object can only be in one layer. The layer needs to be in the range [0...31]");
        EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
        EXPECT_EQ(capture.Entries()[0].instanceID, 0);
        EXPECT_EQ(gameObject.GetLayer(), 5u);
    }
    EXPECT_TRUE(MessageListenerLog().empty());
    // The upper bound itself is accepted. The single entry shows that a successful change is
    // announced once and that the three refused ones left nothing behind.
    gameObject.SetLayer(31);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"layered.OnLayersChanged"}));
}

TEST_F(GameObjectTest, ActiveObjectsJoinTheListOfTheirTag)
{
    SceneBuilder builder;
    GameObject& untagged = builder.Create("untagged");
    GameObject& tagged = builder.Create("tagged");
    tagged.SetTagInternal(5);
    GameObject& inactive = builder.Create("inactive", nullptr, false);
    inactive.SetTagInternal(5);
    // Waking the objects is what enters them in the lists, so the tags are set first. The inactive
    // object goes through the same call with the same tag as "tagged", yet must appear in neither
    // list.
    for (GameObject* gameObject : {&untagged, &tagged, &inactive})
        gameObject->AwakeAfterLoad(kAwakeLoadedFromFile);

    ActiveGameObjectLists& lists = *GetActiveGameObjectLists();
    EXPECT_EQ(ListMembers(lists.taggedHead), std::vector<GameObject*>{&tagged});
    EXPECT_EQ(ListMembers(lists.untaggedHead), std::vector<GameObject*>{&untagged});

    // The tag is followed at the next membership update; deactivation unlinks.
    untagged.SetTagInternal(7);
    untagged.UpdateActiveListMembership();
    // "untagged" follows "tagged" because a node that changes list is linked at the end. It has
    // also left the untagged list, which the last check of the test finds empty.
    EXPECT_EQ(ListMembers(lists.taggedHead), (std::vector<GameObject*>{&tagged, &untagged}));
    // Unlike the tag change above, this needs no separate membership update: deactivation itself
    // unlinks the node.
    tagged.SetActive(false);
    EXPECT_EQ(ListMembers(lists.taggedHead), std::vector<GameObject*>{&untagged});
    EXPECT_TRUE(ListMembers(lists.untaggedHead).empty());
}

TEST_F(GameObjectTest, ComponentNameIsTheGameObjectName)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("first");
    MessageListener& listener = builder.AddListener(gameObject);
    EXPECT_STREQ(listener.GetName(), "first");
    // A component stores no name of its own: the call renames the game object, so the change shows
    // on both.
    listener.SetName("renamed");
    EXPECT_STREQ(gameObject.GetName(), "renamed");
    EXPECT_EQ(gameObject.GetNameString().GetCopyLabel(), kMemBaseObject);

    MessageListener* detached = CreateMessageListener();
    EXPECT_STREQ(detached->GetName(), "MeshFilter"); // its class name without a game object
    // Without a game object there is nowhere to store the name, so the call has no effect and the
    // class name is still answered.
    detached->SetName("ignored");
    EXPECT_STREQ(detached->GetName(), "MeshFilter");
    DestroyObject(detached);
}

TEST_F(GameObjectTest, AttachAwakensAnnouncesAndSharesHideFlags)
{
    SceneBuilder builder;
    GameObject& active = builder.Create("active");
    SceneBuilder::Activate(active);
    GameObject& inactive = builder.Create("inactive", nullptr, false);
    // Set before the listener is attached, so the 3 found on it below can only have been taken
    // over during the attach.
    active.SetHideFlags(3);
    builder.AddListener(inactive);
    ClearMessageListenerLog();

    MessageListener& listener = builder.AddListener(active);
    EXPECT_EQ(listener.GetHideFlags(), 3u);
    EXPECT_EQ(listener.GetGameObjectPtr(), &active);
    // Index 0 is the Transform, so the first component added afterwards gets index 1.
    EXPECT_EQ(active.GetComponentIndex(&listener), 1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"active.Awake(8)", "active.OnDidAddComponent",
                                                   "active.WantedMessageMaskChanged(0x8)"}));

    MessageListener& second = builder.AddListener(inactive);
    // OnDidAddComponent appears twice because the listener added earlier is told as well as the
    // new one, while Awake goes to the new one only.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"inactive.Awake(0)", "inactive.OnDidAddComponent",
                                                   "inactive.OnDidAddComponent"}));

    // Detaching announces to the components that remain.
    inactive.DetachComponentAt(inactive.GetComponentIndex(&second));
    // The detached component has already lost its game object and is not told of its own removal;
    // the one entry comes from the listener that stays.
    EXPECT_EQ(second.GetGameObjectPtr(), nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"inactive.OnDidRemoveComponent"}));
    // Detaching does not destroy the component, so the test has to do it.
    DestroyObject(&second);

    // A later change is passed on to components already attached, the Transform included, not just
    // to those added afterwards.
    active.SetHideFlags(5);
    EXPECT_EQ(listener.GetHideFlags(), 5u);
    EXPECT_EQ(SceneBuilder::TransformOf(active).GetHideFlags(), 5u);
}

TEST_F(GameObjectTest, ComponentQueriesUseRecordedClassIDs)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("queries");
    MessageListener& plain = builder.AddListener(gameObject, 33);
    MessageListener& collider = builder.AddListener(gameObject, 65);
    MessageListener& secondCollider = builder.AddListener(gameObject, 65);

    // With two components of class 65 the first in list order is answered. The exact search for 56
    // finds nothing, although 65 derives from 56; only the derived search follows base classes.
    EXPECT_EQ(gameObject.FindComponentByExactClass(65), &collider);
    EXPECT_EQ(gameObject.FindComponentByExactClass(56), nullptr);
    EXPECT_EQ(gameObject.FindComponentDerivedFrom(56), &collider);
    EXPECT_EQ(gameObject.FindComponentDerivedFrom(2), gameObject.GetComponentAt(0));
    EXPECT_EQ(gameObject.CountComponentsDerivedFrom(56), 2u);
    // Four are the Transform and the three listeners, as all of them derive from class 2.
    EXPECT_EQ(gameObject.CountComponentsDerivedFrom(2), 4u);
    EXPECT_EQ(gameObject.GetTransformComponent(), &SceneBuilder::TransformOf(gameObject));
    EXPECT_EQ(gameObject.GetComponentIndex(&secondCollider), 3);
    EXPECT_EQ(gameObject.GetComponentIndex(nullptr), -1);
    EXPECT_EQ(gameObject.GetComponentIndex(&plain), 1);
}

TEST_F(GameObjectTest, ComponentAddedDuringDispatchReceivesTheSameMessage)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("grower");
    MessageListener& first = builder.AddListener(gameObject);
    MessageListener* added = nullptr;
    // Changes the component list in the middle of the dispatch that is walking it. The check for
    // null limits this to one added component.
    first.onMessage = [&](MessageListener&, int messageIndex, MessageData*) {
        if (messageIndex == kOnLayersChanged.messageIndex && added == nullptr)
        {
            added = CreateMessageListener();
            // Switched off before attaching, so that the new component's Awake does not appear
            // among the expected entries.
            added->recordLifecycle = false;
            gameObject.AttachComponent(*added);
        }
    };
    ClearMessageListenerLog();
    gameObject.SetLayer(2);
    // The first listener records the layer change and attaches the second, both hear of the
    // addition, and then the dispatch still running reaches the new entry. The walk must therefore
    // read the list afresh after each handler: a count or an entry pointer kept from before the
    // call would miss the new component or go stale.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"grower.OnLayersChanged", "grower.OnDidAddComponent",
                                                   "grower.OnDidAddComponent", "grower.OnLayersChanged"}));
}

TEST_F(GameObjectTest, WantedMessageMaskIsTheOrOfItsComponents)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("wanting");
    MessageListener& first = builder.AddListener(gameObject);
    first.SetWantedMask(0x10);
    MessageListener& second = builder.AddListener(gameObject);
    second.SetWantedMask(0x4);
    ClearMessageListenerLog();
    gameObject.RefreshWantedMessageMask();
    // The transform adds bit 8 while a component listens to "OnTransformChanged" (listeners do).
    EXPECT_EQ(gameObject.GetWantedMessageMask(), 0x1Cu);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"wanting.WantedMessageMaskChanged(0x1c)",
                                                   "wanting.WantedMessageMaskChanged(0x1c)"}));
    // Unchanged: nobody is told.
    gameObject.RefreshWantedMessageMask();
    EXPECT_TRUE(TakeLog().empty());

    // Once destruction began the mask stays 0 and nobody is told.
    gameObject.BeginDestruction();
    EXPECT_TRUE(gameObject.IsDestroying());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"wanting.OnGameObjectDestroying", "wanting.OnGameObjectDestroying"}));
    // The listeners' own masks of 0x10 and 0x4 were never cleared, so combining them again would
    // give a value other than 0.
    gameObject.RefreshWantedMessageMask();
    EXPECT_EQ(gameObject.GetWantedMessageMask(), 0u);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameObjectTest, DispatchSkipsEntriesWhoseRecordedClassCannotBeTrusted)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("forged");
    MessageListener& listener = builder.AddListener(gameObject);
    ClearMessageListenerLog();
    dynamic_array<ComponentEntry>& entries = gameObject.GetComponentEntriesInternal();
    const int index = gameObject.GetComponentIndex(&listener);

    // A class ID out of every table (as a corrupt file could store), a null component with a
    // listening class, and a component of another class than recorded are all passed over.
    for (ComponentEntry forged : {ComponentEntry{5000, &listener}, ComponentEntry{-7, &listener},
                                  ComponentEntry{33, nullptr}, ComponentEntry{33, gameObject.GetComponentAt(0)}})
    {
        // Kept so that the real entry can be put back at the end of the round; otherwise the next
        // round and the teardown would work on a forged list.
        ComponentEntry original = entries[index];
        entries[index] = forged;
        gameObject.DispatchMessage(kOnLayersChanged);
        // The query has to apply the same checks as the dispatch, or it would promise a message
        // that is never delivered.
        EXPECT_FALSE(gameObject.HandlesMessage(kOnLayersChanged));
        entries[index] = original;
    }
    EXPECT_TRUE(TakeLog().empty());
    // The counter-check: with the real entry restored the message arrives, so the silence before
    // was due to the forged entries and not to a missing handler.
    gameObject.DispatchMessage(kOnLayersChanged);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"forged.OnLayersChanged"}));
}

TEST_F(GameObjectTest, CloneFieldsAreCopiedAndActivityRecomputed)
{
    SceneBuilder builder;
    GameObject& source = builder.Create("source");
    source.SetLayer(9);
    source.SetTagInternal(3);
    GameObject& target = builder.Create("target", nullptr, false);
    // Activated first so that the copy has an earlier activity state to discard; afterwards the
    // cache must read unknown, not keep the target's old answer.
    SceneBuilder::Activate(target);
    source.CopyFieldsForClone(target);
    EXPECT_EQ(target.GetLayer(), 9u);
    EXPECT_EQ(target.GetTag(), 3);
    EXPECT_TRUE(target.IsSelfActive());
    EXPECT_EQ(target.GetActiveCache(), GameObject::kActiveCacheUnknown);
    EXPECT_STREQ(target.GetName(), "source");
    // On two char pointers EXPECT_EQ compares addresses, not text, so this demands that both names
    // share one buffer. The line before it compares the contents.
    EXPECT_EQ(target.GetNameString().c_str(), source.GetNameString().c_str());
}

TEST_F(GameObjectTest, DispatchToComponentWithoutGameObjectDoesNothing)
{
    MessageListener* listener = CreateMessageListener();
    // This form of dispatch goes through the game object, so a detached component does not even
    // receive the message itself; DispatchMessageToSelf would deliver it.
    listener->DispatchMessage(kOnLayersChanged);
    EXPECT_TRUE(MessageListenerLog().empty());
    DestroyObject(listener);
}
} // namespace
