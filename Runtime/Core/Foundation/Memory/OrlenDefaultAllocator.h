#pragma once
#include "Runtime/Core/Foundation/Memory/AllocationPageTable.h"
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Foundation/Threads/LightweightMutex.h"

// The general heap: one system block per request with a header in front (HeapBlockHeader.h), and
// a page table so that Contains answers in constant time whether a pointer is one of its blocks.
// One mutex guards the statistics and the page table. Allocations and releases hold it for a few
// dozen instructions (blocks come from and go back to the system outside it), so a lightweight
// one serves; waiters on a reallocation, which holds it across the system's realloc, sleep.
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

    LowLevelAllocator& m_LowLevel;
    mutable LightweightMutex m_Mutex;
    AllocationPageTable m_PageTable;
    size_t m_PageTableBytesCounted = 0;
    const bool m_KeepsStatistics;
};
