#pragma once
#include <vector>
#include "Platform/Shell/DisplayConnection.h"
#include "Platform/Shell/FrameStats.h"
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/QuadBlitterGLES.h"

// The engine's side of the shell's OpenGL ES display surfaces: the entry points the surface glue
// calls (surfaces over the shell's buffers, framebuffer registration, binds, the blit to the
// system buffers) and the shell glue the device calls (contexts, present). Main thread.
class GLESDisplayGlue : public plat::IDisplayEngineGLES, public IGLESShellGlue
{
public:
    // Installs this as both interfaces; the destructor takes it out again.
    GLESDisplayGlue();
    ~GLESDisplayGlue() override;

    // The main display (its record is created when the device's master context is).
    void SetMainDisplay(plat::DisplayConnection* connection) { m_MainDisplay = connection; }
    plat::DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }
    // The shell's present step: when set, the device's present calls it instead of presenting the
    // displays itself (the shell then presents every display it has).
    void SetPresentCallback(void (*callback)(const plat::OrlenFrameStats*)) { m_PresentCallback = callback; }
    // Fills the player loop's timings into the frame's statistics, which live above the device;
    // unset: they stay zero.
    void SetFrameTimingsSource(void (*source)(plat::OrlenFrameStats&)) { m_FrameTimingsSource = source; }
    // The player's screenshot request, which lives above the device: the shell's present step asks
    // whether one waits and, with the frame bound for reading, has it captured. Unset: none waits.
    void SetScreenshotHandlers(bool (*isPending)(), void (*capture)())
    {
        m_IsScreenshotPending = isPending;
        m_CaptureScreenshot = capture;
    }
    // Further displays presented after the main one.
    void AddDisplay(plat::DisplayConnection* connection) { m_OtherDisplays.push_back(connection); }

    // plat::IDisplayEngineGLES
    RenderSurfaceBase* CreateNativeSurfaceGLES(RenderSurfaceBase* surface, bool color, uint32_t texture, uint32_t renderbuffer, uint32_t format,
                                               const plat::NativeSurfaceDesc& desc) override;
    RenderSurfaceBase* CreateDummySurface(RenderSurfaceBase* surface, bool color, const plat::NativeSurfaceDesc& desc) override;
    void DestroyRenderSurface(RenderSurfaceBase* surface) override;
    void RegisterFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer) override;
    void BindFramebuffer(int binding, uint32_t framebuffer) override;
    void BlitToSystemBuffers(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth) override;
    bool IsScreenshotPending() override { return m_IsScreenshotPending != nullptr && m_IsScreenshotPending(); }
    void CaptureScreenshot() override
    {
        if (m_CaptureScreenshot != nullptr)
            m_CaptureScreenshot();
    }
    bool HasGLESExtension(const char* name) override;

    // IGLESShellGlue
    bool InitGLESContext(int shellAPI) override;
    void AcquireContext() override;
    void ReleaseContext() override;
    void Present(const GfxDeviceStats& stats) override;
    bool IsDeviceValid() override { return true; }
    bool HandleDeviceLost(bool& lost) override { lost = false; return true; }
    void ReleaseBlitter() override { m_Blitter.Release(); }
    void ForgetBlitter() override { m_Blitter.Forget(); }
    int GetSelectedRenderingAPI() override { return plat::OrlenSelectedRenderingAPI(); }

    // The glue's own texture ID through which a separate render target is drawn over the system
    // buffers when no blit texture binder answers (0 until first needed).
    TextureID GetBlitTextureID() const { return m_BlitTexture; }
    // The shell's blitter (variant 0: alpha one), built on first use; null when it cannot be.
    QuadBlitterGLES* GetBlitter();

private:
    GfxDeviceGLES* GetDevice() const;
    plat::DisplayConnection* m_MainDisplay = nullptr;
    std::vector<plat::DisplayConnection*> m_OtherDisplays;
    TextureID m_BlitTexture = 0;
    void (*m_PresentCallback)(const plat::OrlenFrameStats*) = nullptr;
    void (*m_FrameTimingsSource)(plat::OrlenFrameStats&) = nullptr;
    bool (*m_IsScreenshotPending)() = nullptr;
    void (*m_CaptureScreenshot)() = nullptr;
    QuadBlitterGLES m_Blitter;
};

// Makes the pair the device's back buffer: the framebuffer registered for it becomes the default
// one and is bound.
void OrlenStartFrameOnSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The same without binding it (after the main surface's buffers were recreated).
void OrlenRegisterDefaultSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// One frame that only clears the main display's surface and presents it (the player's first
// pixels): frame start on the surface, begin, clear colour, depth and stencil, end, present.
void OrlenClearAndPresentMainDisplay(const ColorRGBAf& color);
