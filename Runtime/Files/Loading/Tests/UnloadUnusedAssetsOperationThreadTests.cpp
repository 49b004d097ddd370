/*
 * Drives the unload operation from creation to completion through the global preload manager, with
 * the batch delete thread running. One test queues a second operation behind it and uses a hook in
 * the scripting fake to observe, from inside the collection, which thread runs it and whether the
 * queue has moved on. The other lets the manager drain its queue without pumping frames itself.
 * Both hold their own reference to the operation and release it last.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Loading/Tests/PreloadTestSupport.h"
#include "Runtime/Files/Loading/Tests/UnloadUnusedAssetsTestSupport.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The operation through the process's preload manager, with the deletion thread and a persistent
// manager running as in the player.
class UnloadUnusedAssetsOperationThreadTest : public UnloadUnusedAssetsTest
{
protected:
    void SetUp() override
    {
        UnloadUnusedAssetsTest::SetUp();
        ASSERT_TRUE(CreateBatchDeleteThread());
        // Installed after the base SetUp, which asserts that no scripting is set and runs a
        // collection of its own.
        SetIUnloadScripting(&scripting);
    }
    void TearDown() override
    {
        // The manager goes before the survivors are destroyed, and the deletion thread stops only
        // after that.
        ReleasePreloadManager();
        UnloadUnusedAssetsTest::TearDown();
        ShutdownBatchDeleteThread();
        ResetPersistentManagerForTests();
    }

    FakeUnloadScripting scripting;
    OperationEventLog log;
};

TEST_F(UnloadUnusedAssetsOperationThreadTest, CollectsOnTheMainThreadWhileThePreloadThreadWaits)
{
    // The counter is static and is not reset between tests, so the difference is compared.
    const int destroyedBefore = UnloadProbeAsset::destroyedOnDeletionThread.load();
    const int unusedID = Make<UnloadProbeAsset>().GetInstanceID();
    UnloadProbeAsset& keptByStatics = Make<UnloadProbeAsset>();
    scripting.statics = {keptByStatics.GetInstanceID()};

    LogCapture capture;
    UnloadUnusedAssetsOperation* operation = UnloadUnusedAssetsOperation::Create(kUnloadIncludeManagedReferences);
    ScriptedOperation* behind = new ScriptedOperation("behind", log);
    GetPreloadManager().AddToQueue(behind);
    // One reference is the caller's: the count is 1 once the operation is done, and Release below
    // gives that one up.
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    EXPECT_FALSE(operation->LetsPreloadThreadContinue());

    std::atomic<bool> collectedOnMainThread{false};
    std::atomic<bool> behindStartedDuringCollection{false};
    std::atomic<int> streamsLinesBeforeCollection{0};
    // Runs inside the statics pass; the atomics carry the results out whichever thread calls it.
    scripting.duringStatics = [&] {
        collectedOnMainThread = CurrentThreadIsMainThread();
        behindStartedDuringCollection = behind->performStarted.load();
        // Holds 1 if the line has been logged by now and 0 if not; it is not a number of lines.
        streamsLinesBeforeCollection = static_cast<int>(capture.Console().find("Unused Serialized files") != std::string::npos);
    };

    ASSERT_TRUE(PumpFramesUntil(GetPreloadManager(), [&] { return operation->IsDone() && behind->IsDone(); }));
    // The destructor counted below runs on the deletion thread, so that thread has to finish
    // first.
    WaitForBatchDeleteThread();

    EXPECT_TRUE(collectedOnMainThread.load());
    EXPECT_FALSE(behindStartedDuringCollection.load());
    EXPECT_EQ(streamsLinesBeforeCollection.load(), 1);
    EXPECT_EQ(log.WithPrefix("perform:"), std::vector<std::string>{"behind"});
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_FALSE(IsAlive(unusedID));
    EXPECT_TRUE(IsAlive(keptByStatics));
    EXPECT_EQ(UnloadProbeAsset::destroyedOnDeletionThread.load() - destroyedBefore, 1);

    const std::string& console = capture.Console();
    EXPECT_NE(console.find("Unloading 0 Unused Serialized files (Serialized files now loaded: 0)\n"), std::string::npos) << console;
    EXPECT_NE(console.find(Format("\nUnloading 1 unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                                  static_cast<int>(GetLiveObjectCount()))),
              std::string::npos)
        << console;
    operation->Release();
    behind->Release();
}

TEST_F(UnloadUnusedAssetsOperationThreadTest, WaitingForAllRunsTheCollection)
{
    const int unusedID = Make(28).GetInstanceID();
    LogCapture capture;
    UnloadUnusedAssetsOperation* operation = UnloadUnusedAssetsOperation::Create(kUnloadIncludeManagedReferences);
    GetPreloadManager().WaitForAll();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(IsAlive(unusedID));
    operation->Release();
}
} // namespace
