/*
 * Puts a game object's component list into a state the rest of the class can rely on: each
 * component listed once, present, owned by this object and recorded under its own class, with one
 * transform in front. CheckConsistency runs the repairs in a fixed order over the shared
 * m_Component, because the later ones lean on the earlier ones. EnsureSingleTransform comes last,
 * since it destroys surplus transforms and must meet neither repeated entries nor components of
 * other objects.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/TransformMerge.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

// Repairs of game objects read from files: loaded data may list a component twice, list one that
// could not be loaded, disagree with the component about the class or the owner, or carry no or
// several transforms. Each repair changes the object and says so.

namespace
{
// Entries of this class ID are dropped without a message.
constexpr int kSilentlyDroppedClassID = 17;

int ComponentInstanceID(const Component* component)
{
    return component != nullptr ? component->GetInstanceID() : 0;
}
} // namespace

// Matches entries by instance ID and keeps the first of each. Null entries all count as ID 0, so
// at most one of them is left for RepairUnloadableEntries.
bool GameObject::RepairDuplicateEntries()
{
    bool removed = false;
    for (uint64_t i = 0; i < m_Component.size(); ++i)
    {
        const int instanceID = ComponentInstanceID(m_Component[i].component);
        // Erasing pulls the next entry into j, so j advances only when nothing was removed: [A, B,
        // A, A] loses index 2 twice and ends as [A, B].
        for (uint64_t j = i + 1; j < m_Component.size();)
        {
            if (ComponentInstanceID(m_Component[j].component) != instanceID)
            {
                ++j;
                continue;
            }
            ErrorStringObject(Format("Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                                     GetClassName(), GetName(), ClassNameOfID(m_Component[i].classID)),
                              GetInstanceID());
            RemoveEntryAt(static_cast<int>(j));
            removed = true;
        }
    }
    return removed;
}

// A component that could not be loaded is left as a null entry by the reader.
void GameObject::RepairUnloadableEntries()
{
    for (uint64_t i = 0; i < m_Component.size();)
    {
        const ComponentEntry entry = m_Component[i];
        if (entry.component != nullptr)
        {
            ++i;
            continue;
        }
        if (entry.classID != kSilentlyDroppedClassID)
            ErrorStringObject(Format("Component %s could not be loaded when loading game object. Cleaning up!",
                                     ClassNameOfID(entry.classID)),
                              GetInstanceID());
        RemoveEntryAt(static_cast<int>(i));
    }
}

void GameObject::RepairBackReferences()
{
    for (uint64_t i = 0; i < m_Component.size();)
    {
        Component* component = m_Component[i].component;
        if (component == nullptr)
        {
            ErrorStringObject(Format("Failed to load component (%s)! Removing it!", ClassNameOfID(m_Component[i].classID)),
                              GetInstanceID());
            RemoveEntryAt(static_cast<int>(i));
            continue;
        }
        GameObject* owner = component->GetGameObjectPtr();
        if (owner == this)
        {
            ++i;
            continue;
        }
        if (owner == nullptr)
        {
            component->SetGameObjectInternal(this);
            ErrorStringObject(Format("Component (%s) has a broken GameObject reference. Fixing!", component->GetClassName()),
                              GetInstanceID());
            ++i;
            continue;
        }
        component->SetHideFlags(61);
        ErrorStringObject(Format("Failed to load component (%s)! Removing it!", component->GetClassName()), GetInstanceID());
        // Unlike DetachComponentAt, this leaves the component's reference to its other owner in
        // place and sends no message.
        RemoveEntryAt(static_cast<int>(i));
    }
}

void GameObject::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    // A transform listed twice would otherwise look like two transforms to EnsureSingleTransform,
    // which would destroy the one it keeps.
    RepairDuplicateEntries();
    RepairUnloadableEntries();
    // Dereferences every entry, so the null ones must be gone by now.
    for (ComponentEntry& entry : m_Component)
        entry.classID = entry.component->GetClassID();
    RepairBackReferences();

    if (!EnsureSingleTransform(false, false))
    {
        ErrorStringObject(IsPersistent() ? "Prefab has multiple Transform components! Removing them automatically would not be safe."
                                         : "GameObject has multiple Transform components! Merged into single one.",
                          GetInstanceID());
    }
}

// Folds each further transform into one survivor, then moves that to index 0. With
// preferPlainTransform false, a RectTransform survives a mixed pair in either order. True means no
// surplus was found, not that a transform exists: it is also the answer when creating one fails.
bool GameObject::EnsureSingleTransform(bool preferPlainTransform, bool allowOnPersistent)
{
    int keptIndex = -1;
    bool mergedDifferentClasses = false;
    bool single = true;
    for (uint64_t i = 0; i < m_Component.size();)
    {
        Transform* current = ObjectCast<Transform>(m_Component[i].component);
        if (current == nullptr)
        {
            ++i;
            continue;
        }
        if (keptIndex < 0)
        {
            keptIndex = static_cast<int>(i);
            ++i;
            continue;
        }
        single = false;
        // Reached at the first surplus transform, so nothing has been merged or reordered yet.
        if (!allowOnPersistent && IsPersistent())
            return false;

        Transform* kept = static_cast<Transform*>(m_Component[keptIndex].component);
        // The class is settled by the first mixed pair; after it, later transforms of either class
        // go into the survivor.
        if (current->GetClassID() == kept->GetClassID() || mergedDifferentClasses)
        {
            MoveTransformHierarchy(*current, *kept, false);
            // Detaching before destroying leaves no entry pointing at a destroyed component. The
            // next entry slides into i, so i stays.
            DetachComponentAt(static_cast<int>(i));
            DestroyObject(current);
            continue;
        }

        mergedDifferentClasses = true;
        if (kept->GetClassID() == kClassRectTransform && !preferPlainTransform)
        {
            MoveTransformHierarchy(*current, *kept, true);
            DetachComponentAt(static_cast<int>(i));
            DestroyObject(current);
            continue;
        }
        // The later entry wins: it absorbs the kept one and takes its place as the kept transform.
        MoveTransformHierarchy(*kept, *current, true);
        DetachComponentAt(keptIndex);
        DestroyObject(kept);
        // For [Transform, X, RectTransform] with i at 2, detaching index 0 leaves [X,
        // RectTransform] and keptIndex becomes 1.
        keptIndex = static_cast<int>(i) - 1;
        // The entry at i moved down to i - 1 and is now the kept one; continue after it.
    }

    if (keptIndex < 0)
    {
        ErrorStringObject("Transform component could not be found on game object. Adding one!", GetInstanceID());
        Object* created = CreateObjectOfClass(Transform::kClassID, 0, GetMemoryLabel(), kCreateObjectDefault);
        Transform* transform = ObjectCast<Transform>(created);
        if (transform == nullptr)
            return true;
        transform->Reset();
        AttachComponent(*transform);
        keptIndex = GetComponentIndex(transform);
        if (keptIndex < 0)
            return true;
    }

    // Swaps instead of shifting, so the other entries keep their places: [X, Y, Transform] becomes
    // [Transform, Y, X].
    if (keptIndex != 0)
    {
        const ComponentEntry kept = m_Component[keptIndex];
        m_Component[keptIndex] = m_Component[0];
        m_Component[0] = kept;
    }
    return single;
}
