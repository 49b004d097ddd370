/*
 * Checks the persistent manager through files written into a temporary folder: how paths and path
 * IDs become instance IDs, when files are opened and unloaded, and how objects and references are
 * read or refused. A test typically writes a file, asks for an instance ID by path and path ID,
 * and then loads or queries by that ID, which is what opens the file. The manager is shared by the
 * whole process, so the fixture resets it after each test. A LogCapture is created just before the
 * calls whose messages count, so that set-up output stays out of the comparison.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// Gives each test its own folder and puts the shared manager back afterwards. Tests that change
// the working directory or add remaps rely on this and do not undo either themselves.
class PersistentManagerTest : public testing::Test
{
protected:
    // Runs before m_Folder is destroyed, so the manager is reset and the working directory has
    // moved away while the folder still exists.
    void TearDown() override
    {
        ResetPersistentManagerForTests();
        ResetCurrentDirectory();
    }

    PersistentManager& Manager() { return GetPersistentManager(); }

    // A file with two samples (path IDs 1 and 5) whose references point at path ID 9 of the
    // given externals' first entry.
    std::string WriteSampleFile(const std::string& name, const std::vector<std::string>& externals = {},
                                SerializedFileWriterSettings settings = SerializedFileWriterSettings())
    {
        SerializedFileWriter writer(settings);
        // Seed 0 becomes path ID 1 and seed 1 becomes path ID 5. A test that loads path ID 5 must
        // therefore compare with FillWithSampleValues(1), and path IDs such as 3 are free to serve
        // as unlisted ones.
        for (int32_t seed : {0, 1})
        {
            StoredSample sample(kMemDefault, kCreateObjectFromNonMainThread);
            sample.FillWithSampleValues(seed);
            // The number given here ends up as the reference's file ID: 1 names the first
            // external, 0 the file itself.
            sample.m_Target = PPtr<Object>(externals.empty() ? 0 : 1);
            writer.AddTypeOfObject(sample);
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            SaveObjectToBytes(sample, bytes, 0);
            const int64_t pathID = externals.empty() ? 0 : 9;
            // Patches the path ID straight into the saved bytes. This depends on the sample
            // writing m_Target last, with the path ID as its final 8 bytes; a field added after it
            // would be overwritten instead.
            std::memcpy(bytes.data() + bytes.size() - 8, &pathID, 8);
            writer.AddObjectBytes(seed == 0 ? 1 : 5, StoredSample::kClassID, StoredSample::kClassID,
                                  std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
        for (const std::string& external : externals)
            writer.AddExternal(external);
        const std::string path = m_Folder.Join(name);
        // EXPECT rather than ASSERT, because a gtest ASSERT can return only from a function whose
        // result is void.
        EXPECT_TRUE(writer.WriteToFile(path));
        return path;
    }

    TemporaryFolder m_Folder;
};

TEST_F(PersistentManagerTest, PathsIgnoreLetterCaseAndKeepTheirFirstSpelling)
{
    // Counts are compared with this starting value, so the test does not depend on how many
    // streams the manager begins with.
    const int32_t count = Manager().GetStreamCount();
    // With false the call is a pure lookup: an unknown path gives -1 and adds no stream.
    EXPECT_EQ(Manager().InsertPathName("Assets/Level0", false), -1);
    EXPECT_EQ(Manager().GetStreamCount(), count);
    const int32_t index = Manager().InsertPathName("Assets/Level0", true);
    EXPECT_EQ(index, count);
    // A second spelling finds the existing entry even though insertion is allowed, and the stored
    // name stays the first one.
    EXPECT_EQ(Manager().InsertPathName("assets/LEVEL0", true), index);
    EXPECT_EQ(Manager().PathIndexToPathName(index), "Assets/Level0");
    EXPECT_EQ(Manager().InsertLabelledPathName(LabelledString("ASSETS/level0"), false), index);
    EXPECT_EQ(Manager().GetStreamCount(), count + 1);
}

TEST_F(PersistentManagerTest, PathRemapsKeepTheFirstMappingUntilRemoved)
{
    Manager().SetPathRemap("Library/Thing", "/data/first");
    // Has no effect, since the same path in another case is already mapped; the lookup below still
    // gives the first target.
    Manager().SetPathRemap("library/thing", "/data/second");
    EXPECT_EQ(Manager().RemapPath("LIBRARY/THING"), "/data/first");
    // Removes the mapping, again regardless of letter case.
    Manager().SetPathRemap("library/THING", "");
    EXPECT_EQ(Manager().RemapPath("/abs/other"), "/abs/other");
    EXPECT_NE(Manager().RemapPath("Library/Thing"), "/data/first");
}

TEST_F(PersistentManagerTest, LoadsAnObjectByFileAndPathID)
{
    const std::string path = WriteSampleFile("level0");
    // Path ID 5 is asked for before 1 on purpose: instance IDs follow the order of the requests,
    // not that of the path IDs. They go up in steps of two, so if path ID 5 gets n, path ID 1 gets
    // n + 2.
    const int first = Manager().InstanceIDFromPathAndLocalID(path.c_str(), 5);
    const int second = Manager().InstanceIDFromPathAndLocalID(path.c_str(), 1);
    EXPECT_GT(first, 0);
    EXPECT_EQ(second, first + 2);
    // Asking again for a known pair returns the ID it already has instead of using up a new one.
    EXPECT_EQ(Manager().InstanceIDFromPathAndLocalID(path.c_str(), 5), first);
    // And back, for messages: the path as first given and the path ID.
    std::string pathOfID;
    int64_t localID = 0;
    EXPECT_TRUE(Manager().InstanceIDToPathAndLocalID(second, pathOfID, localID));
    EXPECT_EQ(pathOfID, path);
    EXPECT_EQ(localID, 1);
    EXPECT_FALSE(Manager().HasOpenStream(path.c_str())); // handing out IDs opens nothing
    // Finding the class needs the file's object list, so this query is the first use that opens
    // the stream. No object is created by it.
    EXPECT_EQ(Manager().GetClassIDOfInstanceID(first), StoredSample::kClassID);
    EXPECT_TRUE(Manager().IsLoadableInstanceID(first));
    EXPECT_TRUE(Manager().HasOpenStream(path.c_str()));

    LogCapture log;
    // Resolving goes through the general lookup, which has to fall back on the manager because the
    // object is not in memory yet.
    StoredSample* loaded = dynamic_cast<StoredSample*>(ResolveInstanceIDToObject(first));
    ASSERT_NE(loaded, nullptr);
    StoredSample expected(kMemDefault, kCreateObjectFromNonMainThread);
    expected.FillWithSampleValues(1);
    // The object must carry the ID that was handed out before it existed, since references already
    // made use that number.
    EXPECT_EQ(loaded->GetInstanceID(), first);
    EXPECT_EQ(loaded->m_Number, expected.m_Number);
    EXPECT_EQ(loaded->m_Label, expected.m_Label);
    EXPECT_TRUE(loaded->IsPersistent());
    EXPECT_EQ(loaded->awakeCount, 1);
    EXPECT_EQ(FindInstanceIDInMap(first), loaded);
    // A second load returns the live object; awakening it again or reading a copy would break
    // identity.
    EXPECT_EQ(Manager().LoadObject(first), loaded);
    // The active read stream must be back at -1 after a load, otherwise the next load would be
    // taken for a recursive one.
    EXPECT_EQ(Manager().GetActiveReadStream(), -1);
    EXPECT_TRUE(log.Entries().empty()) << log.Console();

    // Destroying it explicitly removes it from its file, which then stays loaded.
    DestroyObject(loaded);
    EXPECT_EQ(Manager().GetFileIfObjectAvailable(Manager().InsertPathName(path.c_str(), false), 5), nullptr);
    EXPECT_NE(Manager().GetFileIfObjectAvailable(Manager().InsertPathName(path.c_str(), false), 1), nullptr);
    // The ID is still known, but the object is no longer available in its file, so it is not read
    // again from disk.
    EXPECT_EQ(Manager().LoadObject(first), nullptr);
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<int> classIDs(kMemTempAlloc);
    // The listing agrees: of path IDs 1 and 5, just 1 is left.
    Manager().ListObjectsInFile(path.c_str(), localIDs, classIDs);
    ASSERT_EQ(localIDs.size(), 1u);
    EXPECT_EQ(localIDs[0], 1);
    EXPECT_EQ(classIDs[0], StoredSample::kClassID);
    // A file that an object was loaded from and destroyed in is not swept as unused, unlike files
    // that were merely asked for a class ID. Reopening it would bring the destroyed object back.
    EXPECT_EQ(Manager().UnloadUnusedStreams(), 0);
}

// Carries the ID into the read callback, which captures nothing.
int gOtherInstanceID = 0;
// Starts as a non-null marker that is never dereferenced. If the callback did not run, the later
// comparison with null would fail, so a skipped callback cannot pass for a refused load.
Object* gLoadedInsideRead = reinterpret_cast<Object*>(1);

TEST_F(PersistentManagerTest, ALoadStartedInsideAReadIsRefused)
{
    const std::string path = WriteSampleFile("recursive.assets");
    const int first = Manager().InstanceIDFromPathAndLocalID(path.c_str(), 1);
    gOtherInstanceID = Manager().InstanceIDFromPathAndLocalID(path.c_str(), 5);
    // Runs in the middle of reading the first object and asks the manager for the second one. The
    // ID is fetched beforehand, so the nested call reaches LoadObject with nothing else left to
    // fail.
    StoredSample::s_DuringLinearRead = [](StoredSample&) { gLoadedInsideRead = GetPersistentManager().LoadObject(gOtherInstanceID); };
    LogCapture log;
    Object* object = Manager().LoadObject(first);
    // The hook is static. It is cleared before the second load below, which would otherwise run it
    // too, and before the ASSERT, which may leave the test early.
    StoredSample::s_DuringLinearRead = nullptr;
    // Refusing the inner load must not spoil the outer one.
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(gLoadedInsideRead, nullptr);
    EXPECT_EQ(log.Count("Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors "
                        "of C# classes may not load objects either eg. DeruraRUVOruduva.TextContent should be moved to "
                        "OnEnable. See stacktrace.)"),
              1);
    // Outside the read the same object loads.
    Object* other = Manager().LoadObject(gOtherInstanceID);
    EXPECT_NE(other, nullptr);
    DestroyObject(object);
    DestroyObject(other);
}

TEST_F(PersistentManagerTest, UnknownIDsAndUnlistedObjectsGiveNothing)
{
    const std::string path = WriteSampleFile("level1");
    LogCapture log;
    // 4242 was never handed out, so no file belongs to it.
    EXPECT_EQ(Manager().LoadObject(4242), nullptr);
    EXPECT_EQ(Manager().GetClassIDOfInstanceID(4242), -1);
    EXPECT_FALSE(Manager().IsLoadableInstanceID(4242));
    std::string path4242;
    int64_t localID = 0;
    EXPECT_FALSE(Manager().InstanceIDToPathAndLocalID(4242, path4242, localID));
    EXPECT_FALSE(Manager().InstanceIDToPathAndLocalID(0, path4242, localID));
    // The file lists path IDs 1 and 5 only. An instance ID is given for 3 all the same, because
    // handing one out does not look into the file; the load is where it turns out that there is no
    // such object.
    const int unlisted = Manager().InstanceIDFromPathAndLocalID(path.c_str(), 3);
    EXPECT_EQ(Manager().LoadObject(unlisted), nullptr);
    EXPECT_EQ(Manager().GetFileIfObjectAvailable(-1, 1), nullptr);
    // The same holds for a file that does not exist: it gets an ID, and loading gives null.
    const int missing = Manager().InstanceIDFromPathAndLocalID(m_Folder.Join("missing").c_str(), 1);
    EXPECT_EQ(Manager().LoadObject(missing), nullptr);
    // These cases are ordinary misses and stay silent. Dangling references are met often enough
    // that a message here would show up as noise.
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
}

TEST_F(PersistentManagerTest, ReferencesResolveThroughExternalsWithoutLoading)
{
    // External names are relative to the data folder.
    SetCurrentDirectory(m_Folder.Path().c_str());
    const std::string shared = "Shared.assets";
    const std::string upper = "SHARED.assets";
    // The two files name the same external in different letter case, and Shared.assets itself is
    // never written.
    const std::string a = WriteSampleFile("a.assets", {shared});
    const std::string b = WriteSampleFile("b.assets", {upper});

    const int fromA = Manager().InstanceIDFromPathAndLocalID(a.c_str(), 1);
    const int fromB = Manager().InstanceIDFromPathAndLocalID(b.c_str(), 1);
    StoredSample* objectA = dynamic_cast<StoredSample*>(Manager().LoadObject(fromA));
    StoredSample* objectB = dynamic_cast<StoredSample*>(Manager().LoadObject(fromB));
    ASSERT_NE(objectA, nullptr);
    ASSERT_NE(objectB, nullptr);
    // Reading objectA turned the stored pair, file ID 1 and path ID 9, into an instance ID without
    // needing the target to exist.
    const int target = objectA->m_Target.GetInstanceID();
    EXPECT_GT(target, 0);
    // Both spellings lead to one stream, so both references carry the same ID; otherwise one
    // object could be loaded twice.
    EXPECT_EQ(objectB->m_Target.GetInstanceID(), target);
    EXPECT_EQ(Manager().InstanceIDFromPathAndLocalID(shared.c_str(), 9), target);
    EXPECT_FALSE(Manager().HasOpenStream(shared.c_str()));

    const int32_t streamA = Manager().InsertPathName(a.c_str(), false);
    int resolved = -1;
    // File IDs count the externals from 1, so with one external 1 is Shared.assets, while 0 in the
    // call after next means the file that holds the reference.
    Manager().FileIdentifierToInstanceID(streamA, 1, 9, resolved);
    EXPECT_EQ(resolved, target);
    Manager().FileIdentifierToInstanceID(streamA, 0, 5, resolved);
    EXPECT_EQ(resolved, Manager().InstanceIDFromPathAndLocalID(a.c_str(), 5));
    // A listed external counts as listed even though its file is neither open nor present.
    EXPECT_FALSE(Manager().NamesUnlistedFile(target));
    // A file ID past the file's one external names no object, but not null: the check of stored
    // references reports it.
    for (const int32_t unlistedFileID : {2, 7, -1})
    {
        // The file has one external, so 2 and 7 lie past the list and -1 before it.
        Manager().FileIdentifierToInstanceID(streamA, unlistedFileID, 9, resolved);
        EXPECT_NE(resolved, 0) << unlistedFileID;
        EXPECT_TRUE(Manager().NamesUnlistedFile(resolved)) << unlistedFileID;
        EXPECT_EQ(Manager().LoadObject(resolved), nullptr) << unlistedFileID;
        EXPECT_FALSE(Manager().IsLoadableInstanceID(resolved)) << unlistedFileID;
    }
    // Path ID 0 is the null reference and must come out as instance ID 0, distinct from the
    // non-zero IDs above.
    Manager().FileIdentifierToInstanceID(streamA, 0, 0, resolved);
    EXPECT_EQ(resolved, 0);
    DestroyObject(objectA);
    DestroyObject(objectB);
}

TEST_F(PersistentManagerTest, ExternalsOutsideTheDataFolderAreRefused)
{
    SetCurrentDirectory(m_Folder.Path().c_str());
    // What counts is where the path ends up, not whether it contains dots: "data/../inside.assets"
    // steps back into the data folder and is allowed, while "data/../../outside.assets" ends one
    // level above it. Absolute, home and backslash forms are refused too.
    const std::vector<std::string> externals = {
        "sharedassets0.assets", "../outside.assets", "/etc/passwd", "library/orlen default resources",
        "~/home.assets", "data/../../outside.assets", "data/../inside.assets", "..\\outside.assets",
    };
    // Runs parallel to the list above, entry by entry; a new external needs its answer at the same
    // place.
    const bool allowed[] = {true, false, false, true, false, false, true, false};
    const std::string path = WriteSampleFile("level0", externals);
    LogCapture log;
    const int32_t stream = Manager().InsertPathName(path.c_str(), true);
    // Asking for the slot opens the file, and its externals are checked then. The log capture must
    // already exist at this point.
    ASSERT_NE(Manager().GetStreamSlot(stream), nullptr);
    ASSERT_NE(Manager().GetStreamSlot(stream)->file, nullptr);
    std::vector<std::string> expected;
    for (size_t i = 0; i < externals.size(); ++i)
    {
        int resolved = -1;
        // Uses i + 1 because file ID 0 is the file itself. A refused external keeps its place in
        // the list, so the ones after it keep their numbers: entry 3 is still file ID 4.
        Manager().FileIdentifierToInstanceID(stream, static_cast<int32_t>(i + 1), 9, resolved);
        EXPECT_EQ(resolved != 0, allowed[i]) << externals[i];
        // A refused name must not enter the path table either, where a later lookup could find it.
        EXPECT_EQ(Manager().InsertPathName(externals[i].c_str(), false) != -1, allowed[i]) << externals[i];
        if (!allowed[i])
            expected.push_back("The serialized file '" + path + "' refers to '" + externals[i] +
                               "', which lies outside the data folder: its references to it read as null.");
    }
    // Compares the whole list, so the five refused externals are each reported once, in file
    // order, and resolving references to them adds nothing.
    EXPECT_EQ(log.Messages(), expected);
}

TEST_F(PersistentManagerTest, AfterTheGlobalManagersIDsStartAbove10000)
{
    // Uses up a low ID first, as loading the global managers does.
    const int before = Manager().InstanceIDFromPathAndLocalID("globalgamemanagers", 1);
    EXPECT_LT(before, 10000);
    Manager().ReserveInstanceIDRanges();
    // The reserved range begins above 10000 and keeps the step of two: 10002, then 10004.
    EXPECT_EQ(Manager().InstanceIDFromPathAndLocalID("level0", 1), 10002);
    EXPECT_EQ(Manager().InstanceIDFromPathAndLocalID("level0", 2), 10004);
    // Runtime-created objects count downwards from zero, so their IDs get a matching gap on the
    // negative side.
    EXPECT_LE(PeekRuntimeInstanceIDCounter(), -10000);
}

TEST_F(PersistentManagerTest, LoadStreamRefusesASecondLoadOfTheSameName)
{
    const std::string path = WriteSampleFile("bundle.assets");
    EXPECT_FALSE(Manager().IsStreamLoaded("archive:/CAB-1"));
    // The first argument is the name the stream is known by, the second the file it is read from.
    // Later calls use the name alone.
    EXPECT_TRUE(Manager().LoadStream("archive:/CAB-1", path.c_str(), 0x100, 0, -1));
    EXPECT_TRUE(Manager().IsStreamLoaded("archive:/CAB-1"));
    LogCapture log;
    // The refused call leaves the loaded stream as it was; the class query further down still
    // reads from it.
    EXPECT_FALSE(Manager().LoadStream("archive:/CAB-1", path.c_str(), 0x100, 0, -1));
    EXPECT_EQ(log.Count("Tryng to load a stream which is already loaded."), 1);
    // A load whose file is absent fails through the return value.
    EXPECT_FALSE(Manager().LoadStream("archive:/CAB-2", m_Folder.Join("absent").c_str(), 0x100, 0, -1));
    const int id = Manager().InstanceIDFromPathAndLocalID("archive:/CAB-1", 1);
    EXPECT_EQ(Manager().GetClassIDOfInstanceID(id), StoredSample::kClassID);
    Manager().UnloadStream("archive:/CAB-1", true);
    EXPECT_FALSE(Manager().IsStreamLoaded("archive:/CAB-1"));
    EXPECT_FALSE(Manager().HasOpenStream("archive:/CAB-1"));
}

TEST_F(PersistentManagerTest, AStreamUnloadedWithItsRemovedListOffersItsDestroyedObjectsAgain)
{
    const std::string path = WriteSampleFile("again.assets");
    const int openBefore = Manager().GetOpenStreamCount();
    // An explicit load opens the stream at once, hence the count goes up by one before any object
    // is asked for.
    ASSERT_TRUE(Manager().LoadStream("archive:/CAB-again", path.c_str(), 0x100, 0, -1));
    EXPECT_EQ(Manager().GetOpenStreamCount(), openBefore + 1);
    // The index belongs to the name, not to the open file, so it stays usable across the unload
    // and reload below.
    const int32_t stream = Manager().InsertPathName("archive:/CAB-again", false);
    const int id = Manager().InstanceIDFromPathAndLocalID("archive:/CAB-again", 1);
    // Takes path ID 1 out of its file by ID, without the object ever having been loaded.
    Manager().MakeObjectUnpersistent(id, 1);
    EXPECT_EQ(Manager().GetFileIfObjectAvailable(stream, 1), nullptr);

    Manager().UnloadStream("archive:/CAB-again", true);
    EXPECT_EQ(Manager().GetOpenStreamCount(), openBefore);
    ASSERT_TRUE(Manager().LoadStream("archive:/CAB-again", path.c_str(), 0x100, 0, -1));
    // The list of removed objects went with the stream, so path ID 1 is offered again after the
    // reload.
    EXPECT_NE(Manager().GetFileIfObjectAvailable(stream, 1), nullptr);
    // The old ID mapping was dropped as well. Whoever kept the earlier ID does not reach the
    // reloaded object through it.
    EXPECT_NE(Manager().InstanceIDFromPathAndLocalID("archive:/CAB-again", 1), id);
    Manager().UnloadStream("archive:/CAB-again", true);
}

TEST_F(PersistentManagerTest, UnloadingUnusedStreamsKeepsExplicitOnesAndSaysSo)
{
    const std::string a = WriteSampleFile("u0.assets");
    const std::string b = WriteSampleFile("u1.assets");
    const std::string c = WriteSampleFile("u2.assets");
    // Loaded by name, which protects it from the sweep below.
    EXPECT_TRUE(Manager().LoadStream("explicit", c.c_str(), 0, 0, -1));
    // The result is not needed; the query is made to open the file.
    Manager().GetClassIDOfInstanceID(Manager().InstanceIDFromPathAndLocalID(a.c_str(), 1));
    Manager().GetClassIDOfInstanceID(Manager().InstanceIDFromPathAndLocalID(b.c_str(), 1));
    LogCapture log;
    // The two files opened by use are closed and the explicit one stays, which gives the 2 and the
    // 1 in the message.
    EXPECT_EQ(Manager().UnloadUnusedStreams(), 2);
    EXPECT_EQ(log.Console(), "Unloading 2 Unused Serialized files (Serialized files now loaded: 1)\n");
    EXPECT_FALSE(Manager().HasOpenStream(a.c_str()));
    EXPECT_TRUE(Manager().HasOpenStream("explicit"));
    // An unloaded stream opens again on its next use.
    EXPECT_EQ(Manager().GetClassIDOfInstanceID(Manager().InstanceIDFromPathAndLocalID(a.c_str(), 1)), StoredSample::kClassID);
}

TEST_F(PersistentManagerTest, LoadErrorsTurnIntoTheirMessages)
{
    const std::string garbage = m_Folder.Join("garbage.assets");
    // Has content, but zeros do not form a valid header, so the refusal is not about a missing
    // file.
    WriteWholeFile(garbage, std::vector<uint8_t>(64, 0));
    std::vector<uint8_t> newer = MakeSampleWriter(SerializedFileWriterSettings()).Build();
    // Changes the version number in the header of an otherwise valid file, so the version is the
    // one reason for refusing it.
    newer[11] = 16;
    const std::string tooNew = m_Folder.Join("newer.assets");
    WriteWholeFile(tooNew, newer);
    const std::string good = WriteSampleFile("good.assets");

    // Opening is what records the error; the messages below are looked up afterwards and do not
    // open anything.
    for (const std::string& path : {garbage, tooNew, good})
        Manager().GetStreamSlot(Manager().InsertPathName(path.c_str(), true));
    EXPECT_EQ(Manager().GetLoadErrorMessage(garbage.c_str()), "Unknown error occurred while loading '" + garbage + "'.");
    EXPECT_EQ(Manager().GetLoadErrorMessage(tooNew.c_str()),
              "Failed to load '" + tooNew + "' because its serialized file version is higher than what this version of Orlen supports.");
    EXPECT_EQ(Manager().GetLoadErrorMessage(good.c_str()), "");
    // A path that was never opened has no error, the same answer as for a good file.
    EXPECT_EQ(Manager().GetLoadErrorMessage(m_Folder.Join("never").c_str()), "");
    EXPECT_FALSE(Manager().HasOpenStream(garbage.c_str()));
}

TEST_F(PersistentManagerTest, TheDefaultResourcesSkipTheVersionCheck)
{
    SerializedFileWriterSettings settings;
    // Without type trees the stored layout can be read only by a matching engine version, so the
    // differing version set next matters.
    settings.typeTrees = false;
    settings.engineVersion = "5.2.2p4";
    const std::string path = WriteSampleFile("resources", {}, settings);
    // Both names lead to the same file, so the different outcomes below can come only from the
    // name.
    Manager().SetPathRemap("library/orlen default resources", path.c_str());
    Manager().SetPathRemap("library/other resources", path.c_str());
    LogCapture log;
    // The exception for the default resources has to hold in any letter case, like path lookups in
    // general.
    const int builtin = Manager().InstanceIDFromPathAndLocalID("Library/Orlen Default Resources", 1);
    EXPECT_EQ(Manager().GetClassIDOfInstanceID(builtin), StoredSample::kClassID);
    const int other = Manager().InstanceIDFromPathAndLocalID("library/other resources", 1);
    EXPECT_EQ(Manager().GetClassIDOfInstanceID(other), -1);
    // One message: from the other name, none from the default resources.
    EXPECT_EQ(log.CountContaining("Invalid serialized file version."), 1);

    Object* object = Manager().LoadObject(builtin);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetHideFlags(), 0x3Fu);
    DestroyObject(object);
}

TEST_F(PersistentManagerTest, AnUnreadableFileIsNotTreatedAsLoaded)
{
    const std::string path = WriteSampleFile("unreadable.assets");
    // Must outlive its registration, since the manager reads through the pointer that is set here.
    // The sample file is written beforehand and is valid, so the failure comes from reading alone.
    FailingReadService failing;
    SetIBlockFileReadServiceForTesting(&failing);
    LogCapture log;
    const int id = Manager().InstanceIDFromPathAndLocalID(path.c_str(), 1);
    EXPECT_EQ(Manager().LoadObject(id), nullptr);
    // Restores the normal service before the remaining checks and before the local object goes out
    // of scope.
    SetIBlockFileReadServiceForTesting(nullptr);
    // A failed read must not leave a half-opened stream behind that later calls would take for a
    // loaded file.
    EXPECT_FALSE(Manager().HasOpenStream(path.c_str()));
    EXPECT_EQ(Manager().GetLoadErrorMessage(path.c_str()), "Unknown error occurred while loading '" + path + "'.");
    EXPECT_GE(log.CountContaining("Could not read the serialized file"), 1);
}
} // namespace

namespace
{
// Each frame's references into a refused file ask for its objects again.
TEST_F(PersistentManagerTest, ARefusedFileIsSaidOnceAndStaysRefusedForTheRun)
{
    const std::string empty = m_Folder.Join("empty.assets");
    WriteWholeFile(empty, std::vector<uint8_t>());
    const std::string folder = m_Folder.Join("folder.assets");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const struct
    {
        // Serves both as the file to load and as the trace text of a failing case.
        std::string path;
        std::string message;
    } cases[] = {
        {empty, "Invalid serialized file '" + empty + "': it is shorter than the 20-byte header."},
        {folder, "Invalid serialized file '" + folder + "': it is a folder."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        LogCapture log;
        const int id = Manager().InstanceIDFromPathAndLocalID(c.path.c_str(), 1);
        // Asks five times, as five frames would; the refusal is remembered, so the file is not
        // parsed and reported again.
        for (int frame = 0; frame < 5; ++frame)
            EXPECT_EQ(Manager().LoadObject(id), nullptr);
        // Exact equality catches both a repeated message and an additional one.
        EXPECT_EQ(log.Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(Manager().GetLoadErrorMessage(c.path.c_str()), "Unknown error occurred while loading '" + c.path + "'.");
    }
    // A file that is not there yet is looked for again, and opens once it is written.
    const std::string later = m_Folder.Join("later.assets");
    // The ID is handed out before the file exists and must still lead to it afterwards.
    const int laterID = Manager().InstanceIDFromPathAndLocalID(later.c_str(), 1);
    EXPECT_EQ(Manager().LoadObject(laterID), nullptr);
    // The check makes sure the file lands on the very path the ID was made for.
    EXPECT_EQ(WriteSampleFile("later.assets"), later);
    Object* object = Manager().LoadObject(laterID);
    ASSERT_NE(object, nullptr);
    DestroyObject(object);
}
} // namespace
