#pragma once
#include <cstdint>

namespace plat
{
// Physical memory in MiB: the hardware's memory size, or, when that query fails, the pages the
// virtual-memory statistics account for (free + active + inactive + wired) times the page size;
// 0 when both fail. A non-zero answer is cached for the process.
int GetPhysicalMemoryMB();

// The two sources behind GetPhysicalMemoryMB, replaceable so that the fall-back order can be
// tested. Each answers false when its query fails.
struct PhysicalMemorySources
{
    bool (*hardwareMemoryBytes)(uint64_t& bytes);
    // Pages counted by the virtual-memory statistics and the size of one page.
    bool (*virtualMemoryPages)(uint64_t& pages, uint64_t& pageSize);
};
PhysicalMemorySources GetSystemPhysicalMemorySources();
// The uncached computation over the given sources.
int ComputePhysicalMemoryMB(const PhysicalMemorySources& sources);
}

using plat::GetPhysicalMemoryMB;
