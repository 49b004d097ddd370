/*
 * Defines the slot behind each subsystem interface that scene activation fetches and skips when
 * null.
 */
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(ISceneGfxDevice)
ORLEN_DEFINE_INTERFACE_SLOT(ISceneRendering)
ORLEN_DEFINE_INTERFACE_SLOT(IOnScreenKeyboard)
ORLEN_DEFINE_INTERFACE_SLOT(ISceneScripting)
ORLEN_DEFINE_INTERFACE_SLOT(ISceneTempTextures)
