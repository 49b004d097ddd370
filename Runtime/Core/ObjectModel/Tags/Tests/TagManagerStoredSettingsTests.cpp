/*
 * Applies StoredTagSettings values straight to a manager and reads them back with
 * MakeStoredSettings, without any stream or type tree. This pins down the rules for merging stored
 * names with the built-in ones separately from the byte layout. SetUp does not call Reset, yet the
 * tests expect the built-in tags and the Default sorting layer to be present once
 * ApplyStoredSettings returns.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class TagManagerStoredSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Tags = ObjectCast<TagManager>(CreateObjectOfClass(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // A fatal assertion in SetUp keeps the test body from running with a null manager.
        ASSERT_NE(m_Tags, nullptr);
    }
    void TearDown() override { DestroyObject(m_Tags); }

    static StoredTagSettings::StringList Names(std::initializer_list<const char*> names)
    {
        StoredTagSettings::StringList list;
        for (const char* name : names)
            list.emplace_back(name);
        return list;
    }
    static std::vector<std::string> Texts(const StoredTagSettings::StringList& list)
    {
        std::vector<std::string> texts;
        for (const LabelledString& text : list)
            texts.push_back(ToStdString(text));
        return texts;
    }
    // Gives a list with one name per layer slot, so a test can overwrite single indices, such as
    // 12, without going out of range.
    StoredTagSettings::StringList CurrentLayerNames() const
    {
        StoredTagSettings::StringList names;
        for (uint32_t index = 0; index < kLayerCount; ++index)
            names.push_back(m_Tags->LayerToString(index));
        return names;
    }

    TagManager* m_Tags = nullptr;
};
} // namespace

TEST_F(TagManagerStoredSettingsTest, StoredTagsTakeUserNumbersInOrderAndEmptyEntriesUseNone)
{
    StoredTagSettings stored;
    stored.tags = Names({"A", "", "B", "A"});
    // With both lists marked as not stored, only the tags are applied. The one sorting layer
    // counted at the end is the built-in Default.
    stored.hasLayers = false;
    stored.hasSortingLayers = false;
    LogCapture log;
    m_Tags->ApplyStoredSettings(stored);

    EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Default GameObject Tag: A already registered"}));
    EXPECT_EQ(m_Tags->StringToTag(LabelledString("A")), 20000);
    EXPECT_EQ(m_Tags->StringToTag(LabelledString("B")), 20001);
    EXPECT_EQ(ToStdString(m_Tags->TagToString(20002)), "A");
    // Four entries use only three numbers, 20000 to 20002, because the empty one is skipped.
    EXPECT_EQ(m_Tags->GetTagNamesByNumber().count(20003), 0u);
    // The built-in state came first.
    EXPECT_EQ(m_Tags->StringToTag(LabelledString("Player")), 6);
    EXPECT_EQ(m_Tags->GetSortingLayers().size(), 1u);
}

TEST_F(TagManagerStoredSettingsTest, StoredNamesOfBuiltInLayersAreNeverTakenOver)
{
    StoredTagSettings stored;
    stored.layers = CurrentLayerNames();
    stored.layers[2] = "Renamed";
    // Slot 9 is a user layer and may carry the name, but the lookup by name has to keep answering
    // the built-in layer 4.
    stored.layers[9] = "Water";
    stored.layers[12] = "Ground";
    LogCapture log;
    m_Tags->ApplyStoredSettings(stored);

    EXPECT_EQ(ToStdString(m_Tags->LayerToString(2)), "Ignore Raycast");
    EXPECT_EQ(m_Tags->NameToLayer(LabelledString("Renamed")), -1);
    EXPECT_EQ(ToStdString(m_Tags->LayerToString(9)), "Water");
    EXPECT_EQ(m_Tags->NameToLayer(LabelledString("Water")), 4);
    EXPECT_EQ(m_Tags->NameToLayer(LabelledString("Ground")), 12);
    // Counts this one message instead of comparing the whole log, so other messages would not fail
    // the test.
    EXPECT_EQ(log.Count("Default GameObject BitMask: Water already registered"), 1);
}

TEST_F(TagManagerStoredSettingsTest, AShortStoredLayerListReadsItsMissingNamesAsEmpty)
{
    StoredTagSettings stored;
    // "Ground" is the tenth entry, index 9. Indices 10 to 31 have no stored name and must come out
    // empty.
    stored.layers = Names({"Default", "", "", "", "", "", "", "", "", "Ground"});
    m_Tags->ApplyStoredSettings(stored);
    EXPECT_EQ(ToStdString(m_Tags->LayerToString(9)), "Ground");
    for (uint32_t index = 10; index < kLayerCount; ++index)
        EXPECT_EQ(ToStdString(m_Tags->LayerToString(index)), "") << index;
}

TEST_F(TagManagerStoredSettingsTest, StoredSortingLayersGetDefaultAndItsIndex)
{
    struct Row
    {
        std::vector<uint32_t> storedIDs;
        std::vector<uint32_t> expectedIDs;
        int defaultIndex;
    };
    // Without id 0, Default is inserted at the front, so {5, 9} becomes {0, 5, 9}. With id 0
    // present the order is kept and only the index moves, here to 1. An empty list still yields
    // Default.
    const Row rows[] = {
        {{5, 9}, {0, 5, 9}, 0},
        {{5, 0, 9}, {5, 0, 9}, 1},
        {{}, {0}, 0},
    };
    // The rows share one manager, so each apply also has to replace the sorting layers of the row
    // before.
    for (const Row& row : rows)
    {
        StoredTagSettings stored;
        for (uint32_t id : row.storedIDs)
            stored.sortingLayers.push_back(SortingLayerEntry{LabelledString("layer"), id});
        m_Tags->ApplyStoredSettings(stored);
        std::vector<uint32_t> ids;
        for (const SortingLayerEntry& entry : m_Tags->GetSortingLayers())
            ids.push_back(entry.uniqueID);
        EXPECT_EQ(ids, row.expectedIDs);
        EXPECT_EQ(m_Tags->GetDefaultSortingLayerIndex(), row.defaultIndex);
    }
}

TEST_F(TagManagerStoredSettingsTest, StoringWritesOnlyTheUserTagsUpTo30000)
{
    StoredTagSettings stored;
    stored.tags = Names({"One", "Two", "Three"});
    m_Tags->ApplyStoredSettings(stored);
    // Just above the stored range, which ends at 30000. The tag is registered like the others but
    // must be missing from the written list, as must the built-in tags.
    m_Tags->RegisterDefaultTag(30001, LabelledString("BeyondTheStoredRange"));

    const StoredTagSettings written = m_Tags->MakeStoredSettings();
    EXPECT_EQ(Texts(written.tags), (std::vector<std::string>{"One", "Two", "Three"}));
    ASSERT_EQ(written.layers.size(), static_cast<size_t>(kLayerCount));
    EXPECT_EQ(ToStdString(written.layers[4]), "Water");
    ASSERT_EQ(written.sortingLayers.size(), 1u);
    EXPECT_EQ(written.sortingLayers[0].uniqueID, 0u);

    // What was written loads back to the same settings.
    TagManager* reloaded = ObjectCast<TagManager>(CreateObjectOfClass(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    reloaded->ApplyStoredSettings(written);
    EXPECT_EQ(Texts(reloaded->MakeStoredSettings().tags), Texts(written.tags));
    EXPECT_EQ(Texts(reloaded->MakeStoredSettings().layers), Texts(written.layers));
    // The fixture destroys only m_Tags, so this second manager has to be destroyed here.
    DestroyObject(reloaded);
}
