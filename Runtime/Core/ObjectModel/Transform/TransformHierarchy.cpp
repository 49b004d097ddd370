// Re-parenting, sibling order, detaching and the hierarchy-wide messages.
#include <algorithm>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"

namespace
{
uint64_t s_HierarchyMessageVisits = 0;
uint64_t s_AncestorCheckSteps = 0;

// A null transform or one without a game object counts as not being destroyed, so detaching to the
// root (a null new father) passes this test.
bool IsBeingDestroyed(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsBeingActivated(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}

// Null is accepted because a re-parenting may start or end at the root, where there is no father
// to tell.
void SendChildrenChanged(Transform* father)
{
    if (father != nullptr)
        father->DispatchMessage(kOnTransformChildrenChanged, nullptr);
}
} // namespace

void ReportHierarchyWalkLoop(const Transform& transform, size_t levels)
{
    ErrorStringObject(Format("The hierarchy below %s %s loops back on itself; the walk stopped after %zu levels.",
                             transform.GetClassName(), ObjectNameForMessage(transform).c_str(), levels),
                      transform.GetInstanceID());
}

Transform::TransformList::iterator Transform::FindChild(const Transform* child)
{
    return std::find(m_Children.begin(), m_Children.end(), child);
}

// Takes out one entry and keeps the order of the rest. The child's own m_Father is left as it was,
// so the caller has to bring that link in line.
bool Transform::RemoveChildFirstOccurrence(const Transform* child)
{
    TransformList::iterator found = FindChild(child);
    if (found == m_Children.end())
        return false;
    m_Children.erase(found);
    return true;
}

// Ends only at a transform without a father, so it relies on the father chain being free of loops.
Transform& Transform::GetRoot()
{
    Transform* root = this;
    while (root->m_Father != nullptr)
        root = root->m_Father;
    return *root;
}

// A transform counts as a child of itself. The step counter grows only for transforms passed
// without a match: finding the grandfather adds 2, finding the transform itself adds 0.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* walk = this; walk != nullptr; walk = walk->m_Father, ++s_AncestorCheckSteps)
    {
        if (walk == &other)
            return true;
    }
    return false;
}

uint64_t Transform::GetAncestorCheckStepCount()
{
    return s_AncestorCheckSteps;
}

void Transform::DispatchMessageToHierarchy(const MessageDefinition& message, MessageData& data)
{
    // Every receiver gets the same data object, and the visit always returns true, so the whole
    // subtree is reached, including what lies below a transform without a game object.
    WalkHierarchyDepthFirst(*this, [&](Transform& transform) {
        ++s_HierarchyMessageVisits;
        if (GameObject* gameObject = transform.GetGameObjectPtr())
            gameObject->DispatchMessage(message, &data);
        return true;
    });
}

uint64_t Transform::GetHierarchyMessageVisitCount()
{
    return s_HierarchyMessageVisits;
}

void Transform::SendBeforeParentChanged()
{
    MessageData noArgument;
    DispatchMessageToHierarchy(kOnBeforeTransformParentChanged, noArgument);
}

bool Transform::SetParent(Transform* newFather, int options)
{
    // Already in place counts as success: no message goes out and the sibling order stays.
    if (newFather == m_Father)
        return true;
    if (IsBeingDestroyed(this) || IsBeingDestroyed(newFather))
        return false;
    if (IsBeingActivated(m_Father) || IsBeingActivated(newFather))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    // Only a transform with children can have the new father below it: a leaf hung below the end of
    // a chain (how a chain is built) needs no walk up the new father's ancestors.
    if (newFather == this || (newFather != nullptr && !m_Children.empty() && newFather->IsChildOf(*this)))
        return false;

    // Sent while both links still name the old father, so listeners can act on the hierarchy as it
    // was.
    SendBeforeParentChanged();

    const bool keepWorldPose = (options & kKeepWorldPose) != 0;
    Vector3f worldPosition;
    Quaternionf worldRotation;
    Matrix3x3f worldRotationAndScale;
    if (keepWorldPose)
    {
        // Has to be read before the links change, since the world pose follows from the father
        // chain.
        GetPositionAndRotation(worldPosition, worldRotation);
        worldRotationAndScale = GetWorldRotationAndScale();
    }
    // A rect transform keeps its size and world position through its own layout values.
    RectTransform* rectTransform = AsRectTransform(this);
    Vector3f rectWorldPosition;
    Rectf savedRect;
    if (rectTransform != nullptr)
        rectTransform->SaveForReparent(rectWorldPosition, savedRect);

    // The two child lists and m_Father change together, with no message sent in between. The
    // transform becomes the last child of its new father; with a null one it is a root and stands
    // in no list.
    Transform* oldFather = m_Father;
    if (oldFather != nullptr)
        oldFather->RemoveChildFirstOccurrence(this);
    if (newFather != nullptr)
        newFather->m_Children.push_back(this);
    m_Father = newFather;
    // Poses kept so far were worked out under the old father.
    WorldPosesChanged();

    uint32_t mask;
    if (keepWorldPose)
    {
        SetPositionAndRotationSilently(worldPosition, worldRotation);
        SetWorldRotationAndScale(worldRotationAndScale);
        if (rectTransform != nullptr)
            rectTransform->RestoreAfterReparent(rectWorldPosition, savedRect);
        // The world pose was restored, so only the new father is announced here. The transforms
        // below still hear a position change, which AnnounceOwnChange adds to the mask it passes
        // down.
        mask = kParentChanged;
    }
    else
    {
        // The local values stay and now apply under another father, so position, rotation and
        // scale in the world may all differ.
        mask = kParentChanged | kScaleChanged | kRotationChanged | kPositionChanged;
    }
    SendTransformChanged(mask);

    SendChildrenChanged(oldFather);
    SendChildrenChanged(newFather);
    // A listener that read a world matrix during the messages above may have marked it valid
    // again, so the subtree's matrices are marked stale once more.
    InvalidateHierarchyCache();
    return true;
}

void Transform::RemoveFromParent(bool notify)
{
    Transform* father = m_Father;
    if (father == nullptr)
        return;
    const bool announce = notify && GetGameObjectPtr() != nullptr;
    if (announce)
        SendBeforeParentChanged();

    // Looking at the last entry first spares the search and the shifting when children are removed
    // from back to front.
    TransformList& siblings = father->m_Children;
    if (!siblings.empty() && siblings.back() == this)
        siblings.pop_back();
    else
        father->RemoveChildFirstOccurrence(this);

    if (announce)
    {
        // Listeners find the father's list already without this transform, while m_Father still
        // names that father.
        SendTransformChanged(kParentChanged);
        SendChildrenChanged(father);
    }
    // m_Father stays: the transform is destroyed right afterwards.
}

void Transform::SetSiblingIndex(int index, bool notify)
{
    if (m_Father == nullptr)
        return;
    TransformList& siblings = m_Father->m_Children;
    const size_t count = siblings.size();
    if (count == 0)
        return; // a father that does not list this transform: nothing to order
    // Taken as unsigned, so a negative index counts as past the end.
    const size_t requested = static_cast<size_t>(static_cast<unsigned>(index));
    if (requested < count && siblings[requested] == this)
        return;
    // The removal below leaves count - 1 entries, so the largest target is a valid insertion point
    // at the end. The index means the final place: in A B C D, moving B to 2 gives A C D, then A C
    // B D. An index of -1 becomes a huge unsigned value and is clamped to 3, giving A C D B.
    const size_t target = requested <= count - 1 ? requested : count - 1;
    m_Father->RemoveChildFirstOccurrence(this);
    siblings.insert(siblings.begin() + target, this);
    if (notify)
        SendTransformChanged(kSiblingOrderChanged);
}
