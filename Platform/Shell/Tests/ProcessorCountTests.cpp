#include <gtest/gtest.h>
#include "Platform/Shell/ProcessorCount.h"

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
