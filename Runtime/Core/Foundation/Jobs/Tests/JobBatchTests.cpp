#include "Runtime/Core/Foundation/Jobs/JobBatch.h"
#include "Runtime/Core/Foundation/Jobs/Tests/JobTestFixture.h"
#include "Runtime/Core/Foundation/Jobs/WorkerPool.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
class JobBatchWithProcessors : public JobQueueWithProcessors
{
};

struct BatchCase
{
    uint32_t flags;
    int maximumJobs;
};

}

INSTANTIATE_TEST_SUITE_P(Processors, JobBatchWithProcessors, ::testing::Values(1, 2, 4, 8));

TEST_P(JobBatchWithProcessors, EveryJobRunsOnceWhateverTheModeAndMaximum)
{
    const BatchCase cases[] = {
        {0, JobBatch::kNoMaximum},
        {0, JobBatch::kMaximumIsWorkerCount},
        {0, 3},
        {kJobReleaseImmediately, JobBatch::kNoMaximum},
        {kJobReleaseImmediately, 3},
    };
    for (const BatchCase& batchCase : cases)
    {
        std::vector<std::atomic<int>> counters(25);
        std::vector<JobGroupHandle> handles(counters.size());
        {
            JobBatch batch(batchCase.flags, batchCase.maximumJobs);
            for (size_t i = 0; i < counters.size(); ++i)
                EXPECT_FALSE(batch.ScheduleJob(handles[i], IncrementCounter, &counters[i]).IsEmpty());
        }
        for (JobGroupHandle& handle : handles)
            WaitForJobGroup(handle);
        for (size_t i = 0; i < counters.size(); ++i)
            EXPECT_EQ(counters[i].load(), 1) << "job " << i << ", flags " << batchCase.flags << ", maximum " << batchCase.maximumJobs;
    }
}

TEST_P(JobBatchWithProcessors, HandleWaitedOnBeforeTheKickRunsItsJob)
{
    for (uint32_t flags : {0u, static_cast<uint32_t>(kJobReleaseImmediately)})
    {
        std::atomic<int> early{0};
        std::atomic<int> late{0};
        JobGroupHandle earlyHandle;
        JobGroupHandle lateHandle;
        JobBatch batch(flags, JobBatch::kNoMaximum);
        batch.ScheduleJob(earlyHandle, IncrementCounter, &early);
        batch.ScheduleJob(lateHandle, IncrementCounter, &late);
        WaitForJobGroup(earlyHandle);
        EXPECT_EQ(early.load(), 1);
        EXPECT_EQ(batch.GetPendingJobCount(), 2);
        batch.Kick();
        EXPECT_EQ(batch.GetPendingJobCount(), 0);
        WaitForJobGroup(lateHandle);
        EXPECT_EQ(late.load(), 1);
        EXPECT_EQ(early.load(), 1);
    }
}

namespace
{
struct Stage
{
    std::vector<std::atomic<int>> producerCalls = std::vector<std::atomic<int>>(32);
    std::atomic<int> producedWhenConsumerRan{-1};
};

void Produce(void* userData, unsigned index) { static_cast<Stage*>(userData)->producerCalls[index].fetch_add(1); }

void Consume(void* userData)
{
    Stage* stage = static_cast<Stage*>(userData);
    int produced = 0;
    for (std::atomic<int>& call : stage->producerCalls)
        produced += call.load();
    stage->producedWhenConsumerRan.store(produced);
}
}

TEST_P(JobBatchWithProcessors, BatchJobRunsAfterItsDependency)
{
    for (int round = 0; round < 20; ++round)
    {
        Stage stage;
        JobGroupHandle producer;
        JobGroupHandle consumer;
        ScheduleJobForEach(producer, Produce, &stage, 32);
        {
            JobBatch batch(round % 2 ? static_cast<uint32_t>(kJobReleaseImmediately) : 0u, JobBatch::kNoMaximum);
            batch.ScheduleJob(consumer, Consume, &stage, producer);
        }
        WaitForJobGroup(consumer);
        EXPECT_EQ(stage.producedWhenConsumerRan.load(), 32) << "round " << round;
        WaitForJobGroup(producer);
    }
}

TEST(JobBatchWithoutWorkers, JobsReachTheQueueOnlyWhenTheBatchIsKicked)
{
    WorkerPoolScope pool(1);
    std::atomic<int> counter{0};
    JobGroupHandle handles[3];
    JobBatch batch(0, 3);
    batch.ScheduleJob(handles[0], IncrementCounter, &counter);
    batch.ScheduleJob(handles[1], IncrementCounter, &counter);
    EXPECT_FALSE(ExecuteOneJobQueueJob());
    batch.ScheduleJob(handles[2], IncrementCounter, &counter);  // the maximum kicks the batch
    EXPECT_EQ(batch.GetPendingJobCount(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ExecuteOneJobQueueJob());
    EXPECT_FALSE(ExecuteOneJobQueueJob());
    EXPECT_EQ(counter.load(), 3);
    for (JobGroupHandle& handle : handles)
    {
        EXPECT_TRUE(IsJobGroupFinished(handle));
        WaitForJobGroup(handle);
    }
}

TEST(JobBatchWorkers, KickedBatchIsRunByWorkersWithoutAWait)
{
    WorkerPoolScope pool(4);
    std::atomic<int> counter{0};
    std::vector<JobGroupHandle> handles(10);
    {
        JobBatch batch;
        for (JobGroupHandle& handle : handles)
            batch.ScheduleJob(handle, IncrementCounter, &counter);
    }
    EXPECT_TRUE(SpinUntil([&] { return counter.load() == 10; }));
    for (JobGroupHandle& handle : handles)
        WaitForJobGroup(handle);
    EXPECT_EQ(counter.load(), 10);
}

namespace
{
struct BatchProducer
{
    uint32_t flags;
    std::vector<std::atomic<int>> counters = std::vector<std::atomic<int>>(200);
};

void* FillBatches(void* userData)
{
    BatchProducer* producer = static_cast<BatchProducer*>(userData);
    std::vector<JobGroupHandle> handles(producer->counters.size());
    {
        JobBatch batch(producer->flags, 7);
        for (size_t i = 0; i < handles.size(); ++i)
        {
            batch.ScheduleJob(handles[i], IncrementCounter, &producer->counters[i]);
            if (i % 5 == 4)
                WaitForJobGroup(handles[i - 2]);
        }
    }
    for (JobGroupHandle& handle : handles)
        WaitForJobGroup(handle);
    return nullptr;
}
}

TEST(JobBatchConcurrent, SeveralThreadsFillTheirOwnBatchesAtOnce)
{
    WorkerPoolScope pool(4);
    BatchProducer producers[4] = {{0}, {kJobReleaseImmediately}, {0}, {kJobReleaseImmediately}};
    Thread threads[3];
    for (int i = 0; i < 3; ++i)
        threads[i].Run(FillBatches, &producers[i]);
    FillBatches(&producers[3]);
    for (Thread& thread : threads)
        thread.WaitForExit(false);
    for (BatchProducer& producer : producers)
        for (std::atomic<int>& counter : producer.counters)
            EXPECT_EQ(counter.load(), 1);
}

TEST(JobBatchWithoutPool, JobsRunAtOnceAndLeaveTheirHandlesEmpty)
{
    ASSERT_EQ(GetWorkerPool(), nullptr);
    int runs = 0;
    JobGroupHandle handle;
    JobBatch batch;
    batch.ScheduleJob(handle, [](void* counter) { ++*static_cast<int*>(counter); }, &runs);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(handle.IsEmpty());
    EXPECT_EQ(batch.GetPendingJobCount(), 0);
}
