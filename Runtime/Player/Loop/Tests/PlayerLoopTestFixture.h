#pragma once
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Player/Loop/Tests/PlayerLoopRecorder.h"

class InputManager;
class BuildSettings;

// The delayed-call passes as the frame asks for them.
class RecordingDelayedCalls : public DelayedCallManager
{
public:
    using DelayedCallManager::DelayedCallManager;
    void Update(int passMask) override { RecordPlayerEvent("delayed:" + std::to_string(passMask)); }
};

// A frame's world: the time manager on a hand-moved clock, the input manager, build settings, a
// recording delayed-call manager, every hook and subsystem set to a recorder, the recording screen
// and the temporary-texture pool. Each test starts with an empty event log; everything is taken
// down again afterwards.
class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Moves the clock by the seconds, then runs one frame.
    void RunFrame(double seconds = 0.05, bool batchMode = false, bool performRendering = true);
    // Two frames that leave the time manager past its first-frame rules, the log cleared.
    void WarmUp();

    ManualClock m_Clock;
    RecordingGfxDevice m_Device;
    RecordingRendering m_Rendering;
    RecordingSceneRendering m_SceneRendering;
    RecordingShaders m_Shaders;
    RecordingPlatform m_Platform;
    RecordingScripting m_Scripting;
    RecordingAudio m_Audio;
    TimeManager* m_Time = nullptr;
    InputManager* m_Input = nullptr;
    BuildSettings* m_BuildSettings = nullptr;
    RecordingDelayedCalls* m_DelayedCalls = nullptr;
};

RecordingScreenManager& GetRecordingScreen();
