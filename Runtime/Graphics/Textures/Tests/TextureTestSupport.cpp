#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"

TextureDeviceFixture::TextureDeviceFixture() : m_SavedCaps(gGraphicsCaps)
{
    gGraphicsCaps.maxTextureSize = 4096;
    gGraphicsCaps.npotSupport = 2;
    gGraphicsCaps.has3DTexture = true;
    SetGfxDevice(&device);
}

TextureDeviceFixture::~TextureDeviceFixture()
{
    SetGfxDevice(nullptr);
    gGraphicsCaps = m_SavedCaps;
}

ProbeTexture* CreateProbeTexture()
{
    return static_cast<ProbeTexture*>(CreateObjectOfClass(ProbeTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

void DestroyTexture(Object* texture) { DestroyObject(texture); }
