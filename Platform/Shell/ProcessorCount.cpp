/*
 * Takes the processor count from the first source that gives a positive one: the override, the
 * environment variable, the affinity mask, then the online processors. Everything below the
 * override is asked once.
 */
#include "Platform/Shell/ProcessorCount.h"
#include <atomic>
#include <cstdlib>
#include <sched.h>
#include <unistd.h>

namespace plat
{
namespace
{
std::atomic<int> s_Override{0};

int QueryProcessorCount()
{
    if (const char* fromEnvironment = std::getenv("ORLEN_PROCESSOR_COUNT"))
    {
        // Text that is no number gives 0 and falls through to the affinity mask.
        int count = std::atoi(fromEnvironment);
        if (count > 0)
            return count;
    }
    // A process pinned to some cores (taskset, a container's cpuset) runs on those only: counting
    // every online processor would oversubscribe them.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
    {
        const int count = CPU_COUNT(&allowed);
        if (count > 0)
            return count;
    }
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}
}

int GetProcessorCount()
{
    int forced = s_Override.load(std::memory_order_relaxed);
    // Returns before the static below is initialised, so the query waits until a call finds no
    // override.
    if (forced > 0)
        return forced;
    static const int queried = QueryProcessorCount();
    return queried;
}

// A negative count clears the override as 0 does.
void SetProcessorCountOverride(int count) { s_Override.store(count > 0 ? count : 0, std::memory_order_relaxed); }
}
