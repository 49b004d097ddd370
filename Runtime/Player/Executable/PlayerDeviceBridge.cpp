/*
 * Forwards the player loop's device, rendering and platform steps to the engine's own services.
 * Apart from the background colour the classes keep no state: each call looks its service up
 * again, so a replaced device is used from the next call on. Most device calls go to the current
 * device, while the plugin brackets and the pixel read-back choose by calling thread. The camera
 * pass opens a frame when none is open but neither ends nor presents it; that stays with the
 * caller, through the bridge's EndFrame and PresentFrame.
 */
#include "Runtime/Mono/ScriptBindings/GameCenter.h"
#include "Runtime/Player/Executable/PlayerDeviceBridge.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/HardwareStatistics.h"
#include "Platform/Shell/UserDefaults.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Player/Loop/ScreenManager.h"
#include "Runtime/Shaders/Procedural/ProceduralHooks.h"
#include "Runtime/iOS/TouchInput.h"

namespace
{
// On the thread that owns the real device (a device client's render thread, or the main thread
// without a worker) outside rendering and read-backs go to the real device itself: the client's
// own brackets are empty, and the state cache that outside rendering spoils is the real device's.
GfxDevice& DeviceOfCallingThread()
{
    // Decided on every call, since one bridge object can be called from either thread.
    return IsRealGfxDeviceThread() ? GetRealGfxDevice() : GetGfxDevice();
}
} // namespace

bool PlayerDeviceBridge::IsRealDeviceThread() { return IsRealGfxDeviceThread(); }
void PlayerDeviceBridge::AcquireContext() { GetGfxDevice().AcquireContext(); }
void PlayerDeviceBridge::ReleaseContext() { GetGfxDevice().ReleaseContext(); }
void* PlayerDeviceBridge::GetNativeDevice() { return GetGfxDevice().GetNativeDevice(); }
int32_t PlayerDeviceBridge::GetRenderer() { return GetGfxDevice().GetRenderer(); }
// Before and after each choose the device afresh, so both brackets of one event must run on the
// same thread or they could reach different devices.
void PlayerDeviceBridge::BeforePluginEvent() { DeviceOfCallingThread().BeforePluginEvent(); }
void PlayerDeviceBridge::AfterPluginEvent() { DeviceOfCallingThread().AfterPluginEvent(); }
bool PlayerDeviceBridge::ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination)
{
    // The destination must hold four bytes a pixel: a 64 by 32 read needs at least 8192 bytes.
    return DeviceOfCallingThread().ReadPixelsRGBA32(x, y, width, height, destination);
}
void PlayerDeviceBridge::InvalidateState() { GetGfxDevice().InvalidateState(); }
bool PlayerDeviceBridge::IsValidState() { return GetGfxDevice().IsValidState(); }
bool PlayerDeviceBridge::HandleInvalidState() { return GetGfxDevice().HandleInvalidState(); }
bool PlayerDeviceBridge::PresentsAtEndOfFrame() { return GetGfxDevice().PresentsAtEndOfFrame(); }
bool PlayerDeviceBridge::IsInsideFrame() { return GetGfxDevice().IsInsideFrame(); }
void PlayerDeviceBridge::BeginFrame() { GetGfxDevice().BeginFrame(); }
void PlayerDeviceBridge::EndFrame() { GetGfxDevice().EndFrame(); }
void PlayerDeviceBridge::PresentFrame() { GetGfxDevice().PresentFrame(); }
void PlayerDeviceBridge::SetInvertProjectionMatrix(bool invert) { GetGfxDevice().SetInvertProjectionMatrix(invert); }
void PlayerDeviceBridge::ResetFrameStats() { GetGfxDevice().ResetFrameStats(); }
void PlayerDeviceBridge::DynamicVBOFrameEnd() { GetGfxDevice().DynamicVBOFrameEnd(); }
bool PlayerDeviceBridge::GetSRGBWrite() { return GetGfxDevice().GetSRGBWrite(); }
void PlayerDeviceBridge::SetSRGBWrite(bool enable) { GetGfxDevice().SetSRGBWrite(enable); }
void PlayerDeviceBridge::WaitAllGeometryJobs() { GetGfxDevice().WaitAllGeometryJobs(); }
void PlayerDeviceBridge::SetStereoTarget(int eye) { GetGfxDevice().SetStereoTarget(eye); }
void PlayerDeviceBridge::FinishRendering() { GetGfxDevice().FinishRendering(); }

PlayerScreenClear::PlayerScreenClear()
    : m_Background{kPlayerBackgroundColor[0], kPlayerBackgroundColor[1], kPlayerBackgroundColor[2], kPlayerBackgroundColor[3]}
{
}

void PlayerScreenClear::NotifyBecameInvisible()
{
    // Taken as a reference with no null test, so the scene registry must exist when this step
    // runs; the camera registry below may be absent.
    GetRendererSceneRegistry().NotifyBecameInvisible();
}

void PlayerScreenClear::ClearIntermediateRenderers()
{
    GetRendererSceneRegistry().ClearIntermediateRenderers();
}

void PlayerScreenClear::UpdateSkinnedMeshes()
{
    ::UpdateSkinnedMeshes(1, nullptr);
}

// The leading :: is essential: without it the name would find this method first and call itself
// without end.
void PlayerScreenClear::UpdateProceduralMaterials() { ::UpdateProceduralMaterials(); }

void PlayerScreenClear::ClearAllCameraIntermediateRenderers()
{
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->ClearAllIntermediateRenderers();
}

void PlayerScreenClear::RenderCameras()
{
    // The pointer form can be tested, so a pass that comes before the device or the screen manager
    // exists does nothing.
    GfxDevice* device = GetGfxDeviceUnchecked();
    ScreenManager* screen = GetScreenManagerPtr();
    if (device == nullptr || screen == nullptr)
        return;
    // The caller may already have begun the frame; testing first avoids beginning it twice.
    if (!device->IsInsideFrame())
        device->BeginFrame();
    // Read from the screen manager on each pass, so a changed screen size takes effect at the next
    // one.
    device->SetViewport(RectInt(0, 0, screen->GetWidth(), screen->GetHeight()));
    // Colour, depth and stencil; then every camera over it.
    device->Clear(7, m_Background, 1.0f, 0);
    // Tested only after the clear, so the screen still gets its background when there is no camera
    // registry.
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->RenderCameras();
}

void PlayerScreenClear::RenderOffscreenCameras()
{
    // Unlike the on-screen pass, this begins no frame and leaves the viewport and the screen's
    // contents alone.
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->RenderOffscreenCameras();
}

void PlayerShellPlatform::ProcessPendingApplicationEvents() { OrlenDeliverShellEvents(); }

void PlayerShellPlatform::GameCenterQueueStep() { GameCenterDeliverQueuedCallback(); }

void PlayerShellPlatform::ResetPlatformInput() { ShutdownInputState(); }

void PlayerShellPlatform::SynchronizeUserDefaults() { plat::GetStandardUserDefaults().Synchronize(); }
void PlayerShellPlatform::SendHardwareStatistics() { ::SendHardwareStatistics(GetHardwareStatsRequest()); }
void PlayerShellPlatform::ReleaseHardwareStatistics() { ReleaseHardwareStatsRequest(GetHardwareStatsRequest()); }
