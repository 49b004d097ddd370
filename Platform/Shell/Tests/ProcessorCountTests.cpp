/*
 * Checks that the processor count follows the affinity mask of the process and that an override
 * can replace it for a time. The pinned case starts this same test program again with a narrower
 * mask and judges it by its exit status.
 */
#include <gtest/gtest.h>
#include "Platform/Shell/ProcessorCount.h"
#include <cstdlib>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(PlatformProcessorCount, QueriedCountIsPositive) { EXPECT_GE(plat::GetProcessorCount(), 1); }

TEST(PlatformProcessorCount, OverrideReplacesAndZeroRestoresTheQueriedCount)
{
    const int queried = plat::GetProcessorCount();
    plat::SetProcessorCountOverride(3);
    EXPECT_EQ(plat::GetProcessorCount(), 3);
    plat::SetProcessorCountOverride(0);
    EXPECT_EQ(plat::GetProcessorCount(), queried);
    // A negative override counts as none, just like zero.
    plat::SetProcessorCountOverride(-4);
    EXPECT_EQ(plat::GetProcessorCount(), queried);
}

TEST(PlatformProcessorCount, QueriedCountIsTheAffinityMaskNotEveryOnlineProcessor)
{
    if (std::getenv("ORLEN_PROCESSOR_COUNT") != nullptr)
        GTEST_SKIP() << "ORLEN_PROCESSOR_COUNT replaces the queried count";
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    if (std::getenv("ORLEN_TEST_PINNED_TO_ONE_PROCESSOR") != nullptr)
    {
        ASSERT_EQ(CPU_COUNT(&allowed), 1); // the pinning below took effect
    }
    EXPECT_EQ(plat::GetProcessorCount(), CPU_COUNT(&allowed));
}

// The count is cached per process, so the pinned case runs the test above in a fresh process
// started with a one-processor mask (as `taskset -c N` would).
TEST(PlatformProcessorCount, AProcessPinnedToOneProcessorCountsOne)
{
    if (std::getenv("ORLEN_PROCESSOR_COUNT") != nullptr || std::getenv("ORLEN_TEST_PINNED_TO_ONE_PROCESSOR") != nullptr)
        GTEST_SKIP();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    // Processor 0 may itself be outside the mask, so the first permitted one is searched for;
    // pinning to a forbidden one would fail.
    int processor = 0;
    while (!CPU_ISSET(processor, &allowed))
        ++processor;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The mask survives exec while the cached count does not, so the new program image queries
        // afresh under the one-processor mask.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        if (sched_setaffinity(0, sizeof(one), &one) != 0)
            _exit(126);
        // Tells the new process to insist on a mask of one, and stops the pinned case from
        // starting yet another process.
        setenv("ORLEN_TEST_PINNED_TO_ONE_PROCESSOR", "1", 1);
        execl("/proc/self/exe", "ProcessorCountChild",
              "--gtest_filter=PlatformProcessorCount.QueriedCountIsTheAffinityMaskNotEveryOnlineProcessor", nullptr);
        // Reached only if exec fails. _exit skips the exit handlers and stream buffers copied from
        // the parent, and 126 or 127 tells the failed step apart from a failed test.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the pinned process counted other than one processor";
}
