#include "Runtime/Core/Foundation/Jobs/WorkerPool.h"
#include "Runtime/Core/Foundation/Jobs/ThreadFreeCache.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/CpuRelax.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Platform/Shell/ProcessorCount.h"
#include <algorithm>
#include <new>
#include <sched.h>

namespace
{
// Process-wide free lists: job records, and queue nodes each bringing its group.
TaggedStack* s_JobFreeList = nullptr;
TaggedStack* s_NodeFreeList = nullptr;
WorkerPool* s_WorkerPool = nullptr;

constexpr int kMaximumWorkerCount = 128;
constexpr uint32_t kFirstJobWithQueueReference = kQueueReferenceBit + 1;

inline void YieldProcessor() { sched_yield(); }

constexpr int kIdleSpinRounds = 2000;
// Only a few idle workers spin; the rest sleep at once. A trickle of small jobs is then not fought
// over on the shared stack by every core, and a schedule wakes a sleeper only when no spinner is
// there to take its jobs.
constexpr int kMaximumSpinningWorkers = 2;

void FreeJobRecord(TaggedStackNode* link)
{
    JobInfo* job = static_cast<JobInfo*>(link);
    job->~JobInfo();
    ORLEN_FREE(kMemThread, job);
}

void FreeNodeAndGroup(TaggedStackNode* link)
{
    JobQueueNode* node = static_cast<JobQueueNode*>(link);
    JobGroup* group = node->group.load(std::memory_order_relaxed);
    group->~JobGroup();
    ORLEN_FREE(kMemThread, group);
    node->~JobQueueNode();
    ORLEN_FREE(kMemThread, node);
}

// Each thread's free records and nodes in front of the shared free lists.
thread_local ThreadFreeCache t_FreeJobRecords(s_JobFreeList, FreeJobRecord);
thread_local ThreadFreeCache t_FreeNodes(s_NodeFreeList, FreeNodeAndGroup);

void FlushThreadFreeCaches()
{
    t_FreeJobRecords.Flush();
    t_FreeNodes.Flush();
}

JobInfo* AllocateJobRecord()
{
    if (JobInfo* recycled = static_cast<JobInfo*>(t_FreeJobRecords.Take()))
        return recycled;
    return new (ORLEN_MALLOC_ALIGNED(kMemThread, sizeof(JobInfo), 16)) JobInfo();
}

void ReleaseJobRecord(JobInfo* job) { t_FreeJobRecords.Release(job); }

inline uint64_t GroupTag(JobGroup* group) { return AtomicTagged::Load(&group->state).tag; }

// A worker that pops a job of a large group takes a share of what is left of the stack with it
// (up to this many more jobs) in the same operation, so that the workers running many small jobs
// meet on the stack's top once per share rather than once per job.
constexpr int kMaximumHeldJobs = 8;

// The jobs a worker took with its last pop and has not run yet, in stack order: first ... last
// (last's link still points into the stack and is not followed).
struct HeldJobs
{
    JobInfo* first = nullptr;
    JobInfo* last = nullptr;
    int count = 0;
};
thread_local HeldJobs t_HeldJobs;

// Everything on a shared free list, after the calling thread's own cache went there.
void FreeEveryNode(TaggedStack* list, ThreadFreeCache& cache, ThreadFreeCache::FreeNodeFunction freeNode)
{
    cache.Flush();
    for (TaggedStackNode* link = list->PopAll(); link != nullptr;)
    {
        TaggedStackNode* following = link->next.load(std::memory_order_relaxed);
        freeNode(link);
        link = following;
    }
}
}

WorkerPool* GetWorkerPool() { return s_WorkerPool; }

WorkerPool::WorkerPool(int workerCount)
    : m_JobStack(CreateTaggedStack())
    , m_GroupQueue(new (ORLEN_MALLOC_ALIGNED(kMemThread, sizeof(JobGroupQueue), 16)) JobGroupQueue())
    , m_EmptyGroup(nullptr)
    , m_EmptyGroupVersion(0)
    , m_WorkerCount(workerCount)
    , m_Threads(nullptr)
    , m_Semaphore(std::max(workerCount, 1))
{
    m_EmptyGroup = CreateGroup(0, JobGroupHandle());
    m_EmptyGroupVersion = static_cast<int32_t>(GroupTag(m_EmptyGroup) + 2);

    if (m_WorkerCount > 0)
    {
        m_Threads = static_cast<Thread*>(ORLEN_MALLOC_ALIGNED(kMemThread, sizeof(Thread) * m_WorkerCount, 16));
        for (int i = 0; i < m_WorkerCount; ++i)
        {
            Thread* thread = new (&m_Threads[i]) Thread();
            thread->SetName("OrlenWorker");
            thread->Run(&WorkerPool::WorkerLoop, this, 0, -1);
        }
    }
}

WorkerPool::~WorkerPool()
{
    m_Quit.store(1, std::memory_order_seq_cst);
    m_Semaphore.Signal(m_WorkerCount);
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Threads[i].WaitForExit(true);
    for (int i = 0; i < m_WorkerCount; ++i)
        m_Threads[i].~Thread();
    if (m_Threads != nullptr)
        ORLEN_FREE(kMemThread, m_Threads);

    // Groups finished by waiters may still hold their queue entries; a group nobody waited for
    // still holds its jobs. Run and release them all so that no record outlives the pool.
    while (TakeGroupFromQueue(*m_GroupQueue, true))
    {
    }
    while (JobInfo* job = static_cast<JobInfo*>(m_JobStack->Pop()))
        ExecuteJobFromStack(job);

    FreeGroup(m_EmptyGroup);
    DestroyTaggedStack(m_JobStack);
    m_GroupQueue->~JobGroupQueue();
    ORLEN_FREE(kMemThread, m_GroupQueue);
}

JobGroup* WorkerPool::CreateGroup(int jobCount, JobGroupHandle dependsOn)
{
    JobQueueNode* node = static_cast<JobQueueNode*>(t_FreeNodes.Take());
    JobGroup* group;
    if (node != nullptr)
    {
        // A recycled group keeps its tag: tags only grow, which keeps old handles finished.
        group = node->group.load(std::memory_order_relaxed);
    }
    else
    {
        node = new (ORLEN_MALLOC_ALIGNED(kMemThread, sizeof(JobQueueNode), 16)) JobQueueNode();
        group = new (ORLEN_MALLOC_ALIGNED(kMemThread, sizeof(JobGroup), 16)) JobGroup();
        node->group.store(group, std::memory_order_relaxed);
    }
    group->node = node;

    JobInfo* first = nullptr;
    JobInfo* last = nullptr;
    for (int i = 0; i < jobCount; ++i)
    {
        JobInfo* job = AllocateJobRecord();
        job->group = group;
        job->next.store(nullptr, std::memory_order_relaxed);
        if (last != nullptr)
            last->next.store(job, std::memory_order_relaxed);
        else
            first = job;
        last = job;
    }

    group->remaining.store(static_cast<uint32_t>(jobCount), std::memory_order_relaxed);
    group->lastJob = last;
    group->completion = nullptr;
    group->completionUserData = nullptr;
    group->dependencyGroup = dependsOn.group;
    group->dependencyVersion = dependsOn.version;
    group->scheduleMode = 0;
    const uint64_t tag = GroupTag(group);
    AtomicTagged::Store(&group->state, TaggedWord{first, tag});
    return group;
}

JobGroupHandle WorkerPool::ScheduleGroup(JobGroup* group, int mode)
{
    const uint32_t jobCount = group->remaining.load(std::memory_order_relaxed);
    if (jobCount == 0)
    {
        FreeGroup(group);
        return JobGroupHandle();
    }
    group->scheduleMode = mode;
    TaggedWord state = AtomicTagged::Load(&group->state);
    JobGroupHandle handle{group, static_cast<int32_t>(state.tag + 2)};
    if (mode == kJobReleaseImmediately)
    {
        // Nobody else knows the group yet: claim it and release every job at once.
        AtomicTagged::Store(&group->state, TaggedWord{nullptr, state.tag + 1});
        m_JobStack->PushList(static_cast<JobInfo*>(state.pointer), group->lastJob);
    }
    else
    {
        group->remaining.fetch_or(kQueueReferenceBit, std::memory_order_relaxed);
        m_GroupQueue->Enqueue(group->node);
    }
    WakeWorkers(static_cast<int>(jobCount));
    return handle;
}

JobGroupHandle WorkerPool::PrepareGroupForBatch(JobGroup* group)
{
    group->scheduleMode = 0;
    group->remaining.fetch_or(kQueueReferenceBit, std::memory_order_relaxed);
    return JobGroupHandle{group, static_cast<int32_t>(GroupTag(group) + 2)};
}

void WorkerPool::ReleaseGroupChain(JobQueueNode* first)
{
    JobInfo* jobsFirst = nullptr;
    JobInfo* jobsLast = nullptr;
    int released = 0;
    for (JobQueueNode* node = first; node != nullptr;)
    {
        // Read before the reference is dropped: the group and its node may be recycled after it.
        JobQueueNode* following = node->Next();
        JobGroup* group = node->group.load(std::memory_order_relaxed);
        TaggedWord state = AtomicTagged::Load(&group->state);
        while (state.pointer != nullptr && !AtomicTagged::CompareExchange(&group->state, state, TaggedWord{nullptr, state.tag + 1}))
        {
        }
        if (state.pointer != nullptr)
        {
            group->scheduleMode = kJobReleaseImmediately;
            JobInfo* job = static_cast<JobInfo*>(state.pointer);
            job->next.store(nullptr, std::memory_order_relaxed);
            if (jobsLast != nullptr)
                jobsLast->next.store(job, std::memory_order_relaxed);
            else
                jobsFirst = job;
            jobsLast = job;
            ++released;
        }
        // With its job claimed (here or by a waiter) the group no longer needs the reference.
        DropQueueReference(group);
        node = following;
    }
    if (jobsFirst != nullptr)
    {
        m_JobStack->PushList(jobsFirst, jobsLast);
        WakeWorkers(released);
    }
}

void WorkerPool::EnqueueGroupChain(JobQueueNode* first, JobQueueNode* last, int jobCount)
{
    m_GroupQueue->EnqueueChain(first, last);
    WakeWorkers(jobCount);
}

void WorkerPool::WakeWorkers(int jobCount)
{
    if (m_WorkerCount <= 0 || jobCount <= 0)
        return;
    // Ordered after the jobs' push: a spinner that stops spinning after this load looks at the
    // stack and the queue once more before it sleeps (and sees the push).
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Workers already woken but not yet looking count too: without them, every job scheduled
    // while a woken worker is still getting up would wake another one.
    const int sleepersNeeded = jobCount - m_SpinningWorkers.load(std::memory_order_relaxed) -
                               m_WakingWorkers.load(std::memory_order_relaxed);
    if (sleepersNeeded > 0)
    {
        // Counted before the signals, so that a woken worker never takes the count below zero.
        const int wakes = std::min(sleepersNeeded, m_WorkerCount);
        m_WakingWorkers.fetch_add(wakes, std::memory_order_relaxed);
        const int added = m_Semaphore.Signal(wakes);
        if (added < wakes)
            m_WakingWorkers.fetch_sub(wakes - added, std::memory_order_relaxed);
    }
}

bool WorkerPool::ExecuteJob(JobInfo* job, int32_t completedVersion, uint32_t decrement)
{
    JobGroup* group = job->group;
    if (group->dependencyGroup != nullptr && group->dependencyGroup != m_EmptyGroup)
        WaitForGroup(group->dependencyGroup, group->dependencyVersion, false);

    if (job->index & kJobForEachBit)
        reinterpret_cast<JobForEachFunction>(job->function)(job->userData, job->index & ~kJobForEachBit);
    else
        reinterpret_cast<JobFunction>(job->function)(job->userData);
    ReleaseJobRecord(job);

    const uint32_t after = group->remaining.fetch_sub(decrement, std::memory_order_acq_rel) - decrement;
    if ((after & kRemainingJobsMask) != 0)
        return false;

    if (group->completion != nullptr)
        group->completion(group->completionUserData);
    AtomicTagged::Store(&group->state, TaggedWord{nullptr, static_cast<uint64_t>(static_cast<uint32_t>(completedVersion))});
    if (after == 0)
        FreeGroup(group);
    return true;
}

bool WorkerPool::ExecuteJobFromStack(JobInfo* job)
{
    // A job on the stack belongs to a claimed group, whose tag is v - 1.
    const uint64_t tag = GroupTag(job->group);
    return ExecuteJob(job, static_cast<int32_t>(tag + 1), 1);
}

void WorkerPool::FreeGroup(JobGroup* group) { t_FreeNodes.Release(group->node); }

void WorkerPool::DropQueueReference(JobGroup* group)
{
    const uint32_t after = group->remaining.fetch_add(kQueueReferenceBit, std::memory_order_acq_rel) + kQueueReferenceBit;
    if (after != 0)
        return;
    // The last job has finished, but its thread may still be storing the final tag (even).
    while (GroupTag(group) & 1)
        YieldProcessor();
    FreeGroup(group);
}

bool WorkerPool::TakeGroupFromQueue(JobGroupQueue& queue, bool runFirstJob)
{
    // Idle workers poll here: an empty queue must cost neither the shared counter nor a locked read.
    if (queue.LooksEmpty())
        return false;
    m_DequeuingThreads.fetch_add(1, std::memory_order_acq_rel);
    JobQueueNode* node = queue.Dequeue();
    if (node == nullptr)
    {
        m_DequeuingThreads.fetch_sub(1, std::memory_order_acq_rel);
        return false;
    }
    JobGroup* group = node->group.load(std::memory_order_relaxed);
    group->node = node;

    TaggedWord state = AtomicTagged::Load(&group->state);
    bool claimed = false;
    while (state.pointer != nullptr)
    {
        if (AtomicTagged::CompareExchange(&group->state, state, TaggedWord{nullptr, state.tag + 1}))
        {
            claimed = true;
            break;
        }
    }

    if (!claimed)
    {
        // A waiter claimed the list first; only the queue reference is left to drop.
        m_DequeuingThreads.fetch_sub(1, std::memory_order_acq_rel);
        DropQueueReference(group);
        return true;
    }

    JobInfo* first = static_cast<JobInfo*>(state.pointer);
    const int32_t version = static_cast<int32_t>(state.tag + 2);
    if (!runFirstJob)
    {
        m_JobStack->PushList(first, group->lastJob);
        m_DequeuingThreads.fetch_sub(1, std::memory_order_acq_rel);
        DropQueueReference(group);
        return true;
    }
    if (JobInfo* rest = first->Next())
        m_JobStack->PushList(rest, group->lastJob);
    // Uncounted only after the push: a worker that found nothing meanwhile yields instead of sleeping.
    m_DequeuingThreads.fetch_sub(1, std::memory_order_acq_rel);
    ExecuteJob(first, version, kFirstJobWithQueueReference);
    return true;
}

void* WorkerPool::WorkerLoop(void* poolPointer)
{
    WorkerPool* pool = static_cast<WorkerPool*>(poolPointer);
    int idleRounds = 0;
    bool spinning = false;
    auto stopSpinning = [&] {
        if (spinning)
            pool->m_SpinningWorkers.fetch_sub(1, std::memory_order_seq_cst);
        spinning = false;
    };
    while (pool->m_Quit.load(std::memory_order_acquire) != 1)
    {
        if (JobInfo* job = pool->TakeJobForWorker())
        {
            stopSpinning();
            pool->ExecuteJobFromStack(job);
            idleRounds = 0;
            continue;
        }
        if (pool->TakeGroupFromQueue(*pool->m_GroupQueue, true))
        {
            stopSpinning();
            idleRounds = 0;
            continue;
        }
        if (pool->m_DequeuingThreads.load(std::memory_order_acquire) != 0)
        {
            YieldProcessor();
            continue;
        }
        if (idleRounds == 0)
        {
            // Jobs tend to come in bursts: a short spin saves the sleep and wake-up system calls
            // that would otherwise cost more than a small job, when few others spin already.
            if (!spinning && pool->m_SpinningWorkers.fetch_add(1, std::memory_order_seq_cst) < kMaximumSpinningWorkers)
                spinning = true;
            else if (!spinning)
                pool->m_SpinningWorkers.fetch_sub(1, std::memory_order_seq_cst);
        }
        if (spinning && idleRounds < kIdleSpinRounds)
        {
            ++idleRounds;
            CpuRelax();
            continue;
        }
        idleRounds = 0;
        if (spinning)
        {
            // A schedule that counted this spinner did not wake a sleeper: look once more.
            stopSpinning();
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if (!pool->m_JobStack->IsEmpty() || !pool->m_GroupQueue->LooksEmpty())
                continue;
        }
        // Going to sleep: the records and groups this worker freed go back where the scheduling
        // threads take them. (A spinning worker keeps them until it has freed a whole chain's
        // worth: handing them back one job at a time would meet the scheduling thread on the
        // shared free lists for every job of a trickle.)
        FlushThreadFreeCaches();
        pool->m_Semaphore.WaitForSignal();
        // Ordered before the next look for work: a schedule that still counted this worker as
        // waking pushed its jobs before it read the count, and the look below sees them.
        pool->m_WakingWorkers.fetch_sub(1, std::memory_order_seq_cst);
    }
    stopSpinning();
    // Jobs of groups nobody waited for: the pool's destructor runs them from the stack.
    pool->ReturnHeldJobs();
    FlushThreadFreeCaches();
    return nullptr;
}

JobInfo* WorkerPool::TakeJobForWorker()
{
    HeldJobs& held = t_HeldJobs;
    if (held.count > 0)
    {
        JobInfo* job = held.first;
        if (--held.count == 0)
            held.first = held.last = nullptr;
        else
            held.first = job->Next();
        return job;
    }
    JobInfo* job = static_cast<JobInfo*>(m_JobStack->Pop());
    if (job == nullptr)
        return nullptr;
    // The group's unfinished jobs shared out over every thread that may run them: this worker's
    // share beyond the job in hand comes along (jobs of other groups on the way included).
    const int unfinished = static_cast<int>(job->group->remaining.load(std::memory_order_relaxed) & kRemainingJobsMask);
    const int more = std::min(unfinished / (m_WorkerCount + 1) - 1, kMaximumHeldJobs);
    if (more > 0)
    {
        TaggedStackNode* last = nullptr;
        int count = 0;
        if (TaggedStackNode* first = m_JobStack->PopUpTo(more, &last, &count))
            held = HeldJobs{static_cast<JobInfo*>(first), static_cast<JobInfo*>(last), count};
    }
    return job;
}

void WorkerPool::ReturnHeldJobs()
{
    HeldJobs& held = t_HeldJobs;
    if (held.count == 0)
        return;
    const int count = held.count;
    m_JobStack->PushList(held.first, held.last);
    held = HeldJobs();
    WakeWorkers(count);
}

void WorkerPool::WaitForGroup(JobGroup* group, int32_t version, bool drainQueueWithoutWorkers)
{
    // A job that waits (for its dependency, or for a group it scheduled) gives back the jobs its
    // worker took along: the awaited group's jobs may be among them.
    ReturnHeldJobs();
    const uint64_t queuedTag = static_cast<uint32_t>(version - 2);
    const uint64_t runningTag = static_cast<uint32_t>(version - 1);
    for (;;)
    {
        TaggedWord state = AtomicTagged::Load(&group->state);
        if (state.tag == queuedTag && state.pointer != nullptr)
        {
            // Still unclaimed: take the list and run its first job here.
            if (!AtomicTagged::CompareExchange(&group->state, state, TaggedWord{nullptr, runningTag}))
                continue;
            JobInfo* first = static_cast<JobInfo*>(state.pointer);
            if (JobInfo* rest = first->Next())
            {
                m_JobStack->PushList(rest, group->lastJob);
                WakeWorkers(static_cast<int>(group->remaining.load(std::memory_order_relaxed) & kRemainingJobsMask) - 1);
            }
            if (ExecuteJob(first, version, 1))
                break;
            continue;
        }
        if (state.tag != runningTag)
            break; // finished (possibly recycled since)

        // Running: pop jobs off the shared stack until one of this group's turns up and run it
        // here. The other groups' jobs popped on the way go back in one push, in their order.
        if (m_JobStack->IsEmpty())
        {
            // Every job of the group is already running somewhere.
            YieldProcessor();
            continue;
        }
        JobInfo* found = nullptr;
        JobInfo* othersFirst = nullptr;
        JobInfo* othersLast = nullptr;
        int othersCount = 0;
        while (JobInfo* job = static_cast<JobInfo*>(m_JobStack->Pop()))
        {
            // A job on the stack belongs to its group's current use. Once the awaited use has
            // finished, the group may have been recycled for a later one that depends on what this
            // thread is running: such a job is not ours to run.
            if (job->group == group && GroupTag(group) == runningTag)
            {
                found = job;
                break;
            }
            job->next.store(nullptr, std::memory_order_relaxed);
            if (othersLast != nullptr)
                othersLast->next.store(job, std::memory_order_relaxed);
            else
                othersFirst = job;
            othersLast = job;
            ++othersCount;
        }
        if (othersFirst != nullptr)
        {
            m_JobStack->PushList(othersFirst, othersLast);
            WakeWorkers(othersCount);
        }
        if (found != nullptr)
        {
            if (ExecuteJobFromStack(found))
                break;
            continue;
        }
        YieldProcessor();
    }

    // Without workers nobody else takes groups off the queue: each wait drains one, so that queue
    // entries (and groups nobody waited for) do not pile up.
    if (drainQueueWithoutWorkers && m_WorkerCount == 0)
        TakeGroupFromQueue(*m_GroupQueue, false);
}

bool WorkerPool::ExecuteOnePendingJob()
{
    if (JobInfo* job = static_cast<JobInfo*>(m_JobStack->Pop()))
    {
        ExecuteJobFromStack(job);
        return true;
    }
    return TakeGroupFromQueue(*m_GroupQueue, true);
}

void CreateWorkerPool(int requestedWorkers)
{
    if (s_WorkerPool != nullptr)
        return;
    s_JobFreeList = CreateTaggedStack();
    s_NodeFreeList = CreateTaggedStack();
    const int workerCount = std::clamp(requestedWorkers >= 0 ? requestedWorkers : GetProcessorCount() - 1, 0, kMaximumWorkerCount);
    s_WorkerPool = new (ORLEN_MALLOC_ALIGNED(kMemThread, sizeof(WorkerPool), 16)) WorkerPool(workerCount);
}

void DestroyWorkerPool()
{
    if (s_WorkerPool == nullptr)
        return;
    s_WorkerPool->~WorkerPool();
    ORLEN_FREE(kMemThread, s_WorkerPool);
    s_WorkerPool = nullptr;
    FreeEveryNode(s_NodeFreeList, t_FreeNodes, FreeNodeAndGroup);
    FreeEveryNode(s_JobFreeList, t_FreeJobRecords, FreeJobRecord);
    DestroyTaggedStack(s_NodeFreeList);
    DestroyTaggedStack(s_JobFreeList);
    s_NodeFreeList = nullptr;
    s_JobFreeList = nullptr;
}

bool WorkerPoolExists() { return s_WorkerPool != nullptr; }

int GetWorkerThreadCount() { return s_WorkerPool != nullptr ? s_WorkerPool->GetWorkerCount() : 0; }

bool ExecuteOneJobQueueJob() { return s_WorkerPool != nullptr && s_WorkerPool->ExecuteOnePendingJob(); }

bool ExecuteSecondQueueGroup() { return false; }
