/*
 * Checks reference counting, the default virtual methods, the status of preload operations and the
 * coroutine callback, without a preload manager or a second thread. Two minimal subclasses expose
 * the base behaviour, while ScriptedOperation writes its callback, cleanup and deletion to an
 * event log that the tests compare in order. Each test creates its operations with plain new and
 * ends with the Release that deletes them.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Files/Loading/AsyncOperation.h"
#include "Runtime/Files/Loading/PreloadManagerOperation.h"
#include "Runtime/Files/Loading/Tests/PreloadTestSupport.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace
{
// Only the pure slots filled in: the rest are the base behaviour.
class BareAsyncOperation : public AsyncOperation
{
public:
    // The flag belongs to the test and is written by the destructor, so it has to outlive the
    // operation.
    explicit BareAsyncOperation(bool* deleted) : m_Deleted(deleted) {}
    ~BareAsyncOperation() override { *m_Deleted = true; }
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.0f; }

private:
    bool* m_Deleted;
};

// Perform is the one pure method left by PreloadManagerOperation, so everything else tested
// through this class is the default.
class BarePreloadOperation : public PreloadManagerOperation
{
public:
    void Perform() override {}
};

class AsyncOperationTest : public ::testing::Test
{
protected:
    OperationEventLog m_Log;
};
}

TEST_F(AsyncOperationTest, TheLastReleaseDeletesTheOperation)
{
    bool deleted = false;
    AsyncOperation* operation = new BareAsyncOperation(&deleted);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Retain();
    operation->Retain();
    EXPECT_EQ(operation->GetReferenceCount(), 3);
    // The count goes from 3 to 1 here. The creator's own reference is still held, so the
    // destructor must not have run.
    operation->Release();
    operation->Release();
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_FALSE(deleted);
    operation->Release();
    EXPECT_TRUE(deleted);
}

TEST_F(AsyncOperationTest, BaseSlotsIgnorePriorityAndActivation)
{
    bool deleted = false;
    AsyncOperation* operation = new BareAsyncOperation(&deleted);
    // The base setters discard their argument, so the getters below still return the defaults 0
    // and true.
    operation->SetPriority(7);
    operation->SetAllowSceneActivation(false);
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_TRUE(operation->GetAllowSceneActivation());
    operation->Release();
}

TEST_F(AsyncOperationTest, PreloadOperationStoresPriorityAndIsDoneOnlyAtStatusTwo)
{
    BarePreloadOperation* operation = new BarePreloadOperation();
    EXPECT_EQ(operation->GetPriority(), 0);
    EXPECT_EQ(operation->GetProgress(), 0.0f);
    operation->SetPriority(3);
    EXPECT_EQ(operation->GetPriority(), 3);
    // Even a budget of 0 ms gives true, because the default has nothing to integrate.
    EXPECT_TRUE(operation->IntegrateTimeSliced(0));
    EXPECT_FALSE(operation->MustCompleteNextFrame());
    EXPECT_TRUE(operation->LetsPreloadThreadContinue());
    EXPECT_TRUE(operation->GetAllowSceneActivation());

    const struct
    {
        int32_t status;
        bool done;
    } rows[] = {{PreloadManagerOperation::kStatusQueued, false},
                {PreloadManagerOperation::kStatusPerformed, false},
                {PreloadManagerOperation::kStatusDone, true}};
    for (const auto& row : rows)
    {
        // Set by hand in the order a manager would go through. Performed must not count as done,
        // since integration is still to come at that point.
        operation->SetStatus(row.status);
        EXPECT_EQ(operation->IsDone(), row.done) << "status " << row.status;
    }
    operation->Release();
}

TEST_F(AsyncOperationTest, CoroutineCallbackAndCleanup)
{
    enum Action
    {
        kInvoke,
        kClean,
        kInvokeTwice,
    };
    const struct
    {
        const char* label;
        bool withWaiter;
        Action action;
        // Leaves out the deletion event, which is logged only after the comparison.
        std::vector<std::string> expected; // "<id>" stands for the waiter's instance ID
    } rows[] = {
        {"invoke with a waiter", true, kInvoke, {"callback:op:<id>", "cleanup:op"}},
        {"invoke without a waiter", false, kInvoke, {"cleanup:op"}},
        {"clean with a waiter", true, kClean, {"cleanup:op"}},
        {"invoke twice", true, kInvokeTwice, {"callback:op:<id>", "cleanup:op"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        // A fresh log for each row keeps events of earlier rows out. It is declared before the
        // operation is created and outlives it, because deletion writes to it too.
        OperationEventLog log;
        SceneBuilder scene;
        GameObject& waiter = scene.Create("Waiter");
        ScriptedOperation* operation = new ScriptedOperation("op", log);
        // A null waiter is recorded as ID 0. The callback still counts as pending, but invoking it
        // then runs the cleanup alone.
        operation->WaitInCoroutine(row.withWaiter ? &waiter : nullptr);
        EXPECT_TRUE(operation->HasCoroutineCallback());
        EXPECT_EQ(operation->GetWaitingBehaviourInstanceID(), row.withWaiter ? waiter.GetInstanceID() : 0);

        if (row.action == kClean)
            operation->CleanCoroutineCallback();
        else
            operation->InvokeCoroutineCallback();
        // The first call cleared the callback, so this one must add neither a second callback nor
        // a second cleanup.
        if (row.action == kInvokeTwice)
            operation->InvokeCoroutineCallback();
        EXPECT_FALSE(operation->HasCoroutineCallback());

        std::vector<std::string> expected;
        // Taken by value because the row is const and the placeholder is replaced in place.
        for (std::string event : row.expected)
        {
            // With a waiter whose ID is 12, "callback:op:<id>" becomes "callback:op:12"; the 4
            // below is the length of the placeholder. Cleanup events have none and pass through
            // unchanged.
            const size_t at = event.find("<id>");
            if (at != std::string::npos)
                event.replace(at, 4, std::to_string(waiter.GetInstanceID()));
            expected.push_back(event);
        }
        EXPECT_EQ(log.Events(), expected);
        // Comes after the comparison, since it adds "deleted:op" to the log.
        operation->Release();
    }
}

TEST_F(AsyncOperationTest, WithoutACallbackInvokeAndCleanDoNothing)
{
    ScriptedOperation* operation = new ScriptedOperation("op", m_Log);
    operation->InvokeCoroutineCallback();
    operation->CleanCoroutineCallback();
    EXPECT_TRUE(m_Log.Events().empty());
    operation->Release();
    // The deletion is the sole event, which shows that the two calls above left nothing behind to
    // run later.
    EXPECT_EQ(m_Log.Events(), std::vector<std::string>{"deleted:op"});
}
