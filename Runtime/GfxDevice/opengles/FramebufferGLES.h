#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/QuadBlitterGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"

class ApiLayerGLES;
class GfxDeviceGLES;

// What names one framebuffer object: the attachments, the mip level and the cube face.
struct FramebufferKeyGLES
{
    int32_t colorCount = 0;
    RenderSurfaceBase* color[kMaxSupportedRenderTargets] = {};
    RenderSurfaceBase* depth = nullptr;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;

    static FramebufferKeyGLES FromSetup(const RenderTargetSetup& setup);
    bool operator<(const FramebufferKeyGLES& other) const;
    bool Holds(const RenderSurfaceBase* surface) const;
};

// One GL context's render targets: a framebuffer object per distinct setup, made once and cached,
// and the setup the next draw, clear or read-back binds (the bind waits for that first use).
class FramebufferGLES
{
public:
    FramebufferGLES(GfxDeviceGLES& device, ApiLayerGLES& api);
    ~FramebufferGLES();
    FramebufferGLES(const FramebufferGLES&) = delete;
    FramebufferGLES& operator=(const FramebufferGLES&) = delete;

    // The back buffer: the two default surfaces rendering into the framebuffer of that name.
    void InitializeDefaults(uint32_t framebuffer);
    void SetDefaultSurfaces(const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth, uint32_t framebuffer);
    RenderSurfaceGLES& GetDefaultColor() { return m_DefaultColor; }
    RenderSurfaceGLES& GetDefaultDepth() { return m_DefaultDepth; }
    static RenderTargetSetup SetupForSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);

    void RegisterFramebuffer(const RenderTargetSetup& setup, uint32_t framebuffer);
    uint32_t GetFramebuffer(const RenderTargetSetup& setup);
    uint32_t GetFramebufferForColor(RenderSurfaceBase* color);
    uint32_t GetFramebufferForDepth(RenderSurfaceBase* depth);
    size_t GetCachedFramebufferCount() const { return m_Cache.size(); }

    enum BindTarget { kBindDefault, kBindPending, kBindApplied };
    // markDontCare: the chosen setup's colour 0 and depth need not keep their contents.
    void Bind(BindTarget target, bool markDontCare);
    void Activate(const RenderTargetSetup& setup);
    void Flush();
    void SetViewport(const RectInt& rect);
    void SetScissor(const RectInt& rect);
    // Invalidates colour slots (bit i: slot i) and depth-stencil of the bound framebuffer.
    void Discard(uint32_t colorSlots, bool depth);
    void ReleaseAll();
    void ForgetAppliedState();
    // Detaches the surface from every cached framebuffer that uses it and deletes those.
    void DestroySurface(RenderSurfaceGLES* surface);
    // Drops the cached framebuffers that use a surface over the shell's buffers without deleting
    // them (they belong to the shell); an active target falls back to the back buffer.
    void ForgetSurface(RenderSurfaceGLES* surface);

    const RenderTargetSetup& GetPendingSetup() const { return m_PendingSetup; }
    const RenderTargetSetup& GetAppliedSetup() const { return m_AppliedSetup; }
    uint32_t GetPendingFramebuffer() const { return m_PendingFramebuffer; }
    uint32_t GetAppliedFramebuffer() const { return m_AppliedFramebuffer; }
    bool IsApplied() const { return m_Applied; }
    const RectInt& GetPendingViewport() const { return m_PendingViewport; }
    // This context's blitter (variant 1: keeps alpha), built on first use.
    QuadBlitterGLES& GetBlitter() { return m_Blitter; }
    // The word of the device-specific accessor; nothing writes it.
    uint32_t GetReservedWord() const { return m_ReservedWord; }

private:
    uint32_t CreateFramebuffer(const FramebufferKeyGLES& key);
    void SendViewportAndScissor();

    GfxDeviceGLES& m_Device;
    ApiLayerGLES& m_Api;
    std::map<FramebufferKeyGLES, uint32_t> m_Cache;
    RenderSurfaceGLES m_DefaultColor;
    RenderSurfaceGLES m_DefaultDepth;
    RenderTargetSetup m_DefaultSetup;
    RenderTargetSetup m_AppliedSetup;
    uint32_t m_AppliedFramebuffer = 0;
    RectInt m_AppliedViewport;
    RectInt m_AppliedScissor;
    RenderTargetSetup m_PendingSetup;
    uint32_t m_PendingFramebuffer = 0;
    RectInt m_PendingViewport;
    RectInt m_PendingScissor;
    bool m_Applied = false;
    uint32_t m_ReservedWord = 0;
    QuadBlitterGLES m_Blitter;
};
