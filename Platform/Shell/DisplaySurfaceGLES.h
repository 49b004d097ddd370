#pragma once
#include "Platform/Shell/DisplaySurface.h"

namespace plat
{
// The shell's OpenGL ES buffers of one display. Each function works inside a current-context
// scope of the record's context, so the caller's context is current again afterwards.

// Makes target current for the scope when it is not; puts the previous one back.
class CurrentContextScope
{
public:
    explicit CurrentContextScope(GLContext* target);
    explicit CurrentContextScope(const OrlenDisplaySurfaceBase& surface);
    ~CurrentContextScope();
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;

private:
    void Enter(GLContext* target);
    void* m_Previous = nullptr;
    GLContext* m_Target = nullptr;
    bool m_Switched = false;
};

// The extension flags, once, after graphics start (the API must be OpenGL ES 2 or 3).
void InitRenderingGLES(int api);
bool IsGLESDiscardSupported();
bool IsGLESMultisampleSupported();
bool IsGLESPackedDepthStencilSupported();
// Level 3 as the flags' source (tests of level-2 behaviour set them by hand).
void SetGLESSurfaceFlags(int api, bool discard, bool multisample, bool packedDepthStencil);

void BuildSystemBuffersGLES(OrlenDisplaySurfaceGLES& surface);
void ReleaseSystemBuffersGLES(OrlenDisplaySurfaceGLES& surface);
void BuildTargetBuffersGLES(OrlenDisplaySurfaceGLES& surface);
void ReleaseTargetBuffersGLES(OrlenDisplaySurfaceGLES& surface);
void BuildDepthBufferGLES(OrlenDisplaySurfaceGLES& surface);
void ReleaseDepthBufferGLES(OrlenDisplaySurfaceGLES& surface);
void BuildEngineSurfacesGLES(OrlenDisplaySurfaceGLES& surface);
void ReleaseEngineSurfacesGLES(OrlenDisplaySurfaceGLES& surface);
// Resolve, screenshot, the frame-resolved handler, blit of a separate target, discard;
// mainContext: the main surface's.
void PreparePresentGLES(OrlenDisplaySurfaceGLES& surface, GLContext* mainContext);
// Called in each display's present once its frame is resolved (and captured), before it is drawn
// over the system buffers; null: none.
void SetFrameResolvedHandler(void (*handler)());
// Calls the frame-resolved handler when one is set (every API's present).
void NotifyFrameResolved();
void SwapBuffersGLES(OrlenDisplaySurfaceGLES& surface);

// Prints "OpenGLES error 0x%04X in %s:%i\n" when GL reports an error.
void CheckGLError(const char* file, int line);
// A new context with the given one's API, sharing its objects.
GLContext* CreateSharedContext(GLContext* context);
}
