#pragma once
#include <cstdint>

// The engine's render surfaces, seen by the shell only as pointers it hands back.
struct RenderSurfaceBase;

namespace plat
{
class GLContext;
class HeadlessGLLayer;

// Rendering APIs in the shell's numbering; 0 none selected.
enum RenderingAPI : int32_t
{
    kRenderingAPINone = 0,
    apiOpenGLES2 = 2,
    apiOpenGLES3 = 3,
    apiMetal = 4,
};

// One display's render surface as the engine reads it every frame. Zero-filled at creation.
struct OrlenDisplaySurfaceBase
{
    RenderSurfaceBase* engineColorBuffer = nullptr;
    RenderSurfaceBase* engineDepthBuffer = nullptr;
    // The layer's buffer as an engine surface; null when the engine renders straight into it.
    RenderSurfaceBase* systemColorBuffer = nullptr;
    RenderSurfaceBase* systemDepthBuffer = nullptr;
    void* textureCache = nullptr;
    void* cacheTexture = nullptr;
    void* pixelBuffer = nullptr;
    uint32_t renderWidth = 0, renderHeight = 0;
    uint32_t systemWidth = 0, systemHeight = 0;
    int32_t sampleCount = 0; // 0 or 1: none
    int32_t textureCacheEnabled = 0;
    int32_t srgb = 0;
    int32_t depthStencilDisabled = 0;
    int32_t screenshotAllowed = 0;
    int32_t api = 0;
};

struct OrlenDisplaySurfaceGLES : OrlenDisplaySurfaceBase
{
    HeadlessGLLayer* layer = nullptr;
    GLContext* context = nullptr;
    uint32_t systemFramebuffer = 0, systemColorRenderbuffer = 0;
    uint32_t targetFramebuffer = 0, targetTexture = 0;
    uint32_t msaaFramebuffer = 0, msaaColorRenderbuffer = 0;
    // The target texture as an engine surface when both a multisample buffer and a target exist.
    RenderSurfaceBase* resolvedColorBuffer = nullptr;
    uint32_t depthRenderbuffer = 0, colorFormat = 0, depthFormat = 0;
};

// A request for a display's buffers. renderWidth/Height ≤ 0: the system size.
struct RenderingSurfaceParams
{
    int32_t sampleCount = 0;
    int32_t renderWidth = -1;
    int32_t renderHeight = -1;
    int32_t srgb = 0;
    int32_t depthStencilDisabled = 0;
    int32_t textureCacheEnabled = 0;
};

// Width, height, depth, samples and flag of a surface the engine wraps around the shell's buffers.
struct NativeSurfaceDesc
{
    int32_t width = 0, height = 0, depth = 1, samples = 1, flag = 1;
};

// The engine entry points the shell's surface glue calls; the engine installs them.
class IDisplayEngineGLES
{
public:
    virtual ~IDisplayEngineGLES() = default;
    // Creates, or updates in place, an engine surface over an existing GL texture or renderbuffer.
    virtual RenderSurfaceBase* CreateNativeSurfaceGLES(RenderSurfaceBase* surface, bool color, uint32_t texture, uint32_t renderbuffer,
                                                       uint32_t format, const NativeSurfaceDesc& desc) = 0;
    virtual RenderSurfaceBase* CreateDummySurface(RenderSurfaceBase* surface, bool color, const NativeSurfaceDesc& desc) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceBase* surface) = 0;
    // The pair renders into that existing framebuffer.
    virtual void RegisterFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer) = 0;
    // 0 draw, 1 read; through the device's cache of bindings.
    virtual void BindFramebuffer(int binding, uint32_t framebuffer) = 0;
    virtual void BlitToSystemBuffers(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth) = 0;
    virtual bool IsScreenshotPending() = 0;
    virtual void CaptureScreenshot() = 0;
    virtual bool HasGLESExtension(const char* name) = 0;
};
IDisplayEngineGLES* GetIDisplayEngineGLES();
void SetIDisplayEngineGLES(IDisplayEngineGLES* engine);
}
