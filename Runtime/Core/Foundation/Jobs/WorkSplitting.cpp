/*
 * Cuts item counts into contiguous ranges in two separate ways. The block functions derive a block
 * count from the worker count and divide one list into equal ranges with a possibly shorter last
 * one. DistributeRangesOverJobs fills job slots in order, and JobSlotSequence carries the last
 * slot's fill from call to call.
 */
#include "Runtime/Core/Foundation/Jobs/WorkSplitting.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include <algorithm>

namespace
{
constexpr int kMaximumBlockCount = 16;

inline int DivideRoundingUp(int value, int divisor) { return (value + divisor - 1) / divisor; }
}

int GetJobBlockCount(int itemCount, int minimumItemsPerBlock)
{
    const int workers = GetWorkerThreadCount();
    if (workers == 0)
        return 1;
    if (minimumItemsPerBlock <= 0)
        return 0;
    // With 3 workers, 100 items and a minimum of 10 this is min(8, 10, 16) = 8.
    return std::min({2 * workers + 2, DivideRoundingUp(itemCount, minimumItemsPerBlock), kMaximumBlockCount});
}

int SplitIntoBlockRanges(BlockRange* ranges, int itemCount, int blockCount)
{
    if (itemCount <= 0 || blockCount <= 0)
        return 0;
    const int itemsPerRange = DivideRoundingUp(itemCount, blockCount);
    // Can be fewer than blockCount: 9 items in 6 blocks give 2 per range, so 5 ranges.
    const int rangeCount = DivideRoundingUp(itemCount, itemsPerRange);
    for (int i = 0; i < rangeCount; ++i)
    {
        ranges[i].startIndex = i * itemsPerRange;
        ranges[i].rangeSize = i + 1 < rangeCount ? itemsPerRange : itemCount - i * itemsPerRange;
        ranges[i].rangesTotal = rangeCount;
    }
    return rangeCount;
}

int SplitIntoBlockRangesForWorkers(BlockRange* ranges, int itemCount, int minimumItemsPerBlock)
{
    return SplitIntoBlockRanges(ranges, itemCount, GetJobBlockCount(itemCount, minimumItemsPerBlock));
}

DistributedRanges DistributeRangesOverJobs(JobSlotSequence& jobs, int itemCount, dynamic_array<JobItemRange>& ranges,
                                           dynamic_array<int>& rangeOwners)
{
    const int owner = jobs.listCount++;
    DistributedRanges added{static_cast<int>(ranges.size()), 0};
    int start = 0;
    while (start < itemCount)
    {
        // Tested only while items remain, so a list that exactly fills a slot opens no empty one.
        // With a maximum of 4, lists of 3 and 6 items are cut into 3, then 1, 4 and 1.
        const bool lastJobIsFull = jobs.maximumItemsPerJob > 0 && jobs.itemsInLastJob >= jobs.maximumItemsPerJob;
        if (jobs.jobCount == 0 || lastJobIsFull)
        {
            ++jobs.jobCount;
            jobs.itemsInLastJob = 0;
        }
        const int room = jobs.maximumItemsPerJob > 0 ? jobs.maximumItemsPerJob - jobs.itemsInLastJob : itemCount - start;
        const int taken = std::min(room, itemCount - start);
        ranges.push_back(JobItemRange{jobs.jobCount - 1, start, taken});
        rangeOwners.push_back(owner);
        jobs.itemsInLastJob += taken;
        start += taken;
        ++added.rangeCount;
    }
    return added;
}
