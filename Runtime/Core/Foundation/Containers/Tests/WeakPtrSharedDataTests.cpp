#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/Core/Foundation/Containers/WeakPtrSharedData.h"

namespace
{
std::atomic<int> s_BlockDestructions{0};

struct Tracked
{
    int value = 0;
};

// The shape every weak-pointer type gives its block: the typed object pointer, cleared by the
// object when it dies.
class TrackedSharedData final : public WeakPtrSharedData
{
public:
    TrackedSharedData(MemoryLabel label, Tracked* object) : WeakPtrSharedData(label), m_Object(object) {}
    ~TrackedSharedData() override { s_BlockDestructions.fetch_add(1); }

    void* GetObject() const override { return m_Object; }
    void ClearObject() { m_Object = nullptr; }

private:
    Tracked* m_Object;
};
} // namespace

TEST(WeakPtrSharedData, KeepsItsLabelAndStartsWithOneReference)
{
    const MemoryLabel labels[] = {kMemAudio, kMemDefault, kMemSTL};
    for (MemoryLabel label : labels)
    {
        s_BlockDestructions = 0;
        Tracked object;
        TrackedSharedData* block = ORLEN_NEW(TrackedSharedData, label)(label, &object);
        EXPECT_EQ(block->GetLabel(), label);
        EXPECT_EQ(block->GetRefCount(), 1);
        EXPECT_EQ(block->GetObject(), &object);
        block->Release();
        EXPECT_EQ(s_BlockDestructions.load(), 1) << "label " << label;
    }
}

TEST(WeakPtrSharedData, OutlivesItsObjectAndReadsNullAfterIt)
{
    s_BlockDestructions = 0;
    Tracked* object = new Tracked{7};
    TrackedSharedData* block = ORLEN_NEW(TrackedSharedData, kMemAudio)(kMemAudio, object);
    block->Retain(); // a handle
    WeakPtrSharedData& shared = *block;
    EXPECT_EQ(static_cast<Tracked*>(shared.GetObject())->value, 7);

    // The object dies first: it clears the block and drops its own reference.
    block->ClearObject();
    delete object;
    block->Release();
    EXPECT_EQ(s_BlockDestructions.load(), 0);
    EXPECT_EQ(shared.GetObject(), nullptr);
    EXPECT_EQ(shared.GetRefCount(), 1);

    shared.Release();
    EXPECT_EQ(s_BlockDestructions.load(), 1);
}

TEST(WeakPtrSharedData, HandlesReleasedOnManyThreadsDestroyTheBlockOnce)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 200;
    s_BlockDestructions = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        Tracked object;
        TrackedSharedData* block = ORLEN_NEW(TrackedSharedData, kMemAudio)(kMemAudio, &object);
        for (int i = 1; i < kThreads; ++i)
            block->Retain();
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i)
        {
            threads.emplace_back([&] {
                while (!go.load(std::memory_order_acquire))
                {
                }
                block->Release();
            });
        }
        go.store(true, std::memory_order_release);
        for (std::thread& thread : threads)
            thread.join();
        ASSERT_EQ(s_BlockDestructions.load(), round + 1) << "round " << round;
    }
}
