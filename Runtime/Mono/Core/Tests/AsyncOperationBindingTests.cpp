/*
 * Checks who owns a native AsyncOperation once a script holds a wrapper for it. The tests get a
 * wrapper from the script class Operations or build one by hand, then call the finaliser step
 * InternalDestroy directly, so that the moment of release does not depend on the collector. Each
 * release is seen through the native reference count, which is why a test that reads the count
 * takes a reference of its own first and gives it back last. A wrapper without a native pointer
 * answers with a NullReferenceException whose message is "GetRef", and IsGetRef recognises it.
 */
#include <string>
#include <thread>
#include "Runtime/Core/Foundation/Jobs/MainThreadTasks.h"
#include "Runtime/Files/Loading/AsyncOperation.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/Tests/BindingTestNatives.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Platform/Threads/PlatformThread.h"

namespace
{
class AsyncOperationBinding : public ScriptingBackendTest
{
protected:
    // An exception from the script fails the test here with its message. A method that cannot be
    // found does not: CallBindingStatic then returns null with no exception, so callers that need
    // an object assert on the result.
    static ScriptingObjectPtr CallOperations(const char* method, ScriptingObjectPtr argument = nullptr)
    {
        ScriptingArguments arguments;
        if (argument != nullptr)
            arguments.AddObject(argument);
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = CallBindingStatic("Operations", method, arguments, &thrown);
        EXPECT_EQ(thrown, nullptr) << method << ": " << GetScriptingExceptionMessage(thrown);
        return result;
    }
    // The wrapper's finaliser step, called directly.
    static ScriptingExceptionPtr InternalDestroy(ScriptingObjectPtr operation)
    {
        // Looked up by name with zero parameters and invoked on the object itself, so the step
        // runs on the calling thread before this function returns.
        ScriptingMethod destroy = FindScriptingMethod(GetCommonScriptingClasses().asyncOperation, "InternalDestroy", 0);
        EXPECT_FALSE(destroy.IsNull());
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        InvokeScriptingMethodNoConvert(destroy, operation, none, &thrown);
        return thrown;
    }
    // Both the class and the message must match, so a NullReferenceException raised for some other
    // reason does not count.
    static bool IsGetRef(ScriptingExceptionPtr exception)
    {
        return exception != nullptr &&
               std::string(GetScriptingClassName(GetScriptingObjectClass(exception))) == "NullReferenceException" &&
               GetScriptingExceptionMessage(exception) == "GetRef";
    }
};

TEST_F(AsyncOperationBinding, UnloadingFromAScriptHandsItAnOperationThatOwnsOneReference)
{
    LogCapture capture; // the collector reports what it unloaded
    ScriptingObjectPtr wrapper = CallOperations("Unload");
    ASSERT_NE(wrapper, nullptr);
    // The handle keeps the wrapper reachable. Without it a collection could finalise the wrapper
    // early and change the counts read below.
    const ScriptingGCHandle keep = NewScriptingGCHandle(wrapper);
    EXPECT_EQ(GetScriptingObjectClass(wrapper), GetCommonScriptingClasses().asyncOperation);
    AsyncOperation* operation = static_cast<AsyncOperation*>(GetNativePointerFromScriptingWrapper(wrapper));
    ASSERT_NE(operation, nullptr);
    operation->Retain(); // the test's own, to watch the wrapper's go
    EXPECT_EQ(operation->GetReferenceCount(), 3) << "the wrapper's, the queue's and the test's";
    // CatchIsDone hands back the exception that reading isDone raised, so null means the read
    // succeeded. The same call after the wrapper is destroyed returns the GetRef exception.
    EXPECT_EQ(CallOperations("CatchIsDone", wrapper), nullptr);

    // Runs the queued unload to its end on this thread's request, after which the queue's
    // reference is gone and the count falls from 3 to 2.
    GetPreloadManager().WaitForAll();
    EXPECT_TRUE(operation->IsDone());
    ScriptingMethod isDone = FindScriptingMethod(GetCommonScriptingClasses().asyncOperation, "get_isDone", 0);
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    EXPECT_TRUE(UnboxBool(InvokeScriptingMethodNoConvert(isDone, wrapper, none, &thrown)));
    EXPECT_EQ(operation->GetReferenceCount(), 2) << "the queue let go after integration";

    // The first call drops the wrapper's reference, 2 to 1, and clears its native pointer. The
    // second finds no pointer and raises GetRef instead of releasing again, which would take the
    // reference the test still holds.
    EXPECT_EQ(InternalDestroy(wrapper), nullptr);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(wrapper), nullptr);
    EXPECT_TRUE(IsGetRef(InternalDestroy(wrapper))) << "the reference is dropped once";
    EXPECT_TRUE(IsGetRef(CallOperations("CatchIsDone", wrapper)));
    // This is the last reference, so the operation must not be touched after it.
    operation->Release();
    FreeScriptingGCHandle(keep);
}

TEST_F(AsyncOperationBinding, AnOperationMadeByAConstructorHasNoNativeSideAndFinalisesQuietly)
{
    ScriptingObjectPtr made = CallOperations("MadeByConstructor");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(made), nullptr);
    EXPECT_TRUE(IsGetRef(CallOperations("CatchIsDone", made)));

    // Capturing starts only now, so the log holds just what the abandoned objects cause.
    LogCapture capture;
    ScriptingArguments count;
    // The script's argument is the number of objects to construct and drop: 50 of them without a
    // native side.
    count.AddInt(50);
    ScriptingExceptionPtr thrown = nullptr;
    CallBindingStatic("Operations", "AbandonConstructedOperations", count, &thrown);
    ASSERT_EQ(thrown, nullptr);
    // The emptiness check below means something only once the finalisers have run, so this call
    // has to come before it.
    CallOperations("CollectAndFinalize");
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}
// An operation whose reference count the test watches.
class WatchedOperation final : public AsyncOperation
{
public:
    // Reports itself finished from the start. The test never queues it, so only the wrapper and
    // the test hold references.
    bool IsDone() const override { return true; }
    float GetProgress() const override { return 1.0f; }
};

TEST_F(AsyncOperationBinding, AFinaliserOffTheMainThreadQueuesTheReleaseToIt)
{
    // A new operation starts with a count of 1, which the wrapper takes over below. Retain makes
    // it 2.
    auto* operation = new WatchedOperation();
    operation->Retain(); // the test's own, beside the wrapper's
    ScriptingObjectPtr wrapper = NewScriptingObject(GetCommonScriptingClasses().asyncOperation);
    ASSERT_NE(wrapper, nullptr);
    const ScriptingGCHandle keep = NewScriptingGCHandle(wrapper);
    SetNativePointerOnScriptingWrapper(wrapper, operation);
    ASSERT_EQ(operation->GetReferenceCount(), 2);

    ScriptingExceptionPtr thrown = nullptr;
    plat::PlatformThread finaliser;
    // Capturing locals by reference works because Join comes before they are read and before they
    // go out of scope.
    finaliser.Start([&] {
        // A native thread has to be attached to the domain before it touches managed objects, and
        // it detaches again before it ends.
        ScriptingThreadPtr attached = AttachScriptingThread(GetScriptingDomain());
        thrown = InternalDestroy(GetScriptingGCHandleTarget(keep));
        DetachScriptingThread(attached);
    });
    finaliser.Join();
    EXPECT_EQ(thrown, nullptr);
    // The wrapper loses its pointer at once on the finaliser thread, while the release itself
    // waits: the count stays 2 until ExecuteMainThreadTasks runs the queued task and brings it to
    // 1.
    EXPECT_EQ(GetNativePointerFromScriptingWrapper(wrapper), nullptr);
    EXPECT_EQ(operation->GetReferenceCount(), 2) << "released off the main thread";
    ExecuteMainThreadTasks();
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
    FreeScriptingGCHandle(keep);
}
} // namespace
