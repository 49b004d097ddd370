/*
 * Accumulates a device's per-frame counters, frame time and memory totals, and copies them to
 * another record or to the shell's frame record. Screen memory is recomputed from the stored
 * parameters whenever they change, while texture memory is a running total backed by a per-texture
 * map.
 */
#include "Runtime/GfxDevice/Core/GfxDeviceStats.h"
#include "Platform/Shell/FrameStats.h"
#include <algorithm>
#include <cstring>

GfxDeviceStats::GfxDeviceStats() { UpdateScreenBytes(); }

void GfxDeviceStats::UpdateScreenBytes()
{
    // Colour counts once per pixel, depth and stencil once per sample, and 0 samples counts as 1.
    // The defaults give 4 + 1 * (4 + 4) = 12 bytes, so 64 x 64 pixels take 49152. Widening before
    // multiplying keeps large screens from overflowing int.
    const uint64_t perPixel = static_cast<uint64_t>(m_ScreenColorBytes) +
                              static_cast<uint64_t>(std::max(m_ScreenSamples, 1)) * static_cast<uint64_t>(m_ScreenDepthBytes + m_ScreenStencilBytes);
    m_ScreenBytes = static_cast<uint64_t>(m_ScreenWidth) * static_cast<uint64_t>(m_ScreenHeight) * perPixel;
}

void GfxDeviceStats::SetScreenParams(int width, int height, int depthBytes, int colorBytes, int stencilBytes, int samples)
{
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    if (depthBytes >= 0)
        m_ScreenDepthBytes = depthBytes;
    if (colorBytes >= 0)
        m_ScreenColorBytes = colorBytes;
    if (stencilBytes >= 0)
        m_ScreenStencilBytes = stencilBytes;
    if (samples >= 0)
        m_ScreenSamples = samples;
    UpdateScreenBytes();
}

void GfxDeviceStats::ResetFrame()
{
    m_Draws = DrawCounters();
    m_RenderLoop = RenderLoopTimings();
    std::memset(m_FurtherCounters, 0, sizeof(m_FurtherCounters));
}

void GfxDeviceStats::BeginFrame(double now)
{
    m_Recording = true;
    m_FrameStartTime = now;
}

void GfxDeviceStats::EndFrame(double now)
{
    m_Recording = false;
    // Adds to the stored time instead of replacing it, so waits subtracted during the frame still
    // count: -0.004 from SubtractFrameTime plus a 0.016 second frame leaves 0.012.
    m_FrameTime = static_cast<float>(static_cast<double>(m_FrameTime) + (now - m_FrameStartTime));
}

void GfxDeviceStats::SetTextureBytes(uint32_t texture, uint64_t bytes)
{
    uint64_t& held = m_TextureBytesByTexture[texture];
    // A new texture starts with 0 held bytes. The unsigned difference may wrap, yet the sum stays
    // right: going from 100 to 40 bytes lowers the total by 60.
    m_TextureBytes += bytes - held;
    held = bytes;
}

void GfxDeviceStats::ForgetTextureBytes(uint32_t texture)
{
    const auto found = m_TextureBytesByTexture.find(texture);
    // Unknown textures are ignored, so forgetting one twice subtracts its bytes only once.
    if (found == m_TextureBytesByTexture.end())
        return;
    m_TextureBytes -= found->second;
    m_TextureBytesByTexture.erase(found);
}

// Screen parameters, memory totals, the frame start and the recording flag stay those of the
// destination.
void GfxDeviceStats::CopyFrameCounters(const GfxDeviceStats& from)
{
    m_Draws = from.m_Draws;
    std::memcpy(m_FurtherCounters, from.m_FurtherCounters, sizeof(m_FurtherCounters));
    m_WorkerCounter = from.m_WorkerCounter;
    m_RenderLoop = from.m_RenderLoop;
    m_FrameTime = from.m_FrameTime;
}

// Only the fields assigned here change; anything else in the record keeps its value.
void FillDeviceFrameStats(const GfxDeviceStats& stats, plat::OrlenFrameStats& record)
{
    const GfxDeviceStats::DrawCounters& draws = stats.Draws();
    record.deviceFirstTicksValue = draws.firstTicksValue;
    record.dynamicBatchingTicks = draws.dynamicBatchingTicks;
    record.batches = draws.batches;
    record.renderLoopValue = stats.RenderLoop().renderLoopValue;
    record.drawCalls = draws.drawCalls;
    record.primitives = draws.primitives;
    record.vertices = draws.vertices;
    record.renderLoopTicks = stats.RenderLoop().renderLoopTicks;
    record.dynamicBatches = draws.dynamicBatches;
    record.dynamicBatchedObjects = draws.dynamicBatchedObjects;
    record.dynamicBatchedPrimitives = draws.dynamicBatchedPrimitives;
    record.dynamicBatchedVertices = draws.dynamicBatchedVertices;
    record.staticBatches = draws.staticBatches;
    record.staticBatchedObjects = draws.staticBatchedObjects;
    record.staticBatchedPrimitives = draws.staticBatchedPrimitives;
    record.staticBatchedVertices = draws.staticBatchedVertices;
}
