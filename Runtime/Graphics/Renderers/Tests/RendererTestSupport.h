#pragma once
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// A concrete renderer for the tests: a fixed local box, no drawing, and a hook run before each
// scene-registration update. It poses as a mesh renderer, a class derived from Renderer, so the
// renderer's message handlers reach it.
class TestRenderer : public Renderer
{
public:
    TestRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}
    int GetClassIDVirtual() const override { return kClassMeshRenderer; }
    void Render(int, const ChannelBindingMap&) override {}
    void UpdateLocalAABB() override { SetLocalAABB(localBox); }
    void UpdateSceneRegistration() override
    {
        if (beforeUpdate)
            beforeUpdate(*this);
        Renderer::UpdateSceneRegistration();
    }

    AABB localBox{Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)};
    std::function<void(TestRenderer&)> beforeUpdate;
};

inline TestRenderer* CreateTestRenderer()
{
    void* memory = MallocWithLabel(sizeof(TestRenderer), 16, kMemRenderer, kAllocateOptionNone, __FILE__, __LINE__);
    auto* renderer = new (memory) TestRenderer(kMemRenderer, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(renderer);
    return renderer;
}

// Game objects with a test renderer and a listener (posing as a mesh filter) that records the
// messages the renderer sends; a fresh registry per test.
class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DestroyRendererSceneRegistry();
        CreateRendererSceneRegistryIfNeeded();
        ProcessPendingRendererUpdates(true);
        SceneTestEnvironment::BuildDispatchTable({kClassMeshFilter}, &Renderer::InitializeClass);
        ClearMessageListenerLog();
    }
    void TearDown() override
    {
        m_Scene.reset();
        ProcessPendingRendererUpdates(true);
        SceneTestEnvironment::DestroyDispatchTable();
        DestroyRendererSceneRegistry();
        ClearMessageListenerLog();
    }

    struct Made
    {
        GameObject* gameObject;
        TestRenderer* renderer;
        MessageListener* listener;
    };

    // An active game object at the position with a renderer whose box has the half size; the
    // renderer is queued, not yet in the registry.
    Made Make(const char* name, const Vector3f& position = Vector3f(0, 0, 0), float halfSize = 0.5f)
    {
        GameObject& gameObject = m_Scene->Create(name);
        SceneBuilder::TransformOf(gameObject).SetPosition(position);
        MessageListener& listener = m_Scene->AddListener(gameObject);
        TestRenderer* renderer = CreateTestRenderer();
        renderer->localBox = AABB(Vector3f(0, 0, 0), Vector3f(halfSize, halfSize, halfSize));
        gameObject.AttachComponent(*renderer);
        SceneBuilder::Activate(gameObject);
        return Made{&gameObject, renderer, &listener};
    }
    // Made and in the registry.
    Made MakeRegistered(const char* name, const Vector3f& position = Vector3f(0, 0, 0), float halfSize = 0.5f)
    {
        Made made = Make(name, position, halfSize);
        ProcessPendingRendererUpdates(true);
        return made;
    }
    // Takes the component off its game object and destroys it, as destroying a component does.
    static void DestroyComponent(GameObject& gameObject, Component& component)
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentAt(i) != &component)
                continue;
            component.Deactivate(kDeactivateDestroyComponent);
            gameObject.DetachComponentAt(i);
            break;
        }
        DestroyObject(&component);
    }
    // The log entries of one message, e.g. "OnBecameVisible".
    static std::vector<std::string> LogOf(const std::string& message)
    {
        std::vector<std::string> entries;
        for (const std::string& entry : MessageListenerLog())
        {
            if (entry.find("." + message) != std::string::npos)
                entries.push_back(entry);
        }
        return entries;
    }

    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
};
