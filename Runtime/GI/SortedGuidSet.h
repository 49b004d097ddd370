#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"

// The realtime GI's collections of systems, probe sets and lights: arrays keyed by a 128-bit
// identifier, sorted lazily (appends and removals only mark them unsorted), each with a content
// hash of its keys so that two equal collections are told apart by 16 bytes. Key order: the first
// 64-bit word, then the second, both unsigned. Main thread.

// A key with a value of 8 or 16 bytes; order, uniqueness and hash look at the key only.
template<class Value>
struct SortedGuidMapEntry
{
    Hash128 key;
    Value value;
};

inline const Hash128& GuidKeyOf(const Hash128& key) { return key; }
template<class Value>
const Hash128& GuidKeyOf(const SortedGuidMapEntry<Value>& entry)
{
    return entry.key;
}

// SpookyHash V2 chained over the keys in order, seeds (0, 0): each key's 16 bytes hashed with the
// previous result as the seeds. Entries lie `stride` bytes apart, their key first.
Hash128 HashSortedGuidKeys(const void* entries, size_t count, size_t stride);

// What a comparison found: want's elements missing from have, and have's elements not in want.
template<class Added, class Removed>
struct SortedGuidDifference
{
    explicit SortedGuidDifference(MemoryLabel label) : added(label), removed(label) {}
    dynamic_array<Added> added;
    dynamic_array<Removed> removed;
};

template<class Entry>
class SortedGuidArray
{
public:
    using value_type = Entry;

    explicit SortedGuidArray(MemoryLabel label) : m_Entries(label) {}

    // At the end, doubling the capacity when full.
    void Append(const Entry& entry)
    {
        m_Entries.push_back(entry);
        MarkChanged();
    }

    // Sorts first; the found key's place takes the last element.
    void Remove(const Hash128& key)
    {
        Sort();
        Entry* found = LowerBound(key);
        if (found == m_Entries.end() || !(GuidKeyOf(*found) == key))
            return;
        *found = m_Entries.back();
        m_Entries.pop_back();
        MarkChanged();
    }

    // Ascending by key, keeping the first of equal keys; the capacity never shrinks.
    void Sort()
    {
        if (!m_Unsorted)
            return;
        m_Unsorted = false;
        if (m_Entries.size() < 2)
            return;
        std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) { return GuidKeyOf(a) < GuidKeyOf(b); });
        Entry* last = std::unique(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) { return GuidKeyOf(a) == GuidKeyOf(b); });
        m_Entries.resize_uninitialized(static_cast<size_t>(last - m_Entries.begin()));
    }

    // Of the sorted keys; recomputed only after a change.
    const Hash128& GetContentHash()
    {
        if (m_HashStale)
        {
            Sort();
            m_ContentHash = HashSortedGuidKeys(m_Entries.data(), m_Entries.size(), sizeof(Entry));
            m_HashStale = false;
        }
        return m_ContentHash;
    }

    // The caller marks the container changed afterwards.
    void Assign(const Entry* first, const Entry* last) { m_Entries.assign(first, last); }
    void InsertRange(size_t position, const Entry* first, const Entry* last)
    {
        m_Entries.insert_range(m_Entries.begin() + position, first, last);
    }
    void MarkChanged()
    {
        m_Unsorted = true;
        m_HashStale = true;
    }
    void Clear()
    {
        m_Entries.clear();
        MarkChanged();
    }

    // The sorted element with the key, or null.
    Entry* Find(const Hash128& key)
    {
        Sort();
        Entry* found = LowerBound(key);
        return found != m_Entries.end() && GuidKeyOf(*found) == key ? found : nullptr;
    }

    size_t size() const { return m_Entries.size(); }
    bool empty() const { return m_Entries.empty(); }
    size_t capacity() const { return m_Entries.capacity(); }
    bool IsUnsorted() const { return m_Unsorted; }
    bool IsHashStale() const { return m_HashStale; }
    Entry* begin() { return m_Entries.begin(); }
    Entry* end() { return m_Entries.end(); }
    const Entry* begin() const { return m_Entries.begin(); }
    const Entry* end() const { return m_Entries.end(); }
    const Entry& operator[](size_t i) const { return m_Entries[i]; }

private:
    Entry* LowerBound(const Hash128& key)
    {
        return std::lower_bound(m_Entries.begin(), m_Entries.end(), key, [](const Entry& e, const Hash128& k) { return GuidKeyOf(e) < k; });
    }

    dynamic_array<Entry> m_Entries;
    bool m_Unsorted = false;
    Hash128 m_ContentHash;
    bool m_HashStale = false;
};

using SortedGuidSet = SortedGuidArray<Hash128>;
template<class Value>
using SortedGuidMap = SortedGuidArray<SortedGuidMapEntry<Value>>;

template<class Have, class Want>
bool SortedGuidEqual(Have& a, Want& b)
{
    return a.GetContentHash() == b.GetContentHash();
}

// Want's elements not in have go to out.added, have's not in want to out.removed; answers how
// many. Equal content hashes answer 0 at once and leave out untouched.
template<class Have, class Want>
int SortedGuidDifferenceOf(Have& have, Want& want,
                           SortedGuidDifference<typename Want::value_type, typename Have::value_type>& out)
{
    if (have.GetContentHash() == want.GetContentHash())
        return 0;
    have.Sort();
    want.Sort();
    int changes = 0;
    auto h = have.begin();
    auto w = want.begin();
    while (h != have.end() || w != want.end())
    {
        if (w == want.end() || (h != have.end() && GuidKeyOf(*h) < GuidKeyOf(*w)))
        {
            out.removed.push_back(*h++);
            ++changes;
        }
        else if (h == have.end() || GuidKeyOf(*w) < GuidKeyOf(*h))
        {
            out.added.push_back(*w++);
            ++changes;
        }
        else
        {
            ++h;
            ++w;
        }
    }
    return changes;
}

// The manager's queues: a vector kept sorted on insertion, without duplicates (label GI).
class SortedGuidVector
{
public:
    SortedGuidVector() : m_Keys(kMemGI) {}
    // The key's position and whether it was new.
    std::pair<size_t, bool> InsertUnique(const Hash128& key);
    void Clear() { m_Keys.clear(); }
    size_t size() const { return m_Keys.size(); }
    const Hash128& operator[](size_t i) const { return m_Keys[i]; }
    const Hash128* begin() const { return m_Keys.begin(); }
    const Hash128* end() const { return m_Keys.end(); }

private:
    dynamic_array<Hash128> m_Keys;
};
