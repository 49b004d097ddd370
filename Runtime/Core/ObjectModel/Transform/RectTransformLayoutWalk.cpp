// The layout walk of rect transforms: recomputation, move announcements and dimension messages in
// one depth-first pass.
#include "Runtime/Core/ObjectModel/Transform/RectTransformLayoutWalk.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformWalkStack.h"

namespace
{
// One level of the walk: the children of transform still to visit, the mask they inherit (0: no
// move above them to announce), the activation walk known for the subtree, and whether the
// transform's rectangle was computed and changed in this walk (its children's are then recomputed,
// and it sends its dimension message when done with them).
struct LayoutFrame
{
    Transform* transform;
    size_t nextChild;
    uint32_t childMask;
    uint64_t activityWalk;
    bool rectComputed;
    bool rectChanged;
};
} // namespace

void RectTransformLayoutWalk::Run(RectTransform& top, Mode mode)
{
    // Visits one transform: its rectangle when the father's changed (or it is the top), then its own
    // announcement, with what it inherits and its own layout move folded together.
    const bool takeUncomputed = mode == kChangedAndUncomputedRects;
    // The rectangles to compute: the top's, and below it those whose father's changed (or, taking
    // the uncomputed ones, that the father's computation here makes computable).
    const auto computes = [mode, takeUncomputed, &top](const RectTransform& rect, const LayoutFrame* father) {
        if (mode == kAnnounceMoves)
            return false;
        if (&rect == &top)
            return true;
        return father->rectChanged || (takeUncomputed && father->rectComputed && !rect.RectIsComputed());
    };
    const auto visit = [&computes, &top](Transform& transform, const LayoutFrame* father) {
        LayoutFrame frame{&transform, 0, 0, father != nullptr ? father->activityWalk : 0, false, false};
        RectTransform* rect = AsRectTransform(&transform);
        if (rect != nullptr && computes(*rect, father))
        {
            // Below the top, the father is the rect transform just updated: its rectangle is current.
            const uint32_t result = rect == &top ? rect->ComputeRect()
                                                 : rect->ComputeRectWithin(static_cast<RectTransform*>(father->transform)->m_CachedRect);
            frame.rectComputed = true;
            frame.rectChanged = (result & RectTransform::kRectChanged) != 0;
        }
        uint32_t mask = father != nullptr ? father->childMask : 0;
        if (rect != nullptr && rect->m_LayoutMoveUnannounced)
        {
            rect->m_LayoutMoveUnannounced = false;
            // Marked as the engine's own change, so OnTransformChanged does not turn it back into an
            // anchored-position edit.
            mask |= kPositionChanged | kDerivedChange;
        }
        if (mask != 0)
            frame.childMask = transform.AnnounceOwnChange(mask, frame.activityWalk);
        return frame;
    };
    const auto leave = [](const LayoutFrame& frame) {
        if (frame.rectChanged)
            static_cast<RectTransform*>(frame.transform)->SendDimensionsChanged();
    };
    const auto descends = [takeUncomputed](const LayoutFrame& frame) {
        return frame.childMask != 0 || frame.rectChanged || (takeUncomputed && frame.rectComputed);
    };

    const LayoutFrame root = visit(top, nullptr);
    if (!descends(root) || top.GetChildrenCount() == 0)
    {
        leave(root);
        return;
    }
    TransformWalkStack<LayoutFrame> stack;
    stack.push(root);
    while (!stack.empty())
    {
        LayoutFrame& frame = stack.top();
        // Read as the walk reaches it: a listener's change to the lists below is seen.
        const Transform::TransformList& children = frame.transform->GetChildrenInternal();
        if (frame.nextChild >= children.size())
        {
            leave(stack.pop());
            continue;
        }
        Transform* child = children[frame.nextChild++];
        // A child that failed to load, not yet removed by the consistency check.
        if (child == nullptr)
            continue;
        const LayoutFrame childFrame = visit(*child, &frame);
        if (!descends(childFrame) || child->GetChildrenCount() == 0)
            leave(childFrame);
        else if (!stack.push(childFrame))
        {
            Transform::NoteAnnouncementsObserved();
            ReportHierarchyWalkLoop(*child, stack.size());
            return;
        }
    }
}
