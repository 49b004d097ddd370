#include "Runtime/Core/Foundation/Utilities/EstimateTimeRemaining.h"
#include "Platform/Shell/MonotonicClock.h"

double EstimateTimeRemainingAt(int64_t received, int64_t total, double startTime, double now)
{
    double elapsed = now - startTime;
    if (elapsed < 0.1)
        elapsed = 0.1;
    const double rate = static_cast<double>(received) / elapsed;
    double remaining = static_cast<double>(total) - static_cast<double>(received);
    if (remaining < 0.0)
        remaining = 0.0;
    return remaining / rate;
}

double EstimateTimeRemaining(int64_t received, int64_t total, double startTime)
{
    return EstimateTimeRemainingAt(received, total, startTime, plat::GetTimeSinceStartup());
}
