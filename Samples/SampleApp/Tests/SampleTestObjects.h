#pragma once
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"

// The live game object of that name, null when there is none (or more than one).
inline GameObject* FindSampleGameObject(const char* name)
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    CollectLiveObjectsOfClass(kClassGameObject, gameObjects, false);
    GameObject* found = nullptr;
    for (Object* object : gameObjects)
    {
        if (std::string(static_cast<GameObject*>(object)->GetName()) != name)
            continue;
        if (found != nullptr)
            return nullptr;
        found = static_cast<GameObject*>(object);
    }
    return found;
}
