#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// Scene tests of RectTransform: game objects whose transform is a RectTransform (or a plain
// Transform where a test needs a father without a rectangle), recording listeners, and a dispatch
// table in which RectTransform's class handler of "OnTransformChanged" is wired.
class RectTransformSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneTestEnvironment::BuildDispatchTable({MessageListener::kClassID}, &RectTransform::InitializeClass);
        ClearMessageListenerLog();
    }
    void TearDown() override
    {
        m_Scene.reset();
        ClearMessageListenerLog();
        SceneTestEnvironment::DestroyDispatchTable();
    }

    // A game object with a listener and a freshly reset RectTransform, under parent when given.
    RectTransform& MakeRect(const char* name, Transform* parent = nullptr)
    {
        GameObject& gameObject = MakeGameObject(name, parent);
        RectTransform& rect = SceneBuilder::ReplaceTransformByRect(gameObject);
        AddListener(gameObject);
        rect.Reset();
        ClearMessageListenerLog();
        return rect;
    }

    // A game object with a listener and a plain Transform (no rectangle).
    Transform& MakePlain(const char* name, Transform* parent = nullptr)
    {
        GameObject& gameObject = MakeGameObject(name, parent);
        AddListener(gameObject);
        Transform& transform = SceneBuilder::TransformOf(gameObject);
        transform.Reset();
        ClearMessageListenerLog();
        return transform;
    }

    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log = MessageListenerLog();
        ClearMessageListenerLog();
        return log;
    }

    // The entries of the log that name message.
    static std::vector<std::string> TakeLogOf(const std::string& message)
    {
        std::vector<std::string> selected;
        for (const std::string& entry : TakeLog())
        {
            if (entry.find("." + message) != std::string::npos)
                selected.push_back(entry);
        }
        return selected;
    }

    SceneBuilder& Scene()
    {
        if (!m_Scene)
            m_Scene = std::make_unique<SceneBuilder>();
        return *m_Scene;
    }

private:
    GameObject& MakeGameObject(const char* name, Transform* parent)
    {
        return Scene().Create(name, parent != nullptr ? parent->GetGameObjectPtr() : nullptr);
    }

    void AddListener(GameObject& gameObject)
    {
        MessageListener& listener = Scene().AddListener(gameObject);
        listener.recordLifecycle = false;
    }

    std::unique_ptr<SceneBuilder> m_Scene;
};

inline void ExpectRectNear(const Rectf& actual, const Rectf& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}
