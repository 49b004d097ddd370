/*
 * Defines the storage and accessors of the four subsystem slots, one per interface.
 */
#include "Runtime/Player/Loop/PlayerSubsystems.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IPlayerRendering)
ORLEN_DEFINE_INTERFACE_SLOT(IPlayerShaders)
ORLEN_DEFINE_INTERFACE_SLOT(IPlayerPlatform)
ORLEN_DEFINE_INTERFACE_SLOT(IPlayerScripting)
