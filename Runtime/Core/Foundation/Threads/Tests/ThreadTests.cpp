/*
 * Checks the Thread wrapper from start to join: identity and names, the quit flag, refused
 * creation, self-join, sleeping and priorities. Entries are plain functions that get a record
 * through their user pointer, fill it on the new thread and leave the checking to the test. The
 * test reads plain fields of the record after WaitForExit; what both threads touch while the entry
 * runs is atomic.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Platform/Shell/MonotonicClock.h"
#include <atomic>
#include <sched.h>
#include <string>

namespace
{
struct EntryRecord
{
    // Starts with the wrong answer, so the test passes only if the entry really ran and stored
    // false.
    bool ranOnMainThread = true;
    std::string engineName;
    // Larger than the 16 bytes, terminator included, that Linux keeps for a thread name, so any
    // cut seen here was made before the read.
    char platformName[32] = {};
    pthread_t handle{};
};

// Everything is asked from inside the new thread, because these calls answer for the thread that
// makes them.
void* RecordThreadIdentity(void* userData)
{
    EntryRecord* record = static_cast<EntryRecord*>(userData);
    record->ranOnMainThread = CurrentThreadIsMainThread();
    record->engineName = GetCurrentThreadName();
    pthread_getname_np(pthread_self(), record->platformName, sizeof(record->platformName));
    record->handle = GetCurrentThreadID();
    return nullptr;
}
}

TEST(Thread, NewThreadIsIdleWithNormalPriority)
{
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_EQ(thread.GetPriority(), Thread::kNormalPriority);
    EXPECT_EQ(thread.GetName(), nullptr);
}

TEST(Thread, EntryRunsOffTheMainThreadAndTheThreadReturnsToIdle)
{
    EXPECT_TRUE(CurrentThreadIsMainThread());
    EXPECT_TRUE(pthread_equal(GetCurrentThreadID(), pthread_self()));
    EntryRecord record;
    Thread thread;
    ASSERT_TRUE(thread.Run(RecordThreadIdentity, &record));
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(record.ranOnMainThread);
    EXPECT_FALSE(pthread_equal(record.handle, pthread_self()));
    // No SetName was called: an unnamed thread reports an empty string, whereas GetName on a new
    // Thread object gives null.
    EXPECT_EQ(record.engineName, "");
}

TEST(Thread, EngineKeepsTheFullNameAndTheSystemGetsFifteenBytes)
{
    // Linux allows 15 bytes and a terminator. "AsyncReadManager" has 16, so the system's copy
    // loses its last letter. The last row has 14 letters and a two-byte character: a cut at 15
    // would keep half of it, so the whole character goes and 14 bytes stay.
    const struct { const char* name; const char* platformName; } rows[] = {
        {"AsyncReadManager", "AsyncReadManage"},
        {"BatchDeleteObjects", "BatchDeleteObje"},
        {"WebStreamDecompression", "WebStreamDecomp"},
        {"Loading", "Loading"},
        {"abcdefghijklmn\xC3\xA4", "abcdefghijklmn"}, // a two-byte character is not cut in half
    };
    for (const auto& row : rows)
    {
        EntryRecord record;
        Thread thread;
        thread.SetName(row.name);
        ASSERT_TRUE(thread.Run(RecordThreadIdentity, &record));
        thread.WaitForExit();
        EXPECT_EQ(record.engineName, row.name);
        EXPECT_STREQ(record.platformName, row.platformName) << row.name;
    }
}

namespace
{
// Shared between the test and the polling entry. The thread pointer must be set before Run, since
// the entry follows it at once.
struct QuitWatch
{
    Thread* thread = nullptr;
    std::atomic<bool> sawQuit{false};
};

// Polls the quit flag for up to 100 ms, as thread entries do.
void* PollQuitFlag(void* userData)
{
    QuitWatch* watch = static_cast<QuitWatch*>(userData);
    // The entry ends by itself at this deadline, which is what lets a join without a quit request
    // return.
    const double deadline = plat::GetTimeSinceStartup() + 0.1;
    while (plat::GetTimeSinceStartup() < deadline)
    {
        if (watch->thread->IsQuitSignaled())
        {
            watch->sawQuit.store(true);
            break;
        }
        Thread::Sleep(0.001);
    }
    return nullptr;
}
}

TEST(Thread, WaitForExitWithoutSignalLeavesQuitUnset)
{
    Thread thread;
    QuitWatch watch;
    watch.thread = &thread;
    ASSERT_TRUE(thread.Run(PollQuitFlag, &watch));
    // With false the join only waits: the entry polls until its deadline, and neither side sees a
    // request.
    thread.WaitForExit(false);
    EXPECT_FALSE(watch.sawQuit.load());
    EXPECT_FALSE(thread.IsQuitSignaled());
}

TEST(Thread, WaitForExitWithSignalStopsAPollingEntry)
{
    Thread thread;
    QuitWatch watch;
    watch.thread = &thread;
    ASSERT_TRUE(thread.Run(PollQuitFlag, &watch));
    thread.WaitForExit(true);
    EXPECT_TRUE(watch.sawQuit.load());
    // The request outlives the join; it is the next Run that resets it.
    EXPECT_TRUE(thread.IsQuitSignaled());

    // A new run clears the request.
    watch.sawQuit.store(false);
    ASSERT_TRUE(thread.Run(PollQuitFlag, &watch));
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(false);
    EXPECT_FALSE(watch.sawQuit.load());
}

namespace
{
void* ReturnUserData(void* userData) { return userData; }
}

TEST(Thread, RefusedThreadIsNotLeftRunning)
{
    LogCapture capture;
    Thread thread;
    thread.SetName("Refused");
    // A stack smaller than the platform minimum is refused by the platform.
    EXPECT_FALSE(thread.Run(ReturnUserData, nullptr, 1));
    EXPECT_FALSE(thread.IsRunning());
    // 22 is EINVAL, which pthread functions return for a stack size below the minimum.
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"Thread 'Refused' could not be created (error 22: Invalid argument)"});
    thread.WaitForExit(); // nothing to join, nothing logged
    EXPECT_EQ(capture.Entries().size(), 1u);

    // A refused start does not spoil the object: the same Thread runs once it is given a stack of
    // 256 KiB.
    ASSERT_TRUE(thread.Run(ReturnUserData, nullptr, 256 * 1024));
    thread.WaitForExit();
    EXPECT_FALSE(thread.IsRunning());
}

namespace
{
// Keeps the entry's own copy of the pthread handle, because the failed self-join clears the one
// inside Thread and the test still has a thread to reap.
struct SelfJoin
{
    Thread* thread = nullptr;
    pthread_t handle{};
};

void* JoinOwnThread(void* userData)
{
    SelfJoin* join = static_cast<SelfJoin*>(userData);
    // Must come before WaitForExit: once that clears the handle, the test sees the thread as not
    // running and goes on to read this copy.
    join->handle = pthread_self();
    join->thread->WaitForExit(false);
    return nullptr;
}
}

TEST(Thread, JoiningItselfLogsBothErrorsAndClearsTheHandle)
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer takes the failed self-join for the join and then loses track of the thread.
    GTEST_SKIP() << "a thread joining itself is not supported under ThreadSanitizer";
#endif
    LogCapture capture;
    Thread thread;
    thread.SetName("SelfJoiner");
    SelfJoin join;
    join.thread = &thread;
    ASSERT_TRUE(thread.Run(JoinOwnThread, &join));
    // The entry's own join fails; the handle it cleared is joined here so the thread is reaped.
    while (thread.IsRunning())
        Thread::Sleep(0.001);
    pthread_join(join.handle, nullptr);
    thread.WaitForExit(); // the handle is gone: nothing more is joined or logged

    // 35 is EDEADLK on Linux, the error pthread_join returns when a thread joins itself.
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"***Thread 'SelfJoiner' tried to join itself!***",
                                                            "Error joining threads: 35"}));
    for (const CapturedLogEntry& entry : capture.Entries())
        EXPECT_EQ(entry.mode, kLogModeError);
}

TEST(Thread, SleepLastsAtLeastTheGivenTime)
{
    const double before = plat::GetTimeSinceStartup();
    Thread::Sleep(0.015);
    // Only the lower bound is checked, since the scheduler may resume the thread later than asked.
    EXPECT_GE(plat::GetTimeSinceStartup() - before, 0.015);
}

TEST(ThreadPriority, EnginePriorityMapsIntoThePolicyRange)
{
    // Below normal is minimum + (default - minimum) / 2: 1 + 50 / 2 = 26 and 10 + 10 / 2 = 15.
    // High gives the maximum, normal the default, and low the minimum.
    const struct { int priority; int minimum, maximum, defaultPriority; int expected; } rows[] = {
        {Thread::kBelowNormalPriority, 1, 99, 51, 26}, // the minimum plus half the distance to the default
        {Thread::kBelowNormalPriority, 10, 40, 20, 15},
        {Thread::kBelowNormalPriority, 0, 0, 0, 0},    // SCHED_OTHER on Linux
        {Thread::kHighPriority, 1, 99, 51, 99},
        {Thread::kNormalPriority, 1, 99, 51, 51},
        {Thread::kLowPriority, 1, 99, 51, 1},
        {3, 1, 99, 51, 1},                             // any other value is the minimum
    };
    for (const auto& row : rows)
        EXPECT_EQ(Thread::ComputeSchedulingPriority(row.priority, row.minimum, row.maximum, row.defaultPriority),
                  row.expected)
            << "priority " << row.priority;
}

namespace
{
// The test sets look to let the entry read its priority. The observed value starts at -1, which
// lies outside the Linux priority range, so an entry that never reported cannot match the expected
// one.
struct PriorityProbe
{
    std::atomic<bool> look{false};
    std::atomic<bool> done{false};
    int observed = -1;
    int policy = 0;
};

// Reads its own scheduling priority once Run has returned (and so has applied the priority).
void* ReportOwnPriority(void* userData)
{
    PriorityProbe* probe = static_cast<PriorityProbe*>(userData);
    while (!probe->look.load())
        Thread::Sleep(0.001);
    sched_param parameter{};
    pthread_getschedparam(pthread_self(), &probe->policy, &parameter);
    probe->observed = parameter.sched_priority;
    return nullptr;
}
}

TEST(ThreadPriority, BelowNormalThreadRunsHalfwayFromMinimumToDefault)
{
    PriorityProbe probe;
    Thread thread;
    thread.SetPriority(Thread::kBelowNormalPriority);
    ASSERT_TRUE(thread.Run(ReportOwnPriority, &probe));
    // Set only after Run has returned; an entry that looked earlier could still see the priority
    // it was created with.
    probe.look.store(true);
    thread.WaitForExit();
    // The policy is the one the thread reported for itself, so this must follow the join. Under
    // SCHED_OTHER on Linux both limits are 0 and the expected priority is 0 as well.
    const int expected = Thread::ComputeSchedulingPriority(Thread::kBelowNormalPriority, sched_get_priority_min(probe.policy),
                                                           sched_get_priority_max(probe.policy), thread.GetDefaultPriority());
    EXPECT_EQ(probe.observed, expected);
}
