/*
 * Reads packed YUYV video from a file descriptor and hands it on as BGRA pixel buffers, on a
 * thread of its own. Start launches the thread, whose loop gathers bytes until a frame is
 * complete, converts it and calls the handler on that same thread. Stop clears the flag the loop
 * tests and joins, so no handler call follows its return; the handler itself must not call Start
 * or Stop, since a thread cannot join itself. The thread owns the descriptor and closes it as it
 * ends.
 */
#include "Platform/Shell/YuyvFrameReader.h"
#include <poll.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>
#include "Platform/Shell/MonotonicClock.h"

namespace plat
{
namespace
{
// How long a wait for data lasts before the reader looks whether it is to stop.
constexpr int kWaitMilliseconds = 50;

uint8_t ClampToByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

std::shared_ptr<PixelBuffer> ToBgra(const uint8_t* yuyv, uint32_t width, uint32_t height, uint32_t bytesPerLine)
{
    auto frame = std::make_shared<PixelBuffer>();
    frame->width = static_cast<int>(width);
    frame->height = static_cast<int>(height);
    frame->bytesPerRow = size_t(width) * 4;
    frame->bytes.resize(frame->bytesPerRow * height);
    frame->presentationTime = GetTimeSinceStartup();
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* source = yuyv + size_t(y) * bytesPerLine;
        uint8_t* target = frame->bytes.data() + size_t(y) * frame->bytesPerRow;
        // Four source bytes (Y, U, Y, V) make two pixels that share one U and V.
        for (uint32_t x = 0; x + 1 < width; x += 2, source += 4, target += 8)
        {
            const int u = source[1] - 128;
            const int v = source[3] - 128;
            for (int half = 0; half < 2; ++half)
            {
                const int luma = source[half * 2];
                // Integer maths in thousandths: luma 100, u 0, v 100 give blue 100, green 100 - 71
                // = 29, red 100 + 140 = 240.
                target[half * 4 + 0] = ClampToByte(luma + (1814 * u) / 1000);
                target[half * 4 + 1] = ClampToByte(luma - (344 * u + 714 * v) / 1000);
                target[half * 4 + 2] = ClampToByte(luma + (1402 * v) / 1000);
                target[half * 4 + 3] = 255;
            }
        }
    }
    return frame;
}
} // namespace

void YuyvFrameReader::Start(int file, uint32_t width, uint32_t height, uint32_t bytesPerLine, double frameDuration, FrameHandler handler)
{
    // Assigning to a std::thread that is still joinable ends the program, so the old one is joined
    // first.
    Stop();
    if (bytesPerLine < width * 2)
        bytesPerLine = width * 2;
    m_Running = true;
    m_Thread = std::thread([this, file, width, height, bytesPerLine, frameDuration, handler = std::move(handler)] {
        Run(file, width, height, bytesPerLine, frameDuration, handler);
    });
}

void YuyvFrameReader::Stop()
{
    m_Running = false;
    if (m_Thread.joinable())
        m_Thread.join();
}

void YuyvFrameReader::Run(int file, uint32_t width, uint32_t height, uint32_t bytesPerLine, double frameDuration, const FrameHandler& handler)
{
    const size_t frameBytes = size_t(bytesPerLine) * height;
    std::vector<uint8_t> yuyv(frameBytes);
    size_t filled = 0;
    while (m_Running)
    {
        pollfd wait{file, POLLIN, 0};
        const int ready = poll(&wait, 1, kWaitMilliseconds);
        if (ready <= 0 || (wait.revents & POLLIN) == 0)
        {
            // poll returns at once in this state, so without the sleep the loop would spin.
            if (ready > 0) // the device went away or failed: wait a frame before looking again
                std::this_thread::sleep_for(std::chrono::duration<double>(frameDuration > 0.0 ? frameDuration : 0.033));
            continue;
        }
        // Asks only for the rest of this frame, so a read never runs into the next.
        const ssize_t got = read(file, yuyv.data() + filled, yuyv.size() - filled);
        if (got <= 0)
            continue;
        // A camera hands a frame a read; a pipe may hand it in pieces.
        filled += size_t(got);
        if (filled < frameBytes)
            continue;
        filled = 0;
        handler(ToBgra(yuyv.data(), width, height, bytesPerLine));
    }
    close(file);
}
} // namespace plat
