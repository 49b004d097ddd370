/*
 * Test doubles for the graphics device, rendering, shaders, platform, scripting, audio and screen,
 * which write the commands they receive into one shared event log, with the subsystem as prefix.
 * Because they share the log, a test can check the order of calls across subsystems by comparing
 * one list of strings. Public fields let a test choose the answers the loop gets, such as a lost
 * device or a changed resolution.
 */
#pragma once
#include <string>
#include <vector>
#include "Runtime/Testing/Foundation/RecordingModules.h"
#include "Runtime/Core/Foundation/Registration/IAudio.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Player/Loop/PlayerGfxDevice.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"
#include "Runtime/Player/Loop/ScreenManager.h"

// What the player did, in order: every hook and every call into a subsystem the recorders stand
// in for, as short names ("hook:31", "device:BeginFrame", "delayed:2").
std::vector<std::string>& PlayerEventLog();
// Appends at the end and never clears; a test that wants the events of one frame empties the log
// itself before running it.
void RecordPlayerEvent(const std::string& event);

// Sets every one of the 42 hook slots to a recorder of its number.
void SetRecordingPlayerLoopHooks();
// Undoes SetRecordingPlayerLoopHooks, and also drops a hook that a test put over one of the
// recorders.
void ClearPlayerLoopHooks();

// A clock the test moves by hand.
class ManualClock : public IRealtimeClock
{
public:
    // Starts away from zero and moves only when a test adds to it, so frame lengths do not depend
    // on how fast the machine runs.
    double now = 100.0;
    double GetTimeSinceStartup() override { return now; }
};

// Plays a device whose state is a handful of public fields. Queries such as IsValidState or
// IsInsideFrame answer from these fields and leave no entry, so how often the loop asks does not
// alter the expected lists; the commands do leave one.
class RecordingGfxDevice : public IPlayerGfxDevice
{
public:
    // Set to false to play a lost device. It stays false until the test sets it back or
    // HandleInvalidState runs with recovers set.
    bool valid = true;
    bool recovers = false;          // HandleInvalidState's answer
    // With false, the first frame is presented right after its rendering and later ones at the
    // start of the following frame; a resolution change starts that rule again.
    bool presentsAtEndOfFrame = true;
    // Follows BeginFrame and EndFrame, so the loop can find out whether a frame is still open.
    bool insideFrame = false;
    // Starts as true and follows SetSRGBWrite, which is why a normal frame shows a change to 0
    // before hook:40 and back to 1 after it.
    bool sRGBWrite = true;
    int presentedFixedStepCount = -1; // the timings' step count at the last present

    bool IsRealDeviceThread() override { return true; }
    void AcquireContext() override { RecordPlayerEvent("device:AcquireContext"); }
    void ReleaseContext() override { RecordPlayerEvent("device:ReleaseContext"); }
    void* GetNativeDevice() override { return nullptr; }
    int32_t GetRenderer() override { return 11; }
    void BeforePluginEvent() override { RecordPlayerEvent("device:BeforePluginEvent"); }
    void AfterPluginEvent() override { RecordPlayerEvent("device:AfterPluginEvent"); }
    bool ReadPixelsRGBA32(int, int, int, int, uint8_t*) override { return false; }
    void InvalidateState() override { RecordPlayerEvent("device:InvalidateState"); }

    bool IsValidState() override { return valid; }
    bool HandleInvalidState() override;
    bool PresentsAtEndOfFrame() override { return presentsAtEndOfFrame; }
    bool IsInsideFrame() override { return insideFrame; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void SetInvertProjectionMatrix(bool invert) override;
    void ResetFrameStats() override { RecordPlayerEvent("device:ResetFrameStats"); }
    void DynamicVBOFrameEnd() override { RecordPlayerEvent("device:DynamicVBOFrameEnd"); }
    bool GetSRGBWrite() override { return sRGBWrite; }
    void SetSRGBWrite(bool enable) override;
    void WaitAllGeometryJobs() override { RecordPlayerEvent("device:WaitAllGeometryJobs"); }
    void SetStereoTarget(int eye) override { RecordPlayerEvent("device:SetStereoTarget:" + std::to_string(eye)); }
    void FinishRendering() override { RecordPlayerEvent("device:FinishRendering"); }
};

// Camera and renderer work as bare log entries. Nothing is drawn, so a frame's rendering can be
// checked without a scene or a camera.
class RecordingRendering : public IPlayerRendering
{
public:
    void NotifyBecameInvisible() override { RecordPlayerEvent("rendering:NotifyBecameInvisible"); }
    void ClearIntermediateRenderers() override { RecordPlayerEvent("rendering:ClearIntermediateRenderers"); }
    void UpdateSkinnedMeshes() override { RecordPlayerEvent("rendering:UpdateSkinnedMeshes"); }
    void RenderOffscreenCameras() override { RecordPlayerEvent("rendering:RenderOffscreenCameras"); }
    void RenderCameras() override { RecordPlayerEvent("rendering:RenderCameras"); }
    void ClearAllCameraIntermediateRenderers() override { RecordPlayerEvent("rendering:ClearAllCameraIntermediateRenderers"); }
    void UpdateProceduralMaterials() override { RecordPlayerEvent("rendering:UpdateProceduralMaterials"); }
    void ReleaseCullingVertexBuffers() override { RecordPlayerEvent("rendering:ReleaseCullingVertexBuffers"); }
};

// Shares the "rendering:" prefix with RecordingRendering, so the log does not show which of the
// two interfaces a call came through.
class RecordingSceneRendering : public ISceneRendering
{
public:
    void UpdateAllRenderers() override { RecordPlayerEvent("rendering:UpdateAllRenderers"); }
    void ApplyQualitySettings(int, bool) override { RecordPlayerEvent("rendering:ApplyQualitySettings"); }
};

// Shader calls as log entries. The arguments are not recorded: SetGlobalShaderTime leaves the same
// entry whatever the time.
class RecordingShaders : public IPlayerShaders
{
public:
    // The answer of CheckGPUSupport, which a test may fill in. Unlike the device's state queries,
    // that check also leaves an entry.
    std::string gpuSupport;
    int defaultMaterial = 0;

    std::string CheckGPUSupport() override { RecordPlayerEvent("shaders:CheckGPUSupport"); return gpuSupport; }
    void CreateDefaultTextureBindings() override { RecordPlayerEvent("shaders:CreateDefaultTextureBindings"); }
    void LoadErrorShader() override { RecordPlayerEvent("shaders:LoadErrorShader"); }
    void LoadAlwaysIncludedShaders() override { RecordPlayerEvent("shaders:LoadAlwaysIncludedShaders"); }
    void SetGlobalShaderTime(double) override { RecordPlayerEvent("shaders:SetGlobalShaderTime"); }
    void FinalizePendingShaders() override { RecordPlayerEvent("shaders:FinalizePendingShaders"); }
    void ClearGlobalShaderStateCache() override { RecordPlayerEvent("shaders:ClearGlobalShaderStateCache"); }
    void ReleaseMaterialsSharedPropertyData() override { RecordPlayerEvent("shaders:ReleaseMaterialsSharedPropertyData"); }
    void ReleaseShaderState() override { RecordPlayerEvent("shaders:ReleaseShaderState"); }
    int GetDefaultMaterial() override { return defaultMaterial; }
};

// Platform services as log entries; no real application events are pumped and no statistics are
// sent.
class RecordingPlatform : public IPlayerPlatform
{
public:
    void ProcessPendingApplicationEvents() override { RecordPlayerEvent("platform:ProcessPendingApplicationEvents"); }
    void GameCenterQueueStep() override { RecordPlayerEvent("platform:GameCenterQueueStep"); }
    void ResetPlatformInput() override { RecordPlayerEvent("platform:ResetPlatformInput"); }
    void SynchronizeUserDefaults() override { RecordPlayerEvent("platform:SynchronizeUserDefaults"); }
    void SendHardwareStatistics() override { RecordPlayerEvent("platform:SendHardwareStatistics"); }
    void ReleaseHardwareStatistics() override { RecordPlayerEvent("platform:ReleaseHardwareStatistics"); }
};

class RecordingScripting : public IPlayerScripting
{
public:
    void SendMouseEvents() override { RecordPlayerEvent("scripting:SendMouseEvents"); }
    // Answers yes without an entry; the full-frame test expects the NetworkStaticUpdate entry in
    // the update phase.
    bool HasNetworkStaticUpdate() override { return true; }
    void NetworkStaticUpdate() override { RecordPlayerEvent("scripting:NetworkStaticUpdate"); }
    void Shutdown() override { RecordPlayerEvent("scripting:Shutdown"); }
};

// Builds on the silent module, so only the calls overridden here reach the log; the rest behave as
// SilentAudioModule defines them.
class RecordingAudio : public SilentAudioModule
{
public:
    void SetApplicationPaused(bool paused) override { RecordPlayerEvent(std::string("audio:SetApplicationPaused:") + (paused ? "1" : "0")); }
    void FixedUpdate() override { RecordPlayerEvent("audio:FixedUpdate"); }
    void Update() override { RecordPlayerEvent("audio:Update"); }
    void UpdateVideoTextures() override { RecordPlayerEvent("audio:UpdateVideoTextures"); }
    void VideoTexturesBeforeLevelUnload() override { RecordPlayerEvent("audio:VideoTexturesBeforeLevelUnload"); }
    void RecreateVideoTextures() override { RecordPlayerEvent("audio:RecreateVideoTextures"); }
};

// A 640 by 480 screen that logs its changes. The three cursor setters also call the ScreenManager
// version, so the state behind getters such as GetCursorInsideScreen stays real and tests can read
// it back.
class RecordingScreenManager : public FixedSizeScreenManager
{
public:
    RecordingScreenManager() : FixedSizeScreenManager(640, 480) {}
    // Destruction is an event too, so code that replaces or releases the screen has to clear the
    // log afterwards if it wants an empty one.
    ~RecordingScreenManager() override { RecordPlayerEvent("screen:deleted"); }
    // The answer of UpdateResolution. It holds until a test changes it, so a single resolution
    // change means setting it for one frame and then setting it back.
    bool resolutionChanges = false;

    bool UpdateResolution() override
    {
        RecordPlayerEvent("screen:UpdateResolution");
        return resolutionChanges;
    }
    void SetShowCursor(bool show) override
    {
        RecordPlayerEvent(std::string("screen:SetShowCursor:") + (show ? "1" : "0"));
        ScreenManager::SetShowCursor(show);
    }
    void SetCursorInsideScreen(bool inside) override
    {
        RecordPlayerEvent(std::string("screen:SetCursorInsideScreen:") + (inside ? "1" : "0"));
        ScreenManager::SetCursorInsideScreen(inside);
    }
    void SetLockCursor(bool locked) override
    {
        RecordPlayerEvent(std::string("screen:SetLockCursor:") + (locked ? "1" : "0"));
        ScreenManager::SetLockCursor(locked);
    }
    // Only recorded; unlike the cursor setters, it does not pass the flag on to ScreenManager.
    void SetPlatformFlag1(bool flag) override { RecordPlayerEvent(std::string("screen:SetPlatformFlag1:") + (flag ? "1" : "0")); }
};
