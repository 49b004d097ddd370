#pragma once
#include <cstdint>

// The worker job queue. Short jobs (a function and a user-data pointer) are scheduled in job
// groups; a scheduling call fills a JobGroupHandle that the caller later waits on. A thread that
// waits on a group does not idle: it runs that group's jobs itself, so with no worker threads (a
// single-processor machine) every job runs inside a wait or ExecuteOneJobQueueJob.
//
// Job functions must be thread-safe and must not assume the thread they run on. Waiting for a group
// from inside one of its own jobs is not allowed. Without a pool (before CreateWorkerPool, or in a
// process that never makes one, such as a batch-mode player) a scheduling call runs the jobs, and
// the completion, at once on the calling thread and leaves the handle empty.

struct JobGroup;

using JobFunction = void (*)(void* userData);
using JobForEachFunction = void (*)(void* userData, unsigned index);
using JobCompletionFunction = void (*)(void* userData);

// (group, version); empty when the group is null. Handles outlive their groups safely: a group's
// version tag only grows, so a stale handle simply reads as finished.
struct JobGroupHandle
{
    JobGroup* group = nullptr;
    int32_t version = 0;

    bool IsEmpty() const { return group == nullptr; }
};

enum JobScheduleFlags : uint32_t
{
    kJobScheduleThroughQueue = 0,        // mode 0: the group waits in the group queue for a thread
    kJobReleaseImmediately = 1u << 0,    // mode 1: the jobs go straight onto the shared job stack
    kJobNoImplicitDependency = 1u << 1,
};

struct JobListEntry
{
    JobFunction function;
    void* userData;
};

// Created during graphics initialisation with min(processor count - 1, 128) workers named
// "OrlenWorker" (tests and benchmarks may ask for a given count, up to 128); destroyed at engine
// shutdown (every scheduled group must have been waited on).
void CreateWorkerPool(int workerCount = -1);
void DestroyWorkerPool();
bool WorkerPoolExists();
int GetWorkerThreadCount();

// Every scheduling call first waits for the group the handle still holds, then stores the new
// group in it. The functions also return the new handle.
JobGroupHandle ScheduleJob(JobGroupHandle& handle, JobFunction function, void* userData, uint32_t flags = 0);
JobGroupHandle ScheduleJobDepends(JobGroupHandle& handle, JobFunction function, void* userData,
                                  JobGroupHandle dependsOn, uint32_t flags = 0);
// count independent jobs in one group; a count of 0 schedules nothing and leaves the handle empty.
JobGroupHandle ScheduleJobList(JobGroupHandle& handle, const JobListEntry* jobs, int count, uint32_t flags = 0);
// One job per index 0 ... count - 1; completion (if any) runs once with userData after the last.
// A count of 0 schedules nothing, leaves the handle empty and never calls completion.
JobGroupHandle ScheduleJobForEach(JobGroupHandle& handle, JobForEachFunction function, void* userData, int count,
                                  JobCompletionFunction completion = nullptr, uint32_t flags = 0);
JobGroupHandle ScheduleJobForEachDepends(JobGroupHandle& handle, JobForEachFunction function, void* userData, int count,
                                         JobGroupHandle dependsOn, JobCompletionFunction completion = nullptr,
                                         uint32_t flags = 0);

// Returns when the group has finished (running its jobs here meanwhile), then clears the handle.
void WaitForJobGroup(JobGroupHandle& handle);
// True when the handle is empty or its work has finished; never blocks.
bool IsJobGroupFinished(const JobGroupHandle& handle);

// Lets the calling thread run one pending job or start one queued group; false when there is no
// pool or no work.
bool ExecuteOneJobQueueJob();
// The player loop's per-frame step for groups scheduled with mode 4; nothing in the engine
// schedules with mode 4, so there is no such group and this answers false.
bool ExecuteSecondQueueGroup();
