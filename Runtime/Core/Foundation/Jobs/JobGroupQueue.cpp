#include "Runtime/Core/Foundation/Jobs/JobGroupQueue.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include <new>

JobGroupQueue::JobGroupQueue()
{
    JobQueueNode* dummy = new (ORLEN_MALLOC_ALIGNED(kMemThread, sizeof(JobQueueNode), 16)) JobQueueNode();
    m_Head = TaggedWord{dummy, 0};
    m_Tail.store(dummy, std::memory_order_relaxed);
}

JobGroupQueue::~JobGroupQueue()
{
    JobQueueNode* dummy = static_cast<JobQueueNode*>(AtomicTagged::Load(&m_Head).pointer);
    dummy->~JobQueueNode();
    ORLEN_FREE(kMemThread, dummy);
}

void JobGroupQueue::EnqueueChain(JobQueueNode* first, JobQueueNode* last)
{
    last->next.store(nullptr, std::memory_order_relaxed);
    JobQueueNode* previous = m_Tail.exchange(last, std::memory_order_acq_rel);
    // Until this store the chain is invisible to dequeuers, which then see an empty queue.
    previous->next.store(first, std::memory_order_release);
}

bool JobGroupQueue::LooksEmpty()
{
    // Nodes stay allocated while the queue lives, so following a stale head is harmless.
    const JobQueueNode* dummy = static_cast<const JobQueueNode*>(AtomicTagged::LoadPointer(&m_Head));
    return dummy->next.load(std::memory_order_acquire) == nullptr;
}

JobQueueNode* JobGroupQueue::Dequeue()
{
    TaggedWord head = AtomicTagged::Load(&m_Head);
    for (;;)
    {
        JobQueueNode* dummy = static_cast<JobQueueNode*>(head.pointer);
        JobQueueNode* next = dummy->Next();
        if (next == nullptr)
            return nullptr;
        JobGroup* group = next->group.load(std::memory_order_relaxed);
        const uint64_t payload0 = next->payload[0].load(std::memory_order_relaxed);
        const uint64_t payload1 = next->payload[1].load(std::memory_order_relaxed);
        if (AtomicTagged::CompareExchange(&m_Head, head, TaggedWord{next, head.tag + 1}))
        {
            // `next` is the new dummy; the old dummy leaves carrying next's payload.
            dummy->group.store(group, std::memory_order_relaxed);
            dummy->payload[0].store(payload0, std::memory_order_relaxed);
            dummy->payload[1].store(payload1, std::memory_order_relaxed);
            return dummy;
        }
    }
}
