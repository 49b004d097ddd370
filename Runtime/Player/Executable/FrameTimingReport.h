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

    // At the end of every frame, after the GPU has finished it, with the processor time the main
    // thread has used so far (seconds).
    void FrameEnded(uint64_t monotonicTicks, double mainThreadSeconds);
    // "Timings: first frame at <s> s on the monotonic clock, median frame <ms> ms over <n> frames",
    // then "Timings: main thread <ms> ms a frame (median)": the main thread's own work, which a
    // device client's worker takes off it; nothing when no frame ended.
    void Print() const;

    double MedianFrameMilliseconds() const;
    double MedianMainThreadMilliseconds() const;
    int CountedFrames() const;

private:
    std::vector<uint64_t> m_FrameEnds;
    std::vector<double> m_MainThreadSeconds;
};
