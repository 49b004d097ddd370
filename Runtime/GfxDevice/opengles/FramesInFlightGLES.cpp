#include "Runtime/GfxDevice/opengles/FramesInFlightGLES.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

namespace
{
// A wait gives up its turn this often to look again; a frame is waited for until it is done.
constexpr GLuint64 kWaitSliceNanoseconds = 1000000000ull;
}

void FramesInFlightGLES::Init()
{
    const int level = m_Api.GetLevel();
    m_HasFences = (level != kGLLevelES20 || m_Api.HasExtension("GL_APPLE_sync")) && m_Api.GetEntryPoint(kGLES_glFenceSync) != nullptr &&
                  m_Api.GetEntryPoint(kGLES_glClientWaitSync) != nullptr && m_Api.GetEntryPoint(kGLES_glDeleteSync) != nullptr;
}

void FramesInFlightGLES::FramePresented()
{
    if (!m_HasFences)
    {
        GLES_CALL(m_Api, glFinish)();
        ++m_Finishes;
        return;
    }
    GLsync fence = GLES_CALL(m_Api, glFenceSync)(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Submitted now, not when the driver's queue happens to fill: the frame is drawn while the
    // next one is made.
    GLES_CALL(m_Api, glFlush)();
    if (fence != nullptr)
    {
        m_Fences[(m_First + m_Count) % (kMaxFramesInFlight + 1)] = fence;
        ++m_Count;
    }
    while (m_Count > kMaxFramesInFlight)
        WaitForOldest();
}

void FramesInFlightGLES::WaitForOldest()
{
    GLsync fence = static_cast<GLsync>(m_Fences[m_First]);
    GLenum result = GL_TIMEOUT_EXPIRED;
    while (result == GL_TIMEOUT_EXPIRED)
        result = GLES_CALL(m_Api, glClientWaitSync)(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitSliceNanoseconds);
    GLES_CALL(m_Api, glDeleteSync)(fence);
    m_Fences[m_First] = nullptr;
    m_First = (m_First + 1) % (kMaxFramesInFlight + 1);
    --m_Count;
    ++m_Waits;
}

void FramesInFlightGLES::Release(bool deleteFences)
{
    for (; m_Count > 0; --m_Count)
    {
        if (deleteFences)
            GLES_CALL(m_Api, glDeleteSync)(static_cast<GLsync>(m_Fences[m_First]));
        m_Fences[m_First] = nullptr;
        m_First = (m_First + 1) % (kMaxFramesInFlight + 1);
    }
    m_First = 0;
}
