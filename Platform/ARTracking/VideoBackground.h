#pragma once
#include <cstdint>
#include <opencv2/core.hpp>

namespace ark
{
// The camera image drawn behind the scene through OpenGL ES 2: a texture the newest frame is
// uploaded to and a quad over the whole viewport, without depth. Every call but IsReady and
// DrawCount is made where the graphics device runs, with its context current; the GL objects are
// deleted on the context that made them, and only forgotten once that context is gone.
class VideoBackground
{
public:
    // Deletes what it holds (Release), then makes its objects on the current context.
    bool Setup();
    bool IsReady() const { return m_Program != 0 && !m_AwaitingSetup; }
    // Deletes the GL objects on the current context when it is the one that made them; when it is
    // not (that context was lost), forgets them.
    void Release();
    // Forgets the GL names without deleting them (their context is gone).
    void Abandon();
    // Draws nothing until the next Setup (a recreated surface), which deletes what it holds.
    void AwaitSetup() { m_AwaitingSetup = true; }
    // Uploads the frame when it changed since the last draw, then draws it.
    void Draw(const cv::Mat& bgr, uint64_t frameNumber);
    uint64_t DrawCount() const { return m_DrawCount; }

private:
    void* m_Context = nullptr; // the native context the objects were made on
    uint32_t m_Program = 0;
    uint32_t m_Texture = 0;
    uint32_t m_QuadBuffer = 0;
    int32_t m_PositionAttribute = -1;
    int32_t m_SamplerUniform = -1;
    uint64_t m_UploadedFrame = ~uint64_t(0);
    uint64_t m_DrawCount = 0;
    bool m_AwaitingSetup = false;
};
} // namespace ark
