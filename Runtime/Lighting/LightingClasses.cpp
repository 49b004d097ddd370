/*
 * Registers the lighting classes, after the camera classes, the first time it is called.
 */
#include "Runtime/Lighting/LightingClasses.h"
#include <utility>
#include "Runtime/Camera/Core/CameraClasses.h"
#include "Runtime/Lighting/Flare.h"
#include "Runtime/Lighting/FlareLayer.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightProbes.h"
#include "Runtime/Lighting/LightmapSettings.h"
#include "Runtime/Lighting/RenderSettings.h"

void RegisterLightingClasses()
{
    static bool s_Registered = false;
    // The flag is set before the registrations run, so a nested call returns at once and no class
    // is registered twice from here.
    if (std::exchange(s_Registered, true))
        return;
    RegisterCamerasClasses();
    RegisterClassCallbacks_Light();
    RegisterClassCallbacks_Flare();
    RegisterClassCallbacks_FlareLayer();
    RegisterClassCallbacks_RenderSettings();
    RegisterClassCallbacks_LightmapSettings();
    RegisterClassCallbacks_LightProbes();
}
