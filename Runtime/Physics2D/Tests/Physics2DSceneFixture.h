#pragma once
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics2D/Tests/TestBoxCollider2D.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// The 2-D colliders' handlers in a fresh dispatch table; game objects destroyed with the test.
class Physics2DSceneTest : public ::testing::Test
{
protected:
    void SetUp() override { SceneTestEnvironment::BuildDispatchTable({}, &Collider2D::InitializeClass); }
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectImmediate(*it, true);
        SceneTestEnvironment::DestroyDispatchTable();
    }

    GameObject& MakeObject(const char* name, const Vector3f& position, GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        if (parent != nullptr)
            gameObject->GetTransformComponent()->SetParent(parent->GetTransformComponent());
        gameObject->GetTransformComponent()->SetPosition(position);
        m_Objects.push_back(gameObject);
        return *gameObject;
    }
    template<class T>
    T& Add(GameObject& gameObject)
    {
        return *static_cast<T*>(AddComponentWithRequirements(gameObject, T::kClassID, nullptr, nullptr));
    }

    std::vector<GameObject*> m_Objects;
};

