#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// Splitting a number of items into blocks for parallel-for jobs: at most 16 blocks and at most
// 2 x workers + 2, so that each job is worth its scheduling cost.

struct BlockRange
{
    int startIndex;
    int rangeSize;
    int rangesTotal;  // the number of ranges of the split, in every range
};

// 1 without workers, else min(2 x workers + 2, ceil(items / minimumItemsPerBlock), 16);
// 0 when the minimum is 0.
int GetJobBlockCount(int itemCount, int minimumItemsPerBlock);
// Writes ceil(items / ceil(items / blocks)) ranges: each ceil(items / blocks) long except the last,
// which takes the rest. `ranges` must hold blockCount entries. Returns the number of ranges.
int SplitIntoBlockRanges(BlockRange* ranges, int itemCount, int blockCount);
// GetJobBlockCount, then SplitIntoBlockRanges; `ranges` must hold 16 entries.
int SplitIntoBlockRangesForWorkers(BlockRange* ranges, int itemCount, int minimumItemsPerBlock);

// Items of several lists shared out over a sequence of job slots, each slot taking at most
// maximumItemsPerJob items: lists are appended one after another, a slot that is full opens the
// next one, and a list that does not fit into the current slot is cut into several ranges.
struct JobItemRange
{
    int jobIndex;    // the slot (job) that processes the range
    int startIndex;  // first item, in its own list
    int itemCount;
};

struct JobSlotSequence
{
    explicit JobSlotSequence(int maximumItemsPerJob) : maximumItemsPerJob(maximumItemsPerJob) {}

    int maximumItemsPerJob;     // 0 or less: no limit, everything goes into one slot
    int jobCount = 0;           // slots opened so far
    int itemsInLastJob = 0;
    int listCount = 0;          // lists distributed so far; the next list's ordinal
};

struct DistributedRanges
{
    int firstRange;  // index of the first range added
    int rangeCount;
};

// Appends the ranges of one list of `itemCount` items to `ranges`, and the list's ordinal (in the
// order of the calls) once per range to `rangeOwners`, which runs parallel to `ranges`.
DistributedRanges DistributeRangesOverJobs(JobSlotSequence& jobs, int itemCount, dynamic_array<JobItemRange>& ranges,
                                           dynamic_array<int>& rangeOwners);
