#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// Scene tests of the transform: game objects with recording listeners, a dispatch table in which
// the listener class records every message, and a log cleared after set-up.
class TransformSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneTestEnvironment::BuildDispatchTable();
        ClearMessageListenerLog();
    }
    void TearDown() override
    {
        m_Scene.reset();
        ClearMessageListenerLog();
        SceneTestEnvironment::DestroyDispatchTable();
    }

    // A game object with the default pose and a listener (so its transform sends change
    // messages), under parent's transform when given.
    Transform& Make(const char* name, Transform* parent = nullptr, bool withListener = true)
    {
        GameObject& gameObject = Scene().Create(name, parent != nullptr ? parent->GetGameObjectPtr() : nullptr);
        if (withListener)
        {
            MessageListener& listener = Scene().AddListener(gameObject);
            listener.recordLifecycle = false;
        }
        Transform& transform = SceneBuilder::TransformOf(gameObject);
        transform.Reset();
        ClearMessageListenerLog();
        return transform;
    }

    SceneBuilder& Scene()
    {
        if (!m_Scene)
            m_Scene = std::make_unique<SceneBuilder>();
        return *m_Scene;
    }

    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log = MessageListenerLog();
        ClearMessageListenerLog();
        return log;
    }

private:
    std::unique_ptr<SceneBuilder> m_Scene;
};
