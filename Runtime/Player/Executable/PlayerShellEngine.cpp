#include "Runtime/Player/Executable/PlayerShellEngine.h"
#include "Runtime/Player/Executable/PlayerScripting.h"
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_set>
#include "Classes/DisplayManager.h"
#include "Classes/OrlenAppController.h"
#include "Platform/Shell/DisplayConnection.h"
#include "Platform/Shell/GLContext.h"
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Files/Scenes/BuildSettings.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include "Runtime/GfxDevice/opengles/DisplayGlueGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptObjects/ManagedDisplayList.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Player/Executable/PlayerDeviceBridge.h"
#include "Runtime/Player/Executable/PlayerMemoryReport.h"
#include "Runtime/Player/Executable/PlayerProgram.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"
#include "Runtime/Player/Services/Screenshot.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/KeyCodes.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerLoopTimings.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Player/Settings/PlayerSettings.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/TouchInput.h"

namespace
{
// The frame's step timings for the statistics the device hands the shell at present.
void CopyPlayerLoopTimings(plat::OrlenFrameStats& record)
{
    const PlayerLoopTimings& timings = GetPlayerLoopTimings();
    record.fixedBehaviourTicks = timings.fixedBehaviourTicks;
    record.physicsTicks = timings.physicsTicks;
    record.behaviourTicks = timings.behaviourTicks;
    record.delayedCallTicks = timings.delayedCallTicks;
    record.skinningTicks = timings.skinningTicks;
    record.directorTicks = timings.directorTicks;
    record.renderTicks = timings.renderTicks;
    record.fixedStepCount = timings.fixedStepCount;
}

// The statistics of the frame presented last, kept for the end-of-run report.
plat::OrlenFrameStats s_LastPresentedStats;
void PresentAndKeepStats(const plat::OrlenFrameStats* stats)
{
    s_LastPresentedStats = *stats;
    OrlenPresentCallback(stats);
}
} // namespace

PlayerShellEngine::PlayerShellEngine(const Options& options) : m_Options(options), m_TouchScript(options.touches)
{
    // Chosen before the audio manager starts the kit: with the fixed step the mix is taken a frame
    // at a time; in real time the device plays it, and a WAV file gets what it was handed.
    if (m_Options.fixedStep)
        FMOD_Kit_SetDefaultOutput(m_Options.wavPath.empty() ? FMOD_OUTPUTTYPE_NOSOUND_NRT : FMOD_OUTPUTTYPE_WAVWRITER_NRT,
                                  m_Options.wavPath.c_str());
    else if (!m_Options.wavPath.empty())
        FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, m_Options.wavPath.c_str());
}

PlayerShellEngine::~PlayerShellEngine()
{
    ReleaseGraphics();
    DecomposePlayer(PlayerSeamStage::kScripting);
    DecomposePlayer(PlayerSeamStage::kRuntime);
}

void PlayerShellEngine::PassCommandLine(int argc, char** argv)
{
    PlayerInitRuntime();
    // Interface slots are set on the main thread, which the runtime's start names.
    ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartShell});
    SetupCommandLine(argc, argv);
}

void PlayerShellEngine::InitializeManagedRuntime(const std::string& managedFolder)
{
    if (StartPlayerManagedRuntime(managedFolder))
        ComposePlayer(PlayerSeamStage::kScripting, PlayerCompositionContext{kPlayerStartShell});
}

void PlayerShellEngine::StartInput()
{
    InitInputState();
}

void PlayerShellEngine::StopInput()
{
    ShutdownInputState();
}

void PlayerShellEngine::UpdateInput()
{
    // The script's touches of this frame reach the engine as the window's touches do.
    if (!m_TouchScript.IsFinished())
        if (OrlenAppController* app = GetOrlenAppController(); app != nullptr && app->GetWindow())
            m_TouchScript.DeliverFrame(*app->GetWindow(), m_Frames + 1, plat::MonotonicTicksToSeconds(plat::GetMonotonicTicks()));
    UpdateTouchFrame();
}

void PlayerShellEngine::Touches(int, const plat::TouchList& touches)
{
    std::unordered_set<const plat::Touch*> joined;
    joined.reserve(m_LiveTouches.size() + touches.size());
    for (const std::shared_ptr<plat::Touch>& touch : m_LiveTouches)
        joined.insert(touch.get());
    for (const std::shared_ptr<plat::Touch>& touch : touches)
        if (joined.insert(touch.get()).second)
            m_LiveTouches.push_back(touch);
    ProcessTouches(touches, m_LiveTouches);
    // Ended and cancelled fingers leave, and so do those the pool has no slot for (it was full, or
    // their view's touches are dropped): only a pooled touch is looked for in a later event's set,
    // and a finger left out joins again with its next event. So the set stays within the pool's
    // size, and an event costs the same however many fingers came before it in the frame.
    std::erase_if(m_LiveTouches, [](const std::shared_ptr<plat::Touch>& touch) {
        return touch->GetPhase() == plat::Touch::kEnded || touch->GetPhase() == plat::Touch::kCancelled ||
               !IsTouchInPool(touch.get());
    });
}

bool PlayerShellEngine::InitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder)
{
    return PlayerInitEngineNoGraphics(dataFolder.c_str(), applicationFolder.c_str());
}

void PlayerShellEngine::ApplyAllowedAutorotation()
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        ApplyAllowedOrientationsFromSettings(*screen);
}

int PlayerShellEngine::GetDefaultScreenOrientation()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->m_DefaultScreenOrientation : 4;
}

void PlayerShellEngine::RequestOrientation(int orientation)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestOrientation(orientation);
}

bool PlayerShellEngine::InitializeGfxDevice()
{
    // The glue exists before the device: the device's context set-up initialises the main
    // display's rendering through it, and its present step goes to the shell.
    m_DisplayGlue = std::make_unique<GLESDisplayGlue>();
    m_DisplayGlue->SetMainDisplay(m_MainDisplay);
    m_DisplayGlue->SetPresentCallback(&PresentAndKeepStats);
    m_DisplayGlue->SetFrameTimingsSource(&CopyPlayerLoopTimings);
    m_DisplayGlue->SetScreenshotHandlers(&IsScreenshotPending, &CaptureScreenshotFromFrame);
    ComposePlayer(PlayerSeamStage::kDisplays, PlayerCompositionContext{kPlayerStartShell});
    if (!::InitializeGfxDevice(plat::OrlenSelectedRenderingAPI(), m_Options.gfxClientFlags))
        return false;
    m_Device = GetGfxDeviceUnchecked();
    ComposePlayer(PlayerSeamStage::kGraphics, PlayerCompositionContext{kPlayerStartShell});
    return true;
}

bool PlayerShellEngine::InitEngineGraphics()
{
    if (!PlayerInitEngineGraphics())
        return false;
    // The time manager is one of the global managers loaded here.
    if (TimeManager* time = GetTimeManagerPtr(); time != nullptr && m_Options.fixedStep)
    {
        time->SetRealtimeClock(&m_Clock);
        time->ResetTime(false);
    }
    ReportMissingSoundDevice();
    return true;
}

void PlayerShellEngine::ReportMissingSoundDevice()
{
    // In real time the sound goes to the device; without one the audio manager falls back to the
    // output that discards the mix, and the run would be silent without a word.
    FMOD::System* system = GetFMODSystem();
    int output = FMOD_OUTPUTTYPE_AUTODETECT;
    if (m_Options.fixedStep || system == nullptr || system->getOutput(&output) != FMOD_OK || output != FMOD_OUTPUTTYPE_NOSOUND)
        return;
    if (m_Options.wavPath.empty())
        PrintfConsole("No audio device: the run is silent\n");
    else
        PrintfConsole("No audio device: the run is silent, and -wav has nothing to copy (%s is not written)\n", m_Options.wavPath.c_str());
}

void PlayerShellEngine::LoadFirstScene()
{
    PlayerLoadFirstScene();
    if (m_Device != nullptr)
        m_Device->BeginFrameStats();
}

void PlayerShellEngine::BeginFixedStepFrame()
{
    m_Clock.Advance(1.0 / ClampedTargetFrameRate());
    // A load asked for in the last frame is done before this one, however long it takes.
    PreloadManager& preload = GetPreloadManager();
    if (preload.IsLoadingOrQueued())
        preload.WaitForAll();
}

void PlayerShellEngine::EndFixedStepFrame()
{
    FMOD::System* system = GetFMODSystem();
    if (system == nullptr)
        return;
    int sampleRate = 0;
    system->getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (sampleRate > 0)
        system->mixFrames(unsigned(sampleRate / ClampedTargetFrameRate()));
}

void PlayerShellEngine::RequestScreenshotsOfNextFrame()
{
    const int frame = m_Frames + 1;
    std::vector<std::string> paths;
    for (const PlayerScreenshot& screenshot : m_Options.screenshots)
        if (screenshot.frame == frame)
            paths.push_back(screenshot.path);
    // The last frame's picture is the last presented one's: asked for again while its frame went
    // unpresented (the shell's first, with one frame to play).
    m_LastFrameShotAsked = !m_Options.screenshotPath.empty() &&
                           ((m_Options.frames >= 0 && frame == m_Options.frames) || m_LastFrameShotWaiting);
    if (m_LastFrameShotAsked)
    {
        paths.push_back(m_Options.screenshotPath);
        m_ScreenshotRequested = true;
    }
    if (paths.empty())
        return;
    for (const std::string& path : paths)
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    // The service keeps one request: every name of the frame goes into it, written from the one
    // read-back the present step takes.
    RequestScreenshot(paths, 1);
    m_ScreenshotAskedOfThisFrame = true;
}

void PlayerShellEngine::WithdrawScreenshotNotTaken()
{
    if (!m_ScreenshotAskedOfThisFrame)
        return;
    m_ScreenshotAskedOfThisFrame = false;
    // Behind a threaded client the worker presents the frame later; once it has caught up, the
    // frame was presented or never will be.
    if (IsScreenshotPending() && m_Device != nullptr)
        m_Device->FinishRendering();
    // A frame the shell rendered without presenting it (into a new surface) leaves the request
    // behind: a later frame would take it and show itself under this frame's names.
    m_LastFrameShotWaiting = m_LastFrameShotAsked && IsScreenshotPending();
    if (IsScreenshotPending())
        RequestScreenshot(nullptr, 0);
}

void PlayerShellEngine::ReportScreenshots()
{
    for (const PlayerScreenshot& screenshot : m_Options.screenshots)
    {
        // Each frame played was asked for its names, and its files removed first.
        std::error_code ignored;
        if (screenshot.frame <= m_Frames && std::filesystem::is_regular_file(screenshot.path, ignored))
            PrintfConsole("Frame %d written to %s\n", screenshot.frame, screenshot.path.c_str());
        else
            PrintfConsole("No frame was written to %s\n", screenshot.path.c_str());
    }
}

void PlayerShellEngine::PlayerLoop()
{
    if (m_Options.fixedStep)
        BeginFixedStepFrame();
    // The frame's pictures (the last one's too) are captured by the shell's present step at its
    // end, and written by the service's writer thread, which the player's shutdown waits for.
    RequestScreenshotsOfNextFrame();
    ::PlayerLoop(false, true);
    ++m_Frames;
    WithdrawScreenshotNotTaken();
    if (m_Options.fixedStep)
        EndFixedStepFrame();
    if (m_Options.reportTimings)
    {
        // The main thread's own work, before it waits for the GPU (and a client's worker).
        const double mainThreadSeconds = plat::GetCurrentThreadCPUSeconds();
        if (m_Device != nullptr)
            m_Device->FinishRendering();
        m_Timings.FrameEnded(plat::GetMonotonicTicks(), mainThreadSeconds);
    }
    // The start-up check, once everything the first frame needs has started.
    if (m_Frames == 1 && m_Options.reportSeams)
        ReportPlayerSeams();
    if (m_Frames == 1 && m_Options.level >= 0)
        LoadPlayerProgramLevel(m_Options.level);
    if (m_Options.frames >= 0 && m_Frames >= m_Options.frames)
        plat::RunLoop::Main().Stop();
}

bool PlayerShellEngine::IsQuitRequested()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->quitRequested != 0;
}

bool PlayerShellEngine::Cleanup(bool forceQuit)
{
    PrintfConsole("Player ran %d frames\n", m_Frames);
    if (m_Options.reportFrameStats)
    {
        const plat::OrlenFrameStats& stats = s_LastPresentedStats;
        PrintfConsole("Last frame: %d draw calls, %d batches, %d vertices, %d dynamic batches of %d objects, %d static batches of %d objects\n",
                      stats.drawCalls, stats.batches, stats.vertices, stats.dynamicBatches, stats.dynamicBatchedObjects, stats.staticBatches,
                      stats.staticBatchedObjects);
    }
    if (m_Options.reportTimings)
        m_Timings.Print();
    if (m_Options.reportMemory)
        PrintPlayerMemoryReport();
    return PlayerCleanup(forceQuit);
}

void PlayerShellEngine::Shutdown(bool)
{
    ReportScreenshots();
    if (!m_Options.screenshotPath.empty())
    {
        // The writer has finished (the player's cleanup waits for it): the file is there or not.
        std::error_code ignored;
        if (m_ScreenshotRequested && !IsScreenshotPending() && std::filesystem::is_regular_file(m_Options.screenshotPath, ignored))
            PrintfConsole("Last frame written to %s\n", m_Options.screenshotPath.c_str());
        else
            PrintfConsole("No frame was written to %s\n", m_Options.screenshotPath.c_str());
        // A request the present never took goes with the graphics.
        RequestScreenshot(nullptr, 0);
    }
    ReleaseGraphics();
    // The player's clean-up has shut the runtime down (taking its seams with it).
    DecomposePlayer(PlayerSeamStage::kScripting);
    DecomposePlayer(PlayerSeamStage::kRuntime);
    PlayerCleanupRuntime();
}

void PlayerShellEngine::ReleaseGraphics()
{
    DecomposePlayer(PlayerSeamStage::kGraphics);
    // The displays' buffers and engine surfaces go while the device that made them still exists;
    // the device goes while the displays' contexts and the glue that hands them over still exist,
    // so that it (a client's worker too) releases its objects in its own context, which it then
    // gives up before the displays delete it.
    DisplayManager::ReleaseRendering();
    if (m_Device != nullptr)
    {
        ShutdownGfxDevice();
        m_Device = nullptr;
    }
    DisplayManager::Destroy();
    m_MainDisplay = nullptr;
    m_DisplayGlue.reset();
    DecomposePlayer(PlayerSeamStage::kDisplays);
    plat::ResetRenderingAPISelection();
}

void PlayerShellEngine::SetJoystickAxis(int joystick, int axis, float value)
{
    if (InputManager* input = GetInputManagerPtr())
        input->SetJoystickAxis(joystick, axis, value);
}

int PlayerShellEngine::KeyCodeForName(const char* name) { return StringToKey(name); }

void PlayerShellEngine::SetKeyState(int keyCode, bool pressed)
{
    InputManager* input = GetInputManagerPtr();
    if (input != nullptr && keyCode > 0 && keyCode < kKeyCodeCount)
        input->SetKeyState(keyCode, pressed);
}

void PlayerShellEngine::SetFocus(bool focused) { PlayerSetFocus(focused); }
void PlayerShellEngine::SetPause(int state) { SetPlayerPause(state); }
int PlayerShellEngine::GetPause() { return GetPlayerPause(); }

int PlayerShellEngine::GetBackgroundBehavior()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->m_IosAppInBackgroundBehavior : 0;
}

int PlayerShellEngine::GetTargetFrameRate() { return ::GetTargetFrameRate(); }

int PlayerShellEngine::GetTargetResolution()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->m_TargetResolution : 0;
}

int PlayerShellEngine::GetAccelerometerFrequency()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->m_AccelerometerFrequency : 0;
}

bool PlayerShellEngine::GetUseOSAutorotation()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings == nullptr || settings->m_UseOSAutorotation;
}

void PlayerShellEngine::FinishRendering()
{
    if (m_Device != nullptr)
        m_Device->FinishRendering();
}

void PlayerShellEngine::SendMessageToActiveObjects(const char* message, bool value)
{
    MessageDefinition* definition = nullptr;
    if (std::strcmp(message, "OnApplicationPause") == 0)
        definition = &kOnApplicationPause;
    else if (std::strcmp(message, "OnApplicationFocus") == 0)
        definition = &kOnApplicationFocus;
    if (definition == nullptr)
        return;
    MessageData data = MessageData::FromInt(value ? 1 : 0);
    data.type = kMessageParameterBool;
    SendMessageToAllActiveGameObjects(*definition, &data);
}

void PlayerShellEngine::InvokeManagedStaticMethod(const char* className, const char* methodName)
{
    if (!IsScriptingRuntimeRunning())
        return;
    ScriptingInvocation invocation("OrlenEngine", "OrlenEngine", className, methodName);
    // The scripting API may not have the class: then there is nobody to tell.
    if (invocation.method.method != nullptr)
        invocation.Invoke();
}

std::vector<int> PlayerShellEngine::GetGraphicsAPIs()
{
    std::vector<int> apis;
    if (const BuildSettings* settings = GetBuildSettingsPtr())
        apis.assign(settings->m_GraphicsAPIs.begin(), settings->m_GraphicsAPIs.end());
    return apis;
}

void PlayerShellEngine::AttachMainDisplay(plat::DisplayConnection* connection) { m_MainDisplay = connection; }

void PlayerShellEngine::StartFrameOnSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Cameras measure their pixel rectangle by the device's back buffer, which takes the display
    // surface's size here: the first scene loads before any frame, so its cameras would keep the
    // aspect of an unsized buffer. A size change lets the implicit aspects follow.
    const RenderSurfaceBase* backBuffer = m_Device != nullptr ? m_Device->GetBackBufferColorSurface() : nullptr;
    const int32_t width = backBuffer != nullptr ? backBuffer->width : 0;
    const int32_t height = backBuffer != nullptr ? backBuffer->height : 0;
    {
        RealGfxDeviceAccessScope access;
        OrlenStartFrameOnSurface(color, depth);
    }
    if (backBuffer != nullptr && (backBuffer->width != width || backBuffer->height != height))
    {
        if (CameraRegistry* registry = GetCameraRegistryPtr())
            registry->UpdateImplicitAspects();
    }
}

void PlayerShellEngine::MainSurfaceRecreated(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    {
        RealGfxDeviceAccessScope access;
        OrlenRegisterDefaultSurfaces(color, depth);
    }
    if (color != nullptr)
        SetScreenSize(color->width, color->height);
    SetActiveRenderTarget(color, depth);
}

void PlayerShellEngine::SetActiveRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (m_Device == nullptr || color == nullptr || depth == nullptr)
        return;
    RealGfxDeviceAccessScope access;
    SetRenderTargetsOnDevice(GetRealGfxDevice(), 1, &color, depth, 0, -1, 0);
}

void PlayerShellEngine::DisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The GPU finishes with the buffers before they go; cameras that render into them take the
    // back buffer.
    if (m_Device != nullptr)
        m_Device->FinishRendering();
    RetargetCamerasRenderingInto(color, depth);
}

void PlayerShellEngine::RecreateDisplayList(const std::vector<const void*>& displays)
{
    m_DisplayListCount = int(displays.size());
    RecreateManagedDisplayList(displays);
}
