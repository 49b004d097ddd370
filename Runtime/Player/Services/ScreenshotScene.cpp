/*
 * Defines the accessor pair that installs and returns the screenshot scene.
 */
#include "Runtime/Player/Services/ScreenshotScene.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IScreenshotScene)

