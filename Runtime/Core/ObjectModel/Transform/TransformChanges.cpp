// The change announcement and the deferred setters with their flush.
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"

namespace
{
constexpr float kDeferredChangeEpsilonSquared = 1e-5f * 1e-5f;

// One level of the announcement walk: the children of transform still to be announced, and the
// activation walk that last re-evaluated its subtree (0: none known).
struct AnnouncementFrame
{
    Transform* transform;
    size_t nextChild;
    uint32_t childMask;
    uint64_t activityWalk;
};

uint64_t s_AnnouncementVisits = 0;

float SquaredDistance(const Quaternionf& a, const Quaternionf& b)
{
    return SqrMagnitude(a - b);
}
} // namespace

uint64_t Transform::GetAnnouncementVisitCount()
{
    return s_AnnouncementVisits;
}

uint32_t Transform::AnnounceOwnChange(uint32_t mask, uint64_t& activityWalk)
{
    if (AnnouncementRepeats(mask))
        return 0;
    ++s_AnnouncementVisits;
    RecordAnnouncement(mask);
    const uint32_t pending = m_PendingChanges;
    m_PendingChanges = 0;
    uint32_t own = pending | mask;
    // A transform with changes of its own did not change only through its parent.
    if (pending != 0)
        own &= ~uint32_t(kChangedThroughParent);
    m_WorldMatrixCacheValid = 0;

    // A new father or place among the siblings changes what the subtree's earlier announcements
    // covered.
    if ((own & (kParentChanged | kSiblingOrderChanged)) != 0)
        NoteAnnouncementsObserved();
    if (m_SendChangeMessage != 0 || (own & kParentChanged) != 0)
    {
        if (GameObject* gameObject = GetGameObjectPtr())
        {
            if (m_SendChangeMessage != 0)
            {
                MessageData data = MessageData::FromInt(static_cast<int>(own));
                gameObject->DispatchMessage(kOnTransformChanged, &data);
            }
            if ((own & (kParentChanged | kSiblingOrderChanged)) != 0)
            {
                // An ancestor's re-evaluation in this announcement covered this subtree; it still
                // holds while no activation walk has run since.
                if (activityWalk == 0 || activityWalk != GameObject::GetActivationWalkCount())
                    activityWalk = gameObject->RefreshActivationAfterReparent();
                gameObject->DispatchMessage(kOnTransformParentChanged, nullptr);
            }
        }
    }
    return pending | mask | kPositionChanged | kChangedThroughParent;
}

void Transform::SendTransformChanged(uint32_t mask)
{
    // Depth first, each transform before its children, children in sibling order. The stack holds
    // one frame per level (not per child), so a wide hierarchy needs no memory and a deep one
    // cannot overflow the call stack. The child list is read after each child's listeners ran,
    // so a hierarchy change made by a listener is seen. The kept world poses are rebuilt when next
    // read, so a listener reading its own pose sees it as announced.
    WorldPosesChanged();
    TransformWalkStack<AnnouncementFrame> stack;
    uint64_t activityWalk = 0;
    const uint32_t ownChildMask = AnnounceOwnChange(mask, activityWalk);
    if (ownChildMask == 0)
        return;
    stack.push({this, 0, ownChildMask, activityWalk});
    while (!stack.empty())
    {
        AnnouncementFrame& frame = stack.top();
        if (frame.nextChild >= frame.transform->m_Children.size())
        {
            stack.pop();
            continue;
        }
        Transform* child = frame.transform->m_Children[frame.nextChild++];
        // A child that failed to load, not yet removed by the consistency check.
        if (child == nullptr)
            continue;
        uint64_t childActivityWalk = frame.activityWalk;
        const uint32_t childMask = child->AnnounceOwnChange(frame.childMask, childActivityWalk);
        if (childMask != 0 && !child->m_Children.empty() && !stack.push({child, 0, childMask, childActivityWalk}))
        {
            NoteAnnouncementsObserved();
            ReportHierarchyWalkLoop(*child, stack.size());
            return;
        }
    }
}

void Transform::InvalidateHierarchyCache()
{
    WalkHierarchyDepthFirst(*this, [](Transform& transform) {
        transform.m_WorldMatrixCacheValid = 0;
        return true;
    });
}

void Transform::SetLocalPositionDeferred(const Vector3f& position)
{
    if (SqrMagnitude(position - m_LocalPosition) > kDeferredChangeEpsilonSquared)
    {
        m_LocalPosition = position;
        m_PendingChanges |= kPositionChanged;
        NoteAnnouncementsObserved();
        WorldPosesChanged();
    }
}

void Transform::SetLocalRotationDeferred(const Quaternionf& rotation)
{
    if (SquaredDistance(rotation, m_LocalRotation) > kDeferredChangeEpsilonSquared &&
        SquaredDistance(-rotation, m_LocalRotation) > kDeferredChangeEpsilonSquared)
    {
        m_LocalRotation = rotation;
        m_PendingChanges |= kRotationChanged;
        NoteAnnouncementsObserved();
        WorldPosesChanged();
    }
}

void Transform::SetLocalScaleDeferred(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) > kDeferredChangeEpsilonSquared)
    {
        m_LocalScale = scale;
        m_PendingChanges |= kScaleChanged;
        NoteAnnouncementsObserved();
        UpdateScaleKind();
        WorldPosesChanged();
    }
}

void Transform::SetLocalPositionQueued(const Vector3f& position)
{
    if (position == m_LocalPosition)
        return;
    m_LocalPosition = position;
    m_PendingChanges |= kPositionChanged;
    NoteAnnouncementsObserved();
    WorldPosesChanged();
}

void Transform::SetLocalRotationQueued(const Quaternionf& rotation)
{
    if (rotation == m_LocalRotation)
        return;
    m_LocalRotation = rotation;
    m_PendingChanges |= kRotationChanged;
    NoteAnnouncementsObserved();
    WorldPosesChanged();
}

void Transform::SetLocalScaleQueued(const Vector3f& scale)
{
    if (scale == m_LocalScale)
        return;
    m_LocalScale = scale;
    UpdateScaleKind();
    m_PendingChanges |= kPositionRotationAndScaleChanged;
    NoteAnnouncementsObserved();
    WorldPosesChanged();
}

void Transform::SendPendingChanges()
{
    // The first pending transform on each path announces for its whole subtree, which folds in
    // and clears the pending masks below it.
    WalkHierarchyDepthFirst(*this, [](Transform& transform) {
        if (transform.m_PendingChanges == 0)
            return true;
        transform.SendTransformChanged(transform.m_PendingChanges);
        return false;
    });
}
