/*
 * Drives GameObject activation through small hierarchies made by a SceneBuilder and checks who is
 * active, which callbacks run and in what order. Listener components write to one shared log, so a
 * test clears it once its scene is set up and later compares TakeLog with the exact lines
 * expected. Callbacks placed on the listeners act in the middle of a pass, which is how the tests
 * tell the walk over the hierarchy apart from the awakes that follow it. Two tests use chains of
 * 10000 objects to show that depth is no obstacle.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneTestFixture.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class GameObjectActivationTest : public SceneTest
{
protected:
    // Listeners record only their awakes and deactivations here.
    static MessageListener& Listen(SceneBuilder& builder, GameObject& gameObject)
    {
        MessageListener& listener = builder.AddListener(gameObject);
        listener.SetWantedMask(0);
        return listener;
    }
};

TEST_F(GameObjectActivationTest, ChildrenAreWalkedFirstAndAwakenedAfterTheWholeWalk)
{
    // Declared before the builder: its destruction deactivates the scene and calls the listeners.
    bool rootActiveSeenByChild = false;
    bool rootStillWalking = false;
    SceneBuilder builder;
    // Only the root's own flag is off. The objects below it keep theirs on, so they are inactive
    // purely through their ancestor and one SetActive on the root turns on all four.
    GameObject& root = builder.Create("root", nullptr, false);
    GameObject& a = builder.Create("a", &root);
    GameObject& a1 = builder.Create("a1", &a);
    GameObject& b = builder.Create("b", &root);
    MessageListener& rootListener = Listen(builder, root);
    MessageListener& aListener = Listen(builder, a);
    Listen(builder, a1);
    Listen(builder, b);
    EXPECT_FALSE(a1.IsActive());
    // Drops whatever the setup logged, so the next comparison sees the activation alone.
    ClearMessageListenerLog();

    // Every awake is seen after the whole walk: by then the root is active, so a1 reads it.
    aListener.onAwake = [&](MessageListener&, int) { rootActiveSeenByChild = root.IsActive(); };
    root.SetActive(true);
    EXPECT_TRUE(rootActiveSeenByChild);
    // Children come before their parent and siblings keep their creation order: a1, then a, then
    // b, then root. The 8 is the mode handed to the awake callback.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a1.Awake(8)", "a.Awake(8)", "b.Awake(8)", "root.Awake(8)"}));

    // Deactivation runs during the walk, deepest first.
    aListener.onAwake = nullptr;
    // IsActivating is true only while the walk is on the stack, so reading it from the callback
    // proves that deactivation is delivered inside the walk, unlike the awakes above.
    rootListener.onDeactivate = [&](MessageListener&, int) { rootStillWalking = root.IsActivating(); };
    root.SetActive(false);
    EXPECT_TRUE(rootStillWalking);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a1.Deactivate(0)", "a.Deactivate(0)", "b.Deactivate(0)",
                                                   "root.Deactivate(0)"}));
    EXPECT_FALSE(a1.IsActive());
    // The pass changes the computed activity of the descendants but leaves their own flags alone.
    // That is what lets a1 come back when the root is activated again.
    EXPECT_TRUE(a1.IsSelfActive());
}

TEST_F(GameObjectActivationTest, ChildUnderInactiveParentStaysInactiveUntilParentActivates)
{
    SceneBuilder builder;
    GameObject& parent = builder.Create("parent", nullptr, false);
    GameObject& child = builder.Create("child", &parent, false);
    Listen(builder, child);
    ClearMessageListenerLog();
    // The flag is stored, but activity also needs every ancestor to be active, so no awake follows
    // until the parent's own pass reaches the child.
    child.SetActive(true);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(TakeLog().empty());

    parent.SetActive(true);
    EXPECT_TRUE(child.IsActive());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"child.Awake(8)"}));
    // Already active: nothing happens.
    child.SetActive(true);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(GameObjectActivationTest, SecondPassDuringDeactivationWalkIsRefused)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("walker");
    SceneBuilder::Activate(gameObject);
    MessageListener& listener = Listen(builder, gameObject);
    // Runs inside the deactivation walk of the same object, so this SetActive starts a second pass
    // while the first is unfinished.
    listener.onDeactivate = [&](MessageListener&, int) { gameObject.SetActive(true); };
    ClearMessageListenerLog();
    LogCapture capture;
    // The outer call sets the flag to false and walks; the callback sets it back to true and gets
    // the error; then the outer walk finishes. That leaves the flag true on an inactive object.
    gameObject.SetActive(false);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "GameObject is already being activated or deactivated.");
    EXPECT_EQ(capture.Entries()[0].instanceID, gameObject.GetInstanceID());
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    // The flag is stored, but nothing propagated: the object stays inactive until the next pass.
    EXPECT_TRUE(gameObject.IsSelfActive());
    EXPECT_FALSE(gameObject.IsActive());
    EXPECT_FALSE(gameObject.IsActivating());
    // Destroying the builder deactivates the object once more. With the callback still in place,
    // the refused call would be repeated at that point.
    listener.onDeactivate = nullptr;
    // Recomputes activity from the stored flag, which is already true, so the object becomes
    // active without another change of the flag.
    gameObject.ApplyActivationChange(kDeactivateNormal);
    EXPECT_TRUE(gameObject.IsActive());
}

TEST_F(GameObjectActivationTest, ChangesMadeFromTheAwakeAfterTheWalkAreNotRefused)
{
    SceneBuilder builder;
    GameObject& gameObject = builder.Create("walker", nullptr, false);
    GameObject& other = builder.Create("other", nullptr, false);
    MessageListener& listener = Listen(builder, gameObject);
    Listen(builder, other);
    // Awakes are delivered once the walk is over, so a callback may start a pass on another
    // object. The test on mode limits the reaction to the awake caused by activation.
    listener.onAwake = [&](MessageListener&, int mode) {
        if (mode == 8)
            other.SetActive(true);
    };
    ClearMessageListenerLog();
    LogCapture capture;
    gameObject.SetActive(true);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_TRUE(other.IsActive());
    // The walker's line precedes the one its callback causes, so a listener logs an awake before
    // it calls onAwake.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"walker.Awake(8)", "other.Awake(8)"}));
}

TEST_F(GameObjectActivationTest, PersistentGameObjectIsNeverActive)
{
    SceneBuilder builder;
    GameObject& stored = builder.Create("stored");
    // Being persistent overrides the object's own flag: the flag still reads true, yet the object
    // counts as inactive, and an explicit SetActive(true) does not change that.
    stored.SetIsPersistent(true);
    EXPECT_TRUE(stored.IsSelfActive());
    EXPECT_FALSE(stored.IsActive());
    stored.SetActive(true);
    EXPECT_FALSE(stored.IsActive());
    stored.SetIsPersistent(false);
}

TEST_F(GameObjectActivationTest, ReparentRefreshesOnlyObjectsWhoseActivityWasComputed)
{
    SceneBuilder builder;
    GameObject& inactiveParent = builder.Create("inactiveParent", nullptr, false);
    GameObject& child = builder.Create("child");
    Listen(builder, child);
    SceneBuilder::Activate(child);
    ClearMessageListenerLog();

    Transform& childTransform = SceneBuilder::TransformOf(child);
    // Both sides of the parent link are written by hand, which leaves the child's computed
    // activity as it was. The refresh has to notice that the new parent is inactive and deactivate
    // the child.
    SceneBuilder::TransformOf(inactiveParent).GetChildrenInternal().push_back(&childTransform);
    childTransform.SetFatherInternal(&SceneBuilder::TransformOf(inactiveParent));
    child.RefreshActivationAfterReparent();
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"child.Deactivate(0)"}));

    // Attaching a component computes activity, so this object carries none.
    GameObject& fresh = builder.Create("fresh", &inactiveParent);
    fresh.RefreshActivationAfterReparent();
    // With nothing computed yet there is nothing to correct, so the refresh leaves the cache
    // unknown and the next query fills it.
    EXPECT_EQ(fresh.GetActiveCache(), GameObject::kActiveCacheUnknown);
}

TEST_F(GameObjectActivationTest, DeepHierarchyActivatesWithoutRecursion)
{
    constexpr int kDepth = 10000;
    SceneBuilder builder;
    std::vector<GameObject*> chain = builder.CreateChain("level", kDepth);
    chain[0]->SetSelfActiveInternal(false);
    // One listener at the very bottom keeps the log to a single line, and that line can appear
    // only if the pass gets through the entire chain.
    Listen(builder, *chain[kDepth - 1]);
    ClearMessageListenerLog();

    // The deepest object asks first: its activity climbs all 10000 levels.
    EXPECT_FALSE(chain[kDepth - 1]->IsActive());
    chain[0]->SetActive(true);
    EXPECT_TRUE(chain[kDepth - 1]->IsActive());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"level9999.Awake(8)"}));
    chain[0]->SetActive(false);
    EXPECT_FALSE(chain[kDepth - 1]->IsActive());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"level9999.Deactivate(0)"}));
    ActiveGameObjectLists& lists = *GetActiveGameObjectLists();
    // The list is circular, so a head whose next is itself means an empty list. Deactivating the
    // top must have unlinked every untagged object of the chain.
    EXPECT_EQ(lists.untaggedHead.next, &lists.untaggedHead);
}

TEST_F(GameObjectActivationTest, FreshActivityQueryOnDeepHierarchyFillsEveryCache)
{
    constexpr int kDepth = 10000;
    SceneBuilder builder;
    std::vector<GameObject*> chain = builder.CreateChain("deep", kDepth);
    // Never computed anywhere: the query from the bottom fills every cache on the way.
    EXPECT_TRUE(chain[kDepth - 1]->IsActive());
    // A cache value of 1 stands for computed and active. Checking each level shows that the climb
    // stores its result in the objects it passes, not just in the one that was asked.
    for (GameObject* gameObject : chain)
        EXPECT_EQ(gameObject->GetActiveCache(), 1);
}
} // namespace
