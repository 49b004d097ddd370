#include "Runtime/Graphics/Textures/LeastFormTextures.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/Texture3D.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
ReleasedRenderSurfaceObserver gReleasedRenderSurfaceObserver = nullptr;
// Instance ID, so that a destroyed texture never dangles here.
int gActiveRenderTextureID = 0;
constexpr int kRenderTextureDepthFormat = 2; // 24 bits
} // namespace

RenderTexture::~RenderTexture()
{
    Release();
}

void RenderTexture::CleanupBeforeDestroy()
{
    Release();
    if (gActiveRenderTextureID == GetInstanceID())
        gActiveRenderTextureID = 0;
    Texture::CleanupBeforeDestroy();
}

bool RenderTexture::Create()
{
    if (IsCreated())
        return true;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr || m_Width < 1 || m_Height < 1)
        return false;
    m_ColorSurface = device->CreateRenderColorSurface(GetTextureID(), m_Width, m_Height, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    m_DepthSurface = device->CreateRenderDepthSurface(0, m_Width, m_Height, 1, kTexDim2D, kRenderTextureDepthFormat, 0);
    return m_ColorSurface != nullptr;
}

void RenderTexture::Release()
{
    if (m_ColorSurface == nullptr && m_DepthSurface == nullptr)
        return;
    GfxDevice* device = GetGfxDeviceUnchecked();
    for (RenderSurfaceBase** surface : {&m_ColorSurface, &m_DepthSurface})
    {
        if (*surface == nullptr)
            continue;
        if (gReleasedRenderSurfaceObserver != nullptr)
            gReleasedRenderSurfaceObserver(*surface);
        if (device != nullptr)
            device->DestroyRenderSurface(*surface);
        *surface = nullptr;
    }
}

bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return false;
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.mipLevel = mipLevel;
    setup.cubeFace = face;
    setup.flags = flags;
    if (texture == nullptr)
    {
        setup.color[0] = device->GetBackBufferColorSurface();
        setup.depth = device->GetBackBufferDepthSurface();
    }
    else
    {
        if (!texture->Create())
            return false;
        setup.color[0] = texture->m_ColorSurface;
        setup.depth = texture->m_DepthSurface;
    }
    device->SetRenderTargets(setup);
    gActiveRenderTextureID = texture != nullptr ? texture->GetInstanceID() : 0;
    return true;
}

RenderTexture* RenderTexture::GetActive()
{
    return gActiveRenderTextureID != 0 ? ObjectCast<RenderTexture>(FindInstanceIDInMap(gActiveRenderTextureID)) : nullptr;
}

void SetReleasedRenderSurfaceObserver(ReleasedRenderSurfaceObserver observer)
{
    gReleasedRenderSurfaceObserver = observer;
}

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
