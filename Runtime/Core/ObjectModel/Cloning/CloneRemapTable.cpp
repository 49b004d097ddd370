/*
 * Sorting makes the pairs searchable, and the remap functor turns a failed lookup, reported as 0,
 * back into the ID it was asked about.
 */
#include "Runtime/Core/ObjectModel/Cloning/CloneRemapTable.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"

TempRemapTable::TempRemapTable() : m_Pairs(kMemTempAlloc)
{
    m_Pairs.reserve(kInitialCapacity);
}

void TempRemapTable::SortBySourceID()
{
    std::sort(m_Pairs.begin(), m_Pairs.end(),
              [](const CloneRemapPair& a, const CloneRemapPair& b) { return a.sourceID < b.sourceID; });
    m_Sorted = true;
}

int32_t TempRemapTable::FindClone(int32_t sourceID) const
{
    DebugAssert(m_Sorted);
    // With source IDs -30, -20 and -10, a search for -25 stops at -20, so the equality test below
    // is what tells a hit from a near miss.
    const CloneRemapPair* found = std::lower_bound(
        m_Pairs.begin(), m_Pairs.end(), sourceID, [](const CloneRemapPair& pair, int32_t id) { return pair.sourceID < id; });
    if (found == m_Pairs.end() || found->sourceID != sourceID)
        return 0;
    return found->cloneID;
}

int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t instanceID, uint32_t /*metaFlags*/)
{
    const int32_t clone = m_Table.FindClone(instanceID);
    return clone != 0 ? clone : instanceID;
}
