#include <gtest/gtest.h>
#include "Platform/Shell/ProcessorCount.h"
#include <cstdlib>
#include <sched.h>

TEST(PlatformProcessorCount, QueriedCountIsPositive) { EXPECT_GE(plat::GetProcessorCount(), 1); }

TEST(PlatformProcessorCount, OverrideReplacesAndZeroRestoresTheQueriedCount)
{
    const int queried = plat::GetProcessorCount();
    plat::SetProcessorCountOverride(3);
    EXPECT_EQ(plat::GetProcessorCount(), 3);
    plat::SetProcessorCountOverride(0);
    EXPECT_EQ(plat::GetProcessorCount(), queried);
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
    EXPECT_EQ(plat::GetProcessorCount(), CPU_COUNT(&allowed));
}
