#pragma once
#include <cstdint>

namespace Enlighten
{
// Asked between the task steps of a solve whether to stop early.
class ILimiter
{
public:
    virtual ~ILimiter();
    virtual bool ShouldStop() = 0;
};

// The part of the kit's update that a thread works through, one task step at a time.
class ITaskWorker
{
public:
    virtual ~ITaskWorker();
    // Runs one task of the current phase for the thread; false when there was none left.
    virtual bool ExecuteTaskStep(int32_t threadIndex) = 0;
};

// One thread's job for a phase: the worker whose task loop it runs, the limiter (may be null) and
// the thread's index.
struct TaskProcessor
{
    ITaskWorker* worker = nullptr;
    ILimiter* limiter = nullptr;
    int32_t threadIndex = 0;
};

// Runs a job on each thread of a group (the engine provides the threads): the kit starts the
// group when its update worker begins, runs one job array per update phase, stops it when the
// worker ends, and releases it when the worker is destroyed.
class IThreadGroup
{
public:
    virtual void Release() = 0;
    virtual ~IThreadGroup();
    virtual void Start(int32_t creationValue) = 0;
    virtual void Stop() = 0;
    virtual int32_t GetNumThreads() const = 0;
    // jobs holds GetNumThreads() entries, in thread order; returns when every job has finished.
    virtual void Run(TaskProcessor* jobs, const char* taskName) = 0;
};

// A job's task loop: steps until none is left or its limiter asks to stop.
inline void RunTaskLoop(const TaskProcessor& job)
{
    if (job.worker == nullptr)
        return;
    while (job.worker->ExecuteTaskStep(job.threadIndex) && (job.limiter == nullptr || !job.limiter->ShouldStop()))
    {
    }
}
} // namespace Enlighten
