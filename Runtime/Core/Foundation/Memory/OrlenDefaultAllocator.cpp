/*
 * Splits requests between the small-block heap and single system blocks, and finds out again on
 * release which of the two a pointer came from. Release, reallocation and ownership tests ask the
 * small heap first, without the mutex; what it does not claim goes to the page table. A system
 * block gets its header before it is registered, and leaves the table before its memory goes back.
 * The base class counters cover system blocks alone, so the size and count getters add the small
 * heap's usage.
 */
#include "Runtime/Core/Foundation/Memory/OrlenDefaultAllocator.h"
#include "Runtime/Core/Foundation/Memory/HeapBlockHeader.h"
#include <algorithm>
#include <cstring>

OrlenDefaultAllocator::OrlenDefaultAllocator(const char* name, LowLevelAllocator& lowLevel)
    : OrlenDefaultAllocator(name, lowLevel, true)
{
}

// With keepsStatistics false the small heap is still constructed, but Allocate never turns to it,
// so its ownership tests find nothing and its usage stays zero.
OrlenDefaultAllocator::OrlenDefaultAllocator(const char* name, LowLevelAllocator& lowLevel, bool keepsStatistics)
    : BaseAllocator(name), m_LowLevel(lowLevel), m_PageTable(lowLevel), m_KeepsStatistics(keepsStatistics), m_Small(lowLevel)
{
}

// The page table's own tables count as bookkeeping as they come and go.
void OrlenDefaultAllocator::CountPageTableBookKeepingLocked()
{
    const size_t tableBytes = m_PageTable.GetBookKeepingBytes();
    // The change is signed because the tables can shrink: from 8192 counted bytes to 4096 it adds
    // -4096.
    AddBookKeeping(static_cast<int64_t>(tableBytes) - static_cast<int64_t>(m_PageTableBytesCounted));
    m_PageTableBytesCounted = tableBytes;
}

bool OrlenDefaultAllocator::RegisterLocked(void* user, size_t size)
{
    // The table comes first, so a failure leaves no statistic to take back.
    if (!m_PageTable.Set(user))
        return false;
    if (m_KeepsStatistics)
    {
        RegisterBlock(size, kBookKeepingPerBlock, size + kBookKeepingPerBlock);
        CountPageTableBookKeepingLocked();
    }
    return true;
}

bool OrlenDefaultAllocator::UnregisterLocked(void* user)
{
    if (!m_PageTable.Clear(user))
        return false;
    if (m_KeepsStatistics)
    {
        // The header is read only once the table has confirmed the pointer, and before the caller
        // frees the block.
        const size_t size = HeapBlockHeader::RequestedSize(user);
        UnregisterBlock(size, kBookKeepingPerBlock, size + kBookKeepingPerBlock);
        CountPageTableBookKeepingLocked();
    }
    return true;
}

void* OrlenDefaultAllocator::Allocate(size_t size, int align)
{
    // Without statistics (the new/delete heap) every block is the system's, as its users expect.
    if (m_KeepsStatistics && m_Small.Serves(size, align))
    {
        if (void* block = m_Small.Allocate(size, BytesInUseCounter(), PeakBytesInUseCounter()))
            return block;
    }
    void* block = AllocateSystemBlock(size, align);
    if (block != nullptr && m_KeepsStatistics)
        NotePeak();
    return block;
}

void* OrlenDefaultAllocator::AllocateSystemBlock(size_t size, int align)
{
    const size_t systemSize = HeapBlockHeader::SystemSizeFor(size, align);
    if (systemSize < size)
        return nullptr; // the request wraps the address space
    void* raw = m_LowLevel.Malloc(systemSize);
    if (raw == nullptr)
        return nullptr;
    void* user = HeapBlockHeader::Write(raw, size, align);
    bool registered;
    {
        LightweightMutexGuard guard(m_Mutex);
        registered = RegisterLocked(user, size);
    }
    if (!registered)
    {
        m_LowLevel.Free(raw, systemSize);
        return nullptr;
    }
    return user;
}

void OrlenDefaultAllocator::NotePeak()
{
    // Counts this thread's small blocks and those of ended or ending threads. Other live threads'
    // are left out, since summing them would take the small heap's mutex.
    RaisePeak(PeakBytesInUseCounter(), BytesInUseCounter().load(std::memory_order_relaxed) + static_cast<uint64_t>(m_Small.BytesSeenByThisThread()));
}

void OrlenDefaultAllocator::Deallocate(void* ptr)
{
    if (ptr == nullptr || m_Small.TryRelease(ptr))
        return;
    if (m_Small.InSpan(ptr))
        return; // a small block released before: its place is no system block
    {
        LightweightMutexGuard guard(m_Mutex);
        UnregisterLocked(ptr);
    }
    // Freed only after unregistering: the system may hand the address to another thread at once,
    // and a late Clear would erase that thread's entry.
    m_LowLevel.Free(HeapBlockHeader::SystemBlock(ptr), 0);
}

bool OrlenDefaultAllocator::TryDeallocate(void* ptr)
{
    if (ptr == nullptr || m_Small.TryRelease(ptr))
        return true;
    if (m_Small.InSpan(ptr))
        return false; // released before
    {
        // Ownership test and unregistration in one locked step, so two threads cannot both claim it.
        LightweightMutexGuard guard(m_Mutex);
        if (!UnregisterLocked(ptr))
            return false;
    }
    m_LowLevel.Free(HeapBlockHeader::SystemBlock(ptr), 0);
    return true;
}

void* OrlenDefaultAllocator::Reallocate(void* ptr, size_t size, int align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    if (m_Small.OwnsLiveBlock(ptr))
    {
        // A resize stays in place only within its size class. Requests of 9 to 24 bytes share the
        // 32-byte slot, so 20 to 24 stays while 20 to 25 or 20 to 8 moves. Slots promise no
        // alignment above 16.
        if (align <= 16 && m_Small.Resize(ptr, size))
        {
            NotePeak();
            return ptr;
        }
        return MoveSmallBlock(ptr, size, align);
    }
    // A system block stays one even when it shrinks to a size the small heap would serve.
    const size_t systemSize = HeapBlockHeader::SystemSizeFor(size, align);
    if (systemSize < size)
        return nullptr;

    // Held across the system's realloc: once that gives up the old address, another thread may
    // receive it, and must not register it before the Clear below.
    LightweightMutexGuard guard(m_Mutex);
    // Read now, because the old header may be gone after the realloc.
    const size_t oldSize = HeapBlockHeader::RequestedSize(ptr);
    const size_t oldPadding = HeapBlockHeader::Padding(ptr);
    void* oldRaw = HeapBlockHeader::SystemBlock(ptr);
    void* raw = m_LowLevel.Realloc(oldRaw, systemSize, 0);
    if (raw == nullptr)
        return nullptr; // the old block is untouched and stays registered
    // Must precede the new registration, which may be for the same address.
    m_PageTable.Clear(ptr);
    if (m_KeepsStatistics)
        UnregisterBlock(oldSize, kBookKeepingPerBlock, oldSize + kBookKeepingPerBlock);

    unsigned char* bytes = static_cast<unsigned char*>(raw);
    // Padding depends on the raw address, while realloc keeps the data at its old offset. With
    // padding going from 8 to 40, data moves from raw + 16 to raw + 48. This comes before the
    // header is written, which could otherwise overwrite data not yet moved.
    const size_t newPadding = HeapBlockHeader::PaddingFor(raw, align);
    if (newPadding != oldPadding)
        memmove(bytes + newPadding + HeapBlockHeader::kHeaderSize, bytes + oldPadding + HeapBlockHeader::kHeaderSize,
                std::min(oldSize, size));
    void* user = HeapBlockHeader::Write(raw, size, align);
    if (!RegisterLocked(user, size))
    {
        // The page table could not grow: the data moved but can no longer be owned. Give it back
        // rather than hand out a block nobody could release.
        m_LowLevel.Free(raw, systemSize);
        return nullptr;
    }
    return user;
}

void* OrlenDefaultAllocator::MoveSmallBlock(void* ptr, size_t size, int align)
{
    void* moved = Allocate(size, align);
    if (moved == nullptr)
        return nullptr; // the old block stays
    memcpy(moved, ptr, std::min(size, HeapBlockHeader::RequestedSize(ptr)));
    // Released last, since the copy reads both its bytes and its header.
    m_Small.TryRelease(ptr);
    return moved;
}

bool OrlenDefaultAllocator::Contains(const void* ptr) const
{
    if (m_Small.OwnsLiveBlock(ptr))
        return true;
    LightweightMutexGuard guard(m_Mutex);
    return m_PageTable.Contains(ptr);
}

size_t OrlenDefaultAllocator::GetAllocatedMemorySize() const
{
    // One thread's count can be negative: if A allocates 100 bytes and B releases them, A holds
    // +100 and B -100. Only the sum is meaningful.
    return BaseAllocator::GetAllocatedMemorySize() + static_cast<size_t>(m_Small.TotalUsage().bytes);
}

size_t OrlenDefaultAllocator::GetReservedMemorySize() const
{
    const SmallBlockHeap::Usage small = m_Small.TotalUsage();
    // Three small blocks of 100 bytes in total add 100 + 3 * 23 = 169.
    return BaseAllocator::GetReservedMemorySize() + static_cast<size_t>(small.bytes + small.blocks * int64_t(kBookKeepingPerBlock));
}

size_t OrlenDefaultAllocator::GetBookKeepingMemorySize() const
{
    return BaseAllocator::GetBookKeepingMemorySize() + static_cast<size_t>(m_Small.TotalUsage().blocks * int64_t(kBookKeepingPerBlock));
}

int OrlenDefaultAllocator::GetNumberOfAllocations() const
{
    return BaseAllocator::GetNumberOfAllocations() + static_cast<int>(m_Small.TotalUsage().blocks);
}

size_t OrlenDefaultAllocator::GetPeakAllocatedMemorySize() const
{
    // Each thread records the peak it sees; what is in use now is never above the peak.
    return std::max(BaseAllocator::GetPeakAllocatedMemorySize(), GetAllocatedMemorySize());
}

// Gives the requested size, not the slot's: 20 for a 20-byte request in a 32-byte slot. The
// pointer must be a live block, as nothing here checks it.
size_t OrlenDefaultAllocator::GetPtrSize(const void* ptr) const { return HeapBlockHeader::RequestedSize(ptr); }
