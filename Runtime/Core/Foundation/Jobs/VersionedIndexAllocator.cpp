/*
 * Keeps live entries and a linked free list in one array, so allocating and freeing need no
 * search. Allocate takes the list's head, appending an entry when the list has run out, and
 * freeing makes the index the new head. A free entry keeps its version for the next Allocate to
 * raise.
 */
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

VersionedIndexAllocator::VersionedIndexAllocator(MemoryLabel label) : m_Entries(label), m_FirstFree(1)
{
    m_Entries.push_back(kIndexMask);
}

VersionedIndexAllocator::~VersionedIndexAllocator()
{
    m_Entries.clear_dealloc();
    m_FirstFree = static_cast<uint32_t>(-1);
}

uint32_t VersionedIndexAllocator::Allocate()
{
    const uint32_t count = GetEntryCount();
    // The list ends at the index one past the array, so a head equal to count means no freed entry
    // is left.
    if (m_FirstFree == count)
    {
        // A further entry's index would no longer fit the 24 index bits and would run into the
        // version byte, handing out handles that alias older ones.
        if (count >= kMaximumEntryCount)
        {
            ErrorString(Format("VersionedIndexAllocator is full: all %u indices are in use", kMaximumEntryCount - 1));
            return 0;
        }
        m_Entries.push_back(count + 1);
    }

    const uint32_t index = m_FirstFree;
    const uint32_t entry = m_Entries[index];
    m_FirstFree = IndexOf(entry);
    // The first use of index 1 gives handle 0x01000001. The version wraps from 255 to 0, so an
    // index's handles repeat after 256 allocations.
    const uint32_t version = ((entry >> kIndexBits) + 1) & 0xFF;
    const uint32_t handle = index | version << kIndexBits;
    m_Entries[index] = handle;
    return handle;
}

uint32_t VersionedIndexAllocator::AllocateIndex() { return IndexOf(Allocate()); }

void VersionedIndexAllocator::Free(uint32_t handle) { FreeIndex(IndexOf(handle)); }

void VersionedIndexAllocator::FreeIndex(uint32_t index)
{
    DebugAssert(IsIndexLive(index));
    m_Entries[index] = VersionBitsOf(m_Entries[index]) | m_FirstFree;
    m_FirstFree = index;
}

void VersionedIndexAllocator::FreeAll()
{
    const uint32_t count = GetEntryCount();
    for (uint32_t index = 1; index < count; ++index)
    {
        if (IsIndexLive(index))
            FreeIndex(index);
    }
}

bool VersionedIndexAllocator::IsValid(uint32_t handle) const
{
    const uint32_t index = IndexOf(handle);
    return index != 0 && index < GetEntryCount() && m_Entries[index] == handle;
}

bool VersionedIndexAllocator::IsIndexLive(uint32_t index) const
{
    // A free entry links to another index or to the end, not to itself.
    return index != 0 && index < GetEntryCount() && IndexOf(m_Entries[index]) == index;
}
