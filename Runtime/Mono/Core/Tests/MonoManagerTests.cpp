/*
 * Exercises the script manager against a live scripting runtime: how it opens its listed
 * assemblies, how its script set and assembly names are stored and read back, how lookups work,
 * and which manager holds the process-wide slot. Most tests get a manager from
 * ScopedScriptManager, which also makes it the one that global lookups answer from, and then
 * compare images, indices and the exact captured log. Stream tests compare against bytes built by
 * hand with MonoManagerStream. File tests write a manager to a temporary folder and resolve it
 * again through the persistent manager, which has to be reset around each test.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoScript/MonoScript.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"
#include "Runtime/Mono/Core/Tests/ScriptManagerTestSupport.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

namespace
{
class MonoManagerTest : public ScriptingBackendTest
{
protected:
    // gtest runs this once, before the first test of the suite, so the registration is not
    // repeated for each test.
    static void SetUpTestSuite() { RegisterMatchingReadTables(); }

    // Asks managed code, through a static call on the probe class, how many handlers of that class
    // are subscribed, and unboxes the answer. The count can already be above zero when a test
    // starts, so compare it with an earlier reading, not with a fixed number.
    static int CatcherCount()
    {
        ScriptingArguments arguments;
        arguments.AddString("OrlenEngine.UnhandledExceptionHandler");
        return UnboxInt(CallStatic("ScriptManagerProbe", "CountUnhandledExceptionHandlersOf", arguments));
    }

    // Makes a script object that names a class in the test assembly. No scope owns it: the test
    // that calls this has to end it with DestroyObject.
    static MonoScript* NewScript(const char* className)
    {
        auto* script = static_cast<MonoScript*>(CreateObjectOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        script->Init("", className, "OrlenTests", "OrlenMonoTestScripts.dll", false);
        return script;
    }
};

// The set's elements as a stream without file-local references: the instance ID, then eight zero bytes.
std::vector<uint8_t> MonoManagerStream(const std::vector<int32_t>& scripts, const std::vector<std::string>& names, bool swapped)
{
    // With swapped set, the integers are written in the other byte order, which is the input the
    // swapped reader takes.
    ByteBuilder bytes(swapped);
    bytes.I32(static_cast<int32_t>(scripts.size()));
    // IDs go out exactly as given, neither sorted nor made unique, so a test can build a stream
    // that a manager itself would not write. Two scripts take 4 + 2 * (4 + 8) = 28 bytes, counting
    // the leading size.
    for (int32_t instanceID : scripts)
        bytes.I32(instanceID).I64(0);
    // Each name is its length, its characters and then padding, so an empty name still takes up an
    // entry and later names keep their index.
    bytes.I32(static_cast<int32_t>(names.size()));
    for (const std::string& name : names)
        bytes.I32(static_cast<int32_t>(name.size())).Text(name.c_str()).Pad();
    return bytes.Bytes();
}
} // namespace

TEST_F(MonoManagerTest, TheProcessScriptManagerIsClass116InSlot5)
{
    const ClassRecord* record = FindClassRecord(116);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, "MonoManager");
    EXPECT_EQ(BaseClassIDOf(116), 6);
    // Checked before the comparisons below, because three getters that all returned null would
    // also be equal to each other.
    ASSERT_NE(GetMonoManager(), nullptr);
    EXPECT_EQ(GetManagerFromSlot(kMonoManagerSlot), GetMonoManager());
    EXPECT_EQ(GetScriptingManager(), GetMonoManager());
}

TEST_F(MonoManagerTest, AwakingOpensTheListedAssembliesAndAnEmptyOrMissingNameKeepsTheIndices)
{
    // Read before the manager exists, since awaking one adds a handler and the last check expects
    // exactly one more.
    const int catchersBefore = CatcherCount();
    ScopedScriptManager scope;
    LogCapture capture;
    // Four names must give four image indices, whether or not each one opens: 0 is the engine, 1
    // is empty, 2 does not exist and 3 is the test assembly. Compacting the list would move the
    // test assembly to index 1 and break whatever stores an index.
    MonoManager& manager = scope.CreateAndAwake({GetEngineAssemblyPathForTests(), "", "NoSuchAssembly.dll", GetTestScriptAssemblyPath()});
    // A missing assembly is named, and the others load.
    EXPECT_EQ(capture.Messages(), std::vector<std::string>{"The assembly 'NoSuchAssembly.dll' is missing: its scripts will not run."});
    EXPECT_EQ(GetScriptingManager(), &manager);

    ASSERT_EQ(manager.GetImageCount(), 4);
    EXPECT_STREQ(GetScriptingImageName(manager.GetImage(0)), "OrlenEngine");
    EXPECT_EQ(manager.GetImage(1), nullptr);
    EXPECT_EQ(manager.GetImage(2), nullptr);
    EXPECT_EQ(manager.GetImage(3), GetTestScriptImage());
    EXPECT_EQ(manager.GetImageIndex(GetTestScriptImage()), 3);
    // Two entries hold a null image, yet asking for null answers -1 and not the first of them, 1.
    EXPECT_EQ(manager.GetImageIndex(nullptr), -1);

    // The common classes and the class-ID table of the new manager are what lookups read.
    const CommonScriptingClasses& classes = manager.GetCommonClasses();
    ASSERT_NE(classes.engineObject, nullptr);
    // Compared by address: the global getter has to hand out this manager's own structure, not one
    // with equal contents.
    EXPECT_EQ(&GetCommonScriptingClasses(), &classes);
    ScriptingClassPtr camera = GetScriptingClassFromName(manager.GetImage(0), "OrlenEngine", "Camera");
    EXPECT_EQ(GetManagedClassForClassID(kClassCamera), camera);
    EXPECT_EQ(GetClassIDForManagedClass(camera), kClassCamera);
    EXPECT_EQ(FindScriptingClass("", "OrlenTests", "BaseMover"), GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "BaseMover"));

    // "RegisterUECatcher" subscribed the scripting API's handler once more.
    EXPECT_EQ(CatcherCount(), catchersBefore + 1);
}

TEST_F(MonoManagerTest, TheStoredFormIsTheScriptSetThenTheAssemblyNames)
{
    ScopedScriptManager scope;
    MonoManager& manager = scope.CreateAndAwake({});
    // Each row reads as depth, name, type, byte size, flags and version, with "array" added for
    // array nodes. A size of -1 marks a node whose length varies; a script reference is fixed at
    // 12, the 4 of its file ID plus the 8 of its path ID. Stored data depends on this layout, so a
    // changed row means a changed format.
    const std::vector<std::string> expected = {
        "0 Base MonoManager -1 0x8000 v2",
        "1 m_Scripts set -1 0x0 v1",
        "2 Array Array -1 0x0 v1 array",
        "3 size int 4 0x0 v1",
        "3 data PPtr<MonoScript> 12 0x0 v1",
        "4 m_FileID int 4 0x1 v1",
        "4 m_PathID SInt64 8 0x1 v1",
        "1 m_AssemblyNames vector -1 0x8000 v1",
        "2 Array Array -1 0x8000 v1 array",
        "3 size int 4 0x0 v1",
        "3 data string -1 0x8000 v1",
        "4 Array Array -1 0x4001 v1 array",
        "5 size int 4 0x1 v1",
        "5 data char 1 0x1 v1",
    };
    EXPECT_EQ(DescribeObjectTree(manager), expected);
}

TEST_F(MonoManagerTest, TheSetAndTheNamesRoundTripInEveryKindAndAReadSetIsAscending)
{
    ScopedScriptManager scope;
    MonoManager& source = scope.CreateAndAwake({});
    // The empty name in the middle has to survive each trip, or the last name would change its
    // index.
    source.SetAssemblyNames({"OrlenEngine.dll", "", "Assembly - Game.dll"});
    MonoScript* scripts[] = {NewScript("BaseMover"), NewScript("DerivedMover")};
    for (MonoScript* script : scripts)
        source.AddScript(*script);
    // Creation order says nothing certain about the order of instance IDs, so they are sorted here
    // to match the ascending set.
    std::vector<int32_t> ids = {scripts[0]->GetInstanceID(), scripts[1]->GetInstanceID()};
    std::sort(ids.begin(), ids.end());
    const std::vector<std::string> names = {"OrlenEngine.dll", "", "Assembly - Game.dll"};
    EXPECT_EQ(WriteObjectStream(source), MonoManagerStream(ids, names, false));

    for (bool swapped : {false, true})
    {
        // Starts with a name of its own, so a read that appended would show up as four names where
        // three are expected.
        MonoManager& read = scope.CreateAndAwake({"stale.dll"});
        // Stored out of order with a repeat: the read set replaces the old one, ascending and unique.
        const std::vector<uint8_t> stream = MonoManagerStream({ids[1], ids[0], ids[1]}, names, swapped);
        // The returned position must equal the stream's size: that proves the reader consumed
        // every byte, including the padding after the last name.
        const uint64_t end = swapped ? ReadObjectStream<LinearReadSwapped>(read, stream) : ReadObjectStream<LinearRead>(read, stream);
        EXPECT_EQ(end, stream.size());
        ASSERT_EQ(read.GetScripts().size(), 2u);
        EXPECT_EQ(read.GetScripts()[0].GetInstanceID(), ids[0]);
        EXPECT_EQ(read.GetScripts()[1].GetInstanceID(), ids[1]);
        ASSERT_EQ(read.GetAssemblyNames().size(), 3u);
        EXPECT_EQ(ToStdString(read.GetAssemblyNames()[2]), "Assembly - Game.dll");
    }

    // The third way of reading is given the stored type tree together with the bytes, and must
    // arrive at the same set and names.
    const StoredObject stored = StoreObject(source);
    MonoManager& matched = scope.CreateAndAwake({});
    ReadStoredObject(matched, stored.tree, stored.bytes);
    EXPECT_EQ(matched.GetScripts(), source.GetScripts());
    EXPECT_EQ(matched.GetAssemblyNames(), source.GetAssemblyNames());

    RecordingRemapFunctor functor;
    // The mapping reverses the order on purpose: the lower ID becomes 900 and the higher 100.
    // Replacing the IDs in place would leave 900 before 100, so the set has to be put in order
    // again after remapping for its lookups to hold.
    functor.mapping = {{ids[0], 900}, {ids[1], 100}};
    RemapObject(source, functor, true);
    ASSERT_EQ(functor.visits.size(), 2u);
    EXPECT_EQ(functor.visits[0].instanceID, ids[0]);
    ASSERT_EQ(source.GetScripts().size(), 2u);
    EXPECT_EQ(source.GetScripts()[0].GetInstanceID(), 100);
    EXPECT_EQ(source.GetScripts()[1].GetInstanceID(), 900);
    for (MonoScript* script : scripts)
        DestroyObject(script);
}

TEST_F(MonoManagerTest, TheScriptSetFindsByDeclaredNameAndClassAndForgetsDestroyedScripts)
{
    // This test works on the manager already in the process, not on a scoped one, so both scripts
    // have to be destroyed before it ends.
    MonoManager& manager = *GetMonoManager();
    MonoScript* first = NewScript("BaseMover");
    MonoScript* second = NewScript("DerivedMover");
    // Nothing here calls AddScript; the lookups below find the scripts only after both have been
    // relinked.
    first->Relink();
    second->Relink();
    ScriptingClassPtr derived = TestClass("DerivedMover");
    EXPECT_EQ(manager.FindMonoScriptByClassName("DerivedMover"), second);
    EXPECT_EQ(manager.FindMonoScriptByClass(derived), second);
    EXPECT_EQ(manager.FindMonoScriptByClass(nullptr), nullptr);
    EXPECT_EQ(manager.FindMonoScriptByClassName("NoSuchScript"), nullptr);

    const size_t before = manager.GetScripts().size();
    // Taken now because the object must not be read once it is destroyed.
    const int destroyedID = second->GetInstanceID();
    DestroyObject(second);
    // Destroying a script does not touch the set: its entry stays until a lookup comes across it.
    // The size is therefore checked before the next lookup, which finds nothing and drops the
    // entry, leaving one fewer.
    EXPECT_EQ(manager.GetScripts().size(), before);
    EXPECT_EQ(manager.FindMonoScriptByClassName("DerivedMover"), nullptr);
    EXPECT_EQ(manager.GetScripts().size(), before - 1);
    for (const PPtr<MonoScript>& entry : manager.GetScripts())
        EXPECT_NE(entry.GetInstanceID(), destroyedID);
    DestroyObject(first);
}

namespace
{
class MonoManagerFileTest : public FilesTest
{
protected:
    // Every test starts from an empty persistent manager and leaves none of its files open.
    void SetUp() override
    {
        FilesTest::SetUp();
        ResetPersistentManagerForTests();
        // This fixture does not derive from the scripting one, so it checks for the test assembly
        // itself. A fatal failure in SetUp keeps the test body from running.
        ASSERT_NE(GetTestScriptImage(), nullptr);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the stored files are closed while the base fixture is still in
        // place.
        ResetPersistentManagerForTests();
        FilesTest::TearDown();
    }
};
} // namespace

TEST_F(MonoManagerFileTest, AManagerLoadedFromAFileOpensItsAssemblies)
{
    ScopedScriptManager scope;
    {
        MonoManager& stored = scope.CreateAndAwake({});
        // The names are set after awaking with none, so what reaches the file is the list itself,
        // stored under local ID 1.
        stored.SetAssemblyNames({GetEngineAssemblyPathForTests(), "", GetTestScriptAssemblyPath()});
        SerializedFileWriter writer;
        writer.AddObject(1, stored);
        ASSERT_TRUE(writer.WriteToFile(m_Folder.Join("mainData")));
    }
    const std::string path = m_Folder.Join("mainData");
    // As in the player, the global managers' file is read while the process has no script manager.
    SetManagerInSlot(kMonoManagerSlot, nullptr);
    // The path and local ID give an instance ID, and resolving that ID reads the object from the
    // file. With the slot empty, the loaded manager becomes the process's, unlike in the next
    // test.
    auto* loaded = ObjectCast<MonoManager>(ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 1)));
    ASSERT_NE(loaded, nullptr);
    scope.Adopt(*loaded);
    EXPECT_EQ(GetMonoManager(), loaded);
    ASSERT_EQ(loaded->GetImageCount(), 3);
    EXPECT_STREQ(GetScriptingImageName(loaded->GetImage(0)), "OrlenEngine");
    EXPECT_EQ(loaded->GetImage(1), nullptr);
    EXPECT_EQ(loaded->GetImage(2), GetTestScriptImage());
    // Loading has to do all that awaking does: besides opening images it fills the common classes
    // and the class-ID table.
    EXPECT_NE(loaded->GetCommonClasses().monoBehaviour, nullptr);
    EXPECT_NE(loaded->GetManagedClassForClassID(kClassMonoBehaviour), nullptr);
}

// A manager stored in another file never replaces the process's; a destroyed one leaves no slot behind.
TEST_F(MonoManagerFileTest, AStoredManagerDoesNotReplaceTheProcessesAndDestructionClearsTheSlot)
{
    ScopedScriptManager scope;
    MonoManager& process = scope.CreateAndAwake({GetEngineAssemblyPathForTests(), GetTestScriptAssemblyPath()});
    {
        SerializedFileWriter writer;
        writer.AddObject(1, process);
        ASSERT_TRUE(writer.WriteToFile(m_Folder.Join("level0")));
    }
    const std::string path = m_Folder.Join("level0");
    auto* stored = ObjectCast<MonoManager>(ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 1)));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(GetMonoManager(), &process) << "a stored manager took the process's slot";
    // Destroying a manager that does not hold the slot must leave the slot's holder alone.
    DestroyObject(stored);
    EXPECT_EQ(GetMonoManager(), &process);

    // A manager created directly, and not read from a file, does take the slot over from the
    // current one. Destroying it then leaves the slot empty; the earlier manager is not put back.
    auto* made = static_cast<MonoManager*>(CreateObjectOfClass(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_EQ(GetScriptingManager(), made);
    DestroyObject(made);
    EXPECT_EQ(GetManagerFromSlot(kMonoManagerSlot), nullptr) << "the slot points at a destroyed manager";
}

TEST_F(MonoManagerTest, SystemTypesAnswerTheirClassIDsFromTheCurrentManagersTable)
{
    ScriptingClassPtr camera = GetScriptingClassFromName(GetScriptingAssemblyImage(0), "OrlenEngine", "Camera");
    ASSERT_NE(camera, nullptr);
    ScriptingObjectPtr cameraType = GetScriptingSystemTypeObject(camera);
    // The remembered answers rest on the runtime handing out one Type object per class.
    EXPECT_EQ(GetScriptingSystemTypeObject(camera), cameraType);
    ScriptingObjectPtr scriptType = GetScriptingSystemTypeObject(GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "BaseMover"));
    ASSERT_NE(scriptType, nullptr);
    // Asked twice, because the second answer may come from what the first one remembered. Both
    // must agree, also for -1, the answer for a class without a class ID.
    for (int ask = 0; ask < 2; ++ask)
    {
        EXPECT_EQ(GetClassIDForSystemType(cameraType), kClassCamera) << "ask " << ask;
        EXPECT_EQ(GetClassIDForSystemType(scriptType), -1) << "a script class, ask " << ask;
        EXPECT_EQ(GetClassIDForSystemType(nullptr), -1);
    }
    {
        // A manager whose class table was never built knows no class: nothing remembered from the
        // previous one is answered.
        ScopedScriptManager scope;
        auto* bare = static_cast<MonoManager*>(CreateObjectOfClass(MonoManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(bare, nullptr);
        // Once the scope ends, the environment's manager is current again, which the check after
        // the block relies on.
        scope.Adopt(*bare);
        ASSERT_EQ(GetScriptingManager(), bare);
        EXPECT_EQ(GetClassIDForSystemType(cameraType), -1);
    }
    EXPECT_EQ(GetClassIDForSystemType(cameraType), kClassCamera) << "the test environment's manager again";
}

TEST_F(MonoManagerTest, ADamagedAssemblyIsRefusedWithAMessageAndAMissingEngineAssemblyIsReported)
{
    // A copy of the test scripts with its metadata signature broken: the runtime would stop the
    // process on some such files, so it never sees this one.
    TemporaryFolder folder;
    std::string damaged = ReadFileDirectly(GetTestScriptAssemblyPath());
    const size_t root = damaged.find("BSJB");
    ASSERT_NE(root, std::string::npos);
    // Only one byte changes, "BSJB" to "XSJB", so the file keeps its size and the signature check
    // alone can refuse it.
    damaged[root] = 'X';
    // The copy keeps the file name of an assembly that is already loaded, so a null image also
    // shows that the loaded one is not handed out in its place.
    const std::string damagedPath = folder.Path() + "/OrlenMonoTestScripts.dll";
    WriteFileDirectly(damagedPath, damaged);
    {
        ScopedScriptManager scope;
        LogCapture capture;
        MonoManager& manager = scope.CreateAndAwake({GetEngineAssemblyPathForTests(), damagedPath});
        ASSERT_EQ(manager.GetImageCount(), 2);
        EXPECT_NE(manager.GetImage(0), nullptr);
        EXPECT_EQ(manager.GetImage(1), nullptr);
        EXPECT_EQ(capture.Messages(), std::vector<std::string>{"The assembly '" + damagedPath + "' is damaged and is not loaded: no metadata signature."});
    }
    {
        ScopedScriptManager scope;
        LogCapture capture;
        const std::string missingEngine = folder.Path() + "/OrlenEngine.dll";
        MonoManager& manager = scope.CreateAndAwake({missingEngine});
        EXPECT_EQ(manager.GetImage(0), nullptr);
        // Counts this one message and does not compare the whole log, so other messages may
        // accompany it; in the neighbouring blocks the log must hold exactly one.
        EXPECT_EQ(capture.Count("The engine assembly '" + missingEngine + "' could not be loaded: scripts will not run."), 1) << capture.Console();
    }
    {
        // Any other assembly that is not there is named too (a bundle without its ArKit.dll).
        ScopedScriptManager scope;
        LogCapture capture;
        const std::string missing = folder.Path() + "/ArKit.dll";
        MonoManager& manager = scope.CreateAndAwake({GetEngineAssemblyPathForTests(), missing});
        EXPECT_EQ(manager.GetImage(1), nullptr);
        EXPECT_EQ(capture.Messages(), std::vector<std::string>{"The assembly '" + missing + "' is missing: its scripts will not run."});
    }
}
