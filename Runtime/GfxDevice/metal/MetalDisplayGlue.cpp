/*
 * Connects the platform's display code to the Metal device: it owns the display surface, wraps
 * native textures as render surfaces and drives frames. RecreateSurface builds the buffers and
 * reports them to the device, StartFrame opens a frame on them, and CommitFrame commits the
 * command buffer and remembers it so that Release can wait for the GPU. A drawable has to be
 * scheduled through PresentDrawable while the command buffer is still current, before CommitFrame
 * takes it.
 */
#include "Runtime/GfxDevice/metal/MetalDisplayGlue.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

MetalDisplayGlue::MetalDisplayGlue(uint32_t width, uint32_t height, bool withDevice)
{
    // The surface keeps the address of a member, so this object must stay where it is for as long
    // as the surface is used.
    m_Surface.layer = &m_Layer;
    m_Surface.api = plat::apiMetal;
    m_Surface.systemWidth = m_Surface.renderWidth = width;
    m_Surface.systemHeight = m_Surface.renderHeight = height;
    if (withDevice)
    {
        m_Surface.device = mtl::CreateSystemDefaultDevice();
        m_Surface.commandQueue = m_Surface.device->NewCommandQueue();
    }
    plat::SetIDisplayEngineMTL(this);
    SetIMetalShellGlue(this);
}

MetalDisplayGlue::~MetalDisplayGlue()
{
    // Releases the surfaces while both interfaces still lead here. Each is then cleared only if it
    // still points to this object, so a glue registered later stays in place.
    Release();
    if (plat::GetIDisplayEngineMTL() == this)
        plat::SetIDisplayEngineMTL(nullptr);
    if (GetIMetalShellGlue() == this)
        SetIMetalShellGlue(nullptr);
}

void MetalDisplayGlue::Release()
{
    // The GPU may still be drawing into the buffers released below, so the last committed work has
    // to finish first.
    if (m_LastCommitted != nullptr)
        m_LastCommitted->WaitUntilCompleted();
    plat::EndFrameMTL(m_Surface);
    plat::ReleaseEngineSurfacesMTL(m_Surface);
    plat::ReleaseTargetBuffersMTL(m_Surface);
    plat::ReleaseDepthBuffersMTL(m_Surface);
}

void MetalDisplayGlue::InitMainDisplay(uint32_t& renderWidth, uint32_t& renderHeight)
{
    // The surface is built on the first call; later calls just report the current size.
    if (!m_Initialized)
    {
        m_Initialized = true;
        plat::EnableRenderingMTL();
        RecreateSurface({});
    }
    renderWidth = m_Surface.renderWidth;
    renderHeight = m_Surface.renderHeight;
}

void MetalDisplayGlue::RecreateSurface(const plat::RenderingSurfaceParams& request)
{
    // Width and height fall back separately: a request of 0 by 720 on a 1920 by 1080 system gives
    // 1920 by 720.
    m_Surface.renderWidth = request.renderWidth > 0 ? uint32_t(request.renderWidth) : m_Surface.systemWidth;
    m_Surface.renderHeight = request.renderHeight > 0 ? uint32_t(request.renderHeight) : m_Surface.systemHeight;
    m_Surface.sampleCount = plat::IsMetalMultisampleSupported() ? request.sampleCount : 0;
    m_Surface.srgb = request.srgb;
    m_Surface.depthStencilDisabled = request.depthStencilDisabled;
    m_Surface.textureCacheEnabled = request.textureCacheEnabled;
    plat::ConfigureLayerMTL(m_Surface);
    plat::BuildTargetBuffersMTL(m_Surface);
    plat::BuildDepthBuffersMTL(m_Surface);
    plat::BuildEngineSurfacesMTL(m_Surface);
    // Comes last so that the device receives the surface pointers as they stand after the rebuild.
    MetalSetBackBuffers(m_Surface.engineColorBuffer, m_Surface.engineDepthBuffer);
}

void MetalDisplayGlue::StartFrame() { MetalStartFrame(m_Surface.engineColorBuffer, m_Surface.engineDepthBuffer); }

void MetalDisplayGlue::CommitFrame()
{
    plat::EndFrameMTL(m_Surface);
    // When no command buffer is current, m_LastCommitted keeps the earlier one, which is still the
    // right one to wait for.
    if (mtl::CommandBufferRef buffer = MetalTakeCommandBuffer())
    {
        buffer->Commit();
        m_LastCommitted = std::move(buffer);
    }
}

void MetalDisplayGlue::Present(const GfxDeviceStats& stats)
{
    // The statistics are gathered only when someone listens. Timings go in first, then the
    // device's counts are added to the same record.
    if (onPresent)
    {
        plat::OrlenFrameStats record;
        if (frameTimings)
            frameTimings(record);
        FillDeviceFrameStats(stats, record);
        onPresent(record);
    }
    plat::PreparePresentMTL(m_Surface);
    plat::SwapBuffersMTL(m_Surface);
}

// Resets an existing surface in place, so pointers to it stay valid, or makes a new one when given
// null. The assignment drops the old textures and flags; the texture ID alone is carried over, so
// that the callers can register it again or free its record.
RenderSurfaceMetal* MetalDisplayGlue::Reuse(RenderSurfaceBase* surface, bool color, const plat::NativeSurfaceDesc& desc)
{
    auto* metal = surface != nullptr ? static_cast<RenderSurfaceMetal*>(surface) : new RenderSurfaceMetal();
    const TextureID kept = metal->textureID;
    *metal = RenderSurfaceMetal();
    metal->textureID = kept;
    metal->width = desc.width;
    metal->height = desc.height;
    metal->depth = desc.depth;
    // Sample counts of 0 and 1 both mean a single sample and are stored as 1, while 4 stays 4.
    metal->samples = desc.samples > 1 ? desc.samples : 1;
    metal->colorSurface = color ? 1 : 0;
    metal->backBuffer = desc.flag != 0 ? 1 : 0;
    return metal;
}

RenderSurfaceBase* MetalDisplayGlue::CreateNativeSurfaceMTL(RenderSurfaceBase* surface, bool color, const mtl::TextureRef& texture,
                                                            const plat::NativeSurfaceDesc& desc)
{
    RenderSurfaceMetal* metal = Reuse(surface, color, desc);
    metal->texture = texture;
    // Without a device there is nothing to register with, and the surface keeps the ID it had.
    if (GfxDevice* device = GetRealGfxDeviceUnchecked())
        metal->textureID = MetalRegisterSurfaceTexture(*device, metal, texture);
    return metal;
}

RenderSurfaceBase* MetalDisplayGlue::CreateNativeColorSurfaceMTL(RenderSurfaceBase* surface, const mtl::TextureRef& texture,
                                                                 const mtl::TextureRef& resolveTexture, const plat::NativeSurfaceDesc& desc)
{
    auto* metal = static_cast<RenderSurfaceMetal*>(CreateNativeSurfaceMTL(surface, true, texture, desc));
    // On a colour surface secondTexture is the resolve target, which BlitToSystemBuffers prefers
    // when it is set.
    metal->secondTexture = resolveTexture;
    return metal;
}

RenderSurfaceBase* MetalDisplayGlue::CreateNativeDepthSurfaceMTL(RenderSurfaceBase* surface, const mtl::TextureRef& depthTexture,
                                                                 const mtl::TextureRef& stencilTexture, const plat::NativeSurfaceDesc& desc)
{
    RenderSurfaceMetal* metal = Reuse(surface, false, desc);
    metal->texture = depthTexture;
    // On a depth surface secondTexture holds the stencil texture instead, so its meaning depends
    // on the kind of surface. No texture ID is registered here.
    metal->secondTexture = stencilTexture;
    return metal;
}

RenderSurfaceBase* MetalDisplayGlue::CreateDummySurface(RenderSurfaceBase* surface, bool color, const plat::NativeSurfaceDesc& desc)
{
    RenderSurfaceMetal* metal = Reuse(surface, color, desc);
    // Reuse carried the old ID over. Its record is freed because the dummy has no texture, and the
    // ID is zeroed so that DestroyRenderSurface does not free it a second time.
    if (metal->textureID != 0)
        MetalFreeTextureRecord(metal->textureID);
    metal->textureID = 0;
    metal->samples = 1;
    metal->flags = kSurfaceCreateNeverUsed;
    return metal;
}

void MetalDisplayGlue::DestroyRenderSurface(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    auto* metal = static_cast<RenderSurfaceMetal*>(surface);
    if (metal->textureID != 0)
        MetalFreeTextureRecord(metal->textureID);
    // The active setup and the device's back buffers may still point to this surface; these
    // references must go before the delete, or later target changes would touch freed memory.
    MetalForgetActiveSurface(surface);
    if (GfxDevice* device = GetGfxDeviceUnchecked())
    {
        if (device->GetBackBufferColorSurface() == surface)
            device->SetBackBufferColorSurface(nullptr);
        if (device->GetBackBufferDepthSurface() == surface)
            device->SetBackBufferDepthSurface(nullptr);
    }
    delete metal;
}

void MetalDisplayGlue::DisableRenderBuffers(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (onDisableRenderBuffers)
        onDisableRenderBuffers(color, depth);
}

void MetalDisplayGlue::SetActiveRenderTarget(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDevice* device = GetRealGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.depth = depth;
    // A null colour surface gives a count of 0, which leaves a setup with depth alone.
    setup.colorCount = color != nullptr ? 1 : 0;
    device->SetRenderTargets(setup);
}

void MetalDisplayGlue::BlitToSystemBuffers(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth)
{
    GfxDevice* device = GetRealGfxDeviceUnchecked();
    if (device == nullptr || source == nullptr)
        return;
    // The system buffers become the target before the blit is prepared, and they stay the target
    // even when Prepare fails and nothing is drawn.
    SetActiveRenderTarget(systemColor, systemDepth);
    if (!MetalFinalBlit::Prepare(systemColor))
        return;
    // The blit reads the single-sampled copy of a multisampled source.
    auto* metal = static_cast<RenderSurfaceMetal*>(source);
    const mtl::TextureRef& image = metal->secondTexture != nullptr ? metal->secondTexture : metal->texture;
    // The ID has to lead to the image chosen above, so it is registered again before Draw, which
    // finds the texture by that ID. The surface keeps the returned ID, so its record can be freed
    // later.
    const TextureID id = MetalRegisterSurfaceTexture(*device, metal, image);
    metal->textureID = id;
    MetalFinalBlit::Draw(id);
}

void MetalDisplayGlue::PresentDrawable(const mtl::DrawableRef& drawable)
{
    // With no current command buffer, as after CommitFrame and before the next StartFrame, the
    // drawable is not scheduled.
    if (const mtl::CommandBufferRef buffer = MetalCurrentCommandBuffer())
        buffer->PresentDrawable(drawable);
}
