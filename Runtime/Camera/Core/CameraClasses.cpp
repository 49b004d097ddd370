/*
 * Runs the registrations of the materials and renderers libraries, then those of this library's
 * own five classes, behind a flag that lets only the first call through.
 */
#include "Runtime/Camera/Core/CameraClasses.h"
#include <utility>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/GUILayer.h"
#include "Runtime/Camera/Core/GraphicsSettings.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Camera/Core/SkyboxComponent.h"
#include "Runtime/Graphics/Renderers/RenderersClasses.h"
#include "Runtime/Shaders/Materials/MaterialsClasses.h"

void RegisterCamerasClasses()
{
    static bool s_Registered = false;
    // The flag is set before any registration runs, so a call made from inside one of them returns
    // at once.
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
