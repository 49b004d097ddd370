#include "Runtime/Player/Loop/PlayerGfxDevice.h"
#include <atomic>
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
constinit std::atomic<IPlayerGfxDevice*> gPlayerGfxDevice{nullptr};
}

IPlayerGfxDevice* GetIPlayerGfxDevice()
{
    return gPlayerGfxDevice.load(std::memory_order_acquire);
}

void SetIPlayerGfxDevice(IPlayerGfxDevice* device)
{
    ORLEN_ASSERT_MAIN_THREAD();
    gPlayerGfxDevice.store(device, std::memory_order_release);
    SetIGfxDeviceServices(device);
    SetISceneGfxDevice(device);
}
