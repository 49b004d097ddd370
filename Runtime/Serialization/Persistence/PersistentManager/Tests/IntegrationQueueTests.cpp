/*
 * Pushes int32 values into an IntegrationQueue and checks what comes out, how its chain of blocks
 * grows and shrinks, and what a limit and freeing do to it. BlockSizes looks at the chain without
 * consuming, while DrainAll empties the queue through Front and Pop. Sizes are in bytes and a
 * value takes 4, so a first block of 4096 holds 1024 values. The tests work on a single thread
 * except the concurrent one, which has one producer and one consumer.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <thread>
#include <vector>
#include "Runtime/Serialization/Persistence/PersistentManager/IntegrationQueue.h"

namespace
{
// The walk starts at the read block, so drained blocks that were freed do not appear, and a queue
// without blocks gives an empty vector. Call it only while no other thread pops, since draining
// frees blocks.
std::vector<int32_t> BlockSizes(const IntegrationQueue& queue)
{
    std::vector<int32_t> sizes;
    for (const IntegrationQueueBlock* block = queue.GetReadBlock(); block != nullptr;
         block = block->next.load(std::memory_order_acquire))
        sizes.push_back(block->size);
    return sizes;
}

// Front returning false on an empty queue ends the loop; it only copies the value, so each round
// needs the Pop to move on.
std::vector<int32_t> DrainAll(IntegrationQueue& queue)
{
    std::vector<int32_t> values;
    int32_t value = 0;
    while (queue.Front(value))
    {
        values.push_back(value);
        queue.Pop();
    }
    return values;
}
}

TEST(IntegrationQueueTest, StartsWithOneEmptyBlockOfTheSerializationLabel)
{
    IntegrationQueue queue;
    EXPECT_EQ(BlockSizes(queue), std::vector<int32_t>{4096});
    EXPECT_EQ(queue.GetCapacityBytes(), 4096);
    EXPECT_EQ(queue.GetUsedBytes(), 0);
    EXPECT_TRUE(queue.IsEmpty());
    const IntegrationQueueBlock* block = queue.GetReadBlock();
    EXPECT_EQ(block->memoryLabel, static_cast<MemoryLabel>(kMemSerialization));
    EXPECT_TRUE(block->ownsData);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block->data) % 16, 0u);
    int32_t value = 0;
    EXPECT_FALSE(queue.Front(value));
}

TEST(IntegrationQueueTest, EachNewBlockIsAsLargeAsAllBlocksBefore)
{
    // The 2048th value fills both 4096-byte blocks (2048 * 4 = 8192), so a block of 8192 follows
    // and the capacity doubles to 16384. One value fewer still leaves two blocks.
    const struct
    {
        int pushedInTotal;
        std::vector<int32_t> blocks;
    } rows[] = {
        {1023, {4096}},
        {1024, {4096, 4096}}, // the first block is full: the next one is chained at once
        {2047, {4096, 4096}},
        {2048, {4096, 4096, 8192}},
        {4096, {4096, 4096, 8192, 16384}},
        {8192, {4096, 4096, 8192, 16384, 32768}},
    };
    // One queue serves all rows and each row pushes only the difference to the one before, so
    // pushedInTotal must ascend.
    IntegrationQueue queue;
    int pushed = 0;
    for (const auto& row : rows)
    {
        for (; pushed < row.pushedInTotal; ++pushed)
            ASSERT_TRUE(queue.Push(pushed));
        EXPECT_EQ(BlockSizes(queue), row.blocks) << "after " << row.pushedInTotal << " values";
        int32_t capacity = 0;
        for (int32_t size : row.blocks)
            capacity += size;
        EXPECT_EQ(queue.GetCapacityBytes(), capacity);
        EXPECT_EQ(queue.GetUsedBytes(), 4 * row.pushedInTotal);
    }
}

TEST(IntegrationQueueTest, DrainingReadsInOrderAndFreesAllButTheLastBlock)
{
    IntegrationQueue queue;
    std::vector<int32_t> expected;
    // 4096 values are 16384 bytes and exactly fill the blocks of 4096, 4096 and 8192, so a fourth
    // block of 16384 is chained while still empty.
    for (int32_t i = 0; i < 4096; ++i)
    {
        // The values start negative and differ from their index, so a mix-up of position and
        // content would show.
        ASSERT_TRUE(queue.Push(i * 7 - 100));
        expected.push_back(i * 7 - 100);
    }
    ASSERT_EQ(BlockSizes(queue).size(), 4u);

    EXPECT_EQ(DrainAll(queue), expected);
    // The last block is kept although it is empty, so the capacity falls from 32768 to 16384
    // rather than to nothing.
    EXPECT_EQ(BlockSizes(queue), std::vector<int32_t>{16384});
    EXPECT_EQ(queue.GetCapacityBytes(), 16384);
    EXPECT_EQ(queue.GetUsedBytes(), 0);

    // The surviving block keeps serving as a ring.
    ASSERT_TRUE(queue.Push(42));
    EXPECT_EQ(DrainAll(queue), std::vector<int32_t>{42});
}

TEST(IntegrationQueueTest, AConsumerThatKeepsUpReusesTheFirstRing)
{
    IntegrationQueue queue;
    int32_t value = 0;
    for (int32_t i = 0; i < 20000; ++i)
    {
        ASSERT_TRUE(queue.Push(i));
        ASSERT_TRUE(queue.Front(value));
        ASSERT_EQ(value, i);
        queue.Pop();
    }
    // At most one value is queued at a time, so the block never fills and no second one is
    // chained.
    EXPECT_EQ(BlockSizes(queue), std::vector<int32_t>{4096});
    // The read position counts bytes on without wrapping at the block size: 20000 * 4 = 80000,
    // more than 19 times round the 4096 bytes.
    EXPECT_EQ(queue.GetReadBlock()->readPosition.load(), 80000u);
}

TEST(IntegrationQueueTest, FrontDoesNotTakeTheValue)
{
    IntegrationQueue queue;
    ASSERT_TRUE(queue.Push(5));
    ASSERT_TRUE(queue.Push(6));
    int32_t value = 0;
    ASSERT_TRUE(queue.Front(value));
    ASSERT_TRUE(queue.Front(value));
    EXPECT_EQ(value, 5);
    // Two calls of Front left both values in place: 2 * 4 bytes.
    EXPECT_EQ(queue.GetUsedBytes(), 8);
    queue.Pop();
    ASSERT_TRUE(queue.Front(value));
    EXPECT_EQ(value, 6);
}

TEST(IntegrationQueueTest, ALimitRefusesValuesBeyondIt)
{
    // The limit is in bytes, so 8 leaves room for two values although the first block could hold
    // more.
    IntegrationQueue queue(8);
    EXPECT_TRUE(queue.Push(1));
    EXPECT_TRUE(queue.Push(2));
    EXPECT_FALSE(queue.Push(3));
    EXPECT_EQ(queue.GetUsedBytes(), 8);
    EXPECT_EQ(DrainAll(queue), (std::vector<int32_t>{1, 2}));
    // Draining gives the room back: a refusal is not permanent, unlike after FreeBlocks.
    EXPECT_TRUE(queue.Push(4));
}

TEST(IntegrationQueueTest, FreedQueueHoldsNothingAndRefusesPushes)
{
    IntegrationQueue queue;
    // 1500 values take 6000 bytes and so spread over two blocks; freeing must release the whole
    // chain, with values still unread.
    for (int32_t i = 0; i < 1500; ++i)
        ASSERT_TRUE(queue.Push(i));
    queue.FreeBlocks();
    EXPECT_EQ(queue.GetReadBlock(), nullptr);
    EXPECT_EQ(queue.GetCapacityBytes(), 0);
    EXPECT_TRUE(queue.IsEmpty());
    int32_t value = 0;
    EXPECT_FALSE(queue.Front(value));
    EXPECT_FALSE(queue.Push(1));
    // Freeing again with no blocks left must do no harm.
    queue.FreeBlocks();
}

TEST(IntegrationQueueTest, AQueueWhoseFirstBlockComesWithTheFirstPushHoldsNothingBefore)
{
    IntegrationQueue queue(IntegrationQueue::kNoLimit, IntegrationQueue::kFirstBlockSize, kMemSerialization,
                           IntegrationQueue::kFirstBlockAtFirstPush);
    // With no read block yet, the reading calls must cope with a null block and report an empty
    // queue.
    int32_t value = 0;
    EXPECT_EQ(queue.GetReadBlock(), nullptr);
    EXPECT_EQ(queue.GetCapacityBytes(), 0);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.Front(value));

    ASSERT_TRUE(queue.Push(7));
    EXPECT_EQ(BlockSizes(queue), std::vector<int32_t>{4096});
    EXPECT_EQ(queue.GetCapacityBytes(), 4096);
    ASSERT_TRUE(queue.Front(value));
    EXPECT_EQ(value, 7);
    queue.Pop();
    EXPECT_TRUE(queue.IsEmpty());

    // Freed before any push, it stays without blocks and refuses pushes as a freed queue does.
    IntegrationQueue unused(IntegrationQueue::kNoLimit, IntegrationQueue::kFirstBlockSize, kMemSerialization,
                            IntegrationQueue::kFirstBlockAtFirstPush);
    unused.FreeBlocks();
    EXPECT_FALSE(unused.Push(1));
    EXPECT_EQ(unused.GetReadBlock(), nullptr);
    EXPECT_EQ(unused.GetCapacityBytes(), 0);
}

TEST(IntegrationQueueConcurrentTest, ProducerAndConsumerOnTwoThreadsSeeEveryValueOnceInOrder)
{
    for (IntegrationQueue::FirstBlock firstBlock :
         {IntegrationQueue::kFirstBlockAtConstruction, IntegrationQueue::kFirstBlockAtFirstPush})
    {
        SCOPED_TRACE(firstBlock == IntegrationQueue::kFirstBlockAtFirstPush ? "first block at the first push"
                                                                            : "first block at construction");
        // 800000 bytes in all, far beyond the first block, so the chain has to grow whenever the
        // consumer lags.
        constexpr int32_t kCount = 200000;
        IntegrationQueue queue(IntegrationQueue::kNoLimit, IntegrationQueue::kFirstBlockSize, kMemSerialization, firstBlock);
        std::thread producer([&queue] {
            for (int32_t i = 0; i < kCount; ++i)
            {
                while (!queue.Push(i))
                    std::this_thread::yield();
                // Bursts let the consumer fall behind (new blocks) and catch up (drained blocks).
                if (i % 5000 == 0)
                    std::this_thread::yield();
            }
        });

        int32_t expected = 0;
        // Order is gathered in a flag and checked after the join: an ASSERT inside the loop would
        // return with the producer still joinable, and destroying such a std::thread terminates
        // the program.
        bool inOrder = true;
        int32_t value = 0;
        while (expected < kCount)
        {
            if (!queue.Front(value))
            {
                std::this_thread::yield();
                continue;
            }
            inOrder = inOrder && value == expected;
            queue.Pop();
            ++expected;
        }
        producer.join();

        EXPECT_TRUE(inOrder);
        EXPECT_TRUE(queue.IsEmpty());
        EXPECT_FALSE(queue.Front(value));
        // How far the chain grew depends on timing, so only the number of blocks is fixed; the
        // capacity is compared with whatever size the remaining block has.
        EXPECT_EQ(BlockSizes(queue).size(), 1u);
        EXPECT_EQ(queue.GetCapacityBytes(), BlockSizes(queue)[0]);
    }
}
