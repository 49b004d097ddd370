#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/Tests/ObjectModelTestEnvironment.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// Scene tests: the class registry, the game-object and behaviour class state, and per test a fresh
// dispatch table in which listeners (class 33) record every message into one log.
class SceneTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EnsureClassRegistryForTests();
        SceneTestEnvironment::EnsureSceneClasses();
    }
    void SetUp() override
    {
        SceneTestEnvironment::BuildDispatchTable();
        ClearMessageListenerLog();
    }
    void TearDown() override
    {
        SceneTestEnvironment::DestroyDispatchTable();
        ClearMessageListenerLog();
    }

    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> log = MessageListenerLog();
        ClearMessageListenerLog();
        return log;
    }
};
