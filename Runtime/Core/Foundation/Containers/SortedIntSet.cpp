/*
 * Keeps the vector sorted and unique by locating values with lower_bound, whose result serves both
 * as the match test and as the insertion point.
 */
#include "Runtime/Core/Foundation/Containers/SortedIntSet.h"
#include <algorithm>

std::pair<size_t, bool> SortedIntSet::Insert(int32_t value)
{
    Storage::iterator position = std::lower_bound(m_Values.begin(), m_Values.end(), value);
    // Taken before the insert, which may reallocate and invalidate position. Inserting 5 into {2,
    // 9} gives index 1.
    const size_t index = static_cast<size_t>(position - m_Values.begin());
    if (position != m_Values.end() && *position == value)
        return {index, false};
    m_Values.insert(position, value);
    return {index, true};
}

bool SortedIntSet::Erase(int32_t value)
{
    Storage::iterator position = std::lower_bound(m_Values.begin(), m_Values.end(), value);
    // The end test must come first, because end cannot be dereferenced.
    if (position == m_Values.end() || *position != value)
        return false;
    m_Values.erase(position);
    return true;
}

ptrdiff_t SortedIntSet::Find(int32_t value) const
{
    const_iterator position = std::lower_bound(m_Values.begin(), m_Values.end(), value);
    if (position == m_Values.end() || *position != value)
        return -1;
    return position - m_Values.begin();
}

bool SortedIntSet::Contains(int32_t value) const { return Find(value) >= 0; }
