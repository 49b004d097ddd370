#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// Hands out small integer handles that can be checked for staleness: a handle is a 24-bit index
// with an 8-bit version above it, and freeing and reusing an index bumps its version. A live
// entry holds its own handle; a free entry holds the index of the next free entry. Entry 0 is
// reserved, so handle 0 is never valid. Not locked: the owner serialises access.
class VersionedIndexAllocator
{
public:
    static constexpr uint32_t kIndexBits = 24;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    // Index kIndexMask is the "none" mark held by entry 0, so the highest usable index is one below.
    static constexpr uint32_t kMaximumEntryCount = kIndexMask;

    explicit VersionedIndexAllocator(MemoryLabel label);
    ~VersionedIndexAllocator();
    VersionedIndexAllocator(const VersionedIndexAllocator&) = delete;
    VersionedIndexAllocator& operator=(const VersionedIndexAllocator&) = delete;

    // index | version << 24, or 0 when every index is in use (logged as an error).
    uint32_t Allocate();
    // Allocate without the version byte; 0 when full.
    uint32_t AllocateIndex();
    // Only a live handle or index may be freed (IsValid tells).
    void Free(uint32_t handle);
    void FreeIndex(uint32_t index);
    void FreeAll();

    bool IsValid(uint32_t handle) const;
    bool IsIndexLive(uint32_t index) const;

    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_Entries.size()); }

private:
    static uint32_t IndexOf(uint32_t entry) { return entry & kIndexMask; }
    static uint32_t VersionBitsOf(uint32_t entry) { return entry & ~kIndexMask; }

    dynamic_array<uint32_t> m_Entries;
    uint32_t m_FirstFree;
};
