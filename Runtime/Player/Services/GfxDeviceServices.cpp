/*
 * Keeps the slot for the installed graphics device services and asks them about the calling thread
 * only off the main thread.
 */
#include "Runtime/Player/Services/GfxDeviceServices.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IGfxDeviceServices)

bool IsMainOrRealDeviceThread()
{
    if (CurrentThreadIsMainThread())
        return true;
    IGfxDeviceServices* device = GetIGfxDeviceServices();
    return device != nullptr && device->IsRealDeviceThread();
}
