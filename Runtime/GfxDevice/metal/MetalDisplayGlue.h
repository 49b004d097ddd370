#pragma once
#include <functional>
#include "Platform/Shell/DisplaySurfaceMTL.h"
#include "Platform/Shell/FrameStats.h"
#include "Runtime/GfxDevice/metal/MetalShellGlue.h"

// The engine's side of the shell's Metal surfaces (the entry points the surface glue calls) and the
// shell's side the Metal device calls, over one main display: its layer, surface record, system
// device and queue. The shell never chooses Metal on this platform; tests and tools that select
// it make one of these. Main thread.
class MetalDisplayGlue : public plat::IDisplayEngineMTL, public IMetalShellGlue
{
public:
    // Installs this as both interfaces; the destructor takes it out again and releases the
    // display's surfaces. A display of the size in pixels; no system device when withDevice is off.
    MetalDisplayGlue(uint32_t width, uint32_t height, bool withDevice = true);
    ~MetalDisplayGlue() override;

    // Builds the display's buffers for the request (the layer, target, depth and engine surfaces).
    void RecreateSurface(const plat::RenderingSurfaceParams& request);
    // The shell's frame: start (the device's frame start on the engine surfaces) and end (the
    // drawable dropped, the command buffer committed).
    void StartFrame();
    void CommitFrame();
    // The last command buffer committed, null before the first.
    const mtl::CommandBufferRef& GetLastCommittedBuffer() const { return m_LastCommitted; }

    plat::OrlenDisplaySurfaceMTL& GetSurface() { return m_Surface; }
    mtl::MetalLayer& GetLayer() { return m_Layer; }
    void SetOSVersion81OrLater(bool later) { m_OS81OrLater = later; }
    // Handlers of what lives above the device: cameras detached from a lost frame's buffers, the
    // screenshot request, the player loop's timings for the present's statistics, and those.
    std::function<void(RenderSurfaceBase*, RenderSurfaceBase*)> onDisableRenderBuffers;
    std::function<bool()> isScreenshotPending;
    std::function<void()> captureScreenshot;
    std::function<void(plat::OrlenFrameStats&)> frameTimings;
    std::function<void(const plat::OrlenFrameStats&)> onPresent;

    // plat::IDisplayEngineMTL
    RenderSurfaceBase* CreateNativeSurfaceMTL(RenderSurfaceBase* surface, bool color, const mtl::TextureRef& texture,
                                              const plat::NativeSurfaceDesc& desc) override;
    RenderSurfaceBase* CreateNativeColorSurfaceMTL(RenderSurfaceBase* surface, const mtl::TextureRef& texture, const mtl::TextureRef& resolveTexture,
                                                   const plat::NativeSurfaceDesc& desc) override;
    RenderSurfaceBase* CreateNativeDepthSurfaceMTL(RenderSurfaceBase* surface, const mtl::TextureRef& depthTexture, const mtl::TextureRef& stencilTexture,
                                                   const plat::NativeSurfaceDesc& desc) override;
    RenderSurfaceBase* CreateDummySurface(RenderSurfaceBase* surface, bool color, const plat::NativeSurfaceDesc& desc) override;
    void DestroyRenderSurface(RenderSurfaceBase* surface) override;
    void DisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void SetActiveRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void BlitToSystemBuffers(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth) override;
    bool IsScreenshotPending() override { return isScreenshotPending && isScreenshotPending(); }
    void CaptureScreenshot() override
    {
        if (captureScreenshot)
            captureScreenshot();
    }
    void PresentDrawable(const mtl::DrawableRef& drawable) override;

    // IMetalShellGlue
    void InitMainDisplay(uint32_t& renderWidth, uint32_t& renderHeight) override;
    mtl::DeviceRef GetMetalDevice() override { return m_Surface.device; }
    const mtl::Bundle& GetMetalBundle() override { return mtl::GetMetalFrameworkBundle(); }
    mtl::CommandQueueRef GetMainCommandQueue() override { return m_Surface.commandQueue; }
    plat::OrlenDisplaySurfaceMTL* GetMainDisplaySurface() override { return &m_Surface; }
    void StartDisplayFrames() override { plat::BeginFrameMTL(m_Surface); }
    void Present(const GfxDeviceStats& stats) override;
    bool IsOSVersion81OrLater() override { return m_OS81OrLater; }

private:
    RenderSurfaceMetal* Reuse(RenderSurfaceBase* surface, bool color, const plat::NativeSurfaceDesc& desc);
    void Release();

    mtl::MetalLayer m_Layer;
    plat::OrlenDisplaySurfaceMTL m_Surface;
    mtl::CommandBufferRef m_LastCommitted;
    bool m_OS81OrLater = true;
    bool m_Initialized = false;
};
