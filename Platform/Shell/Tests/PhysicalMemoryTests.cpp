/*
 * Checks how the memory size in MiB is chosen from two replaceable sources, then compares the real
 * answer with what sysconf reports. The fake sources below let each fallback be reached on any
 * machine.
 */
#include <gtest/gtest.h>
#include "Platform/Shell/PhysicalMemory.h"
#include <unistd.h>

namespace
{
// The 5 extra bytes show that a partial MiB is cut off: the result is still 3 * 1024 = 3072.
bool HardwareSays3GiB(uint64_t& bytes) { bytes = 3ull * 1024 * 1024 * 1024 + 5; return true; }
bool HardwareFails(uint64_t&) { return false; }
// 256 pages of 4096 bytes make one MiB, so 1500 * 256 pages give 1500.
bool VirtualMemorySays1500MiB(uint64_t& pages, uint64_t& pageSize) { pageSize = 4096; pages = 1500ull * 256; return true; }
bool VirtualMemoryFails(uint64_t&, uint64_t&) { return false; }
}

TEST(PlatformPhysicalMemory, HardwareSizeFirstThenPageStatisticsThenZero)
{
    struct Case { plat::PhysicalMemorySources sources; int expectedMB; };
    const Case cases[] = {
        {{&HardwareSays3GiB, &VirtualMemorySays1500MiB}, 3072},
        {{&HardwareFails, &VirtualMemorySays1500MiB}, 1500},
        {{&HardwareFails, &VirtualMemoryFails}, 0},
        {{nullptr, nullptr}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::ComputePhysicalMemoryMB(c.sources), c.expectedMB);
}

TEST(PlatformPhysicalMemory, SystemAnswerIsTheMachinesMemoryAndStaysTheSame)
{
    const uint64_t bytes = static_cast<uint64_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const int first = plat::GetPhysicalMemoryMB();
    EXPECT_EQ(first, static_cast<int>(bytes / (1024 * 1024)));
    EXPECT_GT(first, 0);
    EXPECT_EQ(plat::GetPhysicalMemoryMB(), first);

    uint64_t pages = 0;
    uint64_t pageSize = 0;
    ASSERT_TRUE(plat::GetSystemPhysicalMemorySources().virtualMemoryPages(pages, pageSize));
    EXPECT_EQ(pageSize, static_cast<uint64_t>(sysconf(_SC_PAGESIZE)));
    EXPECT_GT(pages, 0u);
}
