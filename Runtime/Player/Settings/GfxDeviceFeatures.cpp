/*
 * Instantiates the slot for IGfxDeviceFeatures, the interface that the player settings query.
 */
#include "Runtime/Player/Settings/GfxDeviceFeatures.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IGfxDeviceFeatures)
