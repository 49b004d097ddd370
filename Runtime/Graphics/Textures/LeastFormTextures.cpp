#include "Runtime/Graphics/Textures/LeastFormTextures.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"

void RegisterClassCallbacks_RenderTexture()
{
    RegisterClassCallbacks(RenderTexture::kClassID, &RegisterObjectClass<RenderTexture>, nullptr, nullptr, nullptr);
}

void RegisterClassCallbacks_WebCamTexture()
{
    RegisterClassCallbacks(WebCamTexture::kClassID, &RegisterObjectClass<WebCamTexture>, nullptr, nullptr, nullptr);
}

void RegisterTextureClassCallbacks()
{
    RegisterClassCallbacks_Texture();
    RegisterClassCallbacks_Texture2D();
    RegisterClassCallbacks_Cubemap();
    RegisterClassCallbacks_Texture3D();
    RegisterClassCallbacks_RenderTexture();
    RegisterClassCallbacks_WebCamTexture();
}
