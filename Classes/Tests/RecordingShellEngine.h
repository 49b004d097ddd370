#pragma once
#include <map>
#include <string>
#include <vector>
#include "Classes/ShellEngine.h"

// A player that records what the shell asks of it. Its player-loop step does what the real one
// does towards the shell: the application-events phase, then the device's present step.
class RecordingShellEngine : public ShellEngine
{
public:
    void PassCommandLine(int argc, char** argv) override;
    void InitializeManagedRuntime(const std::string& managedFolder) override;
    bool InitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder) override;
    void ApplyAllowedAutorotation() override { calls.push_back("ApplyAllowedAutorotation"); }
    int GetDefaultScreenOrientation() override { return defaultScreenOrientation; }
    void RequestOrientation(int orientation) override { calls.push_back("RequestOrientation " + std::to_string(orientation)); }
    bool InitializeGfxDevice() override;
    bool InitEngineGraphics() override;
    void StartInput() override { calls.push_back("StartInput"); }
    void StopInput() override { calls.push_back("StopInput"); }
    void LoadFirstScene() override { calls.push_back("LoadFirstScene"); }
    void UpdateInput() override { ++inputSteps; }
    void PlayerLoop() override;
    bool IsQuitRequested() override { return quitRequested; }
    bool Cleanup(bool forceQuit) override;
    void Shutdown(bool cleanupResult) override;
    void SetFocus(bool focused) override { calls.push_back(focused ? "SetFocus true" : "SetFocus false"); }
    void SetPause(int state) override;
    int GetPause() override { return pause; }
    int GetBackgroundBehavior() override { return backgroundBehavior; }
    int GetTargetFrameRate() override { return targetFrameRate; }
    int GetTargetResolution() override { return targetResolution; }
    int GetAccelerometerFrequency() override { return accelerometerFrequency; }
    bool GetUseOSAutorotation() override { return useOSAutorotation; }
    void FinishRendering() override { ++finishRenderings; }
    void SendMessageToActiveObjects(const char* message, bool value) override;
    void InvokeManagedStaticMethod(const char* className, const char* methodName) override;
    std::vector<int> GetGraphicsAPIs() override { return graphicsAPIs; }
    // Input: every key name gets a code of its own on first use; joystick axes and key states are
    // kept as "J/A" → value and name → pressed.
    void SetJoystickAxis(int joystick, int axis, float value) override;
    int KeyCodeForName(const char* name) override;
    void SetKeyState(int keyCode, bool pressed) override;
    void Touches(int phase, const plat::TouchList& touches) override;
    // The display chain: "MainSurfaceRecreated", and "DisableRenderBuffers" with the number of
    // displays the manager still holds at that moment.
    void MainSurfaceRecreated(RenderSurfaceBase* color, RenderSurfaceBase* depth) override { calls.push_back("MainSurfaceRecreated"); }
    void DisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;

    // Every call but the per-frame ones, in order.
    std::vector<std::string> calls;
    // What scripts received: "OnApplicationPause true" ...
    std::vector<std::string> messages;
    int frames = 0;
    int inputSteps = 0;
    int pause = 0;
    int backgroundBehavior = 0;
    int targetFrameRate = 60;
    int accelerometerFrequency = 60;
    bool useOSAutorotation = true;
    int finishRenderings = 0;
    int targetResolution = 0;
    int defaultScreenOrientation = -1;
    // The build settings' graphics APIs (empty: OpenGL ES 2 alone).
    std::vector<int> graphicsAPIs;
    bool engineStarts = true;
    bool gfxDeviceStarts = true;
    bool graphicsStarts = true;
    bool quitRequested = false;
    std::map<std::string, float> joystickAxes;
    std::map<std::string, bool> keys;
    std::vector<std::string> keyNames;
    // "<phase> x,y" per touch.
    std::vector<std::string> touches;
    // Whether the "res:" handler was mounted when the player started.
    bool resourcesMountedAtStart = false;
};

// Exit statuses the shell asked for, in order (the process goes on).
std::vector<int>& RecordedShellExits();
void RecordShellExit(int status);
