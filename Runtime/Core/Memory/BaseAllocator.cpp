/*
 * Holds what allocators share: a number for each instance, an ownership-checked release, and the
 * usage counters that are updated as blocks come and go.
 */
#include "Runtime/Core/Memory/BaseAllocator.h"

namespace
{
std::atomic<int> s_NextAllocatorIdentifier{1};
}

// fetch_add returns the old value, so the first allocator gets 1. Relaxed order is enough, as the
// number only has to be unique.
BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_Identifier(s_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed))
{
}

bool BaseAllocator::TryDeallocate(void* ptr)
{
    if (!Contains(ptr))
        return false;
    Deallocate(ptr);
    return true;
}

// Going from 100 to 150 bytes lifts a peak of 120 to 150; going back to 100 leaves it at 150.
void BaseAllocator::AddBytesInUse(int64_t delta)
{
    Add(m_BytesInUse, delta);
    const uint64_t inUse = m_BytesInUse.load(std::memory_order_relaxed);
    if (inUse > m_PeakBytesInUse.load(std::memory_order_relaxed))
        m_PeakBytesInUse.store(inUse, std::memory_order_relaxed);
}

void BaseAllocator::RegisterBlock(size_t bytesInUse, size_t bookKeeping, size_t reserved)
{
    AddBytesInUse(static_cast<int64_t>(bytesInUse));
    AddBookKeeping(static_cast<int64_t>(bookKeeping));
    AddReserved(static_cast<int64_t>(reserved));
    AddLiveBlocks(1);
}

// Takes the same three sizes that RegisterBlock was given, or the counters drift.
void BaseAllocator::UnregisterBlock(size_t bytesInUse, size_t bookKeeping, size_t reserved)
{
    AddBytesInUse(-static_cast<int64_t>(bytesInUse));
    AddBookKeeping(-static_cast<int64_t>(bookKeeping));
    AddReserved(-static_cast<int64_t>(reserved));
    AddLiveBlocks(-1);
}
