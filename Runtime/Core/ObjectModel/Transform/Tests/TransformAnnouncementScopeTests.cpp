#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/Tests/RectTransformSceneFixture.h"
#include "Runtime/Core/ObjectModel/Transform/TransformAnnouncementScope.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"

// A layout pass over a chain of nested layout groups, each placing its only child from two edges
// with the setters a layout group uses (anchors, size, anchored position: one announcement each),
// father before child. Inside an announcement scope the moves passed down are announced once per
// transform and change, not once per move above it; the chain ends where it would without the
// scope, and whatever reads or changes the transforms between two moves still hears the second.
namespace
{
// The setters a layout group makes to put a child size wide at inset from one edge of an axis.
void PlaceFromEdge(RectTransform& rect, int axis, bool fromEnd, float inset, float size)
{
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2f anchorMin = rect.GetAnchorMin();
    Vector2f anchorMax = rect.GetAnchorMax();
    Vector2f sizeDelta = rect.GetSizeDelta();
    Vector2f position = rect.GetAnchoredPosition();
    const float pivot = axis == 0 ? rect.GetPivot().x : rect.GetPivot().y;
    const float placed = fromEnd ? -inset - size * (1.0f - pivot) : inset + size * pivot;
    (axis == 0 ? anchorMin.x : anchorMin.y) = anchor;
    (axis == 0 ? anchorMax.x : anchorMax.y) = anchor;
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size;
    (axis == 0 ? position.x : position.y) = placed;
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchoredPosition(position);
}

// Every level placed inside its father from the left and the top edge: every level moves.
void LayOut(const std::vector<RectTransform*>& levels)
{
    for (RectTransform* rect : levels)
    {
        PlaceFromEdge(*rect, 0, false, 2.0f, 80.0f);
        PlaceFromEdge(*rect, 1, true, 3.0f, 70.0f);
    }
}
} // namespace

class TransformAnnouncementScopeTest : public RectTransformSceneTest
{
protected:
    // depth rect transforms below a 100 × 100 top, each the only child of the one before.
    std::vector<RectTransform*> MakeChain(const std::string& name, int depth)
    {
        RectTransform* father = &MakeRect((name + "top").c_str());
        std::vector<RectTransform*> levels;
        for (int level = 0; level < depth; ++level)
        {
            father = &MakeRect((name + std::to_string(level)).c_str(), father);
            levels.push_back(father);
        }
        for (RectTransform* rect : levels)
            rect->GetRect();
        ClearMessageListenerLog();
        return levels;
    }
};

TEST_F(TransformAnnouncementScopeTest, LayoutOfANestedChainAnnouncesLinearlyAndEndsAsWithoutTheScope)
{
    uint64_t visits[2] = {};
    constexpr int kDepth = 150;
    for (int i = 0; i < 2; ++i)
    {
        const int depth = kDepth << i;
        SCOPED_TRACE(std::to_string(depth) + " deep");
        const std::vector<RectTransform*> scoped = MakeChain("scoped", depth);
        const std::vector<RectTransform*> plain = MakeChain("plain", depth);
        LayOut(plain);
        const uint64_t before = Transform::GetAnnouncementVisitCount();
        {
            TransformAnnouncementScope scope;
            LayOut(scoped);
        }
        visits[i] = Transform::GetAnnouncementVisitCount() - before;
        for (int level = 0; level < depth; ++level)
        {
            ASSERT_EQ(scoped[level]->GetLocalPosition(), plain[level]->GetLocalPosition()) << "level " << level;
            ASSERT_EQ(scoped[level]->GetRect(), plain[level]->GetRect()) << "level " << level;
        }
        Matrix4x4f scopedBottom;
        Matrix4x4f plainBottom;
        scoped.back()->GetLocalToWorldMatrix(scopedBottom);
        plain.back()->GetLocalToWorldMatrix(plainBottom);
        EXPECT_EQ(scopedBottom.GetPosition(), plainBottom.GetPosition());
        EXPECT_EQ(scoped.back()->GetPosition(), plain.back()->GetPosition());
    }
    ExpectStepsGrowLinearly(visits[0], visits[1], kDepth, "levels", "transforms announced to");
}

namespace
{
struct ObservationCase
{
    const char* name;
    // What happens to the chain's bottom between the first level's two moves.
    void (*between)(RectTransform& bottom);
    // Whether the bottom hears the second move.
    bool heard;
};

const ObservationCase kObservationCases[] = {
    {"nothing", [](RectTransform&) {}, false},
    {"its world matrix read",
     [](RectTransform& bottom) {
         Matrix4x4f matrix;
         bottom.GetLocalToWorldMatrix(matrix);
     },
     true},
    {"its world position read", [](RectTransform& bottom) { bottom.GetPosition(); }, true},
    {"a change of its own left pending", [](RectTransform& bottom) { bottom.SetLocalScaleQueued(Vector3f(2.0f, 2.0f, 1.0f)); },
     true},
    {"its child taken out and put back",
     [](RectTransform& bottom) {
         Transform& child = bottom.GetChild(0);
         child.SetParent(nullptr, Transform::kKeepLocalValues);
         child.SetParent(&bottom, Transform::kKeepLocalValues);
     },
     true},
};
} // namespace

// The first level moved twice in one scope: the levels below hear the second move only when
// something read or changed them in between; their world poses come out right in every case.
TEST_F(TransformAnnouncementScopeTest, SecondMoveIsHeardBelowOnlyWhenTheFirstWasObserved)
{
    for (const ObservationCase& c : kObservationCases)
    {
        SCOPED_TRACE(c.name);
        const std::string scopedName = std::string("scoped ") + c.name;
        std::vector<RectTransform*> scoped = MakeChain(scopedName, 3);
        std::vector<RectTransform*> plain = MakeChain(std::string("plain ") + c.name, 3);
        // The bottom's own child, for the re-parenting case.
        MakeRect("below", scoped.back());
        MakeRect("below", plain.back());
        ClearMessageListenerLog();
        {
            TransformAnnouncementScope scope;
            PlaceFromEdge(*scoped.front(), 0, false, 2.0f, 80.0f);
            c.between(*scoped.back());
            TakeLog();
            PlaceFromEdge(*scoped.front(), 0, false, 5.0f, 80.0f);
            const std::vector<std::string> heard = TakeLogOf("OnTransformChanged");
            const bool bottomHeard = std::any_of(heard.begin(), heard.end(), [&](const std::string& entry) {
                return entry.find(scopedName + "2.") != std::string::npos;
            });
            EXPECT_EQ(bottomHeard, c.heard);
        }
        PlaceFromEdge(*plain.front(), 0, false, 2.0f, 80.0f);
        c.between(*plain.back());
        PlaceFromEdge(*plain.front(), 0, false, 5.0f, 80.0f);
        Matrix4x4f scopedMatrix;
        Matrix4x4f plainMatrix;
        scoped.back()->GetLocalToWorldMatrix(scopedMatrix);
        plain.back()->GetLocalToWorldMatrix(plainMatrix);
        EXPECT_EQ(scopedMatrix.GetPosition(), plainMatrix.GetPosition());
        EXPECT_EQ(scoped.back()->GetPosition(), plain.back()->GetPosition());
        EXPECT_EQ(scoped.back()->GetLocalScale(), plain.back()->GetLocalScale());
    }
}

// Inside a scope a repeated derived move is passed down once, while the moved transform's own
// announcement and a caller's own edits are made every time.
TEST_F(TransformAnnouncementScopeTest, RepeatedDerivedMoveIsPassedDownOnceOwnEditsAlways)
{
    const std::vector<RectTransform*> chain = MakeChain("repeat", 3);
    RectTransform& first = *chain.front();
    RectTransform& bottom = *chain.back();
    TransformAnnouncementScope scope;
    PlaceFromEdge(first, 0, false, 2.0f, 80.0f);
    TakeLog();
    for (const float step : {1.0f, -1.0f})
    {
        first.SetAnchoredPosition(first.GetAnchoredPosition() + Vector2f(step, 0.0f));
        const std::vector<std::string> heard = TakeLogOf("OnTransformChanged");
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].rfind("repeat0.", 0), 0u) << heard[0];
    }
    // A caller's position edit turns into an anchored-position edit each time.
    bottom.SetLocalPosition(Vector3f(1.0f, 1.0f, 0.0f));
    const float anchoredAfterFirst = bottom.GetAnchoredPosition().x;
    bottom.SetLocalPosition(Vector3f(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(TakeLogOf("OnTransformChanged").size(), 2u);
    EXPECT_EQ(bottom.GetAnchoredPosition().x, anchoredAfterFirst + 1.0f);
}
