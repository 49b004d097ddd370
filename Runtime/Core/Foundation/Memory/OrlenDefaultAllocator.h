#pragma once
#include "Runtime/Core/Foundation/Memory/AllocationPageTable.h"
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Foundation/Memory/SmallBlockHeap.h"
#include "Runtime/Core/Foundation/Threads/LightweightMutex.h"

// The general heap. Small requests (up to 256 bytes, aligned to at most 16) are served by the
// heap's own size-class spans through per-thread caches (SmallBlockHeap.h); every other block is
// one system block with a header in front (HeapBlockHeader.h), recorded in a page table so that
// Contains answers in constant time whether a pointer is one of its blocks. One mutex guards the
// system blocks' statistics and the page table. Allocations and releases hold it for a few dozen
// instructions (blocks come from and go back to the system outside it), so a lightweight one
// serves; waiters on a reallocation, which holds it across the system's realloc, sleep.
// Every block counts alike in the statistics: its size in use, 23 bytes of bookkeeping.
class OrlenDefaultAllocator : public BaseAllocator
{
public:
    explicit OrlenDefaultAllocator(const char* name, LowLevelAllocator& lowLevel = LowLevelAllocator::System());
    ~OrlenDefaultAllocator() override = default;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* ptr, size_t size, int align) override;
    void Deallocate(void* ptr) override;
    bool TryDeallocate(void* ptr) override;
    bool Contains(const void* ptr) const override;
    size_t GetPtrSize(const void* ptr) const override;

    // What the calling thread's cache of small blocks serves of Allocate and TryDeallocate, with no
    // call, for the memory manager's inline path: null / false when it does not serve the request
    // or the pointer, and the caller takes Allocate or TryDeallocate.
    void* AllocateFromThreadCache(size_t size, int align)
    {
        if (!m_KeepsStatistics || !m_Small.Serves(size, align))
            return nullptr;
        return m_Small.AllocateFromCache(size, BytesInUseCounter(), PeakBytesInUseCounter());
    }
    bool ReleaseToThreadCache(void* ptr) { return m_Small.ReleaseToCache(ptr); }

    // The system blocks' counts and the small blocks' together.
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    size_t GetBookKeepingMemorySize() const override;
    int GetNumberOfAllocations() const override;

    // Statistics of one block: 23 bytes of bookkeeping per block on top of the request.
    static constexpr size_t kBookKeepingPerBlock = 23;

protected:
    // keepsStatistics false: the page table is kept but no statistic moves (the new/delete heap).
    OrlenDefaultAllocator(const char* name, LowLevelAllocator& lowLevel, bool keepsStatistics);

private:
    // Called under the mutex. Register fails only when the page table cannot grow; Unregister
    // answers whether the pointer was one of this heap's (and touches nothing when it was not).
    bool RegisterLocked(void* user, size_t size);
    bool UnregisterLocked(void* user);
    void CountPageTableBookKeepingLocked();
    // The peak as the calling thread sees the bytes in use, after it allocated.
    void NotePeak();
    void* AllocateSystemBlock(size_t size, int align);
    void* MoveSmallBlock(void* ptr, size_t size, int align);

    LowLevelAllocator& m_LowLevel;
    mutable LightweightMutex m_Mutex;
    AllocationPageTable m_PageTable;
    size_t m_PageTableBytesCounted = 0;
    const bool m_KeepsStatistics;
    SmallBlockHeap m_Small;
};
