#pragma once
#include <cstdint>
#include <vector>

// What "-timings" prints at the end of a run: when the first frame was done, on the system's
// monotonic clock (a benchmark that started the program subtracts its own start time), and the
// median time between frame ends once the first frames (shader compiles, first uploads) are past.
class FrameTimingReport
{
public:
    // The frames before this many are not counted in the median.
    static constexpr int kWarmUpFrames = 10;

    // At the end of every frame, after the GPU has finished it.
    void FrameEnded(uint64_t monotonicTicks);
    // "Timings: first frame at <s> s on the monotonic clock, median frame <ms> ms over <n> frames";
    // nothing when no frame ended.
    void Print() const;

    double MedianFrameMilliseconds() const;
    int CountedFrames() const;

private:
    std::vector<uint64_t> m_FrameEnds;
};
