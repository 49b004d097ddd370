/*
 * Delivers a message to the active game objects and answers lookups by tag, by component class, by
 * script class and up the parent chain, as well as names and paths for log texts. Walking up goes
 * from a game object to its Transform, to the parent Transform and on to that one's game object,
 * and ends at the first missing link. No result is kept between calls, so a query sees the lists,
 * the instance ID map and the component entries as they stand.
 */
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
// The result is null for an object that is neither a game object nor a component and for a
// component without an owner, so callers test it.
GameObject* GameObjectOf(Object* object)
{
    if (GameObject* gameObject = DynamicCastToGameObject(object))
        return gameObject;
    if (Component* component = DynamicCastToComponent(object))
        return component->GetGameObjectPtr();
    return nullptr;
}
} // namespace

void SendMessageToAllActiveGameObjects(const MessageDefinition& message, MessageData* data)
{
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    // IDs are collected instead of pointers because a handler may destroy objects still waiting in
    // the list; the lookup before each delivery then finds nothing, where a kept pointer would
    // dangle.
    CollectLiveInstanceIDsOfClass(GameObject::kClassID, instanceIDs, false);
    for (int instanceID : instanceIDs)
    {
        GameObject* gameObject = DynamicCastToGameObject(FindInstanceIDInMap(instanceID));
        if (gameObject != nullptr && gameObject->IsActive())
            gameObject->DispatchMessage(message, data);
    }
}

void FindGameObjectsWithTag(int tag, dynamic_array<GameObject*>& gameObjects)
{
    ActiveGameObjectLists* lists = GetActiveGameObjectLists();
    if (lists == nullptr)
        return;
    GameObjectListNode& head = lists->taggedHead;
    // The list is a ring closed by its head: the walk stops on coming back to it, so a ring of the
    // head alone appends nothing.
    for (GameObjectListNode* node = head.next; node != &head; node = node->next)
    {
        if (node->owner != nullptr && node->owner->GetTag() == tag)
            gameObjects.push_back(node->owner);
    }
}

Behaviour* FindMainCamera()
{
    dynamic_array<GameObject*> tagged(kMemTempAlloc);
    FindGameObjectsWithTag(kMainCameraTag, tagged);
    for (GameObject* gameObject : tagged)
    {
        Behaviour* camera = static_cast<Behaviour*>(gameObject->FindComponentByExactClass(kClassCamera));
        if (camera != nullptr && camera->GetEnabled())
            return camera;
    }
    return nullptr;
}

Component* GetComponentInParents(GameObject& gameObject, int classID)
{
    for (GameObject* current = &gameObject; current != nullptr;)
    {
        if (Component* component = current->FindComponentByExactClass(classID))
            return component;
        Transform* transform = current->GetTransformComponent();
        Transform* father = transform != nullptr ? transform->GetParent() : nullptr;
        current = father != nullptr ? father->GetGameObjectPtr() : nullptr;
    }
    return nullptr;
}

Component* GetComponentOfClassOrScript(GameObject& gameObject, int classID, MonoScript* script)
{
    // Script behaviours share one native class ID, so that ID cannot tell them apart and their
    // script classes have to be compared.
    if (classID != kClassMonoBehaviour)
        return gameObject.FindComponentDerivedFrom(classID);
    IComponentScripting* scripting = GetIComponentScripting();
    if (script == nullptr || scripting == nullptr)
        return nullptr;
    ScriptingClassPtr scriptClass = scripting->GetScriptClass(*script);
    if (scriptClass == nullptr)
        return nullptr;
    for (const ComponentEntry& entry : gameObject.GetComponentEntries())
    {
        Behaviour* behaviour = DynamicCastToScriptBehaviour(entry.component);
        if (behaviour == nullptr)
            continue;
        ScriptingClassPtr behaviourClass = scripting->GetBehaviourClass(*behaviour);
        if (behaviourClass != nullptr && scripting->IsSameOrSubclassOf(behaviourClass, scriptClass))
            return behaviour;
    }
    return nullptr;
}

std::string GetObjectDescription(Object* object)
{
    if (object == nullptr)
        return "null";
    std::string typeName;
    Behaviour* behaviour = DynamicCastToScriptBehaviour(object);
    IComponentScripting* scripting = GetIComponentScripting();
    if (behaviour != nullptr && scripting != nullptr)
        typeName = scripting->GetScriptFullClassName(*behaviour);
    else
        typeName = std::string("OrlenEngine.") + object->GetClassName();
    return std::string(object->GetName()) + " (" + typeName + ")";
}

std::string GetHierarchyPath(Object* object)
{
    GameObject* gameObject = GameObjectOf(object);
    if (gameObject == nullptr)
        return std::string();
    dynamic_array<const char*> names(kMemTempAlloc);
    for (GameObject* current = gameObject; current != nullptr;)
    {
        names.push_back(current->GetName());
        Transform* transform = current->GetTransformComponent();
        Transform* father = transform != nullptr ? transform->GetParent() : nullptr;
        current = father != nullptr ? father->GetGameObjectPtr() : nullptr;
    }
    std::string path;
    // Names were gathered from the leaf up, so they are joined backwards: "Hand", "Arm", "Body"
    // becomes "Body/Arm/Hand". Comparing before the decrement keeps the unsigned index from
    // wrapping, and no slash follows the name at index 0.
    for (size_t i = names.size(); i-- > 0;)
    {
        path += names[i];
        if (i > 0)
            path += '/';
    }
    return path;
}

std::string GetHierarchyPathMessage(Object* object)
{
    const std::string path = GetHierarchyPath(object);
    // An empty path also comes from a lone root whose name is empty, and then no message is built
    // either.
    if (path.empty())
        return path;
    return "Scene hierarchy path \"" + path + "\"";
}
