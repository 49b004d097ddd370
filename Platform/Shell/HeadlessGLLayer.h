#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace plat
{
// The headless stand-in of a display's GL layer: its drawable is a renderbuffer the shell
// attaches storage to, and presenting reads the frame back so that it can be looked at.
class HeadlessGLLayer
{
public:
    HeadlessGLLayer(float boundsWidth, float boundsHeight, float scale) : m_BoundsWidth(boundsWidth), m_BoundsHeight(boundsHeight), m_Scale(scale) {}

    float GetBoundsWidth() const { return m_BoundsWidth; }
    float GetBoundsHeight() const { return m_BoundsHeight; }
    float GetScale() const { return m_Scale; }
    void SetBounds(float width, float height) { m_BoundsWidth = width; m_BoundsHeight = height; }
    bool IsOpaque() const { return m_Opaque; }
    void SetOpaque(bool opaque) { m_Opaque = opaque; }

    // Gives the bound GL_RENDERBUFFER the layer's pixel size in RGBA8; false without a size.
    bool AttachStorage();
    // The renderbuffer loses its drawable.
    void DetachStorage() { m_StorageWidth = m_StorageHeight = 0; }
    // Presents the frame of the framebuffer the renderbuffer is attached to: reads it back and
    // keeps it, unless the read-back predicate says nobody looks at it.
    bool PresentFramebuffer(uint32_t framebuffer);

    int GetStorageWidth() const { return m_StorageWidth; }
    int GetStorageHeight() const { return m_StorageHeight; }
    // RGBA rows bottom first, as GL reads them.
    const std::vector<uint8_t>& GetPresentedFrame() const { return m_Frame; }
    int GetPresentedFrameCount() const { return m_PresentedFrames; }
    // Called with the layer after each presented frame (the window showing the layer's screen).
    void SetPresentHandler(std::function<void(const HeadlessGLLayer&)> handler) { m_PresentHandler = std::move(handler); }
    // Asked at each present whether the frame is read back (a read-back stalls the pipeline);
    // without a predicate every frame is.
    void SetReadBackWanted(std::function<bool()> wanted) { m_ReadBackWanted = std::move(wanted); }

private:
    float m_BoundsWidth;
    float m_BoundsHeight;
    float m_Scale;
    bool m_Opaque = false;
    int m_StorageWidth = 0;
    int m_StorageHeight = 0;
    std::vector<uint8_t> m_Frame;
    int m_PresentedFrames = 0;
    std::function<void(const HeadlessGLLayer&)> m_PresentHandler;
    std::function<bool()> m_ReadBackWanted;
};
}
