#pragma once

namespace plat
{
// A headless OpenGL ES context (the stand-in for the platform's EAGL context): Mesa through EGL on
// the surfaceless platform, made current with a small pbuffer so that the default framebuffer
// exists. Contexts of one process share one EGL display, opened on the first creation. Main
// thread: a context is current on the thread that made it current.
class GLContext
{
public:
    // A context of at least OpenGL ES esMajorVersion (2 or 3), sharing objects with shareWith
    // when given; null when EGL or the driver cannot make one.
    static GLContext* Create(int esMajorVersion, GLContext* shareWith = nullptr);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    bool MakeCurrent();
    // Releases whichever context is current on this thread.
    static void ClearCurrent();
    // The native context: the identity that GetCurrentGLContext answers while this one is current.
    void* GetNativeContext() const { return m_Context; }
    int GetRequestedESMajorVersion() const { return m_RequestedMajorVersion; }
    // The live context whose native context this is, or null (none made here, or destroyed).
    static GLContext* FindLive(void* nativeContext);

private:
    GLContext() = default;
    void* m_Context = nullptr;
    void* m_Surface = nullptr;
    int m_RequestedMajorVersion = 0;
};

// The native context current on this thread, or null.
void* GetCurrentGLContext();
// The GL or EGL function of that name as the EGL driver resolves it (also extension functions that
// the program's own symbols lack), or null.
void* GetGLProcAddress(const char* name);
}
