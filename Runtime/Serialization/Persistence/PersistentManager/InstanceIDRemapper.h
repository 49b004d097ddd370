#pragma once
#include <cstdint>
#include <map>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"

// A stored object's place among the streams the persistent manager knows: the global stream
// index and the object's local identifier (path ID) in that file.
struct StreamLocalID
{
    int32_t streamIndex = -1;
    int64_t localID = 0;

    bool operator==(const StreamLocalID& other) const { return streamIndex == other.streamIndex && localID == other.localID; }
    bool operator<(const StreamLocalID& other) const
    {
        return streamIndex != other.streamIndex ? streamIndex < other.streamIndex : localID < other.localID;
    }
};

// The stream of references to a file their own file does not list (a file ID past its externals):
// such a reference keeps an ID of its own, which names no object, so that the check of stored
// references can tell it from a null one.
constexpr int32_t kUnlistedFileStream = -2;

// The one place where instance IDs of stored objects meet their (stream, local ID) pairs. Every
// pair seen gets exactly one positive even ID, the highest so far plus 2, and keeps it until it is
// removed; IDs are never reused. While a stream is loaded completely its IDs are computed instead
// (first + 2 × local ID) and not entered in the maps. Local IDs come from files: one outside the
// computed range (negative, or above the largest one of the load) gets a mapped ID as every other
// pair does, so a computed ID never leaves the range and never meets another object's ID.
//
// No lock of its own: every access runs under the persistent manager's main lock.
class InstanceIDRemapper
{
public:
    // (-1, 0) and false for an ID that neither the range nor the maps hold.
    bool InstanceIDToFileLocalID(int32_t instanceID, StreamLocalID& pair) const;
    // 0 for stream -1; the computed ID inside the preallocated range; else the pair's ID, a new
    // one for a pair not seen before (0, with an error, once the 32-bit IDs are used up).
    int32_t FileLocalIDToInstanceID(const StreamLocalID& pair);
    // Erases the ID from both maps; IDs they do not hold are ignored.
    void Remove(int32_t instanceID);

    // Computed IDs for stream: [highest + 2, highest + 2 + 2 × largestLocalID], which the highest
    // then covers. False, and nothing changed, when the range does not fit in 32-bit IDs.
    bool PreallocateRange(int32_t streamIndex, int64_t largestLocalID);
    // Ends the range; the highest ID stays.
    void ClearPreallocatedRange();

    int32_t GetHighestInstanceID() const { return m_HighestInstanceID; }
    // Only raises it.
    void RaiseHighestInstanceID(int32_t atLeast)
    {
        if (m_HighestInstanceID < atLeast)
            m_HighestInstanceID = atLeast;
    }
    // The ID lies in the preallocated range: it was computed and does not map back once the range
    // is cleared.
    bool IsPreallocatedInstanceID(int32_t instanceID) const
    {
        return m_PreallocatedStream != -1 && instanceID >= m_PreallocatedFirst && instanceID <= m_PreallocatedLast;
    }
    int32_t GetPreallocatedFirst() const { return m_PreallocatedFirst; }
    int32_t GetPreallocatedLast() const { return m_PreallocatedLast; }
    int32_t GetPreallocatedStream() const { return m_PreallocatedStream; }
    size_t GetMappedCount() const { return m_InstanceIDToPair.size(); }

private:
    std::map<StreamLocalID, int32_t, std::less<StreamLocalID>,
             StlAllocator<std::pair<const StreamLocalID, int32_t>, kMemSerialization>> m_PairToInstanceID;
    std::map<int32_t, StreamLocalID, std::less<int32_t>,
             StlAllocator<std::pair<const int32_t, StreamLocalID>, kMemSerialization>> m_InstanceIDToPair;
    int32_t m_HighestInstanceID = 0;
    int32_t m_PreallocatedFirst = 0;
    int32_t m_PreallocatedLast = 0;
    int32_t m_PreallocatedStream = -1;
};
