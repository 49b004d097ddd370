/*
 * Exercises the manager's state in memory: tags by number and by name, layer slots, sorting layers
 * and the global slot through which the manager is reached. The lookup from name to number and the
 * one from number to name are filled independently, so a duplicate may be refused by one and
 * accepted by the other. Many of the tests check exactly that split, together with the messages it
 * logs. The fixture puts a freshly reset manager into the slot for each test and restores the
 * earlier one afterwards.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class TagManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered so that TearDown can put it back; the slot is global and outlives the test.
        m_Previous = GetManagerFromSlot(kTagManagerSlot);
        m_Tags = ObjectCast<TagManager>(CreateObjectOfClass(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Tags, nullptr);
        m_Tags->Reset();
        SetManagerInSlot(kTagManagerSlot, m_Tags);
    }
    void TearDown() override
    {
        DestroyObject(m_Tags);
        // Set after the destroy, so the slot ends up with the earlier manager whatever destroying
        // the test's manager did to it.
        SetManagerInSlot(kTagManagerSlot, m_Previous);
    }

    static std::string Text(const LabelledString& text) { return ToStdString(text); }

    TagManager* m_Tags = nullptr;
    GameManager* m_Previous = nullptr;
};

struct NumberedName
{
    int number;
    const char* name;
};
} // namespace

TEST_F(TagManagerTest, ResetRegistersTheBuiltInTags)
{
    // Number 4 is left out on purpose: it has no built-in tag, and the checks after the loop
    // expect no entry and an empty name for it.
    const NumberedName tags[] = {{0, "Untagged"}, {1, "Respawn"}, {2, "Finish"}, {3, "EditorOnly"},
                                 {5, "MainCamera"}, {6, "Player"}, {7, "GameController"}};
    for (const NumberedName& tag : tags)
    {
        EXPECT_EQ(m_Tags->StringToTag(LabelledString(tag.name)), tag.number) << tag.name;
        EXPECT_EQ(Text(m_Tags->TagToString(tag.number)), tag.name);
    }
    EXPECT_EQ(m_Tags->GetTagNamesByNumber().size(), 7u);
    EXPECT_EQ(m_Tags->GetTagNamesByNumber().count(4), 0u);
    EXPECT_EQ(Text(m_Tags->TagToString(4)), "");
    // Lookups are case-sensitive, and -1 means the name is unknown.
    EXPECT_EQ(m_Tags->StringToTag(LabelledString("untagged")), -1);
}

TEST_F(TagManagerTest, ResetNamesTheBuiltInLayersAndLeavesTheOthersEmpty)
{
    // Only six names are given. The rest of the array is filled with null pointers, which the loop
    // compares as empty names.
    const char* const expected[kLayerCount] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    for (int index = 0; index < kLayerCount; ++index)
        EXPECT_EQ(Text(m_Tags->LayerToString(index)), expected[index] != nullptr ? expected[index] : "") << index;
    EXPECT_EQ(m_Tags->NameToLayer(LabelledString("Water")), 4);
    EXPECT_EQ(m_Tags->NameToLayer(LabelledString("water")), -1);
    EXPECT_EQ(m_Tags->NameToLayer(LabelledString("Ignore Raycast")), 2);
    EXPECT_EQ(m_Tags->StringToLayer(LabelledString("UI")), 5);
}

TEST_F(TagManagerTest, LayerIndexOutOfBoundsIsAnErrorAndAnEmptyName)
{
    // 32 is the first index past the valid range 0 to 31, and 0xFFFFFFFF is what -1 becomes when
    // passed as unsigned.
    const uint32_t badIndices[] = {32, 1000, 0xFFFFFFFFu};
    for (uint32_t index : badIndices)
    {
        LogCapture log;
        EXPECT_EQ(Text(m_Tags->LayerToString(index)), "");
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, "Layer index out of bounds");
        EXPECT_EQ(log.Entries()[0].mode, static_cast<uint32_t>(kLogModeError));
        // This error carries no instance id, unlike the duplicate messages below, which name the
        // manager.
        EXPECT_EQ(log.Entries()[0].instanceID, 0);
    }
}

TEST_F(TagManagerTest, ResetLeavesOnlyTheDefaultSortingLayer)
{
    ASSERT_EQ(m_Tags->GetSortingLayers().size(), 1u);
    EXPECT_EQ(Text(m_Tags->GetSortingLayers()[0].name), "Default");
    EXPECT_EQ(m_Tags->GetSortingLayers()[0].uniqueID, 0u);
    EXPECT_EQ(m_Tags->GetDefaultSortingLayerIndex(), 0);
}

TEST_F(TagManagerTest, ResetForgetsUserEntries)
{
    m_Tags->RegisterDefaultTag(20000, LabelledString("Enemy"));
    m_Tags->RegisterDefaultLayer(9, LabelledString("Ground"));
    // A second Reset has to clear both directions: the lookups by name and the name held in the
    // slot.
    m_Tags->Reset();
    EXPECT_EQ(m_Tags->StringToTag(LabelledString("Enemy")), -1);
    EXPECT_EQ(m_Tags->NameToLayer(LabelledString("Ground")), -1);
    EXPECT_EQ(Text(m_Tags->LayerToString(9)), "");
}

TEST_F(TagManagerTest, DuplicateTagNamesAndNumbersKeepTheFirstAndLogIt)
{
    LogCapture log;
    m_Tags->RegisterDefaultTag(20000, LabelledString("A"));
    m_Tags->RegisterDefaultTag(20001, LabelledString("B"));
    // The name is taken and the number is free. The lookup by name keeps 20000, yet 20002 is still
    // given the name "A".
    m_Tags->RegisterDefaultTag(20002, LabelledString("A"));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Default GameObject Tag: A already registered");
    EXPECT_EQ(log.Entries()[0].mode, static_cast<uint32_t>(kLogModeLog));
    EXPECT_EQ(log.Entries()[0].instanceID, m_Tags->GetInstanceID());
    EXPECT_EQ(m_Tags->StringToTag(LabelledString("A")), 20000);
    EXPECT_EQ(Text(m_Tags->TagToString(20002)), "A");

    log.Clear();
    // The opposite case: the number is taken and the name is free. 20001 keeps "B", yet looking up
    // "C" now gives 20001.
    m_Tags->RegisterDefaultTag(20001, LabelledString("C"));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Default GameObject Tag for name: C already registered"}));
    EXPECT_EQ(Text(m_Tags->TagToString(20001)), "B");
    EXPECT_EQ(m_Tags->StringToTag(LabelledString("C")), 20001);

    // An empty name is a duplicate without a line for the name, but not for the number.
    log.Clear();
    m_Tags->RegisterDefaultTag(20010, LabelledString(""));
    m_Tags->RegisterDefaultTag(20011, LabelledString(""));
    EXPECT_TRUE(log.Entries().empty());
    m_Tags->RegisterDefaultTag(20011, LabelledString(""));
    // The two spaces are correct, as the empty name is printed between them. This message comes
    // from the repeated number 20011, not from the repeated name.
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Default GameObject Tag for name:  already registered"}));
}

TEST_F(TagManagerTest, BuiltInLayerNamesCannotBeReplaced)
{
    LogCapture log;
    // Slot 2 already has a name, so the slot refuses the new one and logs it.
    m_Tags->RegisterDefaultLayer(2, LabelledString("Other"));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Default GameObject BitMask for name: Other already registered"}));
    EXPECT_EQ(Text(m_Tags->LayerToString(2)), "Ignore Raycast");
    // The name map took the new name all the same.
    EXPECT_EQ(m_Tags->NameToLayer(LabelledString("Other")), 2);
}

TEST_F(TagManagerTest, UserLayerWithABuiltInNameNamesItsSlotButNotTheLookup)
{
    LogCapture log;
    // The slot is free but the name belongs to layer 4, so slot 9 shows "Water" while the lookup
    // does not move.
    m_Tags->RegisterDefaultLayer(9, LabelledString("Water"));
    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Default GameObject BitMask: Water already registered"}));
    EXPECT_EQ(log.Entries()[0].mode, static_cast<uint32_t>(kLogModeLog));
    EXPECT_EQ(log.Entries()[0].instanceID, m_Tags->GetInstanceID());
    EXPECT_EQ(Text(m_Tags->LayerToString(9)), "Water");
    EXPECT_EQ(m_Tags->NameToLayer(LabelledString("Water")), 4);
}

TEST_F(TagManagerTest, EmptyLayerNamesRegisterSilentlyAndTheFirstWinsTheLookup)
{
    LogCapture log;
    m_Tags->RegisterDefaultLayer(10, LabelledString(""));
    m_Tags->RegisterDefaultLayer(11, LabelledString(""));
    EXPECT_TRUE(log.Entries().empty());
    // Slots 3, 6 and 7 are empty after Reset too, but the answer is 10. Reset therefore does not
    // register empty names; only an explicit registration makes one findable.
    EXPECT_EQ(m_Tags->NameToLayer(LabelledString("")), 10);
}

TEST_F(TagManagerTest, SortingLayersWithoutDefaultGetItFirst)
{
    TagManager::SortingLayerList stored;
    stored.push_back(SortingLayerEntry{LabelledString("Back"), 5});
    stored.push_back(SortingLayerEntry{LabelledString("Front"), 9});
    m_Tags->SetSortingLayers(stored);

    const TagManager::SortingLayerList& layers = m_Tags->GetSortingLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(Text(layers[0].name), "Default");
    EXPECT_EQ(layers[0].uniqueID, 0u);
    EXPECT_EQ(m_Tags->GetDefaultSortingLayerIndex(), 0);
    // A value is the layer's index minus the index of Default: here 1 - 0 = 1, and 2 - 0 = 2 for
    // id 9.
    EXPECT_EQ(m_Tags->GetSortingLayerValueFromUniqueID(5), 1);
    EXPECT_EQ(m_Tags->GetSortingLayerValueFromUniqueID(9), 2);
}

TEST_F(TagManagerTest, SortingLayerValuesCountFromTheDefaultLayer)
{
    TagManager::SortingLayerList stored;
    stored.push_back(SortingLayerEntry{LabelledString("Back"), 5});
    stored.push_back(SortingLayerEntry{LabelledString("Default"), 0});
    stored.push_back(SortingLayerEntry{LabelledString("Front"), 9});
    m_Tags->SetSortingLayers(stored);

    struct Row
    {
        int uniqueID;
        int value;
        bool valid;
    };
    // With Default at index 1, id 5 gives 0 - 1 = -1 and id 9 gives 2 - 1 = 1. Unknown ids give 0,
    // the same value as Default, so only IsSortingLayerUniqueIDValid can tell them apart.
    const Row rows[] = {{5, -1, true}, {0, 0, true}, {9, 1, true}, {7, 0, false}, {-1, 0, false}};
    EXPECT_EQ(m_Tags->GetSortingLayers().size(), 3u);
    EXPECT_EQ(m_Tags->GetDefaultSortingLayerIndex(), 1);
    for (const Row& row : rows)
    {
        EXPECT_EQ(m_Tags->GetSortingLayerValueFromUniqueID(row.uniqueID), row.value) << row.uniqueID;
        EXPECT_EQ(m_Tags->IsSortingLayerUniqueIDValid(row.uniqueID), row.valid) << row.uniqueID;
    }
}

TEST_F(TagManagerTest, ANewSortingLayerEntryHasAnEmptyNameAndUniqueIDOne)
{
    const SortingLayerEntry entry;
    EXPECT_TRUE(entry.name.empty());
    // The initial id differs from Default's 0, so an entry whose id was never set is not mistaken
    // for the default layer.
    EXPECT_EQ(entry.uniqueID, 1u);
}

TEST_F(TagManagerTest, TheManagerOfSlotTwoIsReachedAndHasNoName)
{
    // Both accessors must return the manager that SetUp placed in the slot, not the one that was
    // there before.
    EXPECT_EQ(GetTagManagerPtr(), m_Tags);
    EXPECT_EQ(&GetTagManager(), m_Tags);
    m_Tags->SetName("Renamed");
    // SetName has no visible effect: the manager still reports its class name. EXPECT_STREQ
    // compares the characters, not the pointers.
    EXPECT_STREQ(m_Tags->GetName(), "TagManager");
    EXPECT_STREQ(ClassNameOfID(78), "TagManager");
    EXPECT_EQ(BaseClassIDOf(78), 6);
}
