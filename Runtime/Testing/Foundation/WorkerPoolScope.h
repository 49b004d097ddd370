#pragma once
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"

// Starts a worker pool as if the machine had the given number of processors (1: no workers, jobs
// run on the caller), and stops it when the scope ends. The scope's jobs must be waited on first.
class WorkerPoolScope
{
public:
    explicit WorkerPoolScope(int processorCount)
    {
        plat::SetProcessorCountOverride(processorCount);
        CreateWorkerPool();
    }
    ~WorkerPoolScope()
    {
        DestroyWorkerPool();
        plat::SetProcessorCountOverride(0);
    }
    WorkerPoolScope(const WorkerPoolScope&) = delete;
    WorkerPoolScope& operator=(const WorkerPoolScope&) = delete;
};
