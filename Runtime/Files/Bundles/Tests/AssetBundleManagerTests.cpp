/*
 * Tests how the bundle manager finds bundles, orders load lists, follows dependencies and names
 * streamed scenes, and how AssetBundle picks assets by name and type. The fixture builds bundles
 * in memory and can write small serialised files, whose objects get instance IDs without being
 * loaded, so a test can see what a call loads. The manager, the persistent manager and the
 * scripting layer are shared by the whole process; whatever a test puts into them is recorded by
 * the fixture or reset in its teardown.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Files/Bundles/AssetBundle.h"
#include "Runtime/Files/Bundles/AssetBundleManager.h"
#include "Runtime/Files/Bundles/AssetBundleScripting.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/Streams/DownloadCache.h"
#include "Runtime/Files/Streams/WebStream.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"
#include "Tools/ContentBuilder/WebStreamWriter.h"
#include "common/runtime/StandInClasses.gen.h"

namespace
{
// Managed types are class IDs here: an object is of the type when its class derives from it.
class ClassIDScripting : public IAssetBundleScripting
{
public:
    // The added 1 keeps class ID 0 from becoming a null type; IsObjectOfManagedType takes it off
    // again, so 7 travels as 8 and is compared as 7.
    static ScriptingClassPtr Type(int classID) { return reinterpret_cast<ScriptingClassPtr>(static_cast<uintptr_t>(classID + 1)); }
    bool IsObjectOfManagedType(Object& object, ScriptingClassPtr type) override
    {
        ++questions;
        return IsDerivedFromClassID(object.GetClassID(), static_cast<int>(reinterpret_cast<uintptr_t>(type)) - 1);
    }
    int questions = 0;
};

std::vector<int> ToVector(const dynamic_array<int>& ids)
{
    return std::vector<int>(ids.begin(), ids.end());
}

dynamic_array<int> ToArray(const std::vector<int>& ids)
{
    dynamic_array<int> array(kMemTempAlloc);
    for (int id : ids)
        array.push_back(id);
    return array;
}
} // namespace

// Owns what the tests create: MakeBundle and WriteFile record their results here, and a test that
// creates objects itself adds their IDs to m_FileObjects.
class AssetBundleManagerTest : public FilesTest
{
protected:
    void TearDown() override
    {
        // Each bundle leaves the manager before it is destroyed, so the manager holds no pointer
        // to a dead bundle. Bundles made with registered set to false, or already unregistered by
        // the test, pass through here too, so UnregisterBundle has to accept a bundle it does not
        // list.
        for (AssetBundle* bundle : m_Bundles)
        {
            GetAssetBundleManager().UnregisterBundle(*bundle);
            DestroyObject(bundle);
        }
        for (int instanceID : m_FileObjects)
        {
            // Looked up by ID because an object from a file may never have been loaded, in which
            // case there is nothing to destroy.
            if (Object* object = FindInstanceIDInMap(instanceID))
                DestroyObject(object);
        }
        // Tests install a scripting object from their own stack, which has ended by now; the
        // global pointer must not carry it into the next test.
        SetIAssetBundleScripting(nullptr);
        ResetPersistentManagerForTests();
        DestroyCachingManager();
        // The base goes last: m_Folder, where WriteFile puts its files, is inherited from it.
        FilesTest::TearDown();
    }

    AssetBundle& MakeBundle(const char* name, bool registered = true)
    {
        Object* object = CreateObjectOfClass(kClassAssetBundle, 0, kMemBaseObject, kCreateObjectDefault);
        AssetBundle& bundle = *ObjectCast<AssetBundle>(object);
        // The name is set before registering, since the manager finds bundles by name.
        bundle.SetAssetBundleName(name);
        if (registered)
            GetAssetBundleManager().RegisterBundle(bundle);
        m_Bundles.push_back(&bundle);
        return bundle;
    }

    // An entry for asset whose preload slice is the given objects, appended to the bundle's table.
    static void AddAsset(AssetBundle& bundle, const std::string& key, int asset, const std::vector<int>& preload)
    {
        dynamic_array<PPtr<Object>>& table = bundle.GetPreloadTableForWriting();
        // Taken before the loop, so it is where this asset's slice begins. On an empty table, a
        // slice of {101, 200} becomes index 0, size 2, and a following slice of {100} becomes
        // index 2, size 1. An empty slice has size 0 and adds nothing to the table.
        const int32_t index = static_cast<int32_t>(table.size());
        for (int id : preload)
            table.push_back(PPtr<Object>(id));
        bundle.GetContainerForWriting().emplace(key, AssetInfo{index, static_cast<int32_t>(preload.size()), PPtr<Object>(asset)});
    }

    // Writes a serialised file of stand-in objects (local ID -> class ID) and answers their
    // instance IDs by local ID; nothing is loaded.
    std::map<int64_t, int> WriteFile(const std::string& name, const std::map<int64_t, int>& classByLocalID)
    {
        SerializedFileWriter writer;
        for (const auto& [localID, classID] : classByLocalID)
        {
            // Never registered: they only lend their class to the writer.
            if (classID == kClassMonoScript)
            {
                StandIn::MonoScript plain(kMemDefault, kCreateObjectFromNonMainThread);
                writer.AddObject(localID, plain);
            }
            else
            {
                // Every class ID except kClassMonoScript is written as a TextAsset, whatever the
                // map says, so callers should pass only those two classes.
                TextAsset plain(kMemDefault, kCreateObjectFromNonMainThread);
                writer.AddObject(localID, plain);
            }
        }
        const std::string path = m_Folder.Join(name);
        EXPECT_TRUE(writer.WriteToFile(path));
        std::map<int64_t, int> instanceIDs;
        for (const auto& [localID, classID] : classByLocalID)
        {
            // Asking for the ID ties the path and local ID to an instance ID but creates no
            // object. Tests rely on that when they check with FindInstanceIDInMap what a load
            // brought in.
            instanceIDs[localID] = GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), localID);
            m_FileObjects.push_back(instanceIDs[localID]);
        }
        return instanceIDs;
    }

    // A test must not destroy one of these itself, as TearDown destroys each through its pointer.
    std::vector<AssetBundle*> m_Bundles;
    // Kept as IDs rather than pointers, so an object that is already gone or was never loaded does
    // no harm at teardown.
    std::vector<int> m_FileObjects;
};

// The folder comes from the name's prefix: a "CAB-" name keeps its extension, a "BuildPlayer-"
// name loses it, and a name with no known prefix, the empty one included, lies at the root.
TEST(ArchiveFolderTest, BundleFilesNameTheirFolders)
{
    struct Case
    {
        const char* file;
        const char* folder;
    };
    const Case cases[] = {
        {"CAB-ab12.resource", "archive:/CAB-ab12.resource/"},
        {"CAB-1234", "archive:/CAB-1234/"},
        {"CustomAssetBundle-77", "archive:/CustomAssetBundle-77/"},
        {"BuildPlayer-Scene.sharedAssets", "archive:/BuildPlayer-Scene/"},
        {"BuildPlayer-Level1", "archive:/BuildPlayer-Level1/"},
        {"level0", "archive:/"},
        {"mainData", "archive:/"},
        {"", "archive:/"},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(GetArchiveFolderForFile(testCase.file), testCase.folder) << testCase.file;
    // The subfolder is the same answer without the leading "archive:/", so a file at the root
    // gives an empty string.
    EXPECT_EQ(GetArchiveSubfolderForFile("level0"), "");
    EXPECT_EQ(GetArchiveSubfolderForFile("CAB-x"), "CAB-x/");
}

// The bundles are registered out of alphabetical order, so a lookup cannot pass by relying on the
// order they came in. The misses cover a shorter name, a longer one, another case, a bundle never
// registered, the empty name and one that sorts after all the others.
TEST_F(AssetBundleManagerTest, FindBundleAnswersExactNamesOnly)
{
    AssetBundle& b = MakeBundle("textures");
    AssetBundle& a = MakeBundle("levels");
    AssetBundle& c = MakeBundle("sounds");
    MakeBundle("unlisted", false);
    AssetBundleManager& manager = GetAssetBundleManager();
    EXPECT_EQ(manager.FindBundle("textures"), &b);
    EXPECT_EQ(manager.FindBundle("levels"), &a);
    EXPECT_EQ(manager.FindBundle("sounds"), &c);
    for (const char* missing : {"level", "levelsx", "Textures", "unlisted", "", "zzz"})
        EXPECT_EQ(manager.FindBundle(missing), nullptr) << missing;
    EXPECT_EQ(manager.FindBundle(nullptr), nullptr);
    // Removing one bundle must leave the rest findable, so a neighbour is asked for afterwards.
    manager.UnregisterBundle(a);
    EXPECT_EQ(manager.FindBundle("levels"), nullptr);
    EXPECT_EQ(manager.FindBundle("sounds"), &c);
}

// Checks both orderings PrepareLoadList applies in place: scripts ahead of everything else, and
// within each group the position in the files.
TEST_F(AssetBundleManagerTest, LoadListsPutScriptsFirstThenFileOrder)
{
    // Objects 7 and 9 lie in file 1 with local IDs 20 and 10, script 3 in file 2.
    const std::map<int64_t, int> first = WriteFile("first.assets", {{10, kClassTextAsset}, {20, kClassTextAsset}});
    const std::map<int64_t, int> second = WriteFile("second.assets", {{5, kClassMonoScript}, {6, kClassMonoScript}});
    // The local IDs run against the variable names on purpose: nine has local ID 10 and so
    // precedes seven, with local ID 20.
    const int seven = first.at(20);
    const int nine = first.at(10);
    const int three = second.at(5);
    const int otherScript = second.at(6);
    const std::vector<std::string> noBundles;
    AssetBundleManager& manager = GetAssetBundleManager();
    struct Case
    {
        const char* what;
        std::vector<int> input;
        bool scriptsOnly;
        std::vector<int> output;
    };
    // In the first case three comes first although it lies in the second file, because it is a
    // script; nine and seven follow by local ID. With scriptsOnly set, the text assets drop out
    // and the scripts 5 and 6 of the second file remain in that order.
    const Case cases[] = {
        {"scripts, then file order", {seven, three, nine}, false, {three, nine, seven}},
        {"scripts only, in file order", {seven, otherScript, nine, three}, true, {three, otherScript}},
        {"duplicates stay without bundle names", {seven, nine, seven}, false, {nine, seven, seven}},
        {"empty", {}, false, {}},
    };
    for (const Case& testCase : cases)
    {
        dynamic_array<int> ids = ToArray(testCase.input);
        manager.PrepareLoadList(noBundles, ids, testCase.scriptsOnly);
        EXPECT_EQ(ToVector(ids), testCase.output) << testCase.what;
    }

    // With bundle names every ID is listed once, even when no bundle holds it.
    MakeBundle("some bundle");
    dynamic_array<int> ids = ToArray({seven, nine, seven, three});
    // The same repeated ID that stayed twice in the table above comes out once here, and the
    // ordering rules still hold: the script, then local IDs 10 and 20.
    manager.PrepareLoadList(std::vector<std::string>{"some bundle"}, ids, false);
    EXPECT_EQ(ToVector(ids), (std::vector<int>{three, nine, seven}));
}

// An asset's preload slice can name objects that are assets of another bundle; those are expanded
// in turn, but only through the bundles named and their dependencies.
TEST_F(AssetBundleManagerTest, DependenciesPullInThePreloadObjectsOfTheBundlesThatHoldThem)
{
    AssetBundle& main = MakeBundle("main");
    AssetBundle& shared = MakeBundle("shared");
    AssetBundle& other = MakeBundle("other");
    main.AddDependency("shared");
    shared.AddDependency("main"); // a cycle ends because each ID is expanded once
    AddAsset(main, "assets/hero.prefab", 100, {101, 200});
    AddAsset(shared, "assets/skin.png", 200, {201, 202});
    AddAsset(shared, "assets/unused.png", 300, {301});
    AddAsset(other, "assets/skin.png", 200, {999}); // not a dependency of main: never asked
    AddAsset(main, "assets/loop.asset", 202, {100});

    std::set<int> collected;
    // From 100, main's slice adds 101 and 200. Asset 200 belongs to shared, which adds 201 and
    // 202; 202 is an asset of main whose slice leads back to 100, already collected, so the walk
    // ends. 301 is absent because nothing reaches asset 300, and 999 because other is no
    // dependency of main.
    GetAssetBundleManager().CollectDependencies({"main"}, ToArray({100}), collected);
    EXPECT_EQ(collected, (std::set<int>{100, 101, 200, 201, 202}));

    // The first listed bundle that holds an ID expands it.
    collected.clear();
    // A name without a bundle is passed over. Then other, listed before shared, answers for 200,
    // so 999 is collected and shared's 201 and 202 are not.
    GetAssetBundleManager().CollectDependencies({"nothing", "other", "shared"}, ToArray({200}), collected);
    EXPECT_EQ(collected, (std::set<int>{200, 999}));

    // Run-time objects have no file: the set's ascending order stays.
    dynamic_array<int> ids = ToArray({100});
    GetAssetBundleManager().PrepareLoadList(std::vector<std::string>{"main"}, ids, false);
    EXPECT_EQ(ToVector(ids), (std::vector<int>{100, 101, 200, 201, 202}));
}

// A bundle's data decides how long a dependency chain is: 20,000 links through a bundle that
// depends on itself are walked without deep recursion and without rescanning the bundle per link.
TEST_F(AssetBundleManagerTest, ALongSelfDependentChainIsWalkedWhole)
{
    AssetBundle& chain = MakeBundle("chain");
    chain.AddDependency("chain");
    constexpr int kLinks = 20000;
    // Asset 1000 + link preloads only the next ID, so reaching the end takes one expansion per
    // link.
    for (int link = 0; link < kLinks; ++link)
        AddAsset(chain, "assets/link" + std::to_string(link), 1000 + link, {1000 + link + 1});
    std::set<int> collected;
    GetAssetBundleManager().CollectDependencies({"chain"}, ToArray({1000}), collected);
    // The last slice names 21000, which is no asset itself, hence one ID more than there are
    // links. ASSERT stops the test here on a wrong count, before the lines below dereference
    // iterators of a set that might be empty.
    ASSERT_EQ(collected.size(), size_t(kLinks) + 1);
    EXPECT_EQ(*collected.begin(), 1000);
    EXPECT_EQ(*collected.rbegin(), 1000 + kLinks);
}

// Loading every asset of a bundle whose assets chain through each other: each asset's objects are
// gathered once for the whole load, not once for every asset that reaches them (3,000 links took
// 110 s that way).
TEST_F(AssetBundleManagerTest, LoadingEveryAssetOfAChainedBundleCostsItsObjectsOnce)
{
    ClassIDScripting scripting;
    SetIAssetBundleScripting(&scripting);
    AssetBundle& chain = MakeBundle("chain");
    chain.AddDependency("chain");
    constexpr int kLinks = 3000;
    std::vector<Object*> objects;
    for (int link = 0; link < kLinks; ++link)
    {
        objects.push_back(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
        m_FileObjects.push_back(objects.back()->GetInstanceID());
    }
    // A second loop because each slice names the next object, which must exist to have an ID. Link
    // 0 gets its own object and that of link 1; the last link gets only its own.
    for (int link = 0; link < kLinks; ++link)
    {
        std::vector<int> preload = {objects[size_t(link)]->GetInstanceID()};
        if (link + 1 < kLinks)
            preload.push_back(objects[size_t(link) + 1]->GetInstanceID());
        AddAsset(chain, "assets/link" + std::to_string(link), objects[size_t(link)]->GetInstanceID(), preload);
    }
    // The clock covers the load alone, not the creation of the objects or the table.
    const auto start = std::chrono::steady_clock::now();
    std::vector<Object*> all;
    // The empty name asks for every asset in the bundle.
    AssetBundle::LoadAssetWithSubAssets(chain, "", ClassIDScripting::Type(kClassTextAsset), all);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(all.size(), size_t(kLinks));
    // Compared as sets, so the order of the results is left open; together with the count above
    // this still rules out duplicates and omissions.
    EXPECT_EQ(std::set<Object*>(all.begin(), all.end()), std::set<Object*>(objects.begin(), objects.end()));
    EXPECT_LT(seconds, 1.0) << "gathering each asset's whole chain again took 2.5 s";
}

// Two entries share the key "assets/item", the mesh added before the text, so the requested type
// decides which one is returned and their order breaks a tie.
TEST_F(AssetBundleManagerTest, LoadAssetTakesTheFirstEntryOfTheRequestedType)
{
    ClassIDScripting scripting;
    SetIAssetBundleScripting(&scripting);
    Object* mesh = CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault);
    Object* text = CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    m_FileObjects.push_back(mesh->GetInstanceID());
    m_FileObjects.push_back(text->GetInstanceID());
    AssetBundle& bundle = MakeBundle("assets");
    AddAsset(bundle, "assets/item", mesh->GetInstanceID(), {});
    AddAsset(bundle, "assets/item", text->GetInstanceID(), {});
    AddAsset(bundle, "assets/gone", 123456, {}); // resolves to nothing

    EXPECT_EQ(AssetBundle::LoadAsset(bundle, "item", ClassIDScripting::Type(kClassTextAsset)), text);
    EXPECT_EQ(AssetBundle::LoadAsset(bundle, "item", ClassIDScripting::Type(kClassMesh)), mesh);
    // Both objects derive from this class, so the entry added first wins.
    EXPECT_EQ(AssetBundle::LoadAsset(bundle, "item", ClassIDScripting::Type(kClassNamedObject)), mesh);
    // The name matches but neither object is of the type, which gives null rather than the nearest
    // entry.
    EXPECT_EQ(AssetBundle::LoadAsset(bundle, "item", ClassIDScripting::Type(kClassTexture2D)), nullptr);
    // Every object derives from kClassObject, so the null here comes from the unresolved reference
    // and not from the type check.
    EXPECT_EQ(AssetBundle::LoadAsset(bundle, "gone", ClassIDScripting::Type(kClassObject)), nullptr);
    EXPECT_EQ(AssetBundle::LoadAsset(bundle, "missing", ClassIDScripting::Type(kClassObject)), nullptr);

    std::vector<Object*> all;
    AssetBundle::LoadAssetWithSubAssets(bundle, "", ClassIDScripting::Type(kClassNamedObject), all);
    // The entry that resolves to nothing is left out instead of adding a null to the results.
    EXPECT_EQ(all, (std::vector<Object*>{mesh, text}));
    std::vector<Object*> texts;
    AssetBundle::LoadAssetWithSubAssets(bundle, "assets/item", ClassIDScripting::Type(kClassTextAsset), texts);
    EXPECT_EQ(texts, (std::vector<Object*>{text}));

    // Without a scripting layer every asset that resolves matches.
    SetIAssetBundleScripting(nullptr);
    // The same request gave null above; now the type is not checked and the first entry is taken.
    EXPECT_EQ(AssetBundle::LoadAsset(bundle, "item", ClassIDScripting::Type(kClassTexture2D)), mesh);
}

// The type check needs the asset and its scripts in memory, but the other preload objects are
// worth reading only once the asset is accepted. A failed load followed by a successful one shows
// the two stages apart.
TEST_F(AssetBundleManagerTest, LoadAssetLoadsScriptsBeforeTheTypeCheckAndTheRestAfterAMatch)
{
    ClassIDScripting scripting;
    SetIAssetBundleScripting(&scripting);
    const std::map<int64_t, int> stored =
        WriteFile("bundle.assets", {{1, kClassMonoScript}, {2, kClassTextAsset}, {3, kClassTextAsset}});
    const int script = stored.at(1);
    const int data = stored.at(2);
    const int asset = stored.at(3);
    AssetBundle& bundle = MakeBundle("files");
    // The slice lists the data before the script, so the script cannot be loaded early just by its
    // place in the slice.
    AddAsset(bundle, "assets/data.txt", asset, {data, script});

    EXPECT_EQ(AssetBundle::LoadAsset(bundle, "data", ClassIDScripting::Type(kClassMesh)), nullptr);
    EXPECT_NE(FindInstanceIDInMap(script), nullptr);
    EXPECT_NE(FindInstanceIDInMap(asset), nullptr); // resolved for the type check
    EXPECT_EQ(FindInstanceIDInMap(data), nullptr);   // no match: the rest stays on disk

    // The name is given with its extension this time and without it above; both find
    // "assets/data.txt". The type now matches, so the load goes on to the rest of the slice.
    Object* loaded = AssetBundle::LoadAsset(bundle, "data.txt", ClassIDScripting::Type(kClassTextAsset));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), asset);
    EXPECT_NE(FindInstanceIDInMap(data), nullptr);
}

// Covers the three places a scene's folder can come from: the bundle's stream, its cache lock, or
// neither, which puts the scene at the root.
TEST_F(AssetBundleManagerTest, StreamedScenePathsLieInTheFolderOfTheBundlesFirstFile)
{
    AssetBundleManager& manager = GetAssetBundleManager();
    AssetBundle& memoryBundle = MakeBundle("memory");
    AssetBundle& cachedBundle = MakeBundle("cached");
    AssetBundle& bareBundle = MakeBundle("bare");
    manager.RegisterStreamedScene("Level1", memoryBundle);
    manager.RegisterStreamedScene("Cached", cachedBundle);
    manager.RegisterStreamedScene("Bare", bareBundle);

    // A stored container that arrives whole unpacks into memory on the spot.
    WebStreamDescription description;
    description.compressed = false;
    const std::vector<uint8_t> container =
        WriteWebStream(description, std::vector<WebStreamFile>{{"CAB-1234", {1, 2, 3}}, {"BuildPlayer-Level1", {4}}});
    WebStream* stream = new WebStream(nullptr, 0, 0, 0);
    // The last argument marks these bytes as the end of the input, so the stream finishes within
    // this call.
    stream->FeedData(container.data(), container.size(), true);
    ASSERT_EQ(stream->GetError(), "");
    // The bundle takes over the reference the stream was created with, so the test does not
    // release it.
    memoryBundle.AdoptStream(stream);

    const std::string folder = m_Folder.Join("entry");
    // The folder has to exist before the lock is made, since the lock puts its file inside it.
    ASSERT_TRUE(CreateDirectoryAtPath(folder.c_str()));
    cachedBundle.AdoptCacheLock(std::make_unique<CachedFolderLock>(folder, std::vector<std::string>{"CustomAssetBundle-9", "x"}));

    // The first file, CAB-1234, names the folder for the whole bundle. The scene file's own name
    // would give "archive:/BuildPlayer-Level1/" instead.
    EXPECT_EQ(manager.GetStreamedScenePath("Level1"), "archive:/CAB-1234/BuildPlayer-Level1");
    EXPECT_EQ(manager.GetStreamedScenePath("Cached"), "archive:/CustomAssetBundle-9/BuildPlayer-Cached");
    EXPECT_EQ(manager.GetStreamedScenePath("Bare"), "archive:/BuildPlayer-Bare");
    EXPECT_EQ(manager.GetStreamedScenePath("Unknown"), "");

    // The bundle's end releases what it held: the lock file goes.
    EXPECT_TRUE(PathExistsDirectly(folder + "/__lock"));
    // TearDown still destroys this bundle later, so its resources must stand being released ahead
    // of its end.
    cachedBundle.ReleaseHeldResources();
    EXPECT_FALSE(PathExistsDirectly(folder + "/__lock"));
    // Unregistering a bundle also removes the scenes registered for it, so the path turns empty as
    // for an unknown scene.
    manager.UnregisterBundle(bareBundle);
    EXPECT_EQ(manager.GetStreamedScenePath("Bare"), "");
}
