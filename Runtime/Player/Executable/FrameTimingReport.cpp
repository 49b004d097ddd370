/*
 * Collects a clock reading and the main thread's running processor time for each frame, and
 * reduces them to medians when asked. Both medians share one warm-up rule and one helper, which
 * turns running values into per-frame steps.
 */
#include "Runtime/Player/Executable/FrameTimingReport.h"
#include <algorithm>
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

void FrameTimingReport::FrameEnded(uint64_t monotonicTicks, double mainThreadSeconds)
{
    m_FrameEnds.push_back(monotonicTicks);
    m_MainThreadSeconds.push_back(mainThreadSeconds);
}

// With 12 frame ends, 12 - 10 - 1 leaves 1 counted step; with 11 or fewer the result is 0.
int FrameTimingReport::CountedFrames() const
{
    // A frame's time runs from the end of the one before it.
    return std::max(0, static_cast<int>(m_FrameEnds.size()) - kWarmUpFrames - 1);
}

namespace
{
// The median of the last `counted` differences between successive samples.
template<class T>
T MedianStep(const std::vector<T>& samples, int counted)
{
    std::vector<T> steps;
    steps.reserve(static_cast<size_t>(counted));
    // Needs 1 <= counted < samples.size(), so that samples[i - 1] exists; both callers skip the
    // call when counted is 0.
    for (size_t i = samples.size() - static_cast<size_t>(counted); i < samples.size(); ++i)
        steps.push_back(samples[i] - samples[i - 1]);
    // An even number of steps gives the upper middle one, not an average: 4 steps pick index 2.
    const auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}
}

double FrameTimingReport::MedianFrameMilliseconds() const
{
    const int counted = CountedFrames();
    return counted == 0 ? 0.0 : plat::MonotonicTicksToSeconds(MedianStep(m_FrameEnds, counted)) * 1000.0;
}

double FrameTimingReport::MedianMainThreadMilliseconds() const
{
    const int counted = CountedFrames();
    // FrameEnded appends to both lists, so the count taken from m_FrameEnds fits this one too.
    return counted == 0 ? 0.0 : MedianStep(m_MainThreadSeconds, counted) * 1000.0;
}

void FrameTimingReport::Print() const
{
    if (m_FrameEnds.empty())
        return;
    PrintfConsole("Timings: first frame at %.6f s on the monotonic clock, median frame %.3f ms over %d frames\n",
                  plat::MonotonicTicksToSeconds(m_FrameEnds.front()), MedianFrameMilliseconds(), CountedFrames());
    PrintfConsole("Timings: main thread %.3f ms a frame (median)\n", MedianMainThreadMilliseconds());
}
