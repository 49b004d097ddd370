#pragma once
#include "Platform/Metal/Device.h"
#include "Platform/Metal/Layer.h"
#include "Platform/Shell/DisplaySurface.h"

namespace plat
{
// One display's Metal surface: the layer with its device and queue, the frame's drawable and its
// texture (held between frame start and frame end only), and the textures of a separate render
// target, its multisample copy and the depth and stencil buffers.
struct OrlenDisplaySurfaceMTL : OrlenDisplaySurfaceBase
{
    mtl::MetalLayer* layer = nullptr;
    mtl::DeviceRef device;
    mtl::CommandQueueRef commandQueue;
    mtl::DrawableRef drawable;
    mtl::TextureRef systemColorTexture;
    mtl::TextureRef targetColorTexture;
    mtl::TextureRef targetAAColorTexture;
    mtl::TextureRef depthTexture;
    mtl::TextureRef stencilTexture;
    mtl::PixelFormat colorFormat = mtl::PixelFormatInvalid;
};

// The engine entry points the Metal surface glue calls; the engine's Metal device installs them.
class IDisplayEngineMTL
{
public:
    virtual ~IDisplayEngineMTL() = default;
    // Creates, or updates in place, an engine surface over the texture, holding the texture.
    virtual RenderSurfaceBase* CreateNativeSurfaceMTL(RenderSurfaceBase* surface, bool color, const mtl::TextureRef& texture,
                                                      const NativeSurfaceDesc& desc) = 0;
    // A colour surface over the texture that resolves into the resolve texture (null: none).
    virtual RenderSurfaceBase* CreateNativeColorSurfaceMTL(RenderSurfaceBase* surface, const mtl::TextureRef& texture,
                                                           const mtl::TextureRef& resolveTexture, const NativeSurfaceDesc& desc) = 0;
    virtual RenderSurfaceBase* CreateNativeDepthSurfaceMTL(RenderSurfaceBase* surface, const mtl::TextureRef& depthTexture,
                                                           const mtl::TextureRef& stencilTexture, const NativeSurfaceDesc& desc) = 0;
    virtual RenderSurfaceBase* CreateDummySurface(RenderSurfaceBase* surface, bool color, const NativeSurfaceDesc& desc) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceBase* surface) = 0;
    // The cameras that render into the pair stop doing so (a frame without a drawable texture).
    virtual void DisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth) = 0;
    virtual void SetActiveRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth) = 0;
    virtual void BlitToSystemBuffers(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth) = 0;
    virtual bool IsScreenshotPending() = 0;
    virtual void CaptureScreenshot() = 0;
    // Schedules the drawable's presentation on the device's current command buffer.
    virtual void PresentDrawable(const mtl::DrawableRef& drawable) = 0;
};
IDisplayEngineMTL* GetIDisplayEngineMTL();
void SetIDisplayEngineMTL(IDisplayEngineMTL* engine);

// At graphics start: Metal surfaces can be multisampled.
void EnableRenderingMTL();
bool IsMetalMultisampleSupported();

void ConfigureLayerMTL(OrlenDisplaySurfaceMTL& surface);
void ReleaseSystemBuffersMTL(OrlenDisplaySurfaceMTL& surface);
void BuildTargetBuffersMTL(OrlenDisplaySurfaceMTL& surface);
void ReleaseTargetBuffersMTL(OrlenDisplaySurfaceMTL& surface);
void BuildDepthBuffersMTL(OrlenDisplaySurfaceMTL& surface);
void ReleaseDepthBuffersMTL(OrlenDisplaySurfaceMTL& surface);
void BuildEngineSurfacesMTL(OrlenDisplaySurfaceMTL& surface);
void ReleaseEngineSurfacesMTL(OrlenDisplaySurfaceMTL& surface);
// Per display at frame start and end: the frame's drawable and its engine surfaces.
void BeginFrameMTL(OrlenDisplaySurfaceMTL& surface);
void EndFrameMTL(OrlenDisplaySurfaceMTL& surface);
// Screenshot, the blit of a separate target into the drawable, the frame-resolved handler.
void PreparePresentMTL(OrlenDisplaySurfaceMTL& surface);
void SwapBuffersMTL(OrlenDisplaySurfaceMTL& surface);
}
