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

// Seconds since the first call of this function in the process (that call returns 0).
// Safe on any thread.
double GetTimeSinceStartup();
}
