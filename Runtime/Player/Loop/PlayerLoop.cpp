/*
 * Runs one frame of the player: time, input, fixed steps, behaviour updates, module updates,
 * rendering, present and end-of-frame upkeep, in that order. PlayerLoop drives the phases, and
 * most engine modules join in through hook slots that it calls at set points. Optional services
 * are looked up when needed and skipped when absent. Three flags carry state between calls:
 * whether the loop is running, whether a rendered frame still waits for its present, and whether a
 * present step has run since the last reset. Timings build up in one shared record until a present
 * clears it.
 */
#include "Runtime/Player/Loop/PlayerLoop.h"
#include <cmath>
#include "Platform/Shell/HttpTransport.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Camera/Core/CameraStandaloneRender.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/IAudio.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/DelayedCalls/DelayedCallManager.h"
#include "Runtime/Core/ObjectModel/GameObjects/BehaviourManager.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Files/Streams/WebStream.h"
#include "Runtime/Player/Input/GUIEventManager.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loop/Messages/SendMessageQueue.h"
#include "Runtime/Player/Loop/PlayerGfxDevice.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Player/Loop/PlayerLoopTimings.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Player/Services/ScreenshotScene.h"

namespace
{
bool gPlayerLoopActive = false;
// Set by RenderAllCameras and cleared by a present or a reset. On devices that don't present at
// the end of the frame, the next PlayerLoop reads it to decide whether there is something to show.
bool gFrameRenderedNotPresented = false;
// While false, PlayerPresentIfPending presents even on a device that otherwise presents at the
// start of the next frame.
bool gPresentedOnce = false;
constinit PlayerLoopTimings gPlayerLoopTimings;

// Adds the ticks between its construction and destruction to one field of the frame's timings.
class PlayerLoopTimingSpan
{
public:
    explicit PlayerLoopTimingSpan(uint64_t& field) : m_Field(field), m_Start(plat::GetMonotonicTicks()) {}
    // Adds rather than assigns, so a field timed in several places, such as directorTicks in each
    // fixed step and again in the update phase, holds their sum.
    ~PlayerLoopTimingSpan() { m_Field += plat::GetMonotonicTicks() - m_Start; }
    PlayerLoopTimingSpan(const PlayerLoopTimingSpan&) = delete;
    PlayerLoopTimingSpan& operator=(const PlayerLoopTimingSpan&) = delete;

private:
    uint64_t& m_Field;
    uint64_t m_Start;
};

// Clears the loop-active flag on every return after it was taken.
class PlayerLoopActiveScope
{
public:
    PlayerLoopActiveScope() { gPlayerLoopActive = true; }
    ~PlayerLoopActiveScope() { gPlayerLoopActive = false; }
    PlayerLoopActiveScope(const PlayerLoopActiveScope&) = delete;
    PlayerLoopActiveScope& operator=(const PlayerLoopActiveScope&) = delete;
};

void CallLoopHook(PlayerLoopHookSlot slot)
{
    // Hooks are called by slot, so this file needs no direct dependency on the modules behind
    // them.
    GetPlayerLoopHooks().Call(slot);
}

// The mode selects which point of the frame is being served; without a manager the call does
// nothing.
void UpdateDelayedCalls(int mode)
{
    PlayerLoopTimingSpan span(gPlayerLoopTimings.delayedCallTicks);
    if (DelayedCallManager* delayedCalls = GetDelayedCallManagerPtr())
        delayedCalls->Update(mode);
}

// A device that exists and is not lost.
bool IsGfxDeviceValid()
{
    IPlayerGfxDevice* device = GetIPlayerGfxDevice();
    return device != nullptr && device->IsValidState();
}

void NetworkManagersUpdate()
{
    for (int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        if (GameManager* manager = GetManagerFromSlot(slot))
            manager->NetworkUpdate();
    }
}

// Runs as many fixed steps as the time manager grants. If StepFixedTime returns true three times
// and then false, the body runs three times and the recorded count is 3; without a time manager it
// is 0.
void RunFixedSteps(TimeManager* time)
{
    int steps = 0;
    while (time != nullptr && time->StepFixedTime())
    {
        CallLoopHook(kDirectorFixedStepHook);
        // Once per frame, before the first step only; a frame without fixed steps leaves the
        // interpolation as it is.
        if (steps == 0)
            CallLoopHook(kPhysicsResetInterpolationHook);
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
        {
            // Fixed behaviours run before the physics of the same step, so what they change is in
            // place when physics runs. Delayed calls come after it and see its result.
            PlayerLoopTimingSpan span(gPlayerLoopTimings.fixedBehaviourTicks);
            GetFixedBehaviourManager().Update();
            CallLoopHook(kDirectorStage0Hook);
        }
        {
            PlayerLoopTimingSpan span(gPlayerLoopTimings.directorTicks);
            CallLoopHook(kDirectorUpdateHook);
        }
        {
            PlayerLoopTimingSpan span(gPlayerLoopTimings.physicsTicks);
            CallLoopHook(kPhysicsFixedUpdateHook);
            CallLoopHook(kPhysics2DFixedUpdateHook);
        }
        CallLoopHook(kDirectorStage1Hook);
        UpdateDelayedCalls(DelayedCallManager::kRunFixedStep);
        ++steps;
    }
    // Assigned, not added: a frame without steps writes 0 over the previous count.
    gPlayerLoopTimings.fixedStepCount = steps;
}

// Order matters here: mouse events, behaviours, delayed calls, director, networking, then late
// behaviours. Late behaviours therefore see what the earlier steps of this frame have done.
void RunUpdatePhase()
{
    CallLoopHook(kGUIInputEventsHook);
    BuildSettings* buildSettings = GetBuildSettingsPtr();
    IPlayerScripting* scripting = GetIPlayerScripting();
    // Mouse events go to scripts only when the build settings say that some script uses them.
    if (buildSettings != nullptr && buildSettings->usesOnMouseEvents && scripting != nullptr)
        scripting->SendMouseEvents();
    CallLoopHook(kAfterMouseEventsHook);
    CallLoopHook(kSpeedTreeWindHook);
    {
        PlayerLoopTimingSpan span(gPlayerLoopTimings.behaviourTicks);
        GetBehaviourManager().Update();
        CallLoopHook(kDirectorStage2Hook);
    }
    UpdateDelayedCalls(DelayedCallManager::kRunUpdate);
    CallLoopHook(kAfterFirstDelayedUpdateHook);
    {
        PlayerLoopTimingSpan span(gPlayerLoopTimings.directorTicks);
        CallLoopHook(kDirectorStage3Hook);
        CallLoopHook(kDirectorUpdateHook);
        CallLoopHook(kDirectorStage4Hook);
    }
    NetworkManagersUpdate();
    if (scripting != nullptr && scripting->HasNetworkStaticUpdate())
        scripting->NetworkStaticUpdate();
    CallLoopHook(kParticlesBeginUpdateHook);
    {
        // Adds to the same field as the first behaviour pass, so behaviourTicks covers update and
        // late update together with the hooks inside both spans.
        PlayerLoopTimingSpan span(gPlayerLoopTimings.behaviourTicks);
        GetLateBehaviourManager().Update();
        CallLoopHook(kUIUpdateCanvasRectsHook);
        CallLoopHook(kUIScreenSpaceCameraUpdateHook);
        CallLoopHook(kUIWillRenderCanvasesHook);
        CallLoopHook(kLateUpdateExtraHook);
        CallLoopHook(kLateUpdateLastExtraHook);
        CallLoopHook(kDirectorStage5Hook);
    }
    // A second pass in the same mode as the one after the behaviours, this time after the late
    // behaviours have run.
    UpdateDelayedCalls(DelayedCallManager::kRunUpdate);
}

void RunModuleSteps(bool performRendering)
{
    IAudio* audio = GetIAudio();
    if (audio != nullptr)
        audio->Update();
    CallLoopHook(kAfterAudioUpdateHook);
    // Validity is asked anew before each device-dependent step of this function instead of being
    // kept from the first answer, so a device lost in between is noticed.
    if (performRendering && IsGfxDeviceValid())
        CallLoopHook(kPhysicsFrameEndHook);
    CallLoopHook(kParticlesEndUpdateHook);
    IPlayerRendering* rendering = GetIPlayerRendering();
    if (rendering != nullptr)
        rendering->UpdateProceduralMaterials();
    if (ISceneRendering* sceneRendering = GetISceneRendering())
        sceneRendering->UpdateAllRenderers();
    CallLoopHook(kGIUpdateHook);
    {
        PlayerLoopTimingSpan span(gPlayerLoopTimings.skinningTicks);
        if (performRendering && IsGfxDeviceValid() && rendering != nullptr)
            rendering->UpdateSkinnedMeshes();
    }
    // Comes after both behaviour passes, so methods called by native messages run once this
    // frame's update and late update are done. The queue is created here if nothing has used it
    // yet.
    DeliverQueuedMessages(*GetSendMessageQueue());
    GetUpdateManager().Update();
    if (performRendering && IsGfxDeviceValid())
    {
        if (audio != nullptr)
            audio->UpdateVideoTextures();
        CallLoopHook(kDirectorStage6Hook);
    }
    CallLoopHook(kUIWorldSpaceCanvasHook);
    ExecuteOneJobQueueJob();
    CallLoopHook(kUIScreenSpaceCameraRenderHook);
}
} // namespace

PlayerLoopTimings& GetPlayerLoopTimings()
{
    return gPlayerLoopTimings;
}

void PlayerLoop(bool batchMode, bool performRendering)
{
    TimeManager* time = GetTimeManagerPtr();
    if (time != nullptr)
        time->Update();
    CallLoopHook(kAfterTimeUpdateFirstHook);
    CallLoopHook(kAfterTimeUpdateHook);

    // Must come before the scope below is made: a nested call that returned through the scope's
    // destructor would clear the flag while the outer call is still running.
    if (gPlayerLoopActive)
    {
        ErrorString("PlayerLoop called recursively!");
        return;
    }
    PlayerLoopActiveScope active;
    CallLoopHook(kLoopEnteredHook);

    IPlayerGfxDevice* device = GetIPlayerGfxDevice();
    // HandleInvalidState is asked only when the device reports itself lost. If it answers true,
    // the frame goes on; otherwise the frame ends here and the scope clears the active flag.
    if (device != nullptr && !device->IsValidState() && !device->HandleInvalidState())
    {
        LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
        return;
    }
    // No device counts as presenting at the end. A false value therefore implies a device, which
    // is why the block below uses the pointer without a null check.
    const bool presentsAtEnd = device == nullptr || device->PresentsAtEndOfFrame();
    CallLoopHook(kAfterPresentModeHook);
    if (!batchMode)
        UpdateCursorInsideScreen();
    if (!presentsAtEnd)
    {
        // Shows the frame that the previous pass rendered, if there is one. The statistics are
        // cleared only after that present.
        if (!batchMode && gFrameRenderedNotPresented)
            PlayerPresentFrame();
        device->ResetFrameStats();
    }

    // The platform's downloads make progress here, on the main thread, so the web streams and the
    // waits polled later in the frame see what arrived.
    plat::PumpHttpTransfers();
    WebStream::UpdateWebStreams();
    GetPreloadManager().UpdatePreloading();
    IPlayerRendering* rendering = GetIPlayerRendering();
    if (performRendering && rendering != nullptr)
        rendering->NotifyBecameInvisible();
    if (TempTexturePool* pool = GetTempTexturePool())
        pool->GarbageCollect(15);
    CallLoopHook(kTextFrameStartHook);
    CallLoopHook(kUIUpdateCanvasRectsHook);
    // Input comes before the delayed calls, fixed steps and updates, so all of them work with this
    // frame's state.
    if (InputManager* input = GetInputManagerPtr())
        input->ProcessInput();
    UpdateDelayedCalls(DelayedCallManager::kRunFrameStart);
    // A tiny scale counts as zero: 0.0000005 calls the hook, 0.001 does not. The absolute value
    // treats small negative scales the same way.
    if (time != nullptr && std::fabs(time->GetTimeScale()) <= 1e-6f)
        CallLoopHook(kPhysicsZeroTimeScaleHook);
    if (IPlayerPlatform* platform = GetIPlayerPlatform())
        platform->ProcessPendingApplicationEvents();
    ExecuteMainThreadTasks();
    CallLoopHook(kDirectorPrepareFrameHook);

    RunFixedSteps(time);
    CallLoopHook(kPhysicsUpdateHook);
    CallLoopHook(kPhysics2DUpdateHook);

    RunUpdatePhase();
    RunModuleSteps(performRendering);

    if (performRendering)
    {
        PlayerLoopTimingSpan span(gPlayerLoopTimings.renderTicks);
        if (!batchMode)
            RenderAllCameras(false);
        else if (rendering != nullptr)
            rendering->ClearAllCameraIntermediateRenderers();
        // Runs after the cameras but before EndFrame, while the device frame that RenderAllCameras
        // made sure of is still open. Batch mode gets these calls too, though it draws and
        // presents nothing.
        RunEndOfFrameDelayedCalls();
        if (!batchMode)
        {
            if (device != nullptr)
                device->EndFrame();
            PlayerPresentIfPending(presentsAtEnd);
        }
    }

    if (rendering != nullptr)
        rendering->ClearIntermediateRenderers();
    ScreenManager* screen = GetScreenManagerPtr();
    // A changed resolution drops any frame still waiting for its present and makes the next
    // rendered frame present at its end, as at start-up.
    if (screen != nullptr && screen->UpdateResolution())
        ResetPlayerPresentState();
    // Ends the input frame only now, after every step of the loop that may read this frame's
    // input.
    if (InputManager* input = GetInputManagerPtr())
        input->EndFrame();
    GetGUIEventManager().Clear();
    if (IPlayerShaders* shaders = GetIPlayerShaders())
        shaders->FinalizePendingShaders();
    GetMemoryManager().FrameMaintenance(false);
    if (IPlayerPlatform* platform = GetIPlayerPlatform())
        platform->GameCenterQueueStep();
    if (device != nullptr)
    {
        device->DynamicVBOFrameEnd();
        // Devices that present at the end have shown the frame by now; the others keep their
        // statistics until the next frame's start.
        if (presentsAtEnd)
            device->ResetFrameStats();
    }
}

// Draws off-screen cameras, probes, cameras, overlays and GUI. With presentNow it also ends and
// presents the frame itself; otherwise the caller must do both, as PlayerLoop does.
void RenderAllCameras(bool presentNow)
{
    IPlayerGfxDevice* device = GetIPlayerGfxDevice();
    // Repeats until the device reports itself valid, because a successful HandleInvalidState is
    // checked again before drawing. A refusal returns with nothing drawn and the pending flag
    // untouched.
    while (device != nullptr && !device->IsValidState())
    {
        if (!device->HandleInvalidState())
        {
            LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    if (IPlayerRendering* rendering = GetIPlayerRendering())
    {
        rendering->RenderOffscreenCameras();
        // Probes see this frame's off-screen targets before the cameras read their cubes.
        if (ReflectionProbes* probes = GetReflectionProbes())
            probes->Update();
        rendering->RenderCameras();
    }
    // A frame may already be open at this point, so one is begun only when none is. The overlays
    // and GUI below then draw inside it.
    if (device != nullptr && !device->IsInsideFrame())
        device->BeginFrame();
    CallLoopHook(kUIRenderOverlaysHook);
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen != nullptr && screen->IsStereoscopic() && device != nullptr)
    {
        // In stereo the GUI is drawn once per eye. The target goes back to 0 afterwards, so later
        // drawing, and the first pass of the next frame, don't stay on eye 1.
        RenderGUIPass();
        device->SetStereoTarget(1);
        RenderGUIPass();
        device->SetStereoTarget(0);
    }
    else
    {
        RenderGUIPass();
    }
    // Geometry jobs must be finished before the frame counts as rendered and can be ended.
    if (device != nullptr)
        device->WaitAllGeometryJobs();
    gFrameRenderedNotPresented = true;
    if (presentNow && device != nullptr)
    {
        device->EndFrame();
        device->SetInvertProjectionMatrix(false);
        device->PresentFrame();
        // Already shown, so the next PlayerLoop must not present it again. Unlike
        // PlayerPresentFrame, this path leaves the timings alone.
        gFrameRenderedNotPresented = false;
    }
}

// Draws the GUI with sRGB writing off and then restores the earlier setting, so the pass doesn't
// change how later drawing is written.
void RenderGUIPass()
{
    IPlayerGfxDevice* device = GetIPlayerGfxDevice();
    const bool sRGBWrite = device != nullptr && device->GetSRGBWrite();
    if (device != nullptr)
        device->SetSRGBWrite(false);
    CallLoopHook(kGUIRepaintHook);
    if (device != nullptr)
        device->SetSRGBWrite(sRGBWrite);
}

void RunEndOfFrameDelayedCalls()
{
    UpdateDelayedCalls(DelayedCallManager::kRunEndOfFrame);
    CallLoopHook(kAfterEndOfFrameCallsHook);
}

// Without a device nothing is shown, but the pending flag and the timings are still cleared.
void PlayerPresentFrame()
{
    if (IPlayerGfxDevice* device = GetIPlayerGfxDevice())
    {
        device->SetInvertProjectionMatrix(false);
        device->PresentFrame();
    }
    gFrameRenderedNotPresented = false;
    // When called from PlayerLoop's render block, the render span is still open. It adds its ticks
    // after this clear, so they count towards the new record.
    gPlayerLoopTimings = PlayerLoopTimings();
}

// On a device that doesn't present at the end, the first frame is shown here. The second only
// stays pending, and the third PlayerLoop call shows it at its start.
void PlayerPresentIfPending(bool presentsAtEnd)
{
    if (presentsAtEnd || !gPresentedOnce)
        PlayerPresentFrame();
    gPresentedOnce = true;
}

void UpdateCursorInsideScreen()
{
    ScreenManager* screen = GetScreenManagerPtr();
    InputManager* input = GetInputManagerPtr();
    // With either manager missing, the screen keeps its last answer.
    if (screen == nullptr || input == nullptr)
        return;
    const float x = input->mousePosition.x;
    const float y = input->mousePosition.y;
    // Both edges count as inside: on a screen 1920 wide, x = 1920 is inside and 1920.5 is not.
    // PlayerLoop calls this before ProcessInput, so the position is the one left by earlier input.
    const bool inside = x >= 0.0f && y >= 0.0f && x <= static_cast<float>(screen->GetWidth()) &&
                        y <= static_cast<float>(screen->GetHeight());
    screen->SetCursorInsideScreen(inside);
}

// Returns both present flags to their start values; the loop-active flag and the timings are not
// touched.
void ResetPlayerPresentState()
{
    gFrameRenderedNotPresented = false;
    gPresentedOnce = false;
}
