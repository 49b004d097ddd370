/*
 * Checks that the tick counter yields a usable time base, never runs backwards and converts to
 * seconds correctly. The sleeping tests hold the lower bound tight, since a sleep lasts at least
 * as long as asked, and leave the upper one loose for a busy machine.
 */
#include <gtest/gtest.h>
#include "Platform/Shell/MonotonicClock.h"
#include <chrono>
#include <thread>

TEST(PlatformMonotonicClock, TimeBaseHasNonZeroDenominator)
{
    const plat::MonotonicTimeBase base = plat::GetMonotonicTimeBase();
    EXPECT_GT(base.numerator, 0u);
    EXPECT_GT(base.denominator, 0u);
}

TEST(PlatformMonotonicClock, TicksNeverGoBackwards)
{
    uint64_t previous = plat::GetMonotonicTicks();
    for (int i = 0; i < 1000; ++i)
    {
        const uint64_t now = plat::GetMonotonicTicks();
        // Equal readings pass, as two reads can fall within one tick; the assertion ends the loop
        // at the first step back.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(PlatformMonotonicClock, TickDifferenceOfASleepConvertsToItsSeconds)
{
    const uint64_t before = plat::GetMonotonicTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double seconds = plat::MonotonicTicksToSeconds(plat::GetMonotonicTicks() - before);
    EXPECT_GE(seconds, 0.020);
    EXPECT_LT(seconds, 2.0);
}

TEST(PlatformMonotonicClock, TimeSinceStartupCountsFromItsFirstCall)
{
    const double first = plat::GetTimeSinceStartup();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double second = plat::GetTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(second - first, 0.020);
    EXPECT_LT(second - first, 2.0);
}
