/*
 * Defines the slot that holds the installed scripting wrapper hooks.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IScriptingWrapperHooks)
