#include "Runtime/Player/Executable/FrameTimingReport.h"
#include <algorithm>
#include "Platform/Shell/MonotonicClock.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

void FrameTimingReport::FrameEnded(uint64_t monotonicTicks, double mainThreadSeconds)
{
    m_FrameEnds.push_back(monotonicTicks);
    m_MainThreadSeconds.push_back(mainThreadSeconds);
}

int FrameTimingReport::CountedFrames() const
{
    // A frame's time runs from the end of the one before it.
    return std::max(0, static_cast<int>(m_FrameEnds.size()) - kWarmUpFrames - 1);
}

double FrameTimingReport::MedianFrameMilliseconds() const
{
    const int counted = CountedFrames();
    if (counted == 0)
        return 0.0;
    std::vector<uint64_t> durations;
    durations.reserve(static_cast<size_t>(counted));
    for (size_t i = m_FrameEnds.size() - static_cast<size_t>(counted); i < m_FrameEnds.size(); ++i)
        durations.push_back(m_FrameEnds[i] - m_FrameEnds[i - 1]);
    const auto middle = durations.begin() + static_cast<std::ptrdiff_t>(durations.size() / 2);
    std::nth_element(durations.begin(), middle, durations.end());
    return plat::MonotonicTicksToSeconds(*middle) * 1000.0;
}

double FrameTimingReport::MedianMainThreadMilliseconds() const
{
    const int counted = CountedFrames();
    if (counted == 0)
        return 0.0;
    std::vector<double> used;
    used.reserve(static_cast<size_t>(counted));
    for (size_t i = m_MainThreadSeconds.size() - static_cast<size_t>(counted); i < m_MainThreadSeconds.size(); ++i)
        used.push_back(m_MainThreadSeconds[i] - m_MainThreadSeconds[i - 1]);
    const auto middle = used.begin() + static_cast<std::ptrdiff_t>(used.size() / 2);
    std::nth_element(used.begin(), middle, used.end());
    return *middle * 1000.0;
}

void FrameTimingReport::Print() const
{
    if (m_FrameEnds.empty())
        return;
    PrintfConsole("Timings: first frame at %.6f s on the monotonic clock, median frame %.3f ms over %d frames\n",
                  plat::MonotonicTicksToSeconds(m_FrameEnds.front()), MedianFrameMilliseconds(), CountedFrames());
    PrintfConsole("Timings: main thread %.3f ms a frame (median)\n", MedianMainThreadMilliseconds());
}
