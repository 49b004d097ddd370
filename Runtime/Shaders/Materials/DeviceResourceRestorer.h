#pragma once
#include "Runtime/GfxDevice/Core/GfxDevice.h"

// What comes back after the device lost its context: every texture is unloaded and uploaded again,
// every mesh uploads its geometry again, the error shader and every other shader rebuild their GPU
// programs from their text, and every render texture lets go of its device data (it is made again
// on its next use). The player installs it once its device exists.
class DeviceResourceRestorer : public IGfxDeviceResourceRestorer
{
public:
    void ReuploadAllTextures() override;
    void ReuploadAllMeshes() override;
    void RebuildAllShaders() override;
    void ReleaseAllRenderTextures() override;
};

// The process's restorer installed as the device's restore hook (idempotent).
void InstallDeviceResourceRestorer();
