/*
 * Builds, presents and tears down the OpenGL ES buffers behind one display's surface record. The
 * build order is system, target, depth, engine surfaces, because each step reads names, sizes or
 * formats that earlier steps left in the record, and a zero name means the buffer does not exist.
 * Presenting resolves multisampling, blits a separate target into the system buffers and discards
 * leftovers; the swap then hands the system framebuffer to the layer. The engine pointer, API
 * level and capability flags are shared by all displays and must be set before buffers are built.
 */
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <cstdio>
#include <vector>
#include "Platform/Shell/GLContext.h"
#include "Platform/Shell/HeadlessGLLayer.h"
#include "Platform/Shell/ShellAssertion.h"

// glGetError waits for the driver to catch up: the surface code asks it in debug builds only.
#if defined(NDEBUG)
#define ORLEN_CHECK_GL() ((void)0)
#else
#define ORLEN_CHECK_GL() ::plat::CheckGLError(__FILE__, __LINE__)
#endif

namespace plat
{
namespace
{
// Not owned. While it is null, framebuffers are bound directly and no engine surfaces are built.
IDisplayEngineGLES* s_DisplayEngine = nullptr;
void (*s_FrameResolvedHandler)() = nullptr;
// Chooses between core level 3 calls and extension entry points. While it is 0 and the flags are
// false, discards do nothing and storage is single-sample.
int s_SurfaceAPI = 0;
bool s_DiscardSupported = false;
bool s_MultisampleSupported = false;
bool s_PackedDepthStencilSupported = false;
// Binding through the engine keeps its cache of bindings in step with GL; a direct call would
// leave the cache naming a framebuffer that is no longer bound.
void BindFramebufferThroughEngine(int binding, uint32_t framebuffer)
{
    if (s_DisplayEngine != nullptr)
        s_DisplayEngine->BindFramebuffer(binding, framebuffer);
    else
        glBindFramebuffer(binding == 0 ? GL_FRAMEBUFFER : GL_READ_FRAMEBUFFER, framebuffer);
    ORLEN_CHECK_GL();
}

// Drops contents that need not reach memory: level 3 invalidates, level 2 discards.
void DiscardAttachments(GLenum target, int count, const GLenum* attachments)
{
    // When neither way is available the contents are simply kept. That costs memory traffic but
    // does not change the picture, so callers need not know whether the discard happened.
    if (s_SurfaceAPI == apiOpenGLES3)
        glInvalidateFramebuffer(target, count, attachments);
    else if (s_DiscardSupported)
        if (auto discard = reinterpret_cast<PFNGLDISCARDFRAMEBUFFEREXTPROC>(GetGLProcAddress("glDiscardFramebufferEXT")))
            discard(target, count, attachments);
    ORLEN_CHECK_GL();
}

// Multisampled storage of the bound renderbuffer: the core call on level 3, the APPLE call on
// level 2 when the discard extension came with it. Without that, single-sample storage: a
// surface whose storage request was skipped would have none at all.
void MultisampleRenderbufferStorage(int samples, GLenum format, int width, int height)
{
    if (s_SurfaceAPI == apiOpenGLES3)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else if (s_DiscardSupported)
    {
        auto apple = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC>(GetGLProcAddress("glRenderbufferStorageMultisampleAPPLE"));
        if (apple != nullptr)
            apple(GL_RENDERBUFFER, samples, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    ORLEN_CHECK_GL();
}

// Zeroing the field matters as much as the delete: the build and present functions branch on zero
// names, and a second release then does nothing.
void DeleteRenderbufferName(uint32_t& name)
{
    if (name != 0)
        glDeleteRenderbuffers(1, &name);
    name = 0;
}

// The record of an engine surface the buffers no longer need; null afterwards.
void DestroyEngineSurface(RenderSurfaceBase*& engineSurface)
{
    if (engineSurface != nullptr && s_DisplayEngine != nullptr)
        s_DisplayEngine->DestroyRenderSurface(engineSurface);
    engineSurface = nullptr;
}

void DeleteFramebufferName(uint32_t& name)
{
    if (name != 0)
        glDeleteFramebuffers(1, &name);
    name = 0;
}
}

IDisplayEngineGLES* GetIDisplayEngineGLES() { return s_DisplayEngine; }
// Surfaces the engine created should be released before null is set here, since
// DestroyEngineSurface without an engine only forgets the pointers.
void SetIDisplayEngineGLES(IDisplayEngineGLES* engine) { s_DisplayEngine = engine; }
void SetFrameResolvedHandler(void (*handler)()) { s_FrameResolvedHandler = handler; }

void NotifyFrameResolved()
{
    if (s_FrameResolvedHandler != nullptr)
        s_FrameResolvedHandler();
}

void CheckGLError(const char* file, int line)
{
    // One call takes and clears a recorded error, so the place printed is the check that noticed
    // it; the failing GL call lies somewhere between the previous check and this one.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        std::printf("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
        std::fflush(stdout);
    }
}

namespace
{
GLContextBorrowHook s_ContextBorrowHook = nullptr;
}

void SetGLContextBorrowHook(GLContextBorrowHook hook) { s_ContextBorrowHook = hook; }
GLContextBorrowHook GetGLContextBorrowHook() { return s_ContextBorrowHook; }

CurrentContextScope::CurrentContextScope(GLContext* target) { Enter(target, true); }
// The base record has no context field, so the cast relies on api: a record not marked as Metal
// must really be an OrlenDisplaySurfaceGLES. For a Metal record the members keep their defaults
// and the destructor does nothing.
CurrentContextScope::CurrentContextScope(const OrlenDisplaySurfaceBase& surface, bool borrow)
{
    if (surface.api != apiMetal)
        Enter(static_cast<const OrlenDisplaySurfaceGLES&>(surface).context, borrow);
}

void CurrentContextScope::Enter(GLContext* target, bool borrow)
{
    // A context current on another thread cannot be made current here: its renderer lends it.
    if (target != nullptr && s_ContextBorrowHook != nullptr)
    {
        // The loan is taken before the current context is read below, and the destructor undoes
        // the two in reverse. Without borrow, a context held elsewhere ends the function with no
        // member set, so there is nothing to undo.
        if (borrow)
            m_Borrowed = s_ContextBorrowHook(GLContextRequest::kBorrow);
        else if (s_ContextBorrowHook(GLContextRequest::kRendersElsewhere))
            return;
    }
    m_Previous = GetCurrentGLContext();
    m_Target = target;
    // A nested scope on the same context does not switch, so its end leaves the context current
    // for the outer scope. A null target, or a MakeCurrent that answers false, also leaves
    // m_Switched false and nothing is restored.
    if (target != nullptr && target->GetNativeContext() != m_Previous)
        m_Switched = target->MakeCurrent();
}

CurrentContextScope::~CurrentContextScope()
{
    if (m_Switched)
    {
        // The previous context is looked up again by its native handle because it may have been
        // destroyed during the scope. If no live one is found, the thread is left without a
        // context.
        if (GLContext* previous = GLContext::FindLive(m_Previous))
            previous->MakeCurrent();
        else
            GLContext::ClearCurrent();
    }
    // The hook that lent the context must stay installed until the scope closes, as it is called
    // again here.
    if (m_Borrowed)
        s_ContextBorrowHook(GLContextRequest::kGiveBack);
}

GLContext* CreateSharedContext(GLContext* context)
{
    return GLContext::Create(context->GetRequestedESMajorVersion(), context);
}

void InitRenderingGLES(int api)
{
    if (api != apiOpenGLES2 && api != apiOpenGLES3)
    {
        ReportShellAssertion("api == apiOpenGLES2 || api == apiOpenGLES3");
        return;
    }
    s_SurfaceAPI = api;
    if (api == apiOpenGLES3)
    {
        // All three features are core in level 3, so no extension is queried.
        s_DiscardSupported = s_MultisampleSupported = s_PackedDepthStencilSupported = true;
        return;
    }
    // Without an engine each query answers false, and level 2 then runs without multisampling,
    // discards or stencil. The engine therefore has to be installed before this call.
    auto has = [](const char* name) { return s_DisplayEngine != nullptr && s_DisplayEngine->HasGLESExtension(name); };
    s_DiscardSupported = has("GL_EXT_discard_framebuffer");
    s_MultisampleSupported = has("GL_APPLE_framebuffer_multisample");
    s_PackedDepthStencilSupported = has("GL_OES_packed_depth_stencil");
}

bool IsGLESDiscardSupported() { return s_DiscardSupported; }
bool IsGLESMultisampleSupported() { return s_MultisampleSupported; }
bool IsGLESPackedDepthStencilSupported() { return s_PackedDepthStencilSupported; }

void SetGLESSurfaceFlags(int api, bool discard, bool multisample, bool packedDepthStencil)
{
    s_SurfaceAPI = api;
    s_DiscardSupported = discard;
    s_MultisampleSupported = multisample;
    s_PackedDepthStencilSupported = packedDepthStencil;
}

void BuildSystemBuffersGLES(OrlenDisplaySurfaceGLES& surface)
{
    // On a surface with neither target nor multisample buffers this also deletes the depth buffer,
    // so the depth buffer must be built again after the system buffers.
    ReleaseSystemBuffersGLES(surface);
    CurrentContextScope scope(surface);
    surface.layer->SetOpaque(true);
    // Also read by the multisample storage and the engine surfaces, which is one reason the system
    // buffers are built first.
    surface.colorFormat = GL_RGBA8_OES;
    glGenRenderbuffers(1, &surface.systemColorRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRenderbuffer);
    ORLEN_CHECK_GL();
    // AttachStorage is not told which renderbuffer to use, so the new one has to be bound by now.
    surface.layer->AttachStorage();
    ORLEN_CHECK_GL();
    glGenFramebuffers(1, &surface.systemFramebuffer);
    BindFramebufferThroughEngine(0, surface.systemFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface.systemColorRenderbuffer);
    ORLEN_CHECK_GL();
}

void ReleaseSystemBuffersGLES(OrlenDisplaySurfaceGLES& surface)
{
    CurrentContextScope scope(surface);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Unbinding through the engine comes before the delete: GL resets the binding by itself when a
    // bound framebuffer is deleted, and the engine's cache would not learn of it.
    BindFramebufferThroughEngine(0, 0);
    if (surface.systemColorRenderbuffer != 0)
    {
        // The layer lets go of its storage while the renderbuffer still exists and is bound; only
        // then is the name deleted.
        glBindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRenderbuffer);
        surface.layer->DetachStorage();
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        DeleteRenderbufferName(surface.systemColorRenderbuffer);
    }
    // Without a target the depth buffer hangs on the system framebuffer.
    if (surface.targetFramebuffer == 0 && surface.msaaFramebuffer == 0)
        DeleteRenderbufferName(surface.depthRenderbuffer);
    DeleteFramebufferName(surface.systemFramebuffer);
    ORLEN_CHECK_GL();
}

void BuildTargetBuffersGLES(OrlenDisplaySurfaceGLES& surface)
{
    ReleaseTargetBuffersGLES(surface);
    CurrentContextScope scope(surface);
    // A separate target is needed when the sizes differ or a texture cache is requested. Rendering
    // at 640x360 for a 1280x720 system buffer creates a 640x360 texture that is stretched at
    // present; with equal sizes and no cache request targetTexture stays 0.
    if (surface.renderWidth != surface.systemWidth || surface.renderHeight != surface.systemHeight || surface.textureCacheEnabled)
    {
        // No texture cache exists on this platform: the target is a plain texture.
        glGenTextures(1, &surface.targetTexture);
        GLint previous = 0;
        // Remembered so that the caller's 2D texture binding can be put back below.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        glBindTexture(GL_TEXTURE_2D, surface.targetTexture);
        // The texture has a single level, so the default mipmapped filter would leave it
        // incomplete. Level 2 also requires clamping for sizes that are not powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(surface.renderWidth), GLsizei(surface.renderHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        ORLEN_CHECK_GL();
        glGenFramebuffers(1, &surface.targetFramebuffer);
        BindFramebufferThroughEngine(0, surface.targetFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.targetTexture, 0);
        ORLEN_CHECK_GL();
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    }
    // Independent of the target above: with sampleCount 4 and differing sizes both exist, and the
    // samples resolve into the target texture. With equal sizes they resolve straight into the
    // system framebuffer. Counts 0 and 1 create nothing here.
    if (s_MultisampleSupported && surface.sampleCount > 1)
    {
        glGenRenderbuffers(1, &surface.msaaColorRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, surface.msaaColorRenderbuffer);
        glGenFramebuffers(1, &surface.msaaFramebuffer);
        BindFramebufferThroughEngine(0, surface.msaaFramebuffer);
        MultisampleRenderbufferStorage(surface.sampleCount, surface.colorFormat, int(surface.renderWidth), int(surface.renderHeight));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface.msaaColorRenderbuffer);
        ORLEN_CHECK_GL();
    }
}

void ReleaseTargetBuffersGLES(OrlenDisplaySurfaceGLES& surface)
{
    CurrentContextScope scope(surface);
    // A texture recorded together with a cacheTexture is only forgotten here, not deleted.
    if (surface.targetTexture != 0 && surface.cacheTexture == nullptr)
        glDeleteTextures(1, &surface.targetTexture);
    surface.targetTexture = 0;
    BindFramebufferThroughEngine(0, 0);
    BindFramebufferThroughEngine(1, 0);
    surface.cacheTexture = nullptr;
    surface.pixelBuffer = nullptr;
    surface.textureCache = nullptr;
    // The depth buffer is left alone, although it was attached to one of these framebuffers and
    // sized for them, so it has to be rebuilt after the target changes.
    DeleteFramebufferName(surface.targetFramebuffer);
    DeleteRenderbufferName(surface.msaaColorRenderbuffer);
    DeleteFramebufferName(surface.msaaFramebuffer);
    ORLEN_CHECK_GL();
}

void BuildDepthBufferGLES(OrlenDisplaySurfaceGLES& surface)
{
    ReleaseDepthBufferGLES(surface);
    // The old buffer is already gone at this point, so a disabled depth buffer leaves the name 0,
    // for which BuildEngineSurfacesGLES creates a dummy surface.
    if (surface.depthStencilDisabled)
        return;
    CurrentContextScope scope(surface);
    // Without the packed format the surface has depth but no stencil.
    surface.depthFormat = s_PackedDepthStencilSupported ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT24_OES;
    glGenRenderbuffers(1, &surface.depthRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, surface.depthRenderbuffer);
    // The same test as for the multisample colour buffer: colour and depth must have equal sample
    // counts, or the framebuffer is incomplete.
    if (!s_MultisampleSupported || surface.sampleCount <= 1)
        glRenderbufferStorage(GL_RENDERBUFFER, surface.depthFormat, GLsizei(surface.renderWidth), GLsizei(surface.renderHeight));
    else
        MultisampleRenderbufferStorage(surface.sampleCount, surface.depthFormat, int(surface.renderWidth), int(surface.renderHeight));
    ORLEN_CHECK_GL();
    // Attaches to the framebuffer the engine draws into: multisample first, then target, then
    // system. BuildEngineSurfacesGLES chooses in the same order, and the two must agree.
    BindFramebufferThroughEngine(0, surface.msaaFramebuffer != 0 ? surface.msaaFramebuffer
                                    : surface.targetFramebuffer != 0 ? surface.targetFramebuffer : surface.systemFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depthRenderbuffer);
    // One packed renderbuffer serves both attachment points.
    if (s_PackedDepthStencilSupported)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface.depthRenderbuffer);
    ORLEN_CHECK_GL();
}

void ReleaseDepthBufferGLES(OrlenDisplaySurfaceGLES& surface)
{
    CurrentContextScope scope(surface);
    DeleteRenderbufferName(surface.depthRenderbuffer);
    ORLEN_CHECK_GL();
}

void BuildEngineSurfacesGLES(OrlenDisplaySurfaceGLES& surface)
{
    IDisplayEngineGLES* engine = s_DisplayEngine;
    if (engine == nullptr)
        return;
    CurrentContextScope scope(surface);
    NativeSurfaceDesc target;
    target.width = int32_t(surface.renderWidth);
    target.height = int32_t(surface.renderHeight);
    target.samples = surface.sampleCount;
    NativeSurfaceDesc system;
    system.width = int32_t(surface.systemWidth);
    system.height = int32_t(surface.systemHeight);

    // Starts from the case of rendering straight into the layer's buffer. The colour buffer is
    // either a texture or a renderbuffer, and the other name stays 0.
    uint32_t framebuffer = surface.systemFramebuffer;
    uint32_t texture = 0, renderbuffer = surface.systemColorRenderbuffer;
    if (surface.msaaFramebuffer != 0)
    {
        framebuffer = surface.msaaFramebuffer;
        renderbuffer = surface.msaaColorRenderbuffer;
    }
    else if (surface.targetFramebuffer != 0)
    {
        framebuffer = surface.targetFramebuffer;
        texture = surface.targetTexture;
        renderbuffer = 0;
    }
    // The existing surface is passed in so that the engine can update it in place; the answer is
    // stored because it may be a new one.
    surface.engineColorBuffer = engine->CreateNativeSurfaceGLES(surface.engineColorBuffer, true, texture, renderbuffer, surface.colorFormat, target);
    if (surface.depthRenderbuffer != 0)
        surface.engineDepthBuffer = engine->CreateNativeSurfaceGLES(surface.engineDepthBuffer, false, 0, surface.depthRenderbuffer, surface.depthFormat, target);
    else
        surface.engineDepthBuffer = engine->CreateDummySurface(surface.engineDepthBuffer, false, target);
    engine->RegisterFramebufferGLES(surface.engineColorBuffer, surface.engineDepthBuffer, framebuffer);

    // The engine draws somewhere else, so the layer's buffer needs a surface pair of its own as
    // the destination of the present blit.
    if (surface.msaaFramebuffer != 0 || surface.targetFramebuffer != 0)
    {
        surface.systemColorBuffer = engine->CreateNativeSurfaceGLES(surface.systemColorBuffer, true, 0, surface.systemColorRenderbuffer, surface.colorFormat, system);
        surface.systemDepthBuffer = engine->CreateDummySurface(surface.systemDepthBuffer, false, system);
        engine->RegisterFramebufferGLES(surface.systemColorBuffer, surface.systemDepthBuffer, surface.systemFramebuffer);
        // PreparePresentGLES prefers resolvedColorBuffer as its blit source whenever it is set, so
        // one left from an earlier multisampled setup has to go.
        if (surface.msaaFramebuffer != 0 && surface.targetFramebuffer != 0)
            surface.resolvedColorBuffer = engine->CreateNativeSurfaceGLES(surface.resolvedColorBuffer, true, surface.targetTexture, 0, surface.colorFormat, target);
        else
            DestroyEngineSurface(surface.resolvedColorBuffer);
    }
    else
    {
        // Nothing is blitted in this setup; surfaces kept from an earlier one would describe
        // buffers that are no longer used.
        DestroyEngineSurface(surface.systemColorBuffer);
        DestroyEngineSurface(surface.systemDepthBuffer);
        DestroyEngineSurface(surface.resolvedColorBuffer);
    }
}

void ReleaseEngineSurfacesGLES(OrlenDisplaySurfaceGLES& surface)
{
    for (RenderSurfaceBase** owned : {&surface.engineColorBuffer, &surface.systemColorBuffer, &surface.engineDepthBuffer, &surface.systemDepthBuffer,
                                      &surface.resolvedColorBuffer})
        DestroyEngineSurface(*owned);
}

void PreparePresentGLES(OrlenDisplaySurfaceGLES& surface, GLContext* mainContext)
{
    IDisplayEngineGLES* engine = s_DisplayEngine;
    {
        CurrentContextScope scope(surface);
        // Where the single-sample image ends up: the target if there is one, otherwise the system
        // framebuffer.
        const uint32_t resolved = surface.targetFramebuffer != 0 ? surface.targetFramebuffer : surface.systemFramebuffer;
        if (s_MultisampleSupported && surface.sampleCount > 1)
        {
            BindFramebufferThroughEngine(1, surface.msaaFramebuffer);
            BindFramebufferThroughEngine(0, resolved);
            // Only colour is resolved, so the depth and stencil samples can be dropped before the
            // resolve.
            const GLenum depthStencil[2] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            DiscardAttachments(GL_READ_FRAMEBUFFER, 2, depthStencil);
            // Level 3 demands equal rectangles when resolving samples, so this copy does not
            // scale. Without a target the render size equals the system size and the image fits
            // the system framebuffer.
            if (s_SurfaceAPI == apiOpenGLES3)
                glBlitFramebuffer(0, 0, GLint(surface.renderWidth), GLint(surface.renderHeight), 0, 0, GLint(surface.renderWidth),
                                  GLint(surface.renderHeight), GL_COLOR_BUFFER_BIT, GL_NEAREST);
            else if (auto resolve = reinterpret_cast<PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC>(GetGLProcAddress("glResolveMultisampleFramebufferAPPLE")))
                resolve();
            ORLEN_CHECK_GL();
        }
        // Comes after the resolve because multisampled contents cannot be read back directly. With
        // a separate target the capture has the render size, not the system size.
        if (surface.screenshotAllowed && engine != nullptr && engine->IsScreenshotPending())
        {
            BindFramebufferThroughEngine(1, resolved);
            engine->CaptureScreenshot();
        }
    }
    NotifyFrameResolved();
    // Without a target the frame is already in the system framebuffer. Otherwise the engine copies
    // it there in the main context, taking the resolved texture if there is one and else the
    // colour buffer it drew into.
    if (surface.targetTexture != 0 && engine != nullptr)
    {
        CurrentContextScope scope(mainContext);
        if (surface.systemColorBuffer == nullptr || surface.systemDepthBuffer == nullptr)
            ReportShellAssertion("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        else
            engine->BlitToSystemBuffers(surface.resolvedColorBuffer != nullptr ? surface.resolvedColorBuffer : surface.engineColorBuffer,
                                        surface.systemColorBuffer, surface.systemDepthBuffer);
    }
    if (s_DiscardSupported)
    {
        CurrentContextScope scope(surface);
        const GLenum all[3] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface.msaaFramebuffer != 0)
            DiscardAttachments(GL_READ_FRAMEBUFFER, 3, all);
        // The target's colour can go as well, since the blit has already copied it; the discards
        // therefore have to follow the blit.
        if (surface.targetFramebuffer != 0)
        {
            BindFramebufferThroughEngine(0, surface.targetFramebuffer);
            DiscardAttachments(GL_FRAMEBUFFER, 3, all);
        }
        BindFramebufferThroughEngine(0, surface.systemFramebuffer);
        // Starting at the second entry spares the colour attachment, which SwapBuffersGLES is
        // about to present.
        DiscardAttachments(GL_FRAMEBUFFER, 2, all + 1);
    }
}

void SwapBuffersGLES(OrlenDisplaySurfaceGLES& surface)
{
    // Before the context exists, or while the system buffers are released, there is nothing to
    // show and the call returns quietly.
    if (surface.context == nullptr || surface.systemColorRenderbuffer == 0)
        return;
    CurrentContextScope scope(surface);
    glBindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRenderbuffer);
    surface.layer->PresentFramebuffer(surface.systemFramebuffer);
    ORLEN_CHECK_GL();
}
}
