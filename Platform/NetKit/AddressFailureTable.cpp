#include "Platform/NetKit/AddressFailureTable.h"
#include <bit>
#include <random>

namespace RakNet
{
namespace
{
// MurmurHash3's finaliser: every bit of the address moves every bit of the slot, so that the
// addresses of one network, which differ in a few bits only, spread over the whole index.
uint32_t Mix(uint32_t value)
{
    value ^= value >> 16;
    value *= 0x85EBCA6Bu;
    value ^= value >> 13;
    value *= 0xC2B2AE35u;
    value ^= value >> 16;
    return value;
}
} // namespace

static_assert(sizeof(AddressFailureTable::Entry) == 24, "the entry's size is stated in the table's header");

AddressFailureTable::AddressFailureTable(uint32_t capacity)
    : m_Capacity(capacity), m_SlotMask(std::bit_ceil(2 * capacity) - 1)
{
}

void AddressFailureTable::Allocate()
{
    m_Entries = std::make_unique<Entry[]>(m_Capacity);
    m_Slots = std::make_unique<uint32_t[]>(size_t(m_SlotMask) + 1);
    m_Seed = std::random_device()();
}

uint32_t AddressFailureTable::HomeSlot(uint32_t address) const { return Mix(address ^ m_Seed) & m_SlotMask; }

uint32_t AddressFailureTable::SlotOf(uint32_t address) const
{
    uint32_t slot = HomeSlot(address);
    while (m_Slots[slot] != kEmptySlot && m_Entries[m_Slots[slot] - 1].address != address)
        slot = (slot + 1) & m_SlotMask;
    return slot;
}

AddressFailureTable::Entry* AddressFailureTable::Find(uint32_t address)
{
    if (m_Slots == nullptr)
        return nullptr;
    const uint32_t slot = m_Slots[SlotOf(address)];
    return slot != kEmptySlot ? &m_Entries[slot - 1] : nullptr;
}

AddressFailureTable::Entry* AddressFailureTable::Add(uint32_t address)
{
    if (IsFull())
        return nullptr;
    if (m_Slots == nullptr)
        Allocate();
    uint32_t index = m_Free;
    if (index != kNoEntry)
        m_Free = m_Entries[index].newer;
    else
        index = m_NeverUsed++;
    m_Entries[index] = Entry{};
    m_Entries[index].address = address;
    m_Slots[SlotOf(address)] = index + 1;
    LinkNewest(index);
    ++m_Size;
    return &m_Entries[index];
}

void AddressFailureTable::MarkCounted(Entry& entry)
{
    const uint32_t index = uint32_t(&entry - m_Entries.get());
    if (index == m_Newest)
        return;
    Unlink(index);
    LinkNewest(index);
}

void AddressFailureTable::Remove(uint32_t address)
{
    if (m_Slots == nullptr)
        return;
    const uint32_t slot = SlotOf(address);
    if (m_Slots[slot] == kEmptySlot)
        return;
    const uint32_t index = m_Slots[slot] - 1;
    RemoveSlot(slot);
    Unlink(index);
    m_Entries[index].newer = m_Free;
    m_Free = index;
    --m_Size;
}

// Linear probing's deletion without markers: each later slot of the run moves into the hole when
// the hole lies between its home slot and it, so that every address stays reachable from its home.
void AddressFailureTable::RemoveSlot(uint32_t slot)
{
    uint32_t hole = slot;
    for (uint32_t next = (slot + 1) & m_SlotMask; m_Slots[next] != kEmptySlot; next = (next + 1) & m_SlotMask)
    {
        const uint32_t home = HomeSlot(m_Entries[m_Slots[next] - 1].address);
        if (((next - home) & m_SlotMask) >= ((next - hole) & m_SlotMask))
        {
            m_Slots[hole] = m_Slots[next];
            hole = next;
        }
    }
    m_Slots[hole] = kEmptySlot;
}

void AddressFailureTable::Unlink(uint32_t index)
{
    const Entry& entry = m_Entries[index];
    (entry.older != kNoEntry ? m_Entries[entry.older].newer : m_Oldest) = entry.newer;
    (entry.newer != kNoEntry ? m_Entries[entry.newer].older : m_Newest) = entry.older;
}

void AddressFailureTable::LinkNewest(uint32_t index)
{
    Entry& entry = m_Entries[index];
    entry.older = m_Newest;
    entry.newer = kNoEntry;
    (m_Newest != kNoEntry ? m_Entries[m_Newest].newer : m_Oldest) = index;
    m_Newest = index;
}
} // namespace RakNet
