#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include <thread>

namespace
{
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
