/*
 * Destroys a hierarchy in two walks. The first goes from father to children, marks each object and
 * lets its components react; the second goes from children to father and hands everything to
 * deletion batches. Both leave out objects that are being activated, so the count from the first
 * walk can size the batches of the second. A single component instead passes a chain of refusals
 * and then callbacks, and after each callback its existence is checked again by instance ID. A
 * static registration plugs the entry point into delayed destruction at start-up.
 */
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
constexpr const char kDestroyedMultipleTimes[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
constexpr const char kGameObjectBeingActivated[] = "Cannot destroy GameObject while it is being activated or deactivated.";

// Compares the address registered under the ID with the remembered one and never dereferences the
// pointer, so it can be asked about an object that a callback has already freed.
bool StillExists(int instanceID, const Object* object)
{
    return FindInstanceIDInMap(instanceID) == object;
}

// Null for a root, for an object without a transform, and for a father transform that has no game
// object.
GameObject* FatherGameObjectOf(const GameObject& gameObject)
{
    Transform* transform = gameObject.GetTransformComponent();
    if (transform == nullptr || transform->GetParent() == nullptr)
        return nullptr;
    return transform->GetParent()->GetGameObjectPtr();
}

// Step 2: depth first from the root; an object being activated is skipped with its subtree.
// Answers the number of objects to delete (components plus the objects themselves).
int MarkHierarchyForDestruction(GameObject& root)
{
    int count = 0;
    dynamic_array<GameObject*> pending(kMemTempAlloc);
    pending.push_back(&root);
    while (!pending.empty())
    {
        GameObject* gameObject = pending.back();
        pending.pop_back();
        if (gameObject->IsActivating())
        {
            ErrorStringObject(kGameObjectBeingActivated, gameObject->GetInstanceID());
            continue;
        }
        // Marking runs the components' callbacks, so the component count and the children are read
        // only afterwards.
        gameObject->BeginDestruction();
        // Missing components are counted too, so the sum is an upper estimate. A root with 3
        // components and two children with 2 each gives 4 + 3 + 3 = 10.
        count += gameObject->GetComponentCount() + 1;
        Transform* transform = gameObject->GetTransformComponent();
        if (transform == nullptr)
            continue;
        // Pushed last to first so that the walk visits children in child order.
        for (int i = transform->GetChildrenCount(); i-- > 0;)
        {
            if (GameObject* child = transform->GetChild(i).GetGameObjectPtr())
                pending.push_back(child);
        }
    }
    return count;
}

// Spreads a stream of objects over as many batches as needed. A batch is open from construction
// on, and Commit must be called once at the end, or the last batch is never finished.
class HierarchyBatchFiller
{
public:
    explicit HierarchyBatchFiller(int count) : m_Remaining(count) { BeginBatchDelete(m_Batch, count); }

    void Put(Object* object)
    {
        if (object == nullptr)
            return;
        // The persistent manager has to let go of the object while it is still whole, before the
        // batch takes it over.
        if (object->IsPersistent())
        {
            if (IPersistentManager* manager = GetIPersistentManager())
                manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
        }
        // A refusal means the batch is full: finish it, open another for what is left and put the
        // same object there. With a count of 600 and batches of 256, the second batch is opened
        // for 344 objects and the third for 88.
        if (!AddToBatchDelete(m_Batch, object))
        {
            EndBatchDelete(m_Batch);
            BeginBatchDelete(m_Batch, m_Remaining);
            AddToBatchDelete(m_Batch, object);
        }
        // Stops at 1, so a new batch is never opened for zero objects, even if more objects arrive
        // than were counted.
        if (m_Remaining > 1)
            --m_Remaining;
    }

    void Commit() { EndBatchDelete(m_Batch); }

private:
    DeleteBatch m_Batch;
    int m_Remaining;
};

// One level of the walk. The frames replace recursion, so a deep hierarchy does not use up the
// call stack; nextChild is the index of the first child not yet dealt with.
struct FillFrame
{
    GameObject* gameObject;
    int nextChild;
};

// Step 4: children's subtrees in child order, then the components in list order, then the object.
void FillDeletionBatches(GameObject& root, int count)
{
    HierarchyBatchFiller filler(count);
    dynamic_array<FillFrame> stack(kMemTempAlloc);
    stack.push_back(FillFrame{&root, 0});
    while (!stack.empty())
    {
        FillFrame& frame = stack.back();
        GameObject* gameObject = frame.gameObject;
        Transform* transform = gameObject->GetTransformComponent();
        // The child count is read again on each visit because detaching a surviving child shortens
        // the list.
        if (transform != nullptr && frame.nextChild < transform->GetChildrenCount())
        {
            Transform& child = transform->GetChild(frame.nextChild);
            GameObject* childObject = child.GetGameObjectPtr();
            if (childObject == nullptr || childObject->IsActivating())
            {
                // It survives its father: detach it so it does not point into deleted memory. The
                // next child moves into this index.
                if (childObject != nullptr)
                    ErrorStringObject(kGameObjectBeingActivated, childObject->GetInstanceID());
                transform->RemoveChildFirstOccurrence(&child);
                child.SetFatherInternal(nullptr);
                continue;
            }
            // The index has to advance before the push, which may move the frames. On returning to
            // this level the walk then goes on with the next child.
            ++frame.nextChild;
            stack.push_back(FillFrame{childObject, 0}); // invalidates frame
            continue;
        }
        // Only now are all children done, so the father's transform is no longer needed for the
        // walk and may go into a batch. For a root R with children A and B, and C under A, the
        // order is C, A, B, R.
        stack.pop_back();
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            filler.Put(gameObject->GetComponentAt(i));
        filler.Put(gameObject);
    }
    filler.Commit();
}

// All refusals come before the first callback, so a refused component has not been deactivated or
// told of its destruction.
void DestroyComponentImmediate(Component& component, bool skipDependencyCheck)
{
    if (Behaviour* behaviour = DynamicCastToScriptBehaviour(&component))
    {
        IComponentScripting* scripting = GetIComponentScripting();
        if (scripting != nullptr && scripting->IsBehaviourBeingDestroyed(*behaviour))
        {
            ErrorString(kDestroyedMultipleTimes);
            return;
        }
    }

    // Read up front: after a callback the component may be gone, and the ID is then the only way
    // to find out.
    const int instanceID = component.GetInstanceID();
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        // Without a game object there is no list to leave and no dependency to check; only the
        // callback and the deletion remain.
        component.OnGameObjectDestroying();
        if (StillExists(instanceID, &component))
            DestroyObject(&component);
        return;
    }
    if (GetDisallowImmediateDestroy())
    {
        ErrorStringObject("Destroying components immediately is not permitted during physics trigger/contact, animation event "
                          "callbacks or OnValidate. You must use Destroy instead.",
                          instanceID);
        return;
    }
    // The object's own destruction already deletes its components, so a second request from one of
    // their callbacks must not delete this one twice.
    if (gameObject->IsDestroying())
    {
        ErrorString(kDestroyedMultipleTimes);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringObject("Cannot destroy Component while GameObject is being activated or deactivated.",
                          gameObject->GetInstanceID());
        return;
    }
    if (!skipDependencyCheck)
    {
        LabelledString error;
        if (!CanRemoveComponent(component, &error))
        {
            // A component its game object does not list is refused without a message.
            if (!error.empty())
                ErrorStringObject(ToStdString(error), instanceID);
            return;
        }
    }
    // Tested outside the dependency check, so a RectTransform is refused even when the caller
    // skips that check.
    if (component.GetClassID() == kClassRectTransform)
    {
        ErrorStringObject(std::string("Can't destroy RectTransform component of '") + gameObject->GetName() +
                              "'. If you want to destroy the game object, please call 'Destroy' on the game object "
                              "instead. Destroying the RectTransform component is not allowed.",
                          instanceID);
        return;
    }

    // Deactivation comes first, while the component is still attached and can reach its game
    // object and its siblings.
    if (gameObject->IsActive())
    {
        component.Deactivate(kDeactivateDestroyComponent);
        if (!StillExists(instanceID, &component))
            return;
    }
    component.OnGameObjectDestroying();
    if (!StillExists(instanceID, &component))
        return;
    // The owner is fetched again because the callbacks may have changed the link. Detaching must
    // precede the deletion: it clears the link and sends the removal message, which carries the
    // component's pointer.
    if (GameObject* owner = component.GetGameObjectPtr())
    {
        const int index = owner->GetComponentIndex(&component);
        if (index < 0)
            ErrorString("Component Removing internal failure");
        else
            owner->DetachComponentAt(index);
    }
    DestroyObject(&component);
}

void DestroyGameObjectImmediate(GameObject& gameObject)
{
    if (GetDisallowImmediateDestroy())
    {
        ErrorStringObject("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                          "event callbacks or OnValidate. You must use Destroy instead.",
                          gameObject.GetInstanceID());
        return;
    }
    if (gameObject.IsDestroying())
    {
        ErrorString(kDestroyedMultipleTimes);
        return;
    }
    // A father being activated blocks its children as well, since destroying one would change the
    // father's child list in the middle of that activation.
    GameObject* father = FatherGameObjectOf(gameObject);
    if (gameObject.IsActivating() || (father != nullptr && father->IsActivating()))
    {
        ErrorStringObject(kGameObjectBeingActivated, gameObject.GetInstanceID());
        return;
    }
    DestroyGameObject(gameObject);
}

class SceneImmediateDestroy final : public IImmediateDestroy
{
public:
    // The leading :: is needed: an unqualified call would find this member itself and recurse
    // without end.
    void DestroyObjectImmediate(Object* object, bool skipDependencyCheck) override
    {
        ::DestroyObjectImmediate(object, skipDependencyCheck);
    }
};
// Static storage, because its address is handed out for as long as the engine runs.
SceneImmediateDestroy s_SceneImmediateDestroy;

void InstallImmediateDestroyAtStartup(void*)
{
    InstallImmediateDestroy();
}

// Empties the slot whatever it holds, including an implementation that replaced this one.
void RemoveImmediateDestroyAtShutdown(void*)
{
    SetIImmediateDestroy(nullptr);
}

InitCleanupRegistration s_ImmediateDestroyRegistration(&InstallImmediateDestroyAtStartup, &RemoveImmediateDestroyAtShutdown, 0);
} // namespace

void DestroyGameObject(GameObject& gameObject)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Deactivation handlers still see a complete, attached hierarchy. The marking follows it, so
    // it covers the hierarchy as those handlers left it.
    gameObject.Deactivate(kDeactivateDestroyGameObject);
    const int count = MarkHierarchyForDestruction(gameObject);
    // A root being activated was skipped: it stays whole, where it is.
    if (!gameObject.IsDestroying())
        return;
    // Only the root leaves its father. The links below it stay, because the second walk finds the
    // children through them.
    if (Transform* transform = gameObject.GetTransformComponent())
        transform->RemoveFromParent(true);
    // The count is 0 when the root is being activated but was already marked earlier; nothing was
    // counted, so nothing is deleted.
    if (count != 0)
        FillDeletionBatches(gameObject, count);
}

void DestroyObjectImmediate(Object* object, bool skipDependencyCheck)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (object == nullptr)
        return;
    // Components and game objects must be caught before the plain deletion at the end, which would
    // neither take a component out of its owner's list nor follow a hierarchy.
    if (Component* component = DynamicCastToComponent(object))
    {
        DestroyComponentImmediate(*component, skipDependencyCheck);
        return;
    }
    if (GameObject* gameObject = DynamicCastToGameObject(object))
    {
        DestroyGameObjectImmediate(*gameObject);
        return;
    }
    if (object->IsDerivedFrom(kClassAssetBundle))
    {
        ErrorStringObject("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an AssetBundle.",
                          object->GetInstanceID());
        return;
    }
    DestroyObject(object);
}

void DestroyGameObjectsRootsFirst(const dynamic_array<int>& instanceIDs)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Each ID is looked up when its turn comes, since destroying one object can take later ones in
    // the list with it.
    for (int instanceID : instanceIDs)
    {
        GameObject* gameObject = DynamicCastToGameObject(FindInstanceIDInMap(instanceID));
        if (gameObject == nullptr)
            continue;
        const Transform* transform = gameObject->GetTransformComponent();
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectImmediate(gameObject, false);
    }
    // Picks up what is left, such as children whose father is not listed. For the list 7, 5, 9
    // with 7 under the root 5 and 9 under an unlisted father, the first pass destroys 5 together
    // with 7; here 7 is no longer found and 9 is destroyed.
    for (int instanceID : instanceIDs)
    {
        if (Object* object = FindInstanceIDInMap(instanceID))
            DestroyObjectImmediate(object, false);
    }
}

void InstallImmediateDestroy()
{
    SetIImmediateDestroy(&s_SceneImmediateDestroy);
}
