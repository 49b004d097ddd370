/*
 * Changes hierarchies through SetParent, SetSiblingIndex and RemoveFromParent and checks the
 * results on both sides of a link, the child's father pointer and the father's child list,
 * together with the messages sent. The two sides are stored separately, so tests that write them
 * directly also take them apart again before they end. Refused changes must return false and leave
 * the links as they were. The remaining tests bound the cost and depth of walks, using step
 * counters read before and after and a stack whose limit follows the number of live transforms.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/StandaloneTransforms.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/TransformSceneFixture.h"
#include "Runtime/Core/ObjectModel/Transform/TransformWalkStack.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

using Log = std::vector<std::string>;

class TransformHierarchyTest : public TransformSceneTest
{
};

// The whole moved subtree hears the before message first. Then each transform, father before
// child, hears its change and its new parent, and at the end the old father and the new one hear
// that their children changed.
TEST_F(TransformHierarchyTest, ReparentKeepingLocalValuesAnnouncesInOrder)
{
    Transform& oldFather = Make("Old");
    Transform& newFather = Make("New");
    Transform& moved = Make("Moved", &oldFather);
    Make("Below", &moved);
    moved.SetLocalTRS({1.0f, 2.0f, 3.0f}, Quaternionf(0.0f, 0.6f, 0.0f, 0.8f), {2.0f, 1.0f, 1.0f});
    newFather.SetLocalPosition({10.0f, 0.0f, 0.0f});
    ClearMessageListenerLog();

    EXPECT_TRUE(moved.SetParent(&newFather, Transform::kKeepLocalValues));
    // 0x2b is 0x20 for the new father plus 0xb for position, rotation and scale: with the local
    // values kept, the world pose changes. Below gets the same with 0x100 added.
    EXPECT_EQ(TakeLog(), (Log{"Moved.OnBeforeTransformParentChanged", "Below.OnBeforeTransformParentChanged",
                              "Moved.OnTransformChanged(0x2b)", "Moved.OnTransformParentChanged",
                              "Below.OnTransformChanged(0x12b)", "Below.OnTransformParentChanged",
                              "Old.OnTransformChildrenChanged", "New.OnTransformChildrenChanged"}));
    EXPECT_EQ(moved.GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(moved.GetLocalScale(), Vector3f(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(moved.GetParent(), &newFather);
    EXPECT_EQ(ChildrenOf(oldFather), std::vector<Transform*>{});
    EXPECT_EQ(ChildrenOf(newFather), std::vector<Transform*>{&moved});
    // The new father is only shifted by (10, 0, 0), so the kept local position (1, 2, 3) ends at
    // (11, 2, 3).
    EXPECT_TRUE(VectorsNear({11.0f, 2.0f, 3.0f}, moved.GetLocalToWorldMatrix().GetPosition(), 1e-5f));
}

// A father that is rotated and unevenly scaled skews what hangs below it, and a local position,
// rotation and scale cannot always undo a skew. World position and rotation are therefore kept,
// while the local scale is only the closest diagonal, worked out again at the end of the test.
TEST_F(TransformHierarchyTest, ReparentKeepingWorldPoseUnderRotatedSkewedFather)
{
    Transform& father = Make("Father");
    father.SetLocalTRS({3.0f, -1.0f, 2.0f}, AxisAngleToQuaternion(Normalize(Vector3f(1.0f, 1.0f, 0.0f)), 0.8f), {2.0f, 0.5f, 3.0f});
    Transform& moved = Make("Moved");
    Make("Below", &moved);
    moved.SetLocalTRS({1.0f, 2.0f, 3.0f}, AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), 0.3f), {1.0f, 2.0f, 1.0f});
    const Vector3f position = moved.GetPosition();
    const Quaternionf rotation = moved.GetRotation();
    // Has to be read before the move; the expected scale is derived from the old world matrix.
    const Matrix3x3f oldWorld = moved.GetWorldRotationAndScale();
    ClearMessageListenerLog();

    EXPECT_TRUE(moved.SetParent(&father, Transform::kKeepWorldPose));
    const Log log = TakeLog();
    // Two before messages, two messages for each of the two transforms and one for the new father
    // make 7. Moved was a root, so no old father is told.
    ASSERT_EQ(log.size(), 7u);
    // With the world pose kept, Moved reports the new father, 0x20, and no pose bits.
    EXPECT_EQ(log[2], "Moved.OnTransformChanged(0x20)");
    EXPECT_EQ(log[4], "Below.OnTransformChanged(0x121)");

    EXPECT_TRUE(VectorsNear(position, moved.GetPosition(), 1e-4f));
    EXPECT_TRUE(SameRotation(rotation, moved.GetRotation(), 1e-5f));
    // The local scale is the diagonal of inverse(new world rotation-and-scale with unit local
    // scale) times the old world rotation-and-scale; the off-diagonal terms are dropped.
    Matrix3x3f unitScaleWorld = father.GetWorldRotationAndScale();
    Matrix3x3f localRotation;
    QuaternionToMatrix3x3(moved.GetLocalRotation(), localRotation);
    // The order matters: the father's matrix stands on the left, as it is applied after the local
    // rotation.
    unitScaleWorld = unitScaleWorld * localRotation;
    unitScaleWorld.Invert();
    const Matrix3x3f expected = unitScaleWorld * oldWorld;
    // Elements 0, 4 and 8 are the diagonal of the nine.
    EXPECT_TRUE(VectorsNear({expected[0], expected[4], expected[8]}, moved.GetLocalScale(), 1e-5f));
}

// A zero scale on y makes the father's matrix singular, so there is no inverse to derive a local
// scale from. The result is zero on all three axes, not just on the flattened one.
TEST_F(TransformHierarchyTest, ReparentUnderFlattenedFatherKeepingWorldPoseGivesZeroScale)
{
    Transform& father = Make("Father");
    father.SetLocalScale({1.0f, 0.0f, 1.0f});
    Transform& moved = Make("Moved");
    EXPECT_TRUE(moved.SetParent(&father, Transform::kKeepWorldPose));
    EXPECT_EQ(moved.GetLocalScale(), Vector3f(0.0f, 0.0f, 0.0f));
}

// Any of these three moves would close a loop. The check covers the transform itself, a grandchild
// and a direct child.
TEST_F(TransformHierarchyTest, ReparentUnderItselfOrADescendantIsRefusedSilently)
{
    Transform& top = Make("Top");
    Transform& middle = Make("Middle", &top);
    Transform& bottom = Make("Bottom", &middle);
    LogCapture capture;
    EXPECT_FALSE(top.SetParent(&top));
    EXPECT_FALSE(top.SetParent(&bottom));
    EXPECT_FALSE(middle.SetParent(&bottom, Transform::kKeepLocalValues));
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(top.GetParent(), nullptr);
    EXPECT_EQ(middle.GetParent(), &top);
    EXPECT_EQ(ChildrenOf(middle), std::vector<Transform*>{&bottom});

    // To the current father: true and nothing else happens.
    EXPECT_TRUE(bottom.SetParent(&middle));
    // Top is a root already, so null counts as its current father.
    EXPECT_TRUE(top.SetParent(nullptr));
    EXPECT_EQ(TakeLog(), Log{});
}

// A game object under destruction is refused in both roles, as the transform to move and as the
// new father.
TEST_F(TransformHierarchyTest, ReparentWhileAGameObjectIsBeingDestroyedIsRefusedSilently)
{
    Transform& father = Make("Father");
    Transform& moved = Make("Moved");
    Transform& doomed = Make("Doomed");
    doomed.GetGameObject().BeginDestruction();
    ClearMessageListenerLog();
    LogCapture capture;
    EXPECT_FALSE(doomed.SetParent(&father));
    EXPECT_FALSE(moved.SetParent(&doomed));
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(ChildrenOf(father), std::vector<Transform*>{});
}

TEST_F(TransformHierarchyTest, ReparentWhileTheFatherIsBeingDeactivatedIsRefusedWithAnError)
{
    Transform& father = Make("Father");
    Transform& child = Make("Child", &father);
    Transform& elsewhere = Make("Elsewhere");
    SceneBuilder::Activate(father.GetGameObject());
    SceneBuilder::Activate(elsewhere.GetGameObject());

    // The father's listener tries to move the child away in the middle of the deactivation walk,
    // and then to move the elsewhere object under the father.
    MessageListener& listener = *static_cast<MessageListener*>(father.GetGameObject().GetComponentAt(1));
    // Both start as true, so the false results further down also prove that the listener ran.
    bool childMoved = true;
    bool adopted = true;
    // The two attempts cover both directions: the first would take a child from the father being
    // deactivated, the second would give it a new one.
    listener.onDeactivate = [&](MessageListener&, int) {
        childMoved = child.SetParent(&elsewhere);
        adopted = elsewhere.SetParent(&father);
    };
    LogCapture capture;
    father.GetGameObject().SetActive(false);
    // The callback holds references to locals of this test, so it must not outlive them.
    listener.onDeactivate = nullptr;

    EXPECT_FALSE(childMoved);
    EXPECT_FALSE(adopted);
    ASSERT_EQ(capture.Entries().size(), 2u);
    for (const CapturedLogEntry& entry : capture.Entries())
    {
        EXPECT_EQ(entry.message, "Cannot change GameObject hierarchy while activating or deactivating the parent.");
        EXPECT_EQ(entry.mode, 0x1u);
    }
    // Each error names the transform that was to be moved, not the father that blocks the move.
    EXPECT_EQ(capture.Entries()[0].instanceID, child.GetInstanceID());
    EXPECT_EQ(capture.Entries()[1].instanceID, elsewhere.GetInstanceID());
    EXPECT_EQ(child.GetParent(), &father);
    EXPECT_EQ(elsewhere.GetParent(), nullptr);
}

// The second argument asks for messages. They go to the moved transform alone: neither its
// siblings, whose indices shift, nor the father hear of it.
TEST_F(TransformHierarchyTest, SiblingIndexMovesAndAnnounces)
{
    Transform& father = Make("Father");
    Transform& a = Make("A", &father);
    Transform& b = Make("B", &father);
    Transform& c = Make("C", &father);

    // Already at index 0, so even a call that asks for messages sends none.
    a.SetSiblingIndex(0, true);
    EXPECT_EQ(TakeLog(), Log{});

    c.SetSiblingIndex(0, true);
    EXPECT_EQ(ChildrenOf(father), (std::vector<Transform*>{&c, &a, &b}));
    EXPECT_EQ(TakeLog(), (Log{"C.OnTransformChanged(0x80)", "C.OnTransformParentChanged"}));

    c.SetSiblingIndex(-1, false); // negative counts as past the end
    EXPECT_EQ(ChildrenOf(father), (std::vector<Transform*>{&a, &b, &c}));
    // An index past the end is clamped: with three children, 7 puts A last.
    a.SetSiblingIndex(7, false);
    EXPECT_EQ(ChildrenOf(father), (std::vector<Transform*>{&b, &c, &a}));
    a.SetSiblingIndex(1, false);
    EXPECT_EQ(ChildrenOf(father), (std::vector<Transform*>{&b, &a, &c}));
    EXPECT_EQ(TakeLog(), Log{});

    // Without a listener a sibling move announces nothing, and a root has no siblings.
    Transform& quiet = Make("Quiet", &father, false);
    // Quiet was appended as the fourth child, so reaching the front shows that the move happens
    // without a listener too.
    quiet.SetSiblingIndex(0, true);
    EXPECT_EQ(ChildrenOf(father).front(), &quiet);
    father.SetSiblingIndex(0, true);
    EXPECT_EQ(TakeLog(), Log{});
}

// Only the father's list is changed. The child keeps pointing at its old father, so the two sides
// disagree until the caller clears or replaces the pointer, as the last two lines do. With false
// the same unlinking sends no messages.
TEST_F(TransformHierarchyTest, RemoveFromParentUnlinksButKeepsTheFatherLink)
{
    Transform& father = Make("Father");
    Transform& first = Make("First", &father);
    Transform& last = Make("Last", &father);

    first.RemoveFromParent(true);
    EXPECT_EQ(TakeLog(), (Log{"First.OnBeforeTransformParentChanged", "First.OnTransformChanged(0x20)",
                              "First.OnTransformParentChanged", "Father.OnTransformChildrenChanged"}));
    EXPECT_EQ(first.GetParent(), &father);
    EXPECT_EQ(ChildrenOf(father), std::vector<Transform*>{&last});

    last.RemoveFromParent(false);
    EXPECT_EQ(TakeLog(), Log{});
    EXPECT_EQ(ChildrenOf(father), std::vector<Transform*>{});
    first.SetFatherInternal(nullptr);
    last.SetFatherInternal(nullptr);
}

// A chain built by hanging each new transform below the last: a transform without children cannot
// have its new father below it, so the loop check reads no ancestors and the build costs its length.
TEST_F(TransformHierarchyTest, BuildingAChainByReparentingLeavesSkipsTheWalkUp)
{
    // Builds in a local holder and returns the steps taken. The return value is computed before
    // the holder is destroyed, so the destruction is not counted.
    const auto stepsToBuild = [](int depth) {
        StandaloneTransforms transforms;
        const uint64_t before = Transform::GetAncestorCheckStepCount() + Transform::GetWorldPoseStepCount();
        Transform* father = nullptr;
        for (int level = 0; level < depth; ++level)
            father = &transforms.Make(father);
        EXPECT_EQ(father->GetRoot().GetChildrenCount(), 1);
        return Transform::GetAncestorCheckStepCount() + Transform::GetWorldPoseStepCount() - before;
    };
    // If each new level climbed to the root, 1000 levels would cost about 500,000 reads and 2000
    // about 2,000,000: four times as many for twice the depth.
    ExpectStepsGrowLinearly(stepsToBuild(1000), stepsToBuild(2000), 1000, "levels", "ancestor reads");

    // A transform with children is still checked against its whole subtree.
    Transform& top = Make("Top");
    Transform& middle = Make("Middle", &top);
    Transform& bottom = Make("Bottom", &middle);
    Transform& leaf = Make("Leaf", &bottom);
    EXPECT_FALSE(middle.SetParent(&leaf, Transform::kKeepLocalValues));
    // Leaf has no children, yet it must not become its own father: skipping the walk up must not
    // skip this comparison.
    EXPECT_FALSE(leaf.SetParent(&leaf, Transform::kKeepLocalValues));
    EXPECT_EQ(middle.GetParent(), &top);
    EXPECT_EQ(leaf.GetParent(), &bottom);
}

TEST_F(TransformHierarchyTest, RootAndAncestryQueries)
{
    Transform& top = Make("Top");
    Transform& middle = Make("Middle", &top);
    Transform& bottom = Make("Bottom", &middle);
    Transform& other = Make("Other");
    EXPECT_EQ(&bottom.GetRoot(), &top);
    EXPECT_EQ(&top.GetRoot(), &top);
    // A transform counts as a child of itself, so callers that need a strict descendant must rule
    // out equality themselves.
    EXPECT_TRUE(bottom.IsChildOf(bottom));
    EXPECT_TRUE(bottom.IsChildOf(top));
    EXPECT_FALSE(top.IsChildOf(bottom));
    EXPECT_FALSE(bottom.IsChildOf(other));
    EXPECT_EQ(middle.GetChildrenCount(), 1);
    EXPECT_EQ(&middle.GetChild(0), &bottom);
    // A missing child is reported as the end iterator, which must be compared before it is
    // dereferenced.
    EXPECT_EQ(middle.FindChild(&other), middle.GetChildrenInternal().end());
    EXPECT_FALSE(middle.RemoveChildFirstOccurrence(&other));
}

TEST_F(TransformHierarchyTest, HierarchyMessagesSkipTransformsWithoutGameObjects)
{
    Transform& top = Make("Top");
    // Made through the registry, this transform has no game object that could receive a message.
    // It is linked between Top and Below, so the walk has to pass through it rather than stop.
    Transform* loose = ObjectCast<Transform>(CreateObjectOfClass(Transform::kClassID, 0, kMemTransform, kCreateObjectDefault));
    Transform& below = Make("Below");
    top.GetChildrenInternal().push_back(loose);
    loose->SetFatherInternal(&top);
    loose->GetChildrenInternal().push_back(&below);
    below.SetFatherInternal(loose);

    MessageData noArgument;
    top.DispatchMessageToHierarchy(kOnLayersChanged, noArgument);
    EXPECT_EQ(TakeLog(), (Log{"Top.OnLayersChanged", "Below.OnLayersChanged"}));

    // Loose is taken out of Top's list and out of Below's father pointer first, so that neither
    // refers to it once it is destroyed.
    top.GetChildrenInternal().clear();
    below.SetFatherInternal(nullptr);
    loose->GetChildrenInternal().clear();
    DestroyObject(loose);
}

// A loop made at run time, past the repair of loaded hierarchies: the walks down the hierarchy stop
// after at most as many levels as there are transforms, with an error naming where, instead of
// growing their stacks until memory runs out.
TEST_F(TransformHierarchyTest, WalksThatMeetALoopMadeAtRunTimeStopAtTheNumberOfTransforms)
{
    GameObject& holder = Scene().Create("Looped");
    Transform& looped = SceneBuilder::TransformOf(holder);
    // Only the child list is looped; the father pointer is not set. A walk down meets Looped again
    // at every level.
    looped.GetChildrenInternal().push_back(&looped);
    const std::string expected = "The hierarchy below Transform 'Looped' loops back on itself; the walk stopped after ";
    struct Row
    {
        const char* walk;
        void (*run)(Transform&);
    };
    const Row rows[] = {
        {"the cache invalidation", [](Transform& transform) { transform.InvalidateHierarchyCache(); }},
        {"the change announcement", [](Transform& transform) { transform.SendTransformChanged(kPositionChanged); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.walk);
        LogCapture capture;
        row.run(looped);
        ASSERT_EQ(capture.Messages().size(), 1u);
        // Finding the expected text at position 0 means the message starts with it; the number of
        // levels follows directly.
        EXPECT_EQ(capture.Messages()[0].rfind(expected, 0), 0u) << capture.Messages()[0];
        const size_t levels = std::stoul(capture.Messages()[0].substr(expected.size()));
        // The limit has a floor of 64, so with 10 live transforms a walk may still go 64 levels
        // deep.
        EXPECT_LE(levels, std::max<size_t>(Transform::GetLiveCount(), 64));
    }
    // Breaks the loop before the scene is taken down.
    looped.GetChildrenInternal().clear();
}

// A visit may make transforms below the walk (an awake that builds a trail): the stack's limit is
// the live transforms counted again when it is reached, not those of the walk's start.
TEST(TransformWalkStackTest, ItsLimitFollowsTheTransformsMadeDuringTheWalk)
{
    TransformWalkStack<int> stack;
    size_t pushed = 0;
    // push returns false once the limit is reached and does not store the value, so pushed equals
    // the number of entries held.
    while (stack.push(int(pushed)))
        ++pushed;
    EXPECT_EQ(pushed, std::max<size_t>(Transform::GetLiveCount(), 64));
    StandaloneTransforms made;
    // Brings the live count to pushed + 10 even when the floor of 64 set the limit: with 5 live
    // transforms, 64 + 10 - 5 = 69 are made, giving 74. Making just 10 would give 15 and leave the
    // limit at 64. The result cannot wrap, as pushed is at least the live count.
    const size_t wanted = pushed + 10 - Transform::GetLiveCount();
    for (size_t i = 0; i < wanted; ++i)
        made.Make();
    EXPECT_TRUE(stack.push(-1));
    EXPECT_EQ(stack.size(), pushed + 1);
    EXPECT_EQ(stack.pop(), -1);
    // Values were stored from 0 upwards, so the last one stored before the refusal is pushed - 1.
    EXPECT_EQ(stack.pop(), int(pushed - 1)) << "the entries held before it grew are kept";
}
