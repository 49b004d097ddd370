#include "Platform/Shell/ProcessMemory.h"
#include <cstdio>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plat
{
namespace
{
// The resident sizes from /proc/self/status, whose lines read "VmHWM:    123456 kB".
void ReadResidentSizes(ProcessMemory& memory)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return;
    char line[256];
    while (std::fgets(line, sizeof(line), status) != nullptr)
    {
        unsigned long long kibibytes = 0;
        if (std::sscanf(line, "VmHWM: %llu kB", &kibibytes) == 1)
            memory.peakResidentBytes = kibibytes * 1024;
        else if (std::sscanf(line, "VmRSS: %llu kB", &kibibytes) == 1)
            memory.residentBytes = kibibytes * 1024;
    }
    std::fclose(status);
}
} // namespace

ProcessMemory ReadProcessMemory()
{
    ProcessMemory memory;
    ReadResidentSizes(memory);
    // The kernel folds the threads' counts into the high-water mark now and then: it may lag.
    if (memory.peakResidentBytes < memory.residentBytes)
        memory.peakResidentBytes = memory.residentBytes;
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    memory.heapInUseBytes = uint64_t(heap.uordblks) + uint64_t(heap.hblkhd);
#endif
    return memory;
}
}
