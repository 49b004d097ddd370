#pragma once
#include <cstddef>
#include <cstdint>

class LowLevelAllocator;

// Constant-time ownership record: one bit per 16-byte granule of the whole 64-bit address space,
// kept in a radix tree whose tables are created zero-filled on first use. Every address Linux can
// hand out (48- and 57-bit user spaces alike) has its place, so no address range is ever refused.
//
// Levels, from the top: four tables of 256 entries keyed by address bits 56-63, 48-55, 40-47 and
// 32-39, then 128 entries by bits 25-31, 128 by bits 18-24, 32 by bits 13-17, and leaves of sixteen
// 32-bit words (bits 9-12 choose the word, bits 4-8 the bit). A leaf is freed when its last bit
// clears; the other tables live as long as the table. Not thread-safe: the owner serialises.
class AllocationPageTable
{
public:
    explicit AllocationPageTable(LowLevelAllocator& lowLevel) : m_LowLevel(lowLevel) {}
    ~AllocationPageTable();
    AllocationPageTable(const AllocationPageTable&) = delete;
    AllocationPageTable& operator=(const AllocationPageTable&) = delete;

    // False when the tables for the address could not be created (system memory refused).
    bool Set(const void* ptr);
    // True when the bit was set (the pointer was one of the owner's).
    bool Clear(const void* ptr);
    bool Contains(const void* ptr) const;

    // Bytes of all tables currently held.
    size_t GetBookKeepingBytes() const { return m_BookKeepingBytes; }

    static constexpr int kLevelCount = 8; // seven table levels and the leaves
    // Emptied leaves kept at most (4.5 KiB). A program whose blocks move between a few dozen 8 KiB
    // ranges from one task to the next (a loader run again and again) reuses them instead of
    // freeing and making leaves each time.
    static constexpr int kSpareLeafCapacity = 64;

private:
    struct Table;
    Table* Child(Table* table, int level, uintptr_t address, bool create);
    Table* FindLeaf(uintptr_t address) const;
    void FreeTable(Table* table, int level);
    // Takes the spare leaf at `index` out of the tree and out of the spare list, for reuse elsewhere.
    Table* DetachSpareLeaf(int index);
    void ReviveSpareLeaf(Table* leaf);
    void UnlinkLeaf(uintptr_t address);

    LowLevelAllocator& m_LowLevel;
    Table* m_Root = nullptr;
    // Emptied leaves are kept for the next Sets, so blocks that come and go alone in their 8 KiB do
    // not cost a system allocation each time. They no longer count as bookkeeping. Each stays in the
    // tree at its address (all bits clear, so it owns nothing): a Set in the same 8 KiB, the common
    // case, takes it back without walking the tree; a leaf needed elsewhere is taken out first.
    // A leaf in the tree with a zero count is always one of these.
    struct SpareLeaf
    {
        Table* leaf;
        uintptr_t address;
    };
    SpareLeaf m_SpareLeaves[kSpareLeafCapacity] = {};
    int m_SpareLeafCount = 0;
    // Leaves last used, keyed by address bits 13 and up, one per slot of the low key bits: the
    // blocks of one size class lie in a few 8 KiB ranges, and blocks of mixed sizes in several,
    // which skip the walk as long as their ranges fall in different slots.
    static constexpr int kCachedLeafSlots = 16;
    struct CachedLeaf
    {
        uintptr_t key;
        Table* leaf;
    };
    mutable CachedLeaf m_CachedLeaves[kCachedLeafSlots] = {};
    void RememberLeaf(uintptr_t address, Table* leaf) const;
    void ForgetLeaf(uintptr_t address) const;
    size_t m_BookKeepingBytes = 0;
};
