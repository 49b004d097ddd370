#pragma once
#include <cstdint>

namespace RakNet
{
using Time = uint64_t;

// The kit's clock in milliseconds: a monotonic clock, or what a test installed.
Time GetTime();
// Yields the thread for at least the given milliseconds (0: gives the processor up once).
void RakSleep(uint32_t milliseconds);

// Test hook: the clock reads this function instead (null restores the monotonic clock).
using TimeSource = Time (*)();
void SetTimeSourceForTesting(TimeSource source);
} // namespace RakNet
