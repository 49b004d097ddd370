/*
 * Builds one-job groups and links their queue nodes into a private chain, which Kick passes to the
 * worker pool in one call. Jobs are chained in scheduling order, and Kick runs on request, when
 * the limit is reached, or on destruction.
 */
#include "Runtime/Core/Foundation/Jobs/JobBatch.h"
#include "Runtime/Core/Foundation/Jobs/WorkerPool.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include <algorithm>

JobBatch::JobBatch(uint32_t flags, int maximumJobs) : m_Flags(flags)
{
    // Other values of zero or less, kNoMaximum among them, are stored as 0, meaning no limit.
    if (maximumJobs == kMaximumIsWorkerCount)
        m_MaximumJobs = std::max(GetWorkerThreadCount(), 1);
    else
        m_MaximumJobs = maximumJobs > 0 ? maximumJobs : 0;
}

JobBatch::~JobBatch() { Kick(); }

JobGroupHandle JobBatch::ScheduleJob(JobGroupHandle& handle, JobFunction function, void* userData, JobGroupHandle dependsOn)
{
    if (!handle.IsEmpty())
        WaitForJobGroup(handle);
    WorkerPool* pool = GetWorkerPool();
    // Without a pool the job runs now, as every scheduling call does then.
    if (pool == nullptr)
        return ::ScheduleJobDepends(handle, function, userData, dependsOn);

    JobGroup* group = pool->CreateGroup(1, dependsOn);
    // The state word of the new group points at its single job, which is filled in before the
    // group is prepared and chained.
    JobInfo* job = static_cast<JobInfo*>(AtomicTagged::Load(&group->state).pointer);
    job->function = reinterpret_cast<void*>(function);
    job->userData = userData;
    job->index = 0;
    handle = pool->PrepareGroupForBatch(group);

    group->node->next.store(nullptr, std::memory_order_relaxed);
    if (m_LastNode != nullptr)
        m_LastNode->next.store(group->node, std::memory_order_relaxed);
    else
        m_FirstNode = group->node;
    m_LastNode = group->node;
    ++m_JobCount;

    const JobGroupHandle scheduled = handle;
    if (m_MaximumJobs != 0 && m_JobCount >= m_MaximumJobs)
        Kick();
    return scheduled;
}

void JobBatch::Kick()
{
    // Without a pool nothing is ever chained, so this return also keeps the null pool from being
    // used below.
    if (m_FirstNode == nullptr)
        return;
    WorkerPool* pool = GetWorkerPool();
    if (m_Flags & kJobReleaseImmediately)
        pool->ReleaseGroupChain(m_FirstNode);
    else
        pool->EnqueueGroupChain(m_FirstNode, m_LastNode, m_JobCount);
    // Resetting lets the batch be filled again and keeps the destructor from handing over the same
    // nodes twice.
    m_FirstNode = nullptr;
    m_LastNode = nullptr;
    m_JobCount = 0;
}
