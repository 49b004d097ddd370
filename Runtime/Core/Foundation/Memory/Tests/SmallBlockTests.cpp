// The general heap's small blocks (up to 256 bytes): the same contract as its system blocks, while
// they come from the heap's own spans through each thread's cache.
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/OrlenDefaultAllocator.h"
#include "Runtime/Core/Foundation/Memory/Tests/TestLowLevelAllocator.h"
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace
{
TEST(OrlenDefaultAllocatorSmallBlocks, EverySizeIsAlignedHeadedAndOwnedUntilReleased)
{
    // Declared before the heap so that it is destroyed after it: the heap takes its memory from
    // this allocator and needs it to the end.
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    std::vector<unsigned char*> blocks;
    for (size_t size = 1; size <= 256; ++size)
    {
        unsigned char* block = static_cast<unsigned char*>(heap.Allocate(size, 16));
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 16) << size;
        EXPECT_EQ(size, heap.GetPtrSize(block));
        EXPECT_TRUE(heap.Contains(block));
        if (SmallBlockHeap::kEnabled)
        {
            EXPECT_FALSE(heap.Contains(block + 8)) << "inside a block, or a slot's header, is no block";
        }
        for (size_t offset = 16; offset < size; offset += 16)
            EXPECT_FALSE(heap.Contains(block + offset)) << "inside a block is no block: " << size << " +" << offset;
        // The fill is the size's low byte, so the 256 blocks carry 256 different patterns (size
        // 256 gives 0). They are read back once all are live, when an overlap would show as
        // another block's pattern.
        memset(block, int(size), size);
        blocks.push_back(block);
    }
    EXPECT_EQ(256, heap.GetNumberOfAllocations());
    // The sum of 1 to 256, which is 32896: requested sizes are counted, not the larger slots.
    EXPECT_EQ(256u * 257u / 2u, heap.GetAllocatedMemorySize());
    for (size_t size = 1; size <= 256; ++size)
    {
        unsigned char* block = blocks[size - 1];
        for (size_t i = 0; i < size; ++i)
            ASSERT_EQ(static_cast<unsigned char>(size), block[i]) << "blocks do not overlap";
    }
    for (unsigned char* block : blocks)
    {
        EXPECT_TRUE(heap.TryDeallocate(block));
        EXPECT_FALSE(heap.Contains(block));
        EXPECT_FALSE(heap.TryDeallocate(block)) << "released once already";
    }
    if (SmallBlockHeap::kEnabled)
        heap.Deallocate(blocks[0]); // a second release is left alone, not handed to the system
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
    // Reserved memory is counted from live blocks, so it falls to 0 here although spans may still
    // be held for reuse.
    EXPECT_EQ(0u, heap.GetReservedMemorySize());
}

TEST(OrlenDefaultAllocatorSmallBlocks, ManyBlocksSpanSeveralSpansAndAreReusedAfterRelease)
{
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    std::set<void*> distinct;
    std::vector<void*> blocks;
    for (int i = 0; i < 20000; ++i)
    {
        // A 48-byte request takes a 64-byte slot. No block is released in this loop, so a repeated
        // address would mean one slot was handed out twice.
        void* block = heap.Allocate(48, 16);
        ASSERT_NE(nullptr, block);
        ASSERT_TRUE(distinct.insert(block).second);
        blocks.push_back(block);
    }
    EXPECT_EQ(20000, heap.GetNumberOfAllocations());
    // Charged per live block as requested size plus a fixed bookkeeping amount; neither the
    // 64-byte slot nor the size of the spans enters the figure.
    EXPECT_EQ(20000u * (48u + OrlenDefaultAllocator::kBookKeepingPerBlock), heap.GetReservedMemorySize());
    // Read while 20000 blocks are live, so it is the number of system blocks the second round must
    // manage with.
    const size_t systemBlocks = lowLevel.LiveBlocks();
    for (void* block : blocks)
        heap.Deallocate(block);
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
    for (int i = 0; i < 20000; ++i)
        blocks[i] = heap.Allocate(44, 16); // the same 64-byte slots
    if (SmallBlockHeap::kEnabled)
    {
        EXPECT_EQ(systemBlocks, lowLevel.LiveBlocks()) << "released blocks serve again; no new span";
        // At least 19936 of the 20000 addresses have to be old ones.
        size_t reused = 0;
        for (void* block : blocks)
            reused += distinct.count(block);
        // Besides them only the slots carved for the cache before and never handed out.
        EXPECT_GE(reused, blocks.size() - 64);
    }
    for (void* block : blocks)
        heap.Deallocate(block);
}

TEST(OrlenDefaultAllocatorSmallBlocks, ReallocationKeepsTheBlockInItsClassAndMovesItOtherwise)
{
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    unsigned char* block = static_cast<unsigned char*>(heap.Allocate(40, 16));
    for (int i = 0; i < 40; ++i)
        block[i] = static_cast<unsigned char>(i + 1);
    // A shrink inside the class keeps the slot but lowers the recorded size. Bytes 36 to 39 are
    // then no longer part of the block, so the later moves are checked for 36 bytes.
    unsigned char* shrunk = static_cast<unsigned char*>(heap.Reallocate(block, 36, 16));
    if (SmallBlockHeap::kEnabled)
    {
        EXPECT_EQ(block, shrunk) << "36 bytes share the 40-byte block's class";
    }
    block = shrunk;
    EXPECT_EQ(36u, heap.GetPtrSize(block));
    EXPECT_EQ(36u, heap.GetAllocatedMemorySize());

    unsigned char* grown = static_cast<unsigned char*>(heap.Reallocate(block, 200, 16));
    ASSERT_NE(nullptr, grown);
    EXPECT_FALSE(heap.Contains(block));
    for (int i = 0; i < 36; ++i)
        ASSERT_EQ(static_cast<unsigned char>(i + 1), grown[i]);
    // Size and alignment both exceed what small blocks serve, so this step crosses from the spans
    // to a system block. The total of 5000 and the count of 1 afterwards show that both kinds of
    // block share one account.
    unsigned char* large = static_cast<unsigned char*>(heap.Reallocate(grown, 5000, 64));
    ASSERT_NE(nullptr, large);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(large) % 64);
    for (int i = 0; i < 36; ++i)
        ASSERT_EQ(static_cast<unsigned char>(i + 1), large[i]);
    EXPECT_EQ(5000u, heap.GetAllocatedMemorySize());
    EXPECT_EQ(1, heap.GetNumberOfAllocations());
    heap.Deallocate(large);
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
}

TEST(OrlenDefaultAllocatorSmallBlocks, ThePeakCountsSmallAndSystemBlocksTogether)
{
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    // Sets an early peak of 100, which the 50 and 100 bytes live together must raise to 150.
    heap.Deallocate(heap.Allocate(100, 16));
    void* large = heap.Allocate(50, 64); // a system block: its alignment is above 16
    void* small = heap.Allocate(100, 16);
    EXPECT_EQ(150u, heap.GetPeakAllocatedMemorySize());
    heap.Deallocate(small);
    heap.Deallocate(large);
    void* bigger = heap.Allocate(1000, 16);
    // The result is 1000 and not 1100: adding a small-block peak of 100 to a system peak of 1000
    // would count blocks that were never live together.
    EXPECT_EQ(1000u, heap.GetPeakAllocatedMemorySize());
    heap.Deallocate(bigger);
}

TEST(OrlenDefaultAllocatorSmallBlocks, RefusedSystemMemoryReturnsNull)
{
    TestLowLevelAllocator lowLevel;
    // Refusal begins before the heap is built, so construction has to cope without system memory,
    // and the first request reports the failure as null.
    lowLevel.RefuseFrom(0);
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    EXPECT_EQ(nullptr, heap.Allocate(32, 16));
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
    lowLevel.RefuseNothing();
    // The failure leaves no lasting state: the same heap serves the same request once memory is
    // available.
    void* block = heap.Allocate(32, 16);
    EXPECT_NE(nullptr, block);
    heap.Deallocate(block);
}

// Released blocks go back to the heap in chains whose table comes from the system; when the table
// cannot grow, the chains still keep every block, to serve again.
TEST(OrlenDefaultAllocatorSmallBlocks, ReleasedBlocksServeAgainWhenTheSystemRefusesTheHeapMore)
{
    if (!SmallBlockHeap::kEnabled)
        GTEST_SKIP() << "every block is a system block here";
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    constexpr int kBlocks = 5000; // chains of a few dozen: more than the table's first capacity
    std::set<void*> first;
    std::vector<void*> blocks;
    for (int i = 0; i < kBlocks; ++i)
        blocks.push_back(heap.Allocate(40, 16));
    first.insert(blocks.begin(), blocks.end());
    ASSERT_EQ(size_t(kBlocks), first.size());
    // From here on nothing new comes from the system, so the releases and the second round must
    // work with what the heap already holds.
    lowLevel.RefuseFrom(0);
    for (void* block : blocks)
        heap.Deallocate(block);
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
    std::set<void*> second;
    size_t reused = 0;
    for (int i = 0; i < kBlocks; ++i)
    {
        void* block = heap.Allocate(36, 16); // the same class (48-byte slots)
        ASSERT_NE(nullptr, block) << i;
        reused += first.count(block);
        // A chain that kept a block twice would repeat an address here, and one that lost blocks
        // would run out and give null above.
        EXPECT_TRUE(second.insert(block).second);
        blocks[i] = block;
    }
    EXPECT_EQ(kBlocks, heap.GetNumberOfAllocations());
    // Besides them only the slots carved for the cache before and never handed out.
    EXPECT_GE(reused, size_t(kBlocks - 64));
    for (void* block : blocks)
        heap.Deallocate(block);
    lowLevel.RefuseNothing();
}

TEST(OrlenDefaultAllocatorSmallBlocks, AHeapInTheSlotOfADestroyedOneStartsWithNothingOfIt)
{
    TestLowLevelAllocator lowLevel;
    void* before = nullptr;
    {
        // This scope ends the heap while the thread's cache still remembers one of its blocks. The
        // cache must not offer that block to the next heap, which does not own the memory.
        OrlenDefaultAllocator first("ALLOC_FIRST", lowLevel);
        before = first.Allocate(64, 16);
        first.Deallocate(before); // stays in this thread's cache
    }
    OrlenDefaultAllocator second("ALLOC_SECOND", lowLevel);
    void* after = second.Allocate(64, 16);
    ASSERT_NE(nullptr, after);
    EXPECT_TRUE(second.Contains(after));
    EXPECT_EQ(1, second.GetNumberOfAllocations());
    second.Deallocate(after);
}

// Threads allocate, hand blocks to one another and end while holding some: every count is right
// once they are done, and the blocks they left are still released by others.
TEST(OrlenDefaultAllocatorSmallBlocksConcurrent, CountsStayExactAcrossHandedOffBlocksAndEndedThreads)
{
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    constexpr int kThreads = 4;
    constexpr int kBlocks = 3000;
    // Sized before the threads start, so each one appends to its own element without a lock and
    // the outer vector does not move.
    std::vector<std::vector<unsigned char*>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kBlocks; ++i)
            {
                // Adding t shifts the sequence, so the threads request different sizes at the same
                // step: i = 0 gives 1 in thread 0 and 4 in thread 3.
                const size_t size = 1 + (i * 37 + t) % 256;
                unsigned char* block = static_cast<unsigned char*>(heap.Allocate(size, 16));
                memset(block, t + 1, size);
                made[t].push_back(block);
                // The maker itself releases i = 0, 3 and so on up to 2997: 1000 blocks go and 2000
                // stay per thread, 8000 in all.
                if (i % 3 == 0)
                    heap.Deallocate(block), made[t].pop_back();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    size_t expectedBytes = 0;
    int expectedBlocks = 0;
    for (int t = 0; t < kThreads; ++t)
        for (unsigned char* block : made[t])
        {
            // The expected total is rebuilt from each block's own recorded size, independently of
            // the heap's counters, after the makers have ended.
            expectedBytes += heap.GetPtrSize(block);
            ++expectedBlocks;
        }
    EXPECT_EQ(expectedBlocks, heap.GetNumberOfAllocations());
    EXPECT_EQ(expectedBytes, heap.GetAllocatedMemorySize());
    EXPECT_GE(heap.GetPeakAllocatedMemorySize(), expectedBytes);

    // The ended threads' blocks, released by new threads, each taking another's.
    threads.clear();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Thread t takes the list of maker t + 1, and thread 3 wraps to list 0, so each list
            // has one reader. The makers filled their blocks with their number plus 1, which is
            // how the origin is recognised.
            for (unsigned char* block : made[(t + 1) % kThreads])
            {
                EXPECT_EQ((t + 1) % kThreads + 1, block[0]);
                EXPECT_TRUE(heap.TryDeallocate(block));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
}
} // namespace
