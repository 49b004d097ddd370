#pragma once
#include <cstdint>
#include <opencv2/core.hpp>

namespace ark
{
// The camera image drawn behind the scene through OpenGL ES 2: a texture the newest frame is
// uploaded to and a quad over the whole viewport, without depth. Set up on the thread that owns
// the context; a recreated surface needs Setup again (the old names died with the old context).
class VideoBackground
{
public:
    bool Setup();
    bool IsReady() const { return m_Program != 0; }
    // Forgets the GL names without deleting them (their context is gone).
    void Abandon();
    // Uploads the frame when it changed since the last draw, then draws it.
    void Draw(const cv::Mat& bgr, uint64_t frameNumber);
    uint64_t DrawCount() const { return m_DrawCount; }

private:
    uint32_t m_Program = 0;
    uint32_t m_Texture = 0;
    uint32_t m_QuadBuffer = 0;
    int32_t m_PositionAttribute = -1;
    int32_t m_SamplerUniform = -1;
    uint64_t m_UploadedFrame = ~uint64_t(0);
    uint64_t m_DrawCount = 0;
};
} // namespace ark
