/*
 * Checks both mutex classes for exclusion between threads, and the recursive one for counting its
 * holder's locks. Ownership is probed with TryLock from a second thread, joined before its result
 * is read; the contention tests increment a plain int under a guard, so lost exclusion can show up
 * as a wrong total.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Threads/LightweightMutex.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include <chrono>
#include <vector>
#include <thread>

namespace
{
// The probe needs its own thread: on the holder's thread a recursive TryLock would succeed. It
// unlocks what it took, so the mutex is left as it was found.
bool TryLockFromAnotherThread(Mutex& mutex)
{
    bool taken = false;
    std::thread other([&] {
        taken = mutex.TryLock();
        if (taken)
            mutex.Unlock();
    });
    other.join();
    return taken;
}
}

TEST(ThreadMutex, HolderMayLockAgainAndOthersWaitUntilTheLastUnlock)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock()); // recursive: the holder takes it again
    {
        MutexGuard guard(mutex);   // and a third time through the guard
        EXPECT_FALSE(TryLockFromAnotherThread(mutex));
    }
    mutex.Unlock();
    // Three locks were taken and two released, the guard's and this one, so one is left.
    EXPECT_FALSE(TryLockFromAnotherThread(mutex)) << "still held once";
    mutex.Unlock();
    EXPECT_TRUE(TryLockFromAnotherThread(mutex));
}

TEST(ThreadMutex, GuardSerialisesConcurrentIncrements)
{
    Mutex mutex;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i)
        {
            MutexGuard guard(mutex);
            ++counter;
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(counter, 30000);
}

TEST(ThreadLightweightMutex, OthersCannotTakeItWhileHeld)
{
    LightweightMutex mutex;
    EXPECT_TRUE(mutex.TryLock());
    // Starts as true, so the false expected below can only come from the failed try.
    bool taken = true;
    std::thread other([&] { taken = mutex.TryLock(); });
    other.join();
    EXPECT_FALSE(taken);
    mutex.Unlock();
    std::thread again([&] {
        taken = mutex.TryLock();
        if (taken)
            mutex.Unlock();
    });
    again.join();
    EXPECT_TRUE(taken);
}

// Short sections fought over by many threads, and a long hold that sends the waiters to sleep:
// every increment counts and every sleeper is woken.
TEST(ThreadLightweightMutex, SerialisesShortSectionsAndWakesSleepingWaiters)
{
    LightweightMutex mutex;
    int counter = 0;
    // Held before any thread starts, so none can enter the loop body until the main thread
    // unlocks.
    mutex.Lock();
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i)
            {
                LightweightMutexGuard guard(mutex);
                ++counter;
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // long past the waiters' spinning
    // Written while the lock is still held: increments made too early would be overwritten here
    // and missing from the total, which is -1 + 120000 = 119999.
    counter = -1;
    mutex.Unlock();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(6 * 20000 - 1, counter);
}
