/*
 * Chooses the rendering API for the process and manages one display's GL surface from creation
 * through resizing to release. SelectRenderingAPI stores the API and a context that later surfaces
 * share from, so it has to run before the first RecreateSurface. RecreateSurface compares the
 * wanted settings with those stored in the surface and rebuilds only the affected buffers. A
 * resolution request is merely noted, and Present carries it out after showing the current frame.
 */
#include "Platform/Shell/DisplayConnection.h"
#include <cstdio>
#include "Platform/Shell/DisplaySurfaceGLES.h"
#include "Platform/Shell/GLContext.h"
#include "Platform/Shell/HeadlessGLLayer.h"
#include "Platform/Shell/ShellAssertion.h"

namespace plat
{
namespace
{
int s_SelectedRenderingAPI = kRenderingAPINone;
GLContext* s_SelectionContext = nullptr;
}

// Takes the first of at most three entries that is allowed and whose context can be created. With
// {apiOpenGLES3, apiOpenGLES2} on major version 6, the first is passed over and the second tried.
// If none works, nothing is stored and the function may be called again without the assertion.
int SelectRenderingAPI(const int* apis, int count, int osMajorVersion)
{
    if (s_SelectedRenderingAPI != kRenderingAPINone)
    {
        ReportShellAssertion("[OrlenAppController selectRenderingApi] called twice");
        return s_SelectedRenderingAPI;
    }
    static const int kFallback[1] = {apiOpenGLES2};
    // An empty list means OpenGL ES 2 alone, so apis may be null when count is not positive.
    if (count <= 0)
    {
        apis = kFallback;
        count = 1;
    }
    for (int i = 0; i < count && i < 3; ++i)
    {
        const int api = apis[i];
        if ((api == apiOpenGLES2) || (api == apiOpenGLES3 && osMajorVersion >= 7))
        {
            GLContext* context = GLContext::Create(api);
            if (context == nullptr)
                continue;
            delete s_SelectionContext;
            s_SelectionContext = context;
            s_SelectedRenderingAPI = api;
            return api;
        }
        // Metal (4, from OS 8.0): the framework is absent here, so the next API is tried.
    }
    return kRenderingAPINone;
}

int OrlenSelectedRenderingAPI() { return s_SelectedRenderingAPI; }
GLContext* OrlenSelectionContext() { return s_SelectionContext; }

void ResetRenderingAPISelection()
{
    delete s_SelectionContext;
    s_SelectionContext = nullptr;
    s_SelectedRenderingAPI = kRenderingAPINone;
}

DisplayConnection::DisplayConnection(std::shared_ptr<HeadlessGLLayer> layer)
    : m_Layer(std::move(layer))
{
    // Reads m_Layer because the parameter has been moved from. The layer must not be null; its
    // bounds times its scale give pixels, so 640 at scale 2 is 1280.
    m_ScreenWidth = m_Layer->GetBoundsWidth() * m_Layer->GetScale();
    m_ScreenHeight = m_Layer->GetBoundsHeight() * m_Layer->GetScale();
}

DisplayConnection::~DisplayConnection()
{
    if (m_Surface == nullptr)
        return;
    // The buffers are released while the context they are used with still exists. The selection
    // context is spared below because ResetRenderingAPISelection deletes it.
    ReleaseRendering();
    if (m_Surface->context != nullptr && m_Surface->context != s_SelectionContext)
        delete m_Surface->context;
}

// Frees what the surface holds but keeps the surface object and its context.
void DisplayConnection::ReleaseRendering()
{
    if (m_Surface == nullptr)
        return;
    OrlenDisplaySurfaceGLES& surface = *m_Surface;
    ReleaseSystemBuffersGLES(surface);
    ReleaseTargetBuffersGLES(surface);
    ReleaseDepthBufferGLES(surface);
    ReleaseEngineSurfacesGLES(surface);
}

// Null until InitRendering has run. A Metal surface is reported, yet the pointer is still
// returned.
OrlenDisplaySurfaceGLES* DisplayConnection::GetSurfaceGLES() const
{
    if (m_Surface != nullptr && m_Surface->api == apiMetal)
        ReportShellAssertion("_surface->api != apiMetal");
    return m_Surface.get();
}

// Only the first call has an effect, so the surface keeps the context and API it was created with.
// It holds a plain pointer to the layer, which m_Layer keeps alive.
void DisplayConnection::InitRendering(GLContext* mainContext)
{
    if (m_Surface != nullptr)
        return;
    m_Surface = std::make_unique<OrlenDisplaySurfaceGLES>();
    m_Surface->layer = m_Layer.get();
    m_Surface->context = mainContext != nullptr ? CreateSharedContext(mainContext) : nullptr;
    m_Surface->api = s_SelectedRenderingAPI;
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& r)
{
    InitRendering(s_SelectionContext);
    OrlenDisplaySurfaceGLES& s = *m_Surface;
    const double pixelWidth = m_Layer->GetBoundsWidth() * m_Layer->GetScale();
    const double pixelHeight = m_Layer->GetBoundsHeight() * m_Layer->GetScale();
    m_ScreenWidth = pixelWidth;
    m_ScreenHeight = pixelHeight;
    // The changes must be worked out before the new values are stored further down, or every
    // comparison would find the two sides equal.
    const bool systemChanged = uint32_t(pixelWidth) != s.systemWidth || uint32_t(pixelHeight) != s.systemHeight;
    const bool msaaChanged = IsGLESMultisampleSupported() && s.sampleCount != r.sampleCount;

    bool rebuildTarget = false;
    bool rebuildDepth = false;
    // A render size of 0 or less means "follow the system size". For a surface at 1280 × 720
    // throughout, a request of 0 × 0 changes nothing here, while 960 × 540 rebuilds target and
    // depth together, as their sizes must match.
    if ((r.renderWidth > 0 && uint32_t(r.renderWidth) != s.renderWidth) || (r.renderHeight > 0 && uint32_t(r.renderHeight) != s.renderHeight) ||
        (r.renderWidth <= 0 && s.renderWidth != s.systemWidth) || (r.renderHeight <= 0 && s.renderHeight != s.systemHeight) || systemChanged)
        rebuildTarget = rebuildDepth = true;
    else
    {
        // At an unchanged size the two are judged apart: switching the texture cache leaves the
        // depth buffer alone, and switching depth leaves the target alone.
        rebuildTarget = msaaChanged || r.textureCacheEnabled != s.textureCacheEnabled;
        rebuildDepth = msaaChanged || r.depthStencilDisabled != s.depthStencilDisabled;
    }

    s.depthStencilDisabled = r.depthStencilDisabled;
    s.systemWidth = uint32_t(pixelWidth);
    s.systemHeight = uint32_t(pixelHeight);
    s.renderWidth = r.renderWidth > 0 ? uint32_t(r.renderWidth) : s.systemWidth;
    s.renderHeight = r.renderHeight > 0 ? uint32_t(r.renderHeight) : s.systemHeight;
    s.sampleCount = IsGLESMultisampleSupported() ? r.sampleCount : 0;
    s.textureCacheEnabled = r.textureCacheEnabled;
    s.srgb = r.srgb;

    // Records what was rebuilt: 1 system, 2 target, 4 depth, 8 engine surfaces. A change of render
    // size alone gives 2 + 4 + 8 = 14.
    m_LastRebuildMask = 0;
    const bool rebuildSystem = systemChanged || s.systemFramebuffer == 0;
    if (rebuildSystem)
    {
        BuildSystemBuffersGLES(s);
        m_LastRebuildMask |= 1;
    }
    if (rebuildTarget)
    {
        BuildTargetBuffersGLES(s);
        m_LastRebuildMask |= 2;
    }
    if (rebuildDepth)
    {
        BuildDepthBufferGLES(s);
        m_LastRebuildMask |= 4;
    }
    // Comes last, after the buffers it follows have been rebuilt; a depth-only change does not
    // reach it.
    if (rebuildSystem || rebuildTarget)
    {
        BuildEngineSurfacesGLES(s);
        m_LastRebuildMask |= 8;
    }
}

void DisplayConnection::RequestRenderingResolution(double width, double height)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::Present(GLContext* mainContext)
{
    if (m_Surface == nullptr)
        return;
    // The finished frame is shown from the existing buffers first; only then may they be replaced.
    PreparePresentGLES(*m_Surface, mainContext);
    SwapBuffersGLES(*m_Surface);
    if (!m_NeedRecreateSurface)
        return;
    // The other settings are copied from the surface so that only the size changes. Fractions are
    // cut off, so 960.7 asks for 960.
    RenderingSurfaceParams request;
    request.sampleCount = m_Surface->sampleCount;
    request.renderWidth = int32_t(m_RequestedWidth);
    request.renderHeight = int32_t(m_RequestedHeight);
    request.srgb = m_Surface->srgb;
    request.depthStencilDisabled = m_Surface->depthStencilDisabled;
    request.textureCacheEnabled = m_Surface->textureCache != nullptr;
    RecreateSurface(request);
    m_NeedRecreateSurface = false;
    // Stores the size actually in use, so a request of 0 reads back as the system size.
    m_RequestedWidth = m_Surface->renderWidth;
    m_RequestedHeight = m_Surface->renderHeight;
}
}
