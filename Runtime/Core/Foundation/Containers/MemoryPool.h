#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// A pool of equal-sized blocks for objects made and destroyed by the thousand (event-list nodes,
// intermediate renderers). Blocks are carved from large "bubbles"; a free block's first word links
// to the next free block, so there is no per-block header and allocating or freeing is two pointer
// moves. Bubbles are kept until DeallocateAll or the destructor. Not thread-safe: a pool belongs
// to one thread at a time.
class MemoryPool
{
public:
    static constexpr int kMinimumBlockSize = 8;   // room for the free-list link
    static constexpr int kBubbleGranularity = 4096;

    // threadSafe and name are accepted for the callers' sake; the pool keeps neither.
    // blockSize is raised to at least 8, bubbleSize rounded up to a multiple of 4096 (and to at
    // least one block). Bubbles are allocated under label with the given alignment.
    MemoryPool(bool threadSafe, const char* name, int blockSize, int bubbleSize,
               MemoryLabel label = kMemPoolAlloc, int alignment = 16);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // A block of block size bytes, or null: a request above the block size is refused with an
    // error, and a bubble that cannot be obtained logs "out of memory!".
    void* Allocate() { return Allocate(m_BlockSize); }
    void* Allocate(int size);
    // Returns a block to the pool; null is ignored.
    void Deallocate(void* block);
    // Frees every bubble at once; blocks still handed out become invalid.
    void DeallocateAll();

    int GetBlockSize() const { return m_BlockSize; }
    int GetBubbleSize() const { return m_BubbleSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return static_cast<size_t>(m_Bubbles.size()); }
    MemoryLabel GetLabel() const { return static_cast<MemoryLabel>(m_Label); }
    // Walks the free list: for checks and tests, not for hot paths.
    size_t CountFreeBlocks() const;

private:
    bool AddBubble();

    int m_BlockSize;
    int m_BubbleSize;
    int m_BlocksPerBubble;
    dynamic_array<void*> m_Bubbles;
    void* m_HeadOfFreeList = nullptr;
    bool m_AllocateMemoryAutomatically = true;
    int m_Alignment;
    int m_Label;
};

// The process-wide list of pools made on demand (block sizes chosen by callers). The start-up list
// creates it; its clean-up destroys and frees every registered pool (label PoolAlloc), then itself.
// A registered pool must have been made with ORLEN_NEW(MemoryPool, kMemPoolAlloc).
void RegisterMemoryPool(MemoryPool* pool);
size_t GetRegisteredMemoryPoolCount();
// The start-up list's two entries, callable directly by tests.
void InitializeMemoryPoolRegistry(void* userData = nullptr);
void CleanupMemoryPoolRegistry(void* userData = nullptr);
