#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"

// Several parallel-fors behind one handle:
//     JobGroupHandle all;
//     BeginCombinedJobs(all, 2);
//     ScheduleJobForEachCombined(all, ...);
//     ScheduleJobForEachCombined(all, ...);
//     EndCombinedJobs(all, 0);
//     WaitForJobGroup(all);   // waits for both
// Between Begin and End the handle holds the list of scheduled handles, not a group; waiting on it
// (or scheduling into it) then ends the list first.

// Waits for what the handle still holds, then parks in it a list for `capacity` handles
// (label TempJobAlloc).
void BeginCombinedJobs(JobGroupHandle& combined, int capacity);
// ScheduleJobForEachDepends, with the new group's handle added to the combined list. Returns that
// handle. A count of 0 schedules nothing and adds nothing.
JobGroupHandle ScheduleJobForEachCombined(JobGroupHandle& combined, JobForEachFunction function, void* userData, int count,
                                          JobGroupHandle dependsOn, JobCompletionFunction completion = nullptr,
                                          uint32_t flags = 0);
// Schedules one job that waits for every listed handle and then frees the list, and leaves that
// job's handle in `combined`. With nothing listed the list is freed here and the handle is empty.
void EndCombinedJobs(JobGroupHandle& combined, uint32_t flags);

// True while the handle holds a list from BeginCombinedJobs that has not been ended.
bool HoldsCombinedJobs(const JobGroupHandle& handle);
