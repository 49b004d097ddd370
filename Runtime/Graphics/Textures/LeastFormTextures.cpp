/*
 * Puts WebCamTexture into the class registry under its class ID, handing over RegisterObjectClass
 * as the one callback and null for the other three, so startup must call it explicitly.
 */
#include "Runtime/Graphics/Textures/LeastFormTextures.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

void RegisterClassCallbacks_WebCamTexture()
{
    RegisterClassCallbacks(WebCamTexture::kClassID, &RegisterObjectClass<WebCamTexture>, nullptr, nullptr, nullptr);
}
