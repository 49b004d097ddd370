#include <thread>
#include "Platform/Threads/PlatformThread.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"

namespace
{
class ScriptingCollector : public ScriptingBackendTest
{
protected:
    // Made in a frame of its own so no reference to the object stays on this test's stack.
    static __attribute__((noinline)) ScriptingGCHandle NewHandledObject()
    {
        ScriptingObjectPtr object = NewScriptingObject(TestClass("Finalised"));
        ScriptingExceptionPtr exception = nullptr;
        RunScriptingObjectInit(object, &exception);
        return NewScriptingGCHandle(object);
    }
    static __attribute__((noinline)) ScriptingGCHandle NewHandledBytes(int length)
    {
        return NewScriptingGCHandle(NewScriptingArray(CorlibClass("System", "Byte"), length));
    }
    static int Payload(ScriptingObjectPtr object)
    {
        return *reinterpret_cast<int*>(reinterpret_cast<char*>(object) + GetScriptingFieldOffset(Field("Finalised", "payload")));
    }
};

TEST_F(ScriptingCollector, PinnedHandleKeepsItsObjectAliveAndInPlace)
{
    ScriptingGCHandle handle = NewHandledObject();
    ASSERT_NE(handle, 0u);
    ScriptingObjectPtr before = GetScriptingGCHandleTarget(handle);
    ASSERT_NE(before, nullptr);

    for (int i = 0; i < 3; ++i)
    {
        // Garbage to give the collections something to do.
        for (int j = 0; j < 1000; ++j)
            NewScriptingArray(CorlibClass("System", "Byte"), 256);
        CollectScriptingGarbage();
    }
    ScriptingObjectPtr after = GetScriptingGCHandleTarget(handle);
    EXPECT_EQ(after, before);
    EXPECT_EQ(GetScriptingObjectClass(after), TestClass("Finalised"));
    EXPECT_EQ(Payload(after), 1234);
    FreeScriptingGCHandle(handle);
}

TEST_F(ScriptingCollector, HandlesAreDistinctPerObject)
{
    ScriptingGCHandle first = NewHandledObject();
    ScriptingGCHandle second = NewHandledObject();
    EXPECT_NE(first, second);
    EXPECT_NE(GetScriptingGCHandleTarget(first), GetScriptingGCHandleTarget(second));
    FreeScriptingGCHandle(first);
    FreeScriptingGCHandle(second);
}

// An array held by a handle is in the heap's used part after a full collection, and is no longer
// once the handle has gone and the collector has run again; the heap is never smaller than its
// used part. The collector is conservative: what an earlier test left that a stale word on the
// stack still seemed to reach may be kept by one collection and freed by the next, so the used
// part is compared with some slack.
TEST_F(ScriptingCollector, TheHeapsUsedPartHoldsWhatIsReachableAfterACollection)
{
    constexpr int kBytes = 8 * 1024 * 1024;
    CollectScriptingGarbage();
    const ScriptingHeapSize before = GetScriptingHeapSize();
    ASSERT_GT(before.usedBytes, 0);
    EXPECT_GE(before.heapBytes, before.usedBytes);
    ScriptingGCHandle handle = NewHandledBytes(kBytes);
    CollectScriptingGarbage();
    const ScriptingHeapSize holding = GetScriptingHeapSize();
    EXPECT_GE(holding.usedBytes + kBytes / 8, before.usedBytes + kBytes);
    EXPECT_GE(holding.heapBytes, holding.usedBytes);
    FreeScriptingGCHandle(handle);
    CollectScriptingGarbage();
    EXPECT_LE(GetScriptingHeapSize().usedBytes + kBytes / 2, holding.usedBytes);
}

class ScriptingThreadAttach : public ScriptingBackendTest
{
};

TEST_F(ScriptingThreadAttach, ForeignWorkerIsAttachedAndDetached)
{
    EXPECT_NE(GetCurrentScriptingThread(), nullptr); // the main thread started the runtime

    bool unattachedWasNull = false;
    bool attachedIsCurrent = false;
    bool detachedIsNull = false;
    int sumOnWorker = 0;
    ScriptingDomainPtr domain = GetScriptingDomain();
    ScriptingMethod addInts = FindScriptingMethod(TestClass("Calls"), "AddInts", 2);
    plat::PlatformThread worker;
    worker.Start([&] {
        unattachedWasNull = GetCurrentScriptingThread() == nullptr;
        ScriptingThreadPtr thread = AttachScriptingThread(domain);
        attachedIsCurrent = thread != nullptr && GetCurrentScriptingThread() == thread;
        ScriptingArguments arguments;
        arguments.AddInt(20);
        arguments.AddInt(22);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethod(addInts, nullptr, arguments, &exception, 0);
        sumOnWorker = result != nullptr ? UnboxInt(result) : -1;
        DetachScriptingThread(thread);
        detachedIsNull = GetCurrentScriptingThread() == nullptr;
    });
    worker.Join();
    EXPECT_TRUE(unattachedWasNull);
    EXPECT_TRUE(attachedIsCurrent);
    EXPECT_EQ(sumOnWorker, 42);
    EXPECT_TRUE(detachedIsNull);
}

// The collector never forgets a thread that only attached and detached: a later thread on the same
// stack (the C library reuses a finished thread's) found that registration, and after a thread the
// runtime started in between, attaching crashed in the collector's allocator. Threads that may call
// scripts start through the runtime's own pair, which forgets each thread when it is joined.
TEST_F(ScriptingThreadAttach, ThreadsCallingScriptsOneAfterAnotherEachAttachAndRunManagedCode)
{
    ASSERT_EQ(&plat::GetThreadFunctions(), GetScriptingThreadFunctions()) << "installed once the runtime runs";
    ScriptingDomainPtr domain = GetScriptingDomain();
    ScriptingMethod addInts = FindScriptingMethod(TestClass("Calls"), "AddInts", 2);
    ScriptingMethod addOnManagedThread = FindScriptingMethod(TestClass("Calls"), "AddIntsOnAManagedThread", 2);
    const auto sum = [](ScriptingMethod method, int a, int b) {
        ScriptingArguments arguments;
        arguments.AddInt(a);
        arguments.AddInt(b);
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethod(method, nullptr, arguments, &exception, 0);
        return result != nullptr && exception == nullptr ? UnboxInt(result) : -1;
    };
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        int sumOnThread = 0;
        plat::PlatformThread attaching;
        ASSERT_EQ(attaching.Start([&] {
                      ScriptingThreadPtr thread = AttachScriptingThread(domain);
                      sumOnThread = sum(addInts, round, 40);
                      DetachScriptingThread(thread);
                  }),
                  0);
        ASSERT_EQ(attaching.Join(), 0);
        EXPECT_EQ(sumOnThread, round + 40);
        EXPECT_EQ(sum(addOnManagedThread, round, 2), round + 2);
    }
}
} // namespace
