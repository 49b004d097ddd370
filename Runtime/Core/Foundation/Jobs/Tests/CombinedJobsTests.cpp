#include "Runtime/Core/Foundation/Jobs/CombinedJobs.h"
#include "Runtime/Core/Foundation/Jobs/Tests/JobTestFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include <atomic>
#include <vector>

namespace
{
class CombinedJobsWithProcessors : public JobQueueWithProcessors
{
};
}

INSTANTIATE_TEST_SUITE_P(Processors, CombinedJobsWithProcessors, ::testing::Values(1, 2, 4, 8));

TEST_P(CombinedJobsWithProcessors, WaitingOnTheCombinedHandleWaitsForEveryGroup)
{
    for (uint32_t flags : {0u, static_cast<uint32_t>(kJobReleaseImmediately)})
    {
        ForEachRecord first(17), second(40), third(1);
        JobGroupHandle combined;
        BeginCombinedJobs(combined, 3);
        EXPECT_TRUE(HoldsCombinedJobs(combined));
        EXPECT_FALSE(IsJobGroupFinished(combined));
        ScheduleJobForEachCombined(combined, RecordIndex, &first, 17, JobGroupHandle(), RecordCompletion, flags);
        ScheduleJobForEachCombined(combined, RecordIndex, &second, 40, JobGroupHandle(), RecordCompletion, flags);
        ScheduleJobForEachCombined(combined, RecordIndex, &third, 1, JobGroupHandle(), RecordCompletion, flags);
        EndCombinedJobs(combined, flags);
        EXPECT_FALSE(HoldsCombinedJobs(combined));
        EXPECT_FALSE(combined.IsEmpty());
        WaitForJobGroup(combined);
        EXPECT_TRUE(combined.IsEmpty());
        for (ForEachRecord* record : {&first, &second, &third})
        {
            EXPECT_TRUE(record->EveryIndexRanOnce());
            EXPECT_EQ(record->completions.load(), 1);
        }
    }
}

TEST_P(CombinedJobsWithProcessors, CombinedGroupHonoursItsDependency)
{
    ForEachRecord producer(64);
    JobGroupHandle producerHandle;
    ScheduleJobForEach(producerHandle, RecordIndex, &producer, 64, RecordCompletion);

    struct Check
    {
        ForEachRecord* producer;
        std::atomic<int> producerCompletionsSeen{-1};
    } check{&producer};
    JobGroupHandle combined;
    BeginCombinedJobs(combined, 1);
    ScheduleJobForEachCombined(
        combined, [](void* userData, unsigned) {
            Check* c = static_cast<Check*>(userData);
            c->producerCompletionsSeen.store(c->producer->completions.load());
        },
        &check, 1, producerHandle, nullptr, kJobReleaseImmediately);
    EndCombinedJobs(combined, 0);
    WaitForJobGroup(combined);
    EXPECT_EQ(check.producerCompletionsSeen.load(), 1);
    WaitForJobGroup(producerHandle);
}

TEST_P(CombinedJobsWithProcessors, NothingListedLeavesAnEmptyHandle)
{
    ForEachRecord empty(0);
    JobGroupHandle combined;
    BeginCombinedJobs(combined, 2);
    EXPECT_TRUE(ScheduleJobForEachCombined(combined, RecordIndex, &empty, 0, JobGroupHandle(), RecordCompletion).IsEmpty());
    EndCombinedJobs(combined, 0);
    EXPECT_TRUE(combined.IsEmpty());
    EXPECT_EQ(empty.completions.load(), 0);
}

TEST_P(CombinedJobsWithProcessors, WaitingBeforeTheEndEndsTheListFirst)
{
    ForEachRecord record(9);
    JobGroupHandle combined;
    BeginCombinedJobs(combined, 1);
    ScheduleJobForEachCombined(combined, RecordIndex, &record, 9, JobGroupHandle(), RecordCompletion);
    WaitForJobGroup(combined);
    EXPECT_TRUE(combined.IsEmpty());
    EXPECT_TRUE(record.EveryIndexRanOnce());
    EXPECT_EQ(record.completions.load(), 1);
}

TEST(CombinedJobsMisuse, MoreGroupsThanTheCapacityAreFinishedAtOnceWithAnError)
{
    WorkerPoolScope pool(4);
    LogCapture log;
    ForEachRecord first(5), second(5);
    JobGroupHandle combined;
    BeginCombinedJobs(combined, 1);
    ScheduleJobForEachCombined(combined, RecordIndex, &first, 5, JobGroupHandle(), RecordCompletion);
    const JobGroupHandle overflow = ScheduleJobForEachCombined(combined, RecordIndex, &second, 5, JobGroupHandle(), RecordCompletion);
    EXPECT_TRUE(IsJobGroupFinished(overflow));
    EXPECT_EQ(second.completions.load(), 1);
    EXPECT_EQ(log.Count("ScheduleJobForEachCombined: more groups than the capacity of 1 given to BeginCombinedJobs; "
                        "waiting for this one at once"),
              1);
    EndCombinedJobs(combined, 0);
    WaitForJobGroup(combined);
    EXPECT_TRUE(first.EveryIndexRanOnce());
}

TEST(CombinedJobsMisuse, HandleNotSetUpByBeginIsReported)
{
    WorkerPoolScope pool(2);
    LogCapture log;
    JobGroupHandle plain;
    EndCombinedJobs(plain, 0);
    EXPECT_EQ(log.Count("EndCombinedJobs: the handle was not set up by BeginCombinedJobs"), 1);

    ForEachRecord record(3);
    ScheduleJobForEachCombined(plain, RecordIndex, &record, 3, JobGroupHandle(), RecordCompletion);
    EXPECT_EQ(log.Count("ScheduleJobForEachCombined: the handle was not set up by BeginCombinedJobs; scheduling into it directly"), 1);
    WaitForJobGroup(plain);
    EXPECT_TRUE(record.EveryIndexRanOnce());
}
