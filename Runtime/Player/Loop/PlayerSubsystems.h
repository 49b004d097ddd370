#pragma once
#include <string>

// The steps of subsystems that the player calls but that live above or beside it: each interface
// is null until its subsystem installs it at start-up, and the player skips a null one. Main
// thread only.

// Cameras, renderers and skinning, once per frame.
class IPlayerRendering
{
public:
    virtual ~IPlayerRendering() = default;
    // The renderer registry: invisibility notifications, then at the end of the frame the
    // intermediate renderers go.
    virtual void NotifyBecameInvisible() = 0;
    virtual void ClearIntermediateRenderers() = 0;
    // Pass 1: the skinned renderers without a cloth link.
    virtual void UpdateSkinnedMeshes() = 0;
    // The camera registry.
    virtual void RenderOffscreenCameras() = 0;
    virtual void RenderCameras() = 0;
    virtual void ClearAllCameraIntermediateRenderers() = 0;
    // The procedural-texture system's step, when that system exists.
    virtual void UpdateProceduralMaterials() = 0;
    // Culling's two cached vertex buffers, at shutdown while a device exists.
    virtual void ReleaseCullingVertexBuffers() = 0;
};

// Shaders and materials at start-up, at the end of each frame and at shutdown.
class IPlayerShaders
{
public:
    virtual ~IPlayerShaders() = default;
    // Empty when the device can run the content, else the reason.
    virtual std::string CheckGPUSupport() = 0;
    // One entry per texture dimension.
    virtual void CreateDefaultTextureBindings() = 0;
    // "Internal-ErrorShader.shader" from the built-in resources, and the graphics settings'
    // always-included shaders.
    virtual void LoadErrorShader() = 0;
    virtual void LoadAlwaysIncludedShaders() = 0;
    // Negative: the current time.
    virtual void SetGlobalShaderTime(double seconds) = 0;
    virtual void FinalizePendingShaders() = 0;
    virtual void ClearGlobalShaderStateCache() = 0;
    // Every live material drops its shared property data and is rebuilt on next use.
    virtual void ReleaseMaterialsSharedPropertyData() = 0;
    // The shader system's state, at graphics cleanup.
    virtual void ReleaseShaderState() = 0;
    // The cached default material's instance ID, 0 when there is none.
    virtual int GetDefaultMaterial() = 0;
};

// The app shell and platform layer.
class IPlayerPlatform
{
public:
    virtual ~IPlayerPlatform() = default;
    // The queued platform events, among them OnApplicationPause to every active game object.
    virtual void ProcessPendingApplicationEvents() = 0;
    // One queued Game Center request.
    virtual void GameCenterQueueStep() = 0;
    // The touch table, the queued input and orientation notifications, at shutdown.
    virtual void ResetPlatformInput() = 0;
    virtual void SynchronizeUserDefaults() = 0;
    // The hardware-statistics report at graphics start-up; its download is released at shutdown.
    virtual void SendHardwareStatistics() = 0;
    virtual void ReleaseHardwareStatistics() = 0;
};

// The scripting runtime.
class IPlayerScripting
{
public:
    virtual ~IPlayerScripting() = default;
    // SendMouseEvents.DoSendMouseEvents(1), resolved at start-up.
    virtual void SendMouseEvents() = 0;
    // The optional networking class's static update; false when it was not found at start-up.
    virtual bool HasNetworkStaticUpdate() = 0;
    virtual void NetworkStaticUpdate() = 0;
    virtual void Shutdown() = 0;
};

IPlayerRendering* GetIPlayerRendering();
void SetIPlayerRendering(IPlayerRendering* rendering);
IPlayerShaders* GetIPlayerShaders();
void SetIPlayerShaders(IPlayerShaders* shaders);
IPlayerPlatform* GetIPlayerPlatform();
void SetIPlayerPlatform(IPlayerPlatform* platform);
IPlayerScripting* GetIPlayerScripting();
void SetIPlayerScripting(IPlayerScripting* scripting);
