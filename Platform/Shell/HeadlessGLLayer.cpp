#include "Platform/Shell/HeadlessGLLayer.h"
#include <GLES3/gl3.h>
#include <cmath>

namespace plat
{
bool HeadlessGLLayer::AttachStorage()
{
    const int width = static_cast<int>(m_BoundsWidth * m_Scale);
    const int height = static_cast<int>(m_BoundsHeight * m_Scale);
    if (width <= 0 || height <= 0)
        return false;
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    m_StorageWidth = width;
    m_StorageHeight = height;
    return true;
}

bool HeadlessGLLayer::PresentFramebuffer(uint32_t framebuffer)
{
    if (m_StorageWidth <= 0 || m_StorageHeight <= 0)
        return false;
    ++m_PresentedFrames;
    if (m_ReadBackWanted && !m_ReadBackWanted())
        return true;
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Every byte is overwritten by the read: no clearing.
    m_Frame.resize(static_cast<size_t>(m_StorageWidth) * static_cast<size_t>(m_StorageHeight) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_StorageWidth, m_StorageHeight, GL_RGBA, GL_UNSIGNED_BYTE, m_Frame.data());
    // The device's cache of read bindings is not told: put the binding back as it was.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    if (m_PresentHandler)
        m_PresentHandler(*this);
    return true;
}
}
