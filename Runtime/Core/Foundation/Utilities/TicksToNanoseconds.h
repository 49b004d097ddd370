#pragma once
#include <cstdint>

// Converts a difference of the platform's monotonic ticks (plat::GetMonotonicTicks) to nanoseconds
// with the platform time base, read once on first use; a zero denominator gives 0. Any thread.
uint64_t TicksToNanoseconds(uint64_t ticks);
