/*
 * Tests how the persistent manager loads objects from files written to a temporary folder. A load
 * reads an object into a pending entry, which a lookup in the instance ID map does not find;
 * integration then puts it in the map and awakes it. A typical test writes a chain of samples,
 * turns path and local ID into instance IDs, loads singly, in bulk or as a whole file, and checks
 * the pending count, the map and the awake counters. Hooks on the sample run code in the middle of
 * a read. The fixture replaces the manager after each test, so pending entries do not carry over.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectLoadingTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Tests count log entries by this text, so it has to change together with the message the manager
// logs.
const char* const kRecursiveMessage =
    "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# classes "
    "may not load objects either eg. DeruraRUVOruduva.TextContent should be moved to OnEnable. See stacktrace.)";


using ObjectLoadingTest = ObjectLoadingFixture;

class ObjectLoadingVersions : public ObjectLoadingTest, public testing::WithParamInterface<VersionAndOrder>
{
};

// Runs once for each format version and byte order. Reading object 1 makes a placeholder for 2,
// reading 2 makes one for 3, and all three must be live when the single LoadObject call returns.
TEST_P(ObjectLoadingVersions, ALoadReadsTheReferencesItMeetsAndIntegratesThemTogether)
{
    SerializedFileWriterSettings settings;
    settings.version = GetParam().version;
    settings.bigEndian = GetParam().bigEndian;
    const std::string path = Chain("chain.assets", 3, settings);
    const int first = IDOf(path, 1);
    // Reads resolve m_Target only with this switch on. Without it the references stay plain IDs,
    // and loading object 1 would bring in neither 2 nor 3.
    LinkedSample::s_ResolveTargetWhileReading = true;
    LogCapture log;

    LinkedSample* loaded = dynamic_cast<LinkedSample*>(Manager().LoadObject(first));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
    // Nothing may stay pending: a main-thread load also integrates the objects it met on the way.
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
    for (int64_t localID : {1, 2, 3})
    {
        LinkedSample* object = Live(IDOf(path, localID));
        ASSERT_NE(object, nullptr) << "local ID " << localID;
        EXPECT_EQ(object->m_Number, 100 + localID);
        EXPECT_TRUE(object->IsPersistent());
        EXPECT_EQ(object->threadedAwakeCount.load(), 1);
        EXPECT_EQ(object->awakeCount, 1);
        EXPECT_EQ(object->lastAwakeMode, 3);
        EXPECT_TRUE(object->checkedBeforeAwake);
    }
    EXPECT_EQ(loaded->m_Target.GetInstanceID(), IDOf(path, 2));
    // A pointer taken during a read must stay good after integration, so the placeholder is filled
    // in place and not replaced by a new object.
    EXPECT_EQ(loaded->resolvedTarget, Live(IDOf(path, 2))) << "the placeholder became the integrated object";
    EXPECT_EQ(LinkedSampleAwakeOrder(), (std::vector<int>{IDOf(path, 1), IDOf(path, 2), IDOf(path, 3)}));
    // Loading a live ID again gives back the same object.
    EXPECT_EQ(Manager().LoadObject(first), loaded);
}

INSTANTIATE_TEST_SUITE_P(AllVersions, ObjectLoadingVersions, testing::ValuesIn(AllVersionsAndOrders()),
                         [](const testing::TestParamInfo<VersionAndOrder>& info) { return VersionAndOrderName(info.param); });

// A bulk load reads everything it meets but integrates nothing; that is left to a separate call.
// Only the first of the four IDs is asked for here, and the other three are reached through
// references.
TEST_F(ObjectLoadingTest, PlaceholdersAreReadBeforeABulkLoadReturns)
{
    const std::string path = Chain("bulk.assets", 4);
    const int ids[] = {IDOf(path, 1), IDOf(path, 2), IDOf(path, 3), IDOf(path, 4)};
    LinkedSample::s_ResolveTargetWhileReading = true;
    std::vector<Object*> reported;
    LoadProgress progress;
    // One requested ID makes one step. As steps stop at the total, doneCount alone could not show
    // that placeholders are left out; the list of reported objects does.
    progress.totalCount = 1;
    progress.AddCallback([](Object* object, void* user) { static_cast<std::vector<Object*>*>(user)->push_back(object); },
                         &reported);

    Manager().LoadObjectsThreaded(ids, 1, &progress);
    EXPECT_EQ(Manager().GetPendingCount(), 4u);
    for (int id : ids)
    {
        EXPECT_EQ(FindInstanceIDInMap(id), nullptr) << "not integrated yet";
        ASSERT_NE(Manager().FindReadyPendingObject(id), nullptr) << "read before the bulk load returned";
    }
    ASSERT_EQ(reported.size(), 1u) << "callbacks for the objects asked for only";
    EXPECT_EQ(reported[0], Manager().FindPendingObject(ids[0]));
    EXPECT_EQ(progress.doneCount, 1.0f);
    // The last object of the chain is three references away from the requested one, so its number
    // shows that placeholders found while reading placeholders are read too.
    EXPECT_EQ(Pending(ids[3])->m_Number, 104);

    Manager().IntegrateAllPending();
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
    EXPECT_EQ(LinkedSampleAwakeOrder(), std::vector<int>(std::begin(ids), std::end(ids)));
    for (int id : ids)
    {
        ASSERT_NE(Live(id), nullptr);
        EXPECT_TRUE(Live(id)->checkedBeforeAwake);
    }
}

// A pending entry is either ready, with its data read, or a bare placeholder. The test holds one
// of each: object 1 from the bulk load and object 2 from ReadObjectThreaded.
TEST_F(ObjectLoadingTest, OnlyAReadyPendingObjectIsTakenAndAPlaceholderIsReadWhenIntegrating)
{
    const std::string path = Chain("ready.assets", 2);
    const int ids[] = {IDOf(path, 1), IDOf(path, 2)};
    // The resolve switch is off, so this reads object 1 and makes no placeholder for object 2.
    Manager().LoadObjectsThreaded(ids, 1, nullptr);
    Object* placeholder = Manager().ReadObjectThreaded(ids[1]);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(Manager().ReadObjectThreaded(ids[1]), placeholder) << "found again, not made twice";
    EXPECT_EQ(Manager().FindPendingObject(ids[1]), placeholder);
    EXPECT_EQ(Manager().FindReadyPendingObject(ids[1]), nullptr) << "its data is not read";
    // The take that follows ends this lock even though it returns null, so no unlock call is
    // needed here.
    Manager().LockIntegration();
    EXPECT_EQ(Manager().TakeReadyPendingObject(ids[1]), nullptr); // releases the lock
    EXPECT_EQ(Manager().GetPendingCount(), 2u);

    // The main-thread load takes the ready object as it is and integrates it alone.
    Object* ready = Manager().FindReadyPendingObject(ids[0]);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(Manager().LoadObject(ids[0]), ready);
    EXPECT_EQ(Live(ids[0])->awakeCount, 1);
    EXPECT_EQ(Live(ids[0])->threadedAwakeCount.load(), 1);
    // The placeholder is still waiting: taking a ready object does not process the other pending
    // entries.
    EXPECT_EQ(Manager().GetPendingCount(), 1u);

    // Integration has to read the placeholder first. The number 102 below comes from the file, and
    // the address is still the one handed out earlier.
    Manager().IntegratePendingUntilEmpty();
    ASSERT_EQ(Live(ids[1]), placeholder);
    EXPECT_EQ(Live(ids[1])->m_Number, 102);
    EXPECT_EQ(Live(ids[1])->awakeCount, 1);
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
}

// Each row calls LoadObject from a hook while object 1 is loading. The inner call must return null
// and log once, while the outer load still succeeds.
TEST_F(ObjectLoadingTest, ALoadFromInsideAReadOrAThreadedAwakeIsRefused)
{
    // Static, so that the lambda can use them without capturing; the hook itself receives only the
    // sample.
    static int other;
    static Object* result;
    struct Row
    {
        const char* where;
        bool inRead;
    };
    for (const Row& row : {Row{"transfer", true}, Row{"AwakeAfterLoadThreaded", false}})
    {
        // A file per row: destroying a loaded object removes it from its file.
        const std::string path = Chain(row.inRead ? "in-read.assets" : "in-awake.assets", 2);
        const int first = IDOf(path, 1);
        other = IDOf(path, 2);
        // A non-null start value, so that null afterwards proves that the hook ran and its load
        // was refused.
        result = reinterpret_cast<Object*>(1);
        auto load = [](LinkedSample&) { result = GetPersistentManager().LoadObject(other); };
        if (row.inRead)
            LinkedSample::s_DuringRead = [load](LinkedSample& object) {
                // Object 1 holds 100 + 1 = 101, so the nested load is tried from that object only.
                if (object.m_Number == 101)
                    load(object);
            };
        else
            LinkedSample::s_DuringThreadedAwake = [load](LinkedSample& object) {
                if (object.m_Number == 101)
                    load(object);
            };
        LogCapture log;
        Object* object = Manager().LoadObject(first);
        // The hooks are cleared before the checks, as the last one loads the other object and must
        // run without them.
        LinkedSample::s_DuringRead = nullptr;
        LinkedSample::s_DuringThreadedAwake = nullptr;
        ASSERT_NE(object, nullptr) << row.where;
        EXPECT_EQ(result, nullptr) << row.where;
        EXPECT_EQ(log.Count(kRecursiveMessage), 1) << row.where;
        EXPECT_EQ(FindInstanceIDInMap(other), nullptr) << row.where;
        EXPECT_NE(Manager().LoadObject(other), nullptr) << "outside a read the same object loads";
    }
}

// With preallocation, instance IDs are computed from local IDs and the mapping is dropped after
// the load. The objects are therefore not persistent, and their IDs cannot be turned back into a
// file and local ID.
TEST_F(ObjectLoadingTest, APreallocatedWholeFileLoadComputesIDsThatDoNotMapBack)
{
    std::vector<LinkedRow> rows = {{1, 1, 0, 3}, {3, 3, 0, 7}, {7, 7, 0, 0}};
    const std::string path = m_Folder.Join("level1");
    ASSERT_TRUE(WriteLinkedFile(path, rows));
    IDOf(m_Folder.Join("elsewhere"), 1); // some ID handed out before
    const int32_t highestBefore = Manager().GetRemapper().GetHighestInstanceID();
    const size_t mappedBefore = Manager().GetRemapper().GetMappedCount();

    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    for (const LinkedRow& row : rows)
        localIDs.push_back(row.localID);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    // The arguments ask for 3 objects with preallocation; a result of 0 is success.
    ASSERT_EQ(Manager().LoadFileCompletely(path.c_str(), localIDs, instanceIDs, 3, true, nullptr), 0);

    // The range starts 2 above the highest ID so far, and each local ID adds twice its value. With
    // a highest ID of 10, first is 12 and local IDs 1, 3 and 7 become 14, 18 and 26.
    const int32_t first = highestBefore + 2;
    ASSERT_EQ(instanceIDs.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ(instanceIDs[i], first + 2 * rows[i].localID);
        LinkedSample* object = Pending(instanceIDs[i]);
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->IsPersistent());
        StreamLocalID pair;
        EXPECT_FALSE(Manager().InstanceIDToFileLocalID(instanceIDs[i], pair)) << "the range was cleared";
    }
    EXPECT_EQ(Pending(instanceIDs[0])->m_Target.GetInstanceID(), instanceIDs[1]) << "references inside the file";
    // The load adds no lasting mappings, yet the highest ID moves past the whole range, up to
    // local ID 7, so later IDs cannot fall inside it.
    EXPECT_EQ(Manager().GetRemapper().GetMappedCount(), mappedBefore);
    EXPECT_EQ(Manager().GetRemapper().GetHighestInstanceID(), first + 2 * 7);
    // Both streams must be back at -1, or later ID lookups would still be treated as part of this
    // load.
    EXPECT_EQ(Manager().GetRemapper().GetPreallocatedStream(), -1);
    EXPECT_EQ(Manager().GetActiveReadStream(), -1);
    Manager().IntegrateAllPending();
    EXPECT_NE(Live(instanceIDs[2]), nullptr);
}

// Local IDs that are negative or too wide would compute to IDs that clash or overflow. They must
// get ordinary mapped IDs instead, while 1 and 2 in the same file are still computed.
TEST_F(ObjectLoadingTest, APreallocatedLoadGivesLocalIDsOutsideItsRangeMappedIDs)
{
    // An object loaded before, whose ID the computed range would hit for a negative local ID.
    const std::string other = Chain("other.assets", 1);
    LinkedSample* before = dynamic_cast<LinkedSample*>(Manager().LoadObject(IDOf(other, 1)));
    ASSERT_NE(before, nullptr);
    const int32_t first = Manager().GetRemapper().GetHighestInstanceID() + 2;
    // Solves first + 2 x localID = the live object's ID. With first 12 and a live ID of 10 this is
    // -1, and 12 - 2 = 10.
    const int64_t onLive = -(static_cast<int64_t>(first) - before->GetInstanceID()) / 2;
    // Chosen so that the formula would give -2: with first 12 this is -7, and 12 - 14 = -2.
    const int64_t onDeletedKey = -(static_cast<int64_t>(first) + 2) / 2;
    // Twice this value is 2^32 + 2, whose low 32 bits are 2, the same offset as for local ID 1.
    const int64_t wide = (int64_t(1) << 31) + 1; // 2 x wide wraps onto local ID 1's computed ID
    // Rows are in ascending local ID order with the three out-of-range ones first; the checks
    // below rely on that when they use i < 3. Row 1 refers to an object the file does not contain,
    // row 2 to one with a mapped ID.
    std::vector<LinkedRow> rows = {{INT64_MIN, 10, 0, 1}, {onDeletedKey, 11, 0, 1}, {onLive, 12, 0, 0},
                                   {1, 13, 0, wide}, {2, 14, 0, onLive}};
    const std::string path = m_Folder.Join("level2");
    ASSERT_TRUE(WriteLinkedFile(path, rows));
    LinkedSample::s_ResolveTargetWhileReading = true;

    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    for (const LinkedRow& row : rows)
        localIDs.push_back(row.localID);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    LogCapture log;
    ASSERT_EQ(Manager().LoadFileCompletely(path.c_str(), localIDs, instanceIDs, 5, true, nullptr), 0);
    EXPECT_TRUE(log.Entries().empty()) << log.Console();
    ASSERT_EQ(instanceIDs.size(), rows.size());
    EXPECT_EQ(instanceIDs[3], first + 2) << "local ID 1 inside the range is computed";
    EXPECT_EQ(instanceIDs[4], first + 4);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_GT(instanceIDs[i], 0) << i;
        EXPECT_NE(instanceIDs[i], before->GetInstanceID()) << i;
        LinkedSample* object = Pending(instanceIDs[i]);
        ASSERT_NE(object, nullptr) << i;
        EXPECT_EQ(object->m_Number, rows[i].number);
        // Outside the range an object keeps a mapped ID, which maps back: it stays persistent.
        StreamLocalID pair;
        const bool mapped = i < 3;
        EXPECT_EQ(Manager().InstanceIDToFileLocalID(instanceIDs[i], pair), mapped) << i;
        EXPECT_EQ(object->IsPersistent(), mapped) << i;
    }
    // References cross between the two kinds of ID in both directions: here a mapped object points
    // to a computed one, and further down object 2 points to a mapped one.
    EXPECT_EQ(Pending(instanceIDs[0])->m_Target.GetInstanceID(), instanceIDs[3]);
    // Had the path ID been cut to 32 bits, object 1 would have resolved its reference to itself.
    EXPECT_EQ(Pending(instanceIDs[3])->resolvedTarget, nullptr) << "path ID 2^31 + 1 is not local ID 1";
    EXPECT_NE(Pending(instanceIDs[3])->m_Target.GetInstanceID(), instanceIDs[3]);
    EXPECT_EQ(Pending(instanceIDs[4])->resolvedTarget, Pending(instanceIDs[2]));

    // The return value is the number of objects integrated, here all five.
    EXPECT_EQ(Manager().IntegrateAllPending(), rows.size());
    // The object loaded earlier keeps its ID and its data, so no row was read over it.
    EXPECT_EQ(Live(before->GetInstanceID()), before);
    EXPECT_EQ(before->m_Number, 101);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        ASSERT_NE(Live(instanceIDs[i]), nullptr) << i;
        EXPECT_EQ(Live(instanceIDs[i])->awakeCount, 1) << i;
    }
}

// A count of -1 makes the load fill localIDs itself with what the file contains. Without
// preallocation the IDs are mapped, so the objects are persistent.
TEST_F(ObjectLoadingTest, AWholeFileLoadWithCountMinusOneListsAndReadsEveryObject)
{
    const std::string path = Chain("ten.assets", 10);
    float fraction = -1;
    LoadProgress progress;
    progress.progress = &fraction;
    // The load adds its own 10 objects to the 5 already expected, giving 15. After 10 steps at
    // scale 0.5 the fraction is 10 x 0.5 / 15, about 0.33.
    progress.totalCount = 5;
    progress.scale = 0.5f;
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    ASSERT_EQ(Manager().LoadFileCompletely(path.c_str(), localIDs, instanceIDs, -1, false, &progress), 0);
    EXPECT_EQ(progress.totalCount, 15.0f);
    EXPECT_EQ(progress.doneCount, 10.0f);
    EXPECT_FLOAT_EQ(fraction, 10.0f * 0.5f / 15.0f);
    ASSERT_EQ(localIDs.size(), 10u);
    ASSERT_EQ(instanceIDs.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(instanceIDs[i], IDOf(path, localIDs[i]));
        ASSERT_NE(Pending(instanceIDs[i]), nullptr);
        EXPECT_TRUE(Pending(instanceIDs[i])->IsPersistent());
    }
    EXPECT_EQ(Manager().GetPendingCount(), 10u);
    // A file that does not exist gives 1 instead of 0.
    EXPECT_EQ(Manager().LoadFileCompletely(m_Folder.Join("absent").c_str(), localIDs, instanceIDs, -1, false, &progress), 1);
}

// Neither a live object nor a pending one may be read again, as that would overwrite changes made
// since the first read.
TEST_F(ObjectLoadingTest, IDsAlreadyLiveOrPendingAreSkipped)
{
    const std::string path = Chain("skip.assets", 3);
    const int ids[] = {IDOf(path, 1), IDOf(path, 2), IDOf(path, 3)};
    LinkedSample* live = dynamic_cast<LinkedSample*>(Manager().LoadObject(ids[0]));
    ASSERT_NE(live, nullptr);
    // The file holds 101 for this object and 102 for the pending one, so 999 and 998 survive only
    // if neither is read again.
    live->m_Number = 999;
    Manager().LoadObjectsThreaded(&ids[1], 1, nullptr);
    LinkedSample* pending = Pending(ids[1]);
    ASSERT_NE(pending, nullptr);
    pending->m_Number = 998;

    std::vector<Object*> read;
    LoadProgress progress;
    progress.totalCount = 3;
    progress.AddCallback([](Object* object, void* user) { static_cast<std::vector<Object*>*>(user)->push_back(object); },
                         &read);
    Manager().LoadObjectsThreaded(ids, 3, &progress);
    // The callback reports only the object read by this call, although all three IDs count as
    // steps.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0], Manager().FindPendingObject(ids[2]));
    EXPECT_EQ(progress.doneCount, 3.0f) << "skipped IDs still count as progress";
    EXPECT_EQ(live->m_Number, 999);
    EXPECT_EQ(pending->m_Number, 998);

    // The same for a whole-file load without preallocation.
    dynamic_array<int64_t> localIDs(kMemTempAlloc);
    dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
    ASSERT_EQ(Manager().LoadFileCompletely(path.c_str(), localIDs, instanceIDs, -1, false, nullptr), 0);
    // A whole-file load reports 0 for each skipped object. All three are skipped: object 1 is
    // live, and 2 and 3 are still pending.
    EXPECT_EQ(std::vector<int32_t>(instanceIDs.begin(), instanceIDs.end()), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(live->m_Number, 999);
    EXPECT_EQ(pending->m_Number, 998);
    EXPECT_EQ(Manager().GetPendingCount(), 2u);
}

// A step adds 1 to the done count, stops at the total, and reports done x scale / total. A total
// of 0 reports 1, which avoids a division by zero. For the last row that is 2 x 0.5 / 8 = 0.125.
TEST_F(ObjectLoadingTest, ProgressStepsStopAtTheTotalAndNothingToLoadCountsAsDone)
{
    struct Row
    {
        float total;
        float done;
        float scale;
        float expectedDone;
        float expectedFraction;
    };
    const Row rows[] = {
        {0, 0, 1, 0, 1},         // nothing to load
        {0, 0, 0.25f, 0, 1},     // the scale does not apply to an empty load
        {4, 1, 1, 2, 0.5f},
        {4, 4, 0.5f, 4, 0.5f},   // never past the total
        {8, 1, 0.5f, 2, 0.125f},
    };
    for (const Row& row : rows)
    {
        float fraction = -1;
        LoadProgress progress;
        progress.progress = &fraction;
        progress.totalCount = row.total;
        progress.doneCount = row.done;
        progress.scale = row.scale;
        progress.Step();
        EXPECT_EQ(progress.doneCount, row.expectedDone) << row.total << " " << row.done;
        EXPECT_FLOAT_EQ(fraction, row.expectedFraction) << row.total << " " << row.done;
    }
    LoadProgress silent;
    silent.Step(); // no progress pointer: only the count moves
    EXPECT_EQ(silent.doneCount, 0.0f);
}

// A reload reads the file into the existing object, so pointers to it stay valid, and then runs
// both awake steps a second time.
TEST_F(ObjectLoadingTest, ReloadFromDiskReadsTheSameObjectAgain)
{
    const std::string path = Chain("reload.assets", 2);
    LinkedSample* object = dynamic_cast<LinkedSample*>(Manager().LoadObject(IDOf(path, 1)));
    ASSERT_NE(object, nullptr);
    // A value the file does not hold, so that 101 afterwards can only come from the second read.
    object->m_Number = -5;
    // Switched on only after the first load. Object 2 is thus not in memory yet, and it is the
    // reload that makes its placeholder and integrates it.
    LinkedSample::s_ResolveTargetWhileReading = true;
    LogCapture log;
    EXPECT_TRUE(Manager().ReloadFromDisk(*object));
    EXPECT_EQ(object->m_Number, 101);
    EXPECT_EQ(object->awakeCount, 2);
    EXPECT_EQ(object->lastAwakeMode, 3);
    EXPECT_EQ(object->threadedAwakeCount.load(), 2);
    EXPECT_NE(Live(IDOf(path, 2)), nullptr) << "a placeholder met by the re-read is integrated";
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
    EXPECT_TRUE(log.Entries().empty()) << log.Console();

    // The file no longer lists the object.
    ASSERT_TRUE(WriteLinkedFile(path, {{5, 5, 0, 0}}));
    // Lets go of the stream opened for the old contents, so that the next reload sees the
    // rewritten file, which lists only local ID 5.
    Manager().UnloadUnusedStreams();
    EXPECT_FALSE(Manager().ReloadFromDisk(*object));
    EXPECT_EQ(log.Count("Trying to reload asset but can't find object on disk"), 1);
    EXPECT_EQ(log.Entries().back().instanceID, object->GetInstanceID());

    // This object was created in memory and belongs to no file, so the reload is refused with a
    // different message from the one for a missing entry.
    LinkedSample* runtime = static_cast<LinkedSample*>(CreateObjectOfClass(LinkedSample::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_FALSE(Manager().ReloadFromDisk(*runtime));
    EXPECT_EQ(log.Count("Trying to reload asset from disk that is not stored on disk"), 1);
    EXPECT_EQ(log.Entries().back().instanceID, runtime->GetInstanceID());
}

// The type tree and the bytes come from a real sample, so the class ID is the only thing that can
// make this load fail.
TEST_F(ObjectLoadingTest, AClassThatCannotBeCreatedIsReportedAndSkipped)
{
    constexpr int32_t kUnregisteredClassID = 296;
    RegisterLinkedSampleClass();
    SerializedFileWriter writer;
    LinkedSample sample(kMemDefault, kCreateObjectFromNonMainThread);
    TypeTree tree;
    BuildTypeTreeOfObject(sample, tree, 0);
    writer.AddType(kUnregisteredClassID, tree);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(sample, bytes, 0);
    writer.AddObjectBytes(1, kUnregisteredClassID, kUnregisteredClassID, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const std::string path = m_Folder.Join("unknown.assets");
    ASSERT_TRUE(writer.WriteToFile(path));

    LogCapture log;
    // The failed object must leave no pending entry behind, or later integrations would meet it
    // again.
    EXPECT_EQ(Manager().LoadObject(IDOf(path, 1)), nullptr);
    EXPECT_EQ(log.Count("Could not produce class with ID 296"), 1);
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
}

// Loading object 1 also works through waiting placeholders. One that can no longer be read has to
// be removed, as a loop that runs until nothing is pending would otherwise not end.
TEST_F(ObjectLoadingTest, APlaceholderItsFileNoLongerOffersIsDroppedInsteadOfReadForever)
{
    const std::string path = Chain("dropped.assets", 2);
    const int ids[] = {IDOf(path, 1), IDOf(path, 2)};
    // Makes the placeholder without reading its data.
    ASSERT_NE(Manager().ReadObjectThreaded(ids[1]), nullptr);
    // Forgotten while only a placeholder: its file no longer offers it.
    Manager().MakeObjectUnpersistent(ids[1], 1);
    ASSERT_NE(Manager().LoadObject(ids[0]), nullptr);
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
    EXPECT_EQ(FindInstanceIDInMap(ids[1]), nullptr);
    EXPECT_NE(Live(ids[0]), nullptr);
}

// Integration may run while a read is in progress. It must pass over the unfinished entry, which
// would otherwise awake with half-read data.
TEST_F(ObjectLoadingTest, AnEntryStillBeingReadIsNotIntegrated)
{
    const std::string path = Chain("inflight.assets", 1);
    const int id = IDOf(path, 1);
    static int awakesSeenDuringRead;
    // No awake count is negative, so the 0 expected later also proves that the hook ran.
    awakesSeenDuringRead = -1;
    LinkedSample::s_DuringRead = [](LinkedSample& object) {
        // Integration while this object's read is under way (the main thread between frames).
        GetPersistentManager().IntegrateAllPending();
        awakesSeenDuringRead = object.awakeCount;
    };
    Manager().LoadObjectsThreaded(&id, 1, nullptr);
    LinkedSample::s_DuringRead = nullptr;
    EXPECT_EQ(awakesSeenDuringRead, 0);
    EXPECT_EQ(FindInstanceIDInMap(id), nullptr);
    // The entry outlived the integration attempted during its read and is ready now, so the next
    // call integrates it and awakes it once.
    ASSERT_NE(Manager().FindReadyPendingObject(id), nullptr);
    Manager().IntegrateAllPending();
    ASSERT_NE(Live(id), nullptr);
    EXPECT_EQ(Live(id)->awakeCount, 1);
    EXPECT_EQ(Live(id)->threadedAwakeCount.load(), 1);
}

struct BoundScript
{
    int behaviour;
    int script;
    Object* scriptObject;
};
// At namespace scope because the binder is a class local to the test function, and such a class
// cannot use the function's automatic variables.
std::vector<BoundScript> gBoundScripts;

// Binding passes on the script's instance ID in any case, but the script object only if it is
// already in memory. Loading a behaviour must not load its script as a side effect.
TEST_F(ObjectLoadingTest, ABehaviourIsBoundToItsScriptOnlyWhenTheScriptIsInMemory)
{
    // Behaviours 1 and 2 use script type 0 (the object at local ID 50), behaviour 3 type 1 (none).
    RegisterLinkedSampleClass();
    SerializedFileWriter writer;
    ScriptedSample behaviour(kMemDefault, kCreateObjectFromNonMainThread);
    LinkedSample script(kMemDefault, kCreateObjectFromNonMainThread);
    // The order of these calls gives the indices 0 and 1 that AddObject takes as its last argument
    // below.
    writer.AddScriptType(0, 50);
    writer.AddScriptType(0, 0);
    writer.AddObject(1, behaviour, 0);
    writer.AddObject(2, behaviour, 0);
    writer.AddObject(3, behaviour, 1);
    writer.AddObject(50, script);
    const std::string path = m_Folder.Join("scripts.assets");
    ASSERT_TRUE(writer.WriteToFile(path));
    gBoundScripts.clear();
    struct RecordingBinder final : ILoadedBehaviourScriptBinder
    {
        void BindLoadedBehaviourScript(Object& object, int scriptInstanceID, Object* scriptObject) override
        {
            gBoundScripts.push_back(BoundScript{object.GetInstanceID(), scriptInstanceID, scriptObject});
        }
    };
    // Static because the fixture unregisters the binder in TearDown, after the test body's local
    // variables are gone.
    static RecordingBinder binder;
    SetILoadedBehaviourScriptBinder(&binder);

    ASSERT_NE(Manager().LoadObject(IDOf(path, 1)), nullptr);
    ASSERT_EQ(gBoundScripts.size(), 1u);
    EXPECT_EQ(gBoundScripts[0].behaviour, IDOf(path, 1));
    EXPECT_EQ(gBoundScripts[0].script, IDOf(path, 50)) << "the script reference";
    EXPECT_EQ(gBoundScripts[0].scriptObject, nullptr) << "not in memory: bound to no class, and not loaded";
    EXPECT_EQ(FindInstanceIDInMap(IDOf(path, 50)), nullptr);

    // The script is loaded before behaviour 2, so this time the binder receives the object itself
    // and not null.
    Object* loadedScript = Manager().LoadObject(IDOf(path, 50));
    ASSERT_NE(Manager().LoadObject(IDOf(path, 2)), nullptr);
    ASSERT_EQ(gBoundScripts.size(), 2u);
    EXPECT_EQ(gBoundScripts[1].scriptObject, loadedScript);

    ASSERT_NE(Manager().LoadObject(IDOf(path, 3)), nullptr);
    EXPECT_EQ(gBoundScripts.size(), 2u) << "a script entry of local ID 0 binds nothing";
}

TEST_F(ObjectLoadingTest, PendingIDsMoveToAnAwakeQueueOnlyWhenAsked)
{
    const std::string path = Chain("scene.assets", 3);
    const int ids[] = {IDOf(path, 1), IDOf(path, 2), IDOf(path, 3)};
    Manager().LoadObjectsThreaded(ids, 3, nullptr);
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    // The IDs are out of order and 12345 is not pending. It is passed over, so the queue gets two
    // entries and object 2 stays behind.
    const int32_t chosen[] = {ids[2], ids[0], 12345};
    Manager().MovePendingIDsToAwakeQueue(chosen, 3, queue);
    EXPECT_EQ(queue.GetCount(), 2u);
    EXPECT_EQ(Manager().GetPendingCount(), 1u);
    EXPECT_NE(Manager().FindPendingObject(ids[1]), nullptr);
    // Moved objects have left the pending list, so registering them comes first; lookups by ID can
    // then find them while they awake.
    queue.RegisterObjectsInInstanceIDMap();
    queue.AwakeAllSortedByID(true);
    // The queue was filled in the order 3, 1, but awakes run by ascending ID: 1, then 3.
    EXPECT_EQ(LinkedSampleAwakeOrder(), (std::vector<int>{ids[0], ids[2]}));
    Manager().IntegratePendingUntilEmpty();
    EXPECT_NE(Live(ids[1]), nullptr);
}
} // namespace
