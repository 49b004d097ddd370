#include "Runtime/Core/Foundation/Jobs/Tests/JobTestFixture.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include <atomic>
#include <memory>
#include <random>
#include <vector>

namespace
{
// One scheduled unit of the stress run: a parallel-for whose every index and whose completion
// must each run exactly once, optionally after a dependency.
struct StressGroup
{
    std::unique_ptr<std::atomic<int>[]> calls;
    int count = 0;
    std::atomic<int> completions{0};
    std::atomic<int> dependencyUnfinishedAtStart{0};
    StressGroup* dependency = nullptr;
    JobGroupHandle handle;
};

bool AllIndicesRan(const StressGroup& group)
{
    for (int i = 0; i < group.count; ++i)
    {
        if (group.calls[i].load() != 1)
            return false;
    }
    return true;
}

void StressIndex(void* userData, unsigned index)
{
    StressGroup* group = static_cast<StressGroup*>(userData);
    if (group->dependency != nullptr && group->dependency->completions.load() != 1)
        group->dependencyUnfinishedAtStart.fetch_add(1);
    group->calls[index].fetch_add(1);
}

void StressCompletion(void* userData) { static_cast<StressGroup*>(userData)->completions.fetch_add(1); }

// Schedules `groupCount` parallel-fors with random sizes, modes and dependencies on earlier
// groups, waiting on them in a shuffled order, and checks every call count.
void RunStress(uint32_t seed, int groupCount)
{
    std::mt19937 random(seed);
    std::vector<std::unique_ptr<StressGroup>> groups;
    groups.reserve(groupCount);
    int nextToWait = 0;
    for (int i = 0; i < groupCount; ++i)
    {
        auto group = std::make_unique<StressGroup>();
        group->count = static_cast<int>(random() % 48) + 1;
        group->calls.reset(new std::atomic<int>[group->count]);
        for (int k = 0; k < group->count; ++k)
            group->calls[k].store(0);
        const uint32_t flags = (random() % 2) ? kJobReleaseImmediately : 0u;
        JobGroupHandle dependency;
        if (i > nextToWait && random() % 3 == 0)
        {
            StressGroup* earlier = groups[nextToWait + random() % (i - nextToWait)].get();
            group->dependency = earlier;
            dependency = earlier->handle;
        }
        ScheduleJobForEachDepends(group->handle, StressIndex, group.get(), group->count, dependency, StressCompletion, flags);
        groups.push_back(std::move(group));

        // Keep a bounded number of groups in flight.
        if (i - nextToWait > 32)
        {
            WaitForJobGroup(groups[nextToWait]->handle);
            ++nextToWait;
        }
    }
    for (int i = groupCount - 1; i >= nextToWait; --i)
        WaitForJobGroup(groups[i]->handle);

    for (size_t i = 0; i < groups.size(); ++i)
    {
        const StressGroup& group = *groups[i];
        ASSERT_TRUE(AllIndicesRan(group)) << "group " << i;
        ASSERT_EQ(group.completions.load(), 1) << "group " << i;
        ASSERT_EQ(group.dependencyUnfinishedAtStart.load(), 0) << "group " << i;
    }
}

struct ProducerContext
{
    uint32_t seed;
    int groupCount;
};

void* RunStressOnThread(void* userData)
{
    ProducerContext* context = static_cast<ProducerContext*>(userData);
    RunStress(context->seed, context->groupCount);
    return nullptr;
}
}

TEST_P(JobQueueWithProcessors, StressEveryJobAndCompletionRunsOnce)
{
    RunStress(1234u + static_cast<uint32_t>(GetParam()), 600);
}

TEST(JobQueueConcurrentProducers, SeveralThreadsScheduleAndWaitAtOnce)
{
    WorkerPoolScope pool(4);
    ProducerContext contexts[3] = {{11u, 300}, {22u, 300}, {33u, 300}};
    Thread producers[3];
    for (int i = 0; i < 3; ++i)
        producers[i].Run(RunStressOnThread, &contexts[i]);
    RunStress(44u, 300);
    for (Thread& producer : producers)
        producer.WaitForExit(false);
}
