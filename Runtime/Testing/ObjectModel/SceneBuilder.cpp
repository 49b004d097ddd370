/*
 * Builds small hierarchies by writing the father, child and component links itself, and takes them
 * apart the same way. Create records its game objects in m_Created, and the destructor walks that
 * list backwards. Listeners attached through AddListener and transforms swapped in by
 * ReplaceTransformByRect belong to their game object's component list, so they go with it. The
 * dispatch table is separate state that a test builds and destroys around its use of the builder.
 */
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include <algorithm>
#include <new>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"

void SceneTestEnvironment::BuildDispatchTable(const std::vector<int>& listenerClassIDs, void (*extraRegistrations)())
{
    CreateMessageDispatchTable();
    for (int classID : listenerClassIDs)
        RegisterMessageListenerHandlers(classID);
    // Extra registrations run after the listeners' own and before the build, which closes the
    // registration phase.
    if (extraRegistrations != nullptr)
        extraRegistrations();
    BuildMessageDispatchTable();
}

void SceneTestEnvironment::DestroyDispatchTable()
{
    DestroyMessageDispatchTable();
}

SceneBuilder::~SceneBuilder()
{
    // A parent has to exist before Create can link a child to it, so walking backwards meets
    // children before their parents.
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
    {
        GameObject* gameObject = *it;
        // Components first; the list is read back to front so removal needs no shifting.
        while (gameObject->GetComponentCount() > 0)
        {
            const int last = gameObject->GetComponentCount() - 1;
            Component* component = gameObject->GetComponentAt(last);
            if (Transform* transform = ObjectCast<Transform>(component))
            {
                // Out of its father's list too: a component still alive above (a canvas leaving
                // its lists) may walk the hierarchy below it.
                if (Transform* father = transform->GetParent())
                {
                    auto& siblings = father->GetChildrenInternal();
                    // Moves the remaining siblings together in their old order and cuts off the
                    // tail.
                    siblings.erase(std::remove(siblings.begin(), siblings.end(), transform), siblings.end());
                }
                // Children destroyed later must not reach back to this one.
                for (Transform* child : transform->GetChildrenInternal())
                    child->SetFatherInternal(nullptr);
                // Cleared only after the loop above has used the list to reach each child.
                transform->GetChildrenInternal().clear();
                transform->SetFatherInternal(nullptr);
            }
            // Runs while the component is still attached, so a listener can log the call under its
            // game object's name. An entry may hold no component; the slot is still detached
            // below, which lets the loop end.
            if (component != nullptr)
                component->Deactivate(kDeactivateDestroyGameObject);
            gameObject->DetachComponentAt(last);
            DestroyObject(component);
        }
        DestroyObject(gameObject);
    }
}

GameObject& SceneBuilder::Create(const char* name, GameObject* parent, bool selfActive)
{
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Reset comes before the name and the active flag, so that it cannot overwrite them.
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->SetSelfActiveInternal(selfActive);

    // Built directly rather than through the class registry, so the builder does not depend on
    // which Transform class the registry currently produces.
    void* memory = MallocWithLabel(sizeof(Transform), 16, kMemBaseObject, kAllocateOptionNone, __FILE__, __LINE__);
    Transform* transform = new (memory) Transform(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(transform);
    // The first entry added to the new object, so the transform sits at index 0, where
    // ReplaceTransformByRect expects it.
    gameObject->AddTransformEntry(*transform);
    if (parent != nullptr)
    {
        Transform& father = TransformOf(*parent);
        // Both directions are written by hand and must agree. Appending makes sibling order the
        // order of creation.
        father.GetChildrenInternal().push_back(transform);
        transform->SetFatherInternal(&father);
    }
    m_Created.push_back(gameObject);
    return *gameObject;
}

std::vector<GameObject*> SceneBuilder::CreateChain(const char* prefix, int depth, bool selfActive)
{
    std::vector<GameObject*> chain;
    chain.reserve(depth);
    GameObject* parent = nullptr;
    // With prefix "A" and depth 3 this makes A0 without a parent, A1 under A0 and A2 under A1.
    // Depth 0 gives an empty list.
    for (int level = 0; level < depth; ++level)
    {
        parent = &Create((std::string(prefix) + std::to_string(level)).c_str(), parent, selfActive);
        chain.push_back(parent);
    }
    return chain;
}

MessageListener& SceneBuilder::AddListener(GameObject& gameObject, int classID)
{
    MessageListener* listener = CreateMessageListener(classID);
    // From here the game object's component list leads to the listener, and the destructor
    // destroys it from there.
    gameObject.AttachComponent(*listener);
    return *listener;
}

void SceneBuilder::Activate(GameObject& root)
{
    root.ApplyActivationChange(kDeactivateNormal);
}

Transform& SceneBuilder::TransformOf(GameObject& gameObject)
{
    // The object must have a transform, since the pointer is dereferenced unchecked.
    return *gameObject.GetTransformComponent();
}

std::vector<Transform*> ChildrenOf(const Transform& transform)
{
    // A copy, so a list taken before a change can be compared with one taken after it.
    return std::vector<Transform*>(transform.GetChildrenInternal().begin(), transform.GetChildrenInternal().end());
}

// Moves links only: the rect keeps the values it was created with, and pointers to the old
// transform are invalid afterwards.
RectTransform& SceneBuilder::ReplaceTransformByRect(GameObject& gameObject)
{
    Transform* plain = gameObject.GetTransformComponent();
    RectTransform* rect = ObjectCast<RectTransform>(CreateObjectOfClass(RectTransform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (Transform* father = plain->GetParent())
    {
        *father->FindChild(plain) = rect;
        // The father's list entry was overwritten in place, so the rect keeps the sibling index of
        // the plain transform.
        rect->SetFatherInternal(father);
        plain->SetFatherInternal(nullptr);
    }
    // Must run before the swap, because it finds the children through the plain transform's list.
    for (int i = 0; i < plain->GetChildrenCount(); ++i)
        plain->GetChild(i).SetFatherInternal(rect);
    // The new rect has no children yet, so the swap leaves the plain transform with an empty list.
    rect->GetChildrenInternal().swap(plain->GetChildrenInternal());
    ComponentEntry& entry = gameObject.GetComponentEntriesInternal()[0];
    // The entry holds the class ID beside the pointer, and both have to change together.
    entry.classID = RectTransform::kClassID;
    entry.component = rect;
    rect->SetGameObjectInternal(&gameObject);
    // By now the plain transform has no father, children or game object, so destroying it leaves
    // the new links alone.
    plain->SetGameObjectInternal(nullptr);
    DestroyObject(plain);
    return *rect;
}
