/*
 * Passes 32-bit values from one producer thread to one consumer thread without a lock, through a
 * chain of ring buffers. Push copies a value into the write block, publishes it by moving the
 * write position, and links a larger successor when the block is full. Front and Pop work on the
 * read block and free it once it is drained and has a successor. Each position is moved by one
 * side only, and the release and acquire pairs on positions and links make the bytes visible
 * before they are used. FreeBlocks ends the exchange and needs the producer to have stopped.
 */
#include "Runtime/Serialization/Persistence/PersistentManager/IntegrationQueue.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

namespace
{
constexpr uint32_t kValueSize = sizeof(int32_t);

// The largest power of two not above value (value > 0).
int32_t FloorPowerOfTwo(int32_t value)
{
    // For 8191 the loop stops at 4096, because 4096 is above 8191 / 2 = 4095.
    uint32_t result = 1;
    while (result <= static_cast<uint32_t>(value) / 2)
        result <<= 1;
    return static_cast<int32_t>(result);
}
}

IntegrationQueue::IntegrationQueue(int32_t limit, int32_t firstBlockSize, MemoryLabel label, FirstBlock firstBlock)
    : m_Limit(limit), m_FirstBlockSize(firstBlockSize), m_MemoryLabel(label)
{
    // Offsets are taken with position & (size - 1), which works only for a power of two. At least
    // four bytes are needed to hold one value.
    DebugAssert(firstBlockSize >= static_cast<int32_t>(kValueSize) && (firstBlockSize & (firstBlockSize - 1)) == 0);
    if (firstBlock == kFirstBlockAtConstruction)
        m_ReadBlock = StartChain();
}

IntegrationQueueBlock* IntegrationQueue::StartChain()
{
    IntegrationQueueBlock* block = CreateBlock(m_FirstBlockSize);
    m_WriteBlock = block;
    m_Capacity.store(block->size, std::memory_order_release);
    // Published last with release, so a consumer that loads the pointer sees the finished block
    // and a capacity that already counts it.
    m_FirstBlock.store(block, std::memory_order_release);
    return block;
}

IntegrationQueueBlock* IntegrationQueue::ReadBlock()
{
    if (m_ReadBlock == nullptr)
        m_ReadBlock = m_FirstBlock.load(std::memory_order_acquire);
    return m_ReadBlock;
}

IntegrationQueue::~IntegrationQueue()
{
    FreeBlocks();
}

IntegrationQueueBlock* IntegrationQueue::CreateBlock(int32_t size)
{
    IntegrationQueueBlock* block = ORLEN_NEW(IntegrationQueueBlock, m_MemoryLabel)();
    block->data = static_cast<uint8_t*>(ORLEN_MALLOC_ALIGNED(m_MemoryLabel, static_cast<uint64_t>(size), 16));
    block->ownsData = true;
    block->memoryLabel = m_MemoryLabel;
    block->size = size;
    return block;
}

void IntegrationQueue::DestroyBlock(IntegrationQueueBlock* block)
{
    if (block->ownsData)
        ORLEN_FREE(block->memoryLabel, block->data);
    ORLEN_DELETE(block, m_MemoryLabel);
}

bool IntegrationQueue::Push(int32_t value)
{
    IntegrationQueueBlock* block = m_WriteBlock;
    if (block == nullptr)
    {
        if (m_Closed)
            return false;
        block = StartChain();
    }

    const uint32_t size = static_cast<uint32_t>(block->size);
    const uint32_t write = block->writePosition.load(std::memory_order_relaxed);
    // Acquire pairs with the release in Pop: the consumer has finished copying a slot before it is
    // overwritten here. An outdated read position only makes the ring look fuller than it is.
    const uint32_t read = block->readPosition.load(std::memory_order_acquire);
    const uint32_t contiguous = size - (write & (size - 1));
    const uint32_t free = size - (write - read);
    // Values are four bytes and positions move in fours, so a value is not split across the ring's
    // end. A limit that leaves fewer than four bytes counts as no room: with a limit of 6, the
    // second unread value is refused.
    uint32_t room = std::min({contiguous, free, kValueSize});
    if (m_Limit >= 0)
    {
        const int32_t left = m_Limit - m_Used.load(std::memory_order_acquire);
        room = std::min(room, static_cast<uint32_t>(std::max(left, 0)));
    }
    if (room != kValueSize)
        return false;

    memcpy(block->data + (write & (size - 1)), &value, kValueSize);
    // The value is in place before the position that publishes it moves.
    block->writePosition.fetch_add(kValueSize, std::memory_order_release);
    const int32_t used = m_Used.fetch_add(static_cast<int32_t>(kValueSize), std::memory_order_acq_rel) +
                         static_cast<int32_t>(kValueSize);

    // The read position is loaded again, as the consumer may have popped meanwhile and a ring with
    // room needs no successor. At exactly the limit none is made either: the next push has to wait
    // for a pop, which frees room in this same ring.
    const uint32_t filled = (write + kValueSize) - block->readPosition.load(std::memory_order_acquire);
    if (filled == size && used != m_Limit)
    {
        const int32_t capacity = m_Capacity.load(std::memory_order_acquire);
        // Capacity 4096 gives FloorPowerOfTwo(8191) = 4096, then 8192 gives 8192 and 16384 gives
        // 16384. Each addition doubles the total while the chain is undrained.
        IntegrationQueueBlock* next = CreateBlock(FloorPowerOfTwo(2 * capacity - 1));
        m_WriteBlock = next;
        m_Capacity.fetch_add(next->size, std::memory_order_acq_rel);
        // Last: once the consumer sees the successor it may free this block.
        block->next.store(next, std::memory_order_release);
    }
    return true;
}

void IntegrationQueue::SkipDrainedBlocks()
{
    // A drained block whose successor is already linked will never be written again. Checking
    // here as well as after a pop matters: the producer may link the successor only after the
    // consumer took the block's last value, and the queue would then stall on an empty block.
    while (ReadBlock() != nullptr)
    {
        // The link is read before the positions. In the other order the producer could fill the
        // block and link a successor in between, and a block still holding values would be freed.
        IntegrationQueueBlock* next = m_ReadBlock->next.load(std::memory_order_acquire);
        if (next == nullptr)
            return;
        if (m_ReadBlock->readPosition.load(std::memory_order_relaxed) !=
            m_ReadBlock->writePosition.load(std::memory_order_acquire))
            return;
        IntegrationQueueBlock* drained = m_ReadBlock;
        m_Capacity.fetch_sub(drained->size, std::memory_order_acq_rel);
        m_ReadBlock = next;
        DestroyBlock(drained);
    }
}

bool IntegrationQueue::Front(int32_t& value)
{
    SkipDrainedBlocks();
    IntegrationQueueBlock* block = m_ReadBlock;
    if (block == nullptr)
        return false;
    const uint32_t size = static_cast<uint32_t>(block->size);
    const uint32_t read = block->readPosition.load(std::memory_order_relaxed);
    const uint32_t write = block->writePosition.load(std::memory_order_acquire);
    const uint32_t readable = std::min(size - (read & (size - 1)), write - read);
    if (readable < kValueSize)
        return false;
    memcpy(&value, block->data + (read & (size - 1)), kValueSize);
    return true;
}

void IntegrationQueue::Pop()
{
    IntegrationQueueBlock* block = m_ReadBlock;
    DebugAssert(block != nullptr);
    if (block == nullptr)
        return;
    // Nothing here checks that a value is there. Without a successful Front, the read position
    // could pass the write position, and the unsigned difference in Front would then look like a
    // huge readable amount.
    block->readPosition.fetch_add(kValueSize, std::memory_order_release);
    m_Used.fetch_sub(static_cast<int32_t>(kValueSize), std::memory_order_acq_rel);
    SkipDrainedBlocks();
}

void IntegrationQueue::FreeBlocks()
{
    // ReadBlock() instead of m_ReadBlock, so that a first block made by a push but not yet taken
    // up by the consumer is freed too.
    IntegrationQueueBlock* block = ReadBlock();
    while (block != nullptr)
    {
        IntegrationQueueBlock* next = block->next.load(std::memory_order_acquire);
        DestroyBlock(block);
        block = next;
    }
    m_ReadBlock = nullptr;
    m_WriteBlock = nullptr;
    m_FirstBlock.store(nullptr, std::memory_order_relaxed);
    m_Closed = true;
    m_Capacity.store(0, std::memory_order_release);
    m_Used.store(0, std::memory_order_release);
}
