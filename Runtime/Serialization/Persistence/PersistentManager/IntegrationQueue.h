#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"

// One ring of the integration queue's chain. Positions count bytes and only grow; the offset in
// the buffer is position & (size - 1). They are unsigned so that a long-lived ring wraps around
// 2^32 without overflow: differences stay exact because the size is a power of two.
struct IntegrationQueueBlock
{
    uint8_t* data = nullptr;
    bool ownsData = true;
    MemoryLabel memoryLabel = kMemSerialization;
    int32_t size = 0;
    std::atomic<uint32_t> readPosition{0};
    std::atomic<uint32_t> writePosition{0};
    // Set once by the producer after its last write to this block, so a consumer that sees it
    // knows the write position above is final.
    std::atomic<IntegrationQueueBlock*> next{nullptr};
};

// A single-producer, single-consumer queue of 32-bit values in a chain of ring blocks. The
// producer (the preload thread) only pushes; the consumer (the main thread) reads, pops and frees
// blocks it has drained. When the write block fills, a block as large as all blocks so far is
// appended (4096, 4096, 8192, 16384, ... bytes), so a push never fails without a limit.
//
// The first block is made by the constructor, or by the first push: a load operation's queue
// holds no memory while the operation waits to start, however many wait.
class IntegrationQueue
{
public:
    static constexpr int32_t kFirstBlockSize = 4096;
    static constexpr int32_t kNoLimit = -1;

    enum FirstBlock
    {
        kFirstBlockAtConstruction,
        kFirstBlockAtFirstPush,
    };

    explicit IntegrationQueue(int32_t limit = kNoLimit, int32_t firstBlockSize = kFirstBlockSize,
                              MemoryLabel label = kMemSerialization, FirstBlock firstBlock = kFirstBlockAtConstruction);
    ~IntegrationQueue();
    IntegrationQueue(const IntegrationQueue&) = delete;
    IntegrationQueue& operator=(const IntegrationQueue&) = delete;

    // Producer. False when the value did not fit (only possible with a limit, or after FreeBlocks).
    bool Push(int32_t value);

    // Consumer. The value at the front without taking it; false when nothing is readable.
    bool Front(int32_t& value);
    // Consumer. Drops the value at the front (Front must have returned true) and frees the read
    // block when it is drained and the producer has moved on to a later one.
    void Pop();
    // Consumer. Frees every block from the read block on; the queue holds nothing afterwards and
    // refuses further pushes. The producer must be done with the queue.
    void FreeBlocks();

    // Bytes written and not yet read; the sum of the sizes of the chained blocks.
    int32_t GetUsedBytes() const { return m_Used.load(std::memory_order_acquire); }
    int32_t GetCapacityBytes() const { return m_Capacity.load(std::memory_order_acquire); }
    bool IsEmpty() const { return GetUsedBytes() == 0; }

    // The chain from the read block on (consumer side, for inspection); null before the first
    // block exists and after FreeBlocks.
    const IntegrationQueueBlock* GetReadBlock() const
    {
        return m_ReadBlock != nullptr ? m_ReadBlock : m_FirstBlock.load(std::memory_order_acquire);
    }

private:
    // Producer (or the constructor): the chain's first block, published to the consumer.
    IntegrationQueueBlock* StartChain();
    // Consumer: takes up the first block once the producer has made it.
    IntegrationQueueBlock* ReadBlock();
    IntegrationQueueBlock* CreateBlock(int32_t size);
    void DestroyBlock(IntegrationQueueBlock* block);
    // Moves the read block on while it is drained and has a successor.
    void SkipDrainedBlocks();

    int32_t m_Limit;
    int32_t m_FirstBlockSize;
    MemoryLabel m_MemoryLabel;
    std::atomic<int32_t> m_Capacity{0};
    std::atomic<int32_t> m_Used{0};
    IntegrationQueueBlock* m_ReadBlock = nullptr;
    IntegrationQueueBlock* m_WriteBlock = nullptr;
    std::atomic<IntegrationQueueBlock*> m_FirstBlock{nullptr};
    // Set by FreeBlocks, after which no push makes a block again.
    bool m_Closed = false;
};
