#include "Platform/Shell/GLContext.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace plat
{
namespace
{
EGLDisplay s_Display = EGL_NO_DISPLAY;
EGLConfig s_Config = nullptr;

// Every context made here and not yet destroyed (main thread, like the contexts themselves).
std::vector<GLContext*>& LiveGLContexts()
{
    static std::vector<GLContext*>* const live = new std::vector<GLContext*>();
    return *live;
}

// Headless runs have no window system: llvmpipe renders on the CPU.
EGLDisplay OpenSurfacelessDisplay()
{
    setenv("EGL_PLATFORM", "surfaceless", 0);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay != nullptr)
        display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return display;
}

bool EnsureDisplay()
{
    static std::once_flag once;
    std::call_once(once, [] {
        EGLDisplay display = OpenSurfacelessDisplay();
        EGLint major = 0;
        EGLint minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
            return;
        const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                     EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
            return;
        s_Display = display;
        s_Config = config;
    });
    return s_Display != EGL_NO_DISPLAY;
}
}

GLContext* GLContext::Create(int esMajorVersion, GLContext* shareWith)
{
    if (!EnsureDisplay() || !eglBindAPI(EGL_OPENGL_ES_API))
        return nullptr;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, esMajorVersion, EGL_NONE};
    EGLContext share = shareWith != nullptr ? static_cast<EGLContext>(shareWith->m_Context) : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(s_Display, s_Config, share, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return nullptr;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(s_Display, s_Config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE)
    {
        eglDestroyContext(s_Display, context);
        return nullptr;
    }
    GLContext* result = new GLContext();
    result->m_Context = context;
    result->m_Surface = surface;
    result->m_RequestedMajorVersion = esMajorVersion;
    LiveGLContexts().push_back(result);
    return result;
}

GLContext* GLContext::FindLive(void* nativeContext)
{
    for (GLContext* context : LiveGLContexts())
        if (context->m_Context == nativeContext)
            return context;
    return nullptr;
}

GLContext::~GLContext()
{
    std::vector<GLContext*>& live = LiveGLContexts();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (eglGetCurrentContext() == static_cast<EGLContext>(m_Context))
        ClearCurrent();
    eglDestroySurface(s_Display, static_cast<EGLSurface>(m_Surface));
    eglDestroyContext(s_Display, static_cast<EGLContext>(m_Context));
}

bool GLContext::MakeCurrent()
{
    EGLSurface surface = static_cast<EGLSurface>(m_Surface);
    return eglMakeCurrent(s_Display, surface, surface, static_cast<EGLContext>(m_Context)) == EGL_TRUE;
}

void GLContext::ClearCurrent()
{
    if (s_Display != EGL_NO_DISPLAY)
        eglMakeCurrent(s_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void* GetCurrentGLContext()
{
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

void* GetGLProcAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}
}
