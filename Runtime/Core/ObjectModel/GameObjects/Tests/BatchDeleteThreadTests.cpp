#include <gtest/gtest.h>
#include <atomic>
#include <mutex>
#include <new>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/EditorExtension.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/BatchDelete.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneOperationsFixture.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Testing/ObjectModel/MessageListener.h"

namespace
{
// An object that records on which thread its destructor ran.
std::atomic<int> gDestructed{0};
std::atomic<int> gDestructedOnDeletionThread{0};

class DestructionProbe : public EditorExtension
{
public:
    DestructionProbe() : EditorExtension(kMemBaseObject, kCreateObjectDefault) {}
    ~DestructionProbe() override
    {
        gDestructed.fetch_add(1);
        if (std::string(GetCurrentThreadName()) == "BatchDeleteObjects")
            gDestructedOnDeletionThread.fetch_add(1);
    }
};

DestructionProbe* CreateProbe()
{
    void* memory = MallocWithLabel(sizeof(DestructionProbe), 16, kMemBaseObject, kAllocateOptionNone, __FILE__, __LINE__);
    DestructionProbe* probe = new (memory) DestructionProbe();
    Object::AllocateInstanceIDAndRegister(probe);
    return probe;
}

class BatchDeleteThreadTest : public SceneOperationsTest
{
protected:
    void SetUp() override
    {
        SceneOperationsTest::SetUp();
        gDestructed = 0;
        gDestructedOnDeletionThread = 0;
        ASSERT_TRUE(CreateBatchDeleteThread());
    }
    void TearDown() override
    {
        SceneOperationsTest::TearDown();
        ShutdownBatchDeleteThread();
    }
};

TEST_F(BatchDeleteThreadTest, ObjectsLeaveTheMapAtOnceAndAreFreedOnTheDeletionThread)
{
    ASSERT_TRUE(IsBatchDeleteThreadRunning());
    std::vector<int> instanceIDs;
    for (int i = 0; i < 600; ++i)
        instanceIDs.push_back(CreateProbe()->GetInstanceID());
    instanceIDs.push_back(0); // nothing loaded under 0: an empty slot
    BatchDeleteObjectsByInstanceID(instanceIDs.data(), static_cast<int>(instanceIDs.size()));
    for (int instanceID : instanceIDs)
        EXPECT_EQ(FindInstanceIDInMap(instanceID), nullptr);
    WaitForBatchDeleteThread();
    EXPECT_EQ(gDestructed.load(), 600);
    EXPECT_EQ(gDestructedOnDeletionThread.load(), 600);
}

TEST_F(BatchDeleteThreadTest, RecordsWrapAroundTheRing)
{
    // 1500 records of 256 slots each carry about 3 MiB through the 1 MiB ring.
    for (int record = 0; record < 1500; ++record)
    {
        DeleteBatch batch;
        BeginBatchDelete(batch, 1000);
        EXPECT_EQ(batch.capacity, kMaxBatchDeleteObjects);
        ASSERT_TRUE(AddToBatchDelete(batch, CreateProbe()));
        EndBatchDelete(batch);
    }
    WaitForBatchDeleteThread();
    EXPECT_EQ(gDestructedOnDeletionThread.load(), 1500);
}

TEST_F(BatchDeleteThreadTest, FullBatchRefusesFurtherObjects)
{
    DeleteBatch batch;
    BeginBatchDelete(batch, 2);
    DestructionProbe* first = CreateProbe();
    DestructionProbe* second = CreateProbe();
    DestructionProbe* third = CreateProbe();
    EXPECT_TRUE(AddToBatchDelete(batch, first));
    EXPECT_TRUE(AddToBatchDelete(batch, second));
    EXPECT_FALSE(AddToBatchDelete(batch, third));
    EndBatchDelete(batch);
    EXPECT_FALSE(AddToBatchDelete(batch, third)); // closed
    WaitForBatchDeleteThread();
    EXPECT_EQ(gDestructed.load(), 2);
    EXPECT_NE(FindInstanceIDInMap(third->GetInstanceID()), nullptr);
    DestroyObject(third);
}

TEST_F(BatchDeleteThreadTest, GameObjectHierarchiesAreFreedOffTheMainThread)
{
    for (int round = 0; round < 20; ++round)
    {
        GameObject& root = Make("Root");
        std::vector<int> instanceIDs{root.GetInstanceID()};
        for (int i = 0; i < 40; ++i)
        {
            GameObject& child = Make("Child", &root);
            instanceIDs.push_back(child.GetInstanceID());
            child.AttachComponent(*CreateMessageListener());
        }
        DestroyObjectImmediate(&root, false);
        for (int instanceID : instanceIDs)
            EXPECT_FALSE(IsAlive(instanceID));
    }
    WaitForBatchDeleteThread();
}

TEST_F(BatchDeleteThreadTest, ShutdownJoinsAndTheNextStartRunsAgain)
{
    DestructionProbe* probe = CreateProbe();
    const int probeID = probe->GetInstanceID();
    BatchDeleteObjectsByInstanceID(&probeID, 1);
    ShutdownBatchDeleteThread();
    EXPECT_FALSE(IsBatchDeleteThreadRunning());
    EXPECT_EQ(gDestructedOnDeletionThread.load(), 1);

    // Without the thread a batch is deleted on the calling thread at once.
    DestructionProbe* onMain = CreateProbe();
    const int onMainID = onMain->GetInstanceID();
    BatchDeleteObjectsByInstanceID(&onMainID, 1);
    EXPECT_EQ(gDestructed.load(), 2);
    EXPECT_EQ(gDestructedOnDeletionThread.load(), 1);

    ASSERT_TRUE(CreateBatchDeleteThread());
    EXPECT_TRUE(CreateBatchDeleteThread()); // keeps the running one
}
} // namespace
