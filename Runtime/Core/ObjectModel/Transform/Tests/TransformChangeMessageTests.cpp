/*
 * Calls one setter at a time on small hierarchies whose listeners log entries such as
 * Top.OnTransformChanged(0x1), then compares the whole log, which pins the order of the messages
 * as well as their bits. Making a transform leaves nothing in the log, and TakeLog empties it, so
 * each check sees what happened since the last one. Besides the immediate setters, the deferred
 * ones are checked, which announce nothing until a later walk picks their pending bits up. Walks
 * must also invalidate cached world matrices, with or without a listener on the way.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/TransformSceneFixture.h"

using Log = std::vector<std::string>;

class TransformChangeMessageTest : public TransformSceneTest
{
};

TEST_F(TransformChangeMessageTest, ListeningComponentTurnsChangeMessagesOnAndOff)
{
    Transform& quiet = Make("Quiet", nullptr, false);
    EXPECT_FALSE(quiet.GetSendChangeMessage());
    EXPECT_EQ(quiet.GetWantedMessageMask(), 0u);

    Transform& loud = Make("Loud");
    EXPECT_TRUE(loud.GetSendChangeMessage());
    EXPECT_EQ(loud.GetWantedMessageMask(), 8u);

    // Removing the only listener switches the messages off again.
    GameObject& gameObject = loud.GetGameObject();
    // Index 1 is the listener, as the transform itself sits at index 0. Detaching does not destroy
    // it, so the same component can be attached again below.
    Component* listener = gameObject.GetComponentAt(1);
    gameObject.DetachComponentAt(1);
    EXPECT_FALSE(loud.GetSendChangeMessage());
    gameObject.AttachComponent(*listener);
    EXPECT_TRUE(loud.GetSendChangeMessage());
}

// A child does not get a plain copy of its father's mask. 0x100 marks a change that came through
// the parent, and a father's rotation also moves the child: Top's 0x2 reaches Child as 0x2 + 0x1 +
// 0x100 = 0x103.
TEST_F(TransformChangeMessageTest, LocalSettersAnnounceTheirMaskAndChildrenReceiveItWithThroughParent)
{
    struct Row
    {
        const char* name;
        void (*change)(Transform&);
        Log expected;
    };
    // SetLocalTRS reports 0x3 when the scale equals the stored one and 0xb when it differs.
    // Setting the world pose reports both 0x1 and 0x2, and Reset the full 0xb even on a transform
    // nothing has moved. The default awake adds 0x40 to 0xb, while an awake by activation is
    // silent.
    const Row rows[] = {
        {"position", [](Transform& t) { t.SetLocalPosition({1.0f, 0.0f, 0.0f}); }, {"Top.OnTransformChanged(0x1)", "Child.OnTransformChanged(0x101)"}},
        {"rotation", [](Transform& t) { t.SetLocalRotation({0.0f, 1.0f, 0.0f, 0.0f}); }, {"Top.OnTransformChanged(0x2)", "Child.OnTransformChanged(0x103)"}},
        {"scale", [](Transform& t) { t.SetLocalScale({2.0f, 2.0f, 2.0f}); }, {"Top.OnTransformChanged(0xb)", "Child.OnTransformChanged(0x10b)"}},
        {"TRS without scale", [](Transform& t) { t.SetLocalTRS({1.0f, 0.0f, 0.0f}, Quaternionf::identity, Vector3f::one); },
         {"Top.OnTransformChanged(0x3)", "Child.OnTransformChanged(0x103)"}},
        {"TRS with scale", [](Transform& t) { t.SetLocalTRS({}, Quaternionf::identity, {3.0f, 1.0f, 1.0f}); },
         {"Top.OnTransformChanged(0xb)", "Child.OnTransformChanged(0x10b)"}},
        {"world position and rotation", [](Transform& t) { t.SetPositionAndRotation({0.0f, 1.0f, 0.0f}, Quaternionf::identity); },
         {"Top.OnTransformChanged(0x3)", "Child.OnTransformChanged(0x103)"}},
        {"rotate around", [](Transform& t) { t.RotateAround({0.0f, 1.0f, 0.0f}, 0.5f); }, {"Top.OnTransformChanged(0x2)", "Child.OnTransformChanged(0x103)"}},
        {"reset", [](Transform& t) { t.Reset(); }, {"Top.OnTransformChanged(0xb)", "Child.OnTransformChanged(0x10b)"}},
        {"awake on an inactive object", [](Transform& t) { t.AwakeAfterLoad(kAwakeDefault); },
         {"Top.OnTransformChanged(0x4b)", "Child.OnTransformChanged(0x14b)"}},
        {"awake by activation", [](Transform& t) { t.AwakeAfterLoad(kAwakeActivated); }, {}},
    };
    for (const Row& row : rows)
    {
        // A new pair for each row: a setter given the value already stored is silent, so a pose
        // left by an earlier row could swallow an announcement.
        Transform& top = Make("Top");
        Make("Child", &top);
        row.change(top);
        EXPECT_EQ(TakeLog(), row.expected) << row.name;
    }
}

TEST_F(TransformChangeMessageTest, SettersWithTheStoredValueSendNothing)
{
    Transform& top = Make("Top");
    Transform& child = Make("Child", &top);
    // The rotation has unit length already: 0.36 + 0.64 = 1.
    top.SetLocalTRS({1.0f, 2.0f, 3.0f}, Quaternionf(0.0f, 0.6f, 0.0f, 0.8f), {2.0f, 1.0f, 1.0f});
    // Reading the matrix fills the child's cache, which must still be valid after all the calls
    // below.
    const Matrix4x4f world = child.GetLocalToWorldMatrix();
    ClearMessageListenerLog();

    top.SetLocalPosition(top.GetLocalPosition());
    top.SetLocalRotation(top.GetLocalRotation());
    top.SetLocalRotationSafe(top.GetLocalRotation());
    top.SetLocalScale(top.GetLocalScale());
    top.SetLocalTRS(top.GetLocalPosition(), top.GetLocalRotation(), top.GetLocalScale());
    // SetPosition takes a world position; Top has no father, so its local position is the same
    // value.
    top.SetPosition(top.GetLocalPosition());
    // A zero axis gives no rotation, whatever the angle.
    top.RotateAround({0.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(child.SetParent(&top));
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_TRUE(child.IsWorldMatrixCacheValid());
    EXPECT_TRUE(MatricesNear(world, child.GetLocalToWorldMatrix(), 0.0f));
}

// Middle's own pending 0x8 joins the 0x1 coming from Top to give 0x9. Having a change of its own,
// it drops the 0x100 bit, while Bottom, which has none, receives 0x9 + 0x100 = 0x109.
TEST_F(TransformChangeMessageTest, PendingBitsJoinTheAnnouncementAndDropThroughParent)
{
    Transform& top = Make("Top");
    Transform& middle = Make("Middle", &top);
    Make("Bottom", &middle);
    middle.SetLocalScaleDeferred({2.0f, 2.0f, 2.0f});
    EXPECT_EQ(TakeLog(), Log{});

    top.SetLocalPosition({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(TakeLog(), (Log{"Top.OnTransformChanged(0x1)", "Middle.OnTransformChanged(0x9)", "Bottom.OnTransformChanged(0x109)"}));
    EXPECT_EQ(middle.GetPendingChanges(), 0);
}

// Root has nothing pending and stays silent. LeftChild hears one message for two causes, Left's
// 0x1 and its own 0x2, and the second call finds the bits cleared.
TEST_F(TransformChangeMessageTest, SendPendingChangesAnnouncesEachPendingSubtreeOnce)
{
    Transform& root = Make("Root");
    Transform& left = Make("Left", &root);
    Transform& leftChild = Make("LeftChild", &left);
    Transform& right = Make("Right", &root);
    left.SetLocalPositionDeferred({1.0f, 0.0f, 0.0f});
    leftChild.SetLocalRotationDeferred({0.0f, 0.0f, 1.0f, 0.0f});
    right.SetLocalScaleDeferred({1.0f, 2.0f, 1.0f});

    root.SendPendingChanges();
    EXPECT_EQ(TakeLog(), (Log{"Left.OnTransformChanged(0x1)", "LeftChild.OnTransformChanged(0x3)", "Right.OnTransformChanged(0x8)"}));
    EXPECT_EQ(leftChild.GetPendingChanges(), 0);

    root.SendPendingChanges();
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(TransformChangeMessageTest, TransformWithoutListenerSendsNothingButInvalidatesItsSubtree)
{
    Transform& top = Make("Top", nullptr, false);
    Transform& child = Make("Child", &top);
    // Fills the cache first, so that the later check shows the move invalidating it.
    child.GetLocalToWorldMatrix();
    ASSERT_TRUE(child.IsWorldMatrixCacheValid());

    top.SetLocalPosition({0.0f, 0.0f, 4.0f});
    EXPECT_EQ(TakeLog(), Log{"Child.OnTransformChanged(0x101)"});
    EXPECT_FALSE(child.IsWorldMatrixCacheValid());
    EXPECT_TRUE(VectorsNear({0.0f, 0.0f, 4.0f}, child.GetLocalToWorldMatrix().GetPosition(), 0.0f));
}

// A walk that called itself for each level would need 10,000 nested frames here, so each operation
// that goes down or up the hierarchy is tried on this chain.
TEST_F(TransformChangeMessageTest, TenThousandLevelsAreWalkedWithoutRecursion)
{
    // Inactive, so that re-parenting re-evaluates the activity of the leaf only (activity that was
    // never computed is left alone).
    std::vector<GameObject*> chain = Scene().CreateChain("Level", 10000, false);
    Transform& root = SceneBuilder::TransformOf(*chain.front());
    Transform& leaf = SceneBuilder::TransformOf(*chain.back());
    for (GameObject* gameObject : chain)
    {
        Transform& transform = SceneBuilder::TransformOf(*gameObject);
        // Each level sits one unit along x from its father, so with the root at zero the world x
        // of a level equals its number, 9999 for the leaf.
        transform.SetLocalValuesInternal({1.0f, 0.0f, 0.0f}, Quaternionf::identity, Vector3f::one);
        transform.UpdateScaleKind();
    }
    root.SetLocalValuesInternal(Vector3f::zero, Quaternionf::identity, Vector3f::one);
    root.SendPendingChanges(); // one walk folds in the creation-time pending changes of all levels
    Scene().AddListener(*chain.back()).recordLifecycle = false;
    ClearMessageListenerLog();

    root.SetLocalRotation({0.0f, 0.0f, 0.0f, 1.0f}); // the stored value: nothing
    root.SetLocalPosition({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(TakeLog(), Log{});
    // The only listener is on the leaf, so this single entry shows that the walk came through all
    // the silent levels above it.
    root.SetLocalPosition({-1.0f, 0.0f, 0.0f});
    EXPECT_EQ(TakeLog(), Log{"Level9999.OnTransformChanged(0x101)"});

    // 9999 - 1 = 9998. Whole numbers of this size are exact in a float, hence the zero tolerance.
    EXPECT_TRUE(VectorsNear({9998.0f, 0.0f, 0.0f}, leaf.GetLocalToWorldMatrix().GetPosition(), 0.0f));
    EXPECT_TRUE(VectorsNear({9998.0f, 0.0f, 0.0f}, leaf.GetPosition(), 0.0f));
    EXPECT_TRUE(VectorsNear({-9998.0f, 0.0f, 0.0f}, leaf.InverseTransformPoint({0.0f, 0.0f, 0.0f}), 0.0f));
    EXPECT_TRUE(VectorsNear({-9998.0f, 0.0f, 0.0f}, leaf.GetWorldToLocalMatrix().GetPosition(), 0.0f));

    // The only pending change is at the very bottom. It is announced as 0x1 without 0x100, since
    // nothing above it changed.
    leaf.SetLocalPositionDeferred({2.0f, 0.0f, 0.0f});
    root.SendPendingChanges();
    EXPECT_EQ(TakeLog(), Log{"Level9999.OnTransformChanged(0x1)"});
    root.InvalidateHierarchyCache();
    EXPECT_FALSE(leaf.IsWorldMatrixCacheValid());

    Transform& newRoot = Make("NewRoot");
    // 0x12b is 0x100 for through the parent, 0x20 for the new father and 0xb for the pose, as
    // keeping local values changes the world pose.
    EXPECT_TRUE(root.SetParent(&newRoot, Transform::kKeepLocalValues));
    EXPECT_EQ(TakeLog(), (Log{"Level9999.OnBeforeTransformParentChanged", "Level9999.OnTransformChanged(0x12b)",
                              "Level9999.OnTransformParentChanged", "NewRoot.OnTransformChildrenChanged"}));
}
