#pragma once
#include <cstdint>

namespace plat
{
// The platform's monotonic tick counter. Ticks only mean something as differences; convert them
// with the time base (nanoseconds = ticks × numerator / denominator).
uint64_t GetMonotonicTicks();

struct MonotonicTimeBase
{
    uint32_t numerator;
    uint32_t denominator;
};
MonotonicTimeBase GetMonotonicTimeBase();

// A tick difference in seconds.
double MonotonicTicksToSeconds(uint64_t ticks);

// Whole milliseconds (truncated) from startTicks to now: what time budgets in milliseconds count.
inline int64_t WholeMillisecondsSince(uint64_t startTicks)
{
    return static_cast<int64_t>(MonotonicTicksToSeconds(GetMonotonicTicks() - startTicks) * 1000.0);
}

// The processor time the calling thread has used, in seconds (time it spent waiting does not count).
double GetCurrentThreadCPUSeconds();

// Seconds since the first call of this function in the process (that call returns 0).
// Safe on any thread.
double GetTimeSinceStartup();
}
