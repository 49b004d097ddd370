/*
 * Builds and publishes one hash table over the CommonStrings block, which turns a text into the
 * block's own pointer for it. The constructor walks the block once and spreads the names over the
 * buckets; Find then hashes its argument and searches a single bucket. The table is created under
 * a mutex and published through an atomic pointer, so lookups after that take no lock. Results of
 * Find outlive the table, because they point into the block or are the caller's own pointer.
 */
#include "Runtime/Core/Foundation/Names/BuiltinNameTable.h"
#include <atomic>
#include <cstring>
#include <mutex>
#include "Runtime/Core/Foundation/Names/CommonStrings.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

uint32_t BuiltinNameTable::Hash(const char* text)
{
    // h stays below 2^28 after each step, so the shift by 4 loses no bits. The top four bits are
    // folded into bits 4-7 and cleared. "AB" gives 65 * 16 + 66 = 1106.
    uint32_t h = 0;
    for (const signed char* c = reinterpret_cast<const signed char*>(text); *c != 0; ++c)
    {
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(*c));
        const uint32_t g = h & 0xF0000000u;
        h = h ^ g ^ (g >> 24);
    }
    return h;
}

BuiltinNameTable::BuiltinNameTable()
{
    for (dynamic_array<Entry>& bucket : m_Buckets)
        bucket = dynamic_array<Entry>(kMemString);

    // Every name of the block in block order, the trailing empty string included.
    for (const char* name = CommonStringsBegin(); name < CommonStringsEnd(); name += std::strlen(name) + 1)
    {
        const uint32_t hash = Hash(name);
        m_Buckets[hash % kBucketCount].push_back(Entry{hash, name});
    }

    // The table never changes again: give back the slack of the doubling growth.
    for (dynamic_array<Entry>& bucket : m_Buckets)
    {
        // The copy is allocated at the exact size; after the swap it owns the old, larger buffer
        // and frees it at the end of the iteration.
        dynamic_array<Entry> exact(bucket);
        bucket.swap(exact);
    }
}

const char* BuiltinNameTable::Find(const char* text) const
{
    if (text == nullptr)
        return nullptr;
    // Must precede the hash lookup: a pointer into the middle of a name is accepted as it is,
    // though its text may be in no bucket.
    if (IsCommonString(text))
        return text;
    const uint32_t hash = Hash(text);
    for (const Entry& entry : m_Buckets[hash % kBucketCount])
    {
        // Comparing the stored hash first spares a strcmp for most names that merely share the
        // bucket.
        if (entry.hash == hash && std::strcmp(entry.text, text) == 0)
            return entry.text;
    }
    return nullptr;
}

namespace
{
std::atomic<BuiltinNameTable*> gBuiltinNameTable{nullptr};
std::mutex gBuiltinNameTableCreation;

void InitializeBuiltinNameTableEntry(void*) { InitializeBuiltinNameTable(); }
void CleanupBuiltinNameTableEntry(void*) { CleanupBuiltinNameTable(); }
// Built in the start-up pass, before objects are created; GetBuiltinNameTable also builds it on a
// first use that comes earlier.
InitCleanupRegistration s_BuiltinNameTableRegistration(&InitializeBuiltinNameTableEntry, &CleanupBuiltinNameTableEntry, 0);
}

void InitializeBuiltinNameTable()
{
    std::lock_guard<std::mutex> lock(gBuiltinNameTableCreation);
    // Checked again under the lock, so threads racing on first use build one table. The release
    // store makes the filled buckets visible to acquire loads.
    if (gBuiltinNameTable.load(std::memory_order_acquire) == nullptr)
        gBuiltinNameTable.store(ORLEN_NEW(BuiltinNameTable, kMemString)(), std::memory_order_release);
}

// References obtained from GetBuiltinNameTable dangle after this call; a later GetBuiltinNameTable
// builds a new table.
void CleanupBuiltinNameTable()
{
    std::lock_guard<std::mutex> lock(gBuiltinNameTableCreation);
    ORLEN_DELETE(gBuiltinNameTable.exchange(nullptr), kMemString);
}

const BuiltinNameTable& GetBuiltinNameTable()
{
    BuiltinNameTable* table = gBuiltinNameTable.load(std::memory_order_acquire);
    if (table == nullptr)
    {
        InitializeBuiltinNameTable();
        table = gBuiltinNameTable.load(std::memory_order_acquire);
    }
    return *table;
}
