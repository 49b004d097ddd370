/*
 * Checks the resource manager's stored form, its lookups and the order in which it loads objects.
 * The plain tests build a manager in memory and look at its type description, bytes and
 * references. The file tests write a manager with probe objects into a serialized file, load it
 * back and watch which probes awake and when. Local IDs are used for writing and turned into
 * instance IDs for comparing, because the manager holds instance IDs once it is read.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Files/Resources/ResourceManager.h"
#include "Runtime/Files/Resources/Tests/ResourceTestSupport.h"
#include "Runtime/Testing/Transfer/ByteBuilder.h"

namespace
{
// A path entry as the file has it: the key as spelled, with no lower-casing, and the object's
// local ID.
struct StoredPath
{
    std::string key;
    int64_t localID;
};
// A dependency record in local IDs; neither the object nor its dependencies need to be stored in
// the file.
struct StoredRecord
{
    int64_t object;
    std::vector<int64_t> dependencies;
};

// The linear form of a stored resource manager whose references are local IDs of its own file.
std::vector<uint8_t> ResourceManagerBytes(const std::vector<StoredPath>& paths, const std::vector<StoredRecord>& records)
{
    // Written by hand and not through the manager's own Transfer, so a mistake there cannot cancel
    // itself out between writing and reading. Entries stay in the given order, which lets a test
    // store them unsorted.
    ByteBuilder bytes(false);
    bytes.I32(static_cast<int32_t>(paths.size()));
    for (const StoredPath& path : paths)
        bytes.I32(static_cast<int32_t>(path.key.size())).Text(path.key.c_str()).Pad().I32(0).I64(path.localID);
    bytes.I32(static_cast<int32_t>(records.size()));
    for (const StoredRecord& record : records)
    {
        // A reference is a 4-byte file index followed by an 8-byte local ID; index 0 means the
        // file itself. The count of dependencies comes next.
        bytes.I32(0).I64(record.object).I32(static_cast<int32_t>(record.dependencies.size()));
        for (int64_t dependency : record.dependencies)
            bytes.I32(0).I64(dependency);
    }
    return bytes.Bytes();
}

// Gives an empty manager that is in no manager slot. The caller destroys it or puts it into a
// slot.
ResourceManager* NewResourceManager()
{
    return ObjectCast<ResourceManager>(CreateObjectOfClass(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Notes each ID it is asked about and answers with another one, which shows both the order of a
// pass and whether its answers are stored.
class RecordingIDFunctor final : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        // The offset keeps answers apart from the small IDs of the test, so 4 becomes 1004.
        return instanceID + 1000;
    }
    std::vector<int32_t> seen;
};

// Takes the candidate when its class is or derives from the class ID in userData.
Object* PickResourceOfClass(Object& candidate, void* userData)
{
    // The class ID arrives by pointer, so the caller's variable has to stay alive during the load.
    return IsDerivedFromClassID(candidate.GetClassID(), *static_cast<int*>(userData)) ? &candidate : nullptr;
}

// Writes a resource manager with its assets, then loads it and translates between local and
// instance IDs. The file written last is the one that Load and ID refer to.
class ResourceManagerFileTest : public ResourcesFileTest
{
protected:
    // Writes "resources.assets": the resource manager at local ID 1, then the assets.
    void WriteResourceFile(const std::vector<StoredPath>& paths, const std::vector<StoredRecord>& records,
                           const std::vector<StoredAsset>& assets, const std::string& name = "resources.assets",
                           bool bigEndian = false)
    {
        SerializedFileWriterSettings settings;
        settings.bigEndian = bigEndian;
        SerializedFileWriter writer(settings);
        // A temporary manager that supplies the type description for the file. It is destroyed
        // before the loading starts, so it cannot be mistaken for the loaded one.
        ResourceManager* layout = NewResourceManager();
        writer.AddTypeOfObject(*layout);
        DestroyObject(layout);
        // The bytes are prepared the same way for both byte orders; only the writer's setting
        // differs.
        writer.AddObjectBytes(1, ResourceManager::kClassID, ResourceManager::kClassID, ResourceManagerBytes(paths, records));
        AddAssets(writer, assets);
        m_Path = m_Folder.Join(name);
        ASSERT_TRUE(writer.WriteToFile(m_Path));
    }
    ResourceManager* LoadResourceManager() { return ObjectCast<ResourceManager>(Load(m_Path, 1)); }
    // Depends on m_Path, so it is valid after WriteResourceFile and changes its answers with the
    // next file.
    int ID(int64_t localID) { return InstanceIDOf(m_Path, localID); }
    std::vector<std::string> AwakeNames() const
    {
        std::vector<std::string> names;
        for (const ResourceProbe::Awake& awake : ResourceProbe::s_Awakes)
            names.push_back(awake.name);
        return names;
    }

    // Set by WriteResourceFile before it writes.
    std::string m_Path;
};
} // namespace

// Compares the full type description, since stored data is matched against these names and types.
TEST(ResourceManagerTest, TheStoredTypeIsAMapOfPairsAndAVectorOfDependencyRecords)
{
    ResourceManager* manager = NewResourceManager();
    ASSERT_NE(manager, nullptr);
    TypeTree tree;
    BuildTypeTreeOfObject(*manager, tree, 0);
    std::vector<std::string> nodes;
    for (uint64_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        // Depth, name and type in one string, so a mismatch shows the whole line of the tree.
        const TypeTreeIterator node(&tree, i);
        nodes.push_back(std::to_string(node.GetNode()->depth) + " " + node.Name() + " " + node.Type());
    }
    // The depth gives the nesting: "4 first" and "4 second" are the parts of the pair at depth 3.
    // The key is itself an array of char.
    const std::vector<std::string> expected = {
        "0 Base ResourceManager",
        "1 m_Container map",
        "2 Array Array",
        "3 size int",
        "3 data pair",
        "4 first string",
        "5 Array Array",
        "6 size int",
        "6 data char",
        "4 second PPtr<Object>",
        "5 m_FileID int",
        "5 m_PathID SInt64",
        "1 m_DependentAssets vector",
        "2 Array Array",
        "3 size int",
        "3 data ResourceManager_Dependency",
        "4 m_Object PPtr<Object>",
        "5 m_FileID int",
        "5 m_PathID SInt64",
        "4 m_Dependencies vector",
        "5 Array Array",
        "6 size int",
        "6 data PPtr<Object>",
        "7 m_FileID int",
        "7 m_PathID SInt64",
    };
    EXPECT_EQ(nodes, expected);
    // Neither top-level field aligns after itself.
    EXPECT_EQ(TypeTreeIterator(&tree, 1).GetNode()->metaFlags & 0x4000, 0u);
    // Node 12 is m_DependentAssets: counting from 0, eleven nodes of m_Container follow the root.
    EXPECT_EQ(TypeTreeIterator(&tree, 12).GetNode()->metaFlags & 0x4000, 0u);
    EXPECT_STREQ(manager->GetName(), "ResourceManager");
    DestroyObject(manager);
}

// Compares the saved bytes with a sequence written by hand, for a key that needs padding and a
// record with two dependencies.
TEST(ResourceManagerTest, TheLinearFormIsCountsKeysAndReferences)
{
    ResourceManager* manager = NewResourceManager();
    // Already in key order, as saving does not sort.
    manager->GetContainerForWriting().push_back({LabelledString("abc"), PPtr<Object>(12)});
    manager->GetContainerForWriting().push_back({LabelledString("textures/x"), PPtr<Object>(14)});
    ResourceManagerDependency record;
    record.m_Object = PPtr<Object>(14);
    record.m_Dependencies.push_back(PPtr<Object>(12));
    record.m_Dependencies.push_back(PPtr<Object>(16));
    manager->GetDependentAssetsForWriting().push_back(record);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // No IDs are remapped here, so a reference is stored as its instance ID in the first 4 bytes
    // and 0 in the other 8.
    SaveObjectToBytes(*manager, bytes, 0);
    ByteBuilder expected(false);
    // The container: the count 2, then for each entry the key's length, characters, padding and
    // reference.
    expected.I32(2).I32(3).Text("abc").Pad().I32(12).I64(0).I32(10).Text("textures/x").Pad().I32(14).I64(0);
    // One record: the object 14, the count 2, then 12 and 16 in the order they were added.
    expected.I32(1).I32(14).I64(0).I32(2).I32(12).I64(0).I32(16).I64(0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected.Bytes());
    DestroyObject(manager);
}

// Every reference has its own ID, so the list of seen IDs shows the order of the visit without
// doubt.
TEST(ResourceManagerTest, TheRemapPassVisitsTheContainerThenEachRecordAndStoresTheAnswers)
{
    ResourceManager* manager = NewResourceManager();
    manager->GetContainerForWriting().push_back({LabelledString("a"), PPtr<Object>(2)});
    manager->GetContainerForWriting().push_back({LabelledString("b"), PPtr<Object>(4)});
    ResourceManagerDependency first;
    first.m_Object = PPtr<Object>(6);
    first.m_Dependencies.push_back(PPtr<Object>(8));
    ResourceManagerDependency second;
    second.m_Object = PPtr<Object>(10);
    second.m_Dependencies.push_back(PPtr<Object>(12));
    second.m_Dependencies.push_back(PPtr<Object>(14));
    manager->GetDependentAssetsForWriting().push_back(first);
    manager->GetDependentAssetsForWriting().push_back(second);

    RecordingIDFunctor functor;
    IdRemap remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    manager->RedirectTransferIdRemap(remap);
    // The two container entries come first, then each record with its object ahead of its
    // dependencies.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14}));
    // The second entry held 4. The changed value shows that the answer was written back and not
    // just asked for.
    EXPECT_EQ(manager->GetContainer()[1].second.GetInstanceID(), 1004);
    // The last reference of all, from 14 to 1014, so the pass reaches the end of the nested list.
    EXPECT_EQ(manager->GetDependentAssets()[1].m_Dependencies[1].GetInstanceID(), 1014);
    DestroyObject(manager);
}

TEST(ResourceManagerTest, TheManagerOfSlotTwelveIsTheResourceManager)
{
    // The slot is shared by the process, so its content is saved here and put back at the end.
    GameManager* previous = GetManagerFromSlot(kResourceManagerSlot);
    SetManagerInSlot(kResourceManagerSlot, nullptr);
    EXPECT_EQ(GetResourceManager(), nullptr);
    ResourceManager* manager = NewResourceManager();
    SetManagerInSlot(kResourceManagerSlot, manager);
    EXPECT_EQ(GetResourceManager(), manager);
    EXPECT_STREQ(ClassNameOfID(ResourceManager::kClassID), "ResourceManager");
    // The class ID of GlobalGameManager, the base named in the class declaration.
    EXPECT_EQ(BaseClassIDOf(ResourceManager::kClassID), 6);
    // The slot still points to the destroyed manager until the next line replaces it.
    DestroyObject(manager);
    SetManagerInSlot(kResourceManagerSlot, previous);
}

// The lookups compare IDs and load none of the four objects.
TEST_F(ResourceManagerFileTest, PathsAreFoundLowerCasedAndKeysWithCapitalsNever)
{
    // Stored unsorted, with one key twice, one key that is the beginning of another, and one with
    // capitals.
    WriteResourceFile({{"Caps/Logo", 4}, {"textures/logo", 2}, {"textures/logo", 3}, {"textures/log", 5}}, {},
                      {{2, ResourceProbe::kClassID, "first"}, {3, ResourceProbe::kClassID, "second"},
                       {4, ResourceProbe::kClassID, "caps"}, {5, ResourceProbe::kClassID, "short"}});
    ResourceManager* manager = LoadResourceManager();
    ASSERT_NE(manager, nullptr);

    struct Row
    {
        const char* query;
        std::vector<int64_t> localIDs;
    };
    // "textures/log" must not bring in "textures/logo", and a path with an extension finds
    // nothing. "Caps/Logo" fails even in its own spelling, because the query is lower-cased and
    // the stored key is not.
    const Row rows[] = {
        {"textures/logo", {2, 3}},
        {"Textures/LOGO", {2, 3}},
        {"textures/log", {5}},
        {"Caps/Logo", {}},
        {"caps/logo", {}},
        {"textures/logo.png", {}},
        {"", {}},
    };
    for (const Row& row : rows)
    {
        const ResourceManager::Range range = manager->GetPathRange(row.query);
        std::vector<int> found;
        for (auto entry = range.first; entry != range.second; ++entry)
            found.push_back(entry->second.GetInstanceID());
        // Order counts in this comparison: the two entries of "textures/logo" must come as 2, then
        // 3.
        std::vector<int> expected;
        for (int64_t localID : row.localIDs)
            expected.push_back(ID(localID));
        EXPECT_EQ(found, expected) << row.query;
    }
    // Byte order of the keys, shorter first on a common prefix.
    std::vector<std::string> keys;
    for (const ResourcePathEntry& entry : manager->GetContainer())
        keys.emplace_back(entry.first.c_str());
    // 'C' is a smaller byte than 't', so the key with capitals leads.
    EXPECT_EQ(keys, (std::vector<std::string>{"Caps/Logo", "textures/log", "textures/logo", "textures/logo"}));
}

// Four entries share a path. The requested class decides which one is returned, and the order of
// the file decides between equals.
TEST_F(ResourceManagerFileTest, ALoadReturnsTheFirstEntryOfTheRequestedClassInFileOrder)
{
    // Local ID 9 is not in the file, so each search of this path begins with an entry that does
    // not load.
    WriteResourceFile({{"ui/logo", 9}, {"ui/logo", 2}, {"ui/logo", 3}, {"ui/logo", 4}}, {},
                      {{2, kClassTexture2D, "logo texture"}, {3, ResourceProbe::kClassID, "logo sprite"},
                       {4, ResourceProbe::kClassID, "second sprite"}});
    ResourceManager* manager = LoadResourceManager();
    ASSERT_NE(manager, nullptr);

    struct Row
    {
        const char* path;
        int classID;
        const char* expectedName; // null: nothing
    };
    // For the probe class the walk skips 9, the picker refuses the texture 2 and takes 3, so 4 is
    // not reached. kClassNamedObject is a base of the texture class and therefore stops at 2.
    const Row rows[] = {
        {"UI/Logo", ResourceProbe::kClassID, "logo sprite"},
        {"ui/logo", kClassTexture2D, "logo texture"},
        {"ui/logo", kClassNamedObject, "logo texture"},
        {"ui/logo", kClassMesh, nullptr},
        {"ui/other", kClassTexture2D, nullptr},
    };
    // A copy, because the picker takes a pointer to a non-const class ID.
    for (Row row : rows)
    {
        Object* found = manager->LoadResource(row.path, &PickResourceOfClass, &row.classID);
        if (row.expectedName == nullptr)
        {
            EXPECT_EQ(found, nullptr) << row.path << " " << row.classID;
            continue;
        }
        ASSERT_NE(found, nullptr) << row.path << " " << row.classID;
        EXPECT_STREQ(found->GetName(), row.expectedName);
    }
}

// Probes record their names as they awake, which makes the load order visible. None of them is a
// script, so the scripts pass loads nothing and the order comes from the second pass.
TEST_F(ResourceManagerFileTest, DependenciesLoadDepthFirstInStoredOrderAndCyclesEnd)
{
    struct Row
    {
        const char* what;
        std::vector<StoredRecord> records;
        int64_t start;
        // The names in order of loading; "a" appears where some record lists it.
        std::vector<std::string> awakes;
    };
    // Probes "a" to "e" at local IDs 10 to 14; 99 is listed but not stored.
    const Row rows[] = {
        {"chain", {{10, {11}}, {11, {12, 13}}}, 10, {"b", "c", "d"}},
        {"depth first", {{10, {11, 13}}, {11, {12}}}, 10, {"b", "c", "d"}},
        {"cycle", {{10, {11}}, {11, {10}}}, 10, {"b", "a"}},
        {"self", {{10, {10, 11}}}, 10, {"a", "b"}},
        {"no record", {{11, {12}}}, 10, {}},
        {"missing dependency", {{10, {99, 11}}, {99, {12}}}, 10, {"c", "b"}},
        {"stored out of order", {{13, {14}}, {10, {13}}, {11, {12}}}, 10, {"d", "e"}},
    };
    int fileNumber = 0;
    for (const Row& row : rows)
    {
        // A file of its own per row, so no object of an earlier row is live.
        WriteResourceFile({}, row.records,
                          {{10, ResourceProbe::kClassID, "a"}, {11, ResourceProbe::kClassID, "b"},
                           {12, ResourceProbe::kClassID, "c"}, {13, ResourceProbe::kClassID, "d"},
                           {14, ResourceProbe::kClassID, "e"}},
                          "dependencies" + std::to_string(fileNumber++) + ".assets");
        ResourceManager* manager = LoadResourceManager();
        ASSERT_NE(manager, nullptr) << row.what;
        // The stored order differs in some rows, but the loaded records must ascend for the binary
        // search to find them.
        for (size_t i = 1; i < manager->GetDependentAssets().size(); ++i)
        {
            EXPECT_LT(manager->GetDependentAssets()[i - 1].m_Object.GetInstanceID(),
                      manager->GetDependentAssets()[i].m_Object.GetInstanceID()) << row.what;
        }
        // Removes what earlier rows and the loading of the manager may have left.
        ResourceProbe::s_Awakes.clear();
        manager->PreloadDependencies(ID(row.start));
        // For "missing dependency", 99 does not load but its record leads to "c", and then 11
        // gives "b". In "self", the object is loaded as its own dependency before the visited set
        // ends the walk.
        EXPECT_EQ(AwakeNames(), row.awakes) << row.what;
        if (std::find(row.awakes.begin(), row.awakes.end(), "a") == row.awakes.end())
        {
            EXPECT_EQ(FindInstanceIDInMap(ID(row.start)), nullptr) << row.what << ": the object itself stays unloaded";
        }
    }
}

// Without a pass of its own for scripts, b would load before s, since b comes first in the walk.
TEST_F(ResourceManagerFileTest, ScriptsOfTheWholeTreeLoadBeforeAnyOtherDependency)
{
    // a lists b; b lists the script s, which only the grandchild level names.
    WriteResourceFile({{"prefab", 10}}, {{10, {11}}, {11, {12}}},
                      {{10, ResourceProbe::kClassID, "a"}, {11, ResourceProbe::kClassID, "b"}, {12, kClassMonoScript, "s"}});
    ResourceManager* manager = LoadResourceManager();
    ASSERT_NE(manager, nullptr);
    // Set before the load, so that each probe can note at its awake whether the script is already
    // live.
    ResourceProbe::s_WatchedInstanceID = ID(12);
    int probeClass = ResourceProbe::kClassID;
    // The capital in the path also takes the load through the lower-casing.
    Object* prefab = manager->LoadResource("Prefab", &PickResourceOfClass, &probeClass);
    ASSERT_NE(prefab, nullptr);
    EXPECT_STREQ(prefab->GetName(), "a");
    // Two and not three, because the script is not a probe and leaves no record of its own.
    ASSERT_EQ(ResourceProbe::s_Awakes.size(), 2u);
    // a is resolved first (the entry), so it loads before its dependencies are walked.
    EXPECT_EQ(ResourceProbe::s_Awakes[0].name, "a");
    EXPECT_EQ(ResourceProbe::s_Awakes[1].name, "b");
    // The scripts pass leaves b unloaded, walks its record and loads s. The second pass then loads
    // b, which finds s live.
    EXPECT_TRUE(ResourceProbe::s_Awakes[1].watchedWasLive);
    ASSERT_NE(FindInstanceIDInMap(ID(12)), nullptr);
    EXPECT_EQ(FindInstanceIDInMap(ID(12))->GetClassID(), kClassMonoScript);
}

// Two entries share a path, and the first names the local ID 7, which the file does not contain.
TEST_F(ResourceManagerFileTest, EntriesWhoseObjectsDoNotLoadAreSkipped)
{
    WriteResourceFile({{"sound", 7}, {"sound", 3}}, {}, {{3, ResourceProbe::kClassID, "found"}});
    ResourceManager* manager = LoadResourceManager();
    ASSERT_NE(manager, nullptr);
    // The probe class derives from class ID 0, so the picker accepts it and the result rests on
    // skipping alone.
    int anyClass = 0;
    Object* found = manager->LoadResource("sound", &PickResourceOfClass, &anyClass);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->GetName(), "found");
}

// Runs the same lists through both byte orders and expects the same result after the read.
TEST_F(ResourceManagerFileTest, EveryByteOrderReadsIntoTheSameOrderedLists)
{
    for (bool bigEndian : {false, true})
    {
        // A name for each order keeps the second file from sharing instance IDs with the first.
        const std::string name = bigEndian ? "big.assets" : "little.assets";
        // Paths and records are both stored unsorted, and the record of 11 has an empty dependency
        // list.
        WriteResourceFile({{"b", 11}, {"a", 12}, {"b", 10}}, {{12, {10}}, {10, {11, 12}}, {11, {}}},
                          {{10, ResourceProbe::kClassID, "x"}, {11, ResourceProbe::kClassID, "y"},
                           {12, ResourceProbe::kClassID, "z"}},
                          name, bigEndian);
        ResourceManager* manager = LoadResourceManager();
        ASSERT_NE(manager, nullptr) << name;
        const ResourceManager::Container& container = manager->GetContainer();
        ASSERT_EQ(container.size(), 3u);
        EXPECT_EQ(container[0].first, "a");
        EXPECT_EQ(container[0].second.GetInstanceID(), ID(12));
        // Equal keys keep the order of the file.
        EXPECT_EQ(container[1].second.GetInstanceID(), ID(11));
        // Here 10 follows 11, as in the file; sorting equal keys by local ID would turn them
        // round.
        EXPECT_EQ(container[2].second.GetInstanceID(), ID(10));
        // Records by the instance IDs the read gave their objects, whatever the stored order.
        const ResourceManager::DependencyList& records = manager->GetDependentAssets();
        ASSERT_EQ(records.size(), 3u);
        EXPECT_LT(records[0].m_Object.GetInstanceID(), records[1].m_Object.GetInstanceID());
        EXPECT_LT(records[1].m_Object.GetInstanceID(), records[2].m_Object.GetInstanceID());
        // The record is searched for by ID, since its index depends on the instance IDs given at
        // the read.
        int recordsOfTen = 0;
        for (const ResourceManagerDependency& record : records)
        {
            if (record.m_Object.GetInstanceID() != ID(10))
                continue;
            ++recordsOfTen;
            ASSERT_EQ(record.m_Dependencies.size(), 2u);
            // Sorting the records leaves the dependencies inside them in stored order: 11, then
            // 12.
            EXPECT_EQ(record.m_Dependencies[0].GetInstanceID(), ID(11));
            EXPECT_EQ(record.m_Dependencies[1].GetInstanceID(), ID(12));
        }
        // Makes sure that the checks in the loop ran, and for one record.
        EXPECT_EQ(recordsOfTen, 1) << name;
    }
}
