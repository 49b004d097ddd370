/*
 * Defines the slot that holds the installed scripting layer.
 */
#include "Runtime/Files/Loading/Unloading/UnloadScripting.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IUnloadScripting)
