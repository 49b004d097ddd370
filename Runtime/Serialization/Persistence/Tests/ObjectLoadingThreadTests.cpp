#include <gtest/gtest.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/Persistence/PersistentManager/IntegrationQueue.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectLoadingTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
using ObjectLoadingThreadTest = ObjectLoadingFixture;

// The preload thread reads in batches and queues what is pending after each; the main thread
// drains the queue without ever waiting for the integration lock, and in the middle loads one
// object itself (waiting for the main lock while a batch is being read).
TEST_F(ObjectLoadingThreadTest, ObjectsReadOnTheLoadingThreadAreIntegratedOnTheMainThreadOnce)
{
    constexpr int kObjectCount = 240;
    constexpr int kBatchSize = 24;
    const std::string path = m_Folder.Join("threaded.assets");
    ASSERT_TRUE(WriteLinkedFile(path, LinkedChain(kObjectCount)));
    PersistentManager& manager = GetPersistentManager();
    std::vector<int32_t> ids;
    for (int localID = 1; localID <= kObjectCount; ++localID)
        ids.push_back(manager.InstanceIDFromPathAndLocalID(path.c_str(), localID));
    // Every other object is asked for; the reads reach the rest as placeholders.
    LinkedSample::s_ResolveTargetWhileReading = true;

    IntegrationQueue queue;
    std::atomic<bool> loaded{false};
    LogCapture log;
    std::thread preload([&] {
        for (int start = 0; start < kObjectCount; start += kBatchSize)
        {
            std::vector<int32_t> batch;
            for (int i = start; i < start + kBatchSize; i += 2)
                batch.push_back(ids[i]);
            manager.LoadObjectsThreaded(batch.data(), static_cast<int>(batch.size()), nullptr);
            manager.QueuePendingIDs(queue);
        }
        loaded.store(true, std::memory_order_release);
    });

    int integratedByQueue = 0;
    bool loadedOneItself = false;
    for (;;)
    {
        if (!loadedOneItself && integratedByQueue > 0)
        {
            // Near the end of the file: most likely not read yet, so this waits for the batch
            // being read to end and then reads it on the main thread.
            EXPECT_NE(manager.LoadObject(ids[kObjectCount - 3]), nullptr);
            loadedOneItself = true;
        }
        int32_t id = 0;
        if (!queue.Front(id))
        {
            if (loaded.load(std::memory_order_acquire) && queue.IsEmpty())
                break;
            std::this_thread::yield();
            continue;
        }
        if (!manager.TryLockIntegration())
        {
            std::this_thread::yield();
            continue;
        }
        // Null for an ID queued twice, or integrated already by the main thread's own load.
        if (manager.TakeReadyPendingObject(id) != nullptr)
            ++integratedByQueue;
        queue.Pop();
    }
    preload.join();

    EXPECT_GT(integratedByQueue, 0);
    EXPECT_TRUE(loadedOneItself);
    EXPECT_EQ(manager.GetPendingCount(), 0u);
    for (int i = 0; i < kObjectCount; ++i)
    {
        LinkedSample* object = dynamic_cast<LinkedSample*>(FindInstanceIDInMap(ids[i]));
        ASSERT_NE(object, nullptr) << "object " << i + 1;
        EXPECT_EQ(object->m_Number, 101 + i);
        EXPECT_EQ(object->threadedAwakeCount.load(), 1);
        EXPECT_EQ(object->awakeCount, 1) << "object " << i + 1;
        EXPECT_EQ(object->lastAwakeMode, 3);
        EXPECT_TRUE(object->checkedBeforeAwake);
    }
    EXPECT_EQ(LinkedSampleAwakeOrder().size(), static_cast<size_t>(kObjectCount));
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
}
} // namespace
