#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Physics/Bodies/Rigidbody.h"
#include "Runtime/Physics/Colliders/BoxCollider.h"
#include "Runtime/Physics/Colliders/MeshCollider.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"

// A physics manager in its slot, a time manager on a test clock and a dispatch table in which the
// colliders handle their messages and listeners record every message. Game objects made through
// the fixture are destroyed with it.
class PhysicsSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static PhysicsSceneTest* s_Building = nullptr;
        s_Building = this;
        SceneTestEnvironment::BuildDispatchTable({MessageListener::kClassID}, [] {
            Collider::InitializeClass();
            MeshCollider::InitializeClass();
            s_Building->RegisterMoreMessageHandlers();
        });
        m_Manager = static_cast<PhysicsManager*>(CreateObjectOfClass(kClassPhysicsManager, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kPhysicsManagerSlot, m_Manager);
        m_Manager->AwakeAfterLoad(0);
        ASSERT_NE(GetPhysicsScene(), nullptr);
        ASSERT_EQ(CountActors(), 0u) << "every test starts with an empty kit scene";
    }

    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        {
            if (PPtr<GameObject>(*it).Resolve() != nullptr)
                DestroyObjectImmediate(PPtr<GameObject>(*it).Resolve(), true);
        }
        EXPECT_EQ(CountActors(), 0u) << "destroyed colliders and bodies leave no actor behind";
        SetManagerInSlot(kPhysicsManagerSlot, nullptr);
        DestroyObject(m_Manager);
        SceneTestEnvironment::DestroyDispatchTable();
    }

    // The handlers of the other classes a test uses, registered with the colliders'.
    virtual void RegisterMoreMessageHandlers() {}

    static uint32_t CountActors()
    {
        return GetPhysicsScene()->getNbActors(physx::PxActorTypeSelectionFlag::eRIGID_STATIC | physx::PxActorTypeSelectionFlag::eRIGID_DYNAMIC);
    }

    // An active game object at the position; the parent keeps its world pose out of it.
    GameObject& MakeObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0), GameObject* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        Transform& transform = *gameObject->GetTransformComponent();
        if (parent != nullptr)
            transform.SetParent(parent->GetTransformComponent());
        transform.SetPosition(position);
        m_Objects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    template<class T>
    T& Add(GameObject& gameObject)
    {
        Component* component = AddComponentWithRequirements(gameObject, T::kClassID, nullptr, nullptr);
        EXPECT_NE(component, nullptr) << T::kClassName;
        return *static_cast<T*>(component);
    }

    BoxCollider& MakeBox(const char* name, const Vector3f& position, const Vector3f& size = Vector3f(1, 1, 1), GameObject* parent = nullptr)
    {
        GameObject& gameObject = MakeObject(name, position, parent);
        BoxCollider& box = Add<BoxCollider>(gameObject);
        box.SetSize(size);
        return box;
    }

    // A listener on the game object that records what its game object receives.
    MessageListener& Listen(GameObject& gameObject, uint32_t wantedMask = 0)
    {
        MessageListener* listener = CreateMessageListener();
        listener->recordLifecycle = false;
        listener->SetWantedMask(wantedMask);
        gameObject.AttachComponent(*listener);
        gameObject.RefreshWantedMessageMask();
        return *listener;
    }

    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_Manager->FixedUpdate();
    }

    PhysicsManager& Manager() { return *m_Manager; }
    SteppedTimeManager& Time() { return m_Time; }

private:
    SteppedTimeManager m_Time;
    PhysicsManager* m_Manager = nullptr;
    std::vector<int32_t> m_Objects;
};

// The trigger, collision and joint-break entries of the process-wide message listener log since
// the last call, "|"-joined (the write-back's transform and velocity messages left out).
inline std::string TakeMessageLog()
{
    std::string joined;
    for (const std::string& entry : MessageListenerLog())
    {
        if (entry.find(".OnTrigger") != std::string::npos || entry.find(".OnCollision") != std::string::npos ||
            entry.find(".OnJointBreak") != std::string::npos)
            joined += (joined.empty() ? "" : "|") + entry;
    }
    ClearMessageListenerLog();
    return joined;
}
