// Job queue throughput against oneTBB: scheduling and finishing many empty jobs (a group each, and
// one group of all), and a parallel-for over a large array split into the engine's usual blocks.
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Jobs/WorkSplitting.h"
#include <cmath>
#include <vector>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

namespace
{
// Both constants serve as loop or list sizes and as the per-iteration factor in SetItemsProcessed,
// so items per second stays correct if either changes. 1 << 20 is 1,048,576 floats.
constexpr int kEmptyJobCount = 1000;
constexpr int kParallelForItems = 1 << 20;

// Both sides use the same number of threads: the engine's workers plus the waiting thread.
void EnsureWorkerPool()
{
    // The initialiser of a function-local static runs once, so every benchmark can call this
    // function and CreateWorkerPool still runs a single time.
    static const bool created = [] {
        CreateWorkerPool();
        return true;
    }();
    (void)created;
}

tbb::global_control& TbbThreadLimit()
{
    // The pool must exist before the limit below is built, because its initialiser reads the
    // worker count: 7 workers give a limit of 8. A global_control applies only while it lives,
    // hence the static.
    EnsureWorkerPool();
    static tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                     static_cast<size_t>(GetWorkerThreadCount() + 1));
    return limit;
}

void EmptyJob(void*) {}

// One group per job, each waited on: 1,000 ScheduleJob calls against 1,000 oneTBB task groups.
void EmptyJobGroupsOrlen(benchmark::State& state)
{
    EnsureWorkerPool();
    std::vector<JobGroupHandle> handles(kEmptyJobCount);
    for (auto _ : state)
    {
        // All jobs are scheduled before the first wait, so they can overlap; waiting inside this
        // loop would run them one after another.
        for (JobGroupHandle& handle : handles)
            ScheduleJob(handle, EmptyJob, nullptr, kJobReleaseImmediately);
        for (JobGroupHandle& handle : handles)
            WaitForJobGroup(handle);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEmptyJobCount);
}

void EmptyJobGroupsTbb(benchmark::State& state)
{
    TbbThreadLimit();
    // Built at full size in place, since a task_group can't be copied or moved; growing this
    // vector later wouldn't compile. Each group is reused once its wait has returned.
    std::vector<tbb::task_group> groups(kEmptyJobCount);
    for (auto _ : state)
    {
        for (tbb::task_group& group : groups)
            group.run([] {});
        for (tbb::task_group& group : groups)
            group.wait();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEmptyJobCount);
}

// One group of 1,000 jobs, waited on once: ScheduleJobList against one oneTBB task group.
void EmptyJobListOrlen(benchmark::State& state)
{
    EnsureWorkerPool();
    std::vector<JobListEntry> jobs(kEmptyJobCount, JobListEntry{EmptyJob, nullptr});
    for (auto _ : state)
    {
        JobGroupHandle handle;
        ScheduleJobList(handle, jobs.data(), kEmptyJobCount, kJobReleaseImmediately);
        WaitForJobGroup(handle);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEmptyJobCount);
}

void EmptyJobListTbb(benchmark::State& state)
{
    TbbThreadLimit();
    tbb::task_group group;
    for (auto _ : state)
    {
        for (int i = 0; i < kEmptyJobCount; ++i)
            group.run([] {});
        group.wait();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kEmptyJobCount);
}

std::vector<float>& ParallelForData()
{
    // Both parallel-for benchmarks update this one array in place, so values carry over between
    // them. From 2, n passes give about sqrt(4 + n), which grows too slowly to overflow.
    static std::vector<float> data(kParallelForItems, 2.0f);
    return data;
}

// Covers begin up to but not including end. Each element depends only on itself, so disjoint
// ranges can run at once without locking.
inline void TransformRange(float* data, int begin, int end)
{
    for (int i = begin; i < end; ++i)
        data[i] = std::sqrt(data[i] * data[i] + 1.0f);
}

struct BlockWork
{
    BlockRange ranges[16];
    float* data;
};

// Runs once per block, with index choosing the range: start 4096 and size 4096 cover elements 4096
// to 8191.
void TransformBlock(void* userData, unsigned index)
{
    BlockWork* work = static_cast<BlockWork*>(userData);
    const BlockRange& range = work->ranges[index];
    TransformRange(work->data, range.startIndex, range.startIndex + range.rangeSize);
}

void ParallelForOrlen(benchmark::State& state)
{
    EnsureWorkerPool();
    BlockWork work;
    work.data = ParallelForData().data();
    for (auto _ : state)
    {
        // Splitting is timed on purpose of parity with parallel_for, which also divides its range
        // inside the timed loop.
        const int blocks = SplitIntoBlockRangesForWorkers(work.ranges, kParallelForItems, 4096);
        JobGroupHandle handle;
        ScheduleJobForEach(handle, TransformBlock, &work, blocks, nullptr, kJobReleaseImmediately);
        // The jobs read work through a pointer to this stack frame, so they must finish before the
        // next iteration rewrites the ranges or the function returns.
        WaitForJobGroup(handle);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kParallelForItems);
}

void ParallelForTbb(benchmark::State& state)
{
    TbbThreadLimit();
    float* data = ParallelForData().data();
    for (auto _ : state)
    {
        // Here 4096 is the grain size: a longer range may be split further, a shorter one is not.
        // The call returns only when all chunks are done, so no separate wait follows.
        tbb::parallel_for(tbb::blocked_range<int>(0, kParallelForItems, 4096),
                          [data](const tbb::blocked_range<int>& range) { TransformRange(data, range.begin(), range.end()); });
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kParallelForItems);
}
}

// The 1000 and 1M in these names are plain text and don't follow the constants.
BENCHMARK(EmptyJobGroupsOrlen)->Name("EmptyJobGroups1000/Orlen");
BENCHMARK(EmptyJobGroupsTbb)->Name("EmptyJobGroups1000/Peer:oneTBB");
BENCHMARK(EmptyJobListOrlen)->Name("EmptyJobList1000/Orlen");
BENCHMARK(EmptyJobListTbb)->Name("EmptyJobList1000/Peer:oneTBB");
BENCHMARK(ParallelForOrlen)->Name("ParallelFor1M/Orlen");
BENCHMARK(ParallelForTbb)->Name("ParallelFor1M/Peer:oneTBB");

ORLEN_BENCHMARK_MAIN();
