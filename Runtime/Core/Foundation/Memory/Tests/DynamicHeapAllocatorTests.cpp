/*
 * Checks DynamicHeapAllocator through its pool count, large-block count and size totals, then
 * calls the TLSF functions directly on static memory areas. The heap draws system memory from a
 * test low-level allocator that can be told to refuse, which makes out-of-memory paths repeatable.
 * LogCapture collects the messages so that tests can compare them or require silence. Each fixture
 * test starts with a fresh heap.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Foundation/Memory/Tests/TestLowLevelAllocator.h"
#include "Runtime/Core/Foundation/Memory/Tlsf.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include <cstring>
#include <random>
#include <vector>

namespace
{
constexpr uint32_t kPoolSize = 64 * 1024;
}

class DynamicHeapAllocatorTest : public testing::Test
{
protected:
    // Declared before the heap that uses it, so it is built first and destroyed last.
    TestLowLevelAllocator lowLevel;
    DynamicHeapAllocator heap{kPoolSize, 0, true, "ALLOC_FALLBACK", lowLevel};
};

TEST_F(DynamicHeapAllocatorTest, SmallRequestComesFromAPool)
{
    void* block = heap.Allocate(100, 16);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(1, heap.GetPoolCount());
    EXPECT_EQ(0, heap.GetLargeBlockCount());
    EXPECT_TRUE(heap.Contains(block));
    EXPECT_GE(heap.GetPtrSize(block), 100u);
    // With one live block the total equals its reported size, so any rounding above 100 bytes is
    // counted too.
    EXPECT_EQ(heap.GetPtrSize(block), heap.GetAllocatedMemorySize());
    EXPECT_EQ(kPoolSize, heap.GetReservedMemorySize());
    heap.Deallocate(block);
}

TEST_F(DynamicHeapAllocatorTest, RequestOfAtLeastTheBlockSizeIsAlwaysALargeBlock)
{
    void* small = heap.Allocate(10, 16); // a front pool exists
    void* block = heap.Allocate(kPoolSize, 16);
    EXPECT_EQ(1, heap.GetLargeBlockCount());
    EXPECT_EQ(1, heap.GetPoolCount());
    EXPECT_TRUE(heap.Contains(block));
    // This address lies inside the large block, yet only the block's start is expected to be
    // recognised.
    EXPECT_FALSE(heap.Contains(static_cast<char*>(block) + 16));
    EXPECT_EQ(static_cast<size_t>(kPoolSize), heap.GetPtrSize(block));
    EXPECT_TRUE(heap.TryDeallocate(block));
    EXPECT_EQ(0, heap.GetLargeBlockCount());
    heap.Deallocate(small);
}

// Two pools: the front one nearly full, the back one with room for 20 KiB.
struct PoolsRow
{
    size_t request;
    int expectedPools;
    int expectedLargeBlocks;
};

// The 30 KiB blocks stay below half a pool (32 KiB), so one that does not fit opens a new pool
// instead of becoming a large block. After b and c the front pool has at most 64 - 55 = 9 KiB
// left, too little for even the 10 KiB request, while the pool holding a still has room.
TEST_F(DynamicHeapAllocatorTest, QuarterBlockRequestsTryOnlyTheFrontPool)
{
    const PoolsRow rows[] = {
        {10 * 1024, 2, 0}, // below a quarter: every pool is tried, the back one serves it
        {20 * 1024, 3, 0}, // a quarter or more: only the front pool, then a new pool
        {40 * 1024, 2, 1}, // half or more: only the front pool, then a large block
    };
    for (const PoolsRow& row : rows)
    {
        // A fresh heap for each row, so that every request meets the same two pools.
        TestLowLevelAllocator rowLowLevel;
        DynamicHeapAllocator rowHeap(kPoolSize, 0, true, "ALLOC_FALLBACK", rowLowLevel);
        void* a = rowHeap.Allocate(30 * 1024, 16);
        void* b = rowHeap.Allocate(30 * 1024, 16); // does not fit beside a: a second pool, now in front
        void* c = rowHeap.Allocate(25 * 1024, 16); // fills the front pool
        ASSERT_EQ(2, rowHeap.GetPoolCount());
        void* d = rowHeap.Allocate(row.request, 16);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(row.expectedPools, rowHeap.GetPoolCount()) << row.request;
        EXPECT_EQ(row.expectedLargeBlocks, rowHeap.GetLargeBlockCount()) << row.request;
        for (void* block : {a, b, c, d})
            rowHeap.Deallocate(block);
        EXPECT_EQ(0, rowHeap.GetPoolCount());
        EXPECT_EQ(0, rowHeap.GetNumberOfAllocations());
    }
}

TEST_F(DynamicHeapAllocatorTest, PoolWhoseLastBlockIsReleasedGoesBackAtOnce)
{
    void* first = heap.Allocate(100, 16);
    void* second = heap.Allocate(200, 16);
    // Taken while the pool is live and compared as a difference, since the heap may hold other
    // system blocks besides its pool.
    const size_t systemBlocks = lowLevel.LiveBlocks();
    heap.Deallocate(first);
    EXPECT_EQ(1, heap.GetPoolCount());
    heap.Deallocate(second);
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(systemBlocks - 1, lowLevel.LiveBlocks());
    EXPECT_EQ(0u, heap.GetReservedMemorySize());
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());

    // Losing the last pool must not stop the heap from opening a new one.
    void* third = heap.Allocate(100, 16);
    EXPECT_EQ(1, heap.GetPoolCount());
    heap.Deallocate(third);
}

TEST_F(DynamicHeapAllocatorTest, LargeBlockIsProbedFiveTimesThenReportedOnTheConsole)
{
    lowLevel.RefuseFrom(0);
    LogCapture capture;
    // 100000 is above the 65536-byte pool size, so the request goes straight to the large-block
    // path. The fifth failure prints the final message instead of another probe line.
    EXPECT_EQ(nullptr, heap.Allocate(100000, 16));
    EXPECT_EQ("DynamicHeapAllocator allocation probe 1 failed - Could not get memory for large allocation 100000.\n"
              "DynamicHeapAllocator allocation probe 2 failed - Could not get memory for large allocation 100000.\n"
              "DynamicHeapAllocator allocation probe 3 failed - Could not get memory for large allocation 100000.\n"
              "DynamicHeapAllocator allocation probe 4 failed - Could not get memory for large allocation 100000.\n"
              "DynamicHeapAllocator out of memory - Could not get memory for large allocation 100000!\n",
              capture.Console());
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
}

TEST_F(DynamicHeapAllocatorTest, ReallocateKeepsDataInPoolsAndAcrossLargeBlocks)
{
    char* block = static_cast<char*>(heap.Allocate(64, 16));
    strcpy(block, "pooled data");
    // The block first grows within the pools, then becomes a large block with stricter alignment,
    // then returns to a pool. The string must survive each step.
    block = static_cast<char*>(heap.Reallocate(block, 1000, 16));
    EXPECT_STREQ("pooled data", block);
    block = static_cast<char*>(heap.Reallocate(block, 200000, 64));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(1, heap.GetLargeBlockCount());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 64);
    EXPECT_STREQ("pooled data", block);
    block = static_cast<char*>(heap.Reallocate(block, 32, 16));
    EXPECT_EQ(0, heap.GetLargeBlockCount());
    EXPECT_STREQ("pooled data", block);

    // Set only now that the block is back in a pool: the next call needs new system memory, while
    // the old block needs none.
    lowLevel.RefuseFrom(0);
    LogCapture capture; // the large-block probes print
    EXPECT_EQ(nullptr, heap.Reallocate(block, 300000, 16));
    EXPECT_TRUE(heap.Contains(block)); // a failed reallocation keeps the old block
    EXPECT_STREQ("pooled data", block);
    lowLevel.RefuseNothing();
    // Size 0 releases the block and also returns null, so null alone does not tell a caller that
    // the old block is still valid.
    EXPECT_EQ(nullptr, heap.Reallocate(block, 0, 16));
    EXPECT_FALSE(heap.Contains(block));
}

TEST_F(DynamicHeapAllocatorTest, SizeThresholdSplitsSmallAndLargePoolLists)
{
    TestLowLevelAllocator splitLowLevel;
    // Both blocks would fit in one 64 KiB pool. Two pools therefore show that sizes on either side
    // of the 256-byte threshold use separate lists.
    DynamicHeapAllocator split(kPoolSize, 256, true, "ALLOC_SPLIT", splitLowLevel);
    void* small = split.Allocate(100, 16);
    void* large = split.Allocate(1000, 16);
    EXPECT_EQ(2, split.GetPoolCount());
    split.Deallocate(small);
    split.Deallocate(large);
    EXPECT_EQ(0, split.GetPoolCount());
}

TEST_F(DynamicHeapAllocatorTest, RandomWorkloadKeepsEveryBlockIntactAndThePoolsConsistent)
{
    // The fixed seed repeats the same workload on every run of a build, so a failure can be
    // reproduced.
    std::mt19937 random(1234);
    struct Live { unsigned char* ptr; size_t size; unsigned char fill; };
    std::vector<Live> live;
    for (int step = 0; step < 4000; ++step)
    {
        if (live.empty() || random() % 3 != 0)
        {
            // About one request in ten can reach 20000 bytes. Those above 16384, a quarter of the
            // pool size, also exercise the path that tries only the front pool.
            const size_t size = 1 + random() % (random() % 10 == 0 ? 20000 : 600);
            // Gives 16, 32, 64 or 128.
            const int align = 16 << (random() % 4);
            unsigned char* ptr = static_cast<unsigned char*>(heap.Allocate(size, align));
            ASSERT_NE(nullptr, ptr);
            ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(ptr) % align);
            // The low byte of the step, so step 300 fills with 44. Two live blocks share a value
            // only if their steps differ by a multiple of 256, which makes most overlaps visible.
            const unsigned char fill = static_cast<unsigned char>(step);
            memset(ptr, fill, size);
            live.push_back({ptr, size, fill});
        }
        else
        {
            const size_t index = random() % live.size();
            Live block = live[index];
            // Checked just before release: a changed byte means that another block or the heap's
            // own bookkeeping wrote into this one.
            for (size_t i = 0; i < block.size; ++i)
                ASSERT_EQ(block.fill, block.ptr[i]);
            heap.Deallocate(block.ptr);
            // The last entry fills the gap, so removal is cheap; the order of the list does not
            // matter here.
            live[index] = live.back();
            live.pop_back();
        }
    }
    LogCapture capture;
    EXPECT_TRUE(heap.CheckIntegrity());
    EXPECT_TRUE(capture.Entries().empty());
    // With the remaining blocks released, no pool and no counted byte may be left over.
    for (const Live& block : live)
        heap.Deallocate(block.ptr);
    EXPECT_EQ(0, heap.GetPoolCount());
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
}

TEST(Tlsf, RefusesAnAreaTooSmallForItsControlStructure)
{
    alignas(16) static unsigned char area[8192];
    LogCapture capture;
    // The area really has 8192 bytes, so the refusal depends on the size passed in. 6575 and 6576
    // pin the limit from both sides.
    EXPECT_EQ(nullptr, TlsfCreate(area, 6575));
    EXPECT_EQ("tlsf_create: Pool size must be at least 6576 bytes.\n", capture.Console());
    EXPECT_NE(nullptr, TlsfCreate(area, 6576));
}

TEST(Tlsf, ReallocationGrowsInPlaceIntoAFreeSuccessorAndMovesOtherwise)
{
    alignas(16) static unsigned char area[64 * 1024];
    TlsfHandle tlsf = TlsfCreate(area, sizeof(area));
    char* first = static_cast<char*>(TlsfAllocateAligned(tlsf, 8, 100));
    strcpy(first, "first");
    EXPECT_EQ(first, TlsfReallocateAligned(tlsf, first, 8, 2000)); // the rest of the pool follows it
    // Lands behind the grown first block and takes away its room to grow.
    char* second = static_cast<char*>(TlsfAllocateAligned(tlsf, 8, 100));
    char* moved = static_cast<char*>(TlsfReallocateAligned(tlsf, first, 8, 4000)); // blocked by second
    EXPECT_NE(first, moved);
    EXPECT_STREQ("first", moved);
    // Shrinking from 4000 to 100 bytes would fit in place, so the stricter alignment alone forces
    // this move.
    char* realigned = static_cast<char*>(TlsfReallocateAligned(tlsf, moved, 1024, 100)); // misaligned: moves
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(realigned) % 1024);
    EXPECT_STREQ("first", realigned);
    EXPECT_EQ(0, TlsfCheck(tlsf));
    TlsfFree(tlsf, realigned);
    TlsfFree(tlsf, second);
    int blocks = 0;
    // Used blocks add 100 and free ones add 1, so one sum shows both counts: a forgotten block
    // between two free ones would give 102, not 1.
    TlsfWalkPool(tlsf, [](void*, size_t, bool used, void* count) { *static_cast<int*>(count) += used ? 100 : 1; }, &blocks);
    EXPECT_EQ(1, blocks); // everything merged back into one free block
}
