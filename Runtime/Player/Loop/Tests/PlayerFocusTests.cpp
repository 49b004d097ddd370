/*
 * Checks what a listening game object hears when the player changes focus or quits, by comparing
 * the listener's message names and integer arguments with fixed lists. SetUp gives each test one
 * listener and an empty log; build settings exist only after a test calls InstallContentVersion,
 * and without them no focus message goes out. Whether the content is new enough is decided once
 * for the whole process, so the test with older content runs in a death-test child, as the quit
 * test does, and the child reports through its exit code.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// A scene of one listening game object, build settings of the given content version, and the
// messages the listener heard with their arguments.
class PlayerFocusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneTestEnvironment::BuildDispatchTable();
        GameObject& listening = m_Builder.Create("Listening");
        MessageListener* listener = CreateMessageListener();
        listening.AttachComponent(*listener);
        listener->recordLifecycle = false;
        // A message that carries no data is kept as -1, which cannot be mistaken for the focus
        // values 0 and 1.
        listener->onMessage = [this](MessageListener&, int, MessageData* data) {
            m_Arguments.push_back(data != nullptr ? data->GetInt() : -1);
        };
        // The log is shared beyond the fixture, and the listener was attached before its lifecycle
        // recording was turned off, so clearing comes last.
        ClearMessageListenerLog();
    }
    void TearDown() override
    {
        // The slot is emptied first, so the manager table never points at a destroyed object.
        SetManagerInSlot(kBuildSettingsSlot, nullptr);
        if (m_BuildSettings != nullptr)
            DestroyObject(m_BuildSettings);
        SceneTestEnvironment::DestroyDispatchTable();
        ClearMessageListenerLog();
    }
    // The first call creates the object and puts it in its slot; later calls only change the
    // version and awaken the same object again. A test can therefore switch versions between two
    // focus changes.
    void InstallContentVersion(const char* version)
    {
        if (m_BuildSettings == nullptr)
        {
            m_BuildSettings = static_cast<BuildSettings*>(CreateObjectOfClass(kClassBuildSettings, 0, kMemBaseObject, kCreateObjectDefault));
            SetManagerInSlot(kBuildSettingsSlot, m_BuildSettings);
        }
        m_BuildSettings->m_Version = version;
        m_BuildSettings->AwakeAfterLoad(0);
    }

    SceneBuilder m_Builder;
    BuildSettings* m_BuildSettings = nullptr;
    std::vector<int> m_Arguments;
};

// Death tests end the child with the verdict of its expectations.
[[noreturn]] void EndChild()
{
    // _Exit leaves at once, without TearDown or static destructors. One failed expectation gives
    // exit code 1, which the parent's ExitedWithCode(0) rejects.
    std::_Exit(testing::Test::HasFailure() ? 1 : 0);
}
} // namespace

TEST_F(PlayerFocusTest, ContentNewerThanTheGateHearsTheFocusValue)
{
    InstallContentVersion("5.2.2p3");
    PlayerSetFocus(false);
    PlayerSetFocus(true);
    EXPECT_EQ(MessageListenerLog(), (std::vector<std::string>{"Listening.OnApplicationFocus", "Listening.OnApplicationFocus"}));
    EXPECT_EQ(m_Arguments, (std::vector<int>{0, 1}));
}

TEST_F(PlayerFocusTest, WithoutBuildSettingsNothingIsSent)
{
    PlayerSetFocus(true);
    EXPECT_TRUE(MessageListenerLog().empty());
}

using PlayerFocusDeathTest = PlayerFocusTest;

TEST_F(PlayerFocusDeathTest, ContentOfTheGatesVersionOrOlderNeverHearsItAndTheAnswerIsKept)
{
    // The threadsafe style runs the test binary afresh for the child, so no version decision from
    // an earlier test in the parent is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallContentVersion("2.6.1f3");
            PlayerSetFocus(true);
            // Decided on the first change, for the whole process.
            InstallContentVersion("5.2.2p3");
            PlayerSetFocus(true);
            EXPECT_TRUE(MessageListenerLog().empty());
            EndChild();
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(PlayerFocusDeathTest, QuitSetsTheFlagAndTellsEveryActiveGameObject)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Nothing to tell before the player settings exist.
            EXPECT_TRUE(NotifyPlayerQuit(false));
            EXPECT_TRUE(MessageListenerLog().empty());

            auto* settings = static_cast<PlayerSettings*>(CreateObjectOfClass(kClassPlayerSettings, 0, kMemBaseObject, kCreateObjectDefault));
            auto* input = static_cast<InputManager*>(CreateObjectOfClass(kClassInputManager, 0, kMemBaseObject, kCreateObjectDefault));
            SetManagerInSlot(kPlayerSettingsSlot, settings);
            SetManagerInSlot(kInputManagerSlot, input);
            EXPECT_TRUE(NotifyPlayerQuit(true));
            EXPECT_EQ(input->quitRequested, 1);
            EXPECT_EQ(MessageListenerLog(), (std::vector<std::string>{"Listening.OnApplicationQuit"}));
            EndChild();
        },
        testing::ExitedWithCode(0), "");
}
