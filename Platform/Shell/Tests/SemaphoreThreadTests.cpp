/*
 * Checks that the semaphore counts signals, blocks a waiter when none are left and can be emptied.
 * The threaded tests join their waiter after the last signal, so a lost signal hangs the test
 * instead of passing.
 */
#include <gtest/gtest.h>
#include "Platform/Shell/Semaphore.h"
#include <atomic>
#include <thread>

TEST(PlatformSemaphoreThread, SignalsBeforeWaitingAreCounted)
{
    plat::Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    std::atomic<int> passed{0};
    std::thread waiter([&] {
        for (int i = 0; i < 3; ++i)
        {
            semaphore.WaitForSignal();
            passed.fetch_add(1);
        }
    });
    // Waits until both stored signals are used up; the pause after it gives the third wait a
    // chance to slip through wrongly.
    while (passed.load() < 2)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(passed.load(), 2) << "the third wait must block: only two signals were given";
    semaphore.Signal();
    waiter.join();
    EXPECT_EQ(passed.load(), 3);
}

TEST(PlatformSemaphoreThread, WaiterWakesOnSignalFromAnotherThread)
{
    plat::Semaphore semaphore;
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        semaphore.WaitForSignal();
        woke.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A thread that starts late cannot fail this check, as it too has not yet woken.
    EXPECT_FALSE(woke.load());
    semaphore.Signal();
    waiter.join();
    EXPECT_TRUE(woke.load());
}

TEST(PlatformSemaphore, ResetDropsPendingSignalsAndTryWaitNeverBlocks)
{
    plat::Semaphore semaphore;
    EXPECT_FALSE(semaphore.TryWaitForSignal());
    semaphore.Signal();
    semaphore.Signal();
    semaphore.Signal();
    EXPECT_TRUE(semaphore.TryWaitForSignal());
    // One of three signals was taken, so two are pending here and both must go.
    semaphore.Reset();
    EXPECT_FALSE(semaphore.TryWaitForSignal()) << "the two signals left before Reset must be gone";
    semaphore.Signal();
    EXPECT_TRUE(semaphore.TryWaitForSignal());
}
