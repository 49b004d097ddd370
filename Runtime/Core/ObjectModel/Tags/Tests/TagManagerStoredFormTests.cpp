/*
 * Checks how a TagManager is stored and loaded, both in the linear byte stream and in the form
 * read by matching against a type tree. Plain form structs let a test write layouts and lists the
 * manager would not produce: StoreForm turns one into a tree plus bytes, and a reader then loads
 * these into a fresh manager. Results are compared through the manager's getters, as text from
 * Describe, or as bytes laid out by hand. The fixture owns the managers its tests create, so a
 * test only holds references to them.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Core/ObjectModel/Tags/TagManager.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
using NameList = std::vector<LabelledString>;

// A sorting layer as the manager stores it, and as a writer that left "uniqueID" out stores it.
struct StoredSortingLayer
{
    LabelledString name;
    uint32_t uniqueID = 0;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.Transfer(name, "name");
        // The align matches the padding that ConfiguredStream puts after a name; without it the id
        // would be read from the wrong offset for names that need padding.
        transfer.Align();
        transfer.Transfer(uniqueID, "uniqueID");
        transfer.Align();
    }
};

struct StoredSortingLayerWithoutID
{
    LabelledString name;

    // Same type name as the full entry, so the missing field is the only difference a matching
    // read sees between the two.
    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
    }
};

// The version-2 layout written from plain lists, so tests can store what the manager never would.
template<class SortingLayer = StoredSortingLayer>
struct TagManagerVersion2Form
{
    NameList tags;
    NameList layers;
    std::vector<SortingLayer> sortingLayers;

    static const char* GetTypeString() { return "TagManager"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        // The version goes into the type tree ("0 Base TagManager ... v2"), not into the bytes: a
        // linear stream starts directly with the tag count. A linear read therefore cannot tell
        // versions apart.
        transfer.SetVersion(2);
        TransferListField(transfer, tags, "tags", 0x800);
        TransferListField(transfer, layers, "layers", 0x800);
        // The two name lists pass 0x800 and this one passes 0, as in the tree that the type tree
        // test expects from the manager itself.
        TransferListField(transfer, sortingLayers, "m_SortingLayers", 0);
    }
};

// Version 1: the tag list, then one string field per layer ("Builtin Layer %d", "User Layer %d"),
// only for the indices given.
struct TagManagerVersion1Form
{
    NameList tags;
    // Pairs of layer index and name. The index is not stored as a value; it survives only as part
    // of the field name.
    std::vector<std::pair<int, LabelledString>> layers;

    static const char* GetTypeString() { return "TagManager"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        transfer.SetVersion(1);
        TransferListField(transfer, tags, "tags", 0x800);
        for (auto& [index, name] : layers)
        {
            char field[32];
            // Index 2 gives "Builtin Layer 2" and index 8 gives "User Layer 8". The longest result
            // is 14 characters plus at most 11 for an int, so 32 bytes hold it with its
            // terminator.
            std::snprintf(field, sizeof(field), index < 8 ? "Builtin Layer %d" : "User Layer %d", index);
            transfer.Transfer(name, field);
        }
    }
};

// Runs the form's one Transfer routine twice, first to build the tree and then to write the bytes,
// so the two describe the same layout. The form is taken by non-const reference because Transfer
// is not const.
template<class Form>
StoredObject StoreForm(Form& form)
{
    StoredObject stored;
    BuildTypeTreeOfValue(form, stored.tree, 0);
    dynamic_array<uint8_t> bytes(kMemDefault);
    SaveValueToBytes(form, bytes);
    stored.bytes.assign(bytes.begin(), bytes.end());
    return stored;
}

NameList Names(std::initializer_list<const char*> names)
{
    NameList list;
    for (const char* name : names)
        list.emplace_back(name);
    return list;
}

class TagManagerStoredFormTest : public testing::Test
{
protected:
    // Runs once for the suite, ahead of the first matching read.
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }
    void TearDown() override
    {
        for (TagManager* manager : m_Managers)
            DestroyObject(manager);
    }

    // Returns a manager in the built-in state that Reset sets up, so two managers differ only by
    // what a test registers or loads. The fixture keeps ownership; a test must not destroy the
    // result.
    TagManager& NewManager()
    {
        TagManager* manager =
            ObjectCast<TagManager>(CreateObjectOfClass(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The vector holds pointers, so references returned by earlier calls stay valid when it
        // grows.
        m_Managers.push_back(manager);
        manager->Reset();
        return *manager;
    }

    // Tag "Enemy" (20000), user layer 8 "Ground", sorting layers "Back" (3), "Default", "Front" (7).
    TagManager& MakeConfiguredManager()
    {
        TagManager& manager = NewManager();
        manager.RegisterDefaultTag(20000, LabelledString("Enemy"));
        manager.RegisterDefaultLayer(8, LabelledString("Ground"));
        TagManager::SortingLayerList layers;
        layers.push_back(SortingLayerEntry{LabelledString("Back"), 3});
        // Default sits second on purpose: its index becomes 1, and "Back" at index 0 gets the
        // value 0 - 1 = -1. A loader that assumed Default comes first would fail on this.
        layers.push_back(SortingLayerEntry{LabelledString("Default"), 0});
        layers.push_back(SortingLayerEntry{LabelledString("Front"), 7});
        manager.SetSortingLayers(layers);
        return manager;
    }

    // Lays out the expected stream by hand: each list is a count followed by its elements, and
    // each string is a length, its characters and padding. Only the user tag is counted, because
    // built-in tags are not stored. The swapped flag selects the opposite byte order.
    static std::vector<uint8_t> ConfiguredStream(const TagManager& manager, bool swapped)
    {
        ByteBuilder bytes(swapped);
        bytes.I32(1).I32(5).Text("Enemy").Pad();
        bytes.I32(kLayerCount);
        // All layer slots are written, including the empty and the built-in ones. The names come
        // from the manager passed in, so this part checks the layout and not the names themselves.
        for (uint32_t index = 0; index < static_cast<uint32_t>(kLayerCount); ++index)
        {
            const LabelledString& name = manager.LayerToString(index);
            bytes.I32(static_cast<int32_t>(name.size())).Text(name.c_str()).Pad();
        }
        bytes.I32(3);
        bytes.I32(4).Text("Back").Pad().U32(3);
        bytes.I32(7).Text("Default").Pad().U32(0);
        bytes.I32(5).Text("Front").Pad().U32(7);
        return bytes.Bytes();
    }

    // Everything the stored form carries, as text.
    static std::vector<std::string> Describe(const TagManager& manager)
    {
        std::vector<std::string> lines;
        for (const auto& [number, name] : manager.GetTagNamesByNumber())
            lines.push_back("tag " + std::to_string(number) + " " + ToStdString(name));
        for (uint32_t index = 0; index < static_cast<uint32_t>(kLayerCount); ++index)
            lines.push_back("layer " + std::to_string(index) + " " + ToStdString(manager.LayerToString(index)));
        for (const SortingLayerEntry& entry : manager.GetSortingLayers())
            lines.push_back("sorting " + ToStdString(entry.name) + " " + std::to_string(entry.uniqueID));
        // The index is not a stored field. The manager works it out from the sorting layers, so
        // comparing it shows that loading updates it as well.
        lines.push_back("default index " + std::to_string(manager.GetDefaultSortingLayerIndex()));
        return lines;
    }

    // Managers made by NewManager, destroyed in TearDown even when an assertion ends the test
    // early.
    std::vector<TagManager*> m_Managers;
};
} // namespace

TEST_F(TagManagerStoredFormTest, TypeTreeIsVersion2WithTagsLayersAndSortingLayers)
{
    TagManager& manager = MakeConfiguredManager();
    // The nodes below a name list, shared by tags and layers. Each line gives depth, field name,
    // type, byte size (-1 where it varies), flags and version, with "array" added for array nodes.
    // The 0x800 passed for the list shows up in the flags of all its children; under
    // m_SortingLayers it does not appear.
    const std::vector<std::string> nameList = {
        "2 Array Array -1 0x8800 v1 array", "3 size int 4 0x800 v1",  "3 data string -1 0x8800 v1",
        "4 Array Array -1 0x4801 v1 array", "5 size int 4 0x801 v1", "5 data char 1 0x801 v1",
    };
    std::vector<std::string> expected = {"0 Base TagManager -1 0x8000 v2", "1 tags vector -1 0x8800 v1"};
    expected.insert(expected.end(), nameList.begin(), nameList.end());
    expected.push_back("1 layers vector -1 0x8800 v1");
    expected.insert(expected.end(), nameList.begin(), nameList.end());
    const std::vector<std::string> sortingLayers = {
        "1 m_SortingLayers vector -1 0x8000 v1",
        "2 Array Array -1 0x8000 v1 array",
        "3 size int 4 0x0 v1",
        "3 data SortingLayerEntry -1 0x8000 v1",
        "4 name string -1 0xc000 v1",
        "5 Array Array -1 0x4001 v1 array",
        "6 size int 4 0x1 v1",
        "6 data char 1 0x1 v1",
        "4 uniqueID unsigned int 4 0x4000 v1",
    };
    expected.insert(expected.end(), sortingLayers.begin(), sortingLayers.end());
    EXPECT_EQ(DescribeObjectTree(manager), expected);
}

TEST_F(TagManagerStoredFormTest, LinearStreamMatchesGoldenBytesInBothByteOrders)
{
    TagManager& source = MakeConfiguredManager();
    EXPECT_EQ(WriteObjectStream(source), ConfiguredStream(source, false));

    TagManager& native = NewManager();
    LogCapture log;
    // The result is the number of bytes consumed. Equality with the whole size proves that no
    // field was skipped and nothing was left over.
    EXPECT_EQ(ReadObjectStream<LinearRead>(native, ConfiguredStream(source, false)), ConfiguredStream(source, false).size());
    EXPECT_EQ(Describe(native), Describe(source));

    TagManager& swapped = NewManager();
    EXPECT_EQ(ReadObjectStream<LinearReadSwapped>(swapped, ConfiguredStream(source, true)), ConfiguredStream(source, true).size());
    EXPECT_EQ(Describe(swapped), Describe(source));
    // Id 3 is at index 0 and Default at index 1, so the loaded manager must answer 0 - 1 = -1, as
    // the source does.
    EXPECT_EQ(native.GetSortingLayerValueFromUniqueID(3), -1);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TagManagerStoredFormTest, MatchingReadOfVersion2RoundTrips)
{
    TagManager& source = MakeConfiguredManager();
    const StoredObject stored = StoreObject(source);
    TagManager& read = NewManager();
    // Loading has to replace the earlier user tags, not add to them. If 20005 survived, the two
    // descriptions would differ.
    read.RegisterDefaultTag(20005, LabelledString("Stale"));
    LogCapture log;
    // Only an upper bound: the matching read must not run past the bytes, whereas the linear reads
    // above must consume exactly all of them.
    EXPECT_LE(ReadStoredObject(read, stored.tree, stored.bytes), stored.bytes.size());
    EXPECT_EQ(Describe(read), Describe(source));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TagManagerStoredFormTest, StoredVersion2FormIsAppliedTheSameByEveryReader)
{
    TagManagerVersion2Form<> form;
    // The empty entry uses up no number, so the list becomes A = 20000, B = 20001 and the second A
    // = 20002.
    form.tags = Names({"A", "", "B", "A"});
    // Index 2 tries to rename a built-in layer, index 4 leaves the built-in "Water" blank, and
    // index 9 reuses that name for a user layer. The list ends after ten entries.
    form.layers = Names({"Default", "", "Renamed", "", "", "", "", "", "Ground", "Water"});
    form.sortingLayers = {{LabelledString("Back"), 5}, {LabelledString("Front"), 9}};
    const StoredObject stored = StoreForm(form);

    // The first pass matches fields by the stored tree, the second reads the bytes in order. Both
    // must leave the same state and the same messages.
    for (int reader = 0; reader < 2; ++reader)
    {
        TagManager& read = NewManager();
        LogCapture log;
        if (reader == 0)
            ReadStoredObject(read, stored.tree, stored.bytes);
        else
            ReadObjectStream<LinearRead>(read, stored.bytes);
        EXPECT_EQ(read.StringToTag(LabelledString("A")), 20000) << reader;
        EXPECT_EQ(read.StringToTag(LabelledString("B")), 20001) << reader;
        // The repeated name still labels its own number, while the lookup by name above stays with
        // 20000.
        EXPECT_EQ(ToStdString(read.TagToString(20002)), "A") << reader;
        EXPECT_EQ(ToStdString(read.LayerToString(2)), "Ignore Raycast") << reader;
        EXPECT_EQ(ToStdString(read.LayerToString(8)), "Ground") << reader;
        EXPECT_EQ(ToStdString(read.LayerToString(9)), "Water") << reader;
        EXPECT_EQ(read.NameToLayer(LabelledString("Water")), 4) << reader;
        // The short list's missing names read as empty.
        EXPECT_EQ(ToStdString(read.LayerToString(10)), "") << reader;
        // Two entries were stored. Neither has id 0, so Default is put in front of them and its
        // index is 0.
        ASSERT_EQ(read.GetSortingLayers().size(), 3u) << reader;
        EXPECT_EQ(read.GetSortingLayers()[0].uniqueID, 0u) << reader;
        EXPECT_EQ(read.GetDefaultSortingLayerIndex(), 0) << reader;
        // The order matters: tags are applied before layers. The refused "Renamed" leaves no
        // message.
        EXPECT_EQ(log.Messages(), (std::vector<std::string>{"Default GameObject Tag: A already registered",
                                                            "Default GameObject BitMask: Water already registered"}))
            << reader;
    }
}

TEST_F(TagManagerStoredFormTest, MatchingReadOfVersion1TakesPerLayerFieldsThatAreStored)
{
    TagManagerVersion1Form form;
    form.tags = Names({"Enemy", "Pickup"});
    // One built-in index, the first user index and the last valid one. The other layer fields are
    // absent from the tree altogether.
    form.layers = {{2, LabelledString("Renamed")}, {8, LabelledString("Ground")}, {31, LabelledString("Sky")}};
    const StoredObject stored = StoreForm(form);

    TagManager& read = NewManager();
    LogCapture log;
    EXPECT_LE(ReadStoredObject(read, stored.tree, stored.bytes), stored.bytes.size());
    EXPECT_EQ(read.StringToTag(LabelledString("Enemy")), 20000);
    EXPECT_EQ(read.StringToTag(LabelledString("Pickup")), 20001);
    EXPECT_EQ(ToStdString(read.LayerToString(2)), "Ignore Raycast");
    // Calling RegisterDefaultLayer directly on a built-in index would still add the new name to
    // the lookup. Loading must not, so the name has to stay unknown here.
    EXPECT_EQ(read.NameToLayer(LabelledString("Renamed")), -1);
    EXPECT_EQ(ToStdString(read.LayerToString(8)), "Ground");
    EXPECT_EQ(ToStdString(read.LayerToString(31)), "Sky");
    EXPECT_EQ(read.NameToLayer(LabelledString("Sky")), 31);
    // Layers whose fields are not stored are not registered at all, not even as empty names.
    EXPECT_EQ(read.NameToLayer(LabelledString("")), -1);
    // Version 1 stores no sorting layers, which leaves the single Default entry of the built-in
    // state.
    ASSERT_EQ(read.GetSortingLayers().size(), 1u);
    EXPECT_EQ(ToStdString(read.GetSortingLayers()[0].name), "Default");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TagManagerStoredFormTest, StoredSortingLayerWithoutUniqueIDKeepsOne)
{
    TagManagerVersion2Form<StoredSortingLayerWithoutID> form;
    form.sortingLayers = {{LabelledString("Back")}};
    const StoredObject stored = StoreForm(form);

    TagManager& read = NewManager();
    // This needs the matching read. A linear read has no tree to tell it that the id is absent and
    // would take the following bytes for it.
    ReadStoredObject(read, stored.tree, stored.bytes);
    ASSERT_EQ(read.GetSortingLayers().size(), 2u);
    EXPECT_EQ(ToStdString(read.GetSortingLayers()[0].name), "Default");
    EXPECT_EQ(ToStdString(read.GetSortingLayers()[1].name), "Back");
    // A new SortingLayerEntry starts with id 1, and a field that is not stored leaves that value
    // alone. As 1 is not Default's id 0, Default is still added in front.
    EXPECT_EQ(read.GetSortingLayers()[1].uniqueID, 1u);
}

TEST_F(TagManagerStoredFormTest, WritingAfterLoadingUserTagsStoresExactlyThoseNames)
{
    TagManagerVersion2Form<> form;
    form.tags = Names({"One", "Two", "Three"});
    const StoredObject stored = StoreForm(form);
    TagManager& read = NewManager();
    ReadObjectStream<LinearRead>(read, stored.bytes);

    ByteBuilder tags(false);
    tags.I32(3).I32(3).Text("One").Pad().I32(3).Text("Two").Pad().I32(5).Text("Three").Pad();
    const std::vector<uint8_t> written = WriteObjectStream(read);
    // Guards the iterator range below, which would run past the end of a shorter result. Only this
    // prefix is compared because the layers and sorting layers follow it.
    ASSERT_GE(written.size(), tags.Bytes().size());
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + tags.Bytes().size()), tags.Bytes());
}

TEST_F(TagManagerStoredFormTest, HugeStoredListCountIsRefusedBeforeAllocation)
{
    for (bool swapped : {false, true})
    {
        ByteBuilder bytes(swapped);
        // Claims 2147483647 tags but supplies the bytes of one short string. Resizing the list to
        // that count before checking it would ask for a huge allocation.
        bytes.I32(0x7FFFFFFF).I32(1).Text("x").Pad();
        TagManager& read = NewManager();
        LogCapture log;
        if (swapped)
            ReadObjectStream<LinearReadSwapped>(read, bytes.Bytes());
        else
            ReadObjectStream<LinearRead>(read, bytes.Bytes());
        // Exactly one message: the lists read after the refused one must not report the corruption
        // again.
        EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1) << swapped;
        EXPECT_EQ(read.GetTagNamesByNumber().count(20000), 0u) << swapped;
        // The built-in state stands.
        EXPECT_EQ(read.NameToLayer(LabelledString("Water")), 4) << swapped;
        EXPECT_EQ(read.GetSortingLayers().size(), 1u) << swapped;
    }
}

TEST_F(TagManagerStoredFormTest, RemapVisitsNothing)
{
    TagManager& manager = MakeConfiguredManager();
    const std::vector<std::string> before = Describe(manager);
    RecordingRemapFunctor functor;
    RemapObject(manager, functor, true);
    // The manager stores names and numbers but no object references, so the functor has nothing to
    // visit. The pass must not alter the state either.
    EXPECT_TRUE(functor.visits.empty());
    EXPECT_EQ(Describe(manager), before);
}
