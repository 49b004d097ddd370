/*
 * Checks thread starting, joining and refusal, and the operation queue built on it, by installing
 * function pairs that count their calls or refuse to create. The counters are shared by the tests,
 * so the fixture zeroes them before each test and puts pthread's own pair back afterwards.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "Platform/Threads/OperationQueue.h"
#include "Platform/Threads/PlatformThread.h"

namespace
{
std::atomic<int> g_Creates{0};
std::atomic<int> g_Joins{0};

int CountingCreate(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* argument)
{
    ++g_Creates;
    return pthread_create(thread, attributes, routine, argument);
}

int CountingJoin(pthread_t thread, void** result)
{
    ++g_Joins;
    return pthread_join(thread, result);
}

const plat::ThreadFunctions kCounting{&CountingCreate, &CountingJoin};

// Fails without making a thread, so the error path of a start can be tested without exhausting the
// system.
int RefusingCreate(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }
const plat::ThreadFunctions kRefusing{&RefusingCreate, &CountingJoin};

class PlatformThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Creates = 0;
        g_Joins = 0;
    }
    void TearDown() override { plat::SetThreadFunctions(nullptr); }
};

TEST_F(PlatformThreadTest, AThreadIsJoinedByThePairThatStartedItEvenAfterTheInstalledPairChanged)
{
    plat::SetThreadFunctions(&kCounting);
    std::atomic<int> ran{0};
    plat::PlatformThread thread;
    ASSERT_EQ(thread.Start([&] { ++ran; }), 0);
    EXPECT_TRUE(thread.Joinable());
    // The refusal comes before the body is stored, so the running function is left untouched and
    // ran ends at 1, not 2.
    EXPECT_EQ(thread.Start([&] { ++ran; }), EBUSY) << "a second start while joinable";
    // Swapped between start and join: the join must come from the thread object, not from the
    // installed pair.
    plat::SetThreadFunctions(nullptr);
    EXPECT_EQ(thread.Join(), 0);
    EXPECT_FALSE(thread.Joinable());
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(g_Creates.load(), 1);
    EXPECT_EQ(g_Joins.load(), 1) << "the counting join, though pthread's pair is installed again";
    EXPECT_EQ(thread.Join(), 0) << "nothing left to join";
    EXPECT_EQ(g_Joins.load(), 1);
}

TEST_F(PlatformThreadTest, RoutinesRunWithTheirArgumentAndAThreadLeftJoinableIsJoinedWhenItGoes)
{
    plat::SetThreadFunctions(&kCounting);
    int value = 0;
    {
        plat::PlatformThread thread;
        // A captureless lambda converts to the plain function pointer that the raw overload takes;
        // the stack size is 256 × 1024 = 262144 bytes.
        ASSERT_EQ(thread.Start([](void* argument) -> void* {
                      *static_cast<int*>(argument) = 7;
                      return nullptr;
                  },
                               &value, 256 * 1024),
                  0);
    }
    // Reading the plain int is sound only because the destructor has joined the thread.
    EXPECT_EQ(value, 7);
    EXPECT_EQ(g_Joins.load(), 1);
}

TEST_F(PlatformThreadTest, ARefusedStartLeavesNothingToJoin)
{
    plat::SetThreadFunctions(&kRefusing);
    bool ran = false;
    plat::PlatformThread thread;
    EXPECT_EQ(thread.Start([&] { ran = true; }), EAGAIN);
    EXPECT_FALSE(thread.Joinable());
    EXPECT_EQ(thread.Join(), 0);
    // A failed create leaves no join function, so Join returns 0 before reaching the counting one.
    EXPECT_EQ(g_Joins.load(), 0);
    EXPECT_FALSE(ran);
}
} // namespace

TEST_F(PlatformThreadTest, AnOperationQueueRunsItsOperationsInOrderOnItsOwnThread)
{
    // Made without runtime access, the queue's thread never goes through the installed pair.
    plat::SetThreadFunctions(&kCounting);
    {
        plat::OperationQueue queue(plat::ThreadRuntimeAccess::kNone);
        queue.WaitUntilAllOperationsAreFinished(); // nothing added yet

        std::vector<int> done;
        std::thread::id ranOn;
        for (int operation = 0; operation < 3; ++operation)
            queue.AddOperation([&done, &ranOn, operation] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                done.push_back(operation); // one operation at a time
                ranOn = std::this_thread::get_id();
            });
        queue.WaitUntilAllOperationsAreFinished();
        // No lock guards the vector here: the wait's mutex orders the worker's writes before this
        // read.
        EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
        EXPECT_NE(ranOn, std::this_thread::get_id());
        queue.AddOperation([&done] { done.push_back(3); });
        queue.WaitUntilAllOperationsAreFinished();
        EXPECT_EQ(done.back(), 3) << "the thread goes on after a wait";
    }
    EXPECT_EQ(g_Creates.load(), 0);
    EXPECT_EQ(g_Joins.load(), 0);
}

TEST_F(PlatformThreadTest, DestroyingAnOperationQueueRunsWhatIsLeftBeforeItsThreadStops)
{
    std::atomic<int> finished{0};
    {
        plat::OperationQueue queue;
        for (int i = 0; i < 2; ++i)
            queue.AddOperation([&finished] {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                ++finished;
            });
    }
    // No wait is called: the destructor at the end of the block must drain both operations, so a
    // count of 0 or 1 would mean lost work.
    EXPECT_EQ(finished.load(), 2);
}
