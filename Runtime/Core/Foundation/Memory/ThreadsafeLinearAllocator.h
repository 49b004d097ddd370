#pragma once
#include "Runtime/Core/Foundation/Memory/AllocationPageTable.h"
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include <atomic>
#include <cstdint>

class MemoryManager;

// Temporary memory that any thread may allocate and any thread may release (label TempJobAlloc,
// and what the threads' stacks cannot hold). Blocks of blockSize bytes are filled linearly: a claim
// is two atomic additions on the current block (its live count and its used bytes); a block whose
// live count returns to zero is reused from its start. Only choosing a new current block takes the
// mutex. What no block can hold overflows to label TempOverflow (the default heap).
//
// Every user block has a 16-byte header: requested size (64-bit), a word with bit 0 overflow,
// bits 1-8 block index and bits 9-31 the offset from the claim start, and the marker 0xCACEF00D
// (0xCDCDCDCD once released).
class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    ThreadsafeLinearAllocator(int blockSize, int maxBlocks, const char* name, MemoryManager& manager,
                              LowLevelAllocator& lowLevel = LowLevelAllocator::System());
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* ptr, size_t size, int align) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;

    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    int GetNumberOfAllocations() const override;

    int GetCurrentBlockIndex() const { return m_CurrentBlock.load(); }
    int GetBlockCount() const { return m_BlockCount.load(); }
    int GetOverflowCount() const { return m_OverflowCount.load(); }

    static constexpr uint32_t kLiveMarker = 0xCACEF00D;
    static constexpr uint32_t kReleasedMarker = 0xCDCDCDCD;

private:
    struct Block
    {
        std::atomic<char*> memory{nullptr};
        std::atomic<int64_t> used{0}; // may run past the block size by failed claims until reset
        std::atomic<int> liveBlocks{0};
    };
    struct Header
    {
        uint64_t size;
        uint32_t info;
        uint32_t marker;
    };
    static Header* HeaderOf(const void* ptr)
    {
        return reinterpret_cast<Header*>(const_cast<char*>(static_cast<const char*>(ptr)) - sizeof(Header));
    }
    bool SelectBlockLocked();
    void* AllocateOverflow(size_t claim);
    bool InBlocks(const void* ptr) const;

    Block* m_Blocks = nullptr;
    std::atomic<int> m_CurrentBlock{-1};
    std::atomic<int> m_BlockCount{0};
    std::atomic<int> m_OverflowCount{0};
    int m_BlockSize;
    int m_MaxBlocks;
    mutable Mutex m_Mutex;
    // Overflow blocks are recognised by their user pointer, so Contains never reads memory in
    // front of a pointer that is not ours. Guarded by m_Mutex (overflow is the slow path).
    AllocationPageTable m_OverflowBlocks;
    MemoryManager& m_Manager;
    LowLevelAllocator& m_LowLevel;
};
