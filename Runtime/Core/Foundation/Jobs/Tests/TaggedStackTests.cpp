#include "Runtime/Core/Foundation/Jobs/JobGroupQueue.h"
#include "Runtime/Core/Foundation/Jobs/TaggedStack.h"
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct CountedNode : TaggedStackNode
{
    int id = 0;
    std::atomic<int> pops{0};
};
}

TEST(TaggedStack, PushPopIsLastInFirstOut)
{
    TaggedStack* stack = CreateTaggedStack();
    CountedNode nodes[3];
    EXPECT_TRUE(stack->IsEmpty());
    EXPECT_EQ(stack->Pop(), nullptr);
    stack->Push(&nodes[0]);
    nodes[1].next.store(&nodes[2]);
    stack->PushList(&nodes[1], &nodes[2]);
    EXPECT_FALSE(stack->IsEmpty());
    EXPECT_EQ(stack->Pop(), &nodes[1]);
    EXPECT_EQ(stack->Pop(), &nodes[2]);
    EXPECT_EQ(stack->Pop(), &nodes[0]);
    EXPECT_TRUE(stack->IsEmpty());

    stack->Push(&nodes[0]);
    stack->Push(&nodes[1]);
    TaggedStackNode* chain = stack->PopAll();
    EXPECT_EQ(chain, &nodes[1]);
    EXPECT_EQ(chain->next.load(), &nodes[0]);
    EXPECT_TRUE(stack->IsEmpty());
    DestroyTaggedStack(stack);
}

TEST(TaggedStack, PopUpToTakesTheTopNodesInOrderInOneChain)
{
    struct Case
    {
        int maximum;
        int taken;
    };
    // Five nodes on the stack: 0 is the top.
    const Case cases[] = {{1, 1}, {3, 3}, {5, 5}, {9, 5}};
    for (const Case& c : cases)
    {
        TaggedStack* stack = CreateTaggedStack();
        CountedNode nodes[5];
        for (int i = 4; i >= 0; --i)
        {
            nodes[i].id = i;
            stack->Push(&nodes[i]);
        }
        TaggedStackNode* last = nullptr;
        int count = 0;
        TaggedStackNode* first = stack->PopUpTo(c.maximum, &last, &count);
        ASSERT_EQ(first, &nodes[0]) << c.maximum;
        EXPECT_EQ(count, c.taken) << c.maximum;
        EXPECT_EQ(last, &nodes[c.taken - 1]) << c.maximum;
        int walked = 1;
        for (TaggedStackNode* node = first; node != last; node = node->next.load())
            ++walked;
        EXPECT_EQ(walked, c.taken) << c.maximum;
        // What is left starts right below the chain.
        TaggedStackNode* top = stack->Pop();
        EXPECT_EQ(top, c.taken < 5 ? &nodes[c.taken] : nullptr) << c.maximum;
        DestroyTaggedStack(stack);
    }
    TaggedStack* empty = CreateTaggedStack();
    TaggedStackNode* last = nullptr;
    int count = -1;
    EXPECT_EQ(empty->PopUpTo(4, &last, &count), nullptr);
    DestroyTaggedStack(empty);
}

TEST(TaggedStackConcurrent, NodesCirculatingBetweenThreadsAreNeverLostOrDuplicated)
{
    // Each thread pops nodes and pushes them back, over and over: the classic ABA pattern.
    constexpr int kNodeCount = 64;
    constexpr int kThreadCount = 4;
    constexpr int kRounds = 20000;
    TaggedStack* stack = CreateTaggedStack();
    std::vector<CountedNode> nodes(kNodeCount);
    for (int i = 0; i < kNodeCount; ++i)
    {
        nodes[i].id = i;
        stack->Push(&nodes[i]);
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreadCount; ++t)
    {
        // Half the threads take chains of up to three nodes at once.
        const int chainLength = t % 2 == 0 ? 1 : 3;
        threads.emplace_back([&, chainLength] {
            for (int round = 0; round < kRounds; ++round)
            {
                TaggedStackNode* last = nullptr;
                int count = 0;
                TaggedStackNode* first = stack->PopUpTo(chainLength, &last, &count);
                if (first == nullptr)
                    continue;
                // A node held by two threads at once would show up here.
                TaggedStackNode* node = first;
                for (int i = 0; i < count; ++i, node = node->next.load())
                    EXPECT_EQ(static_cast<CountedNode*>(node)->pops.fetch_add(1), 0);
                node = first;
                for (int i = 0; i < count; ++i, node = node->next.load())
                    static_cast<CountedNode*>(node)->pops.fetch_sub(1);
                stack->PushList(first, last);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::vector<int> seen(kNodeCount, 0);
    int total = 0;
    while (CountedNode* node = static_cast<CountedNode*>(stack->Pop()))
    {
        ++seen[node->id];
        ++total;
    }
    EXPECT_EQ(total, kNodeCount);
    for (int count : seen)
        EXPECT_EQ(count, 1);
    DestroyTaggedStack(stack);
}

TEST(JobGroupQueueConcurrent, EveryEnqueuedPayloadIsDequeuedOnce)
{
    constexpr int kPerProducer = 5000;
    constexpr int kProducerCount = 3;
    constexpr int kConsumerCount = 3;
    JobGroupQueue queue;
    std::vector<JobQueueNode> nodes(kPerProducer * kProducerCount);
    std::vector<std::atomic<int>> received(nodes.size());
    // The payload is the node's number, carried in the group field (never dereferenced here).
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i].group.store(reinterpret_cast<JobGroup*>(i + 1));

    std::atomic<int> dequeued{0};
    // Nodes change owners as they pass through: the queue's own first dummy comes out carrying a
    // payload, and one of ours stays behind as the dummy.
    std::atomic<JobQueueNode*> queueOwnNode{nullptr};
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducerCount; ++p)
    {
        threads.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i)
                queue.Enqueue(&nodes[p * kPerProducer + i]);
        });
    }
    for (int c = 0; c < kConsumerCount; ++c)
    {
        threads.emplace_back([&] {
            while (dequeued.load() < static_cast<int>(nodes.size()))
            {
                if (JobQueueNode* node = queue.Dequeue())
                {
                    const uintptr_t payload = reinterpret_cast<uintptr_t>(node->group.load());
                    received[payload - 1].fetch_add(1);
                    if (node < nodes.data() || node >= nodes.data() + nodes.size())
                        queueOwnNode.store(node);
                    dequeued.fetch_add(1);
                }
                else
                {
                    std::this_thread::yield();
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::atomic<int>& count : received)
        EXPECT_EQ(count.load(), 1);
    EXPECT_EQ(queue.Dequeue(), nullptr);

    // Cycle the queue's own node back in, so that the dummy it frees on destruction is its own and
    // not one of the vector's.
    JobQueueNode* own = queueOwnNode.load();
    ASSERT_NE(own, nullptr);
    queue.Enqueue(own);
    JobQueueNode* ours = queue.Dequeue();
    EXPECT_TRUE(ours >= nodes.data() && ours < nodes.data() + nodes.size());
    EXPECT_EQ(queue.Dequeue(), nullptr);
}
