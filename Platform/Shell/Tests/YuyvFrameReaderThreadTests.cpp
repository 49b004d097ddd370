#include <gtest/gtest.h>
#include <unistd.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>
#include "Platform/Shell/YuyvFrameReader.h"

namespace
{
struct Delivered
{
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<plat::PixelBufferRef> frames;
};
} // namespace

// The camera reader turns each whole YUYV frame into BGRA, and stops at once even while the device
// gives nothing: its stop once joined a thread blocked in read() for ever.
TEST(YuyvFrameReaderThread, FramesArriveAsBgraAndAStopDoesNotWaitForTheDevice)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    Delivered delivered;
    plat::YuyvFrameReader reader;
    reader.Start(pipeEnds[0], 2, 2, 0, 1.0 / 30.0, [&](const plat::PixelBufferRef& frame) {
        std::lock_guard<std::mutex> guard(delivered.lock);
        delivered.frames.push_back(frame);
        delivered.arrived.notify_all();
    });
    // Two rows of one YUYV pair each: grey (128 chroma), luma 100 and 200, then 50 and 60.
    const uint8_t frame[8] = {100, 128, 200, 128, 50, 128, 60, 128};
    ASSERT_EQ(write(pipeEnds[1], frame, 3), 3); // in pieces, as a pipe may hand it
    ASSERT_EQ(write(pipeEnds[1], frame + 3, 5), 5);
    {
        std::unique_lock<std::mutex> guard(delivered.lock);
        ASSERT_TRUE(delivered.arrived.wait_for(guard, std::chrono::seconds(60), [&] { return !delivered.frames.empty(); }));
        const plat::PixelBuffer& bgra = *delivered.frames[0];
        EXPECT_EQ(bgra.width, 2);
        EXPECT_EQ(bgra.height, 2);
        ASSERT_EQ(bgra.bytes.size(), 16u);
        const std::vector<uint8_t> expected = {100, 100, 100, 255, 200, 200, 200, 255, 50, 50, 50, 255, 60, 60, 60, 255};
        EXPECT_EQ(bgra.bytes, expected);
    }
    // Nothing more comes; the write end stays open, as a camera that gives no frame.
    const auto before = std::chrono::steady_clock::now();
    reader.Stop();
    // A stop that waited for the device would never return; a busy machine may still take a while.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
    EXPECT_FALSE(reader.IsRunning());
    close(pipeEnds[1]);
}
