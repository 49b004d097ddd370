/*
 * Checks how the engine's manager slots are filled, reported and emptied. A fake persistent
 * manager supplies stored objects under the path "mainData", the preload and global load turn them
 * into managers, and the tests then read the slots back. Scene managers take another path: they
 * are created directly and picked up by AssignLiveManagersToSlots. Slots, live managers and the
 * runtime ID counter outlast a single test, so the fixture destroys managers and clears slots on
 * both sides of each test. The class ID tables at the top are the shared expectation.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Tests/FakePersistentManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// The index is the slot and the value is the class ID expected there, with -1 for a slot whose
// class is not registered. For example, index 2 holds 78, the TagManager, and index 22 holds 104,
// the RenderSettings.
const int kExpectedSlotClassIDs[kManagerSlotCount] = {
    129, 13, 78, 11, 94, 116, 30, 5, 98, 55, 141, 47, 147, 149, 155, -1, 19, -1, 300, -1, -1, -1, 104, 157, -1,
};
// These are the indices that hold -1 in the table above, so the two arrays must change together.
const int kUnregisteredSlots[] = {15, 17, 19, 20, 21, 24};
// Preload order, which is not slot order: 141 belongs to slot 10 yet comes before 30 in slot 6.
// The index here is the i= value in the preload failure text.
const int kPreloadClassIDs[] = {129, 13, 141, 30, 47, 300};

class ManagerTableTest : public testing::Test
{
protected:
    void SetUp() override { DestroyEveryManager(); }
    void TearDown() override { DestroyEveryManager(); }

    // The live managers are gathered into a list first, so destroying one does not change the set
    // being walked.
    static void DestroyEveryManager()
    {
        dynamic_array<Object*> managers(kMemTempAlloc);
        CollectLiveObjectsOfClass(GameManager::kClassID, managers, false);
        for (Object* manager : managers)
            DestroyObject(manager);
        // Clearing the slots as well leaves no pointer to a destroyed manager behind, whatever the
        // destruction itself did.
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
            SetManagerInSlot(slot, nullptr);
    }

    // "mainData" with every global manager except the excluded class.
    void StoreGlobalManagers(int excludedClassID)
    {
        // Local IDs run without gaps because a skipped slot uses none up. With 78 excluded, 129
        // gets 1, 13 gets 2 and 11 gets 3. Passing -1 excludes nothing, since those slots are
        // skipped anyway.
        int64_t localID = 1;
        for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        {
            const int classID = kExpectedSlotClassIDs[slot];
            if (classID != -1 && classID != excludedClassID)
                m_Persistent.AddStoredObject("mainData", localID++, classID);
        }
        // Objects that are not global managers are listed too and must be skipped.
        m_Persistent.AddStoredObject("mainData", localID++, 4);
    }

    FakePersistentManager m_Persistent;
};
} // namespace

TEST_F(ManagerTableTest, SlotClassIDsResolveFromTheSlotNames)
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        EXPECT_EQ(GetManagerSlotTable().classIDs[slot], kExpectedSlotClassIDs[slot]) << GetManagerSlotClassName(slot);
    EXPECT_STREQ(GetManagerSlotClassName(kNavMeshAreasSlot), "NavMeshAreas");
    // Valid slots run from 0 to kManagerSlotCount - 1; the nearest index on either side must give
    // null instead of reading outside the table.
    EXPECT_EQ(GetManagerFromSlot(-1), nullptr);
    EXPECT_EQ(GetManagerFromSlot(kManagerSlotCount), nullptr);
}

TEST_F(ManagerTableTest, PreloadFillsTheSixStartUpSlots)
{
    StoreGlobalManagers(-1);
    EXPECT_EQ(PreloadGlobalManagers("mainData"), "");
    // The stored objects must be listed while the persistent manager is locked, and locked just
    // once.
    EXPECT_EQ(m_Persistent.lockDepthDuringListing, 1);
    // Same order as kPreloadClassIDs, so i pairs a slot with its class: i=2 is slot 10 and class
    // 141.
    const int slots[] = {0, 1, 10, 6, 11, 18};
    for (size_t i = 0; i < std::size(slots); ++i)
    {
        ASSERT_TRUE(IsManagerSlotFilled(slots[i])) << slots[i];
        EXPECT_EQ(GetManagerFromSlot(slots[i])->GetClassID(), kPreloadClassIDs[i]);
        EXPECT_TRUE(GetManagerFromSlot(slots[i])->IsPersistent());
    }
    // The TagManager is stored in mainData too, but it is not among the six and waits for the
    // global load.
    EXPECT_FALSE(IsManagerSlotFilled(kTagManagerSlot));
}

TEST_F(ManagerTableTest, PreloadFailureNamesTheSlotAndItsPosition)
{
    struct Row
    {
        int missingClassID;
        const char* expected;
    };
    // The number after # is the slot and i is the preload position. Without 141, positions 0 and 1
    // load, then position 2 fails on slot 10.
    const Row rows[] = {
        {141, "Could..... not preload global game manager #10   i=2"},
        {129, "Could..... not preload global game manager #0   i=0"},
        {300, "Could..... not preload global game manager #18   i=5"},
    };
    for (const Row& row : rows)
    {
        FakePersistentManager persistent;
        int64_t localID = 1;
        for (int classID : kPreloadClassIDs)
        {
            if (classID != row.missingClassID)
                persistent.AddStoredObject("mainData", localID++, classID);
        }
        EXPECT_EQ(PreloadGlobalManagers("mainData"), row.expected);
        // Managers loaded before the failure, two of them in the first row, must not carry over:
        // the second row expects 129 to be absent.
        DestroyEveryManager();
    }
    // The fakes of the rows are out of scope here, so the fixture's own is made current again
    // before TearDown destroys managers.
    SetIPersistentManager(&m_Persistent);
}

TEST_F(ManagerTableTest, MissingTagManagerIsCreatedFromCode)
{
    StoreGlobalManagers(78);
    LogCapture capture;
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData", kAllManagerSlotsMask), "");
    EXPECT_NE(capture.Console().find("Loading manager failed, creating from code 78\n"), std::string::npos);
    // Class 5 is stored in mainData, so it must be loaded from there and not created from code.
    EXPECT_EQ(capture.Console().find("creating from code 5\n"), std::string::npos);
    GameManager* tagManager = GetManagerFromSlot(kTagManagerSlot);
    ASSERT_NE(tagManager, nullptr);
    EXPECT_EQ(tagManager->GetClassID(), 78);
    EXPECT_STREQ(tagManager->GetName(), "TagManager");
    // A manager made from code has no stored counterpart: it is not persistent and its instance ID
    // is negative, as for other runtime objects.
    EXPECT_FALSE(tagManager->IsPersistent());
    EXPECT_LT(tagManager->GetInstanceID(), 0);
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        EXPECT_EQ(IsManagerSlotFilled(slot), kExpectedSlotClassIDs[slot] != -1) << slot;
}

TEST_F(ManagerTableTest, AfterTheGlobalLoadNewIDsStartBeyondTenThousand)
{
    StoreGlobalManagers(-1);
    // The counter is shared by the whole process and runs downwards, so earlier tests may already
    // have moved it past the reserved ID. The exact value -10002 is checked further down just when
    // they had not; otherwise a lower ID is accepted.
    const int counterBefore = PeekRuntimeInstanceIDCounter();
    ASSERT_EQ(PlayerLoadGlobalManagers("mainData", kAllManagerSlotsMask), "");
    EXPECT_LT(GetManagerFromSlot(kPlayerSettingsSlot)->GetInstanceID(), 10000);
    EXPECT_EQ(m_Persistent.InstanceIDFromPathAndLocalID("level0", 1), 10002);
    Object* runtimeObject = CreateObjectOfClass(1, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_LE(runtimeObject->GetInstanceID(), -10002);
    if (counterBefore > kReservedLoadedRuntimeInstanceID)
    {
        EXPECT_EQ(runtimeObject->GetInstanceID(), -10002);
    }
    DestroyObject(runtimeObject);
}

TEST_F(ManagerTableTest, TwoTimeManagersFailTheGlobalLoad)
{
    StoreGlobalManagers(-1);
    // Together with the stored class 5 this makes two TimeManagers. It needs no destroy call,
    // because TearDown collects it with the other managers.
    Object* extra = CreateObjectOfClass(5, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData", kAllManagerSlotsMask),
              "PlayerLoadGlobalManagers:  Too many instances of TimeManager\n");
    EXPECT_FALSE(IsManagerSlotFilled(kTimeManagerSlot));
    // A failed load does not raise the persistent IDs.
    EXPECT_LT(m_Persistent.InstanceIDFromPathAndLocalID("level0", 1), 10000);
}

TEST_F(ManagerTableTest, VerifyReportsMissingGlobalManagersButNotSceneManagers)
{
    // Bit n of the mask asks about slot n. Both slots are empty after SetUp, yet the
    // RenderSettings slot adds nothing to the text because it belongs to the scene.
    EXPECT_EQ(VerifyManagerSlots((1u << kTagManagerSlot) | (1u << kRenderSettingsSlot)), " Missing TagManager");
    EXPECT_EQ(VerifyManagerSlots(1u << kLightmapSettingsSlot), "");
}

TEST_F(ManagerTableTest, SlotsOfUnregisteredClassesStayEmptyThroughEveryLoad)
{
    StoreGlobalManagers(-1);
    ASSERT_EQ(PreloadGlobalManagers("mainData"), "");
    ASSERT_EQ(PlayerLoadGlobalManagers("mainData", kAllManagerSlotsMask), "");
    AssignLiveManagersToSlots();
    for (int slot : kUnregisteredSlots)
        EXPECT_FALSE(IsManagerSlotFilled(slot)) << slot;
}

TEST_F(ManagerTableTest, SceneManagersFillTheirSlotsAndEmptyThemWhenDestroyed)
{
    StoreGlobalManagers(-1);
    ASSERT_EQ(PlayerLoadGlobalManagers("mainData", kAllManagerSlotsMask), "");
    Object* renderSettings = CreateObjectOfClass(104, 0, kMemBaseObject, kCreateObjectDefault);
    Object* lightmapSettings = CreateObjectOfClass(157, 0, kMemBaseObject, kCreateObjectDefault);
    AssignLiveManagersToSlots();
    EXPECT_EQ(GetManagerFromSlot(kRenderSettingsSlot), renderSettings);
    EXPECT_EQ(GetManagerFromSlot(kLightmapSettingsSlot), lightmapSettings);
    EXPECT_STREQ(GetManagerFromSlot(kRenderSettingsSlot)->GetName(), "RenderSettings");

    dynamic_array<int> levelManagers(kMemTempAlloc);
    CollectLevelGameManagers(levelManagers);
    // The global managers loaded above are left out, and the order follows the slots: 22 before
    // 23.
    ASSERT_EQ(levelManagers.size(), 2u);
    EXPECT_EQ(levelManagers[0], renderSettings->GetInstanceID());
    EXPECT_EQ(levelManagers[1], lightmapSettings->GetInstanceID());

    DestroyObject(renderSettings);
    EXPECT_FALSE(IsManagerSlotFilled(kRenderSettingsSlot));
    EXPECT_TRUE(IsManagerSlotFilled(kLightmapSettingsSlot));

    // Removes the scene manager that is left, while the global managers keep their slots.
    DestroyLevelGameManagers();
    EXPECT_FALSE(IsManagerSlotFilled(kLightmapSettingsSlot));
    EXPECT_TRUE(IsManagerSlotFilled(kPlayerSettingsSlot));
}

TEST_F(ManagerTableTest, SceneLoadCreatesAbsentManagersAndReportsDuplicates)
{
    Object* first = CreateObjectOfClass(104, 0, kMemBaseObject, kCreateObjectDefault);
    Object* second = CreateObjectOfClass(104, 0, kMemBaseObject, kCreateObjectDefault);
    LogCapture capture;
    AssignLiveManagersToSlots();
    // Two live objects of one class give one message, not one per object. Which of them gets the
    // slot is left open below.
    EXPECT_EQ(capture.Count("Multiple managers are loaded of type: RenderSettings"), 1);
    GameManager* chosen = GetManagerFromSlot(kRenderSettingsSlot);
    EXPECT_TRUE(chosen == first || chosen == second);
    // Absent managers are created from code, without the console line of the global load.
    ASSERT_TRUE(IsManagerSlotFilled(kLightmapSettingsSlot));
    EXPECT_EQ(GetManagerFromSlot(kLightmapSettingsSlot)->GetClassID(), 157);
    // No mainData load ran in this test, so even this global slot was filled by
    // AssignLiveManagersToSlots.
    ASSERT_TRUE(IsManagerSlotFilled(kTagManagerSlot));
    EXPECT_EQ(capture.Console().find("Loading manager failed"), std::string::npos);
}
