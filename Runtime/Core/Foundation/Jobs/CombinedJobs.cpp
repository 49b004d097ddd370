/*
 * Lets one JobGroupHandle stand for several parallel-fors by parking a heap-allocated list of
 * handles in its group field, marked by a version of -1. Scheduling appends to the list, and
 * ending swaps it for a real job that waits on the entries. The handle owns the list until
 * EndCombinedJobs frees it or passes it to that job. The count is updated without locking, so
 * calls on one combined handle must not overlap.
 */
#include "Runtime/Core/Foundation/Jobs/CombinedJobs.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include <cstddef>
#include <new>

namespace
{
// Real versions are even (a group's tag moves by two per use), so an odd one marks a parked list.
constexpr int32_t kCombinedListVersion = -1;

struct CombinedJobList
{
    int capacity;
    int count;
    JobGroupHandle handles[1];  // `capacity` entries

    // With 8 bytes of header and 16-byte handles, a capacity of 3 needs 8 + 3 * 16 = 56 bytes.
    // Zero or less still reserves one entry.
    static size_t SizeFor(int capacity)
    {
        return offsetof(CombinedJobList, handles) + sizeof(JobGroupHandle) * static_cast<size_t>(capacity > 0 ? capacity : 1);
    }
};

// Valid only while HoldsCombinedJobs is true; otherwise the field points at a real group.
CombinedJobList* ParkedList(const JobGroupHandle& handle) { return reinterpret_cast<CombinedJobList*>(handle.group); }

void FreeList(CombinedJobList* list) { ORLEN_FREE(kMemTempJobAlloc, list); }

// Runs as a job of its own group, so waiting on the listed groups does not break the ban on a job
// waiting for its own group.
void WaitForEveryListedHandle(void* userData)
{
    CombinedJobList* list = static_cast<CombinedJobList*>(userData);
    for (int i = 0; i < list->count; ++i)
        WaitForJobGroup(list->handles[i]);
    FreeList(list);
}
}

bool HoldsCombinedJobs(const JobGroupHandle& handle) { return handle.group != nullptr && handle.version == kCombinedListVersion; }

void BeginCombinedJobs(JobGroupHandle& combined, int capacity)
{
    if (!combined.IsEmpty())
        WaitForJobGroup(combined);
    void* memory = ORLEN_MALLOC_ALIGNED(kMemTempJobAlloc, CombinedJobList::SizeFor(capacity), 16);
    CombinedJobList* list = static_cast<CombinedJobList*>(memory);
    // A negative capacity becomes 0, so the first group scheduled already finds the list full and
    // is waited for at once.
    list->capacity = capacity > 0 ? capacity : 0;
    list->count = 0;
    combined.group = reinterpret_cast<JobGroup*>(list);
    combined.version = kCombinedListVersion;
}

JobGroupHandle ScheduleJobForEachCombined(JobGroupHandle& combined, JobForEachFunction function, void* userData, int count,
                                          JobGroupHandle dependsOn, JobCompletionFunction completion, uint32_t flags)
{
    if (!HoldsCombinedJobs(combined))
    {
        ErrorString("ScheduleJobForEachCombined: the handle was not set up by BeginCombinedJobs; scheduling into it directly");
        return ScheduleJobForEachDepends(combined, function, userData, count, dependsOn, completion, flags);
    }
    JobGroupHandle scheduled;
    ScheduleJobForEachDepends(scheduled, function, userData, count, dependsOn, completion, flags);
    // Empty means a count of 0, or no pool, in which case the work has already run; there is
    // nothing to list.
    if (scheduled.IsEmpty())
        return scheduled;
    CombinedJobList* list = ParkedList(combined);
    if (list->count == list->capacity)
    {
        // Losing the handle would make the combined wait return too early: finish the work now.
        ErrorString(Format("ScheduleJobForEachCombined: more groups than the capacity of %d given to BeginCombinedJobs; waiting for this one at once",
                           list->capacity));
        // The wait clears the handle passed to it, so a copy is kept for the caller; it reads as
        // finished.
        const JobGroupHandle result = scheduled;
        WaitForJobGroup(scheduled);
        return result;
    }
    list->handles[list->count++] = scheduled;
    return scheduled;
}

void EndCombinedJobs(JobGroupHandle& combined, uint32_t flags)
{
    if (!HoldsCombinedJobs(combined))
    {
        ErrorString("EndCombinedJobs: the handle was not set up by BeginCombinedJobs");
        return;
    }
    CombinedJobList* list = ParkedList(combined);
    // Must be cleared before ScheduleJob, which first waits for whatever the handle still holds
    // and would otherwise be given the parked list.
    combined = JobGroupHandle();
    if (list->count == 0)
    {
        FreeList(list);
        return;
    }
    ScheduleJob(combined, WaitForEveryListedHandle, list, flags);
}
