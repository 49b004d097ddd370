#pragma once
#include <vector>
#include "Platform/Shell/TouchScript.h"
#include <memory>
#include <string>
#include "Classes/ShellEngine.h"
#include "Runtime/Player/Executable/FrameTimingReport.h"
#include "Runtime/Player/Executable/FixedStepClock.h"
#include "Runtime/Player/Executable/PlayerDeviceBridge.h"
#include "Runtime/Player/Executable/PlayerProgram.h"

class GLESDisplayGlue;
class GfxDevice;

// The player under the app shell: each ShellEngine step is the player's own (start-up, frames,
// pause, focus, shutdown), the graphics device is the OpenGL ES device on the shell's display
// surfaces. Main thread only.
class PlayerShellEngine : public ShellEngine
{
public:
    struct Options
    {
        // After this many frames the shell's run loop stops and the app terminates; -1 never.
        int frames = -1;
        // Where the screenshot service writes the last frame (with frames set) as PNG.
        std::string screenshotPath;
        // After the first frame this build index replaces the first scene; -1 none.
        int level = -1;
        // After the first frame, the start-up check's seam report.
        bool reportSeams = false;
        // At the end, the last presented frame's draw counters.
        bool reportFrameStats = false;
        // Every frame finished by the GPU before the next, and at the end the frame-time report.
        bool reportTimings = false;
        // At the end, before the shutdown, what the process holds (PlayerMemoryReport.h).
        bool reportMemory = false;
        // Fingers on the app's window, frame by frame, before each frame's input step.
        std::vector<plat::TouchScriptEvent> touches;
        // Each frame advances game time by one frame at the target frame rate, scene loads finish
        // before the frame after they are asked for, and the sound is mixed a frame's worth after
        // each frame (into wavPath when given) instead of in real time.
        bool fixedStep = false;
        std::string wavPath;
        // Frames kept as pictures besides the last one.
        std::vector<PlayerScreenshot> screenshots;
        // The device's creation flags in place of the usual ones (GfxClientCreationFlags); -1 keeps
        // the usual, the device created directly.
        int gfxClientFlags = -1;
    };
    explicit PlayerShellEngine(const Options& options);
    ~PlayerShellEngine() override;

    void PassCommandLine(int argc, char** argv) override;
    void InitializeManagedRuntime(const std::string& managedFolder) override;
    bool InitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationFolder) override;
    void ApplyAllowedAutorotation() override;
    int GetDefaultScreenOrientation() override;
    void RequestOrientation(int orientation) override;
    bool InitializeGfxDevice() override;
    bool InitEngineGraphics() override;
    void StartInput() override;
    void StopInput() override;
    void LoadFirstScene() override;
    void UpdateInput() override;
    void Touches(int phase, const plat::TouchList& touches) override;
    void PlayerLoop() override;
    bool IsQuitRequested() override;
    bool Cleanup(bool forceQuit) override;
    void Shutdown(bool cleanupResult) override;
    void SetFocus(bool focused) override;
    void SetPause(int state) override;
    int GetPause() override;
    int GetBackgroundBehavior() override;
    int GetTargetFrameRate() override;
    int GetTargetResolution() override;
    int GetAccelerometerFrequency() override;
    bool GetUseOSAutorotation() override;
    void FinishRendering() override;
    void SendMessageToActiveObjects(const char* message, bool value) override;
    void InvokeManagedStaticMethod(const char* className, const char* methodName) override;
    // Game controllers into the input manager (nothing before it exists).
    void SetJoystickAxis(int joystick, int axis, float value) override;
    int KeyCodeForName(const char* name) override;
    void SetKeyState(int keyCode, bool pressed) override;

    std::vector<int> GetGraphicsAPIs() override;
    void AttachMainDisplay(plat::DisplayConnection* connection) override;
    void StartFrameOnSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void MainSurfaceRecreated(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void SetActiveRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void DisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void RecreateDisplayList(const std::vector<const void*>& displays) override;

    int GetFrameCount() const { return m_Frames; }
    int GetDisplayListCount() const { return m_DisplayListCount; }
    // The fingers the next touch event's full set starts from.
    size_t GetLiveTouchCount() const { return m_LiveTouches.size(); }

private:
    void ReleaseGraphics();
    // The fixed step's work before a frame (the clock, pending loads) and after it (the sound).
    void BeginFixedStepFrame();
    void EndFixedStepFrame();
    // Asks the screenshot service for the next frame's names, all of them from one read-back.
    void RequestScreenshotsOfNextFrame();
    // After the frame: a request its present did not take is withdrawn.
    void WithdrawScreenshotNotTaken();
    // Says once, at start-up, when a run in real time has no sound device to play on.
    void ReportMissingSoundDevice();
    void ReportScreenshots();

    Options m_Options;
    plat::TouchScriptPlayer m_TouchScript;
    FrameTimingReport m_Timings;
    plat::DisplayConnection* m_MainDisplay = nullptr;
    // The fingers down on the shell's views that the touch pool holds: every event's touches join,
    // ended and cancelled ones leave.
    plat::TouchList m_LiveTouches;
    std::unique_ptr<GLESDisplayGlue> m_DisplayGlue;
    GfxDevice* m_Device = nullptr;
    // The last frame's screenshot was asked of the screenshot service.
    bool m_ScreenshotRequested = false;
    int m_Frames = 0;
    int m_DisplayListCount = 0;
    FixedStepClock m_Clock;
    // The frame just played placed a screenshot request, with the last frame's picture in it.
    bool m_ScreenshotAskedOfThisFrame = false;
    bool m_LastFrameShotAsked = false;
    // The last frame's picture was asked for and that frame not presented: the next one is asked.
    bool m_LastFrameShotWaiting = false;
};

