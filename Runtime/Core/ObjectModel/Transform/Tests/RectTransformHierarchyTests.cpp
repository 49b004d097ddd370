/*
 * Checks how a layout change travels through a hierarchy: which rectangles follow their father,
 * which listeners hear of it and in what order, and what reparenting keeps. The tests build a
 * small tree with the scene fixture, empty the message log with TakeLog, make a change and then
 * compare rectangles and log entries. The log has to be emptied just before the change, because
 * setting up the tree writes messages too.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/RectTransformSceneFixture.h"

namespace
{
using RectTransformHierarchyTest = RectTransformSceneTest;
using Log = std::vector<std::string>;

// Puts the anchors on the father's corners with nothing added to the size, so the rectangle equals
// the father's: under a 200 × 100 father with a centred pivot it is (-100, -50, 200, 100).
void Stretch(RectTransform& rect)
{
    rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
}

TEST_F(RectTransformHierarchyTest, StretchedChildrenFollowTheFatherDeepestFirst)
{
    RectTransform& father = MakeRect("father");
    father.SetSizeDelta(Vector2f(200.0f, 100.0f));
    RectTransform& child = MakeRect("child", &father);
    Stretch(child);
    RectTransform& grandchild = MakeRect("grandchild", &child);
    Stretch(grandchild);
    // A fixed-size sibling keeps its rectangle: it is neither announced nor descended into.
    RectTransform& fixed = MakeRect("fixed", &father);
    RectTransform& belowFixed = MakeRect("belowFixed", &fixed);
    // Stretched on purpose: it would be in the log if the walk went on below the fixed sibling.
    Stretch(belowFixed);
    ExpectRectNear(child.GetRect(), Rectf(-100.0f, -50.0f, 200.0f, 100.0f));
    ExpectRectNear(grandchild.GetRect(), Rectf(-100.0f, -50.0f, 200.0f, 100.0f));
    // Has these two rectangles computed before the log is emptied, so that work cannot blur what
    // the father's change causes.
    fixed.GetRect();
    belowFixed.GetRect();
    TakeLog();

    father.SetSizeDelta(Vector2f(400.0f, 200.0f));
    EXPECT_EQ(TakeLogOf("OnRectTransformDimensionsChange"),
              (Log{"grandchild.OnRectTransformDimensionsChange", "child.OnRectTransformDimensionsChange",
                   "father.OnRectTransformDimensionsChange"}));
    // Half of 400 × 200 lies on either side of the pivot. The fixed sibling has both anchors in
    // the father's centre, so it stays at 100 × 100.
    ExpectRectNear(child.GetRect(), Rectf(-200.0f, -100.0f, 400.0f, 200.0f));
    ExpectRectNear(grandchild.GetRect(), Rectf(-200.0f, -100.0f, 400.0f, 200.0f));
    ExpectRectNear(fixed.GetRect(), Rectf(-50.0f, -50.0f, 100.0f, 100.0f));

    // Nothing changes on a second, equal setting: no messages at all.
    father.SetSizeDelta(Vector2f(400.0f, 200.0f));
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(RectTransformHierarchyTest, LayoutMovesAnnounceAnEngineChangeOnly)
{
    RectTransform& father = MakeRect("father");
    RectTransform& child = MakeRect("child", &father);
    child.SetAnchorMin(Vector2f(1.0f, 1.0f));
    child.SetAnchorMax(Vector2f(1.0f, 1.0f));
    TakeLog();

    child.SetAnchoredPosition(Vector2f(-10.0f, 0.0f));
    // Exactly one entry may appear: the move comes from the layout, and the handler must not
    // answer it with another edit of the anchored position.
    EXPECT_EQ(TakeLogOf("OnTransformChanged"), (Log{"child.OnTransformChanged(0x41)"}));
    EXPECT_EQ(child.GetAnchoredPosition(), Vector2f(-10.0f, 0.0f)); // not chased back
    // The father's default rectangle (-50, -50, 100, 100) has its upper right corner at (50, 50);
    // adding the anchored (-10, 0) gives (40, 50).
    EXPECT_NEAR(child.GetLocalPosition().x, 40.0f, 1e-4f);
    EXPECT_NEAR(child.GetLocalPosition().y, 50.0f, 1e-4f);
}

TEST_F(RectTransformHierarchyTest, KeepWorldPoseReparentingKeepsSizeAndWorldPosition)
{
    RectTransform& oldFather = MakeRect("oldFather");
    oldFather.SetSizeDelta(Vector2f(100.0f, 100.0f));
    RectTransform& newFather = MakeRect("newFather");
    newFather.SetSizeDelta(Vector2f(300.0f, 200.0f));
    newFather.SetPosition(Vector3f(20.0f, -10.0f, 0.0f));
    // Offset and scale make the two fathers' spaces differ. Carrying the local position (3, -21)
    // over unchanged would end at (20 + 2 · 3, -10 - 2 · 21) = (26, -52) in the world.
    newFather.SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    RectTransform& rect = MakeRect("rect", &oldFather);
    rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 0.5f));
    rect.SetSizeDelta(Vector2f(-20.0f, 10.0f));
    rect.SetAnchoredPosition(Vector2f(3.0f, 4.0f));
    // The anchors span 100 × 50 of the old father, so with the size delta (-20, 10) the rectangle
    // measures 80 × 60.
    const Rectf before = rect.GetRect();
    const Vector3f worldBefore = rect.GetPosition();
    TakeLog();

    ASSERT_TRUE(rect.SetParent(&newFather, Transform::kKeepWorldPose));
    const Rectf after = rect.GetRect();
    EXPECT_NEAR(after.width, before.width, 1e-3f);
    EXPECT_NEAR(after.height, before.height, 1e-3f);
    const Vector3f worldAfter = rect.GetPosition();
    EXPECT_NEAR(worldAfter.x, worldBefore.x, 1e-3f);
    EXPECT_NEAR(worldAfter.y, worldBefore.y, 1e-3f);
    // The size was kept through the size delta (anchored span 300 × 100 under the new father).
    EXPECT_NEAR(rect.GetSizeDelta().x, before.width - 300.0f, 1e-3f);
    // With the numbers above, 60 - 100 = -40 here and 80 - 300 = -220 for the width.
    EXPECT_NEAR(rect.GetSizeDelta().y, before.height - 100.0f, 1e-3f);
}

TEST_F(RectTransformHierarchyTest, ReparentingWithLocalValuesFollowsTheNewFather)
{
    RectTransform& oldFather = MakeRect("oldFather");
    RectTransform& newFather = MakeRect("newFather");
    newFather.SetSizeDelta(Vector2f(60.0f, 40.0f));
    RectTransform& rect = MakeRect("rect", &oldFather);
    Stretch(rect);
    ExpectRectNear(rect.GetRect(), Rectf(-50.0f, -50.0f, 100.0f, 100.0f));
    TakeLog();

    ASSERT_TRUE(rect.SetParent(&newFather, Transform::kKeepLocalValues));
    ExpectRectNear(rect.GetRect(), Rectf(-30.0f, -20.0f, 60.0f, 40.0f));
    // Here the stored values stay and the size gives way, the reverse of reparenting with
    // kKeepWorldPose.
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(TakeLogOf("OnRectTransformDimensionsChange"), (Log{"rect.OnRectTransformDimensionsChange"}));
}

TEST_F(RectTransformHierarchyTest, PlainFatherCountsAsZeroRectangle)
{
    RectTransform& father = MakeRect("father");
    Transform& plain = MakePlain("plain");
    RectTransform& rect = MakeRect("rect", &father);
    Stretch(rect);
    ExpectRectNear(rect.GetRect(), Rectf(-50.0f, -50.0f, 100.0f, 100.0f));

    ASSERT_TRUE(rect.SetParent(&plain, Transform::kKeepLocalValues));
    // Without a father rectangle both anchors fall on the same point, so a zero size delta leaves
    // no extent at all, and the pivot lands on the father's origin.
    EXPECT_EQ(rect.GetRect(), Rectf());
    EXPECT_EQ(rect.GetLocalPosition().x, 0.0f);
    EXPECT_EQ(rect.GetLocalPosition().y, 0.0f);
}

TEST_F(RectTransformHierarchyTest, RemovingTheComponentAloneAnnouncesItDownTheHierarchy)
{
    RectTransform& father = MakeRect("father");
    MakeRect("child", &father);
    TakeLog();

    // Deactivate is called directly, so the father is not destroyed and can be used again below.
    // The removal is told from the father down, whereas dimension changes are told deepest first.
    father.Deactivate(kDeactivateDestroyComponent);
    EXPECT_EQ(TakeLog(), (Log{"father.OnRectTransformRemoved", "child.OnRectTransformRemoved"}));
    // Neither of these reasons removes the component alone, so the children hear nothing.
    father.Deactivate(kDeactivateDestroyGameObject);
    father.Deactivate(kDeactivateNormal);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(RectTransformHierarchyTest, AwakeRecomputesAndAnnouncesTheLoadedLayout)
{
    RectTransform& rect = MakeRect("rect");
    rect.SetSizeDelta(Vector2f(10.0f, 10.0f));
    TakeLog();
    // As after loading: the layout values arrived, the cached rectangle is stale.
    rect.Reset();
    TakeLog();

    // Reset put the size delta back to 100 × 100 but left the computed 10 × 10 rectangle standing.
    // Awake replaces it, and as the size differs, the listener is told once.
    rect.AwakeAfterLoad(kAwakeCreatedFromCode);
    ExpectRectNear(rect.GetRect(), Rectf(-50.0f, -50.0f, 100.0f, 100.0f));
    EXPECT_EQ(TakeLogOf("OnRectTransformDimensionsChange"), (Log{"rect.OnRectTransformDimensionsChange"}));
}
} // namespace
