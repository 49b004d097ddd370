#include "Runtime/Player/Executable/PlayerDeviceBridge.h"
#include "Classes/EngineEntryPoints.h"
#include "Platform/Shell/UserDefaults.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Player/Loop/ScreenManager.h"

bool PlayerDeviceBridge::IsRealDeviceThread() { return IsRealGfxDeviceThread(); }
void PlayerDeviceBridge::AcquireContext() { m_Device.AcquireContext(); }
void PlayerDeviceBridge::ReleaseContext() { m_Device.ReleaseContext(); }
void* PlayerDeviceBridge::GetNativeDevice() { return m_Device.GetNativeDevice(); }
int32_t PlayerDeviceBridge::GetRenderer() { return m_Device.GetRenderer(); }
void PlayerDeviceBridge::BeforePluginEvent() { m_Device.BeforePluginEvent(); }
void PlayerDeviceBridge::AfterPluginEvent() { m_Device.AfterPluginEvent(); }
bool PlayerDeviceBridge::ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination)
{
    return m_Device.ReadPixelsRGBA32(x, y, width, height, destination);
}
void PlayerDeviceBridge::InvalidateState() { m_Device.InvalidateState(); }
bool PlayerDeviceBridge::IsValidState() { return m_Device.IsValidState(); }
bool PlayerDeviceBridge::HandleInvalidState() { return m_Device.HandleInvalidState(); }
bool PlayerDeviceBridge::PresentsAtEndOfFrame() { return m_Device.PresentsAtEndOfFrame(); }
bool PlayerDeviceBridge::IsInsideFrame() { return m_Device.IsInsideFrame(); }
void PlayerDeviceBridge::BeginFrame() { m_Device.BeginFrame(); }
void PlayerDeviceBridge::EndFrame() { m_Device.EndFrame(); }
void PlayerDeviceBridge::PresentFrame() { m_Device.PresentFrame(); }
void PlayerDeviceBridge::SetInvertProjectionMatrix(bool invert) { m_Device.SetInvertProjectionMatrix(invert); }
void PlayerDeviceBridge::ResetFrameStats() { m_Device.ResetFrameStats(); }
void PlayerDeviceBridge::DynamicVBOFrameEnd() { m_Device.DynamicVBOFrameEnd(); }
bool PlayerDeviceBridge::GetSRGBWrite() { return m_Device.GetSRGBWrite(); }
void PlayerDeviceBridge::SetSRGBWrite(bool enable) { m_Device.SetSRGBWrite(enable); }
void PlayerDeviceBridge::WaitAllGeometryJobs() { m_Device.WaitAllGeometryJobs(); }
void PlayerDeviceBridge::SetStereoTarget(int eye) { m_Device.SetStereoTarget(eye); }
void PlayerDeviceBridge::FinishRendering() { m_Device.FinishRendering(); }

void PlayerScreenClear::NotifyBecameInvisible()
{
    GetRendererSceneRegistry().NotifyBecameInvisible();
}

void PlayerScreenClear::ClearIntermediateRenderers()
{
    GetRendererSceneRegistry().ClearIntermediateRenderers();
}

void PlayerScreenClear::ClearAllCameraIntermediateRenderers()
{
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->ClearAllIntermediateRenderers();
}

void PlayerScreenClear::RenderCameras()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    ScreenManager* screen = GetScreenManagerPtr();
    if (device == nullptr || screen == nullptr)
        return;
    if (!device->IsInsideFrame())
        device->BeginFrame();
    device->SetViewport(RectInt(0, 0, screen->GetWidth(), screen->GetHeight()));
    // Colour, depth and stencil; then every camera over it.
    device->Clear(7, m_Background, 1.0f, 0);
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->RenderCameras();
}

void PlayerScreenClear::RenderOffscreenCameras()
{
    if (CameraRegistry* registry = GetCameraRegistryPtr())
        registry->RenderOffscreenCameras();
}

void PlayerShellPlatform::ProcessPendingApplicationEvents() { OrlenDeliverShellEvents(); }

void PlayerShellPlatform::SynchronizeUserDefaults() { plat::GetStandardUserDefaults().Synchronize(); }
