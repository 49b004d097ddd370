#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Foundation/Jobs/JobGroupQueue.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Jobs/TaggedStack.h"
#include "Runtime/Core/Foundation/Threads/LightweightSemaphore.h"

class Thread;

// Internals of the job queue shared by its source files. Not for use outside Runtime/Core/Foundation/Jobs.

// Bit 31 of a job's index word marks a parallel-for job, called with (user data, index).
inline constexpr uint32_t kJobForEachBit = 0x80000000u;
// Bit 31 of a group's remaining count: its entry in the group queue is still held.
inline constexpr uint32_t kQueueReferenceBit = 0x80000000u;
inline constexpr uint32_t kRemainingJobsMask = 0x7FFFFFFFu;

// A job record (40 bytes), recycled through the process-wide job free list.
struct JobInfo : TaggedStackNode
{
    void* function = nullptr;  // JobFunction or JobForEachFunction, told apart by the index word
    void* userData = nullptr;
    uint32_t index = 0;
    JobGroup* group = nullptr;

    JobInfo* Next() { return static_cast<JobInfo*>(next.load(std::memory_order_relaxed)); }
};
static_assert(sizeof(JobInfo) == 40, "job records are 40-byte blocks");

// Version tags: scheduled with tag t, the handle carries v = t + 2. Unclaimed the state is
// (first job, v - 2); once a thread claims the list it is (none, v - 1); when the last job has
// finished it is (none, v). A handle is finished when the tag is neither v - 2 nor v - 1.
struct alignas(16) JobGroup
{
    TaggedWord state{nullptr, 0};
    std::atomic<uint32_t> remaining{0};  // unfinished jobs, plus kQueueReferenceBit
    JobInfo* lastJob = nullptr;
    JobCompletionFunction completion = nullptr;
    void* completionUserData = nullptr;
    JobQueueNode* node = nullptr;        // the node that currently belongs to this group
    JobGroup* dependencyGroup = nullptr;
    int32_t dependencyVersion = 0;
    int32_t scheduleMode = 0;
};

class WorkerPool
{
public:
    explicit WorkerPool(int workerCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // A group with `jobCount` linked job records (functions filled in by the caller).
    JobGroup* CreateGroup(int jobCount, JobGroupHandle dependsOn);
    JobGroupHandle ScheduleGroup(JobGroup* group, int mode);
    // A batch's group: its queue reference is taken at once, so that the group stays put (even when
    // a waiter runs it early) until the batch is kicked. Returns its handle.
    JobGroupHandle PrepareGroupForBatch(JobGroup* group);
    // Queues a chain of batch groups in one operation.
    void EnqueueGroupChain(JobQueueNode* first, JobQueueNode* last, int jobCount);
    // Claims every group of a chain of batch groups that is still unclaimed and pushes all their
    // jobs on the shared stack in one operation; drops the batch's references.
    void ReleaseGroupChain(JobQueueNode* first);
    void WakeWorkers(int jobCount);

    void WaitForGroup(JobGroup* group, int32_t version, bool drainQueueWithoutWorkers);
    bool ExecuteOnePendingJob();

    int GetWorkerCount() const { return m_WorkerCount; }

private:
    static void* WorkerLoop(void* pool);

    // The next job for this worker: one it took along with its last pop, else one from the stack.
    JobInfo* TakeJobForWorker();
    // Puts the jobs this thread took along back on the shared stack.
    void ReturnHeldJobs();
    bool ExecuteJob(JobInfo* job, int32_t completedVersion, uint32_t decrement);
    bool ExecuteJobFromStack(JobInfo* job);
    // Dequeues one group and claims it: runs its first job here when runFirstJob, otherwise pushes
    // all of its jobs on the shared stack. False when the queue was empty.
    bool TakeGroupFromQueue(JobGroupQueue& queue, bool runFirstJob);
    void DropQueueReference(JobGroup* group);
    void FreeGroup(JobGroup* group);

    TaggedStack* m_JobStack;
    JobGroupQueue* m_GroupQueue;
    JobGroup* m_EmptyGroup;
    int32_t m_EmptyGroupVersion;
    int32_t m_WorkerCount;
    Thread* m_Threads;
    LightweightSemaphore m_Semaphore;
    std::atomic<int32_t> m_Quit{0};
    std::atomic<int32_t> m_DequeuingThreads{0};
    // Idle workers spinning for new work instead of sleeping; at most kMaximumSpinningWorkers.
    std::atomic<int32_t> m_SpinningWorkers{0};
    // Wake-ups given that no worker has taken yet: each such worker looks for work before it can
    // sleep again, so a schedule counts it like a spinner.
    std::atomic<int32_t> m_WakingWorkers{0};
};

WorkerPool* GetWorkerPool();
