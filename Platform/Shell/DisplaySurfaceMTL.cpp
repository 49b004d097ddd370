#include "Platform/Shell/DisplaySurfaceMTL.h"
#include <cstdio>
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Platform/Shell/ShellAssertion.h"

namespace plat
{
namespace
{
IDisplayEngineMTL* s_DisplayEngineMTL = nullptr;
bool s_MetalMultisampleSupported = false;

mtl::PixelFormat SurfaceColorFormat(const OrlenDisplaySurfaceMTL& surface)
{
    return surface.srgb ? mtl::PixelFormatBGRA8Unorm_sRGB : mtl::PixelFormatBGRA8Unorm;
}

NativeSurfaceDesc SystemDesc(const OrlenDisplaySurfaceMTL& surface)
{
    NativeSurfaceDesc desc;
    desc.width = int32_t(surface.systemWidth);
    desc.height = int32_t(surface.systemHeight);
    return desc;
}

NativeSurfaceDesc TargetDesc(const OrlenDisplaySurfaceMTL& surface)
{
    NativeSurfaceDesc desc;
    desc.width = int32_t(surface.renderWidth);
    desc.height = int32_t(surface.renderHeight);
    desc.samples = surface.sampleCount;
    return desc;
}

mtl::TextureDescriptor RenderDescriptor(const OrlenDisplaySurfaceMTL& surface, mtl::PixelFormat format)
{
    mtl::TextureDescriptor descriptor = mtl::TextureDescriptor::Texture2D(format, surface.renderWidth, surface.renderHeight, false);
    if (surface.sampleCount > 1)
    {
        descriptor.textureType = mtl::TextureType2DMultisample;
        descriptor.sampleCount = uint64_t(surface.sampleCount);
    }
    return descriptor;
}
}

IDisplayEngineMTL* GetIDisplayEngineMTL() { return s_DisplayEngineMTL; }
void SetIDisplayEngineMTL(IDisplayEngineMTL* engine) { s_DisplayEngineMTL = engine; }

void EnableRenderingMTL() { s_MetalMultisampleSupported = true; }
bool IsMetalMultisampleSupported() { return s_MetalMultisampleSupported; }

void ConfigureLayerMTL(OrlenDisplaySurfaceMTL& surface)
{
    surface.systemColorTexture = nullptr;
    const mtl::PixelFormat format = SurfaceColorFormat(surface);
    if (mtl::MetalLayer* layer = surface.layer)
    {
        layer->presentsWithTransaction = false;
        layer->drawsAsynchronously = true;
        layer->opaque = true;
        layer->backgroundColor[0] = layer->backgroundColor[1] = layer->backgroundColor[2] = 0.0;
        layer->backgroundColor[3] = 1.0;
        layer->device = surface.device;
        layer->pixelFormat = format;
        layer->framebufferOnly = false;
        layer->drawableWidth = surface.systemWidth;
        layer->drawableHeight = surface.systemHeight;
    }
    surface.colorFormat = format;
}

void ReleaseSystemBuffersMTL(OrlenDisplaySurfaceMTL& surface) { surface.systemColorTexture = nullptr; }

void BuildTargetBuffersMTL(OrlenDisplaySurfaceMTL& surface)
{
    ReleaseTargetBuffersMTL(surface);
    if (surface.device == nullptr)
        return;
    const mtl::PixelFormat format = SurfaceColorFormat(surface);
    mtl::TextureDescriptor descriptor = mtl::TextureDescriptor::Texture2D(format, surface.renderWidth, surface.renderHeight, false);
    if (surface.renderWidth != surface.systemWidth || surface.renderHeight != surface.systemHeight || surface.textureCacheEnabled)
    {
        // No texture cache exists on this platform: the target is a texture of the device.
        surface.targetColorTexture = surface.device->NewTextureWithDescriptor(descriptor);
        if (surface.targetColorTexture != nullptr)
            surface.targetColorTexture->SetLabel("targetColorRT");
    }
    if (surface.sampleCount > 1)
    {
        descriptor.textureType = mtl::TextureType2DMultisample;
        descriptor.sampleCount = uint64_t(surface.sampleCount);
        surface.targetAAColorTexture = surface.device->NewTextureWithDescriptor(descriptor);
        if (surface.targetAAColorTexture != nullptr)
            surface.targetAAColorTexture->SetLabel("targetAAColorRT");
    }
}

void ReleaseTargetBuffersMTL(OrlenDisplaySurfaceMTL& surface)
{
    surface.targetColorTexture = nullptr;
    surface.targetAAColorTexture = nullptr;
    surface.cacheTexture = nullptr;
    surface.pixelBuffer = nullptr;
    surface.textureCache = nullptr;
}

void BuildDepthBuffersMTL(OrlenDisplaySurfaceMTL& surface)
{
    ReleaseDepthBuffersMTL(surface);
    if (surface.device == nullptr)
        return;
    // Metal always has depth and stencil, whatever depthStencilDisabled asks.
    surface.depthTexture = surface.device->NewTextureWithDescriptor(RenderDescriptor(surface, mtl::PixelFormatDepth32Float));
    surface.stencilTexture = surface.device->NewTextureWithDescriptor(RenderDescriptor(surface, mtl::PixelFormatStencil8));
}

void ReleaseDepthBuffersMTL(OrlenDisplaySurfaceMTL& surface)
{
    surface.depthTexture = nullptr;
    surface.stencilTexture = nullptr;
}

void BuildEngineSurfacesMTL(OrlenDisplaySurfaceMTL& surface)
{
    IDisplayEngineMTL* engine = s_DisplayEngineMTL;
    if (engine == nullptr)
        return;
    const NativeSurfaceDesc system = SystemDesc(surface);
    const NativeSurfaceDesc target = TargetDesc(surface);
    if (surface.targetAAColorTexture != nullptr)
        surface.engineColorBuffer = engine->CreateNativeColorSurfaceMTL(surface.engineColorBuffer, surface.targetAAColorTexture, surface.targetColorTexture, target);
    else if (surface.targetColorTexture != nullptr)
        surface.engineColorBuffer = engine->CreateNativeColorSurfaceMTL(surface.engineColorBuffer, surface.targetColorTexture, nullptr, target);
    else
        surface.engineColorBuffer = engine->CreateDummySurface(surface.engineColorBuffer, true, system);
    surface.engineDepthBuffer = engine->CreateNativeDepthSurfaceMTL(surface.engineDepthBuffer, surface.depthTexture, surface.stencilTexture, target);
    if (surface.targetColorTexture != nullptr)
    {
        surface.systemColorBuffer = engine->CreateDummySurface(surface.systemColorBuffer, true, system);
        surface.systemDepthBuffer = engine->CreateDummySurface(surface.systemDepthBuffer, false, system);
    }
    else
    {
        surface.systemColorBuffer = nullptr;
        surface.systemDepthBuffer = nullptr;
    }
}

void ReleaseEngineSurfacesMTL(OrlenDisplaySurfaceMTL& surface)
{
    if (IDisplayEngineMTL* engine = s_DisplayEngineMTL)
    {
        for (RenderSurfaceBase* buffer : {surface.engineColorBuffer, surface.systemColorBuffer, surface.engineDepthBuffer, surface.systemDepthBuffer})
            if (buffer != nullptr)
                engine->DestroyRenderSurface(buffer);
    }
    surface.engineColorBuffer = nullptr;
    surface.systemColorBuffer = nullptr;
    surface.engineDepthBuffer = nullptr;
    surface.systemDepthBuffer = nullptr;
}

void BeginFrameMTL(OrlenDisplaySurfaceMTL& surface)
{
    IDisplayEngineMTL* engine = s_DisplayEngineMTL;
    surface.drawable = surface.layer != nullptr ? surface.layer->NextDrawable() : nullptr;
    if (surface.drawable == nullptr)
        return;
    surface.systemColorTexture = surface.drawable->GetTexture();
    if (surface.systemColorTexture == nullptr)
    {
        // The display sits this frame out: nothing to draw into, nothing to present.
        surface.drawable = nullptr;
        if (engine != nullptr)
            engine->DisableRenderBuffers(surface.engineColorBuffer, surface.engineDepthBuffer);
        return;
    }
    if (engine == nullptr)
        return;
    if (surface.targetColorTexture != nullptr)
        surface.systemColorBuffer = engine->CreateNativeColorSurfaceMTL(surface.systemColorBuffer, surface.systemColorTexture, nullptr, SystemDesc(surface));
    else if (surface.targetAAColorTexture != nullptr)
        surface.engineColorBuffer = engine->CreateNativeColorSurfaceMTL(surface.engineColorBuffer, surface.targetAAColorTexture, surface.systemColorTexture,
                                                                        TargetDesc(surface));
    else
        surface.engineColorBuffer = engine->CreateNativeColorSurfaceMTL(surface.engineColorBuffer, surface.systemColorTexture, nullptr, TargetDesc(surface));
}

void EndFrameMTL(OrlenDisplaySurfaceMTL& surface)
{
    surface.systemColorTexture = nullptr;
    surface.drawable = nullptr;
}

void PreparePresentMTL(OrlenDisplaySurfaceMTL& surface)
{
    IDisplayEngineMTL* engine = s_DisplayEngineMTL;
    if (engine != nullptr && surface.screenshotAllowed && engine->IsScreenshotPending())
    {
        engine->SetActiveRenderTarget(surface.engineColorBuffer, surface.engineDepthBuffer);
        engine->CaptureScreenshot();
    }
    if (surface.targetColorTexture != nullptr && engine != nullptr)
    {
        if (surface.systemColorBuffer == nullptr || surface.systemDepthBuffer == nullptr)
            ReportShellAssertion("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        else
            engine->BlitToSystemBuffers(surface.engineColorBuffer, surface.systemColorBuffer, surface.systemDepthBuffer);
    }
    NotifyFrameResolved();
}

void SwapBuffersMTL(OrlenDisplaySurfaceMTL& surface)
{
    if (surface.drawable != nullptr && s_DisplayEngineMTL != nullptr)
        s_DisplayEngineMTL->PresentDrawable(surface.drawable);
}
}
