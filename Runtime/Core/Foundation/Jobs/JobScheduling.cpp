#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Jobs/CombinedJobs.h"
#include "Runtime/Core/Foundation/Jobs/WorkerPool.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"

namespace
{
// Low bit of the flags: 1 releases the jobs at once, 0 sends the group through the group queue.
inline int ScheduleModeFromFlags(uint32_t flags) { return (flags & kJobReleaseImmediately) ? 1 : 0; }

WorkerPool& PoolForScheduling()
{
    WorkerPool* pool = GetWorkerPool();
    DebugAssert(pool != nullptr);
    return *pool;
}

// A handle is reused only after its previous work is finished.
void WaitForPreviousWork(JobGroupHandle& handle)
{
    if (!handle.IsEmpty())
        WaitForJobGroup(handle);
}

JobGroupHandle Schedule(JobGroupHandle& handle, JobGroup* group, uint32_t flags)
{
    handle = PoolForScheduling().ScheduleGroup(group, ScheduleModeFromFlags(flags));
    return handle;
}

JobGroupHandle ScheduleList(JobGroupHandle& handle, const JobListEntry* jobs, int count, JobGroupHandle dependsOn, uint32_t flags)
{
    WaitForPreviousWork(handle);
    if (count <= 0)
        return handle;
    if (GetWorkerPool() == nullptr)
    {
        // Without a pool every earlier group has run already, its dependencies included.
        for (int i = 0; i < count; ++i)
            jobs[i].function(jobs[i].userData);
        return handle;
    }
    JobGroup* group = PoolForScheduling().CreateGroup(count, dependsOn);
    JobInfo* job = static_cast<JobInfo*>(AtomicTagged::Load(&group->state).pointer);
    for (int i = 0; i < count; ++i, job = job->Next())
    {
        job->function = reinterpret_cast<void*>(jobs[i].function);
        job->userData = jobs[i].userData;
        job->index = 0;
    }
    return Schedule(handle, group, flags);
}

JobGroupHandle ScheduleForEach(JobGroupHandle& handle, JobForEachFunction function, void* userData, int count,
                               JobGroupHandle dependsOn, JobCompletionFunction completion, uint32_t flags)
{
    WaitForPreviousWork(handle);
    if (count <= 0)
        return handle;
    if (GetWorkerPool() == nullptr)
    {
        for (int i = 0; i < count; ++i)
            function(userData, static_cast<unsigned>(i));
        if (completion != nullptr)
            completion(userData);
        return handle;
    }
    JobGroup* group = PoolForScheduling().CreateGroup(count, dependsOn);
    JobInfo* job = static_cast<JobInfo*>(AtomicTagged::Load(&group->state).pointer);
    for (int i = 0; i < count; ++i, job = job->Next())
    {
        job->function = reinterpret_cast<void*>(function);
        job->userData = userData;
        job->index = kJobForEachBit | static_cast<uint32_t>(i);
    }
    group->completion = completion;
    group->completionUserData = userData;
    return Schedule(handle, group, flags);
}
}

JobGroupHandle ScheduleJob(JobGroupHandle& handle, JobFunction function, void* userData, uint32_t flags)
{
    return ScheduleJobDepends(handle, function, userData, JobGroupHandle(), flags);
}

JobGroupHandle ScheduleJobDepends(JobGroupHandle& handle, JobFunction function, void* userData, JobGroupHandle dependsOn,
                                  uint32_t flags)
{
    const JobListEntry entry{function, userData};
    return ScheduleList(handle, &entry, 1, dependsOn, flags);
}

JobGroupHandle ScheduleJobList(JobGroupHandle& handle, const JobListEntry* jobs, int count, uint32_t flags)
{
    return ScheduleList(handle, jobs, count, JobGroupHandle(), flags);
}

JobGroupHandle ScheduleJobForEach(JobGroupHandle& handle, JobForEachFunction function, void* userData, int count,
                                  JobCompletionFunction completion, uint32_t flags)
{
    return ScheduleForEach(handle, function, userData, count, JobGroupHandle(), completion, flags);
}

JobGroupHandle ScheduleJobForEachDepends(JobGroupHandle& handle, JobForEachFunction function, void* userData, int count,
                                         JobGroupHandle dependsOn, JobCompletionFunction completion, uint32_t flags)
{
    return ScheduleForEach(handle, function, userData, count, dependsOn, completion, flags);
}

void WaitForJobGroup(JobGroupHandle& handle)
{
    if (handle.IsEmpty())
        return;
    // Combined jobs not ended yet: end them, so that the wait covers every listed group.
    if (HoldsCombinedJobs(handle))
    {
        EndCombinedJobs(handle, 0);
        if (handle.IsEmpty())
            return;
    }
    if (WorkerPool* pool = GetWorkerPool())
        pool->WaitForGroup(handle.group, handle.version, true);
    handle = JobGroupHandle();
}

bool IsJobGroupFinished(const JobGroupHandle& handle)
{
    if (handle.IsEmpty())
        return true;
    if (HoldsCombinedJobs(handle))
        return false;
    const uint64_t tag = AtomicTagged::Load(&handle.group->state).tag;
    return tag != static_cast<uint32_t>(handle.version - 2) && tag != static_cast<uint32_t>(handle.version - 1);
}
