#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include "Platform/Shell/CaptureDevice.h"

namespace plat
{
// Reads YUYV frames of a fixed size from a file (a V4L2 camera read with read()) on a thread of its
// own and hands each on as BGRA. It waits for data with a time-out, never in read() itself, so
// Stop returns promptly even from a device that gives no frame.
class YuyvFrameReader
{
public:
    using FrameHandler = std::function<void(const PixelBufferRef& frame)>;
    ~YuyvFrameReader() { Stop(); }

    // Takes the file over (closed when the reading ends); bytesPerLine 0 means width × 2.
    void Start(int file, uint32_t width, uint32_t height, uint32_t bytesPerLine, double frameDuration, FrameHandler handler);
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }

private:
    void Run(int file, uint32_t width, uint32_t height, uint32_t bytesPerLine, double frameDuration, const FrameHandler& handler);

    std::thread m_Thread;
    std::atomic<bool> m_Running{false};
};
} // namespace plat
