#pragma once
#include <string>
#include <vector>

#include "Platform/Shell/Touch.h"

struct RenderSurfaceBase;
namespace plat
{
class DisplayConnection;
}

// What the shell needs of the player: start-up, one frame, pause, focus, quit and shutdown. The
// program that links the player installs an implementation before the shell starts; the shell
// never sees the engine's objects. Main thread only.
class ShellEngine
{
public:
    virtual ~ShellEngine() = default;

    // Records the main thread, starts memory and the file system once, stores the command line.
    virtual void PassCommandLine(int argc, char** argv) = 0;
    // The managed runtime with its configuration and assemblies in the managed folder.
    virtual void InitializeManagedRuntime(const std::string& managedFolder) = 0;
    // The player without graphics; false when it could not start.
    virtual bool InitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder) = 0;
    // The screen manager takes the allowed auto-rotation orientations from the player settings.
    virtual void ApplyAllowedAutorotation() = 0;
    // The player settings' defaultScreenOrientation (0 to 4).
    virtual int GetDefaultScreenOrientation() = 0;
    // Asks the screen manager for an orientation (1 to 4, 5 auto-rotation).
    virtual void RequestOrientation(int orientation) = 0;
    // The graphics device for the selected rendering API; false when none could be made.
    virtual bool InitializeGfxDevice() = 0;
    virtual bool InitEngineGraphics() = 0;
    // Starts the motion sensors and resets the input state and touch table.
    virtual void StartInput() = 0;
    virtual void StopInput() = 0;
    // Loads the first scene, then the device begins its frame statistics.
    virtual void LoadFirstScene() = 0;
    // Reports the motion-sensor values and takes the touch table's per-frame step.
    virtual void UpdateInput() = 0;
    // One player-loop step with rendering. Its application-events phase calls
    // OrlenDeliverShellEvents, and its device present step OrlenPresentCallback.
    virtual void PlayerLoop() = 0;
    // The input manager's quit flag, set when a script asked the application to quit.
    virtual bool IsQuitRequested() = 0;
    // Player clean-up (pause state 2, "OnApplicationQuit", shutdown callbacks, preferences
    // synchronised) and its answer; then the engine's final shutdown with that answer.
    virtual bool Cleanup(bool forceQuit) = 0;
    virtual void Shutdown(bool cleanupResult) = 0;
    virtual void SetFocus(bool focused) = 0;
    // 0 running, 2 paused; audio and time follow.
    virtual void SetPause(int state) = 0;
    virtual int GetPause() = 0;
    virtual int GetBackgroundBehavior() = 0;
    virtual int GetTargetFrameRate() = 0;
    virtual int GetTargetResolution() = 0;
    virtual int GetAccelerometerFrequency() = 0;
    // The player settings' switch for animated rotations.
    virtual bool GetUseOSAutorotation() { return true; }
    // The device finishes every rendering command given so far (before the interface turns).
    virtual void FinishRendering() {}
    // Sends the message with the flag to every active game object at once.
    virtual void SendMessageToActiveObjects(const char* message, bool value) = 0;
    // Invokes a static method of a managed class by name.
    virtual void InvokeManagedStaticMethod(const char* className, const char* methodName) = 0;

    // Game-controller input: joystick axes and key states by code, codes by key name (0 for none).
    // Each has an empty default: an engine without an input manager takes none.
    virtual void SetJoystickAxis(int joystick, int axis, float value) {}
    virtual int KeyCodeForName(const char* name) { return 0; }
    virtual void SetKeyState(int keyCode, bool pressed) {}
    // The touches of the main view, one phase at a time, as the platform reports them.
    virtual void Touches(int phase, const plat::TouchList& touches) {}

    // The display chain. Each has an empty default: an engine without a graphics device needs none.
    // The build settings' graphics APIs in the engine's numbering (8 OpenGL ES 2, 11 OpenGL ES 3,
    // 16 Metal).
    virtual std::vector<int> GetGraphicsAPIs() { return {}; }
    // The main display's connection, before the device is created: the device's context set-up
    // initialises its rendering and its present step calls OrlenPresentCallback.
    virtual void AttachMainDisplay(plat::DisplayConnection* connection) {}
    // The pair becomes the device's back buffer.
    virtual void StartFrameOnSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth) {}
    // The main surface's buffers changed: the pair is registered with the device (not bound), the
    // screen takes the colour surface's size and the pair becomes the device's render target.
    virtual void MainSurfaceRecreated(RenderSurfaceBase* color, RenderSurfaceBase* depth) {}
    // The pair becomes the device's active render target (one colour surface, mip 0, no face).
    virtual void SetActiveRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth) {}
    // A display goes: the GPU finishes and every camera that renders into either buffer goes back
    // to the back buffer.
    virtual void DisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth) {}
    // The displays that exist now, as the handles the engine hands back (the screens).
    virtual void RecreateDisplayList(const std::vector<const void*>& displays) {}
};

// Null until installed; the shell's entry points do nothing without one.
void SetShellEngine(ShellEngine* engine);
ShellEngine* GetShellEngine();
