#pragma once
#include <cstddef>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

// The explicit stack of the hierarchy walks. Hierarchies can be thousands of levels deep (a chain
// loaded from a file, a generated trail), so the walks must not recurse; most walks stay within
// the inline entries and allocate nothing, deeper ones spill to temporary memory of this thread.
//
// A walk of a tree holds one entry per transform on its path at most, so the stack refuses an
// entry past the number of live transforms (never fewer than the inline ones, which cost
// nothing), counted again when it is reached, as a visit may make transforms below the walk: a
// loop made at run time then ends the walk, with ReportHierarchyWalkLoop, instead of taking all
// memory.
template<class Entry, size_t kInlineCount = 64>
class TransformWalkStack
{
    static_assert(std::is_trivially_copyable_v<Entry>, "walk entries are moved with memcpy");

public:
    TransformWalkStack() : m_Limit(LiveLimit()) {}
    ~TransformWalkStack()
    {
        if (m_Entries != m_Inline)
            FreeWithLabel(m_Entries, kMemTempAlloc);
    }
    TransformWalkStack(const TransformWalkStack&) = delete;
    TransformWalkStack& operator=(const TransformWalkStack&) = delete;

    bool empty() const { return m_Size == 0; }
    size_t size() const { return m_Size; }
    // False, and nothing pushed, when the stack already holds its limit.
    bool push(const Entry& entry)
    {
        if (m_Size == m_Limit)
        {
            // Only ever raised: the entries held stay within it.
            const size_t live = LiveLimit();
            if (live <= m_Size)
                return false;
            m_Limit = live;
        }
        if (m_Size == m_Capacity)
            Grow();
        m_Entries[m_Size++] = entry;
        return true;
    }
    Entry pop() { return m_Entries[--m_Size]; }
    // Valid until the next push.
    Entry& top() { return m_Entries[m_Size - 1]; }

private:
    static size_t LiveLimit() { return Transform::GetLiveCount() > kInlineCount ? Transform::GetLiveCount() : kInlineCount; }

    void Grow()
    {
        const size_t capacity = m_Capacity * 2 < m_Limit ? m_Capacity * 2 : m_Limit;
        Entry* entries = static_cast<Entry*>(MallocWithLabel(capacity * sizeof(Entry), alignof(Entry), kMemTempAlloc,
                                                             kAllocateOptionNone, __FILE__, __LINE__));
        std::memcpy(static_cast<void*>(entries), m_Entries, m_Size * sizeof(Entry));
        if (m_Entries != m_Inline)
            FreeWithLabel(m_Entries, kMemTempAlloc);
        m_Entries = entries;
        m_Capacity = capacity;
    }

    Entry m_Inline[kInlineCount];
    Entry* m_Entries = m_Inline;
    size_t m_Size = 0;
    size_t m_Capacity = kInlineCount;
    size_t m_Limit;
};

// The error of a walk that stopped below transform at its stack's limit (levels deep): the
// hierarchy there loops back on itself.
void ReportHierarchyWalkLoop(const Transform& transform, size_t levels);
