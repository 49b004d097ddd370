/*
 * Serves requests from TLSF pools and turns to single system blocks when no pool can take them.
 * Allocate picks one of two pool lists by rounded size, tries the pools there, then adds a pool or
 * falls back to AllocateLargeBlock. Release finds the owner by searching the pool address ranges
 * first and the large-block records second. The lists and the usage counters are shared by these
 * paths under one mutex when locking is on; nested calls take that mutex again, so it has to be
 * recursive.
 */
#include "Runtime/Core/Foundation/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/Alignment.h"
#include "Runtime/Core/Foundation/Memory/HeapBlockHeader.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include <algorithm>
#include <initializer_list>
#include <new>
#include <ctime>

class DynamicHeapAllocator::OptionalLock
{
public:
    // The choice is kept as a pointer, null for no locking, so the destructor unlocks exactly when
    // the constructor locked.
    OptionalLock(Mutex& mutex, bool lock) : m_Mutex(lock ? &mutex : nullptr)
    {
        if (m_Mutex != nullptr)
            m_Mutex->Lock();
    }
    ~OptionalLock()
    {
        if (m_Mutex != nullptr)
            m_Mutex->Unlock();
    }
    // A copy would unlock the same mutex a second time.
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;

private:
    Mutex* m_Mutex;
};

namespace
{
// The record sits at the start of the pool's system block; TLSF gets the rest.
constexpr size_t kPoolRecordBytes = 64;

// Size classes of the pools: above 32 bytes a request is rounded to 1/32 of its power of two, so
// that freed blocks are reused by similar requests instead of fragmenting the pool.
size_t RoundedRequestSize(size_t size, int align)
{
    size_t rounded = AlignUp(size, static_cast<size_t>(align));
    if (rounded > 32)
    {
        // Above 32 the logarithm is at least 5, so the shift below cannot go negative. For 5000
        // bytes at alignment 16: 5008 after aligning, logarithm 12, step 4096 / 32 = 128, result
        // 5120. A step smaller than the alignment changes nothing, as the value is already a
        // multiple of it.
        const int log2 = 63 - __builtin_clzll(rounded);
        rounded = AlignUp(rounded, size_t(1) << (log2 - 5));
    }
    return rounded;
}

// Runs without the C++ runtime (before main, during exit): no std::this_thread.
void SleepSeconds(double seconds)
{
    timespec duration;
    // Whole seconds and the remainder are split because nanosleep rejects a nanosecond field of a
    // full second or more; 1.5 becomes 1 s and 500000000 ns.
    duration.tv_sec = static_cast<time_t>(seconds);
    duration.tv_nsec = static_cast<long>((seconds - static_cast<double>(duration.tv_sec)) * 1e9);
    nanosleep(&duration, nullptr);
}
}

DynamicHeapAllocator::DynamicHeapAllocator(uint32_t poolBlockSize, size_t sizeThreshold, bool useLocking,
                                           const char* name, LowLevelAllocator& lowLevel)
    : BaseAllocator(name), m_BlockSize(poolBlockSize), m_SizeThreshold(sizeThreshold), m_UseLocking(useLocking),
      m_LowLevel(lowLevel)
{
}

DynamicHeapAllocator::~DynamicHeapAllocator()
{
    MutexGuard guard(m_Mutex);
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        while (!list->IsEmpty())
        {
            Pool* pool = list->Front();
            // The pool record lies inside the memory being freed, so it has to leave the list
            // first. Blocks still live in the pool go with it.
            Unlink(pool);
            m_LowLevel.Free(pool->memory, pool->size);
        }
    }
    // Large blocks still live at this point belong to code that outlived the heap; their records
    // go, the blocks themselves are left to their holders.
    while (m_LargeBlocks != nullptr)
    {
        LargeBlock* record = m_LargeBlocks;
        m_LargeBlocks = record->next;
        m_LowLevel.Free(record, sizeof(LargeBlock));
    }
}

void DynamicHeapAllocator::Unlink(Pool* pool)
{
    pool->previous->next = pool->next;
    pool->next->previous = pool->previous;
    // Linking the pool to itself makes a repeated Unlink harmless and leaves no pointer into the
    // old list.
    pool->next = pool->previous = pool;
}

void DynamicHeapAllocator::PushFront(PoolList& list, Pool* pool)
{
    pool->next = list.sentinel.next;
    pool->previous = &list.sentinel;
    list.sentinel.next->previous = pool;
    list.sentinel.next = pool;
}

void* DynamicHeapAllocator::AllocateFromPool(Pool* pool, size_t rounded, int align)
{
    void* ptr = TlsfAllocateAligned(pool->tlsf, static_cast<size_t>(align), rounded);
    if (ptr != nullptr)
    {
        // Counts the size TLSF really gave, which can exceed the request; ReleasePoolBlock
        // subtracts the same measure. The allocator-wide block count is left to Allocate, which
        // raises it once for pool and large blocks alike.
        AddBytesInUse(static_cast<int64_t>(TlsfBlockSize(ptr)));
        ++pool->liveBlocks;
    }
    return ptr;
}

DynamicHeapAllocator::Pool* DynamicHeapAllocator::CreatePool(PoolList& list, size_t size)
{
    // Taken even when locking is off, because Contains and GetPtrSize walk the pool lists under
    // this mutex when called from other threads.
    MutexGuard guard(m_Mutex);
    size_t request = m_BlockSize;
    char* memory = nullptr;
    while (true)
    {
        memory = static_cast<char*>(m_LowLevel.Malloc(request));
        // Halves the request after each failure while the result stays above twice the wanted
        // size. With 1 MB pools and a 100 KB request it tries 1 MB, 512 KB and 256 KB, then gives
        // up, as 128 KB is not above 200 KB.
        if (memory != nullptr || request / 2 <= 2 * size)
            break;
        request /= 2;
    }
    if (memory == nullptr)
        return nullptr;
    TlsfHandle tlsf = TlsfCreate(memory + kPoolRecordBytes, request - kPoolRecordBytes);
    if (tlsf == nullptr)
    {
        m_LowLevel.Free(memory, request);
        return nullptr;
    }
    static_assert(sizeof(Pool) <= kPoolRecordBytes, "pool record must fit its reserved space");
    // The narrowing is lossless: the request starts from the 32-bit m_BlockSize and only shrinks.
    // The actual size is stored since FindPool's range test and the final Free depend on it, and
    // pools may differ in size.
    Pool* pool = new (memory) Pool{nullptr, nullptr, tlsf, memory, static_cast<uint32_t>(request), 0};
    AddReserved(static_cast<int64_t>(request));
    PushFront(list, pool);
    return pool;
}

void* DynamicHeapAllocator::AllocateLargeBlock(size_t size, int align)
{
    // Room for the header and the worst padding: 1000000 bytes at alignment 16 need 1000000 + 15 +
    // 8 = 1000023.
    const size_t systemSize = HeapBlockHeader::SystemSizeFor(size, align);
    void* raw = nullptr;
    // If the sum above wrapped round, systemSize is below size and the loop is skipped, so the
    // request fails without asking the system. Otherwise up to five attempts are made, with pauses
    // of 0.05, 0.1, 0.15 and 0.2 s between them, half a second in total. The caller's lock stays
    // held meanwhile.
    for (int attempt = 1; systemSize >= size; ++attempt)
    {
        raw = m_LowLevel.Malloc(systemSize);
        if (raw != nullptr)
            break;
        if (attempt == 5)
            break;
        PrintfConsole("DynamicHeapAllocator allocation probe %d failed - Could not get memory for large allocation %llu.\n",
                      attempt, static_cast<unsigned long long>(size));
        SleepSeconds(attempt * 0.05);
    }
    // The list record is a system allocation of its own; if it cannot be had, the block is given
    // back and the whole request fails.
    LargeBlock* record = raw != nullptr ? static_cast<LargeBlock*>(m_LowLevel.Malloc(sizeof(LargeBlock))) : nullptr;
    if (record == nullptr)
    {
        if (raw != nullptr)
            m_LowLevel.Free(raw, systemSize);
        PrintfConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation %llu!\n",
                      static_cast<unsigned long long>(size));
        return nullptr;
    }
    // The header lets RequestedSize work from the user pointer alone, without a list search.
    void* user = HeapBlockHeader::Write(raw, size, align);
    *record = LargeBlock{m_LargeBlocks, raw, user, systemSize, size};
    m_LargeBlocks = record;
    // Reserved and in-use bytes grow by the requested size, and the header and padding room (23
    // bytes in the example above) counts as bookkeeping. TryDeallocate must reverse exactly these
    // three amounts.
    AddReserved(static_cast<int64_t>(size));
    AddBytesInUse(static_cast<int64_t>(size));
    AddBookKeeping(static_cast<int64_t>(systemSize - size));
    return user;
}

void* DynamicHeapAllocator::Allocate(size_t size, int align)
{
    OptionalLock lock(m_Mutex, m_UseLocking);
    const size_t rounded = RoundedRequestSize(size, align);
    PoolList& list = rounded < m_SizeThreshold ? m_SmallPools : m_LargePools;

    void* ptr = nullptr;
    // With 1 MB pools, a request below 256 KB may search the whole list and then add a pool; from
    // there to below 512 KB it tries the front pool, then a new one; from 512 KB to below 1 MB it
    // tries the front pool, then a large block. Bigger requests go straight to a large block.
    if (size < m_BlockSize && !list.IsEmpty())
        ptr = AllocateFromPool(list.Front(), rounded, align);
    if (ptr == nullptr && size < m_BlockSize / 4)
    {
        // The pool that succeeds moves to the front, where the next request looks first. Relinking
        // it inside the walk is fine because the loop ends at once.
        for (Pool* pool = list.Back(); pool != &list.sentinel; pool = pool->previous)
        {
            ptr = AllocateFromPool(pool, rounded, align);
            if (ptr != nullptr)
            {
                MutexGuard guard(m_Mutex);
                Unlink(pool);
                PushFront(list, pool);
                break;
            }
        }
    }
    if (ptr == nullptr && 2 * size < m_BlockSize)
    {
        if (Pool* pool = CreatePool(list, size))
            ptr = AllocateFromPool(pool, rounded, align);
    }
    if (ptr == nullptr)
        ptr = AllocateLargeBlock(size, align);
    if (ptr != nullptr)
        AddLiveBlocks(1);
    return ptr;
}

DynamicHeapAllocator::Pool* DynamicHeapAllocator::FindPool(const void* ptr) const
{
    const char* address = static_cast<const char*>(ptr);
    // Any address inside a pool's system block matches, not just the start of a live block,
    // whereas FindLargeBlock accepts only the exact user pointer.
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = list->sentinel.next; pool != &list->sentinel; pool = pool->next)
            if (address >= pool->memory && address < pool->memory + pool->size)
                return pool;
    return nullptr;
}

const DynamicHeapAllocator::LargeBlock* DynamicHeapAllocator::FindLargeBlock(const void* ptr) const
{
    for (const LargeBlock* record = m_LargeBlocks; record != nullptr; record = record->next)
        if (record->user == ptr)
            return record;
    return nullptr;
}

void DynamicHeapAllocator::ReleasePoolBlock(Pool* pool, void* ptr)
{
    // The size must be read before TlsfFree, which may merge the block with free neighbours.
    AddBytesInUse(-static_cast<int64_t>(TlsfBlockSize(ptr)));
    AddLiveBlocks(-1);
    --pool->liveBlocks;
    TlsfFree(pool->tlsf, ptr);
    if (pool->liveBlocks == 0)
    {
        MutexGuard guard(m_Mutex);
        // The record is read and unlinked before the Free, which releases the record along with
        // the pool; the pool must not be touched afterwards.
        Unlink(pool);
        AddReserved(-static_cast<int64_t>(pool->size));
        m_LowLevel.Free(pool->memory, pool->size);
    }
}

bool DynamicHeapAllocator::TryDeallocate(void* ptr)
{
    if (ptr == nullptr)
        return true;
    OptionalLock lock(m_Mutex, m_UseLocking);
    if (Pool* pool = FindPool(ptr))
    {
        ReleasePoolBlock(pool, ptr);
        return true;
    }
    // Walking the links rather than the records lets the head and a middle record be removed by
    // the same assignment.
    for (LargeBlock** link = &m_LargeBlocks; *link != nullptr; link = &(*link)->next)
    {
        LargeBlock* record = *link;
        if (record->user != ptr)
            continue;
        AddReserved(-static_cast<int64_t>(record->size));
        AddBytesInUse(-static_cast<int64_t>(record->size));
        AddBookKeeping(-static_cast<int64_t>(record->systemSize - record->size));
        AddLiveBlocks(-1);
        *link = record->next;
        m_LowLevel.Free(record->systemBlock, record->systemSize);
        m_LowLevel.Free(record, sizeof(LargeBlock));
        return true;
    }
    return false;
}

bool DynamicHeapAllocator::Contains(const void* ptr) const
{
    // With locking off, queries from other threads still lock, while the main thread goes without.
    OptionalLock lock(m_Mutex, m_UseLocking || !CurrentThreadIsMainThread());
    return FindPool(ptr) != nullptr || FindLargeBlock(ptr) != nullptr;
}

size_t DynamicHeapAllocator::GetPtrSize(const void* ptr) const
{
    OptionalLock lock(m_Mutex, m_UseLocking || !CurrentThreadIsMainThread());
    // A pool block has no HeapBlockHeader, so the pool test must come first. The pointer must be a
    // live block of this heap: anything outside the pools is read as if a header preceded it.
    if (FindPool(ptr) != nullptr)
        return TlsfBlockSize(ptr);
    return HeapBlockHeader::RequestedSize(ptr);
}

void* DynamicHeapAllocator::Reallocate(void* ptr, size_t size, int align)
{
    if (ptr == nullptr)
        return Allocate(size, align);
    if (size == 0)
    {
        Deallocate(ptr);
        return nullptr;
    }
    OptionalLock lock(m_Mutex, m_UseLocking);
    size_t oldSize;
    if (Pool* pool = FindPool(ptr))
    {
        oldSize = TlsfBlockSize(ptr);
        // TLSF may resize in place or move within the same pool; the block count stays unchanged
        // either way. On failure the old block remains valid and is copied below.
        void* resized = TlsfReallocateAligned(pool->tlsf, ptr, static_cast<size_t>(align),
                                              AlignUp(size, static_cast<size_t>(align)));
        if (resized != nullptr)
        {
            AddBytesInUse(static_cast<int64_t>(TlsfBlockSize(resized)));
            AddBytesInUse(-static_cast<int64_t>(oldSize));
            return resized;
        }
    }
    else
    {
        oldSize = HeapBlockHeader::RequestedSize(ptr);
    }
    // Large blocks come here whatever the new size, so even shrinking one moves it, possibly into
    // a pool.
    return MoveToNewBlock(ptr, oldSize, size, align);
}

bool DynamicHeapAllocator::CheckIntegrity()
{
    MutexGuard guard(m_Mutex);
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        for (Pool* pool = list->sentinel.next; pool != &list->sentinel; pool = pool->next)
        {
            if (TlsfCheck(pool->tlsf) != 0)
                ErrorString("DynamicHeapAllocator: a pool failed its consistency check");
            // The walk visits every block, so a corrupted size chain faults here rather than later.
            int usedBlocks = 0;
            // The callback adds 1 for each used block and 0 for each free one; the total has to
            // match the count kept by AllocateFromPool and ReleasePoolBlock.
            TlsfWalkPool(pool->tlsf, [](void*, size_t, bool used, void* count) { *static_cast<int*>(count) += used; },
                         &usedBlocks);
            if (usedBlocks != static_cast<int>(pool->liveBlocks))
                ErrorString("DynamicHeapAllocator: a pool's live-block count disagrees with its blocks");
        }
    }
    return true;
}

int DynamicHeapAllocator::GetPoolCount() const
{
    OptionalLock lock(m_Mutex, true);
    int count = 0;
    for (const PoolList* list : {&m_SmallPools, &m_LargePools})
        for (Pool* pool = list->sentinel.next; pool != &list->sentinel; pool = pool->next)
            ++count;
    return count;
}

int DynamicHeapAllocator::GetLargeBlockCount() const
{
    OptionalLock lock(m_Mutex, true);
    int count = 0;
    for (const LargeBlock* record = m_LargeBlocks; record != nullptr; record = record->next)
        ++count;
    return count;
}
