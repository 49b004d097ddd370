#include "Runtime/Core/Foundation/Memory/AllocationPageTable.h"
#include "Runtime/Core/Foundation/Memory/LowLevelAllocator.h"

namespace
{
struct LevelShape
{
    int shift;
    int bits;
};
// Table levels 0-6; level 7 is the leaf (address bits 4-12).
constexpr LevelShape kLevels[AllocationPageTable::kLevelCount - 1] = {
    {56, 8}, {48, 8}, {40, 8}, {32, 8}, {25, 7}, {18, 7}, {13, 5},
};
constexpr int kLeafLevel = AllocationPageTable::kLevelCount - 1;
constexpr int kLeafWords = 16;

inline size_t EntryIndex(uintptr_t address, int level)
{
    return (address >> kLevels[level].shift) & ((uintptr_t(1) << kLevels[level].bits) - 1);
}
}

// Tables and leaves share a count word in front: the number of set bits for a leaf (so an empty
// leaf can go back), unused for tables.
struct AllocationPageTable::Table
{
    uint64_t count;
    // Followed by the entries: child pointers for a table, kLeafWords bit words for a leaf.
    Table** Children() { return reinterpret_cast<Table**>(this + 1); }
    Table* const* Children() const { return reinterpret_cast<Table* const*>(this + 1); }
    uint32_t* Words() { return reinterpret_cast<uint32_t*>(this + 1); }
    const uint32_t* Words() const { return reinterpret_cast<const uint32_t*>(this + 1); }
};

namespace
{
inline size_t TableBytes(int level)
{
    if (level == kLeafLevel)
        return sizeof(uint64_t) + kLeafWords * sizeof(uint32_t);
    return sizeof(uint64_t) + (size_t(1) << kLevels[level].bits) * sizeof(void*);
}
}

AllocationPageTable::~AllocationPageTable()
{
    // The spare leaves are part of the tree: they go with it.
    if (m_Root != nullptr)
        FreeTable(m_Root, 0);
}

AllocationPageTable::Table* AllocationPageTable::DetachSpareLeaf(int index)
{
    const SpareLeaf spare = m_SpareLeaves[index];
    m_SpareLeaves[index] = m_SpareLeaves[--m_SpareLeafCount];
    UnlinkLeaf(spare.address);
    return spare.leaf;
}

// Takes the leaf of the address out of its parent table and out of the cache of last used leaves.
void AllocationPageTable::UnlinkLeaf(uintptr_t address)
{
    Table* parent = m_Root;
    for (int level = 0; level < kLeafLevel - 1; ++level)
        parent = parent->Children()[EntryIndex(address, level)];
    parent->Children()[EntryIndex(address, kLeafLevel - 1)] = nullptr;
    ForgetLeaf(address);
}

// A spare leaf back in use where it already is.
void AllocationPageTable::ReviveSpareLeaf(Table* leaf)
{
    for (int i = 0; i < m_SpareLeafCount; ++i)
        if (m_SpareLeaves[i].leaf == leaf)
        {
            m_SpareLeaves[i] = m_SpareLeaves[--m_SpareLeafCount];
            break;
        }
    m_BookKeepingBytes += TableBytes(kLeafLevel);
}

void AllocationPageTable::FreeTable(Table* table, int level)
{
    if (level < kLeafLevel)
    {
        const size_t entries = size_t(1) << kLevels[level].bits;
        for (size_t i = 0; i < entries; ++i)
            if (table->Children()[i] != nullptr)
                FreeTable(table->Children()[i], level + 1);
    }
    m_LowLevel.Free(table, TableBytes(level));
}

AllocationPageTable::Table* AllocationPageTable::Child(Table* table, int level, uintptr_t address, bool create)
{
    Table*& slot = table->Children()[EntryIndex(address, level)];
    if (slot == nullptr && create)
    {
        const size_t bytes = TableBytes(level + 1);
        if (level + 1 == kLeafLevel && m_SpareLeafCount > 0)
            slot = DetachSpareLeaf(m_SpareLeafCount - 1); // all zero: its last bit was cleared
        else
            slot = static_cast<Table*>(m_LowLevel.Calloc(1, bytes));
        if (slot != nullptr)
            m_BookKeepingBytes += bytes;
    }
    return slot;
}

void AllocationPageTable::RememberLeaf(uintptr_t address, Table* leaf) const
{
    m_CachedLeaves[(address >> 13) % kCachedLeafSlots] = CachedLeaf{address >> 13, leaf};
}

void AllocationPageTable::ForgetLeaf(uintptr_t address) const
{
    CachedLeaf& cached = m_CachedLeaves[(address >> 13) % kCachedLeafSlots];
    if (cached.key == address >> 13)
        cached.leaf = nullptr;
}

// The leaf holding the address's bit, or null when none exists yet (no table is created).
AllocationPageTable::Table* AllocationPageTable::FindLeaf(uintptr_t address) const
{
    const CachedLeaf& cached = m_CachedLeaves[(address >> 13) % kCachedLeafSlots];
    if (cached.leaf != nullptr && cached.key == address >> 13)
        return cached.leaf;
    Table* table = m_Root;
    for (int level = 0; level < kLeafLevel && table != nullptr; ++level)
        table = table->Children()[EntryIndex(address, level)];
    if (table != nullptr)
        RememberLeaf(address, table);
    return table;
}

bool AllocationPageTable::Set(const void* ptr)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    if (m_Root == nullptr)
    {
        m_Root = static_cast<Table*>(m_LowLevel.Calloc(1, TableBytes(0)));
        if (m_Root == nullptr)
            return false;
        m_BookKeepingBytes += TableBytes(0);
    }
    Table* table = FindLeaf(address);
    if (table != nullptr && table->count == 0)
        ReviveSpareLeaf(table);
    if (table == nullptr)
    {
        table = m_Root;
        for (int level = 0; level < kLeafLevel && table != nullptr; ++level)
            table = Child(table, level, address, true);
        if (table == nullptr)
            return false;
        RememberLeaf(address, table);
    }
    uint32_t& word = table->Words()[(address >> 9) & (kLeafWords - 1)];
    const uint32_t bit = uint32_t(1) << ((address >> 4) & 31);
    if ((word & bit) == 0)
    {
        word |= bit;
        ++table->count;
    }
    return true;
}

bool AllocationPageTable::Clear(const void* ptr)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    Table* table = FindLeaf(address);
    if (table == nullptr)
        return false;
    uint32_t& word = table->Words()[(address >> 9) & (kLeafWords - 1)];
    const uint32_t bit = uint32_t(1) << ((address >> 4) & 31);
    if ((word & bit) == 0)
        return false;
    word &= ~bit;
    if (--table->count == 0)
    {
        m_BookKeepingBytes -= TableBytes(kLeafLevel);
        if (m_SpareLeafCount < kSpareLeafCapacity)
        {
            m_SpareLeaves[m_SpareLeafCount++] = SpareLeaf{table, address}; // left in place
            return true;
        }
        UnlinkLeaf(address);
        m_LowLevel.Free(table, TableBytes(kLeafLevel));
    }
    return true;
}

bool AllocationPageTable::Contains(const void* ptr) const
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
    const Table* table = FindLeaf(address);
    if (table == nullptr)
        return false;
    return (table->Words()[(address >> 9) & (kLeafWords - 1)] >> ((address >> 4) & 31)) & 1;
}
