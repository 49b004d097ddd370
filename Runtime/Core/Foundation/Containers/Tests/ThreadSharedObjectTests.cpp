#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"

namespace
{
std::atomic<int> s_SharedObjectDestructions{0};

class SharedPayload : public ThreadSharedObject
{
public:
    ~SharedPayload() override { s_SharedObjectDestructions.fetch_add(1); }
    int value = 0;
};

// The shared base is not first in the object: Release must still free the allocation's start.
struct Prefix
{
    virtual ~Prefix() = default;
    char bytes[40] = {};
};

class SecondBasePayload : public Prefix, public ThreadSharedObject
{
public:
    ~SecondBasePayload() override { s_SharedObjectDestructions.fetch_add(1); }
};
}

TEST(ThreadSharedObject, StartsWithOneReferenceAndDiesWithTheLast)
{
    s_SharedObjectDestructions = 0;
    SharedPayload* payload = ORLEN_NEW(SharedPayload, kMemAudio)();
    EXPECT_EQ(1, payload->GetRefCount());
    payload->Retain();
    EXPECT_EQ(2, payload->GetRefCount());
    payload->Release(kMemAudio);
    EXPECT_EQ(0, s_SharedObjectDestructions.load());
    EXPECT_EQ(1, payload->GetRefCount());
    payload->Release(kMemAudio);
    EXPECT_EQ(1, s_SharedObjectDestructions.load());
}

TEST(ThreadSharedObject, ReleaseThroughASecondBaseFreesTheWholeObject)
{
    s_SharedObjectDestructions = 0;
    SecondBasePayload* payload = ORLEN_NEW(SecondBasePayload, kMemAudio)();
    ThreadSharedObject* shared = payload;
    EXPECT_NE(static_cast<void*>(payload), static_cast<void*>(shared));
    shared->Release(kMemAudio);
    EXPECT_EQ(1, s_SharedObjectDestructions.load());
}

TEST(ThreadSharedObject, ReleasedFromTwoThreadsIsDestroyedExactlyOnce)
{
    s_SharedObjectDestructions = 0;
    const int rounds = 500;
    for (int round = 0; round < rounds; ++round)
    {
        SharedPayload* payload = ORLEN_NEW(SharedPayload, kMemAudio)();
        payload->Retain(); // count 2: one per thread
        std::atomic<bool> go{false};
        auto release = [&] {
            while (!go.load(std::memory_order_acquire))
            {
            }
            payload->Release(kMemAudio);
        };
        std::thread first(release);
        std::thread second(release);
        go.store(true, std::memory_order_release);
        first.join();
        second.join();
        ASSERT_EQ(round + 1, s_SharedObjectDestructions.load()) << "round " << round;
    }
}
