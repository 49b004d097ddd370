#pragma once
#include <cstdint>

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
