/*
 * Carves large bubbles into equal blocks and threads the free ones into a last-in, first-out list
 * stored in the blocks themselves. Allocate pops the head and calls AddBubble when the list is
 * empty; Deallocate pushes the block back. m_Bubbles remembers the bubbles, since the free list
 * alone could not tell where they start.
 */
#include "Runtime/Core/Foundation/Containers/MemoryPool.h"
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

namespace
{
// Links are read and written as bytes: a caller-chosen block size need not keep every block
// pointer-aligned.
void* ReadLink(const void* block)
{
    void* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

void WriteLink(void* block, void* next) { std::memcpy(block, &next, sizeof(next)); }

// The result always holds at least one block: a request of 100 with 5000-byte blocks gives 8192.
int RoundedBubbleSize(int requested, int blockSize)
{
    const int wanted = requested > blockSize ? requested : blockSize;
    const int granularity = MemoryPool::kBubbleGranularity;
    return (wanted + granularity - 1) / granularity * granularity;
}
}

// Each size is computed from the one before it, so the members must stay declared in this order.
// Blocks of 48 bytes in a 4096-byte bubble give 85 blocks and leave 16 bytes unused.
MemoryPool::MemoryPool(bool /*threadSafe*/, const char* /*name*/, int blockSize, int bubbleSize,
                       MemoryLabel label, int alignment)
    : m_BlockSize(blockSize < kMinimumBlockSize ? kMinimumBlockSize : blockSize)
    , m_BubbleSize(RoundedBubbleSize(bubbleSize, m_BlockSize))
    , m_BlocksPerBubble(m_BubbleSize / m_BlockSize)
    , m_Bubbles(label)
    , m_Alignment(alignment)
    , m_Label(static_cast<int>(label))
{
}

MemoryPool::~MemoryPool() { DeallocateAll(); }

void* MemoryPool::Allocate(int size)
{
    if (size > m_BlockSize)
    {
        ErrorString(Format("requested larger amount than block size! requested: %d, blocksize: %d", size, m_BlockSize));
        return nullptr;
    }
    if (m_HeadOfFreeList == nullptr)
    {
        if (!m_AllocateMemoryAutomatically || !AddBubble())
            return nullptr;
    }
    void* block = m_HeadOfFreeList;
    // The link must be read before the caller gets the block and overwrites it.
    m_HeadOfFreeList = ReadLink(block);
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    // This overwrites the start of the block, so its old contents are gone once it is returned.
    WriteLink(block, m_HeadOfFreeList);
    m_HeadOfFreeList = block;
}

void MemoryPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, static_cast<MemoryLabel>(m_Label));
    m_Bubbles.clear_dealloc();
    // The free list pointed into the freed bubbles; with a null head the next Allocate starts a
    // new one.
    m_HeadOfFreeList = nullptr;
}

bool MemoryPool::AddBubble()
{
    char* bubble = static_cast<char*>(MallocWithLabel(static_cast<uint64_t>(m_BubbleSize), m_Alignment,
                                                      static_cast<MemoryLabel>(m_Label),
                                                      kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (bubble == nullptr)
    {
        ErrorString("out of memory!");
        return false;
    }
    m_Bubbles.push_back(bubble);

    // Chain the new blocks in address order; the last one leads on to the old head.
    for (int index = 0; index + 1 < m_BlocksPerBubble; ++index)
        WriteLink(bubble + index * m_BlockSize, bubble + (index + 1) * m_BlockSize);
    WriteLink(bubble + (m_BlocksPerBubble - 1) * m_BlockSize, m_HeadOfFreeList);
    m_HeadOfFreeList = bubble;
    return true;
}

size_t MemoryPool::CountFreeBlocks() const
{
    size_t count = 0;
    for (void* block = m_HeadOfFreeList; block != nullptr; block = ReadLink(block))
        ++count;
    return count;
}
