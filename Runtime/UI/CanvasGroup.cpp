#include "Runtime/UI/CanvasGroup.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Transform/HierarchyBroadcastBatch.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasWalkSteps.h"
#include "Runtime/UI/ComponentTransform.h"

namespace UI
{
namespace
{
constexpr uint32_t kCanvasGroupMetaFlags = 0x800;

void HandleGroupParentChanged(Component* receiver, int, MessageData*)
{
    static_cast<CanvasGroup*>(receiver)->NotifyChanged();
}

} // namespace

CanvasGroup::CanvasGroup(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

void CanvasGroup::InitializeClass()
{
    RegisterClassMessageHandler(kClassID, kOnTransformParentChanged, &HandleGroupParentChanged, kMessageParameterNone);
}

template<class Kind>
void CanvasGroup::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha", kCanvasGroupMetaFlags);
    transfer.Transfer(m_Interactable, "m_Interactable", kCanvasGroupMetaFlags);
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts", kCanvasGroupMetaFlags);
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups", kCanvasGroupMetaFlags);
    transfer.Align();
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(CanvasGroup)

void CanvasGroup::SetAlpha(float alpha)
{
    if (alpha == m_Alpha)
        return;
    m_Alpha = std::clamp(alpha, 0.0f, 1.0f);
    NotifyChanged();
}

void CanvasGroup::SetInteractable(bool interactable)
{
    if (interactable == m_Interactable)
        return;
    m_Interactable = interactable;
    NotifyChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool blocksRaycasts)
{
    if (blocksRaycasts == m_BlocksRaycasts)
        return;
    m_BlocksRaycasts = blocksRaycasts;
    NotifyChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignoreParentGroups)
{
    if (ignoreParentGroups == m_IgnoreParentGroups)
        return;
    m_IgnoreParentGroups = ignoreParentGroups;
    NotifyChanged();
}

void CanvasGroup::NotifyChanged()
{
    Canvas::NoteAlphasChanged();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = TransformOf(*this);
    if (gameObject == nullptr || transform == nullptr || !gameObject->IsActive())
        return;
    // Inside a load's awake or an activation every group of a chain comes at once: the subtree is
    // told once when it ends, not once for each group above it.
    BroadcastToHierarchyOnceABatch(*transform, kOnCanvasGroupChanged);
}

void CanvasGroup::AwakeAfterLoad(int awakeMode)
{
    Canvas::NoteAlphasChanged();
    Behaviour::AwakeAfterLoad(awakeMode);
    if ((awakeMode & 5) != 5)
        NotifyChanged();
}

void CanvasGroup::CheckConsistency()
{
    Canvas::NoteAlphasChanged();
    Behaviour::CheckConsistency();
    m_Alpha = std::clamp(m_Alpha, 0.0f, 1.0f);
}

float CanvasGroup::ComputeAlpha(Transform* from, const Transform* stop, float factor)
{
    float result = 1.0f;
    for (Transform* node = from; node != nullptr && node != stop; node = node->GetParent())
    {
        CountCanvasWalkStep();
        GameObject* gameObject = node->GetGameObjectPtr();
        auto* group = gameObject != nullptr ? static_cast<CanvasGroup*>(gameObject->FindComponentByExactClass(kClassID)) : nullptr;
        if (group == nullptr || !group->GetEnabled())
            continue;
        result *= group->m_Alpha;
        if (group->m_IgnoreParentGroups)
            return result;
    }
    return result * factor;
}

namespace
{
CanvasGroup* EnabledGroupOn(Transform& node)
{
    GameObject* gameObject = node.GetGameObjectPtr();
    auto* group = gameObject != nullptr ? static_cast<CanvasGroup*>(gameObject->FindComponentByExactClass(CanvasGroup::kClassID)) : nullptr;
    return group != nullptr && group->GetEnabled() ? group : nullptr;
}

// A group at alpha 1 that does not ignore its parents multiplies the product by exactly 1: passing
// over it leaves every bit of the product as it was.
bool ChangesProduct(const CanvasGroup& group)
{
    return group.GetAlpha() != 1.0f || group.GetIgnoreParentGroups();
}
} // namespace

Transform* GroupAlphaPass::NearestFactorHolder(Transform* from)
{
    dynamic_array<const Transform*> passed(kMemTempAlloc);
    Transform* holder = nullptr;
    for (Transform* node = from; node != nullptr && node != m_Stop; node = node->GetParent())
    {
        CountCanvasWalkStep();
        auto known = m_NearestHolder.find(node);
        if (known != m_NearestHolder.end())
        {
            holder = known->second;
            break;
        }
        const CanvasGroup* group = EnabledGroupOn(*node);
        if (group != nullptr && ChangesProduct(*group))
        {
            holder = node;
            break;
        }
        passed.push_back(node);
    }
    for (const Transform* node : passed)
        m_NearestHolder.emplace(node, holder);
    if (holder != nullptr)
        m_NearestHolder.emplace(holder, holder);
    return holder;
}

float GroupAlphaPass::ComputeAlpha(Transform* from)
{
    Transform* first = NearestFactorHolder(from);
    if (first == nullptr)
        return 1.0f;
    auto known = m_Products.find(first);
    if (known != m_Products.end())
        return known->second;
    // Bottom up from the first factor, as CanvasGroup::ComputeAlpha multiplies: the rounding of
    // each product depends on where it starts, so a holder's product is not made from its parent's.
    float result = 1.0f;
    for (Transform* node = first; node != nullptr; node = NearestFactorHolder(node->GetParent()))
    {
        CountCanvasWalkStep();
        const CanvasGroup& group = *EnabledGroupOn(*node);
        result *= group.GetAlpha();
        if (group.GetIgnoreParentGroups())
            break;
    }
    m_Products.emplace(first, result);
    return result;
}

float GetAlphaBelowParentCanvas(const Canvas& canvas, float parentAlpha)
{
    const Canvas* parent = canvas.GetParentCanvas();
    return CanvasGroup::ComputeAlpha(TransformOf(canvas), parent != nullptr ? TransformOf(*parent) : nullptr, parentAlpha);
}

float GetInheritedAlpha(const Canvas& canvas)
{
    // Top down from the first canvas above whose alpha is known (else the root), from a list
    // rather than by recursion: canvases can nest thousands of levels deep. Each canvas met keeps
    // its alpha, so the listed canvases of a deep chain each walk only to the one above them.
    float alpha = 1.0f;
    dynamic_array<const Canvas*> chain(kMemTempAlloc);
    for (const Canvas* current = &canvas; current != nullptr; current = current->GetParentCanvas())
    {
        if (current->GetKnownInheritedAlpha(alpha))
            break;
        CountCanvasWalkStep();
        chain.push_back(current);
    }
    for (size_t i = chain.size(); i-- > 0;)
    {
        alpha = GetAlphaBelowParentCanvas(*chain[i], alpha);
        chain[i]->KeepInheritedAlpha(alpha);
    }
    return alpha;
}
} // namespace UI

void RegisterClassCallbacks_CanvasGroup()
{
    RegisterClassCallbacks(UI::CanvasGroup::kClassID, &RegisterObjectClass<UI::CanvasGroup>, &UI::CanvasGroup::InitializeClass,
                           nullptr, &UI::CanvasGroup::CleanupClass);
}
