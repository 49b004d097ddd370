#pragma once
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Platform/Shell/ProcessorCount.h"
#include <gtest/gtest.h>
#include <chrono>
#include <thread>

// Starts a worker pool as if the machine had the given number of processors, and stops it after
// the test. Every test leaves its handles waited on.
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

// Runs a test body for pools of 1 (no workers), 2, 4 and 8 processors.
class JobQueueWithProcessors : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { m_Pool = new WorkerPoolScope(GetParam()); }
    void TearDown() override { delete m_Pool; }

private:
    WorkerPoolScope* m_Pool = nullptr;
};

// Spins (without helping) until the predicate holds or ten seconds pass.
template<class Predicate>
bool SpinUntil(Predicate predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!predicate())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}
