/*
 * Checks the per-frame statistics by feeding a recording device, or a bare stats object, known
 * amounts and reading the totals back. Batches, set-pass calls and draw calls go in through the
 * device and come out of the counters behind its frame stats. Reset, save and restore act on those
 * same counters, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

TEST(GfxDeviceStats, BatchAndSetPassCountersAndTheirReset)
{
    RecordingGfxDevice device;
    device.ResetFrameStats();
    device.AddBatchStats(10, 30, 2);
    // Held by reference: later additions and the reset are seen through it without fetching the
    // counters again.
    const GfxDeviceStats::DrawCounters& draws = device.GetFrameStats().Draws();
    EXPECT_EQ(draws.staticBatches, 1);
    EXPECT_EQ(draws.staticBatchedObjects, 2);
    EXPECT_EQ(draws.staticBatchedPrimitives, 10);
    EXPECT_EQ(draws.staticBatchedVertices, 30);
    device.AddDynamicBatchStats(4, 6, 3);
    EXPECT_EQ(draws.dynamicBatches, 1);
    EXPECT_EQ(draws.dynamicBatchedObjects, 3);
    device.AddSetPassStat();
    device.AddSetPassStat();
    EXPECT_EQ(draws.setPassCalls, 2);

    device.BeginFrameStats();
    EXPECT_TRUE(device.GetFrameStats().IsRecording());
    device.EndFrameStats();
    EXPECT_FALSE(device.GetFrameStats().IsRecording());
    // The reset clears the counters but must leave the measured frame time as it was, so it is
    // read beforehand.
    const float frameTime = device.GetFrameStats().GetFrameTime();
    device.ResetFrameStats();
    EXPECT_EQ(draws.setPassCalls, 0);
    EXPECT_EQ(draws.staticBatches, 0);
    EXPECT_EQ(device.GetFrameStats().GetFrameTime(), frameTime);
}

TEST(GfxDeviceStats, SaveAndRestoreBringTheCountersBack)
{
    RecordingGfxDevice device;
    device.AddSetPassStat();
    // Six indices of a triangle list make 2 primitives per draw, the figure expected once the
    // second draw is undone.
    const DrawBuffersRange range{kPrimitiveTriangles, 0, 6, 0, 0, 4, 1};
    device.DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, nullptr);
    device.SaveFrameStats();
    device.DrawBuffers(nullptr, nullptr, 0, &range, 1, nullptr, nullptr);
    device.AddSetPassStat();
    EXPECT_EQ(device.GetFrameStats().Draws().drawCalls, 2);
    device.RestoreFrameStats();
    EXPECT_EQ(device.GetFrameStats().Draws().drawCalls, 1);
    EXPECT_EQ(device.GetFrameStats().Draws().primitives, 2);
    EXPECT_EQ(device.GetFrameStats().Draws().setPassCalls, 1);
}

TEST(GfxDeviceStats, ScreenBytesFollowTheScreenParameters)
{
    GfxDeviceStats stats;
    EXPECT_EQ(stats.GetScreenBytes(), 49152u);
    // Negative arguments leave the stored value alone. With 4 samples this gives 100 * 50 * 36 =
    // 180000 bytes, and the next call gives 100 * 50 * 24 = 120000.
    stats.SetScreenParams(100, 50, -1, -1, -1, 4);
    EXPECT_EQ(stats.GetScreenBytes(), 100u * 50u * (4u + 4u * 8u));
    stats.SetScreenParams(100, 50, 2, 4, 0, -1); // a negative sample count keeps the stored one
    EXPECT_EQ(stats.GetScreenBytes(), 100u * 50u * (4u + 4u * 2u));
    stats.ChangeRenderTextureBytes(1);
    // Kilobytes round up: 120001 bytes become 118 KB.
    EXPECT_EQ(stats.GetRenderTargetMemoryKB(), (stats.GetScreenBytes() + 1 + 1023) / 1024);
}
