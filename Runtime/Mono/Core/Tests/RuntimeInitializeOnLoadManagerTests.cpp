/*
 * Checks which start-up methods a RuntimeInitializeOnLoadManager calls, in what order, and that
 * its tables survive being written and read back. Most tests fill the tables of a fresh manager by
 * hand: an entry of an order list indexes the method infos, a method info indexes the class infos,
 * and a class info indexes the assembly and namespace names. ExecuteInitializeOnLoad follows those
 * indices, and the managed test class records what ran, which TakeCalls fetches as text. The
 * fixture at the end needs no scripts and sends a manager through real files in both byte orders.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/RuntimeInitializeOnLoad/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

namespace
{
// The internal call below gets no argument, so it finds the manager of the running test here.
// SetUp sets it and TearDown puts it back to null.
RuntimeInitializeOnLoadManager* gRunningStartupManager = nullptr;

// The native side of OrlenTests.StartupMethods::ClearStartupLists.
void ClearRunningStartupLists()
{
    // Outside a test there is no manager, and the call does nothing.
    if (gRunningStartupManager == nullptr)
        return;
    // All four lists go, including the one being run at that moment; the test about copies of the
    // lists depends on that.
    gRunningStartupManager->m_BeforeOrlenMethodExecutionOrders.clear();
    gRunningStartupManager->m_BeforeMethodExecutionOrders.clear();
    gRunningStartupManager->m_AfterOrlenMethodExecutionOrders.clear();
    gRunningStartupManager->m_AfterMethodExecutionOrders.clear();
}

class StartupMethodsTest : public ScriptingBackendTest
{
protected:
    static void SetUpTestSuite()
    {
        RegisterMatchingReadTables();
        // A free function is registered because the backend takes a plain address, and a member
        // function could not be cast to one.
        RegisterScriptingInternalCall("OrlenTests.StartupMethods::ClearStartupLists",
                                      reinterpret_cast<const void*>(&ClearRunningStartupLists));
    }

    void SetUp() override
    {
        ScriptingBackendTest::SetUp();
        // Each test gets its own manager, so indices start at 0 again. The cast holds because the
        // object is created from this very class ID.
        m_Manager = static_cast<RuntimeInitializeOnLoadManager*>(
            CreateObjectOfClass(RuntimeInitializeOnLoadManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gRunningStartupManager = m_Manager;
        // Reading the calls also empties the record, so this drops whatever an earlier test left
        // behind.
        TakeCalls();
        // Assembly 0 holds the test scripts; namespace 0 is theirs, 1 is one no class lives in.
        m_Manager->m_AssemblyNames = {"OrlenMonoTestScripts.dll"};
        m_Manager->m_NamespaceNames = {"OrlenTests", "Elsewhere"};
        // Tests name classes by bare index, so the order of these four calls matters. A new class
        // belongs at the end, and the round-trip test, which expects four class infos, has to
        // change with it.
        AddClass("StartupMethods", 0);  // class 0
        AddClass("StartupDerived", 0);  // class 1
        AddClass("RemovedClass", 0);    // class 2
        AddClass("StartupMethods", 1);  // class 3: the wrong namespace
    }
    void TearDown() override
    {
        // Cleared before the destruction, so the internal call cannot reach a manager that is
        // going away.
        gRunningStartupManager = nullptr;
        DestroyObject(m_Manager);
    }

    // Leaves m_AssemblyNameIndex at its default, which has to lead to the single assembly name
    // from SetUp for the methods to be found.
    void AddClass(const char* name, int32_t namespaceIndex)
    {
        RuntimeInitializeClassInfo info;
        info.m_NamespaceIndex = namespaceIndex;
        info.m_ClassName = name;
        m_Manager->m_ClassInfos.push_back(info);
    }
    // Returns the position of the new entry, which is the number the order lists hold: the first
    // call in a test gives 0. The class index is not checked, so a test can pass 17 or -1 on
    // purpose.
    int32_t AddMethod(int32_t classIndex, const char* name)
    {
        RuntimeInitializeClassMethodInfo info;
        info.m_ClassIndex = classIndex;
        info.m_MethodName = name;
        m_Manager->m_ClassMethodInfos.push_back(info);
        return static_cast<int32_t>(m_Manager->m_ClassMethodInfos.size()) - 1;
    }
    // Gives the names recorded since the last call, each followed by a semicolon, and starts the
    // record afresh. No calls give an empty string.
    static std::string TakeCalls() { return CallStaticForUtf8("StartupMethods", "TakeCalls"); }

    RuntimeInitializeOnLoadManager* m_Manager = nullptr;
};
} // namespace

TEST_F(StartupMethodsTest, IsClass300AGlobalManager)
{
    // The IDs are written out as numbers instead of taken from kClassID, so a changed ID fails
    // here.
    EXPECT_STREQ(ClassNameOfID(300), "RuntimeInitializeOnLoadManager");
    EXPECT_EQ(BaseClassIDOf(300), 6);
}

TEST_F(StartupMethodsTest, EachPhaseRunsTheEngineListThenTheOthersAndAnIndexInBothRunsTwice)
{
    const int32_t first = AddMethod(0, "First");
    const int32_t second = AddMethod(0, "Second");
    const int32_t inherited = AddMethod(1, "Inherited");
    m_Manager->m_BeforeMethodExecutionOrders = {second};
    m_Manager->m_BeforeOrlenMethodExecutionOrders = {first};
    m_Manager->m_AfterMethodExecutionOrders = {first};
    m_Manager->m_AfterOrlenMethodExecutionOrders = {inherited, second};
    LogCapture capture;
    // 1 runs the two Before lists and 0 the two After lists, with the Orlen list first in each
    // pair. Here that is {0} and then {1}, although the lists were assigned the other way round.
    m_Manager->ExecuteInitializeOnLoad(1);
    EXPECT_EQ(TakeCalls(), "First;Second;");
    // {2, 1} and then {0}: within a list the order is that of its entries, not of the method
    // table. First and Second ran in the other phase already and run again.
    m_Manager->ExecuteInitializeOnLoad(0);
    // A method a base class declares is found too.
    EXPECT_EQ(TakeCalls(), "Inherited;Second;First;");
    EXPECT_TRUE(capture.Entries().empty()) << capture.Console();
}

TEST_F(StartupMethodsTest, EmptyListsCallNothing)
{
    LogCapture capture;
    m_Manager->ExecuteInitializeOnLoad(1);
    m_Manager->ExecuteInitializeOnLoad(0);
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(StartupMethodsTest, MissingClassesAndMethodsAreSkippedSilentlyAndAThrowIsLoggedAndTheNextRuns)
{
    // Class 2 has no managed counterpart, class 3 has a known name in the wrong namespace, and
    // NoSuchMethod is missing from a class that exists. Throws and Second follow them to show that
    // neither a miss nor an exception ends the run.
    m_Manager->m_BeforeOrlenMethodExecutionOrders = {AddMethod(2, "First"), AddMethod(3, "First"), AddMethod(0, "NoSuchMethod"),
                                                     AddMethod(0, "Throws"), AddMethod(0, "Second")};
    LogCapture capture;
    m_Manager->ExecuteInitializeOnLoad(1);
    EXPECT_EQ(TakeCalls(), "Throws;Second;");
    // The single entry belongs to the exception; the three misses before it log nothing. Throws is
    // in the record because it notes its name before it throws.
    ASSERT_EQ(capture.Entries().size(), 1u) << capture.Console();
    EXPECT_EQ(capture.CountContaining("start-up failed"), 1);
}

TEST_F(StartupMethodsTest, IndicesFromDataThatLeadNowhereAreSkipped)
{
    const int32_t first = AddMethod(0, "First");
    const int32_t badClass = AddMethod(17, "First");
    const int32_t negativeClass = AddMethod(-1, "First");
    m_Manager->m_ClassInfos[1].m_AssemblyNameIndex = 5;
    const int32_t badAssembly = AddMethod(1, "Inherited");
    m_Manager->m_ClassInfos[3].m_NamespaceIndex = -3;
    const int32_t badNamespace = AddMethod(3, "Second");
    // Each step of the lookup gets an index out of range: -1 and 99 miss the five methods, 17 and
    // -1 the four classes, 5 the one assembly and -3 the two namespaces. The valid entry is last,
    // so it runs only if all six others were passed over.
    m_Manager->m_BeforeMethodExecutionOrders = {-1, 99, badClass, negativeClass, badAssembly, badNamespace, first};
    LogCapture capture;
    m_Manager->ExecuteInitializeOnLoad(1);
    EXPECT_EQ(TakeCalls(), "First;");
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(StartupMethodsTest, ARunGoesOnOverCopiesOfTheListsTheMethodsChange)
{
    const int32_t clears = AddMethod(0, "Clears");
    const int32_t second = AddMethod(0, "Second");
    const int32_t first = AddMethod(0, "First");
    m_Manager->m_BeforeOrlenMethodExecutionOrders = {clears, second};
    m_Manager->m_BeforeMethodExecutionOrders = {first};
    m_Manager->ExecuteInitializeOnLoad(1);
    // The first method emptied both lists; the run goes on over what they held when it began.
    EXPECT_EQ(TakeCalls(), "Clears;Second;First;");
    // Proves that the managed method really reached this manager; without it the test would also
    // pass if nothing had been cleared.
    EXPECT_TRUE(m_Manager->m_BeforeMethodExecutionOrders.empty());
}

TEST_F(StartupMethodsTest, TheStoredFormRoundTripsInEveryKind)
{
    const int32_t first = AddMethod(0, "First");
    m_Manager->m_ClassInfos[0].m_NumOfMethods = 1;
    m_Manager->m_ClassInfos[0].m_IsOrlenClass = true;
    m_Manager->m_ClassMethodInfos[0].m_OrderNumber = -4;
    m_Manager->m_BeforeOrlenMethodExecutionOrders = {first};
    m_Manager->m_AfterMethodExecutionOrders = {first, first};

    TypeTree tree;
    BuildTypeTreeOfObject(*m_Manager, tree, 0);
    EXPECT_EQ(tree.Root().GetNode()->version, 1);
    std::vector<std::string> fields;
    // Walks the direct children of the root only, so the fields inside the class and method infos
    // are not listed.
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        fields.push_back(std::string(field.Name()) + ((field.GetNode()->metaFlags & kMetaAlignAfter) ? " align" : ""));
    // Fixes both the order of the stored fields and the places where alignment follows. Lists
    // without the mark run straight into the next field.
    const std::vector<std::string> expected = {
        "m_AssemblyNames", "m_NamespaceNames align", "m_ClassInfos align", "m_ClassMethodInfos align",
        "m_BeforeOrlenMethodExecutionOrders", "m_AfterOrlenMethodExecutionOrders", "m_BeforeMethodExecutionOrders",
        "m_AfterMethodExecutionOrders align",
    };
    EXPECT_EQ(fields, expected);

    const std::vector<uint8_t> stream = WriteObjectStream(*m_Manager);
    // Shared by both ways of reading. A failed ASSERT leaves just this lambda, and the test goes
    // on after the call.
    auto check = [&](RuntimeInitializeOnLoadManager& read) {
        ASSERT_EQ(read.m_ClassInfos.size(), 4u);
        EXPECT_EQ(ToStdString(read.m_ClassInfos[1].m_ClassName), "StartupDerived");
        EXPECT_TRUE(read.m_ClassInfos[0].m_IsOrlenClass);
        EXPECT_EQ(read.m_ClassInfos[3].m_NamespaceIndex, 1);
        ASSERT_EQ(read.m_ClassMethodInfos.size(), 1u);
        EXPECT_EQ(read.m_ClassMethodInfos[0].m_OrderNumber, -4);
        EXPECT_EQ(read.m_AfterMethodExecutionOrders, (RuntimeInitializeOnLoadManager::IndexList{first, first}));
        EXPECT_EQ(ToStdString(read.m_NamespaceNames[1]), "Elsewhere");
    };
    auto* linear = static_cast<RuntimeInitializeOnLoadManager*>(
        CreateObjectOfClass(RuntimeInitializeOnLoadManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The read has to use up the stream exactly; a smaller count would mean that fields were left
    // over.
    EXPECT_EQ(ReadObjectStream<LinearRead>(*linear, stream), stream.size());
    check(*linear);
    // Writing the copy again also covers the fields that check does not look at.
    EXPECT_EQ(WriteObjectStream(*linear), stream);

    const StoredObject stored = StoreObject(*m_Manager);
    auto* matched = static_cast<RuntimeInitializeOnLoadManager*>(
        CreateObjectOfClass(RuntimeInitializeOnLoadManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Unlike the linear read, this one is given the stored type tree along with the bytes.
    ReadStoredObject(*matched, stored.tree, stored.bytes);
    check(*matched);
    RecordingRemapFunctor functor;
    RemapObject(*m_Manager, functor, true);
    // The manager refers to things by index and name, so a remap finds no object references to
    // visit.
    EXPECT_TRUE(functor.visits.empty());
    DestroyObject(matched);
    DestroyObject(linear);
}

namespace
{
class StartupManagerFileTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        ResetPersistentManagerForTests();
    }
    void TearDown() override
    {
        // The persistent manager is reset before the base class tears down, the reverse of SetUp,
        // so nothing it knows about these files reaches another test.
        ResetPersistentManagerForTests();
        FilesTest::TearDown();
    }
};
} // namespace

TEST_F(StartupManagerFileTest, TheStoredFormReadsFromFilesOfEitherByteOrder)
{
    auto* source = static_cast<RuntimeInitializeOnLoadManager*>(
        CreateObjectOfClass(RuntimeInitializeOnLoadManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    source->m_AssemblyNames = {"Assembly-CSharp.dll"};
    source->m_NamespaceNames = {"", "Game"};
    RuntimeInitializeClassInfo classInfo;
    classInfo.m_NamespaceIndex = 1;
    classInfo.m_ClassName = "Boot";
    classInfo.m_NumOfMethods = 2;
    classInfo.m_IsOrlenClass = true;
    source->m_ClassInfos = {classInfo};
    RuntimeInitializeClassMethodInfo methodInfo;
    methodInfo.m_MethodName = "Warm";
    methodInfo.m_OrderNumber = 3;
    source->m_ClassMethodInfos = {methodInfo, methodInfo};
    // Out of numeric order on purpose, so a list that came back sorted would be noticed.
    source->m_BeforeMethodExecutionOrders = {1, 0};
    source->m_AfterOrlenMethodExecutionOrders = {0};
    const std::vector<uint8_t> expected = WriteObjectStream(*source);
    for (bool bigEndian : {false, true})
    {
        SerializedFileWriterSettings settings;
        settings.bigEndian = bigEndian;
        SerializedFileWriter writer(settings);
        writer.AddObject(1, *source);
        // Each pass needs its own path, because the instance ID is looked up by path and local ID.
        const std::string path = m_Folder.Join(bigEndian ? "big.assets" : "little.assets");
        ASSERT_TRUE(writer.WriteToFile(path));
        auto* loaded = ObjectCast<RuntimeInitializeOnLoadManager>(
            ResolveInstanceIDToObject(GetPersistentManager().InstanceIDFromPathAndLocalID(path.c_str(), 1)));
        ASSERT_NE(loaded, nullptr) << bigEndian;
        // Both files are held to the same in-memory stream, whatever their byte order. A 1 read
        // without the needed swap would come back as 16777216.
        EXPECT_EQ(WriteObjectStream(*loaded), expected) << bigEndian;
        EXPECT_EQ(ToStdString(loaded->m_ClassInfos[0].m_ClassName), "Boot");
        EXPECT_EQ(loaded->m_BeforeMethodExecutionOrders, (RuntimeInitializeOnLoadManager::IndexList{1, 0}));
        DestroyObject(loaded);
    }
    DestroyObject(source);
}
