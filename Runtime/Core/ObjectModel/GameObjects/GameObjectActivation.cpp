#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Transform/HierarchyBroadcastBatch.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformWalkStack.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

// Activity walks run over transform hierarchies that may be thousands of levels deep (loaded
// chains, generated trails), so none of them recurses: upward walks loop, the downward walk keeps
// an explicit stack.

namespace
{
uint64_t s_ActivationWalkCount = 0;

GameObject* FatherGameObject(const GameObject& gameObject)
{
    Transform* transform = gameObject.GetTransformComponent();
    if (transform == nullptr || transform->GetParent() == nullptr)
        return nullptr;
    return transform->GetParent()->GetGameObjectPtr();
}
} // namespace

bool GameObject::IsActive() const
{
    if (m_ActiveCache != kActiveCacheUnknown)
        return m_ActiveCache != 0;

    // Climb while the activity is unknown and the own flag does not already decide it; then fill
    // the caches back down the climbed chain.
    const GameObject* top = this;
    size_t climbed = 0;
    bool inherited = true;
    for (;;)
    {
        const bool own = top->m_IsActive != 0 && !top->IsPersistent();
        top->m_ActiveCache = own ? 1 : 0;
        if (!own)
        {
            inherited = false;
            break;
        }
        GameObject* father = FatherGameObject(*top);
        if (father == nullptr)
            break;
        if (father->m_ActiveCache != kActiveCacheUnknown)
        {
            inherited = father->m_ActiveCache != 0;
            break;
        }
        top = father;
        ++climbed;
    }
    // Walk down again from the object below top: each inherits from its father.
    const GameObject* walk = this;
    dynamic_array<const GameObject*> chain(kMemTempAlloc);
    if (climbed > 0)
    {
        chain.reserve(climbed + 1);
        for (size_t i = 0; i <= climbed; ++i)
        {
            chain.push_back(walk);
            walk = FatherGameObject(*walk);
        }
    }
    else
    {
        chain.push_back(this);
    }
    // chain[climbed] is top; top's cache holds its own value and inherits `inherited`.
    bool value = inherited;
    for (size_t i = chain.size(); i-- > 0;)
    {
        const GameObject* object = chain[i];
        value = value && object->m_ActiveCache != 0;
        object->m_ActiveCache = value ? 1 : 0;
    }
    return m_ActiveCache != 0;
}

void GameObject::Activate()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (IsActive())
        return;
    m_IsActive = 1;
    ApplyActivationChange(kDeactivateNormal);
}

void GameObject::Deactivate(int deactivateMode)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (IsActive())
    {
        m_IsActive = 0;
        ApplyActivationChange(deactivateMode);
    }
    else
    {
        m_IsActive = 0;
    }
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kDeactivateNormal);
}

uint64_t GameObject::RefreshActivationAfterReparent()
{
    if (m_ActiveCache == kActiveCacheUnknown)
        return 0;
    return ApplyActivationChange(kDeactivateNormal);
}

uint64_t GameObject::ApplyActivationChange(int deactivateMode)
{
    // The components that came or went tell the hierarchy below them once the whole change is made.
    HierarchyBroadcastBatch broadcasts;
    AwakeAfterLoadQueue queue(kMemDefault);
    const uint64_t walk = PropagateActivation(deactivateMode, queue) ? s_ActivationWalkCount : 0;
    // Only after the whole subtree was walked: components enter managers with mode 8.
    queue.AwakeAll(kAwakeActivated, false);
    return walk;
}

uint64_t GameObject::GetActivationWalkCount()
{
    return s_ActivationWalkCount;
}

namespace
{
struct ActivationFrame
{
    GameObject* gameObject;
    int nextChild;
    bool changed;
};
} // namespace

bool GameObject::PropagateActivation(int deactivateMode, AwakeAfterLoadQueue& queue)
{
    ++s_ActivationWalkCount;
    // Components coming or going below a transform did not all hear its earlier announcements.
    Transform::NoteAnnouncementsObserved();
    TransformWalkStack<ActivationFrame> stack;
    bool whole = true;

    // Steps 1-3 of one object: refuse a second pass, mark it, recompute its activity.
    auto enter = [&stack, &whole](GameObject& gameObject) {
        if (gameObject.m_IsActivating)
        {
            ErrorStringObject("GameObject is already being activated or deactivated.", gameObject.GetInstanceID());
            whole = false;
            return;
        }
        gameObject.m_IsActivating = 1;
        bool changed;
        if (gameObject.m_ActiveCache == kActiveCacheUnknown)
        {
            gameObject.IsActive();
            changed = true;
        }
        else
        {
            const uint8_t old = gameObject.m_ActiveCache;
            gameObject.m_ActiveCache = kActiveCacheUnknown;
            changed = (gameObject.IsActive() ? 1 : 0) != old;
        }
        if (!stack.push(ActivationFrame{&gameObject, 0, changed}))
        {
            // The hierarchy loops (made so at run time): the walk goes no deeper, and leaves no
            // object marked as being activated.
            gameObject.m_IsActivating = 0;
            whole = false;
            if (Transform* transform = gameObject.GetTransformComponent())
                ReportHierarchyWalkLoop(*transform, stack.size());
        }
    };

    enter(*this);
    while (!stack.empty())
    {
        ActivationFrame frame = stack.pop();
        GameObject& gameObject = *frame.gameObject;

        // Children first, in child order; the count is re-read as handlers may change it.
        Transform* transform = gameObject.GetTransformComponent();
        if (transform != nullptr && frame.nextChild < transform->GetChildrenCount())
        {
            Transform& child = transform->GetChild(frame.nextChild);
            ++frame.nextChild;
            stack.push(frame);
            if (GameObject* childObject = child.GetGameObjectPtr())
                enter(*childObject);
            continue;
        }

        if (frame.changed)
        {
            const bool active = gameObject.IsActive();
            for (uint64_t i = 0; i < gameObject.m_Component.size(); ++i)
            {
                Component* component = gameObject.m_Component[i].component;
                if (component == nullptr)
                    continue;
                if (active)
                {
                    component->SetGameObjectInternal(&gameObject);
                    queue.Add(*component);
                }
                else
                {
                    component->Deactivate(deactivateMode);
                }
            }
            if (active)
                gameObject.UpdateActiveListMembership();
            else
                gameObject.m_ActiveListNode.Unlink();
        }
        gameObject.m_IsActivating = 0;
    }
    return whole;
}

void GameObject::UpdateActiveListMembership()
{
    m_ActiveListNode.Unlink();
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr || !IsActive())
        return;
    m_ActiveListNode.InsertBefore(m_Tag != 0 ? lists->taggedHead : lists->untaggedHead);
}
