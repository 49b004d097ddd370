#include "Runtime/GI/SortedGuidSet.h"
#include "Runtime/Core/Foundation/Hashes/SpookyHash.h"

Hash128 HashSortedGuidKeys(const void* entries, size_t count, size_t stride)
{
    uint64_t seed0 = 0;
    uint64_t seed1 = 0;
    const uint8_t* entry = static_cast<const uint8_t*>(entries);
    for (size_t i = 0; i < count; ++i, entry += stride)
        SpookyHash::Hash128(entry, sizeof(Hash128), &seed0, &seed1);
    return Hash128(seed0, seed1);
}

std::pair<size_t, bool> SortedGuidVector::InsertUnique(const Hash128& key)
{
    Hash128* found = std::lower_bound(m_Keys.begin(), m_Keys.end(), key);
    const size_t position = static_cast<size_t>(found - m_Keys.begin());
    if (found != m_Keys.end() && *found == key)
        return {position, false};
    m_Keys.insert(found, key);
    return {position, true};
}
