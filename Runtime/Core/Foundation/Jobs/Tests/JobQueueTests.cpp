#include "Runtime/Core/Foundation/Jobs/Tests/JobTestFixture.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

INSTANTIATE_TEST_SUITE_P(Processors, JobQueueWithProcessors, ::testing::Values(1, 2, 4, 8));

TEST_P(JobQueueWithProcessors, SingleJobRunsOnceBeforeWaitReturns)
{
    for (uint32_t flags : {0u, static_cast<uint32_t>(kJobReleaseImmediately)})
    {
        std::atomic<int> counter{0};
        JobGroupHandle handle;
        ScheduleJob(handle, IncrementCounter, &counter, flags);
        EXPECT_FALSE(handle.IsEmpty());
        WaitForJobGroup(handle);
        EXPECT_EQ(counter.load(), 1);
        EXPECT_TRUE(handle.IsEmpty());
    }
}

TEST_P(JobQueueWithProcessors, ForEachRunsEveryIndexOnceThenCompletionOnce)
{
    for (uint32_t flags : {0u, static_cast<uint32_t>(kJobReleaseImmediately)})
    {
        ForEachRecord record(257);
        JobGroupHandle handle;
        ScheduleJobForEach(handle, RecordIndex, &record, 257, RecordCompletion, flags);
        WaitForJobGroup(handle);
        for (std::atomic<int>& call : record.calls)
            EXPECT_EQ(call.load(), 1);
        EXPECT_EQ(record.completions.load(), 1);
        EXPECT_EQ(record.finishedBeforeCompletion.load(), 257);
    }
}

TEST_P(JobQueueWithProcessors, ZeroIterationForEachSchedulesNothing)
{
    ForEachRecord record(0);
    JobGroupHandle handle;
    JobGroupHandle returned = ScheduleJobForEach(handle, RecordIndex, &record, 0, RecordCompletion);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_TRUE(returned.IsEmpty());
    WaitForJobGroup(handle);
    EXPECT_EQ(record.completions.load(), 0);
}

TEST_P(JobQueueWithProcessors, JobListReleasedAtOnceRunsAllJobs)
{
    std::atomic<int> counters[3] = {};
    const JobListEntry jobs[3] = {{IncrementCounter, &counters[0]}, {IncrementCounter, &counters[1]}, {IncrementCounter, &counters[2]}};
    JobGroupHandle handle;
    ScheduleJobList(handle, jobs, 3, kJobReleaseImmediately);
    WaitForJobGroup(handle);
    for (std::atomic<int>& counter : counters)
        EXPECT_EQ(counter.load(), 1);

    JobGroupHandle empty;
    ScheduleJobList(empty, jobs, 0);
    EXPECT_TRUE(empty.IsEmpty());
}

namespace
{
struct SlowJob
{
    std::atomic<int> finished{0};
};

void SleepThenFinish(void* userData)
{
    Thread::Sleep(0.01);
    static_cast<SlowJob*>(userData)->finished.store(1);
}
}

TEST_P(JobQueueWithProcessors, ReusingHandleWaitsForItsPreviousWork)
{
    SlowJob first;
    std::atomic<int> counter{0};
    JobGroupHandle handle;
    ScheduleJob(handle, SleepThenFinish, &first);
    ScheduleJob(handle, IncrementCounter, &counter);
    EXPECT_EQ(first.finished.load(), 1);
    WaitForJobGroup(handle);
    EXPECT_EQ(counter.load(), 1);
}

namespace
{
struct OrderedStage
{
    std::vector<std::atomic<int>>* producerCalls;
    std::atomic<int> producedWhenConsumerRan{-1};
};

void ConsumeAfterProducers(void* userData)
{
    OrderedStage* stage = static_cast<OrderedStage*>(userData);
    int produced = 0;
    for (std::atomic<int>& call : *stage->producerCalls)
        produced += call.load();
    stage->producedWhenConsumerRan.store(produced);
}
}

TEST_P(JobQueueWithProcessors, DependentGroupRunsAfterItsDependency)
{
    for (int round = 0; round < 50; ++round)
    {
        ForEachRecord producer(64);
        OrderedStage stage{&producer.calls};
        JobGroupHandle producerHandle;
        JobGroupHandle consumerHandle;
        ScheduleJobForEach(producerHandle, RecordIndex, &producer, 64, nullptr, round % 2 ? static_cast<uint32_t>(kJobReleaseImmediately) : 0u);
        // The consumer is released at once, so a worker may pick it before the producer finished.
        ScheduleJobDepends(consumerHandle, ConsumeAfterProducers, &stage, producerHandle, kJobReleaseImmediately);
        WaitForJobGroup(consumerHandle);
        EXPECT_EQ(stage.producedWhenConsumerRan.load(), 64) << "round " << round;
        WaitForJobGroup(producerHandle);
    }
}

TEST_P(JobQueueWithProcessors, FinishedHandleStaysFinishedAfterGroupIsRecycled)
{
    std::atomic<int> counter{0};
    JobGroupHandle first;
    ScheduleJob(first, IncrementCounter, &counter);
    JobGroupHandle stale = first;
    WaitForJobGroup(first);
    EXPECT_TRUE(IsJobGroupFinished(stale));

    // Later groups reuse the record; the old handle must not see their work as its own.
    SlowJob slow;
    JobGroupHandle later;
    ScheduleJob(later, SleepThenFinish, &slow);
    EXPECT_TRUE(IsJobGroupFinished(stale));
    WaitForJobGroup(stale);
    WaitForJobGroup(later);
    EXPECT_EQ(slow.finished.load(), 1);
}

TEST_P(JobQueueWithProcessors, SecondQueueIsAlwaysEmpty)
{
    EXPECT_FALSE(ExecuteSecondQueueGroup());
}

namespace
{
struct ThreadRecord
{
    std::atomic<int> ran{0};
    std::atomic<bool> onMainThread{false};
    std::string name;  // written by the job, read after the wait
};

void RecordThread(void* userData)
{
    ThreadRecord* record = static_cast<ThreadRecord*>(userData);
    record->onMainThread.store(CurrentThreadIsMainThread());
    record->name = GetCurrentThreadName();
    record->ran.fetch_add(1);
}

struct Sequence
{
    std::atomic<int> next{0};
    std::atomic<int> producerPosition{-1};
    std::atomic<int> consumerPosition{-1};
    std::atomic<bool> allOnMainThread{true};
};

void RunAsProducer(void* userData)
{
    Sequence* sequence = static_cast<Sequence*>(userData);
    sequence->producerPosition.store(sequence->next.fetch_add(1));
    if (!CurrentThreadIsMainThread())
        sequence->allOnMainThread.store(false);
}

void RunAsConsumer(void* userData)
{
    Sequence* sequence = static_cast<Sequence*>(userData);
    sequence->consumerPosition.store(sequence->next.fetch_add(1));
    if (!CurrentThreadIsMainThread())
        sequence->allOnMainThread.store(false);
}
}

TEST(JobQueueWithoutWorkers, ScheduledJobRunsOnlyWhenWaitedFor)
{
    WorkerPoolScope pool(1);
    ASSERT_EQ(GetWorkerThreadCount(), 0);
    ThreadRecord record;
    JobGroupHandle handle;
    ScheduleJob(handle, RecordThread, &record, kJobReleaseImmediately);
    Thread::Sleep(0.02);
    EXPECT_EQ(record.ran.load(), 0);
    WaitForJobGroup(handle);
    EXPECT_EQ(record.ran.load(), 1);
    EXPECT_TRUE(record.onMainThread.load());
}

TEST(JobQueueWithoutWorkers, ExecuteOneJobQueueJobRunsPendingWork)
{
    WorkerPoolScope pool(1);
    EXPECT_FALSE(ExecuteOneJobQueueJob());
    std::atomic<int> counter{0};
    JobGroupHandle queued;
    ScheduleJob(queued, IncrementCounter, &counter);
    EXPECT_TRUE(ExecuteOneJobQueueJob());
    EXPECT_EQ(counter.load(), 1);
    EXPECT_TRUE(IsJobGroupFinished(queued));
    WaitForJobGroup(queued);
    EXPECT_FALSE(ExecuteOneJobQueueJob());
}

TEST(JobQueueWithoutWorkers, QueuedDependencyRunsFirstOnWaitingThread)
{
    WorkerPoolScope pool(1);
    Sequence sequence;
    JobGroupHandle producer;
    JobGroupHandle consumer;
    ScheduleJob(producer, RunAsProducer, &sequence);
    ScheduleJobDepends(consumer, RunAsConsumer, &sequence, producer);
    WaitForJobGroup(consumer);
    EXPECT_EQ(sequence.producerPosition.load(), 0);
    EXPECT_EQ(sequence.consumerPosition.load(), 1);
    EXPECT_TRUE(sequence.allOnMainThread.load());
    EXPECT_TRUE(IsJobGroupFinished(producer));
    WaitForJobGroup(producer);
}

TEST(JobQueueWithoutWorkers, ManyQueuedGroupsAreDrainedByLaterWaits)
{
    WorkerPoolScope pool(1);
    std::atomic<int> counter{0};
    std::vector<JobGroupHandle> handles(200);
    for (JobGroupHandle& handle : handles)
        ScheduleJob(handle, IncrementCounter, &counter);
    EXPECT_EQ(counter.load(), 0);
    for (JobGroupHandle& handle : handles)
        WaitForJobGroup(handle);
    EXPECT_EQ(counter.load(), 200);
}

TEST(JobQueueWorkers, JobsRunOnWorkerThreadsNamedOrlenWorker)
{
    WorkerPoolScope pool(4);
    ThreadRecord record;
    JobGroupHandle handle;
    ScheduleJob(handle, RecordThread, &record, kJobReleaseImmediately);
    // Not waiting: only a worker can pick the job up.
    ASSERT_TRUE(SpinUntil([&] { return record.ran.load() == 1; }));
    WaitForJobGroup(handle);
    EXPECT_FALSE(record.onMainThread.load());
    EXPECT_EQ(record.name, "OrlenWorker");
}

TEST(JobQueueWorkers, QueuedGroupIsTakenByWorkers)
{
    WorkerPoolScope pool(4);
    ForEachRecord record(40);
    JobGroupHandle handle;
    ScheduleJobForEach(handle, RecordIndex, &record, 40, RecordCompletion);
    ASSERT_TRUE(SpinUntil([&] { return record.completions.load() == 1; }));
    WaitForJobGroup(handle);
    EXPECT_EQ(record.finishedBeforeCompletion.load(), 40);
}

TEST(JobQueueWithoutAPool, SchedulingRunsTheJobsAndTheCompletionAtOnceOnTheCallingThread)
{
    ASSERT_FALSE(WorkerPoolExists());
    std::atomic<int> counter{0};
    JobGroupHandle single;
    ScheduleJob(single, IncrementCounter, &counter);
    EXPECT_EQ(counter.load(), 1);
    EXPECT_TRUE(single.IsEmpty());

    ForEachRecord record(7);
    JobGroupHandle forEach;
    ScheduleJobForEachDepends(forEach, RecordIndex, &record, 7, single, RecordCompletion);
    EXPECT_TRUE(forEach.IsEmpty());
    for (std::atomic<int>& call : record.calls)
        EXPECT_EQ(call.load(), 1);
    EXPECT_EQ(record.completions.load(), 1);
    EXPECT_EQ(record.finishedBeforeCompletion.load(), 7);

    Sequence sequence;
    JobGroupHandle producer;
    JobGroupHandle consumer;
    ScheduleJob(producer, RunAsProducer, &sequence);
    ScheduleJobDepends(consumer, RunAsConsumer, &sequence, producer);
    WaitForJobGroup(consumer);
    EXPECT_LT(sequence.producerPosition.load(), sequence.consumerPosition.load());
    EXPECT_TRUE(sequence.allOnMainThread.load());
}
