#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include "Platform/NetKit/NetClock.h"

namespace RakNet
{
// Wrong passwords of a fixed number of IPv4 addresses, for the password lock-out: an address is
// found in constant time (a hash index, at most half full, probed linearly), and the entries are
// kept in the order their last wrong passwords were counted, so that the one quiet longest is at
// hand without a walk over the others.
//
// 24 bytes an entry and 8 of index: 32 bytes an address. The memory is taken when the first
// address is added, so that a peer that never sees a wrong password holds none.
class AddressFailureTable
{
public:
    struct Entry
    {
        Time lastFailure = 0;
        uint32_t count = 0;
        // The table's own: the address, and the entries counted before and after this one.
        uint32_t address = 0;
        uint32_t older = kNoEntry;
        uint32_t newer = kNoEntry;
    };

    explicit AddressFailureTable(uint32_t capacity);

    uint32_t Size() const { return m_Size; }
    bool IsFull() const { return m_Size == m_Capacity; }
    Entry* Find(uint32_t address);
    // A new entry for an address the table does not hold, with no failures and counted last; null
    // when the table is full.
    Entry* Add(uint32_t address);
    // The entry's failure was just counted: it becomes the last in the order.
    void MarkCounted(Entry& entry);
    // The entry counted longest ago, or null when the table is empty.
    Entry* Oldest() { return m_Oldest != kNoEntry ? &m_Entries[m_Oldest] : nullptr; }
    void Remove(uint32_t address);

private:
    static constexpr uint32_t kNoEntry = UINT32_MAX;
    static constexpr uint32_t kEmptySlot = 0; // index slots hold an entry's index + 1

    void Allocate();
    uint32_t HomeSlot(uint32_t address) const;
    // The index slot that names the address, or the empty slot where it would go.
    uint32_t SlotOf(uint32_t address) const;
    void RemoveSlot(uint32_t slot);
    void Unlink(uint32_t index);
    void LinkNewest(uint32_t index);

    uint32_t m_Capacity;
    uint32_t m_SlotMask; // index slots: twice the capacity, a power of two
    uint32_t m_Seed = 0; // varies the hash by table, so addresses cannot be chosen to collide
    std::unique_ptr<Entry[]> m_Entries;
    std::unique_ptr<uint32_t[]> m_Slots;
    uint32_t m_Size = 0;
    uint32_t m_NeverUsed = 0; // entries below it have been used; the free ones are chained
    uint32_t m_Free = kNoEntry; // chained through `newer`
    uint32_t m_Oldest = kNoEntry;
    uint32_t m_Newest = kNoEntry;
};
} // namespace RakNet
