#pragma once
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"
#include "Runtime/Player/Services/GfxDeviceServices.h"

// The graphics device as the player drives it: frame brackets, present, validity after a lost
// device and frame statistics, on top of what scene loading and the player's services ask of it.
// One device serves all three: InstallPlayerGfxDevice sets their slots together.
class IPlayerGfxDevice : public IGfxDeviceServices, public ISceneGfxDevice
{
public:
    // False after the device was lost; HandleInvalidState then answers whether it is usable again.
    virtual bool IsValidState() = 0;
    virtual bool HandleInvalidState() = 0;
    // True on the devices of this platform: the frame is presented at its end.
    virtual bool PresentsAtEndOfFrame() = 0;
    virtual bool IsInsideFrame() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Presents without extra parameters; the present step calls back into the shell.
    virtual void PresentFrame() = 0;
    virtual void SetInvertProjectionMatrix(bool invert) = 0;
    virtual void ResetFrameStats() = 0;
    virtual void DynamicVBOFrameEnd() = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual void WaitAllGeometryJobs() = 0;
    virtual void SetStereoTarget(int eye) = 0;
    // Waits for the GPU.
    virtual void FinishRendering() = 0;
};

// Null while no device exists (in batch mode for the whole run).
IPlayerGfxDevice* GetIPlayerGfxDevice();
void SetIPlayerGfxDevice(IPlayerGfxDevice* device);
// Sets (or, with null, clears) the player's device with the device of scene loading and of the
// player's services.
void InstallPlayerGfxDevice(IPlayerGfxDevice* device);
