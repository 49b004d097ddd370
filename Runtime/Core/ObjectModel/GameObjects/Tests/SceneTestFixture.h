#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// Scene tests: per test a fresh dispatch table in which listeners (class 33) record every message
// into one log.
class SceneTest : public testing::Test
{
protected:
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
