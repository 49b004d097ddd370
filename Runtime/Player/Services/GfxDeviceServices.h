#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

// What the player's services ask of the graphics device: the bracket around outside rendering,
// the context of the real device and the read-back of the frame. The device layer installs it
// when its device exists and clears it (null) when the device goes; null means no device.
class IGfxDeviceServices
{
public:
    virtual ~IGfxDeviceServices() = default;
    // Whether the calling thread owns the real device (always, without a client/worker pair).
    virtual bool IsRealDeviceThread() = 0;
    virtual void AcquireContext() = 0;
    virtual void ReleaseContext() = 0;
    // The native device (a Metal device) or null; the renderer identifier.
    virtual void* GetNativeDevice() = 0;
    virtual int32_t GetRenderer() = 0;
    // The device forgets its cached render state around outside rendering.
    virtual void BeforePluginEvent() = 0;
    virtual void AfterPluginEvent() = 0;
    // The rectangle of the current read target as 8-bit RGBA, rows from the bottom up.
    virtual bool ReadPixelsRGBA32(int x, int y, int width, int height, uint8_t* destination) = 0;
};

IGfxDeviceServices* GetIGfxDeviceServices();
void SetIGfxDeviceServices(IGfxDeviceServices* device);

// Presents and frame captures run where the real device renders: on the main thread, or on the
// render thread of a device client.
bool IsMainOrRealDeviceThread();
// Reports a call from any other thread as the main-thread check does.
#define ORLEN_ASSERT_MAIN_OR_REAL_DEVICE_THREAD()                \
    do {                                                         \
        if (!IsMainOrRealDeviceThread())                         \
            ReportNotOnMainThread(__func__, __FILE__, __LINE__); \
    } while (0)
