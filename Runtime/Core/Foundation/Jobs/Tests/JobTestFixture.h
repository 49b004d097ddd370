#pragma once
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Platform/Shell/ProcessorCount.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <vector>
#include <thread>
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"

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

// Job functions that count their calls, for the job tests to schedule.
inline void IncrementCounter(void* userData) { static_cast<std::atomic<int>*>(userData)->fetch_add(1); }

// What a parallel-for did: calls per index, completions, and how many index calls had finished when
// the completion ran.
struct ForEachRecord
{
    std::vector<std::atomic<int>> calls;
    std::atomic<int> completions{0};
    std::atomic<int> finishedBeforeCompletion{-1};
    explicit ForEachRecord(int count) : calls(count) {}

    bool EveryIndexRanOnce() const
    {
        for (const std::atomic<int>& call : calls)
            if (call.load() != 1)
                return false;
        return true;
    }
};

inline void RecordIndex(void* userData, unsigned index) { static_cast<ForEachRecord*>(userData)->calls[index].fetch_add(1); }

inline void RecordCompletion(void* userData)
{
    ForEachRecord* record = static_cast<ForEachRecord*>(userData);
    int finished = 0;
    for (std::atomic<int>& call : record->calls)
        finished += call.load();
    record->finishedBeforeCompletion.store(finished);
    record->completions.fetch_add(1);
}
