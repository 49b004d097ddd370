/*
 * Works out the machine's memory in MiB from two sources asked in turn: sysconf's page count, then
 * the counters in /proc/meminfo. The computation receives them as function pointers, and the
 * public getter runs it on the system's pair and remembers a non-zero result.
 */
#include "Platform/Shell/PhysicalMemory.h"
#include <atomic>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace plat
{
namespace
{
constexpr uint64_t kBytesPerMiB = 1024 * 1024;

bool QueryHardwareMemoryBytes(uint64_t& bytes)
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // sysconf reports failure as -1, which would become a huge number in the unsigned casts below.
    if (pages <= 0 || pageSize <= 0)
        return false;
    bytes = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    return true;
}

// Linux has no wired-page count; the kernel's unevictable pages are the nearest to it.
bool QueryVirtualMemoryPages(uint64_t& pages, uint64_t& pageSize)
{
    FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr)
        return false;
    // The colon matters: it keeps "Active:" from matching "Active(anon):", whose memory is already
    // part of the "Active:" figure.
    static constexpr const char* kCountedFields[] = {"MemFree:", "Active:", "Inactive:", "Unevictable:"};
    uint64_t kibibytes = 0;
    int found = 0;
    char line[256];
    while (std::fgets(line, sizeof(line), file) != nullptr)
    {
        for (const char* field : kCountedFields)
        {
            const size_t length = std::strlen(field);
            unsigned long long value = 0;
            if (std::strncmp(line, field, length) == 0 && std::sscanf(line + length, "%llu", &value) == 1)
            {
                kibibytes += value;
                ++found;
            }
        }
    }
    std::fclose(file);
    const long size = sysconf(_SC_PAGESIZE);
    // Some of the fields are enough for an answer; the query fails only when none was read.
    if (found == 0 || size <= 0)
        return false;
    pageSize = static_cast<uint64_t>(size);
    // The file counts in units of 1024 bytes: 8388608 kB with 4096-byte pages is 2097152 pages.
    pages = kibibytes * 1024 / pageSize;
    return true;
}

// 0 stands for no answer yet.
std::atomic<int> s_CachedPhysicalMemoryMB{0};
}

PhysicalMemorySources GetSystemPhysicalMemorySources()
{
    return {&QueryHardwareMemoryBytes, &QueryVirtualMemoryPages};
}

int ComputePhysicalMemoryMB(const PhysicalMemorySources& sources)
{
    uint64_t bytes = 0;
    // The division rounds down: one byte short of 8192 MiB gives 8191.
    if (sources.hardwareMemoryBytes != nullptr && sources.hardwareMemoryBytes(bytes))
        return static_cast<int>(bytes / kBytesPerMiB);
    uint64_t pages = 0;
    uint64_t pageSize = 0;
    if (sources.virtualMemoryPages != nullptr && sources.virtualMemoryPages(pages, pageSize))
        return static_cast<int>(pages * pageSize / kBytesPerMiB);
    return 0;
}

int GetPhysicalMemoryMB()
{
    // Relaxed order is enough, as no other data depends on this number; threads that race here
    // each compute it.
    const int cached = s_CachedPhysicalMemoryMB.load(std::memory_order_relaxed);
    if (cached != 0)
        return cached;
    const int computed = ComputePhysicalMemoryMB(GetSystemPhysicalMemorySources());
    // A failure is not stored, so the next call asks the sources again.
    if (computed != 0)
        s_CachedPhysicalMemoryMB.store(computed, std::memory_order_relaxed);
    return computed;
}
}
