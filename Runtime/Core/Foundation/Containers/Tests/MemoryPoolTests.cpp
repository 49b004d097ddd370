#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include <set>
#include "Runtime/Core/Foundation/Containers/MemoryPool.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

TEST(MemoryPool, SizesAreRaisedToTheMinimumAndRoundedToPages)
{
    struct Row
    {
        int blockSize;
        int bubbleSize;
        int expectedBlockSize;
        int expectedBubbleSize;
        int expectedBlocksPerBubble;
    };
    const Row rows[] = {
        {5, 5000, 8, 8192, 1024},
        {24, 4096, 24, 4096, 170},
        {328, 32768, 328, 32768, 99},
        {1904, 4096, 1904, 4096, 2},
        {5000, 4096, 5000, 8192, 1}, // a bubble always holds at least one block
    };
    for (const Row& row : rows)
    {
        MemoryPool pool(false, "Test", row.blockSize, row.bubbleSize);
        EXPECT_EQ(row.expectedBlockSize, pool.GetBlockSize()) << row.blockSize;
        EXPECT_EQ(row.expectedBubbleSize, pool.GetBubbleSize()) << row.bubbleSize;
        EXPECT_EQ(row.expectedBlocksPerBubble, pool.GetBlocksPerBubble()) << row.blockSize;
        EXPECT_EQ(0u, pool.GetBubbleCount());
    }
}

TEST(MemoryPool, BlocksAreDistinctAndComeFromOneBubbleUntilItIsUsedUp)
{
    MemoryPool pool(false, "Test", 1904, 4096, kMemPoolAlloc, 16);
    void* first = pool.Allocate();
    void* second = pool.Allocate();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(1u, pool.GetBubbleCount());
    // Handed out in address order, the first at the bubble's (aligned) start.
    EXPECT_EQ(static_cast<char*>(first) + 1904, static_cast<char*>(second));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first) % 16);
    EXPECT_EQ(0u, pool.CountFreeBlocks());

    void* third = pool.Allocate();
    EXPECT_EQ(2u, pool.GetBubbleCount());
    EXPECT_EQ(1u, pool.CountFreeBlocks());
    std::set<void*> blocks{first, second, third};
    EXPECT_EQ(3u, blocks.size());
}

TEST(MemoryPool, ManyBlocksCanBeWrittenWhole)
{
    MemoryPool pool(false, "Test", 24, 4096);
    std::vector<void*> blocks;
    for (int index = 0; index < 1000; ++index)
    {
        void* block = pool.Allocate();
        ASSERT_NE(nullptr, block);
        std::memset(block, index & 0xFF, 24);
        blocks.push_back(block);
    }
    EXPECT_EQ(6u, pool.GetBubbleCount()); // 170 blocks per bubble
    for (int index = 0; index < 1000; ++index)
        EXPECT_EQ(static_cast<unsigned char>(index & 0xFF), static_cast<unsigned char*>(blocks[index])[23]);
    for (void* block : blocks)
        pool.Deallocate(block);
    EXPECT_EQ(6u * 170u, pool.CountFreeBlocks());
}

TEST(MemoryPool, DeallocatedBlockIsTheNextOneHandedOut)
{
    MemoryPool pool(false, "Test", 16, 4096);
    void* first = pool.Allocate();
    pool.Allocate();
    pool.Deallocate(first);
    EXPECT_EQ(first, pool.Allocate());
}

TEST(MemoryPool, DeallocateOfNullIsIgnored)
{
    MemoryPool pool(false, "Test", 16, 4096);
    pool.Allocate();
    const size_t freeBefore = pool.CountFreeBlocks();
    pool.Deallocate(nullptr);
    EXPECT_EQ(freeBefore, pool.CountFreeBlocks());
}

TEST(MemoryPool, OversizeRequestReturnsNullWithTheErrorAndLeavesThePoolAlone)
{
    MemoryPool pool(false, "Test", 5, 5000);
    pool.Allocate();
    const size_t bubblesBefore = pool.GetBubbleCount();
    const size_t freeBefore = pool.CountFreeBlocks();

    LogCapture capture;
    EXPECT_EQ(nullptr, pool.Allocate(9));
    ASSERT_EQ(1u, capture.Entries().size());
    EXPECT_EQ("requested larger amount than block size! requested: 9, blocksize: 8", capture.Entries()[0].message);
    EXPECT_EQ(static_cast<uint32_t>(kLogModeError), capture.Entries()[0].mode);
    EXPECT_EQ(bubblesBefore, pool.GetBubbleCount());
    EXPECT_EQ(freeBefore, pool.CountFreeBlocks());
}

TEST(MemoryPool, RequestUpToTheBlockSizeIsServed)
{
    MemoryPool pool(false, "Test", 5, 4096);
    LogCapture capture;
    EXPECT_NE(nullptr, pool.Allocate(8));
    EXPECT_NE(nullptr, pool.Allocate(1));
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(MemoryPool, DeallocateAllReturnsEveryBubble)
{
    MemoryPool pool(false, "Test", 64, 4096);
    for (int index = 0; index < 200; ++index)
        pool.Allocate();
    EXPECT_EQ(4u, pool.GetBubbleCount());
    pool.DeallocateAll();
    EXPECT_EQ(0u, pool.GetBubbleCount());
    EXPECT_EQ(0u, pool.CountFreeBlocks());
    EXPECT_NE(nullptr, pool.Allocate()); // usable again
    EXPECT_EQ(1u, pool.GetBubbleCount());
}

TEST(MemoryPoolRegistry, CleanupDestroysEveryRegisteredPool)
{
    // Start from a fresh registry so that pools registered elsewhere are not counted.
    CleanupMemoryPoolRegistry();
    EXPECT_EQ(0u, GetRegisteredMemoryPoolCount());
    InitializeMemoryPoolRegistry();

    for (int blockSize : {16, 48})
    {
        MemoryPool* pool = ORLEN_NEW(MemoryPool, kMemPoolAlloc)(true, "mempoolalloc", blockSize, 32 * 1024, kMemPoolAlloc, 16);
        pool->Allocate(); // the bubble too must go with the pool (the leak checker watches)
        RegisterMemoryPool(pool);
    }
    EXPECT_EQ(2u, GetRegisteredMemoryPoolCount());

    CleanupMemoryPoolRegistry();
    EXPECT_EQ(0u, GetRegisteredMemoryPoolCount());
    InitializeMemoryPoolRegistry();
}

TEST(MemoryPoolRegistry, RegisteringBeforeStartUpCreatesTheRegistry)
{
    CleanupMemoryPoolRegistry();
    RegisterMemoryPool(ORLEN_NEW(MemoryPool, kMemPoolAlloc)(false, "mempoolalloc", 8, 4096, kMemPoolAlloc, 16));
    EXPECT_EQ(1u, GetRegisteredMemoryPoolCount());
    CleanupMemoryPoolRegistry();
    InitializeMemoryPoolRegistry();
}
