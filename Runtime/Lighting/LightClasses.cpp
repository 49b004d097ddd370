/*
 * Registers the Light class by forwarding to its own callback registration.
 */
#include "Runtime/Lighting/LightClasses.h"
#include "Runtime/Lighting/Light.h"

void RegisterLightClassCallbacks()
{
    RegisterClassCallbacks_Light();
}
