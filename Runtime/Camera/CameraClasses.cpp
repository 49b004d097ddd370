/*
 * Registers material and renderer classes first, then the camera, settings, skybox and GUI layer
 * classes, once per process: std::exchange raises the flag before the first registration, so a
 * repeated or nested call returns at once.
 */
#include "Runtime/Camera/CameraClasses.h"
#include <utility>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/Camera/SkyboxComponent.h"
#include "Runtime/Graphics/Renderers/RenderersClasses.h"
#include "Runtime/Shaders/Materials/MaterialsClasses.h"

void RegisterCamerasClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterMaterialsClasses();
    RegisterRenderersClasses();
    RegisterClassCallbacks_Camera();
    RegisterClassCallbacks_GraphicsSettings();
    RegisterClassCallbacks_QualitySettings();
    RegisterClassCallbacks_Skybox();
    RegisterClassCallbacks_GUILayer();
}
