/*
 * Sets the three graphics device slots to one object, or clears them all with null.
 */
#include "Runtime/Player/Loop/PlayerGfxDevice.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IPlayerGfxDevice)

void InstallPlayerGfxDevice(IPlayerGfxDevice* device)
{
    SetIPlayerGfxDevice(device);
    SetIGfxDeviceServices(device);
    SetISceneGfxDevice(device);
}
