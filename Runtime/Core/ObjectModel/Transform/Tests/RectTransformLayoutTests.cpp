/*
 * Checks the layout arithmetic of a single RectTransform: how anchors, pivot, size delta and
 * anchored position give a rectangle and a local position, and how a moved transform is turned
 * back into an anchored position. It also covers when the rectangle is computed at all, since
 * setters skip tiny changes, a computed rectangle is cached and Reset leaves the cache alone.
 * Several tests write the pose or the father through internal setters that announce nothing, which
 * makes a later recomputation visible.
 */
#include <gtest/gtest.h>
#include <functional>
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/RectTransformSceneFixture.h"

namespace
{
using RectTransformLayoutTest = RectTransformSceneTest;

TEST_F(RectTransformLayoutTest, NewRectUnderFatherWithoutRectangleIsCentredOnThePivot)
{
    Transform& father = MakePlain("father");
    RectTransform& rect = MakeRect("rect", &father);
    // Plants an x and y that contradict the layout without announcing it. The rectangle must be
    // asked for before the position is checked, because computing it is what puts x and y right.
    rect.SetLocalValuesInternal(Vector3f(3.0f, 4.0f, 7.0f), Quaternionf::identity, Vector3f::one);

    // A father without a rectangle counts as a zero one at its origin, so the minimum is 0 - 0.5 ·
    // 100 = -50 on both axes.
    ExpectRectNear(rect.GetRectInParentSpace(), Rectf(-50.0f, -50.0f, 100.0f, 100.0f));
    ExpectRectNear(rect.GetRect(), Rectf(-50.0f, -50.0f, 100.0f, 100.0f));
    EXPECT_EQ(rect.GetLocalPosition(), Vector3f(0.0f, 0.0f, 7.0f)); // x and y follow the layout, z stays
    EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100.0f, 100.0f));
    EXPECT_TRUE(rect.GetSendChangeMessage());
}

TEST_F(RectTransformLayoutTest, RectangleFollowsAnchorsPivotSizeAndAnchoredPosition)
{
    RectTransform& father = MakeRect("father");
    father.SetSizeDelta(Vector2f(200.0f, 100.0f)); // father rectangle (-100, -50, 200, 100)
    RectTransform& rect = MakeRect("rect", &father);
    rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(0.5f, 1.0f));
    rect.SetSizeDelta(Vector2f(10.0f, -20.0f));
    rect.SetPivot(Vector2f(0.0f, 1.0f));
    rect.SetAnchoredPosition(Vector2f(5.0f, 6.0f));

    // Anchors (-100, -50) and (0, 50); x = -100 + 5 - 0, y = -50 + 6 + 20, size (110, 80).
    ExpectRectNear(rect.GetRectInParentSpace(), Rectf(-95.0f, -24.0f, 110.0f, 80.0f));
    // The pivot (0, 1) picks the upper left corner of the rectangle above: x = -95 + 0 · 110 and y
    // = -24 + 1 · 80 = 56. The local position must be the same point.
    const Vector3f pivot = rect.GetPivotPositionInParent();
    EXPECT_NEAR(pivot.x, -95.0f, 1e-4f);
    EXPECT_NEAR(pivot.y, 56.0f, 1e-4f);
    EXPECT_NEAR(rect.GetLocalPosition().x, -95.0f, 1e-4f);
    EXPECT_NEAR(rect.GetLocalPosition().y, 56.0f, 1e-4f);
    // GetRect is relative to the pivot, so its minimum is (-0 · 110, -1 · 80).
    ExpectRectNear(rect.GetRect(), Rectf(0.0f, -80.0f, 110.0f, 80.0f));
}

// One setter case: from is stored first, then to is set, and stored tells whether the second value
// should be taken. The member pointers let one loop run the setters of different properties; set
// and get must name the same one.
struct ToleranceRow
{
    const char* what;
    void (RectTransform::*set)(const Vector2f&);
    const Vector2f& (RectTransform::*get)() const;
    Vector2f from;
    Vector2f to;
    bool stored;
};

TEST_F(RectTransformLayoutTest, SettersIgnoreChangesBelowTheTolerance)
{
    // Small values use a fixed tolerance of about 8e-5, so 4e-5 is ignored and 1e-4 stored. At
    // 100000 the relative part takes over with 1e-6 · 100000 = 0.1, which lies between the steps
    // 0.05 and 0.2.
    const ToleranceRow rows[] = {
        {"anchor min +0.00004", &RectTransform::SetAnchorMin, &RectTransform::GetAnchorMin, {0.5f, 0.5f}, {0.50004f, 0.5f}, false},
        {"anchor min +0.0001", &RectTransform::SetAnchorMin, &RectTransform::GetAnchorMin, {0.5f, 0.5f}, {0.5001f, 0.5f}, true},
        {"large anchored +0.05", &RectTransform::SetAnchoredPosition, &RectTransform::GetAnchoredPosition,
         {100000.0f, 0.0f}, {100000.05f, 0.0f}, false},
        {"large anchored +0.2", &RectTransform::SetAnchoredPosition, &RectTransform::GetAnchoredPosition,
         {100000.0f, 0.0f}, {100000.2f, 0.0f}, true},
        {"pivot y only", &RectTransform::SetPivot, &RectTransform::GetPivot, {0.5f, 0.5f}, {0.5f, 0.6f}, true},
        {"size below 8e-5", &RectTransform::SetSizeDelta, &RectTransform::GetSizeDelta, {1.0f, 1.0f}, {1.0f, 1.00007f}, false},
    };
    for (const ToleranceRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A new pair for each row keeps the values of one row out of the next.
        RectTransform& father = MakeRect("father");
        RectTransform& rect = MakeRect("rect", &father);
        (rect.*row.set)(row.from);
        // Read after from is set and before the log is emptied, so what follows is due to the
        // second value alone.
        const Rectf rectBefore = rect.GetRect();
        const Vector3f positionBefore = rect.GetLocalPosition();
        TakeLog();

        (rect.*row.set)(row.to);
        const bool stored = (rect.*row.get)() == row.to;
        EXPECT_EQ(stored, row.stored);
        if (!row.stored)
        {
            // An ignored change must leave from exactly as it was; a value drifting within the
            // tolerance would fail here.
            EXPECT_EQ((rect.*row.get)(), row.from);
            EXPECT_EQ(rect.GetRect(), rectBefore);
            EXPECT_EQ(rect.GetLocalPosition(), positionBefore);
            EXPECT_TRUE(TakeLog().empty());
        }
        else
        {
            // Recomputed: the rectangle or the pivot position follows the new value.
            EXPECT_TRUE(rect.GetRect() != rectBefore || rect.GetLocalPosition() != positionBefore);
        }
    }
}

TEST_F(RectTransformLayoutTest, ApproximateComparisonIsRelativeForLargeValuesAndStrict)
{
    EXPECT_TRUE(CompareApproximatelyVector2f({0.0f, 0.0f}, {7.9e-5f, -7.9e-5f}));
    EXPECT_FALSE(CompareApproximatelyVector2f({0.0f, 0.0f}, {8.1e-5f, 0.0f}));
    // One component outside the tolerance is enough, x in the line above and y here.
    EXPECT_FALSE(CompareApproximatelyVector2f({0.0f, 0.0f}, {0.0f, 8.1e-5f}));
    // Around a million the tolerance is about 1 (1e-6 of the larger magnitude).
    EXPECT_TRUE(CompareApproximatelyVector2f({1e6f, 0.0f}, {1e6f + 0.5f, 0.0f}));
    // The tolerance is still about 1 at this size, so a step of 0.5 passes and a step of 2 does
    // not.
    EXPECT_FALSE(CompareApproximatelyVector2f({1e6f, 0.0f}, {1e6f + 2.0f, 0.0f}));
    // Negative values are measured by magnitude and give the same answer as their positive
    // counterparts.
    EXPECT_FALSE(CompareApproximatelyVector2f({-1e6f, 0.0f}, {-1e6f - 2.0f, 0.0f}));
}

TEST_F(RectTransformLayoutTest, MovingTheTransformChangesTheAnchoredPosition)
{
    RectTransform& father = MakeRect("father");
    RectTransform& rect = MakeRect("rect", &father);
    rect.SetAnchoredPosition(Vector2f(5.0f, -3.0f));
    const Rectf rectBefore = rect.GetRect();
    const Vector3f position = rect.GetLocalPosition();

    // The distance moved is added to the anchored position, 5 + 10 = 15. The rectangle stays equal
    // because it is relative to the pivot, which moves along.
    rect.SetLocalPosition(position + Vector3f(10.0f, 0.0f, 0.0f));
    EXPECT_NEAR(rect.GetAnchoredPosition().x, 15.0f, 1e-4f);
    EXPECT_NEAR(rect.GetAnchoredPosition().y, -3.0f, 1e-4f);
    EXPECT_EQ(rect.GetRect(), rectBefore);
    // The move has to last: the layout must not pull the transform back to the old anchored
    // position.
    EXPECT_NEAR(rect.GetLocalPosition().x, position.x + 10.0f, 1e-4f);
}

TEST_F(RectTransformLayoutTest, DerivedPositionMovesAreNotTurnedIntoAnchoredEdits)
{
    RectTransform& rect = MakeRect("rect");
    // An engine-made move (awake, layout) must leave the anchored position alone.
    rect.SetLocalValuesInternal(Vector3f(9.0f, 9.0f, 0.0f), Quaternionf::identity, Vector3f::one);
    // The pose now reads (9, 9), so a handler that took this message for an edit would store a
    // nonzero anchored position.
    rect.SendTransformChanged(kPositionChanged | kDerivedChange);
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f::zero);
    // A position change that arrives with a sibling order change is left alone too, and so is the
    // message below, which carries no position flag.
    rect.SendTransformChanged(kPositionChanged | kSiblingOrderChanged);
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f::zero);
    rect.SendTransformChanged(kRotationChanged);
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f::zero);
}

TEST_F(RectTransformLayoutTest, ZeroRectangleIsKeptOnceComputedUntilTheFatherChanges)
{
    Transform& father = MakePlain("father");
    RectTransform& rect = MakeRect("rect", &father);
    rect.SetAnchorMin(Vector2f(0.0f, 0.0f));
    rect.SetAnchorMax(Vector2f(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2f(0.0f, 0.0f));
    EXPECT_EQ(rect.GetRect(), Rectf());

    // A zero rectangle is a computed one: asking again computes nothing.
    const uint64_t computed = RectTransform::GetRectComputationCount();
    EXPECT_EQ(rect.GetRect(), Rectf());
    EXPECT_EQ(rect.GetRect(), Rectf());
    EXPECT_EQ(RectTransform::GetRectComputationCount(), computed);

    // A father linked directly (as loading links them) calls for a new rectangle, and computing it
    // puts x and y back on the pivot, which nothing announced moving.
    Transform& other = MakePlain("other");
    // Relinks by hand what SetParent would do: out of the old child list, into the new one, then
    // the father pointer. All three are needed for both directions of the link to agree.
    father.RemoveChildFirstOccurrence(&rect);
    other.GetChildrenInternal().push_back(&rect);
    rect.SetFatherInternal(&other);
    // A silent move again; x and y are expected back at 0, while z keeps its 1.
    rect.SetLocalValuesInternal(Vector3f(4.0f, 5.0f, 1.0f), Quaternionf::identity, Vector3f::one);
    EXPECT_EQ(rect.GetRect(), Rectf());
    EXPECT_EQ(rect.GetLocalPosition(), Vector3f(0.0f, 0.0f, 1.0f));
    // One computation serves the rectangle and the position together; the new father is not a
    // reason to compute twice.
    EXPECT_EQ(RectTransform::GetRectComputationCount(), computed + 1);
}

TEST_F(RectTransformLayoutTest, ResetStoresTheDefaultsWithoutRecomputing)
{
    RectTransform& rect = MakeRect("rect");
    rect.SetSizeDelta(Vector2f(40.0f, 20.0f));
    rect.SetPivot(Vector2f(0.0f, 0.0f));
    rect.SetAnchoredPosition(Vector2f(1.0f, 2.0f));
    const Rectf computed = rect.GetRect();

    rect.Reset();
    EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(rect.GetAnchorMax(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(rect.GetAnchoredPosition(), Vector2f::zero);
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(100.0f, 100.0f));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
    // Still the rectangle (0, 0, 40, 20) of the old values, not the (-50, -50, 100, 100) the
    // defaults would give. Code that calls Reset has to trigger the recomputation itself, for
    // example through AwakeAfterLoad.
    EXPECT_EQ(rect.GetRect(), computed);
}

TEST_F(RectTransformLayoutTest, ChangeMessagesStayOnWhateverTheWantedMask)
{
    RectTransform& rect = MakeRect("rect");
    // The transform depends on OnTransformChanged itself to follow moves, so sending must stay on
    // even when the mask asks for nothing.
    rect.WantedMessageMaskChanged(0);
    EXPECT_TRUE(rect.GetSendChangeMessage());
}

TEST_F(RectTransformLayoutTest, CastAndDrivenRecord)
{
    Transform& plain = MakePlain("plain");
    RectTransform& rect = MakeRect("rect");
    EXPECT_EQ(AsRectTransform(&rect), &rect);
    EXPECT_EQ(AsRectTransform(&plain), nullptr);
    EXPECT_EQ(AsRectTransform(nullptr), nullptr);

    // Both setters return the rect, so they can be chained, but the driving object is not
    // remembered: the getter still answers null.
    EXPECT_EQ(&rect.SetDrivenByObject(&plain).SetDrivenProperties(-1), &rect);
    EXPECT_EQ(rect.GetDrivenByObject(), nullptr);
}
} // namespace
