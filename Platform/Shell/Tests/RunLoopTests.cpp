/*
 * Drives the run loop and the display clock that paces it. Queued blocks run in passes, while a
 * display link attached to a clock is called on the clock's refreshes; Run combines both until
 * Stop is called. The link tests tick the clock by hand, so they depend on no real time.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include <vector>
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/RunLoop.h"

TEST(PlatformRunLoop, BlocksQueuedDuringAPassWaitForTheNextPass)
{
    plat::RunLoop loop;
    std::vector<std::string> order;
    loop.Post([&] {
        order.push_back("first");
        loop.PerformOnNextPass([&] { order.push_back("performed"); });
    });
    loop.Post([&] { order.push_back("second"); });

    // The pass runs only the two blocks queued before it began and returns that number; the one
    // added by the first block stays pending. Running it at once would let a block that requeues
    // itself hold up the pass forever.
    EXPECT_EQ(loop.RunPass(), 2u);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(loop.PendingCount(), 1u);
    EXPECT_EQ(loop.RunPass(), 1u);
    EXPECT_EQ(order.back(), "performed");
    EXPECT_EQ(loop.RunPass(), 0u);
}

TEST(PlatformRunLoop, RunEndsWhenStoppedFromABlock)
{
    plat::RunLoop loop;
    plat::DisplayClock clock;
    int ticks = 0;
    plat::DisplayLink link([&] {
        // The test for exactly 3 posts a single stop, and the block must run before a fourth
        // refresh for the count below to hold.
        if (++ticks == 3)
            loop.Post([&] { loop.Stop(); });
    });
    link.AddToClock(clock);
    loop.Run(clock, {});
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(loop.IsStopped());
}

// Paced, 30 refreshes take half a second of real time at 60 Hz; unpaced they follow each other, so
// twenty times as many end before the first 30 paced ones could, however slow the machine.
TEST(PlatformRunLoop, UnpacedRefreshesFollowEachOtherWithoutWaiting)
{
    for (const bool paced : {true, false})
    {
        const int kTicks = paced ? 30 : 600;
        plat::RunLoop loop;
        loop.SetPaced(paced);
        plat::DisplayClock clock;
        int ticks = 0;
        plat::DisplayLink link([&] {
            if (++ticks == kTicks)
                loop.Stop();
        });
        link.AddToClock(clock);
        const auto start = std::chrono::steady_clock::now();
        loop.Run(clock, {});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(ticks, kTicks);
        // 30 refreshes enclose only 29 full intervals if the first comes at once, so the bound is
        // 29 / 60, about 0.48 seconds, at 60 Hz.
        if (paced)
            EXPECT_GE(seconds, 29.0 / plat::DisplayClock::kRefreshRate);
        else
            EXPECT_LT(seconds, 29.0 / plat::DisplayClock::kRefreshRate);
    }
}

TEST(PlatformDisplayLink, FiresOnceEveryFrameIntervalRefreshesWhileNotPaused)
{
    struct Case
    {
        int interval;
        int refreshes;
        uint64_t fires;
    };
    // Whole intervals alone count: 5 refreshes at interval 2 give 2 fires, with the fifth left
    // over. An interval of 0 acts as 1, so 4 refreshes give 4.
    for (const Case& c : {Case{1, 5, 5}, Case{2, 5, 2}, Case{3, 9, 3}, Case{0, 4, 4}, Case{60, 120, 2}})
    {
        plat::DisplayClock clock;
        int fired = 0;
        plat::DisplayLink link([&] { ++fired; });
        link.SetFrameInterval(c.interval);
        link.AddToClock(clock);
        for (int i = 0; i < c.refreshes; ++i)
            clock.Tick();
        EXPECT_EQ(link.GetFireCount(), c.fires) << "interval " << c.interval;
        EXPECT_EQ(static_cast<uint64_t>(fired), c.fires);
    }

    plat::DisplayClock clock;
    plat::DisplayLink link([] {});
    link.AddToClock(clock);
    link.SetPaused(true);
    clock.Tick();
    EXPECT_EQ(link.GetFireCount(), 0u);
    link.SetPaused(false);
    clock.Tick();
    EXPECT_EQ(link.GetFireCount(), 1u);
    link.Invalidate();
    clock.Tick();
    EXPECT_EQ(link.GetFireCount(), 1u);
    // The clock counts all three ticks, including those the link sat out while paused or after it
    // was invalidated.
    EXPECT_EQ(clock.GetRefreshCount(), 3u);
}
