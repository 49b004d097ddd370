/*
 * Checks the semaphore's count from both sides: capped at the maximum when signals pile up,
 * negative while threads sleep. Where waiters are needed, the test polls the count or a counter
 * before it goes on, so the order of events is fixed without relying on timing.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Threads/LightweightSemaphore.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include <atomic>
#include <thread>

TEST(ThreadLightweightSemaphore, SignalsBeyondTheMaximumAreDropped)
{
    LightweightSemaphore semaphore(2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(semaphore.Signal(), i < 2) << "signal " << i;
    EXPECT_EQ(semaphore.GetCount(), 2);
    semaphore.WaitForSignal();
    semaphore.WaitForSignal();
    EXPECT_EQ(semaphore.GetCount(), 0);
}

TEST(ThreadLightweightSemaphore, SleepingWaitersCountNegativeAndWakeOnePerSignal)
{
    LightweightSemaphore semaphore(1);
    std::atomic<int> woke{0};
    std::thread first([&] { semaphore.WaitForSignal(); woke.fetch_add(1); });
    std::thread second([&] { semaphore.WaitForSignal(); woke.fetch_add(1); });
    // Both waiters must have taken their decrement (0, -1, -2) before the signal, or it could be
    // stored as pending instead of waking a sleeper.
    while (semaphore.GetCount() != -2)
        std::this_thread::yield();

    semaphore.Signal();
    while (woke.load() < 1)
        std::this_thread::yield();
    // Gives a second waiter, if wrongly woken, time to show up.
    Thread::Sleep(0.01);
    EXPECT_EQ(woke.load(), 1) << "one signal wakes one waiter";
    EXPECT_EQ(semaphore.GetCount(), -1);

    // A count of waiters is below the maximum: the signal goes through.
    semaphore.Signal();
    first.join();
    second.join();
    EXPECT_EQ(woke.load(), 2);
    EXPECT_EQ(semaphore.GetCount(), 0);
}

TEST(ThreadLightweightSemaphore, WakingManySignalsAtMostTheMaximum)
{
    LightweightSemaphore semaphore(3);
    semaphore.Signal();
    // One is pending already: ten is cut to three tries, two lift the count from 1 to 3 and the
    // third is refused.
    EXPECT_EQ(semaphore.Signal(10), 2) << "answers the wake-ups added, not those asked for";
    EXPECT_EQ(semaphore.GetCount(), 3);
    EXPECT_EQ(semaphore.GetMaximum(), 3);
}
