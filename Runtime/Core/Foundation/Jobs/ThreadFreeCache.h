#pragma once
#include "Runtime/Core/Foundation/Jobs/TaggedStack.h"

// A thread's own chains of free nodes in front of a process-wide free list: scheduling and
// finishing jobs then mostly touch no cache line another thread is using. A release goes to the
// released chain; after kFlushAfterReleases releases that chain goes to the shared list in one
// push, so that nodes a thread only releases reach the threads that take them. A take comes from
// the released chain (the nodes most recently used), then from the chain the last refill took, and
// when both are empty the whole shared list is taken in one operation. A refill's chain is not
// walked to find its end: only Flush, which hands everything back, walks it.
//
// The shared list is named by reference to the pointer that holds it, so a cache outlives the
// list it served: with no list, nodes are freed through `freeNode` instead (a thread that ends
// after the worker pool is gone).
class ThreadFreeCache
{
public:
    static constexpr int kFlushAfterReleases = 256;
    using FreeNodeFunction = void (*)(TaggedStackNode* node);

    ThreadFreeCache(TaggedStack* const& shared, FreeNodeFunction freeNode) : m_Shared(shared), m_FreeNode(freeNode) {}
    ~ThreadFreeCache() { Flush(); }
    ThreadFreeCache(const ThreadFreeCache&) = delete;
    ThreadFreeCache& operator=(const ThreadFreeCache&) = delete;

    // A free node, or null when neither this thread nor the shared list has one.
    TaggedStackNode* Take()
    {
        if (m_First != nullptr)
        {
            TaggedStackNode* node = m_First;
            m_First = node->next.load(std::memory_order_relaxed);
            if (m_First == nullptr)
                m_Last = nullptr;
            return node;
        }
        if (m_Refilled == nullptr && (m_Shared == nullptr || (m_Refilled = m_Shared->PopAll()) == nullptr))
            return nullptr;
        TaggedStackNode* node = m_Refilled;
        m_Refilled = node->next.load(std::memory_order_relaxed);
        return node;
    }

    void Release(TaggedStackNode* node)
    {
        node->next.store(m_First, std::memory_order_relaxed);
        m_First = node;
        if (m_Last == nullptr)
            m_Last = node;
        if (++m_Releases >= kFlushAfterReleases)
            FlushReleased();
    }

    // Hands every node this thread holds to the shared list (or frees them without one).
    void Flush()
    {
        if (m_Refilled != nullptr)
        {
            // Appended to the released chain, whose end is known.
            TaggedStackNode* end = m_Refilled;
            while (TaggedStackNode* next = end->next.load(std::memory_order_relaxed))
                end = next;
            end->next.store(m_First, std::memory_order_relaxed);
            if (m_Last == nullptr)
                m_Last = end;
            m_First = m_Refilled;
            m_Refilled = nullptr;
        }
        FlushReleased();
    }

private:
    void FlushReleased()
    {
        m_Releases = 0;
        if (m_First == nullptr)
            return;
        if (m_Shared != nullptr)
            m_Shared->PushList(m_First, m_Last);
        else
            for (TaggedStackNode* node = m_First; node != nullptr;)
            {
                TaggedStackNode* following = node->next.load(std::memory_order_relaxed);
                m_FreeNode(node);
                node = following;
            }
        m_First = m_Last = nullptr;
    }

    TaggedStack* const& m_Shared;
    FreeNodeFunction m_FreeNode;
    TaggedStackNode* m_First = nullptr;  // the released chain
    TaggedStackNode* m_Last = nullptr;
    TaggedStackNode* m_Refilled = nullptr;  // what is left of the last refill, null-terminated
    int m_Releases = 0;                     // since the last flush
};
