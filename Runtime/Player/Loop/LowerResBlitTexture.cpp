/*
 * Makes and maintains the texture object that stands for a native render target while it is drawn
 * to the screen. GetLowerResBlitTexture creates it once and hands it to the screen manager;
 * BindNativeToBlitTexture gives it a size and links its ID to the native texture, and cleanup
 * removes that link.
 */
#include "Runtime/Player/Loop/LowerResBlitTexture.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Player/Loop/ScreenManager.h"

void LowerResBlitTexture::CleanupBeforeDestroy()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked(); device != nullptr && m_TexID != 0)
        device->UnregisterNativeTexture(m_TexID);
    Super::CleanupBeforeDestroy();
}

void BindNativeToBlitTexture(LowerResBlitTexture& texture, int renderingAPI, intptr_t nativeTexture, int width, int height)
{
    texture.SetDataSize(width, height);
    // A zero size gives texel size 0 instead of a division by zero; 1280 by 720 under Metal gives
    // 1/1280 and -1/720.
    const float texelX = width != 0 ? 1.0f / float(width) : 0.0f;
    const float texelY = height != 0 ? 1.0f / float(height) : 0.0f;
    texture.SetTexelSize(texelX, renderingAPI == 4 ? -texelY : texelY);
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->RegisterNativeTexture(texture.GetTextureID(), nativeTexture);
}

LowerResBlitTexture& GetLowerResBlitTexture(ScreenManager& manager)
{
    if (LowerResBlitTexture* texture = manager.GetLowerResBlitTexturePtr())
        return *texture;
    Object* object = ProduceObjectOfClass<LowerResBlitTexture>(kMemTexture, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(object);
    object->Reset();
    object->AwakeAfterLoad(kAwakeDefault);
    object->SetHideFlags(61);
    LowerResBlitTexture* texture = static_cast<LowerResBlitTexture*>(object);
    // Later calls get this object back from the manager, so the creation steps run once.
    manager.SetLowerResBlitTexture(texture);
    return *texture;
}
