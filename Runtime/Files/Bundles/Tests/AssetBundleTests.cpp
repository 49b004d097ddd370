/*
 * Tests the asset bundle object without an archive or a download behind it: lookups by name,
 * preload slices, the stored layout, ID remapping and the release of its stream. Bundles are
 * created by class ID and filled through the accessors for writing. Stored data is read back in
 * two ways: directly, in the order it was written, or through the matching read, which follows a
 * stored type tree and so can be given an old layout or a changed version number. Several tests
 * share the content that Fill sets up, so a change there shifts their expected sizes, IDs and
 * orders.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Streams/WebStream.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ValueSerialization.h"
#include "Runtime/Testing/Transfer/TypeTreeDescription.h"

namespace
{
// The caller owns the result and has to end it with DestroyObject; the fixture's Make does that
// for the tests that use it.
AssetBundle& MakeBundle()
{
    Object* object = CreateObjectOfClass(kClassAssetBundle, 0, kMemBaseObject, kCreateObjectDefault);
    return *ObjectCast<AssetBundle>(object);
}

// A key may be added more than once: the container keeps both entries in the order they were
// added. The slice is a start and a length in the preload table, so index 0 with size 2 covers
// slots 0 and 1, and the defaults give an empty slice.
void AddEntry(AssetBundle& bundle, const std::string& key, int assetID, int32_t preloadIndex = 0, int32_t preloadSize = 0)
{
    bundle.GetContainerForWriting().emplace(key, AssetInfo{preloadIndex, preloadSize, PPtr<Object>(assetID)});
}

// Keeps the order of the range and its repeated keys, so a comparison checks the sorting as well
// as the content.
std::vector<std::string> KeysOf(AssetBundle::Range range)
{
    std::vector<std::string> keys;
    for (auto it = range.first; it != range.second; ++it)
        keys.push_back(it->first);
    return keys;
}

// Only the ID is read from each reference, so made-up IDs such as 700 need no object behind them.
std::vector<int> AssetsOf(AssetBundle::Range range)
{
    std::vector<int> assets;
    for (auto it = range.first; it != range.second; ++it)
        assets.push_back(it->second.asset.GetInstanceID());
    return assets;
}

// A bundle read back through the matching read from another object's stored layout and bytes.
struct StoredObject
{
    TypeTree tree;
    dynamic_array<uint8_t> bytes{kMemTempAlloc};
};

// The layout and the bytes come from the same bundle in two separate passes, so a test can change
// the tree afterwards and leave the bytes as they were.
StoredObject Store(AssetBundle& bundle)
{
    StoredObject stored;
    BuildTypeTreeOfObject(bundle, stored.tree, 0);
    SaveObjectToBytes(bundle, stored.bytes, 0);
    return stored;
}

void ReadStored(AssetBundle& bundle, const StoredObject& stored)
{
    MemoryCacheReader reader(stored.bytes.data(), stored.bytes.size());
    const uint64_t end = ReadObjectWithMatchingRead(bundle, stored.tree.Root(), reader, 0, stored.bytes.size(), 0);
    // The matching read follows the stored layout and may stop before the last alignment.
    EXPECT_LE(end, stored.bytes.size());
    // At most three bytes of padding may be left unread. For the content of Fill, 240 bytes are
    // stored and the closing flag is at 236, so a read that stops right after it ends at 237, and
    // 237 + 3 = 240.
    EXPECT_GE(end + 3, stored.bytes.size());
}

// A bundle with a bit of everything.
void Fill(AssetBundle& bundle)
{
    bundle.SetName("level bundle");
    for (int id : {501, 502, 503})
        bundle.GetPreloadTableForWriting().push_back(PPtr<Object>(id));
    // Added out of key order on purpose: sorted, the two "assets/a.png" entries come first, which
    // gives the assets 701, 702, 700 that the tests expect.
    AddEntry(bundle, "assets/b.prefab", 700, 0, 2);
    AddEntry(bundle, "assets/a.png", 701, 2, 1);
    AddEntry(bundle, "assets/a.png", 702, 2, 0);
    // Refers to the same asset as "assets/b.prefab" but has a slice of its own, so the two can be
    // told apart after a read.
    bundle.SetMainAsset(AssetInfo{1, 2, PPtr<Object>(700)});
    bundle.SetAssetBundleName("levels");
    bundle.AddDependency("shared");
    bundle.AddDependency("textures");
    bundle.SetIsStreamedSceneAssetBundle(true);
}

// The old layout: a reference per path and the main asset's reference.
template<class Second>
struct StoredPairRecord
{
    TempString first;
    Second second;
    static const char* GetTypeString() { return "pair"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        // The order of these calls is the order of the bytes, and the names end up in the type
        // tree, where the matching read finds them.
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

struct BundleVersion1Record
{
    TempString name;
    std::vector<StoredPairRecord<PPtr<Object>>> container;
    PPtr<Object> mainAsset;

    static const char* GetTypeString() { return "AssetBundle"; }
    template<class Kind>
    void Transfer(Kind& transfer)
    {
        // Puts version 1 on the root of the tree, which is how the matching read tells this layout
        // from the later ones.
        transfer.SetVersion(1);
        transfer.Transfer(name, "m_Name");
        // Only a tree build needs the list wrapped in a named field of type "map"; when bytes are
        // written, the content alone goes out. As this is if constexpr, the other kinds of
        // transfer need not have BeginField and EndField at all.
        if constexpr (Kind::IsTreeBuild())
            transfer.BeginField("m_Container", "map", &container, 0);
        TransferListContent(container, transfer);
        if constexpr (Kind::IsTreeBuild())
            transfer.EndField();
        transfer.Transfer(mainAsset, "m_MainAsset");
    }
};
} // namespace

class AssetBundleTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Destroys everything that came from Make, so a test must not destroy such a bundle
        // itself.
        for (AssetBundle* bundle : m_Made)
            DestroyObject(bundle);
    }
    // The vector stores pointers, so a reference returned earlier stays valid when later calls
    // make it grow.
    AssetBundle& Make()
    {
        m_Made.push_back(&MakeBundle());
        return *m_Made.back();
    }

    std::vector<AssetBundle*> m_Made;
};

TEST_F(AssetBundleTest, IsClass142WithItsDefaults)
{
    EXPECT_EQ(ClassIDOfName("AssetBundle"), 142);
    EXPECT_EQ(BaseClassIDOf(142), 130);
    AssetBundle& bundle = Make();
    EXPECT_EQ(bundle.GetClassID(), 142);
    EXPECT_EQ(bundle.GetHideFlags(), 61u);
    // A fresh bundle starts at 1, while reading data older than version 3 sets it to 0, as the
    // tests on stored versions show.
    EXPECT_EQ(bundle.GetRuntimeCompatibility(), 1u);
    EXPECT_TRUE(bundle.GetContainer().empty());
    EXPECT_TRUE(bundle.GetPreloadTable().empty());
    EXPECT_EQ(bundle.GetPreloadTable().get_label(), kMemDynamicArray);
    EXPECT_STREQ(bundle.GetAssetBundleName(), "");
    EXPECT_TRUE(bundle.GetDependencies().empty());
    EXPECT_FALSE(bundle.IsStreamedSceneAssetBundle());
}

// A name with a separator has to equal a whole key once it is normalised; a name without one is
// matched against the last part of each path. The range returned covers a single key: "logo" fits
// both the textures and the ui entry, but only 10 comes back because "assets/textures/logo.png"
// sorts first.
TEST_F(AssetBundleTest, NamesFindTheirKeys)
{
    AssetBundle& bundle = Make();
    AddEntry(bundle, "assets/textures/logo.png", 10);
    AddEntry(bundle, "assets/ui/logo.png", 11);
    AddEntry(bundle, "assets/sounds/click.wav", 12);
    AddEntry(bundle, "assets/sounds/click.wav", 13); // a sub-asset under the same key
    AddEntry(bundle, "assets/sounds/v1.2/beep", 14);
    struct Case
    {
        const char* name;
        std::vector<int> assets;
    };
    const Case cases[] = {
        {"Logo", {10}},                        // bare name, extension ignored, first key in order
        {"logo.png", {10}},
        {"LOGO.PNG", {10}},
        {"logo.jpg", {}},
        {"Assets\\Textures\\Logo.png", {10}},  // lower-cased, separators replaced, exact
        {"assets/ui/logo.png", {11}},
        {"textures/logo.png", {}},             // a path must be the whole key
        {"assets/ui/logo", {}},                // and keeps its extension
        {"click", {12, 13}},                   // both entries of the key, in file order
        {"click.wav", {12, 13}},
        {"beep", {14}},                        // a dot before the last slash is no extension
        {"", {}},
        {"nothing", {}},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(AssetsOf(bundle.GetPathRange(testCase.name)), testCase.assets) << testCase.name;
    // The full range runs in key order, not in the order of the calls above, and repeats a key
    // once per entry.
    EXPECT_EQ(KeysOf(bundle.GetAllAssetsRange()),
              (std::vector<std::string>{"assets/sounds/click.wav", "assets/sounds/click.wav", "assets/sounds/v1.2/beep",
                                        "assets/textures/logo.png", "assets/ui/logo.png"}));
}

TEST_F(AssetBundleTest, PreloadDataOfAnAssetIsEverySliceThatHoldsIt)
{
    AssetBundle& bundle = Make();
    for (int id : {1, 2, 3, 4, 5})
        bundle.GetPreloadTableForWriting().push_back(PPtr<Object>(id));
    // Asset 100 sits under two keys: this slice starts at slot 3 and gives 4 and 5, the one under
    // "a" starts at slot 0 and gives 1 and 2. The slices are joined in key order, hence 1, 2, 4,
    // 5.
    AddEntry(bundle, "b", 100, 3, 2);
    AddEntry(bundle, "a", 100, 0, 2);
    AddEntry(bundle, "c", 101, 1, 1);
    // Slots 4 to 6 are asked for and the table ends at 4. The slice is dropped as a whole, not cut
    // down to the one valid slot, yet the asset still counts as found.
    AddEntry(bundle, "d", 102, 4, 3); // runs past the table: the file is damaged
    struct Case
    {
        int asset;
        bool found;
        std::vector<int> preload;
    };
    const Case cases[] = {
        {100, true, {1, 2, 4, 5}}, // key order: "a" before "b"
        {101, true, {2}},
        {102, true, {}},
        {103, false, {}},
    };
    for (const Case& testCase : cases)
    {
        dynamic_array<int> preload(kMemTempAlloc);
        preload.push_back(-1); // appended to, not replaced
        // The result tells whether an entry names the asset, not whether anything was appended:
        // 102 gives true with nothing added, 103 gives false.
        EXPECT_EQ(bundle.GetPreloadDataForAsset(testCase.asset, preload), testCase.found) << testCase.asset;
        std::vector<int> expected{-1};
        expected.insert(expected.end(), testCase.preload.begin(), testCase.preload.end());
        EXPECT_EQ(std::vector<int>(preload.begin(), preload.end()), expected) << testCase.asset;
    }
}

TEST_F(AssetBundleTest, TypeTreeDescribesTheStoredForm)
{
    AssetBundle& bundle = Make();
    TypeTree tree;
    BuildTypeTreeOfObject(bundle, tree, 0);
    std::vector<std::string> outline;
    // Cuts off the part from " 0x" on, so the outline compares depth, name, type and size only; a
    // line without that part is kept whole.
    for (const std::string& line : DescribeTypeTree(tree))
        outline.push_back(line.substr(0, line.find(" 0x")));
    // The last number is the size in bytes, with -1 where it depends on the content. An AssetInfo
    // has 20: two ints of 4 and a reference of 12, which is itself a file ID of 4 and a path ID of
    // 8.
    const std::vector<std::string> expected = {
        "0 Base AssetBundle -1",
        "1 m_Name string -1", "2 Array Array -1", "3 size int 4", "3 data char 1",
        "1 m_PreloadTable vector -1", "2 Array Array -1", "3 size int 4", "3 data PPtr<Object> 12",
        "4 m_FileID int 4", "4 m_PathID SInt64 8",
        "1 m_Container map -1", "2 Array Array -1", "3 size int 4", "3 data pair -1",
        "4 first string -1", "5 Array Array -1", "6 size int 4", "6 data char 1",
        "4 second AssetInfo 20", "5 preloadIndex int 4", "5 preloadSize int 4", "5 asset PPtr<Object> 12",
        "6 m_FileID int 4", "6 m_PathID SInt64 8",
        "1 m_MainAsset AssetInfo 20", "2 preloadIndex int 4", "2 preloadSize int 4", "2 asset PPtr<Object> 12",
        "3 m_FileID int 4", "3 m_PathID SInt64 8",
        "1 m_RuntimeCompatibility unsigned int 4",
        "1 m_AssetBundleName string -1", "2 Array Array -1", "3 size int 4", "3 data char 1",
        "1 m_Dependencies vector -1", "2 Array Array -1", "3 size int 4", "3 data string -1",
        "4 Array Array -1", "5 size int 4", "5 data char 1",
        "1 m_IsStreamedSceneAssetBundle bool 1",
    };
    EXPECT_EQ(outline, expected);
    EXPECT_EQ(tree.NodeAt(0).version, 3);
    // The flag is followed by alignment to 4.
    EXPECT_NE(tree.NodeAt(tree.GetNodeCount() - 1).metaFlags & kMetaAlignAfter, 0u);
}

TEST_F(AssetBundleTest, LinearFormRoundTripsEveryField)
{
    AssetBundle& source = Make();
    Fill(source);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // A string takes 4 bytes for its length plus its characters padded to 4: "assets/b.prefab" has
    // 15, so 4 + 16 = 20, and "shared" has 6, so 4 + 8 = 12. A reference takes 12 and an entry's
    // info 20. Together the parts below make 240 bytes.
    SaveObjectToBytes(source, bytes, 0);
    // Name, 3 references, 3 entries (keys padded to 4), main asset, compatibility, name, 2 names, flag.
    EXPECT_EQ(bytes.size(), 16u + (4 + 36) + (4 + 20 + 16 + 16 + 3 * 20) + 20 + 4 + 12 + (4 + 12 + 12) + 4);

    AssetBundle& copy = Make();
    // No type tree is involved here, so this works only as long as reading and writing go through
    // the fields in the same order.
    LoadObjectFromBytes(copy, bytes, 0);
    EXPECT_STREQ(copy.GetName(), "level bundle");
    ASSERT_EQ(copy.GetPreloadTable().size(), 3u);
    EXPECT_EQ(copy.GetPreloadTable()[2].GetInstanceID(), 503);
    EXPECT_EQ(KeysOf(copy.GetAllAssetsRange()), (std::vector<std::string>{"assets/a.png", "assets/a.png", "assets/b.prefab"}));
    // The two entries under one key have to keep their order through the round trip: 701 before
    // 702.
    EXPECT_EQ(AssetsOf(copy.GetAllAssetsRange()), (std::vector<int>{701, 702, 700}));
    EXPECT_EQ(copy.GetContainer().find("assets/b.prefab")->second.preloadSize, 2);
    EXPECT_EQ(copy.GetMainAsset().preloadIndex, 1);
    EXPECT_EQ(copy.GetMainAsset().asset.GetInstanceID(), 700);
    EXPECT_EQ(copy.GetRuntimeCompatibility(), 1u);
    EXPECT_STREQ(copy.GetAssetBundleName(), "levels");
    ASSERT_EQ(copy.GetDependencies().size(), 2u);
    EXPECT_STREQ(copy.GetDependencies()[1].c_str(), "textures");
    EXPECT_TRUE(copy.IsStreamedSceneAssetBundle());
}

TEST_F(AssetBundleTest, StoredVersionsDecideWhatTheMatchingReadTakes)
{
    AssetBundle& source = Make();
    Fill(source);
    StoredObject current = Store(source);

    AssetBundle& fromCurrent = Make();
    ReadStored(fromCurrent, current);
    EXPECT_EQ(fromCurrent.GetRuntimeCompatibility(), 1u);
    EXPECT_EQ(AssetsOf(fromCurrent.GetAllAssetsRange()), (std::vector<int>{701, 702, 700}));
    EXPECT_EQ(fromCurrent.GetDependencies().size(), 2u);
    EXPECT_TRUE(fromCurrent.IsStreamedSceneAssetBundle());

    // Version 2 data carries the field, and it is still not taken.
    current.tree.NodeAt(0).version = 2;
    AssetBundle& fromVersion2 = Make();
    ReadStored(fromVersion2, current);
    // The bytes are the same as before and only the version in the tree differs. The stored 1 is
    // passed over and the value becomes 0, not the default of a fresh bundle; the fields checked
    // next show that the read still steps past it correctly.
    EXPECT_EQ(fromVersion2.GetRuntimeCompatibility(), 0u);
    EXPECT_STREQ(fromVersion2.GetAssetBundleName(), "levels");
    EXPECT_EQ(fromVersion2.GetPreloadTable().size(), 3u);
    EXPECT_TRUE(fromVersion2.IsStreamedSceneAssetBundle());
}

TEST_F(AssetBundleTest, Version1DataBecomesEntriesWithoutPreloadSlices)
{
    BundleVersion1Record old;
    old.name = "old";
    // The later key is stored first, so the sorted result below shows that the entries were
    // inserted into the container by key.
    old.container.push_back({TempString("assets/two.png"), PPtr<Object>(42)});
    old.container.push_back({TempString("assets/one.png"), PPtr<Object>(41)});
    old.mainAsset = PPtr<Object>(41);
    StoredObject stored;
    BuildTypeTreeOfValue(old, stored.tree, 0);
    SaveValueToBytes(old, stored.bytes);
    // Without version 1 on the root, the checks below would say nothing about the old layout, so
    // the test stops here.
    ASSERT_EQ(stored.tree.NodeAt(0).version, 1);

    AssetBundle& bundle = Make();
    // Set before the read to show that a field missing from the data keeps its value, unlike the
    // runtime compatibility, which is set to 0.
    bundle.SetAssetBundleName("kept");
    ReadStored(bundle, stored);
    EXPECT_STREQ(bundle.GetName(), "old");
    EXPECT_EQ(KeysOf(bundle.GetAllAssetsRange()), (std::vector<std::string>{"assets/one.png", "assets/two.png"}));
    for (const auto& [key, info] : bundle.GetContainer())
    {
        EXPECT_EQ(info.preloadIndex, 0) << key;
        EXPECT_EQ(info.preloadSize, 0) << key;
    }
    EXPECT_EQ(AssetsOf(bundle.GetAllAssetsRange()), (std::vector<int>{41, 42}));
    EXPECT_EQ(bundle.GetMainAsset().asset.GetInstanceID(), 41);
    EXPECT_EQ(bundle.GetMainAsset().preloadSize, 0);
    EXPECT_TRUE(bundle.GetPreloadTable().empty());
    EXPECT_EQ(bundle.GetRuntimeCompatibility(), 0u);
    EXPECT_STREQ(bundle.GetAssetBundleName(), "kept"); // not in the data: unchanged
}

TEST_F(AssetBundleTest, RemapVisitsPreloadTableThenContainerThenMainAsset)
{
    AssetBundle& bundle = Make();
    Fill(bundle);
    // Records each ID it is given and answers with the next one, so a single pass shows both the
    // order of the visits and that the answers are written back: 501 turns into 502.
    struct Recorder : GenerateIDFunctor
    {
        int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
        {
            seen.push_back(instanceID);
            return instanceID + 1;
        }
        std::vector<int> seen;
    } recorder;
    IdRemap remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    bundle.RedirectTransferIdRemap(remap);
    // 700 appears twice because the entry "assets/b.prefab" and the main asset both refer to it;
    // each reference is visited on its own, and both become 701.
    EXPECT_EQ(recorder.seen, (std::vector<int>{501, 502, 503, 701, 702, 700, 700}));
    EXPECT_EQ(bundle.GetPreloadTable()[0].GetInstanceID(), 502);
    EXPECT_EQ(bundle.GetMainAsset().asset.GetInstanceID(), 701);
    // The keys are untouched, so the entries keep their places and only the IDs move up by one.
    EXPECT_EQ(AssetsOf(bundle.GetAllAssetsRange()), (std::vector<int>{702, 703, 701}));
}

TEST_F(AssetBundleTest, DestructionReleasesTheHeldStream)
{
    WebStream* stream = new WebStream(nullptr, 0, 0, 0);
    // The stream starts with one reference, which the test keeps; this second one is for the
    // bundle. AdoptStream takes it over without adding another, so the count stays at 2 until the
    // bundle is destroyed.
    stream->Retain();
    // Made without the fixture because the test destroys it itself; a bundle from Make would be
    // destroyed a second time in TearDown.
    AssetBundle& bundle = MakeBundle();
    bundle.AdoptStream(stream);
    EXPECT_EQ(stream->GetRefCount(), 2);
    DestroyObject(&bundle);
    EXPECT_EQ(stream->GetRefCount(), 1);
    stream->Release();
}
