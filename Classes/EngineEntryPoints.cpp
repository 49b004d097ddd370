/*
 * Connects the shell and the engine through free functions, many of which forward to the current
 * ShellEngine and do nothing or return a default when there is none. Start-up comes in stages:
 * OrlenStartEngine sets up the managed runtime, files and non-graphics engine, OrlenStartGraphics
 * the device and input, and OrlenLoadFirstScene the first scene. OrlenRunFrame then runs one loop
 * pass per call and shuts down when a quit was requested. Pauses, memory warnings, display changes
 * and advertisement events are only flagged in g_ShellEvents, and OrlenDeliverShellEvents later
 * clears the flags and notifies the engine.
 */
#include "Classes/EngineEntryPoints.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <sys/utsname.h>
#include "Classes/DisplayManager.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/GameControllerInput.h"
#include "Classes/MotionSensors.h"
#include "Classes/OrlenAppController.h"
#include "Classes/ShellEngine.h"
#include "Classes/ShellState.h"
#include "Platform/Shell/DeviceDescription.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/DisplayConnection.h"
#include "Platform/Shell/Md5.h"
#include "Platform/Shell/ShellKeyboard.h"
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/UrlOpener.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Player/Loop/PlayerPauseState.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Player/Services/RenderingPlugins.h"
#include "Runtime/iOS/AssetCatalogFileSystemHandler.h"
#include "Runtime/iOS/PlatformUtilities.h"
#include "Runtime/iOS/Preferences.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/iOS/SensorInput.h"
#include "Runtime/iOS/TouchInput.h"

namespace
{
// Owned here although the file system uses it: OrlenStartEngine creates and mounts it,
// OrlenShutdown unmounts and deletes it.
AssetCatalogFileSystemHandler* g_ResourceHandler = nullptr;

// Flags, not counters: two banner loads between deliveries reach the scripts as one event.
struct ShellEventFlags
{
    bool displaysChanged = false;
    bool bannerClicked = false;
    bool bannerLoaded = false;
    bool bannerFailed = false;
    bool interstitialLoaded = false;
    bool willPause = false;
    bool willResume = false;
    bool memoryWarning = false;
};
ShellEventFlags g_ShellEvents;

// The flag is cleared before the caller acts on it, so the same event raised again by a handler
// survives until the next delivery.
bool TakeShellEventFlag(bool& flag)
{
    const bool set = flag;
    flag = false;
    return set;
}

// Callers return right after this, so they do not depend on the exit call never coming back.
void FailShellStartUp(const char* message)
{
    PrintfConsole("   %s\n", message);
    OrlenShellExit(1);
}
}

void OrlenPassCommandLine(int argc, char** argv)
{
    if (ShellEngine* engine = GetShellEngine())
        engine->PassCommandLine(argc, argv);
}

void OrlenStartEngine(const char* bundlePath)
{
    ShellEngine* engine = GetShellEngine();
    if (engine == nullptr)
        return;
    const std::string dataFolder = AppendPathName(bundlePath, "Data");
    const std::string managedFolder = AppendPathName(dataFolder, "Managed");
    engine->InitializeManagedRuntime(managedFolder);

    // Mounted before the engine initialises, so that paths with this prefix can already be
    // resolved during that step.
    g_ResourceHandler = new AssetCatalogFileSystemHandler("res:");
    GetFileSystem().Mount(g_ResourceHandler);

    if (!engine->InitEngineNoGraphics(dataFolder, bundlePath))
    {
        FailShellStartUp("engine intialization failed");
        return;
    }

    // The allowed rotations are applied before a start orientation is requested. A setting that
    // maps to the unknown orientation requests none.
    engine->ApplyAllowedAutorotation();
    const ScreenOrientation orientation = ScreenOrientationForSetting(engine->GetDefaultScreenOrientation());
    if (orientation != kOrientationUnknown)
        engine->RequestOrientation(orientation);
}

void OrlenStartGraphics()
{
    ShellEngine* engine = GetShellEngine();
    if (engine == nullptr)
        return;
    // The main display's rendering size from the player settings' target resolution; the device's
    // context set-up then initialises the main display's rendering.
    int width = 0, height = 0;
    // Both stay 0 when the setting has no size rule, and that 0 by 0 request is still passed on.
    OrlenRequestedRenderSize(&width, &height);
    OrlenRequestRenderingResolution(unsigned(width), unsigned(height));
    if (!engine->InitializeGfxDevice())
    {
        FailShellStartUp("gfx device intialization failed");
        return;
    }
    // The controller's callback falls between the two steps: the device exists by then, but the
    // engine's graphics are not yet initialised.
    if (OrlenAppController* controller = GetOrlenAppController())
        controller->CallbackGfxInited();
    if (!engine->InitEngineGraphics())
    {
        FailShellStartUp("gfx intialization failed");
        return;
    }
    // The input state is reset right after the sensors start.
    OrlenStartMotionSensors();
    engine->StartInput();
}

void OrlenLoadFirstScene()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (ShellEngine* engine = GetShellEngine())
        engine->LoadFirstScene();
}

void OrlenRunFrame()
{
    ORLEN_ASSERT_MAIN_THREAD();
    ShellEngine* engine = GetShellEngine();
    if (engine == nullptr)
        return;
    engine->PlayerLoop();
    // Tested after the loop pass, so the frame in which quitting was requested still completes.
    // The exit code is 0 here and 1 for a failed start-up.
    if (engine->IsQuitRequested())
    {
        OrlenShutdown();
        OrlenShellExit(0);
    }
}

void OrlenShutdown()
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (g_ResourceHandler != nullptr)
    {
        // Unmounting comes before the delete, or the file system would keep a pointer to freed
        // memory. Resetting the pointer makes a second call skip this block.
        GetFileSystem().Unmount(g_ResourceHandler);
        delete g_ResourceHandler;
        g_ResourceHandler = nullptr;
    }
    // Cleanup runs first, as the argument, and Shutdown receives its result.
    if (ShellEngine* engine = GetShellEngine())
        engine->Shutdown(engine->Cleanup(true));
}

void OrlenSetFocus(bool focused)
{
    if (ShellEngine* engine = GetShellEngine())
        engine->SetFocus(focused);
}

void OrlenSetPaused(bool paused)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (ShellEngine* engine = GetShellEngine())
        engine->SetPause(paused ? kPlayerPausedByApplication : kPlayerRunning);
    // Runs on pausing and resuming alike, and also when there is no engine.
    SynchronizePrefs();
}

bool OrlenQueryPaused()
{
    ShellEngine* engine = GetShellEngine();
    // Only a pause set by the application counts. Any other pause value gives false here, although
    // OrlenUpdateInput stops for everything except running.
    return engine != nullptr && engine->GetPause() == kPlayerPausedByApplication;
}

void OrlenFlagWillPause() { g_ShellEvents.willPause = true; }
void OrlenFlagWillResume() { g_ShellEvents.willResume = true; }
void OrlenFlagDisplaysChanged() { g_ShellEvents.displaysChanged = true; }
void OrlenFlagMemoryWarning() { g_ShellEvents.memoryWarning = true; }
void OrlenSetBannerClickedFlag() { g_ShellEvents.bannerClicked = true; }
void OrlenSetBannerLoadedFlag() { g_ShellEvents.bannerLoaded = true; }
void OrlenSetBannerFailedFlag() { g_ShellEvents.bannerFailed = true; }
void OrlenSetInterstitialLoadedFlag() { g_ShellEvents.interstitialLoaded = true; }
void OrlenBannerWasClicked() { OrlenSetBannerClickedFlag(); }
void OrlenBannerWasLoaded() { OrlenSetBannerLoadedFlag(); }
void OrlenBannerFailedToLoad() { OrlenSetBannerFailedFlag(); }
void OrlenInterstitialWasLoaded() { OrlenSetInterstitialLoadedFlag(); }

int OrlenBackgroundBehavior()
{
    ShellEngine* engine = GetShellEngine();
    return engine != nullptr ? engine->GetBackgroundBehavior() : 0;
}

void OrlenStopMovie() { OrlenFinishCurrentMovie(); }

void OrlenSetLogSink(OrlenLogSink sink) { SetConsoleHook(sink); }

void OrlenDeliverShellEvents()
{
    ORLEN_ASSERT_MAIN_THREAD();
    ShellEngine* engine = GetShellEngine();
    // Returning before any flag is taken keeps pending events until an engine exists.
    if (engine == nullptr)
        return;
    if (TakeShellEventFlag(g_ShellEvents.displaysChanged))
        engine->InvokeManagedStaticMethod("Display", "FireDisplaysUpdated");
    // The advertisement wrappers' events (nothing in the shell makes a banner or an interstitial).
    if (TakeShellEventFlag(g_ShellEvents.bannerClicked))
        engine->InvokeManagedStaticMethod("ADBannerView", "FireBannerWasClicked");
    if (TakeShellEventFlag(g_ShellEvents.bannerLoaded))
        engine->InvokeManagedStaticMethod("ADBannerView", "FireBannerWasLoaded");
    if (TakeShellEventFlag(g_ShellEvents.bannerFailed))
        engine->InvokeManagedStaticMethod("ADBannerView", "FireBannerFailedToLoad");
    if (TakeShellEventFlag(g_ShellEvents.interstitialLoaded))
        engine->InvokeManagedStaticMethod("ADInterstitialAd", "FireInterstitialWasLoaded");
    // Pause is delivered before resume whatever order the flags were raised in. If both are
    // pending, scripts see true and then false, and so end up resumed.
    if (TakeShellEventFlag(g_ShellEvents.willPause))
        engine->SendMessageToActiveObjects("OnApplicationPause", true);
    if (TakeShellEventFlag(g_ShellEvents.willResume))
        engine->SendMessageToActiveObjects("OnApplicationPause", false);
    // The system's memory warning: the engine's low-memory flag, for whoever frees caches on it.
    if (TakeShellEventFlag(g_ShellEvents.memoryWarning))
        OnLowMemoryWarning();
}

// The caller's array must have room for capacity entries. With a build list of 16, 5, 8 and a
// capacity of 2, only 16 and 5 are read; 5 has no match, so the result is Metal alone and the 8 is
// never reached.
int OrlenGetRenderingAPIList(int capacity, int* apis)
{
    ShellEngine* engine = GetShellEngine();
    int count = 0;
    if (engine != nullptr)
    {
        // The first `capacity` entries of the build list are read; values of other APIs among
        // them are skipped and still count.
        const std::vector<int> listed = engine->GetGraphicsAPIs();
        // A negative capacity is raised to 0 before the conversion, because as a size_t it would
        // become huge and remove the limit.
        const size_t read = std::min(listed.size(), size_t(std::max(capacity, 0)));
        for (size_t i = 0; i < read; ++i)
        {
            const int api = listed[i];
            // 0 marks a value without a shell counterpart, which the next test leaves out.
            const int shellAPI = api == 16 ? plat::apiMetal : api == 11 ? plat::apiOpenGLES3 : api == 8 ? plat::apiOpenGLES2 : 0;
            if (shellAPI != 0)
                apis[count++] = shellAPI;
        }
    }
    // Covers a missing engine, an empty list and a list without a usable entry, so a caller with
    // room gets at least one API. With a capacity of 0 the array is not touched and the count is
    // 0.
    if (count == 0 && capacity > 0)
    {
        apis[0] = plat::apiOpenGLES2;
        count = 1;
    }
    return count;
}

int OrlenQueryRenderingAPI() { return plat::OrlenSelectedRenderingAPI(); }

void OrlenStartFrameOnDisplaySurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The engine's surface is set before the displays start their frames.
    if (ShellEngine* engine = GetShellEngine())
        engine->StartFrameOnSurface(color, depth);
    OrlenStartDisplayFrames();
}

void OrlenMainSurfaceRecreated(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (ShellEngine* engine = GetShellEngine())
        engine->MainSurfaceRecreated(color, depth);
}

void OrlenSetActiveRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (ShellEngine* engine = GetShellEngine())
        engine->SetActiveRenderTarget(color, depth);
}

void OrlenDisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (ShellEngine* engine = GetShellEngine())
        engine->DisableRenderBuffers(color, depth);
}

int OrlenTargetFrameRate()
{
    ShellEngine* engine = GetShellEngine();
    const int rate = engine != nullptr ? engine->GetTargetFrameRate() : 0;
    // The result always lies between 1 and 60: 0 or a negative rate gives 30, 45 stays 45, and 120
    // becomes 60.
    if (rate <= 0)
        return 30;
    return rate > 60 ? 60 : rate;
}

void OrlenUpdateInput()
{
    ORLEN_ASSERT_MAIN_THREAD();
    ShellEngine* engine = GetShellEngine();
    // While the player is paused the whole step is skipped, so motion and controllers are not
    // reported either.
    if (engine == nullptr || engine->GetPause() != kPlayerRunning)
        return;
    // Motion is reported ahead of the engine's input update so that this update can already use
    // the new values.
    OrlenReportMotion();
    engine->UpdateInput();
    // The controllers are polled at the end of the engine's input step.
    OrlenReportGameControllers();
}

void OrlenSetJoystickAxis(int joystick, int axis, float value)
{
    if (ShellEngine* engine = GetShellEngine())
        engine->SetJoystickAxis(joystick, axis, value);
}

int OrlenKeyCodeForName(const char* name)
{
    ShellEngine* engine = GetShellEngine();
    // 0 is also the answer for a null name or a missing engine, so it cannot tell those cases
    // apart.
    return engine != nullptr && name != nullptr ? engine->KeyCodeForName(name) : 0;
}

void OrlenSetKeyState(int keyCode, bool pressed)
{
    if (ShellEngine* engine = GetShellEngine())
        engine->SetKeyState(keyCode, pressed);
}

namespace
{
// Without an engine touches are dropped, not queued, so a moved or ended touch may later arrive
// whose beginning the engine never saw.
void ForwardShellTouches(plat::Touch::Phase phase, const plat::TouchList& touches)
{
    if (ShellEngine* engine = GetShellEngine())
        engine->Touches(phase, touches);
}
}

void OrlenTouchesBegan(const plat::TouchList& touches) { ForwardShellTouches(plat::Touch::kBegan, touches); }
void OrlenTouchesMoved(const plat::TouchList& touches) { ForwardShellTouches(plat::Touch::kMoved, touches); }
void OrlenTouchesEnded(const plat::TouchList& touches) { ForwardShellTouches(plat::Touch::kEnded, touches); }
void OrlenTouchesCancelled(const plat::TouchList& touches) { ForwardShellTouches(plat::Touch::kCancelled, touches); }

// The sensor entry points go directly to the input stores and need no engine. Acceleration is
// pushed as a sample with its timestamp; the other readings are stored without one.
void OrlenDidAccelerate(float x, float y, float z, double timestamp) { PushAccelerationSample(x, y, z, timestamp); }
void OrlenSetGyroRotationRate(float x, float y, float z) { StoreGyroRotationRate(x, y, z); }
void OrlenSetGyroRotationRateUnbiased(float x, float y, float z) { StoreGyroRotationRateUnbiased(x, y, z); }
void OrlenSetUserAcceleration(float x, float y, float z) { StoreUserAcceleration(x, y, z); }
void OrlenSetGravity(float x, float y, float z) { StoreGravity(x, y, z); }
void OrlenSetAttitude(float x, float y, float z, float w) { StoreAttitude(x, y, z, w); }

void OrlenFlagKeyboardShow() { plat::FlagKeyboardShow(); }

void OrlenShowPendingKeyboard() { plat::ShowPendingKeyboard(); }

void OrlenRegisterTouchView(const std::shared_ptr<plat::View>& view, int mode) { RegisterTouchView(view, mode); }

void OrlenUnregisterTouchView(const plat::View* view) { UnregisterTouchView(view); }

void OrlenCommitFrame() {}

int OrlenTargetResolution()
{
    ShellEngine* engine = GetShellEngine();
    return engine != nullptr ? engine->GetTargetResolution() : 0;
}

int OrlenAccelerometerFrequency()
{
    ShellEngine* engine = GetShellEngine();
    return engine != nullptr ? engine->GetAccelerometerFrequency() : 0;
}

bool OrlenUseOSAutorotation()
{
    ShellEngine* engine = GetShellEngine();
    // Without an engine the answer is true, unlike the neighbouring queries, which fall back to 0.
    return engine == nullptr || engine->GetUseOSAutorotation();
}

void OrlenFinishRendering()
{
    if (ShellEngine* engine = GetShellEngine())
        engine->FinishRendering();
}

const char* OrlenLaunchStoryboardName() { return GetLaunchStoryboardName(); }

int OrlenIsIOSPlatform() { return 1; }

// The digest parameter is really a pointer, so the caller must supply 16 writable bytes. The
// result is always 1.
int OrlenComputeMD5(const void* data, size_t length, uint8_t digest[16])
{
    plat::ComputeMd5(data, length, digest);
    return 1;
}

// Yields 0 by 0 for any setting without a rule. Scaled sizes are cut to whole pixels, not rounded.
void RequestedRenderSizeFor(int targetResolution, int generation, int screenWidth, int screenHeight, int* width, int* height)
{
    int w = 0, h = 0;
    switch (targetResolution)
    {
        case 3:
        {
            // On a 1536 by 2048 screen generation 8 gets 921 by 1228 (from 921.6 by 1228.8), and
            // the others get 1152 by 1536.
            const float scale = generation == 8 ? 0.6f : 0.75f;
            w = static_cast<int>(static_cast<float>(screenWidth) * scale);
            h = static_cast<int>(static_cast<float>(screenHeight) * scale);
            break;
        }
        // Only generation 8 is scaled here; for other generations the size stays 0 by 0. A 1536 by
        // 2048 screen gives 1228 by 1638.
        case 4:
            if (generation == 8)
            {
                w = static_cast<int>(static_cast<float>(screenWidth) * 0.8f);
                h = static_cast<int>(static_cast<float>(screenHeight) * 0.8f);
            }
            break;
        // The fixed sizes ignore the screen and are always taller than wide.
        case 5: w = 320; h = 480; break;
        case 6: w = 640; h = 960; break;
        case 7: w = 768; h = 1024; break;
        default: break;
    }
    *width = w;
    *height = h;
}

void OrlenRequestedRenderSize(int* width, int* height)
{
    // Setting, generation and screen size are read anew on each call, while the calculation itself
    // works on plain numbers alone.
    const plat::ScreenPixelSize screen = plat::GetMainScreenPixelSize();
    RequestedRenderSizeFor(OrlenTargetResolution(), OrlenDeviceGeneration(), screen.width, screen.height, width, height);
}

const char* OrlenGetDeviceModel() { return OrlenDeviceModel(); }
const char* OrlenGetDeviceUniqueIdentifier() { return OrlenDeviceUniqueIdentifier(); }
const char* OrlenGetSystemName() { return OrlenSystemName(); }
const char* OrlenGetSystemVersion() { return OrlenSystemVersion(); }

const char* GetDeviceDescription()
{
    // The returned pointer refers to this static string, and every call rewrites it, so callers
    // must copy the text if they want to keep it.
    static std::string description;
    const char* name = OrlenSystemName();
    const char* version = OrlenSystemVersion();
    // Null parts become empty text, because building a std::string from a null pointer is
    // undefined. The space is always there: two null parts give a single space.
    description = std::string(name != nullptr ? name : "") + " " + (version != nullptr ? version : "");
    return description.c_str();
}

const char* GetDeviceArchitecture()
{
    static std::string architecture;
    // Filled on the first call and left unchanged afterwards, so the returned pointer stays valid.
    // Neither branch below stores an empty string, which is why emptiness can mark the value as
    // not yet read.
    if (architecture.empty())
    {
        utsname names{};
        architecture = (uname(&names) == 0 && names.machine[0] != '\0') ? names.machine : "UNKNOWN";
    }
    return architecture.c_str();
}

void OrlenRegisterRenderingPlugin(void (*deviceEvent)(void*, int32_t, int32_t), void (*renderEvent)(int32_t))
{
    RenderingPluginDesc desc;
    desc.deviceEventCallback = deviceEvent;
    desc.renderEventCallback = renderEvent;
    RegisterRenderingPlugin(nullptr, desc);
}

void OrlenOpenURL(const char* url)
{
    // A null address is ignored, so the opener is only called with an actual string.
    if (url != nullptr)
        plat::OpenURL(url);
}
