/*
 * Registers the texture classes after the classes of the libraries below them; a class added to
 * this library needs its own call here.
 */
#include "Runtime/Graphics/Textures/TexturesClasses.h"
#include <utility>
#include "Runtime/Files/Resources/ResourcesClasses.h"
#include "Runtime/Files/Scenes/ScenesClasses.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/WebCamTexture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"

void RegisterTexturesClasses()
{
    static bool s_Registered = false;
    // The flag is set before the calls below, so a nested call returns at once instead of
    // registering twice.
    if (std::exchange(s_Registered, true))
        return;
    RegisterResourcesClasses();
    RegisterScenesClasses();
    RegisterClassCallbacks_Texture();
    RegisterClassCallbacks_Texture2D();
    RegisterClassCallbacks_Cubemap();
    RegisterClassCallbacks_Texture3D();
    RegisterClassCallbacks_RenderTexture();
    RegisterClassCallbacks_WebCamTexture();
}
