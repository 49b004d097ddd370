/*
 * Builds what the texture tests run on: a recording device made current under fixed capabilities,
 * and textures created through the object system, which the tests must hand to DestroyTexture
 * themselves.
 */
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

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
    // m_SavedCaps was copied in the initializer list, before the constructor's body changed the
    // global, so a test's own changes are undone too.
    gGraphicsCaps = m_SavedCaps;
}

ProbeTexture* CreateProbeTexture()
{
    return static_cast<ProbeTexture*>(CreateObjectOfClass(ProbeTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

void DestroyTexture(Object* texture) { DestroyObject(texture); }

Texture2D* CreateTestTexture2D(int width, int height, TextureFormat format, bool mipmaps)
{
    Texture2D* texture = CreateTexture2DObject(kAwakeCreatedFromCode, kMemTexture);
    texture->InitTexture(width, height, format, mipmaps ? kTextureInitMipMaps : 0, 1, -1, 0);
    return texture;
}
