/*
 * Tests a load operation on one thread: the test calls Perform itself and then the integration
 * steps, so each stage can be looked at before the next. Perform reads the objects into the
 * persistent manager's pending table and pushes their IDs to the integration queue;
 * IntegrateTimeSliced pops IDs and moves the objects into the instance-ID map within a budget. The
 * tests compare queue, pending count and probe counters between these steps. Class filters and the
 * installable subsystem hooks are covered as well.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Files/Loading/LoadOperation.h"
#include "Runtime/Files/Loading/LoadingHooks.h"
#include "Runtime/Files/Loading/Tests/LoadOperationTestSupport.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// An operation the test performs and integrates itself, step by step, on its own thread.
LoadOperation* MakeLoad(const std::vector<int32_t>& instanceIDs)
{
    // The caller holds the reference the operation starts with and gives it up through Release.
    LoadOperation* operation = new LoadOperation();
    for (int32_t instanceID : instanceIDs)
        operation->GetObjectsToLoad().push_back(instanceID);
    return operation;
}

std::vector<int32_t> QueuedIDs(IntegrationQueue& queue)
{
    // Peeks without consuming: the values from each block's read position to its write position.
    std::vector<int32_t> values;
    for (const IntegrationQueueBlock* block = queue.GetReadBlock(); block != nullptr; block = block->next.load())
    {
        // Needs a block size that is a power of two: with 64 bytes the mask is 63, so position 68
        // reads at offset 4. Positions run on past the size, which is why the loop compares them
        // with != and masks them just for the access.
        const uint32_t mask = static_cast<uint32_t>(block->size) - 1;
        for (uint32_t position = block->readPosition.load(); position != block->writePosition.load(); position += 4)
            values.push_back(*reinterpret_cast<const int32_t*>(block->data + (position & mask)));
    }
    return values;
}
}

TEST_F(LoadOperationThreadTest, ClassFilters)
{
    // The two filters differ for Material and Sprite, which are integrated assets but not early
    // ones. In the table an early class is an integrated asset too.
    const struct
    {
        int classID;
        bool early;
        bool integratedAsset;
    } rows[] = {
        {kClassAnimationClip, true, true},           // 74
        {LoadProbeEarlyAsset::kClassID, true, true}, // derived from 74
        {27, true, true},                            // Texture
        {28, true, true},                            // Texture2D, derived from Texture
        {43, true, true},                            // Mesh
        {21, false, true},                           // Material
        {213, false, true},                          // Sprite
        {LoadProbeAsset::kClassID, false, false},
        {1, false, false},                           // GameObject
        {-1, false, false},
        {400, false, false},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(LoadOperation::IsEarlyIntegratedClass(row.classID), row.early) << "class " << row.classID;
        EXPECT_EQ(LoadOperation::IsIntegratedAssetClass(row.classID), row.integratedAsset) << "class " << row.classID;
    }
}

TEST_F(LoadOperationThreadTest, PerformQueuesEarlyClassesWhenReadAndEveryPendingObjectAtTheEnd)
{
    const std::vector<int32_t> ids = WriteProbeFile("level0", {{1, false, 10}, {2, true, 20}, {3, false, 30}, {4, true, 40}});
    LoadOperation* operation = MakeLoad(ids);
    LogCapture log;

    operation->Perform();

    EXPECT_TRUE(operation->GetObjectsToLoad().empty());
    // Perform also gives back the list's storage; a mere clear() would keep the capacity.
    EXPECT_EQ(operation->GetObjectsToLoad().capacity(), 0u);
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(GetPersistentManager().GetPendingCount(), 4u);
    const std::vector<int32_t> queued = QueuedIDs(operation->GetIntegrationQueue());
    // Two early IDs pushed while reading plus all four pending ones at the end make six.
    ASSERT_EQ(queued.size(), 6u);
    // The early ones in reading order, then the whole pending table in its own order.
    EXPECT_EQ(queued[0], ids[1]);
    EXPECT_EQ(queued[1], ids[3]);
    for (int32_t instanceID : ids)
    {
        EXPECT_EQ(IntegratedProbe(instanceID), nullptr) << "read objects stay pending";
        // The order of the pending table is not fixed here, so the test counts each ID from the
        // third entry on.
        EXPECT_EQ(std::count(queued.begin() + 2, queued.end(), instanceID), 1);
    }

    // Each object is integrated once, although the early ones were queued twice.
    EXPECT_TRUE(operation->IntegrateTimeSliced(1000));
    EXPECT_EQ(GetPersistentManager().GetPendingCount(), 0u);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        LoadProbeAsset* probe = IntegratedProbe(ids[i]);
        ASSERT_NE(probe, nullptr);
        // Local IDs 1 to 4 were stored with 10, 20, 30 and 40, so index 2 must give 30.
        EXPECT_EQ(probe->m_Value, static_cast<int32_t>(10 * (i + 1)));
        EXPECT_EQ(probe->threadedAwakes.load(), 1);
        EXPECT_EQ(probe->awakes.load(), 1);
        EXPECT_EQ(probe->lastAwakeMode, 3);
    }
    operation->IntegrateMainThread();
    EXPECT_EQ(operation->GetIntegrationQueue().GetReadBlock(), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
    operation->Release();
}

TEST_F(LoadOperationThreadTest, AnEmptyQueueIsDoneWhateverTheBudget)
{
    IntegrationQueue queue;
    // With nothing queued even -1 and 0 report completion, while the same budgets report
    // unfinished work once an ID is queued.
    for (int32_t budget : {-1, 0, 4})
        EXPECT_TRUE(LoadOperation::IntegrateQueuedObjects(queue, budget)) << "budget " << budget;
}

TEST_F(LoadOperationThreadTest, ABudgetOfZeroOrLessIntegratesNothing)
{
    const std::vector<int32_t> ids = WriteProbeFile("level0", {{1, false, 1}, {2, false, 2}});
    LoadOperation* operation = MakeLoad(ids);
    operation->Perform();
    // Queue bytes and pending count together show that no ID was popped and no object was
    // integrated.
    const int32_t used = operation->GetIntegrationQueue().GetUsedBytes();
    for (int32_t budget : {0, -3})
    {
        EXPECT_FALSE(operation->IntegrateTimeSliced(budget)) << "budget " << budget;
        EXPECT_EQ(operation->GetIntegrationQueue().GetUsedBytes(), used);
        EXPECT_EQ(GetPersistentManager().GetPendingCount(), 2u);
    }
    EXPECT_TRUE(operation->IntegrateTimeSliced(1000));
    operation->Release();
}

TEST_F(LoadOperationThreadTest, TheBudgetIsTestedBeforeEveryObject)
{
    std::vector<StoredProbe> probes;
    for (int64_t localID = 1; localID <= 12; ++localID)
        probes.push_back({localID, false, 0});
    const std::vector<int32_t> ids = WriteProbeFile("level0", probes);
    LoadOperation* operation = MakeLoad(ids);
    operation->Perform();

    // 3 ms per object against a 4 ms budget: the first object always, never all twelve.
    LoadProbeAsset::awakeDurationMs = 3;
    EXPECT_FALSE(operation->IntegrateTimeSliced(4));
    size_t integrated = 0;
    for (int32_t instanceID : ids)
        integrated += IntegratedProbe(instanceID) != nullptr ? 1 : 0;
    // The budget is tested at about 0 ms, then after at least 3 ms and again after at least 6 ms,
    // so two objects are the expected maximum and the bound of 3 leaves slack. A slow machine may
    // stop after one.
    EXPECT_GE(integrated, 1u);
    EXPECT_LE(integrated, 3u);
    // An object is either pending or integrated, so the unfinished rest must still be in the
    // pending table.
    EXPECT_EQ(GetPersistentManager().GetPendingCount(), ids.size() - integrated);

    LoadProbeAsset::awakeDurationMs = 0;
    EXPECT_TRUE(operation->IntegrateTimeSliced(10000));
    operation->Release();
}

TEST_F(LoadOperationThreadTest, AnIDWithoutAReadyPendingObjectIsPoppedWithoutEffect)
{
    const std::vector<int32_t> ids = WriteProbeFile("level0", {{1, false, 1}});
    LoadOperation* operation = MakeLoad(ids);
    operation->Perform();
    // The first pop takes the object out of the pending table; the second finds nothing there, so
    // the awake count stays at 1.
    operation->GetIntegrationQueue().Push(ids[0]); // a second hand-over of the same ID
    operation->GetIntegrationQueue().Push(123456); // never loaded
    EXPECT_TRUE(operation->IntegrateTimeSliced(1000));
    ASSERT_NE(IntegratedProbe(ids[0]), nullptr);
    EXPECT_EQ(IntegratedProbe(ids[0])->awakes.load(), 1);
    EXPECT_TRUE(operation->GetIntegrationQueue().IsEmpty());
    operation->Release();
}

namespace
{
// Only the answer to HasPendingWork matters for the test; the other calls do nothing.
class FakeProceduralMaterials final : public IProceduralMaterialLoading
{
public:
    bool HasPendingWork() override { return workPending; }
    void UpdateMainThread(bool) override {}
    void CountLoad() override {}
    void WaitForPendingWork() override {}
    bool workPending = false;
};

class CountingTextureUploads final : public IPendingTextureUploads
{
public:
    void UploadPendingTextures() override { ++uploads; }
    int uploads = 0;
};
}

TEST_F(LoadOperationThreadTest, InstalledSubsystemHooksTakePart)
{
    FakeProceduralMaterials materials;
    CountingTextureUploads textures;
    // The hooks are global pointers, here to locals of the test.
    SetIProceduralMaterialLoading(&materials);
    SetIPendingTextureUploads(&textures);

    LoadOperation* operation = MakeLoad({});
    materials.workPending = true;
    // The operation has no objects and its queue is empty, so the pending procedural work alone
    // can make this step report false.
    EXPECT_FALSE(operation->IntegrateTimeSliced(1000)) << "pending procedural work keeps it unfinished";
    materials.workPending = false;
    EXPECT_TRUE(operation->IntegrateTimeSliced(1000));
    operation->IntegrateMainThread();
    // Counted over both time-sliced steps and the main-thread step: together they must upload
    // exactly once.
    EXPECT_EQ(textures.uploads, 1);

    // Cleared before the locals go out of scope. The checks above are all EXPECT, so a failed one
    // still reaches these lines.
    SetIProceduralMaterialLoading(nullptr);
    SetIPendingTextureUploads(nullptr);
    operation->Release();
}
