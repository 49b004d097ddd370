/*
 * Connects the platform shell's displays to the OpenGL ES device. It describes the shell's GL
 * objects in engine surface records, makes contexts current, blits a rendered surface to the
 * system's buffers and presents the displays. The glue registers itself with the shell on
 * construction and looks the device up at each use, since there may be none or one of another
 * kind. The free functions at the end make a colour and depth pair the device's default target,
 * and one of them clears and presents the main display.
 */
#include "Runtime/GfxDevice/opengles/DisplayGlueGLES.h"
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Platform/Shell/GLContext.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"

namespace
{
// Lets the free functions below reach the main display; null while no glue exists.
GLESDisplayGlue* s_DisplayGlueGLES = nullptr;

void FillSurfaceFromDescGLES(RenderSurfaceGLES& surface, bool color, const plat::NativeSurfaceDesc& desc)
{
    surface.width = desc.width;
    surface.height = desc.height;
    surface.depth = desc.depth;
    // Sample counts of 0 and 1 both mean no multisampling and are stored as 1; a count of 4 stays
    // 4.
    surface.samples = desc.samples > 1 ? desc.samples : 1;
    surface.colorSurface = color ? 1 : 0;
    surface.backBuffer = desc.flag != 0 ? 1 : 0;
}
}

GLESDisplayGlue::GLESDisplayGlue()
{
    s_DisplayGlueGLES = this;
    plat::SetIDisplayEngineGLES(this);
    SetIGLESShellGlue(this);
}

GLESDisplayGlue::~GLESDisplayGlue()
{
    // Only the device's record goes: the GL texture behind this ID belongs to the source of the
    // last blit.
    if (GfxDeviceGLES* device = GetDevice(); device != nullptr && m_BlitTexture != 0)
        device->UnregisterNativeTexture(m_BlitTexture);
    // Another glue may have registered since, so each registration is cleared only if it is still
    // this one.
    if (plat::GetIDisplayEngineGLES() == this)
        plat::SetIDisplayEngineGLES(nullptr);
    if (GetIGLESShellGlue() == this)
        SetIGLESShellGlue(nullptr);
    if (s_DisplayGlueGLES == this)
        s_DisplayGlueGLES = nullptr;
}

// Null both when there is no device and when the real device is not an OpenGL ES one.
GfxDeviceGLES* GLESDisplayGlue::GetDevice() const { return dynamic_cast<GfxDeviceGLES*>(GetRealGfxDeviceUnchecked()); }

// Describes a GL texture or renderbuffer of the shell in a surface record, reusing the record
// passed in or allocating one for null. A reused record keeps its address, so pointers to it stay
// valid. When both names are given the texture wins and the renderbuffer is stored as 0.
RenderSurfaceBase* GLESDisplayGlue::CreateNativeSurfaceGLES(RenderSurfaceBase* surface, bool color, uint32_t texture, uint32_t renderbuffer,
                                                            uint32_t format, const plat::NativeSurfaceDesc& desc)
{
    GfxDeviceGLES* device = GetDevice();
    RenderSurfaceGLES* gles = surface != nullptr ? static_cast<RenderSurfaceGLES*>(surface) : AllocateRenderSurfaceRecord(color);
    // Framebuffers built from the record's old contents would no longer match it, so the device
    // forgets them before the reset.
    if (device != nullptr && surface != nullptr)
        device->GetFramebuffer().ForgetSurface(gles);
    // Saved because the reset below wipes it. The ID is needed afterwards, either still on the
    // record when the new texture is registered or to be unregistered when the surface has no
    // texture any more.
    const TextureID keptTexture = gles->textureID;
    *gles = RenderSurfaceGLES();
    FillSurfaceFromDescGLES(*gles, color, desc);
    gles->renderbuffer = texture != 0 ? 0 : renderbuffer;
    gles->glFormat = format;
    gles->textureID = keptTexture;
    if (texture != 0 && device != nullptr)
        RegisterNativeSurfaceTexture(*device, *gles, texture);
    else if (keptTexture != 0 && device != nullptr)
    {
        device->UnregisterNativeTexture(keptTexture);
        gles->textureID = 0;
    }
    return gles;
}

// Makes a surface with a size but no GL texture or renderbuffer behind it, in the record passed in
// or in a new one.
RenderSurfaceBase* GLESDisplayGlue::CreateDummySurface(RenderSurfaceBase* surface, bool color, const plat::NativeSurfaceDesc& desc)
{
    GfxDeviceGLES* device = GetDevice();
    RenderSurfaceGLES* gles = surface != nullptr ? static_cast<RenderSurfaceGLES*>(surface) : AllocateRenderSurfaceRecord(color);
    if (surface != nullptr && device != nullptr)
    {
        device->GetFramebuffer().ForgetSurface(gles);
        if (gles->textureID != 0)
            device->DeleteTexture(gles->textureID);
    }
    *gles = RenderSurfaceGLES();
    FillSurfaceFromDescGLES(*gles, color, desc);
    // Overrides the sample count just copied from the description: a dummy is single-sampled even
    // if 4 were asked for.
    gles->samples = 1;
    gles->flags = kSurfaceCreateNeverUsed;
    return gles;
}

// The record is freed last, because forgetting the surface and unregistering its texture both
// still need it. Without a device there is nothing to detach and the record is freed all the same.
void GLESDisplayGlue::DestroyRenderSurface(RenderSurfaceBase* surface)
{
    RenderSurfaceGLES* gles = static_cast<RenderSurfaceGLES*>(surface);
    if (GfxDeviceGLES* device = GetDevice())
    {
        device->GetFramebuffer().ForgetSurface(gles);
        // The GL objects are the shell's: only the device's record of the texture goes.
        if (gles->textureID != 0)
            device->UnregisterNativeTexture(gles->textureID);
    }
    FreeRenderSurfaceRecord(gles);
}

// Files the shell's framebuffer under the surface pair, so the device can use that object for the
// pair.
void GLESDisplayGlue::RegisterFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    if (GfxDeviceGLES* device = GetDevice())
        device->GetFramebuffer().RegisterFramebuffer(FramebufferGLES::SetupForSurfaces(color, depth), framebuffer);
}

void GLESDisplayGlue::BindFramebuffer(int binding, uint32_t framebuffer)
{
    if (GfxDeviceGLES* device = GetDevice())
        device->GetApi().BindFramebuffer(binding, framebuffer);
}

bool GLESDisplayGlue::HasGLESExtension(const char* name)
{
    GfxDeviceGLES* device = GetDevice();
    return device != nullptr && device->GetApi().HasExtension(name);
}

// Draws the source into the system's colour buffer. The source needs a texture the device knows;
// one held in a renderbuffer has no entry and the call returns. Both system surfaces must be
// non-null, as they are written to without a check.
void GLESDisplayGlue::BlitToSystemBuffers(RenderSurfaceBase* source, RenderSurfaceBase* systemColor, RenderSurfaceBase* systemDepth)
{
    GfxDeviceGLES* device = GetDevice();
    if (device == nullptr || source == nullptr)
        return;
    RenderSurfaceGLES* from = static_cast<RenderSurfaceGLES*>(source);
    const TextureEntryGLES* sourceEntry = FindTextureEntryGLES(from->textureID);
    if (sourceEntry == nullptr)
        return;
    // The blit texture stands for the source: its ID gets a device record naming the source's GL
    // texture, never the bare name, since every reader of the map expects the device's records.
    // The screen manager's texture object when its layer is there, else an ID of the glue's own.
    TextureID blitTexture = 0;
    if (LowerResBlitTextureBinder binder = GetLowerResBlitTextureBinder())
        blitTexture = binder(intptr_t(sourceEntry->name), int(from->width), int(from->height), GetSelectedRenderingAPI());
    // Reached when there is no binder or it returned 0. The glue's own ID is created once and
    // registered again on each blit, because the source's GL texture can differ from call to call.
    if (blitTexture == 0)
    {
        if (m_BlitTexture == 0)
            m_BlitTexture = device->CreateTextureID();
        device->RegisterNativeTextureWithDimension(m_BlitTexture, sourceEntry->name, kTexDim2D);
        blitTexture = m_BlitTexture;
    }

    FramebufferGLES& framebuffer = device->GetFramebuffer();
    // The old contents are about to be drawn over, so nothing has to be loaded into the targets.
    systemColor->loadAction = kLoadActionDontCare;
    systemDepth->loadAction = kLoadActionDontCare;
    device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(systemColor, systemDepth));
    framebuffer.Flush();
    device->InvalidateState();
    QuadBlitterGLES* blitter = GetBlitter();
    if (blitter == nullptr)
        return;
    // The viewport takes the target's size and not the source's: a 1280 by 720 source bound for a
    // 1920 by 1080 buffer is drawn at 1920 by 1080.
    device->SetViewport(RectInt(0, 0, systemColor->width, systemColor->height));
    device->DisableScissor();
    framebuffer.Flush();
    blitter->Blit(*device, blitTexture);
}

// Runs Init on every call and returns null if it fails. The result points to a member, so callers
// must not free it or keep it beyond the glue.
QuadBlitterGLES* GLESDisplayGlue::GetBlitter()
{
    GfxDeviceGLES* device = GetDevice();
    if (device == nullptr || !m_Blitter.Init(*device, 0))
        return nullptr;
    return &m_Blitter;
}

// The result tells only whether the selection context exists; a missing main display or surface
// does not make it false.
bool GLESDisplayGlue::InitGLESContext(int)
{
    plat::GLContext* main = plat::OrlenSelectionContext();
    if (m_MainDisplay != nullptr)
    {
        m_MainDisplay->InitRendering(main);
        // The surface is fetched after InitRendering, so that whatever the call sets up is seen
        // here.
        if (plat::OrlenDisplaySurfaceGLES* surface = m_MainDisplay->GetSurfaceGLES(); surface != nullptr && surface->context != nullptr)
            surface->context->MakeCurrent();
    }
    return main != nullptr;
}

// Without a main display, surface or context the thread's current context stays as it was.
void GLESDisplayGlue::AcquireContext()
{
    if (m_MainDisplay != nullptr)
        if (plat::OrlenDisplaySurfaceGLES* surface = m_MainDisplay->GetSurfaceGLES(); surface != nullptr && surface->context != nullptr)
            surface->context->MakeCurrent();
}

void GLESDisplayGlue::ReleaseContext() { plat::GLContext::ClearCurrent(); }

void GLESDisplayGlue::Present(const GfxDeviceStats& stats)
{
    // An installed callback takes over presenting: it gets the frame's statistics and the displays
    // are not presented here. The device's figures are written after the timings source has run,
    // into the same record.
    if (m_PresentCallback != nullptr)
    {
        plat::OrlenFrameStats record;
        if (m_FrameTimingsSource != nullptr)
            m_FrameTimingsSource(record);
        FillDeviceFrameStats(stats, record);
        m_PresentCallback(&record);
        return;
    }
    // Stays null without a main surface, and the displays then receive null. The main display goes
    // first, and the others are handed its context too.
    plat::GLContext* mainContext = nullptr;
    if (m_MainDisplay != nullptr && m_MainDisplay->GetSurfaceGLES() != nullptr)
        mainContext = m_MainDisplay->GetSurfaceGLES()->context;
    if (m_MainDisplay != nullptr)
        m_MainDisplay->Present(mainContext);
    for (plat::DisplayConnection* display : m_OtherDisplays)
        display->Present(mainContext);
}

namespace
{
// The device framebuffer of the pair, found or created, becomes the default one; null when there
// is no OpenGL ES device or no pair.
FramebufferGLES* MakeDefaultSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceGLES* device = dynamic_cast<GfxDeviceGLES*>(GetRealGfxDeviceUnchecked());
    if (device == nullptr || color == nullptr || depth == nullptr)
        return nullptr;
    FramebufferGLES& framebuffer = device->GetFramebuffer();
    const uint32_t name = framebuffer.GetFramebuffer(FramebufferGLES::SetupForSurfaces(color, depth));
    framebuffer.SetDefaultSurfaces(*static_cast<RenderSurfaceGLES*>(color), *static_cast<RenderSurfaceGLES*>(depth), name);
    return &framebuffer;
}
} // namespace

// Makes the pair the default target and binds it, ready for drawing; with no device or an
// incomplete pair it does nothing.
void OrlenStartFrameOnSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (FramebufferGLES* framebuffer = MakeDefaultSurfaces(color, depth))
    {
        framebuffer->Bind(FramebufferGLES::kBindDefault, false);
        framebuffer->Flush();
    }
}

// Changes which surfaces are the default without binding them here.
void OrlenRegisterDefaultSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth) { MakeDefaultSurfaces(color, depth); }

// Runs a whole frame of its own, from BeginFrame to PresentFrame, so it belongs outside any frame
// in progress.
void OrlenClearAndPresentMainDisplay(const ColorRGBAf& color)
{
    GfxDeviceGLES* device = dynamic_cast<GfxDeviceGLES*>(GetRealGfxDeviceUnchecked());
    if (device == nullptr || s_DisplayGlueGLES == nullptr || s_DisplayGlueGLES->GetMainDisplay() == nullptr)
        return;
    plat::OrlenDisplaySurfaceBase* surface = s_DisplayGlueGLES->GetMainDisplay()->GetSurface();
    if (surface == nullptr || surface->engineColorBuffer == nullptr)
        return;
    // Comes before BeginFrame so that the frame starts on the display's own buffers and the clear
    // lands there.
    OrlenStartFrameOnSurface(surface->engineColorBuffer, surface->engineDepthBuffer);
    device->BeginFrame();
    device->SetViewport(RectInt(0, 0, int32_t(surface->renderWidth), int32_t(surface->renderHeight)));
    device->Clear(7, color, 1.0f, 0);
    device->EndFrame();
    device->PresentFrame();
}
