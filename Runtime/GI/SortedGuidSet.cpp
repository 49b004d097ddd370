/*
 * Hashes only the key at the head of each entry, so a set and a map with equal keys match, and
 * inserts into a sorted vector by binary search.
 */
#include "Runtime/GI/SortedGuidSet.h"

Hash128 HashSortedGuidKeys(const void* entries, size_t count, size_t stride)
{
    Hash128 hash;
    const uint8_t* entry = static_cast<const uint8_t*>(entries);
    for (size_t i = 0; i < count; ++i, entry += stride)
        hash.Append(entry, sizeof(Hash128));
    return hash;
}

std::pair<size_t, bool> SortedGuidVector::InsertUnique(const Hash128& key)
{
    Hash128* found = std::lower_bound(m_Keys.begin(), m_Keys.end(), key);
    // Taken before the insertion, which may move the storage.
    const size_t position = static_cast<size_t>(found - m_Keys.begin());
    if (found != m_Keys.end() && *found == key)
        return {position, false};
    m_Keys.insert(found, key);
    return {position, true};
}
