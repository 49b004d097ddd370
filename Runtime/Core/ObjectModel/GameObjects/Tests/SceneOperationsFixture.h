/*
 * Remembers the objects a test makes by instance ID rather than by pointer, so that teardown can
 * look up which ones still exist and destroy just those. Make creates an object and records it,
 * while Track records one that was created some other way. Both feed the list that TearDown walks
 * and empties.
 */
#pragma once
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneTestFixture.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

// Scene tests that build game objects through creation from code and tear down whatever is still
// alive afterwards through the hierarchy destruction.
class SceneOperationsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        InstallImmediateDestroy();
    }

    void TearDown() override
    {
        // Undoes a ban on immediate destruction that a test may have left on, before the loop
        // starts destroying.
        SetDisallowImmediateDestroy(false);
        for (int instanceID : m_Created)
        {
            // An ID whose object is gone gives null here, so a child that went with its parent, or
            // an ID recorded twice, is skipped.
            GameObject* gameObject = DynamicCastToGameObject(FindInstanceIDInMap(instanceID));
            if (gameObject != nullptr && !gameObject->IsDestroying() && !gameObject->IsActivating())
                DestroyGameObject(*gameObject);
        }
        m_Created.clear();
        // Comes last because it destroys the dispatch table, which must outlive the destruction
        // above.
        SceneTest::TearDown();
    }

    // An active game object with a Transform, optionally under parent (local values kept).
    GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->GetTransformComponent()->SetParent(parent->GetTransformComponent(), Transform::kKeepLocalValues);
        return *gameObject;
    }

    void Track(GameObject& gameObject) { m_Created.push_back(gameObject.GetInstanceID()); }

    static std::vector<std::string> ClassNamesOf(const GameObject& gameObject)
    {
        std::vector<std::string> names;
        // A null component still adds an entry, so the names match the component entries in number
        // and order.
        for (const ComponentEntry& entry : gameObject.GetComponentEntries())
            names.push_back(entry.component != nullptr ? entry.component->GetClassName() : "<null>");
        return names;
    }

    static bool IsAlive(int instanceID) { return FindInstanceIDInMap(instanceID) != nullptr; }

private:
    std::vector<int> m_Created;
};
