/*
 * Defines the interface slots through which the loading code reaches its optional subsystems.
 */
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(ILoadingScriptingDomain)
ORLEN_DEFINE_INTERFACE_SLOT(IPendingTextureUploads)
ORLEN_DEFINE_INTERFACE_SLOT(IProceduralMaterialLoading)
