#pragma once
#include "Runtime/Core/Foundation/Jobs/TaggedStack.h"

// A thread's own short chain of free nodes in front of a process-wide free list: scheduling and
// finishing jobs then mostly touch no cache line another thread is using. A release goes to the
// chain; after kFlushAfterReleases releases the chain goes to the shared list in one push, so that
// nodes a thread only releases reach the threads that take them. A take comes from the chain; an
// empty chain first takes the whole shared list in one operation.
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
        if (m_First == nullptr && !Refill())
            return nullptr;
        TaggedStackNode* node = m_First;
        m_First = node->next.load(std::memory_order_relaxed);
        if (m_First == nullptr)
            m_Last = nullptr;
        return node;
    }

    void Release(TaggedStackNode* node)
    {
        node->next.store(m_First, std::memory_order_relaxed);
        m_First = node;
        if (m_Last == nullptr)
            m_Last = node;
        if (++m_Releases >= kFlushAfterReleases)
            Flush();
    }

    // Hands every node of the chain to the shared list (or frees them without one).
    void Flush()
    {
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
        m_Releases = 0;
    }

private:
    bool Refill()
    {
        if (m_Shared == nullptr)
            return false;
        m_First = m_Shared->PopAll();
        if (m_First == nullptr)
            return false;
        // The chain's end, for the push that hands it back: found once per refill.
        for (m_Last = m_First; TaggedStackNode* next = m_Last->next.load(std::memory_order_relaxed); m_Last = next)
        {
        }
        m_Releases = 0;
        return true;
    }

    TaggedStack* const& m_Shared;
    FreeNodeFunction m_FreeNode;
    TaggedStackNode* m_First = nullptr;
    TaggedStackNode* m_Last = nullptr;
    int m_Releases = 0; // since the last refill or flush
};
