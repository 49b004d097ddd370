#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Testing/Physics/TestBoxCollider2D.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// The 2-D colliders' handlers in a fresh dispatch table and a fresh Box2D world (which of two
// fixtures Box2D names A follows its proxy IDs, which a reused world hands out in the order earlier
// tests freed them); game objects destroyed with the test.
class Physics2DSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetPhysics2DWorldIfEmpty();
        SceneTestEnvironment::BuildDispatchTable({MessageListener::kClassID}, &Collider2D::InitializeClass);
        ClearMessageListenerLog();
    }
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

    // A listener recording what its game object receives.
    MessageListener& Listen(GameObject& gameObject)
    {
        MessageListener* listener = CreateMessageListener();
        listener->recordLifecycle = false;
        gameObject.AttachComponent(*listener);
        return *listener;
    }

    // The 2-D contact messages of the log since the last call, "|"-joined.
    static std::string TakeContactMessages()
    {
        std::string joined;
        for (const std::string& entry : MessageListenerLog())
            if (entry.find("2D") != std::string::npos)
                joined += (joined.empty() ? "" : "|") + entry;
        ClearMessageListenerLog();
        return joined;
    }

    std::vector<GameObject*> m_Objects;
};

