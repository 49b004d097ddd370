/*
 * Checks the arithmetic that divides work among jobs. One part picks a block count from the worker
 * count, the item count and a minimum per block, then cuts the items into contiguous ranges. The
 * other packs several item lists into jobs of limited size, carrying a partly filled job over from
 * one list to the next. Most tests are tables of inputs and expected results, and those that
 * depend on workers create a pool for the processor count they need.
 */
#include "Runtime/Core/Foundation/Jobs/WorkSplitting.h"
#include "Runtime/Core/Foundation/Jobs/Tests/JobTestFixture.h"
#include <vector>

TEST(JobWorkSplitting, BlockCountFollowsWorkersItemsAndCap)
{
    struct Row { int processors; int items; int minimum; int expected; };
    // With workers and a minimum, the result is the smallest of 2 x workers + 2, items / minimum
    // rounded up, and 16. For 20 processors that is min(40, 10000, 16) = 16. A minimum of 0 gives
    // no blocks when there are workers, but still one block when there are none.
    const Row rows[] = {
        {4, 1000, 100, 8},     // 3 workers: min(8, 10, 16)
        {4, 250, 100, 3},      // ceil(250 / 100)
        {4, 1000, 0, 0},       // no minimum: no blocks
        {1, 1000, 100, 1},     // no workers: one block
        {1, 1000, 0, 1},
        {20, 100000, 10, 16},  // never more than 16
        {2, 1000, 1, 4},       // 1 worker: 2 x 1 + 2
    };
    for (const Row& row : rows)
    {
        WorkerPoolScope pool(row.processors);
        EXPECT_EQ(GetJobBlockCount(row.items, row.minimum), row.expected)
            << row.processors << " processors, " << row.items << " items, minimum " << row.minimum;
    }
}

TEST(JobWorkSplitting, WorkerCountIsProcessorsLessOneUpTo128)
{
    struct Row { int processors; int workers; };
    for (const Row& row : {Row{1, 0}, Row{2, 1}, Row{4, 3}, Row{200, 128}})
    {
        WorkerPoolScope pool(row.processors);
        EXPECT_TRUE(WorkerPoolExists());
        EXPECT_EQ(GetWorkerThreadCount(), row.workers) << row.processors << " processors";
    }
    // Each scope ended with its loop pass and took its pool along, so no pool is left here.
    EXPECT_FALSE(WorkerPoolExists());
    EXPECT_EQ(GetWorkerThreadCount(), 0);
}

TEST(JobWorkSplitting, SplitIntoBlockRangesTable)
{
    struct Row { int items; int blocks; std::vector<std::pair<int, int>> ranges; };
    // Each range holds items / blocks rounded up, and the last takes what remains. 10 into 3 gives
    // size 4, hence 4, 4 and 2; 9 into 4 gives size 3, which uses up the items after three ranges.
    const Row rows[] = {
        {10, 3, {{0, 4}, {4, 4}, {8, 2}}},
        {9, 4, {{0, 3}, {3, 3}, {6, 3}}},      // three ranges, not four
        {16, 1, {{0, 16}}},
        {5, 8, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {1000, 8, {{0, 125}, {125, 125}, {250, 125}, {375, 125}, {500, 125}, {625, 125}, {750, 125}, {875, 125}}},
        {0, 4, {}},
    };
    for (const Row& row : rows)
    {
        BlockRange ranges[16];
        const int count = SplitIntoBlockRanges(ranges, row.items, row.blocks);
        // Stops the test on a mismatch, since the loop below indexes the expected ranges by this
        // count.
        ASSERT_EQ(count, static_cast<int>(row.ranges.size())) << row.items << " into " << row.blocks;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(ranges[i].startIndex, row.ranges[i].first) << row.items << " into " << row.blocks << " range " << i;
            EXPECT_EQ(ranges[i].rangeSize, row.ranges[i].second) << row.items << " into " << row.blocks << " range " << i;
            // The total is the number of ranges made, not of blocks asked for: 3 for 9 items into
            // 4.
            EXPECT_EQ(ranges[i].rangesTotal, count);
        }
    }
}

TEST(JobWorkSplitting, CombinedSplitUsesWorkerBlockCount)
{
    WorkerPoolScope pool(4);
    BlockRange ranges[16];
    // Three workers allow 2 x 3 + 2 = 8 blocks of 1000 / 8 = 125 items, so the last starts at 7 x
    // 125 = 875.
    EXPECT_EQ(SplitIntoBlockRangesForWorkers(ranges, 1000, 100), 8);
    EXPECT_EQ(ranges[7].startIndex, 875);
    EXPECT_EQ(ranges[7].rangeSize, 125);
}

TEST(JobWorkSplitting, DistributeRangesFillsEachJobUpToItsMaximum)
{
    struct Expected { int jobIndex; int startIndex; int itemCount; int owner; };
    // At most 4 items per job. The sequence is passed to every call below and remembers how full
    // the last job is.
    JobSlotSequence jobs(4);
    dynamic_array<JobItemRange> ranges(kMemTempAlloc);
    // Runs parallel to the ranges: entry i is the ordinal of the list that range i came from.
    dynamic_array<int> owners(kMemTempAlloc);

    struct Call { int items; int firstRange; int rangeCount; };
    // Each call appends, so its first range is the number of ranges before it. The empty list gets
    // position 6 with a count of 0.
    const Call calls[] = {{5, 0, 2}, {3, 2, 1}, {9, 3, 3}, {0, 6, 0}, {2, 6, 1}};
    for (const Call& call : calls)
    {
        const DistributedRanges added = DistributeRangesOverJobs(jobs, call.items, ranges, owners);
        EXPECT_EQ(added.firstRange, call.firstRange) << call.items << " items";
        EXPECT_EQ(added.rangeCount, call.rangeCount) << call.items << " items";
    }

    // Start indices count within each list, not across lists, so they begin again at 0 for every
    // owner.
    const Expected expected[] = {
        {0, 0, 4, 0}, {1, 4, 1, 0},              // 5 items: a full job, then one into the next
        {1, 0, 3, 1},                            // 3 items fill that job
        {2, 0, 4, 2}, {3, 4, 4, 2}, {4, 8, 1, 2}, // 9 items over three jobs
        {4, 0, 2, 4},                            // the empty list (ordinal 3) added nothing
    };
    ASSERT_EQ(ranges.size(), std::size(expected));
    ASSERT_EQ(owners.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(ranges[i].jobIndex, expected[i].jobIndex) << "range " << i;
        EXPECT_EQ(ranges[i].startIndex, expected[i].startIndex) << "range " << i;
        EXPECT_EQ(ranges[i].itemCount, expected[i].itemCount) << "range " << i;
        EXPECT_EQ(owners[i], expected[i].owner) << "range " << i;
    }
    // 5 + 3 + 9 + 2 = 19 items fill four jobs of 4 and leave 3 in the fifth. The list count
    // includes the empty one.
    EXPECT_EQ(jobs.jobCount, 5);
    EXPECT_EQ(jobs.itemsInLastJob, 3);
    EXPECT_EQ(jobs.listCount, 5);
}

TEST(JobWorkSplitting, DistributeRangesWithoutMaximumUsesOneJob)
{
    // A maximum of 0 means no limit, so the second list joins the first in job 0 but keeps a range
    // and an owner of its own.
    JobSlotSequence jobs(0);
    dynamic_array<JobItemRange> ranges(kMemTempAlloc);
    dynamic_array<int> owners(kMemTempAlloc);
    DistributeRangesOverJobs(jobs, 1000, ranges, owners);
    DistributeRangesOverJobs(jobs, 7, ranges, owners);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].jobIndex, 0);
    EXPECT_EQ(ranges[0].itemCount, 1000);
    EXPECT_EQ(ranges[1].jobIndex, 0);
    EXPECT_EQ(ranges[1].itemCount, 7);
    EXPECT_EQ(owners[1], 1);
    EXPECT_EQ(jobs.jobCount, 1);
}
