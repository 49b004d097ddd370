#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Foundation/Jobs/AtomicTaggedWord.h"
#include "Runtime/Core/Foundation/Jobs/TaggedStack.h"

struct JobGroup;

// A node of the group queue (32 bytes). Its first word is the link both in the queue and in the
// node free list.
struct JobQueueNode : TaggedStackNode
{
    JobQueueNode* Next() { return static_cast<JobQueueNode*>(next.load(std::memory_order_acquire)); }
    // Atomic because a dequeuer may copy the payload of a node that is being recycled; the head's
    // tag then rejects what it read.
    std::atomic<JobGroup*> group{nullptr};
    std::atomic<uint64_t> payload[2] = {};
};
static_assert(sizeof(JobQueueNode) == 32, "queue nodes are 32-byte records");

// Multi-producer multi-consumer linked queue with a dummy node: head is a (node, tag) word moved by
// 16-byte compare-and-swap, tail a plain pointer moved by exchange. A dequeue hands back the old
// head node carrying the payload of the node after it: nodes change owners as they pass through.
class JobGroupQueue
{
public:
    JobGroupQueue();  // allocates the dummy node under label Thread
    ~JobGroupQueue(); // frees the node that is the dummy at the time
    JobGroupQueue(const JobGroupQueue&) = delete;
    JobGroupQueue& operator=(const JobGroupQueue&) = delete;

    void Enqueue(JobQueueNode* node) { EnqueueChain(node, node); }
    // first ... last linked through next; last's link is cleared here.
    void EnqueueChain(JobQueueNode* first, JobQueueNode* last);
    // Null when the queue is (or looks, while an enqueue is half done) empty. The returned node's
    // group field holds the dequeued group.
    JobQueueNode* Dequeue();
    // A hint without a locked instruction, for threads that poll: true when Dequeue would most
    // likely find nothing.
    bool LooksEmpty();

private:
    TaggedWord m_Head;
    std::atomic<JobQueueNode*> m_Tail;
};
