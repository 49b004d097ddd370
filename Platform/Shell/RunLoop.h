#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace plat
{
class DisplayClock;

// The main thread's run loop with its main queue. Work runs in passes: a pass runs the blocks that
// were queued before it began, in order; blocks queued while it runs wait for the next pass, so a
// handler that performs something "after a delay of 0" returns before it runs. Posting is safe on
// any thread; passes run on the thread that owns the loop.
class RunLoop
{
public:
    static RunLoop& Main();

    // The main dispatch queue's async post.
    void Post(std::function<void()> block);
    // A perform after a delay of 0: the next pass, after blocks posted before it.
    void PerformOnNextPass(std::function<void()> block) { Post(std::move(block)); }

    // One pass; answers how many blocks ran.
    size_t RunPass();
    size_t PendingCount() const;

    // Passes until Stop(); between passes with nothing queued, waits for the clock's next refresh
    // in real time and ticks it. `shouldStop` (may be empty) is checked before each pass.
    void Run(DisplayClock& clock, const std::function<bool()>& shouldStop);
    // Paced by default. Unpaced, the clock ticks as soon as a pass finds nothing queued: frames
    // follow each other back to back, as a benchmark of the frame itself wants them.
    void SetPaced(bool paced) { m_Paced = paced; }
    bool IsPaced() const { return m_Paced; }
    void Stop();
    bool IsStopped() const;
    // Clears the stop request and drops queued blocks (tests start each case afresh).
    void Reset();

private:
    mutable std::mutex m_Lock;
    std::vector<std::function<void()>> m_Queue;
    bool m_Stopped = false;
    bool m_Paced = true;
};
}
