#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"

struct JobQueueNode;

// Collects single jobs and hands them to the workers together: one enqueue and one round of
// wake-ups for the whole batch instead of one per job. Each job is its own group with its own
// handle, which may be waited on even before the batch is kicked (the waiter then runs it).
// Not thread-safe: one batch belongs to the thread that fills it.
class JobBatch
{
public:
    static constexpr int kMaximumIsWorkerCount = -2;  // the worker count, at least 1
    static constexpr int kNoMaximum = -1;

    // flags: kJobReleaseImmediately puts the kicked jobs straight onto the shared job stack instead
    // of sending them through the group queue. The batch kicks itself when it holds maximumJobs.
    explicit JobBatch(uint32_t flags = 0, int maximumJobs = kMaximumIsWorkerCount);
    ~JobBatch();  // kicks what is left
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    // Like ::ScheduleJobDepends: first waits for what the handle still holds. Without a worker pool
    // the job runs at once and the handle is left empty.
    JobGroupHandle ScheduleJob(JobGroupHandle& handle, JobFunction function, void* userData,
                               JobGroupHandle dependsOn = JobGroupHandle());
    void Kick();

    int GetPendingJobCount() const { return m_JobCount; }

private:
    uint32_t m_Flags;
    int m_MaximumJobs;  // 0 = no limit
    int m_JobCount = 0;
    JobQueueNode* m_FirstNode = nullptr;
    JobQueueNode* m_LastNode = nullptr;
};
