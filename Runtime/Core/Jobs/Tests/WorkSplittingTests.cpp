/*
 * Checks how work is divided for the job system: how many blocks to use for a given pool size, and
 * which item ranges those blocks cover. The pool is process-wide and exists while a
 * WorkerPoolScope lives, so block counts are queried inside such a scope. Splitting into a given
 * number of blocks needs no pool.
 */
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Jobs/Tests/JobTestFixture.h"
#include <vector>

TEST(JobWorkSplitting, BlockCountFollowsWorkersItemsAndCap)
{
    struct Row { int processors; int items; int minimum; int expected; };
    // The limit from workers is twice their number plus 2, so 3 workers allow 8. The test for no
    // workers comes before the one for no minimum: a minimum of 0 gives one block without workers
    // but none with them.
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
    // 200 processors would mean 199 workers, which the cap cuts to 128.
    for (const Row& row : {Row{1, 0}, Row{2, 1}, Row{4, 3}, Row{200, 128}})
    {
        WorkerPoolScope pool(row.processors);
        EXPECT_TRUE(WorkerPoolExists());
        EXPECT_EQ(GetWorkerThreadCount(), row.workers) << row.processors << " processors";
    }
    // The last scope has ended, so the pool must be gone and the count back to 0.
    EXPECT_FALSE(WorkerPoolExists());
    EXPECT_EQ(GetWorkerThreadCount(), 0);
}

TEST(JobWorkSplitting, SplitIntoBlockRangesTable)
{
    struct Row { int items; int blocks; std::vector<std::pair<int, int>> ranges; };
    // The block size is the item count divided by the blocks, rounded up, and the last range takes
    // the rest. For 9 items in 4 blocks the size is 3, which uses up the items after three ranges.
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
        // Stops on a wrong count, since the loop below would otherwise index past the expected
        // ranges.
        ASSERT_EQ(count, static_cast<int>(row.ranges.size())) << row.items << " into " << row.blocks;
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(ranges[i].startIndex, row.ranges[i].first) << row.items << " into " << row.blocks << " range " << i;
            EXPECT_EQ(ranges[i].rangeSize, row.ranges[i].second) << row.items << " into " << row.blocks << " range " << i;
            EXPECT_EQ(ranges[i].rangesTotal, count);
        }
    }
}

TEST(JobWorkSplitting, CombinedSplitUsesWorkerBlockCount)
{
    WorkerPoolScope pool(4);
    BlockRange ranges[16];
    EXPECT_EQ(SplitIntoBlockRangesForWorkers(ranges, 1000, 100), 8);
    // 1000 items in 8 blocks make 125 each, so the last block starts at 7 x 125 = 875.
    EXPECT_EQ(ranges[7].startIndex, 875);
    EXPECT_EQ(ranges[7].rangeSize, 125);
}
