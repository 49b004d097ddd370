/*
 * Reads the kernel's monotonic and per-thread CPU clocks and turns them into seconds. Tick counts
 * stay integers until a difference is taken, and the time base then supplies the scale. Time since
 * startup is measured from an origin that its first use fixes.
 */
#include "Platform/Shell/MonotonicClock.h"
#include <ctime>

namespace plat
{
uint64_t GetMonotonicTicks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Both parts merge into one count: 2 s and 5 ns give 2000000005.
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

// CLOCK_MONOTONIC already counts nanoseconds, so one tick is one nanosecond.
MonotonicTimeBase GetMonotonicTimeBase() { return MonotonicTimeBase{1, 1}; }

double MonotonicTicksToSeconds(uint64_t ticks)
{
    const MonotonicTimeBase base = GetMonotonicTimeBase();
    if (base.denominator == 0)
        return 0.0;
    // The cast comes first, so the product is formed in floating point and can't wrap; 1500000000
    // ticks at 1/1 give 1.5.
    return static_cast<double>(ticks) * base.numerator / base.denominator * 1e-9;
}

double GetCurrentThreadCPUSeconds()
{
    timespec used;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

namespace
{
struct StartupOrigin
{
    uint64_t ticks;
    double secondsPerTick;
};

const StartupOrigin& GetStartupOrigin()
{
    // The first caller fixes origin and scale; the static initialisation is thread-safe.
    static const StartupOrigin origin = [] {
        const MonotonicTimeBase base = GetMonotonicTimeBase();
        const double scale = base.denominator == 0 ? 0.0 : static_cast<double>(base.numerator) / base.denominator * 1e-9;
        return StartupOrigin{GetMonotonicTicks(), scale};
    }();
    return origin;
}
}

double GetTimeSinceStartup()
{
    // The origin must be fetched before the clock is read: on the first call the reverse order
    // could make the unsigned difference wrap.
    const StartupOrigin& origin = GetStartupOrigin();
    return static_cast<double>(GetMonotonicTicks() - origin.ticks) * origin.secondsPerTick;
}
}
