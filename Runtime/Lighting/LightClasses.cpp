#include "Runtime/Lighting/LightClasses.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/RenderSettings.h"

void RegisterLightClassCallbacks()
{
    RegisterClassCallbacks_Light();
    RegisterClassCallbacks_RenderSettings();
}
