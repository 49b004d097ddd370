/*
 * Tests load operations where a second thread takes part. One test hands an operation to a
 * PreloadManager, which performs it on its preload thread while the test pumps frames that
 * integrate the objects. The other performs the operation itself and lets a helper thread hold the
 * integration lock, to show that a step gives up instead of waiting.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/Files/Loading/LoadOperation.h"
#include "Runtime/Files/Loading/PreloadManager.h"
#include "Runtime/Files/Loading/Tests/LoadOperationTestSupport.h"
#include "Runtime/Files/Loading/Tests/PreloadTestSupport.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

using LoadOperationPreloadThreadTest = LoadOperationThreadTest;

TEST_F(LoadOperationPreloadThreadTest, LoadsAFileOnThePreloadThreadAndIntegratesEveryObjectOnce)
{
    std::vector<StoredProbe> probes;
    // Every third probe is an early one, 13 of the 40 (3, 6, up to 39), so both kinds are mixed in
    // one file. Values are the local ID times 11, for example 33 for ID 3.
    for (int64_t localID = 1; localID <= 40; ++localID)
        probes.push_back({localID, localID % 3 == 0, static_cast<int32_t>(localID * 11)});
    const std::vector<int32_t> ids = WriteProbeFile("sharedassets0.assets", probes);

    LogCapture log;
    {
        // The inner scope destroys the manager before the loaded objects are checked.
        PreloadManager manager;
        LoadOperation* operation = new LoadOperation();
        for (int32_t instanceID : ids)
            operation->GetObjectsToLoad().push_back(instanceID);
        manager.AddToQueue(operation);
        ASSERT_TRUE(PumpFramesUntil(manager, [&] { return operation->IsDone(); }));
        EXPECT_EQ(operation->GetProgress(), 1.0f);
        EXPECT_EQ(operation->GetIntegrationQueue().GetReadBlock(), nullptr);
        operation->Release();
        manager.Stop();
    }

    EXPECT_EQ(GetPersistentManager().GetPendingCount(), 0u);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        LoadProbeAsset* probe = IntegratedProbe(ids[i]);
        ASSERT_NE(probe, nullptr) << "object " << i;
        EXPECT_EQ(probe->m_Value, probes[i].value);
        EXPECT_EQ(probe->awakes.load(), 1);
        EXPECT_EQ(probe->threadedAwakes.load(), 1);
        EXPECT_EQ(probe->lastAwakeMode, 3);
        EXPECT_EQ(probe->IsPersistent(), true);
    }
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
}

TEST_F(LoadOperationPreloadThreadTest, AHeldIntegrationLockMakesTheStepReturnAtOnce)
{
    const std::vector<int32_t> ids = WriteProbeFile("level0", {{1, false, 1}, {2, true, 2}});
    LoadOperation* operation = new LoadOperation();
    for (int32_t instanceID : ids)
        operation->GetObjectsToLoad().push_back(instanceID);
    operation->Perform();
    const int32_t used = operation->GetIntegrationQueue().GetUsedBytes();

    // The lock is recursive: only another thread's hold makes the try-lock fail.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        GetPersistentManager().LockIntegration();
        // Set after the lock is taken, so a test that sees held knows that the lock is in the
        // other thread's hands.
        held = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        GetPersistentManager().UnlockIntegration();
    });
    ASSERT_TRUE(WaitUntil([&] { return held.load(); }));
    EXPECT_FALSE(operation->IntegrateTimeSliced(1000));
    // The failed step popped nothing, so the later one still finds both IDs.
    EXPECT_EQ(operation->GetIntegrationQueue().GetUsedBytes(), used);
    EXPECT_EQ(IntegratedProbe(ids[0]), nullptr);
    release = true;
    // Joining makes sure the lock has been released before the next step tries it.
    holder.join();

    EXPECT_TRUE(operation->IntegrateTimeSliced(1000));
    EXPECT_NE(IntegratedProbe(ids[0]), nullptr);
    EXPECT_NE(IntegratedProbe(ids[1]), nullptr);
    operation->IntegrateMainThread();
    operation->Release();
}
