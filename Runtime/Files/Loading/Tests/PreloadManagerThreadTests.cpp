/*
 * Drives a PreloadManager with scripted operations and checks the order of what they log.
 * AddToQueue hands an operation over, the preload thread runs its Perform, and UpdatePreloading,
 * called by the test as a frame, integrates from the front of the queue on the test's thread.
 * Flags on the operations hold Perform at a gate, forbid activation or ask for completion in the
 * next frame. Reference counts and the cleanup events show what the manager does with operations
 * when it finishes, drops or stops them.
 */
#include <gtest/gtest.h>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Loading/Tests/PreloadTestSupport.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

using Names = std::vector<std::string>;

namespace
{
class PreloadManagerThreadTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Stop comes first: it ends the preload thread and makes the manager give up its
        // references, so the releases below drop the last ones.
        m_Manager.Stop();
        for (ScriptedOperation* operation : m_Operations)
            operation->Release();
    }

    ScriptedOperation* Make(const std::string& name, int32_t priority = 0)
    {
        ScriptedOperation* operation = new ScriptedOperation(name, m_Log);
        operation->SetPriority(priority);
        // Make keeps the creator's reference here until TearDown, so a test can look at an
        // operation after the manager is done with it.
        m_Operations.push_back(operation);
        return operation;
    }
    bool PumpUntilIdle() { return PumpFramesUntil(m_Manager, [this] { return !m_Manager.IsLoadingOrQueued(); }); }

    // Declared before the manager: operations the manager drops still log into it.
    OperationEventLog m_Log;
    PreloadManager m_Manager;
    std::vector<ScriptedOperation*> m_Operations; // the creator's references
};
}

TEST_F(PreloadManagerThreadTest, HigherPriorityIsPerformedFirstAndIntegrationFollowsTakenOrder)
{
    m_Manager.AddToQueue(Make("A"));
    m_Manager.AddToQueue(Make("B"));
    m_Manager.AddToQueue(Make("C", 5));
    m_Manager.AddToQueue(Make("D"));
    ASSERT_TRUE(PumpUntilIdle());

    // No frame runs before all four are queued. C goes first with priority 5, and A, B and D with
    // equal priority 0 keep the order in which they were added.
    EXPECT_EQ(m_Log.WithPrefix("perform:"), (Names{"C", "A", "B", "D"}));
    EXPECT_EQ(m_Log.WithPrefix("integrate:"), (Names{"C", "A", "B", "D"}));
    for (ScriptedOperation* operation : m_Operations)
        EXPECT_TRUE(operation->IsDone());
}

TEST_F(PreloadManagerThreadTest, TheQueueHoldsAReferenceUntilIntegration)
{
    ScriptedOperation* kept = Make("kept");
    m_Manager.AddToQueue(kept);
    // One reference belongs to the creator, one to the queue; integration gives the second back.
    EXPECT_EQ(kept->GetReferenceCount(), 2);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(kept->GetReferenceCount(), 1);

    // The creator may let go first: the manager's reference then deletes it after integration.
    ScriptedOperation* dropped = new ScriptedOperation("dropped", m_Log);
    m_Manager.AddToQueue(dropped);
    dropped->Release();
    // The operation may be deleted in any of these frames, so the condition looks at the log and
    // not at the pointer.
    ASSERT_TRUE(PumpFramesUntil(m_Manager, [this] { return m_Log.Contains("deleted:dropped"); }));
    EXPECT_EQ(m_Log.WithPrefix("integrate:"), (Names{"kept", "dropped"}));
}

TEST_F(PreloadManagerThreadTest, ActivationNotAllowedBlocksEveryOperationBehindTheFront)
{
    ScriptedOperation* front = Make("front");
    ScriptedOperation* behind = Make("behind");
    front->allowActivation = false;
    m_Manager.AddToQueue(front);
    m_Manager.AddToQueue(behind);

    // Performing does not wait for activation: the second operation gets performed while the first
    // is still held back.
    ASSERT_TRUE(PumpFramesUntil(m_Manager, [&] { return behind->GetStatus() == PreloadManagerOperation::kStatusPerformed; }));
    for (int frame = 0; frame < 20; ++frame)
        m_Manager.UpdatePreloading();
    EXPECT_EQ(front->GetStatus(), PreloadManagerOperation::kStatusPerformed);
    EXPECT_FALSE(behind->IsDone());
    EXPECT_TRUE(m_Log.WithPrefix("integrate:").empty());
    // The front operation keeps getting time-sliced steps although it may not activate; the one
    // behind gets none until the front is integrated.
    EXPECT_GT(front->timeSlicedCalls.load(), 0);
    EXPECT_EQ(behind->timeSlicedCalls.load(), 0);

    front->allowActivation = true;
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(m_Log.WithPrefix("integrate:"), (Names{"front", "behind"}));
}

TEST_F(PreloadManagerThreadTest, MustCompleteNextFrameMakesOneStepWaitForAll)
{
    ScriptedOperation* notAllowed = Make("notAllowed");
    ScriptedOperation* urgent = Make("urgent");
    notAllowed->allowActivation = false;
    urgent->mustCompleteNextFrame = true;
    m_Manager.AddToQueue(notAllowed);
    m_Manager.AddToQueue(urgent);

    // A single frame must do everything: the urgent operation forces the ones ahead of it to
    // finish too, even the one whose activation is not allowed, and the queue order is kept.
    m_Manager.UpdatePreloading();

    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
    EXPECT_TRUE(notAllowed->IsDone());
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_EQ(m_Log.WithPrefix("integrate:"), (Names{"notAllowed", "urgent"}));
    EXPECT_EQ(m_Manager.GetThreadPriority(), Thread::kBelowNormalPriority) << "WaitForAll restores the priority";
}

TEST(PreloadManagerBudgetTest, BudgetPerThreadPriority)
{
    const struct
    {
        // The budget does not simply grow with the priority: 2 gives 10 ms but 3 gives 4 ms.
        // Values outside 0 to 4 get 4 ms as well.
        int priority;
        int32_t budgetMs;
    } rows[] = {{0, 2}, {1, 4}, {2, 10}, {3, 4}, {4, 50}, {-1, 4}, {5, 4}, {100, 4}};
    for (const auto& row : rows)
        EXPECT_EQ(PreloadManager::GetIntegrationBudgetMs(row.priority), row.budgetMs) << "priority " << row.priority;
}

TEST(PreloadManagerThreadBudgetTest, AFrameHandsTheFirstStepTheBudgetOfTheThreadPriority)
{
    const struct
    {
        int priority;
        int32_t budgetMs;
    } rows[] = {{-1, 4}, {0, 2}, {1, 4}, {3, 4}, {4, 50}, {9, 4}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.priority);
        OperationEventLog log;
        PreloadManager manager;
        EXPECT_EQ(manager.GetThreadPriority(), Thread::kBelowNormalPriority);
        // The row with -1 leaves the manager at its initial priority and so checks the default
        // budget. The 9 is handed over as it is and ends at 4 ms.
        if (row.priority >= 0)
            manager.SetThreadPriority(row.priority);
        ScriptedOperation* operation = new ScriptedOperation("op", log);
        manager.AddToQueue(operation);
        ASSERT_TRUE(PumpFramesUntil(manager, [&] { return operation->IsDone(); }));
        EXPECT_EQ(operation->firstBudgetMs.load(), row.budgetMs);
        manager.Stop();
        operation->Release();
    }
}

TEST_F(PreloadManagerThreadTest, TimeSlicedIntegrationRunsWhilePerformIsStillRunning)
{
    ScriptedOperation* slow = Make("slow");
    // Set before the operation is queued, so the preload thread can't run past the gate.
    slow->holdPerformAtGate = true;
    m_Manager.AddToQueue(slow);
    // This counter rises only while the status is still queued, which proves that the step ran
    // before Perform had finished.
    ASSERT_TRUE(PumpFramesUntil(m_Manager, [&] { return slow->timeSlicedCallsBeforePerformed.load() > 0; }));
    EXPECT_FALSE(slow->IsDone());
    slow->OpenGate();
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(slow->IsDone());
}

TEST_F(PreloadManagerThreadTest, StopCompletesTheOperationInProgressAndDropsTheQueuedOnes)
{
    SceneBuilder scene;
    GameObject& waiter = scene.Create("Waiter");
    ScriptedOperation* running = Make("running");
    ScriptedOperation* queued1 = Make("queued1");
    ScriptedOperation* queued2 = Make("queued2");
    running->holdPerformAtGate = true;
    for (ScriptedOperation* operation : {running, queued1, queued2})
    {
        operation->WaitInCoroutine(&waiter);
        m_Manager.AddToQueue(operation);
    }
    // Stop completes an operation only when its Perform is under way, so the test waits for the
    // start; otherwise this one could be dropped like the other two.
    ASSERT_TRUE(PumpFramesUntil(m_Manager, [&] { return running->performStarted.load(); }));

    // Stop blocks until the running operation is finished, so the gate has to be opened from
    // another thread.
    std::thread opener([running] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        running->OpenGate();
    });
    m_Manager.Stop();
    opener.join();

    EXPECT_FALSE(m_Manager.IsThreadRunning());
    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
    EXPECT_TRUE(running->IsDone());
    const std::string waiterID = std::to_string(waiter.GetInstanceID());
    // The running operation goes through all its stages and resumes the waiter. The queued ones
    // are neither performed nor integrated and get just their cleanup, in queue order.
    EXPECT_EQ(m_Log.Events(), (Names{"perform:running", "integrate:running", "callback:running:" + waiterID,
                                      "cleanup:running", "cleanup:queued1", "cleanup:queued2"}));
    // Completed or dropped, the manager has given back its reference to each of them.
    for (ScriptedOperation* operation : m_Operations)
        EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_EQ(queued1->GetStatus(), PreloadManagerOperation::kStatusQueued);
}

TEST_F(PreloadManagerThreadTest, StopWithoutAThreadDropsTheQueue)
{
    ScriptedOperation* queued = Make("queued");
    // A null waiter is fine here: the resume callback, which reads the waiter's ID, is not called
    // for a dropped operation.
    queued->WaitInCoroutine(nullptr);
    m_Manager.AddToQueue(queued);
    m_Manager.Stop();
    EXPECT_EQ(m_Log.Events(), (Names{"cleanup:queued"}));
    EXPECT_EQ(queued->GetReferenceCount(), 1);

    // A stopped manager starts a fresh thread for new work; the old wake-ups are gone.
    ScriptedOperation* later = Make("later");
    m_Manager.AddToQueue(later);
    ASSERT_TRUE(PumpUntilIdle());
    // The dropped operation must not come back when the new thread starts.
    EXPECT_EQ(m_Log.WithPrefix("perform:"), (Names{"later"}));
}

TEST_F(PreloadManagerThreadTest, AnOperationThatHoldsTheThreadBlocksItUntilIntegrated)
{
    ScriptedOperation* holding = Make("holding");
    ScriptedOperation* next = Make("next");
    holding->letsPreloadThreadContinue = false;
    holding->allowActivation = false;
    m_Manager.AddToQueue(holding);
    m_Manager.AddToQueue(next);

    ASSERT_TRUE(PumpFramesUntil(m_Manager, [&] { return holding->GetStatus() == PreloadManagerOperation::kStatusPerformed; }));
    // The pauses give the preload thread time to start the next operation if it were free to do
    // so.
    for (int frame = 0; frame < 30; ++frame)
    {
        m_Manager.UpdatePreloading();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(next->performStarted.load());

    holding->allowActivation = true;
    ASSERT_TRUE(PumpUntilIdle());
    const Names events = m_Log.Events();
    // Integration of the first must come before Perform of the second; without the hold, the
    // second could be performed while the first waits for activation.
    const Names expectedStart{"perform:holding", "integrate:holding", "perform:next"};
    // Guards the iterator range below, which needs at least three events.
    ASSERT_GE(events.size(), expectedStart.size());
    EXPECT_EQ(Names(events.begin(), events.begin() + 3), expectedStart);
}

namespace
{
// The callback is a plain function without arguments, so its results go into file-level variables.
// It runs on the preload thread, hence the lock.
std::mutex s_LoopThreadsLock;
std::vector<std::string> s_LoopThreadNames;
void RecordPreloadLoopThread()
{
    // Linux limits thread names to 16 bytes with the terminator, so a longer name would not come
    // back whole.
    char platformName[16] = {};
    pthread_getname_np(pthread_self(), platformName, sizeof(platformName));
    std::lock_guard<std::mutex> lock(s_LoopThreadsLock);
    s_LoopThreadNames.push_back(std::string(GetCurrentThreadName()) + "/" + platformName);
}
}

TEST_F(PreloadManagerThreadTest, EachWakeRunsThePreloadThreadCallbacksOnTheNamedThread)
{
    GetCallbackListRegistry().preloadThreadLoop.Register(&RecordPreloadLoopThread);
    m_Manager.AddToQueue(Make("A"));
    m_Manager.AddToQueue(Make("B"));
    // Kept in a variable and asserted after Unregister, so that a timeout does not leave the
    // callback registered for later tests.
    const bool idle = PumpUntilIdle();
    // Stopping comes before the names are read because it causes the last of the three expected
    // wakes.
    m_Manager.Stop();
    GetCallbackListRegistry().preloadThreadLoop.Unregister(&RecordPreloadLoopThread);
    ASSERT_TRUE(idle);

    std::lock_guard<std::mutex> lock(s_LoopThreadsLock);
    // Two operations and the stop: three wakes. Engine name / system name.
    EXPECT_EQ(s_LoopThreadNames, (Names{"OrlenPreload/OrlenPreload", "OrlenPreload/OrlenPreload", "OrlenPreload/OrlenPreload"}));
    // Emptied so that a repeated run in the same process starts from zero.
    s_LoopThreadNames.clear();
}

TEST(PreloadManagerSingletonThreadTest, StopAndReleaseTheProcessManager)
{
    OperationEventLog log;
    PreloadManager& manager = GetPreloadManager();
    EXPECT_EQ(&manager, &GetPreloadManager());
    ScriptedOperation* done = new ScriptedOperation("done", log);
    ScriptedOperation* never = new ScriptedOperation("never", log);
    manager.AddToQueue(done);
    ASSERT_TRUE(PumpFramesUntil(manager, [&] { return done->IsDone(); }));
    never->WaitInCoroutine(nullptr);
    GetPreloadManager().AddToQueue(never);
    StopPreloadManager();
    EXPECT_TRUE(log.Contains("cleanup:never"));
    // Stopping does not remove the manager: it can still be asked about its queue until
    // ReleasePreloadManager.
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    ReleasePreloadManager();
    done->Release();
    never->Release();
    // The manager holds no references any more, so the two releases above delete the operations in
    // just this order. The log has to outlive them, as their destructors write to it.
    EXPECT_EQ(log.WithPrefix("deleted:"), (Names{"done", "never"}));
}
