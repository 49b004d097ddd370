#pragma once
#include <cstdint>

// Seconds a download still needs at its average rate so far: (total - received, at least 0) divided
// by received / elapsed, where elapsed = now - startTime but at least 0.1 s. A total of 0 (no length
// announced) gives 0 once bytes have arrived; before the first byte the result is +infinity (NaN
// when nothing remains either). Times in seconds on the GetTimeSinceStartup clock.
double EstimateTimeRemaining(int64_t received, int64_t total, double startTime);
// The same at a given current time.
double EstimateTimeRemainingAt(int64_t received, int64_t total, double startTime, double now);
