#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Player/Loop/Tests/PlayerLoopTestFixture.h"
#include "Runtime/Player/Settings/PlayerSettings.h"

namespace
{
using Events = std::vector<std::string>;

// The pause state with the loop's world around it; each test ends running again.
class PlayerPauseTest : public PlayerLoopTest
{
protected:
    void TearDown() override
    {
        SetPlayerPause(0);
        PlayerLoopTest::TearDown();
    }
    // Whether the time manager's next advance is one default step: after a reset and a warm-up it
    // follows the clock, so a frame of 1 s advances by 0.02 only when the mark is set.
    bool NextFrameIsOneDefaultStep()
    {
        const double before = m_Time->GetFrameTime();
        RunFrame(0.25);
        return m_Time->GetFrameTime() - before < 0.03;
    }
};
} // namespace

TEST_F(PlayerPauseTest, PausingTellsAudioMarksTheTimeManagerTakesTheCursorOffTheScreenAndReleasesIt)
{
    WarmUp();
    GetScreenManagerPtr()->SetLockCursor(true);
    PlayerEventLog().clear();
    SetPlayerPause(2);
    EXPECT_EQ(GetPlayerPause(), 2);
    // The cursor is unlocked (showing it as it is shown) and its state released.
    EXPECT_EQ(PlayerEventLog(), (Events{"audio:SetApplicationPaused:1", "screen:SetCursorInsideScreen:0", "screen:SetLockCursor:0",
                                        "screen:SetShowCursor:1", "screen:SetPlatformFlag1:0"}));
    EXPECT_FALSE(GetScreenManagerPtr()->GetLockCursor());
    EXPECT_FALSE(GetScreenManagerPtr()->GetCursorStateFlag());
    EXPECT_TRUE(NextFrameIsOneDefaultStep());

    // 2 -> 1 is refused and asking for the current state changes nothing, not even the time mark.
    for (int state : {1, 2})
    {
        PlayerEventLog().clear();
        SetPlayerPause(state);
        EXPECT_EQ(GetPlayerPause(), 2);
        EXPECT_TRUE(PlayerEventLog().empty()) << state;
        EXPECT_FALSE(NextFrameIsOneDefaultStep()) << state;
    }

    PlayerEventLog().clear();
    SetPlayerPause(0);
    EXPECT_EQ(GetPlayerPause(), 0);
    EXPECT_EQ(PlayerEventLog(), (Events{"audio:SetApplicationPaused:0"}));
    SetPlayerPause(1);
    EXPECT_EQ(GetPlayerPause(), 1);
}

TEST_F(PlayerPauseTest, WithoutBuildSettingsThePauseStateStays)
{
    SetManagerInSlot(kBuildSettingsSlot, nullptr);
    SetPlayerPause(2);
    EXPECT_EQ(GetPlayerPause(), 0);
    EXPECT_TRUE(PlayerEventLog().empty());
    SetManagerInSlot(kBuildSettingsSlot, m_BuildSettings);
}

TEST_F(PlayerPauseTest, SwitchingRunInBackgroundOnWhilePausedResumes)
{
    auto* settings = static_cast<PlayerSettings*>(CreateObjectOfClass(kClassPlayerSettings, 0, kMemBaseObject, kCreateObjectDefault));
    settings->Reset();
    SetManagerInSlot(kPlayerSettingsSlot, settings);
    SetPlayerPause(2);
    SetRunInBackground(false); // unchanged: nothing happens
    EXPECT_EQ(GetPlayerPause(), 2);
    SetRunInBackground(true);
    EXPECT_TRUE(settings->m_RunInBackground);
    EXPECT_EQ(GetPlayerPause(), 0);
    DestroyObject(settings);
}
