#pragma once
#include <cstdint>
#include <unordered_map>

// Path hashes (a skeleton's node IDs, an avatar's stored path IDs, a binding map's paths) to the
// lowest position holding each and how many hold it, built once over the table: each search
// after it is one probe, where a scan of the table per transform or per binding grows as both
// together.
class PathHashIndex
{
public:
    // Holds nothing.
    PathHashIndex() = default;
    // hashAt(i) for i in [0, count).
    template<class HashAt>
    PathHashIndex(uint32_t count, HashAt&& hashAt)
    {
        m_Entries.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            auto [entry, added] = m_Entries.try_emplace(hashAt(i), Entry{int32_t(i), 0});
            ++entry->second.count;
        }
        NoteReads(count);
    }

    // The lowest position holding hash; -1 when none.
    int32_t First(uint32_t hash) const
    {
        NoteReads(1);
        const auto found = m_Entries.find(hash);
        return found != m_Entries.end() ? found->second.first : -1;
    }
    // How many positions hold hash.
    uint32_t Count(uint32_t hash) const
    {
        NoteReads(1);
        const auto found = m_Entries.find(hash);
        return found != m_Entries.end() ? found->second.count : 0;
    }

    // The table entries the indexes and the skeleton searches have read, for the tests.
    static uint64_t CountReads();
    static void NoteReads(uint64_t count);

private:
    struct Entry
    {
        int32_t first;
        uint32_t count;
    };
    std::unordered_map<uint32_t, Entry> m_Entries;
};
