#pragma once
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Player/Loop/PlayerGfxDevice.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"

class GfxDevice;

// The background colour the player clears its screen to before the cameras draw.
inline constexpr float kPlayerBackgroundColor[4] = {0.25f, 0.5f, 0.75f, 1.0f};

// The player's view of the real graphics device: each operation forwards to the current device,
// so it is installed only while one exists.
class PlayerDeviceBridge : public IPlayerGfxDevice
{
public:
    bool IsRealDeviceThread() override;
    void AcquireContext() override;
    void ReleaseContext() override;
    void* GetNativeDevice() override;
    int32_t GetRenderer() override;
    void BeforePluginEvent() override;
    void AfterPluginEvent() override;
    bool ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination) override;
    void InvalidateState() override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    bool PresentsAtEndOfFrame() override;
    bool IsInsideFrame() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void SetInvertProjectionMatrix(bool invert) override;
    void ResetFrameStats() override;
    void DynamicVBOFrameEnd() override;
    bool GetSRGBWrite() override;
    void SetSRGBWrite(bool enable) override;
    void WaitAllGeometryJobs() override;
    void SetStereoTarget(int eye) override;
    void FinishRendering() override;
};

// The player's rendering steps: each frame's camera pass clears the whole screen to the
// background colour (what shows where no camera draws) and renders the camera registry's cameras,
// off-screen ones in their own step; the skinned renderers are skinned; the renderer scene registry
// reports the renderers no longer seen and drops the frame's intermediate renderers. The other
// steps have nothing to do.
class PlayerScreenClear : public IPlayerRendering
{
public:
    PlayerScreenClear();

    void NotifyBecameInvisible() override;
    void ClearIntermediateRenderers() override;
    // The skinned renderers' pass of each frame.
    void UpdateSkinnedMeshes() override;
    void RenderOffscreenCameras() override;
    void RenderCameras() override;
    void ClearAllCameraIntermediateRenderers() override;
    // The procedural-material service's frame step, when a service exists.
    void UpdateProceduralMaterials() override;
    void ReleaseCullingVertexBuffers() override {}

private:
    ColorRGBAf m_Background;
};

// The shell's side of the player's platform steps: its application events are delivered in the
// loop's application-events phase; the user defaults are written when asked.
class PlayerShellPlatform : public IPlayerPlatform
{
public:
    void ProcessPendingApplicationEvents() override;
    // The oldest queued Game Center answer (Runtime/Mono/ScriptBindings/GameCenter.h).
    void GameCenterQueueStep() override;
    // The touch pool and table, at engine shutdown.
    void ResetPlatformInput() override;
    void SynchronizeUserDefaults() override;
    // The once-per-installation hardware report (Classes/HardwareStatistics).
    void SendHardwareStatistics() override;
    void ReleaseHardwareStatistics() override;
};
