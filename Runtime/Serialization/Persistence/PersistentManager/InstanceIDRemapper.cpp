/*
 * Translates both ways between instance IDs and pairs of stream and local ID, by arithmetic inside
 * the preallocated range and through two maps elsewhere. Both lookups try the range first, because
 * computed IDs are not in the maps. The maps mirror each other, so an entry is added to or erased
 * from both together. m_HighestInstanceID is the shared counter that new mapped IDs and new ranges
 * start above.
 */
#include "Runtime/Serialization/Persistence/PersistentManager/InstanceIDRemapper.h"
#include <cstdint>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

bool InstanceIDRemapper::InstanceIDToFileLocalID(int32_t instanceID, StreamLocalID& pair) const
{
    if (IsPreallocatedInstanceID(instanceID))
    {
        pair.streamIndex = m_PreallocatedStream;
        // With a first ID of 102, instance ID 108 gives local ID (108 - 102) / 2 = 3.
        pair.localID = (static_cast<int64_t>(instanceID) - m_PreallocatedFirst) / 2;
        return true;
    }
    auto found = m_InstanceIDToPair.find(instanceID);
    if (found == m_InstanceIDToPair.end())
    {
        pair = StreamLocalID{-1, 0};
        return false;
    }
    pair = found->second;
    return true;
}

int32_t InstanceIDRemapper::FileLocalIDToInstanceID(const StreamLocalID& pair)
{
    if (pair.streamIndex == -1)
        return 0;
    // The range check comes before any arithmetic: the local ID may be any 64-bit value.
    if (m_PreallocatedStream != -1 && pair.streamIndex == m_PreallocatedStream && pair.localID >= 0 &&
        pair.localID <= (int64_t(m_PreallocatedLast) - m_PreallocatedFirst) / 2)
        return static_cast<int32_t>(m_PreallocatedFirst + 2 * pair.localID);
    auto found = m_PairToInstanceID.find(pair);
    if (found != m_PairToInstanceID.end())
        return found->second;
    // Tested before the addition, since signed overflow would be undefined. With even IDs the last
    // one handed out is 2147483646.
    if (m_HighestInstanceID > INT32_MAX - 2)
    {
        ErrorString(Format("No instance ID is left for object %lld of stream %d.", static_cast<long long>(pair.localID),
                           pair.streamIndex));
        return 0;
    }
    m_HighestInstanceID += 2;
    m_PairToInstanceID.emplace(pair, m_HighestInstanceID);
    m_InstanceIDToPair.emplace(m_HighestInstanceID, pair);
    return m_HighestInstanceID;
}

void InstanceIDRemapper::Remove(int32_t instanceID)
{
    auto found = m_InstanceIDToPair.find(instanceID);
    if (found == m_InstanceIDToPair.end())
        return;
    // The pair is read through found, so this erase must come before the one that invalidates
    // found.
    m_PairToInstanceID.erase(found->second);
    m_InstanceIDToPair.erase(found);
}

bool InstanceIDRemapper::PreallocateRange(int32_t streamIndex, int64_t largestLocalID)
{
    // Local IDs come from files: a range past the 32-bit IDs would wrap into other objects' IDs.
    const int64_t first = static_cast<int64_t>(m_HighestInstanceID) + 2;
    if (largestLocalID < 0 || largestLocalID > (INT32_MAX - first) / 2)
        return false;
    m_PreallocatedFirst = static_cast<int32_t>(first);
    m_PreallocatedLast = static_cast<int32_t>(first + 2 * largestLocalID);
    // With a highest ID of 100 and a largest local ID of 5, the range is 102 to 112, and the next
    // mapped ID is 114.
    m_HighestInstanceID = m_PreallocatedLast;
    m_PreallocatedStream = streamIndex;
    return true;
}

void InstanceIDRemapper::ClearPreallocatedRange()
{
    m_PreallocatedFirst = 0;
    m_PreallocatedLast = 0;
    m_PreallocatedStream = -1;
}
