#pragma once
#include "Platform/Shell/DisplaySurface.h"

namespace plat
{
// The shell's OpenGL ES buffers of one display. Each function works inside a current-context
// scope of the record's context, so the caller's context is current again afterwards.

// The engine's way to hand this thread its rendering context for a scope while another thread
// renders with it. kRendersElsewhere: whether another thread holds it now; kBorrow: hands it to
// this thread, answering whether it did; kGiveBack: after a scope it was handed to.
enum class GLContextRequest : int
{
    kRendersElsewhere,
    kBorrow,
    kGiveBack,
};
using GLContextBorrowHook = bool (*)(GLContextRequest request);
void SetGLContextBorrowHook(GLContextBorrowHook hook);
GLContextBorrowHook GetGLContextBorrowHook();

// Makes target current for the scope when it is not; puts the previous one back. A scope that does
// GL work of its own borrows a context another thread renders with; one that only makes the
// context current for the engine's frame (borrow false) leaves it where it is then, since the
// frame renders through that thread.
class CurrentContextScope
{
public:
    explicit CurrentContextScope(GLContext* target);
    explicit CurrentContextScope(const OrlenDisplaySurfaceBase& surface, bool borrow = true);
    ~CurrentContextScope();
    CurrentContextScope(const CurrentContextScope&) = delete;
    CurrentContextScope& operator=(const CurrentContextScope&) = delete;

private:
    void Enter(GLContext* target, bool borrow);
    void* m_Previous = nullptr;
    GLContext* m_Target = nullptr;
    bool m_Switched = false;
    bool m_Borrowed = false;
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
