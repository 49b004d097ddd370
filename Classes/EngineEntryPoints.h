#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Shell/Touch.h"

struct RenderSurfaceBase;

// The flat functions through which the shell starts, steps, pauses and stops the engine, over the
// installed ShellEngine. Main thread only.

void OrlenPassCommandLine(int argc, char** argv);
// The data folder is the bundle path joined with "Data", the managed folder that joined with
// "Managed"; the "res:" handler is mounted before the player starts. A player that cannot start
// prints "   engine intialization failed" and ends the process with status 1.
void OrlenStartEngine(const char* bundlePath);
void OrlenStartGraphics();
void OrlenLoadFirstScene();
// One player-loop step; afterwards a script's quit request shuts down and ends with status 0.
void OrlenRunFrame();
void OrlenShutdown();
void OrlenSetFocus(bool focused);
// Pause state 2 or 0, then the user defaults are synchronised.
void OrlenSetPaused(bool paused);
bool OrlenQueryPaused();
void OrlenFlagWillPause();
void OrlenFlagWillResume();
// The system warned of low memory: the next shell-event step sets the engine's low-memory flag.
void OrlenFlagMemoryWarning();
// The advertisement events, each a flag that the next shell-event step turns into its scripting
// class's static event method (set by the banner and interstitial wrappers through the four
// entry points).
void OrlenSetBannerClickedFlag();
void OrlenSetBannerLoadedFlag();
void OrlenSetBannerFailedFlag();
void OrlenSetInterstitialLoadedFlag();
void OrlenBannerWasClicked();
void OrlenBannerWasLoaded();
void OrlenBannerFailedToLoad();
void OrlenInterstitialWasLoaded();
void OrlenFlagDisplaysChanged();
int OrlenBackgroundBehavior();
// Ends the full-screen movie, if one plays (nothing in this system starts one).
void OrlenStopMovie();
// Every console line goes to the sink first; a zero answer swallows it.
using OrlenLogSink = int (*)(int channel, const char* format, va_list args);
void OrlenSetLogSink(OrlenLogSink sink);
// The player loop's application-events phase: each set flag's event, cleared as it is delivered.
void OrlenDeliverShellEvents();
// The build settings' graphics APIs as rendering APIs (16 → 4, 11 → 3, 8 → 2, others skipped), at
// most capacity of them; OpenGL ES 2 alone when none is left.
int OrlenGetRenderingAPIList(int capacity, int* apis);
int OrlenQueryRenderingAPI();
// Frame start on a surface: the device's back buffer becomes the pair (through the engine), then
// every display starts its frame.
void OrlenStartFrameOnDisplaySurface(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// After the main surface's buffers changed: registers the pair with the device, sets the screen
// size to the colour surface's and makes the pair the render target.
void OrlenMainSurfaceRecreated(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Makes the pair the device's active render target.
void OrlenSetActiveRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Before a display's buffers are freed: the GPU finishes, and cameras rendering into either buffer
// render into the back buffer again.
void OrlenDisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Not positive → 30; above 60 → 60.
int OrlenTargetFrameRate();
// Nothing while the engine is paused; else the sensors and touches take their frame step.
void OrlenUpdateInput();
// Only the Metal device has a command buffer to commit; it is never chosen here.
void OrlenCommitFrame();
int OrlenTargetResolution();
int OrlenAccelerometerFrequency();
// Whether rotations are animated (the player settings' useOSAutorotation).
bool OrlenUseOSAutorotation();
// The device finishes what it was given to render.
void OrlenFinishRendering();
const char* OrlenLaunchStoryboardName();
int OrlenIsIOSPlatform();
// MD5 of the bytes into the 16-byte digest; answers 1.
int OrlenComputeMD5(const void* data, size_t length, uint8_t digest[16]);

// The render size the player settings ask for (0 × 0: the native size).
void OrlenRequestedRenderSize(int* width, int* height);
void RequestedRenderSizeFor(int targetResolution, int generation, int screenWidth, int screenHeight, int* width, int* height);

// Device texts of the engine's own.
const char* OrlenGetDeviceModel();
const char* OrlenGetDeviceUniqueIdentifier();
const char* OrlenGetSystemName();
const char* OrlenGetSystemVersion();
// "<system name> <system version>".
const char* GetDeviceDescription();
// The local CPU architecture's name; "UNKNOWN" when the system gives none.
const char* GetDeviceArchitecture();

// Registers a native rendering plugin: its device-event and render-event functions, nothing else.
void OrlenRegisterRenderingPlugin(void (*deviceEvent)(void* nativeDevice, int32_t renderer, int32_t event),
                                  void (*renderEvent)(int32_t eventId));

// The motion sensors' reports to the engine's sensor input (SensorInput.h): a sample of the
// accelerometer (from its queue's thread), the latest rotation rates, gravity, user acceleration
// and attitude.
void OrlenDidAccelerate(float x, float y, float z, double timestamp);
void OrlenSetGyroRotationRate(float x, float y, float z);
void OrlenSetGyroRotationRateUnbiased(float x, float y, float z);
void OrlenSetUserAcceleration(float x, float y, float z);
void OrlenSetGravity(float x, float y, float z);
void OrlenSetAttitude(float x, float y, float z, float w);

// Game-controller input of the input manager.
void OrlenSetJoystickAxis(int joystick, int axis, float value);
int OrlenKeyCodeForName(const char* name);
void OrlenSetKeyState(int keyCode, bool pressed);
// The main view's touches: to the engine's touch input.
void OrlenTouchesBegan(const plat::TouchList& touches);
void OrlenTouchesMoved(const plat::TouchList& touches);
void OrlenTouchesEnded(const plat::TouchList& touches);
void OrlenTouchesCancelled(const plat::TouchList& touches);
// A script keyboard asks to be shown; the next repaint's OrlenShowPendingKeyboard shows it.
void OrlenFlagKeyboardShow();
void OrlenShowPendingKeyboard();
// Views whose touches the engine drops (mode 0) or locates in the main view (mode 1).
void OrlenRegisterTouchView(const std::shared_ptr<plat::View>& view, int mode);
void OrlenUnregisterTouchView(const plat::View* view);

// Hands the URL to the system's browser or mail program (http, https and mailto only).
void OrlenOpenURL(const char* url);
