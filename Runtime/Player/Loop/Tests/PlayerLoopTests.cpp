/*
 * Runs PlayerLoop on the fixture's hand-moved clock and compares the event log with the expected
 * order of hooks and subsystem calls. The lists below describe one normal frame phase by phase,
 * and Concat joins them into the whole frame. Other tests change one condition, such as the time
 * scale, the device's validity, batch mode or the screen, and look at the counts and positions of
 * single events. WarmUp normally comes first, since the time manager treats its first frames
 * differently, and the log is cleared between frames that are checked apart.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Player/Input/GUIEventManager.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Player/Loop/PlayerLoopTimings.h"
#include "Runtime/Player/Loop/Tests/PlayerLoopTestFixture.h"
#include "Runtime/Player/Services/ScreenshotScene.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Player/Input/InputManager.h"

namespace
{
using Events = std::vector<std::string>;

Events Concat(std::initializer_list<Events> parts)
{
    Events all;
    for (const Events& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The device check lies between hook:37 and hook:34: a frame refused for a lost device logs the
// first three entries, then HandleInvalidState, and never gets to hook:34. With a time scale of
// zero, hook:4 is added right after delayed:4.
const Events kFrameStart = {"hook:18", "hook:17", "hook:37", "hook:34", "screen:SetCursorInsideScreen:1",
                            "rendering:NotifyBecameInvisible", "hook:19", "hook:14", "delayed:4",
                            "platform:ProcessPendingApplicationEvents", "hook:30"};
// Differs from a later step only by hook:6, which runs once per frame however many steps follow.
const Events kFirstFixedStep = {"hook:31", "hook:6", "audio:FixedUpdate", "hook:25", "hook:10",
                                "hook:2", "hook:8", "hook:28", "delayed:1"};
const Events kLaterFixedStep = {"hook:31", "audio:FixedUpdate", "hook:25", "hook:10",
                                "hook:2", "hook:8", "hook:28", "delayed:1"};
// Some entries here also occur in other phases: hook:10 belongs to the fixed steps as well and
// hook:14 to the frame start. To count update phases, use an entry found only here, such as
// hook:41.
const Events kUpdatePhase = {"hook:3", "hook:7", "hook:41", "scripting:SendMouseEvents", "hook:0", "hook:32",
                             "hook:23", "delayed:2", "hook:1", "hook:26", "hook:10", "hook:27",
                             "scripting:NetworkStaticUpdate", "hook:20", "hook:14", "hook:15", "hook:16", "hook:36",
                             "hook:38", "hook:24", "delayed:2"};
const Events kModuleSteps = {"audio:Update", "hook:22", "hook:5", "hook:21", "rendering:UpdateProceduralMaterials",
                             "rendering:UpdateAllRenderers", "hook:33", "rendering:UpdateSkinnedMeshes",
                             "audio:UpdateVideoTextures", "hook:29", "hook:11", "hook:12"};
// The sRGB write is switched off around hook:40 and put back afterwards. delayed:32 and hook:39
// belong to a whole frame; calling RenderAllCameras directly logs neither of them.
const Events kRenderAndPresent = {"rendering:RenderOffscreenCameras", "rendering:RenderCameras", "device:BeginFrame",
                                  "hook:13", "device:SetSRGBWrite:0", "hook:40", "device:SetSRGBWrite:1",
                                  "device:WaitAllGeometryJobs", "delayed:32", "hook:39", "device:EndFrame",
                                  "device:SetInvertProjectionMatrix:0", "device:PresentFrame"};
// Comes after the present, so a resolution change reported by UpdateResolution can only affect how
// the next frame is presented.
const Events kEndOfFrame = {"rendering:ClearIntermediateRenderers", "screen:UpdateResolution",
                            "shaders:FinalizePendingShaders", "platform:GameCenterQueueStep",
                            "device:DynamicVBOFrameEnd", "device:ResetFrameStats"};

// Matches whole names over the entire log, so clear the log first to count within a single frame.
int CountEvent(const std::string& event)
{
    return static_cast<int>(std::count(PlayerEventLog().begin(), PlayerEventLog().end(), event));
}

// Index of the first match, or -1 when the event is absent. For an event that occurs twice in a
// frame, such as delayed:2, this finds only the first pass.
int PositionOf(const std::string& event)
{
    const auto found = std::find(PlayerEventLog().begin(), PlayerEventLog().end(), event);
    return found == PlayerEventLog().end() ? -1 : static_cast<int>(found - PlayerEventLog().begin());
}

// Counts the fixed steps of a frame. Past the time manager's cap it pulls the frame clock back to
// the fixed one, which ends the frame's steps: a frame that would never end fails instead of hanging.
int gFixedStepsThisFrame = 0;
void CountFixedStepAndEndPastTheCap()
{
    if (++gFixedStepsThisFrame > TimeManager::kMaximumFixedStepsPerFrame)
        GetTimeManager().SetFrameTime(GetTimeManager().GetFixedTime());
}

// The stored form of a time manager: fixed step, maximum allowed timestep, time scale.
dynamic_array<uint8_t> StoredTimeManager(float fixedStep, float maximumAllowedTimestep, float timeScale)
{
    const float fields[] = {fixedStep, maximumAllowedTimestep, timeScale};
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    bytes.resize_uninitialized(sizeof(fields));
    std::memcpy(bytes.data(), fields, sizeof(fields));
    return bytes;
}

int gRecursionsLeft = 0;
// Takes the place of the recorder for hook:37, so it has to log that name itself. The counter is
// tested before it is lowered: with 1, the first entry calls PlayerLoop again, and the next frame
// finds 0 and does not.
void EnterPlayerLoopAgain()
{
    RecordPlayerEvent("hook:37");
    if (gRecursionsLeft-- > 0)
        PlayerLoop(false, true);
}
} // namespace

TEST_F(PlayerLoopTest, OneFrameRunsEveryStepAndHookInItsPlace)
{
    WarmUp();
    // 0.05 s holds two fixed steps of 0.02 s, which is why the expected list has one first step
    // and one later step.
    RunFrame(0.05);
    EXPECT_EQ(PlayerEventLog(), Concat({kFrameStart, kFirstFixedStep, kLaterFixedStep, kUpdatePhase, kModuleSteps,
                                        kRenderAndPresent, kEndOfFrame}));
    // The two slots nothing calls.
    EXPECT_EQ(CountEvent("hook:9"), 0);
    EXPECT_EQ(CountEvent("hook:35"), 0);
}

TEST_F(PlayerLoopTest, TheTimingsReachThePresentWithTheFixedStepCountAndAreZeroedAfterIt)
{
    WarmUp();
    RunFrame(0.05);
    // Read from the device's copy, since the record itself is already zeroed when RunFrame
    // returns.
    EXPECT_EQ(m_Device.presentedFixedStepCount, 2);
    const PlayerLoopTimings& timings = GetPlayerLoopTimings();
    EXPECT_EQ(timings.fixedStepCount, 0);
    // The render span closes after the present that zeroed the record, so only it holds ticks again.
    EXPECT_EQ(timings.fixedBehaviourTicks + timings.physicsTicks + timings.behaviourTicks + timings.delayedCallTicks +
                  timings.skinningTicks + timings.directorTicks,
              0u);
}

TEST_F(PlayerLoopTest, FixedStepsFollowTheTimeManagersGrants)
{
    struct Case
    {
        double seconds;
        int steps;
    };
    // Frame time advances by the real time; fixed time never runs past it (0.02 s steps).
    for (const Case& c : {Case{0.05, 2}, Case{0.001, 0}, Case{0.11, 5}, Case{1.0, 16}})
    {
        SCOPED_TRACE(c.seconds);
        // A fresh time manager for each row, so that time left over from the previous row cannot
        // add a step. The test framework's own SetUp and TearDown stay paired around the loop.
        TearDown();
        SetUp();
        WarmUp();
        RunFrame(c.seconds);
        EXPECT_EQ(m_Device.presentedFixedStepCount, c.steps);
        EXPECT_EQ(CountEvent("hook:31"), c.steps);
        EXPECT_EQ(CountEvent("delayed:1"), c.steps);
        // The first step of the frame only resets the physics interpolation.
        EXPECT_EQ(CountEvent("hook:6"), c.steps > 0 ? 1 : 0);
        // The update phase runs whatever the steps, with its two passes of mode-2 delayed calls.
        EXPECT_EQ(CountEvent("delayed:2"), 2);
        EXPECT_EQ(CountEvent("hook:41"), 1);
    }
}

TEST_F(PlayerLoopTest, AStoppedTimeScaleRunsTheZeroTimeScaleHookAndNoFixedSteps)
{
    WarmUp();
    m_Time->SetTimeScale(0.0f);
    RunFrame(0.05);
    // Adjacent positions show that the hook runs during the frame start, before any update work.
    EXPECT_EQ(PositionOf("hook:4"), PositionOf("delayed:4") + 1);
    EXPECT_EQ(CountEvent("hook:31"), 0);
    m_Time->SetTimeScale(1.0f);
    // The count below covers the whole log, so the hook:4 of the stopped frame has to go first.
    PlayerEventLog().clear();
    RunFrame(0.05);
    EXPECT_EQ(CountEvent("hook:4"), 0);
}

// A huge time scale would ask for an endless number of fixed steps in one frame. The rows check
// that a scale loaded from storage and one set from code both end up at 100, that exactly 100
// passes without a message, and that the step count stays under the cap.
TEST_F(PlayerLoopTest, ATimeScalePastTheLimitIsClampedWithOneMessageAndEveryFrameEnds)
{
    const std::string storedMessage =
        "TimeManager 'TimeManager' has a stored time scale of %s, past the limit of 100; it is clamped to 100.";
    const std::string setMessage =
        "Time scale 1e+30 is past the limit of 100; it is clamped to 100 (later ones past the limit are clamped without a message).";
    struct Row
    {
        const char* name;
        bool stored; // else set from code, as a script sets it, once before every frame
        float scale;
        float clampedScale;
        std::string message;
    };
    const Row rows[] = {
        {"stored 1e30", true, 1e30f, 100.0f, Format(storedMessage.c_str(), "1e+30")},
        {"stored 1e10", true, 1e10f, 100.0f, Format(storedMessage.c_str(), "1e+10")},
        {"stored at the limit", true, 100.0f, 100.0f, std::string()},
        {"set 1e30 every frame", false, 1e30f, 100.0f, setMessage},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // Must follow SetUp, which fills all the hook slots with recorders and would overwrite it.
        SetPlayerLoopHook(kDirectorFixedStepHook, &CountFixedStepAndEndPastTheCap);
        // Opened after SetUp, so only messages caused by this row are counted.
        LogCapture capture;
        if (row.stored)
        {
            // As the loader integrates a read object: repaired, then told it was loaded.
            LoadObjectFromBytes(*m_Time, StoredTimeManager(0.02f, 0.33333334f, row.scale), 0);
            m_Time->CheckConsistency();
            m_Time->AwakeAfterLoad(kAwakeLoadedFromFile);
            m_Time->ResetTime(true);
        }
        // The first two frames play the part of WarmUp, and only the cap and the counters are
        // checked on them. The later two move the clock by a full second to reach the largest step
        // in game time.
        for (int frame = 0; frame < 4; ++frame)
        {
            // Set again before each of the four frames, yet only one message is expected, which
            // proves that repeated clamping stays quiet.
            if (!row.stored)
                m_Time->SetTimeScale(row.scale);
            gFixedStepsThisFrame = 0;
            const int frameCount = m_Time->GetFrameCount();
            const double frameTime = m_Time->GetFrameTime();
            // Real seconds past the maximum allowed timestep: game time moves the most a frame may.
            RunFrame(frame < 2 ? 0.05 : 1.0);
            // If the hook had to cut the frame short, the counter has already gone one past the
            // cap, so a runaway frame fails here.
            EXPECT_LE(gFixedStepsThisFrame, TimeManager::kMaximumFixedStepsPerFrame) << "frame " << frame;
            // The loop's own count and the number of hook calls must agree, so each step runs the
            // hook exactly once.
            EXPECT_EQ(m_Device.presentedFixedStepCount, gFixedStepsThisFrame) << "frame " << frame;
            EXPECT_EQ(m_Time->GetFrameCount(), frameCount + 1);
            if (frame >= 2)
            {
                // One real second is cut to 0.33333334 s and then scaled by 100, giving about
                // 33.33 s of game time. Divided by 0.02 s, that is 1666 whole steps.
                EXPECT_NEAR(m_Time->GetFrameTime() - frameTime, 100.0 * 0.33333334, 1e-3) << "frame " << frame;
                // 33.3 s of 0.02 s steps, none dropped.
                EXPECT_GE(gFixedStepsThisFrame, 1666) << "frame " << frame;
            }
        }
        EXPECT_EQ(m_Time->GetTimeScale(), row.clampedScale);
        // Counts every captured message, so an unrelated one makes the row fail as well.
        EXPECT_EQ(capture.Entries().size(), row.message.empty() ? 0u : 1u);
        if (!row.message.empty())
        {
            EXPECT_EQ(capture.Count(row.message), 1) << (capture.Entries().empty() ? "" : capture.Entries()[0].message);
        }
    }
}

TEST_F(PlayerLoopTest, ARecursiveCallIsRefusedAndLeavesTheOuterFrameRunning)
{
    WarmUp();
    SetPlayerLoopHook(kLoopEnteredHook, &EnterPlayerLoopAgain);
    gRecursionsLeft = 1;
    // Opened just before the frame, so the single entry demanded below must come from the refused
    // inner call.
    LogCapture capture;
    RunFrame(0.05);
    EXPECT_EQ(capture.Count("PlayerLoop called recursively!"), 1);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    // The inner call advanced time and ran the two hooks before the check, nothing more.
    const Events expectedStart = {"hook:18", "hook:17", "hook:37", "hook:18", "hook:17", "hook:34"};
    EXPECT_EQ(Events(PlayerEventLog().begin(), PlayerEventLog().begin() + 6), expectedStart);
    EXPECT_EQ(CountEvent("device:PresentFrame"), 1);
    // Two warm-up frames, the outer frame and the refused inner call: time advances before the
    // recursion check, so the inner call counts as well.
    EXPECT_EQ(m_Time->GetFrameCount(), 4);
    // The flag was given back: the next frame runs.
    PlayerEventLog().clear();
    RunFrame(0.05);
    EXPECT_EQ(CountEvent("device:PresentFrame"), 1);
}

TEST_F(PlayerLoopTest, ALostDeviceSkipsTheFrameOrOnlyItsDrawing)
{
    WarmUp();
    m_Device.valid = false;
    {
        LogCapture capture;
        RunFrame(0.05);
        EXPECT_EQ(capture.Count("Skipped frame because GfxDevice is in invalid state (device lost)"), 1);
        EXPECT_EQ(capture.Entries().at(0).mode, kLogModeLog);
    }
    // The loop stops right after the device fails to recover. That the next RunFrame gets through
    // shows that this early way out also releases the flag guarding against recursion.
    EXPECT_EQ(PlayerEventLog(), (Events{"hook:18", "hook:17", "hook:37", "device:HandleInvalidState"}));
    EXPECT_EQ(m_Time->GetFrameCount(), 3); // time moved on all the same

    // A device that recovers runs the frame.
    m_Device.recovers = true;
    PlayerEventLog().clear();
    RunFrame(0.05);
    EXPECT_EQ(CountEvent("device:PresentFrame"), 1);

    // Lost while rendering: only the drawing is skipped.
    m_Device.valid = false;
    m_Device.recovers = false;
    PlayerEventLog().clear();
    {
        LogCapture capture;
        // Called directly, because in a whole frame the check at the start would catch the loss
        // before any drawing was reached.
        RenderAllCameras(false);
        EXPECT_EQ(capture.Count("Skipped rendering frame because GfxDevice is in invalid state (device lost)"), 1);
    }
    EXPECT_EQ(PlayerEventLog(), (Events{"device:HandleInvalidState"}));
}

TEST_F(PlayerLoopTest, ADeviceThatDoesNotPresentAtTheEndPresentsTheFirstFrameAtOnceAndLaterOnesAtTheNextStart)
{
    m_Device.presentsAtEndOfFrame = false;
    WarmUp(); // the warm-up's first frame was presented right after its rendering
    RunFrame(0.05);
    // The previous frame goes out before this one loads anything; this one waits.
    EXPECT_EQ(PositionOf("device:PresentFrame"), PositionOf("hook:34") + 3);
    EXPECT_EQ(PositionOf("device:ResetFrameStats"), PositionOf("device:PresentFrame") + 1);
    EXPECT_EQ(CountEvent("device:PresentFrame"), 1);
    EXPECT_LT(PositionOf("device:PresentFrame"), PositionOf("rendering:NotifyBecameInvisible"));

    // A resolution change starts the rule again: the next frame is presented after its rendering.
    GetRecordingScreen().resolutionChanges = true;
    // The change is reported at the end of this frame, after its chance to present, so its effect
    // is looked for in the next one. The answer is set back first, so that only one change is
    // reported.
    RunFrame(0.05);
    GetRecordingScreen().resolutionChanges = false;
    PlayerEventLog().clear();
    RunFrame(0.05);
    EXPECT_EQ(CountEvent("device:PresentFrame"), 1);
    // EndFrame, the projection reset and the present stand next to each other, as in a device that
    // presents at the end of the frame.
    EXPECT_EQ(PositionOf("device:PresentFrame"), PositionOf("device:EndFrame") + 2);
}

TEST_F(PlayerLoopTest, BatchModeClearsTheIntermediateRenderersInsteadOfRenderingAndPresents)
{
    WarmUp();
    RunFrame(0.05, true, true);
    EXPECT_EQ(CountEvent("rendering:ClearAllCameraIntermediateRenderers"), 1);
    // The delayed calls of the rendering step still run in batch mode, directly after the clearing
    // that replaces the drawing.
    EXPECT_EQ(PositionOf("delayed:32"), PositionOf("rendering:ClearAllCameraIntermediateRenderers") + 1);
    for (const char* absent : {"rendering:RenderCameras", "device:EndFrame", "device:PresentFrame", "hook:40",
                               "screen:SetCursorInsideScreen:1"})
        EXPECT_EQ(CountEvent(absent), 0) << absent;

    // Without rendering, neither the drawing nor the device-dependent steps run.
    PlayerEventLog().clear();
    RunFrame(0.05, true, false);
    for (const char* absent : {"rendering:NotifyBecameInvisible", "rendering:UpdateSkinnedMeshes", "hook:5", "hook:29",
                               "delayed:32", "audio:UpdateVideoTextures"})
        EXPECT_EQ(CountEvent(absent), 0) << absent;
}

TEST_F(PlayerLoopTest, TheFrameEndsWithAnEmptyGUIQueueAndCollectsTheTemporaryTextures)
{
    WarmUp();
    TempTexturePool& pool = *GetTempTexturePool();
    const int poolFrame = pool.GetFrameNumber();
    GetGUIEventManager().QueueEvent(InputEvent());
    RunFrame(0.05);
    EXPECT_EQ(GetGUIEventManager().GetEventCount(), 0);
    EXPECT_EQ(pool.GetFrameNumber(), poolFrame + 1);

    // The frame's collection keeps a texture free for 15 frames and destroys it in the 16th.
    RenderTexture* texture = pool.GetTemporary(8, 8, 0, 0, kTempTextureCreateLazily, 0, 1);
    // The ID is taken while the texture is alive; the last lookup happens after its destruction,
    // when the pointer may no longer be used.
    const int textureID = texture->GetInstanceID();
    pool.ReleaseTemporary(texture);
    // 14 collections by hand and the one in the next frame make 15, so the texture is still found.
    // The frame after that brings the 16th and destroys it.
    for (int frame = 0; frame < 14; ++frame)
        pool.GarbageCollect(100);
    RunFrame(0.05);
    EXPECT_NE(FindInstanceIDInMap(textureID), nullptr);
    RunFrame(0.05);
    EXPECT_EQ(FindInstanceIDInMap(textureID), nullptr);
}

TEST_F(PlayerLoopTest, TheCursorIsInsideTheScreenOnlyWithinItsPixels)
{
    struct Case
    {
        float x, y;
        bool inside;
    };
    // Both edges count as inside, so 640,480 is accepted on a 640 by 480 screen. Each outside row
    // breaks the limit on one axis only: below zero, just past the height, or past the width.
    for (const Case& c : {Case{0, 0, true}, Case{640, 480, true}, Case{-0.5f, 10, false}, Case{10, 480.5f, false},
                          Case{641, 0, false}})
    {
        m_Input->mousePosition = Vector2f(c.x, c.y);
        // Called directly, without a frame, so the position set above is what gets judged.
        UpdateCursorInsideScreen();
        EXPECT_EQ(GetRecordingScreen().GetCursorInsideScreen(), c.inside) << c.x << "," << c.y;
    }
}

TEST_F(PlayerLoopTest, AStereoscopicScreenDrawsTheGUIForEachEye)
{
    struct StereoScreen : RecordingScreenManager
    {
        bool IsStereoscopic() const override { return true; }
    };
    // The fixture's screen goes first, and the new factory must be in place before
    // CreateScreenManager uses it. TearDown later releases this screen and resets the factory.
    // GetRecordingScreen does not refer to the new screen, so the test leaves it alone.
    ReleaseScreenManager();
    SetScreenManagerFactory([]() -> ScreenManager* { return new StereoScreen(); });
    CreateScreenManager();
    // Releasing the old screen logged its deletion, which does not belong to the drawing checked
    // below.
    PlayerEventLog().clear();
    RenderAllCameras(true);
    // hook:40 runs twice, each time with the sRGB write switched off and on around it. The target
    // moves to eye 1 between the passes and returns to 0 after the second, while the cameras and
    // hook:13 run only once.
    const Events expected = {"rendering:RenderOffscreenCameras", "rendering:RenderCameras", "device:BeginFrame",
                             "hook:13", "device:SetSRGBWrite:0", "hook:40", "device:SetSRGBWrite:1",
                             "device:SetStereoTarget:1", "device:SetSRGBWrite:0", "hook:40", "device:SetSRGBWrite:1",
                             "device:SetStereoTarget:0", "device:WaitAllGeometryJobs", "device:EndFrame",
                             "device:SetInvertProjectionMatrix:0", "device:PresentFrame"};
    EXPECT_EQ(PlayerEventLog(), expected);
}

