#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

// A small sorted map from Int32 to Int32 as one array of pairs searched by binary search; the
// per-stream tables between a file's own file IDs and the manager's global stream indices.
class StreamIndexMap
{
public:
    using Entry = std::pair<int32_t, int32_t>;

    StreamIndexMap() : m_Entries(kMemSerialization) {}

    // Inserting a key that is present keeps and returns the existing pair.
    const Entry& Insert(int32_t key, int32_t value)
    {
        Entry* position = LowerBound(key);
        if (position != m_Entries.end() && position->first == key)
            return *position;
        const uint64_t index = static_cast<uint64_t>(position - m_Entries.begin());
        m_Entries.push_back(Entry(key, value));
        std::rotate(m_Entries.begin() + index, m_Entries.end() - 1, m_Entries.end());
        return m_Entries[index];
    }

    // False when the key is absent.
    bool Find(int32_t key, int32_t& value) const
    {
        const Entry* position = std::lower_bound(m_Entries.begin(), m_Entries.end(), key,
                                                 [](const Entry& entry, int32_t k) { return entry.first < k; });
        if (position == m_Entries.end() || position->first != key)
            return false;
        value = position->second;
        return true;
    }

    void Clear() { m_Entries.clear_dealloc(); }
    uint64_t Size() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }

private:
    Entry* LowerBound(int32_t key)
    {
        return std::lower_bound(m_Entries.begin(), m_Entries.end(), key,
                                [](const Entry& entry, int32_t k) { return entry.first < k; });
    }

    dynamic_array<Entry> m_Entries;
};
