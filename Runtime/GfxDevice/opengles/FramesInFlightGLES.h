#pragma once
#include <cstdint>

class ApiLayerGLES;

// The end of a presented frame on the GL side, as a swap chain ends it: the frame's commands go to
// the driver (glFlush) behind a fence, and a present waits until the frame two presents back is
// done, so at most two frames are in flight. Nothing else bounds them when no window presents:
// headless, no swap and no read-back ever submits or waits, and each frame's commands, with the
// buffers they hold, would pile up in the driver for as long as the run lasts. A driver without
// fences (ES 2 without GL_APPLE_sync) finishes each frame at its present instead.
// On the thread the device renders on, with its context current.
class FramesInFlightGLES
{
public:
    static constexpr int kMaxFramesInFlight = 2;

    explicit FramesInFlightGLES(ApiLayerGLES& api) : m_Api(api) {}
    ~FramesInFlightGLES() = default;
    FramesInFlightGLES(const FramesInFlightGLES&) = delete;
    FramesInFlightGLES& operator=(const FramesInFlightGLES&) = delete;

    // Whether the driver has fences; from the API layer's level and extensions, after its Init.
    void Init();
    // The frame just presented: flushed behind its fence; then, while more than the bound are in
    // flight, the oldest is waited for.
    void FramePresented();
    // Everything submitted has finished (after a glFinish): the fences go.
    void AllFinished() { Release(true); }
    // Drops the fences: deleted while their context lives, forgotten after it was lost.
    void Release(bool deleteFences);

    bool HasFences() const { return m_HasFences; }
    int GetFramesInFlight() const { return m_Count; }
    // Presents that waited for an older frame, and those that finished theirs (without fences).
    uint64_t GetWaits() const { return m_Waits; }
    uint64_t GetFinishes() const { return m_Finishes; }

private:
    void WaitForOldest();

    ApiLayerGLES& m_Api;
    bool m_HasFences = false;
    // Oldest first from m_First, m_Count of them; one more than the bound, between a frame's fence
    // and the wait for the oldest.
    void* m_Fences[kMaxFramesInFlight + 1] = {};
    int m_First = 0;
    int m_Count = 0;
    uint64_t m_Waits = 0;
    uint64_t m_Finishes = 0;
};
