#include "Runtime/Core/Foundation/Jobs/ThreadFreeCache.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace
{
struct Node : TaggedStackNode
{
    int id = 0;
};

int IdOf(TaggedStackNode* node) { return node != nullptr ? static_cast<Node*>(node)->id : -1; }

// The ids on the shared list, top first, popping them all.
std::vector<int> DrainIds(TaggedStack& shared)
{
    std::vector<int> ids;
    while (TaggedStackNode* node = shared.Pop())
        ids.push_back(IdOf(node));
    return ids;
}

void NeverFreed(TaggedStackNode*) { ADD_FAILURE() << "a node was freed while the shared list exists"; }
}

TEST(ThreadFreeCache, TakesReleasedNodesFirstThenTheRefillAndFlushHandsEverythingBack)
{
    TaggedStack* shared = CreateTaggedStack();
    std::vector<Node> nodes(6);
    for (int i = 0; i < 6; ++i)
        nodes[i].id = i;
    for (int i = 3; i >= 0; --i)
        shared->Push(&nodes[i]);  // 0 on top
    {
        ThreadFreeCache cache(shared, NeverFreed);
        // The first take refills with the whole shared list and hands out its top.
        EXPECT_EQ(IdOf(cache.Take()), 0);
        EXPECT_TRUE(shared->IsEmpty());
        cache.Release(&nodes[4]);
        cache.Release(&nodes[5]);
        EXPECT_EQ(IdOf(cache.Take()), 5);  // the most recently released
        EXPECT_EQ(IdOf(cache.Take()), 4);
        EXPECT_EQ(IdOf(cache.Take()), 1);  // then the rest of the refill
        cache.Release(&nodes[0]);
        cache.Flush();
        // The refill's rest (2, 3) and the released 0 are back, each once; the cache is empty.
        std::vector<int> back = DrainIds(*shared);
        std::sort(back.begin(), back.end());
        EXPECT_EQ(back, (std::vector<int>{0, 2, 3}));
        EXPECT_EQ(cache.Take(), nullptr);
    }
    DestroyTaggedStack(shared);
}

TEST(ThreadFreeCache, AChainsWorthOfReleasesGoesBackAndTheRefillStays)
{
    TaggedStack* shared = CreateTaggedStack();
    std::vector<Node> nodes(ThreadFreeCache::kFlushAfterReleases + 3);
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i].id = static_cast<int>(i);
    shared->Push(&nodes[1]);
    shared->Push(&nodes[0]);
    {
        ThreadFreeCache cache(shared, NeverFreed);
        EXPECT_EQ(IdOf(cache.Take()), 0);  // refilled with 0 and 1
        for (int i = 0; i < ThreadFreeCache::kFlushAfterReleases - 1; ++i)
            cache.Release(&nodes[2 + i]);
        EXPECT_TRUE(shared->IsEmpty());
        cache.Release(&nodes[2 + ThreadFreeCache::kFlushAfterReleases - 1]);
        // The releases went back in one push; the refill's node 1 is still this thread's.
        EXPECT_EQ(DrainIds(*shared).size(), static_cast<size_t>(ThreadFreeCache::kFlushAfterReleases));
        EXPECT_EQ(IdOf(cache.Take()), 1);
        EXPECT_EQ(cache.Take(), nullptr);
    }
    DestroyTaggedStack(shared);
}

TEST(ThreadFreeCache, WithoutASharedListFlushFreesEveryNode)
{
    static int freed;
    freed = 0;
    TaggedStack* none = nullptr;
    Node a, b;
    {
        ThreadFreeCache cache(none, [](TaggedStackNode*) { ++freed; });
        EXPECT_EQ(cache.Take(), nullptr);
        cache.Release(&a);
        cache.Release(&b);
        cache.Flush();
        EXPECT_EQ(freed, 2);
    }
    EXPECT_EQ(freed, 2);
}
