/*
 * Runs the main thread's queued work and paces the display clock: Run alternates block passes with
 * ticks, and a tick happens only after a pass that found the queue empty. Queue and stop flag
 * share one mutex, so other threads can post or stop.
 */
#include "Platform/Shell/RunLoop.h"
#include <algorithm>
#include <chrono>
#include <thread>
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/MonotonicClock.h"

namespace plat
{
RunLoop& RunLoop::Main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::Post(std::function<void()> block)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Queue.push_back(std::move(block));
}

size_t RunLoop::RunPass()
{
    std::vector<std::function<void()>> pass;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        pass.swap(m_Queue);
    }
    // The lock is already released here, so a block may call Post, PendingCount or Stop without
    // deadlocking; what it posts lands in the emptied m_Queue.
    for (std::function<void()>& block : pass)
        block();
    return pass.size();
}

size_t RunLoop::PendingCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Queue.size();
}

void RunLoop::Run(DisplayClock& clock, const std::function<bool()>& shouldStop)
{
    const double refreshSeconds = 1.0 / DisplayClock::kRefreshRate;
    double nextRefresh = GetTimeSinceStartup() + refreshSeconds;
    while (!IsStopped() && !(shouldStop && shouldStop()))
    {
        // Blocks that keep posting new blocks hold back the refresh until a pass finds none.
        if (RunPass() != 0)
            continue;
        const double now = GetTimeSinceStartup();
        if (m_Paced && now < nextRefresh)
            std::this_thread::sleep_for(std::chrono::duration<double>(nextRefresh - now));
        // A late refresh is not made up for: the display would have skipped it too.
        nextRefresh = std::max(nextRefresh + refreshSeconds, GetTimeSinceStartup());
        clock.Tick();
    }
}

void RunLoop::Stop()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Stopped = true;
}

bool RunLoop::IsStopped() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Stopped;
}

void RunLoop::Reset()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Stopped = false;
    m_Queue.clear();
}
}
