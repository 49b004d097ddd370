#pragma once
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

// The engine objects made for one write of a set of files: made only to lend their fields to the
// writer, destroyed when it goes (game objects with their hierarchies).
class WriterObjects
{
public:
    ~WriterObjects()
    {
        // A root takes its children with it, so only the roots are destroyed, chosen before any
        // destruction frees a child.
        std::vector<GameObject*> roots;
        for (GameObject* gameObject : m_GameObjects)
        {
            const Transform* transform = gameObject->GetTransformComponent();
            if (transform == nullptr || transform->GetParent() == nullptr)
                roots.push_back(gameObject);
        }
        for (GameObject* gameObject : roots)
            DestroyObjectImmediate(gameObject, false);
        for (Object* object : m_Objects)
            DestroyObject(object);
    }
    Object* New(int classID)
    {
        Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (object != nullptr)
        {
            object->Reset();
            m_Objects.push_back(object);
        }
        return object;
    }
    template<class T>
    T* Keep(T* object)
    {
        if (object != nullptr)
            m_Objects.push_back(object);
        return object;
    }
    GameObject* KeepGameObject(GameObject* gameObject)
    {
        m_GameObjects.push_back(gameObject);
        return gameObject;
    }

private:
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
};
