#pragma once
#include <cstdint>
#include <unordered_map>

// What a device did in one frame. Per-frame members are cleared by Reset; the screen parameters,
// the frame timing, the worker's counter and the recording flag survive it. Main thread.
class GfxDeviceStats
{
public:
    // The per-frame draw counters, copied as one block by Save and Restore.
    struct DrawCounters
    {
        int32_t renderTargetChanges = 0;
        int32_t vertexBufferUploads = 0;
        int32_t vertexBufferUploadBytes = 0;
        int32_t indexBufferUploads = 0;
        int32_t indexBufferUploadBytes = 0;
        int32_t drawCalls = 0;
        int32_t batches = 0;
        int32_t primitives = 0;
        int32_t primitivesSecondCount = 0; // the same count as primitives on this system
        int32_t vertices = 0;
        int32_t dynamicBatches = 0;
        int32_t dynamicBatchedObjects = 0;
        int32_t dynamicBatchedPrimitives = 0;
        int32_t dynamicBatchedVertices = 0;
        int32_t staticBatches = 0;
        int32_t staticBatchedObjects = 0;
        int32_t staticBatchedPrimitives = 0;
        int32_t staticBatchedVertices = 0;
        int32_t setPassCalls = 0;
        int32_t renderTextureGrabs = 0; // copies of the current target into a render texture
        int32_t skinningOperations = 0; // meshes the device skinned
        int32_t skinnedVertices = 0;
        int32_t shadowCasters = 0; // caster parts drawn into shadow maps
        uint64_t firstTicksValue = 0;
        uint64_t dynamicBatchingTicks = 0; // host ticks spent in dynamic batching
    };
    // Timings written by the render loops.
    struct RenderLoopTimings
    {
        int32_t renderLoopCounter = 0;
        uint64_t renderLoopValue = 0;
        uint64_t renderLoopTicks = 0;
    };

    GfxDeviceStats();
    virtual ~GfxDeviceStats() = default;

    // Width and height are stored; each other value only when it is not negative; the screen
    // bytes are recomputed.
    virtual void SetScreenParams(int width, int height, int depthBytes, int colorBytes, int stencilBytes, int samples);
    virtual void ReservedStatsHook() {}

    void ResetFrame();
    // recording = true; frame start = now (seconds since start-up).
    void BeginFrame(double now);
    // recording = false; frame time += now - frame start.
    void EndFrame(double now);
    // Copies the per-frame counters and the timings from another record.
    void CopyFrameCounters(const GfxDeviceStats& from);
    // Takes time the frame spent waiting on something that is not its own work out of it.
    void SubtractFrameTime(double seconds) { m_FrameTime -= static_cast<float>(seconds); }

    DrawCounters& Draws() { return m_Draws; }
    const DrawCounters& Draws() const { return m_Draws; }
    RenderLoopTimings& RenderLoop() { return m_RenderLoop; }
    const RenderLoopTimings& RenderLoop() const { return m_RenderLoop; }

    int32_t GetScreenWidth() const { return m_ScreenWidth; }
    int32_t GetScreenHeight() const { return m_ScreenHeight; }
    uint64_t GetScreenBytes() const { return m_ScreenBytes; }
    // Render textures add their memory when created and subtract it when released.
    void ChangeRenderTextureBytes(int64_t delta) { m_RenderTextureBytes += static_cast<uint64_t>(delta); }
    uint64_t GetRenderTextureBytes() const { return m_RenderTextureBytes; }
    // Textures' memory on the device: an upload replaces what the texture held before, a deletion
    // takes it out.
    void SetTextureBytes(uint32_t texture, uint64_t bytes);
    void ForgetTextureBytes(uint32_t texture);
    uint64_t GetTextureBytes() const { return m_TextureBytes; }
    // Screen bytes plus render-texture bytes in KiB, a remainder counting as a whole KiB.
    uint64_t GetRenderTargetMemoryKB() const { return (m_ScreenBytes + m_RenderTextureBytes + 1023) / 1024; }

    double GetFrameStartTime() const { return m_FrameStartTime; }
    float GetFrameTime() const { return m_FrameTime; }
    bool IsRecording() const { return m_Recording; }
    int32_t GetWorkerCounter() const { return m_WorkerCounter; }
    void SetWorkerCounter(int32_t value) { m_WorkerCounter = value; }

private:
    DrawCounters m_Draws;
    RenderLoopTimings m_RenderLoop;
    int32_t m_ScreenWidth = 64;
    int32_t m_ScreenHeight = 64;
    int32_t m_ScreenColorBytes = 4;
    int32_t m_ScreenDepthBytes = 4;
    int32_t m_ScreenStencilBytes = 4;
    int32_t m_ScreenSamples = 0;
    uint64_t m_ScreenBytes = 0;
    uint64_t m_RenderTextureBytes = 0;
    std::unordered_map<uint32_t, uint64_t> m_TextureBytesByTexture;
    uint64_t m_TextureBytes = 0;
    uint8_t m_FurtherCounters[64] = {};
    double m_FrameStartTime = 0.0;
    float m_FrameTime = 0.0f;
    int32_t m_WorkerCounter = 0;
    bool m_Recording = false;

    void UpdateScreenBytes();
};

namespace plat
{
struct OrlenFrameStats;
}
// The device's counters of the frame into the shell's record.
void FillDeviceFrameStats(const GfxDeviceStats& stats, plat::OrlenFrameStats& record);
