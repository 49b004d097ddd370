/*
 * Follows instance IDs from the counter that hands them out, through the map from ID to object, to
 * the resolving calls that fall back on a persistent manager. Run-time objects get negative IDs
 * counting down, and stored objects get positive ones from a FakePersistentManager, which installs
 * itself while it is in scope. Map and counter are shared by the whole process, so the tests
 * mostly compare differences between IDs and remove what they insert. The last tests put the map
 * under load, with lock-free readers beside writers and with walks over the live objects after
 * erasures and changes of size.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Tests/FakePersistentManager.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
class InstanceIDTest : public testing::Test
{
protected:
    // Passing 0 draws a fresh run-time ID and the default mode registers the object. The test owns
    // the result and has to destroy it.
    Object* Create(int classID) { return CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault); }
};
} // namespace

// Creating objects here could not show this, because tests that ran earlier in the process may
// already have moved the counter. With a step of two, a first ID of -12 means the counter started
// at -10.
TEST_F(InstanceIDTest, FirstRunTimeObjectsOfTheProcessGetMinus12ThenMinus14)
{
    EXPECT_EQ(FirstRuntimeInstanceIDOfProcess(), -12);
    EXPECT_EQ(SecondRuntimeInstanceIDOfProcess(), -14);
}

TEST_F(InstanceIDTest, RunTimeIDsAreEvenAndDecreaseByTwo)
{
    Object* first = Create(1);
    Object* second = Create(4);
    EXPECT_EQ(second->GetInstanceID(), first->GetInstanceID() - 2);
    EXPECT_EQ(first->GetInstanceID() % 2, 0);
    // Kept as a number, because the object cannot be asked once it is destroyed.
    const int secondID = second->GetInstanceID();
    DestroyObject(first);
    DestroyObject(second);
    // IDs are never reused: the counter only decreases.
    Object* third = Create(1);
    EXPECT_EQ(third->GetInstanceID(), secondID - 2);
    DestroyObject(third);
}

TEST_F(InstanceIDTest, MapIsPresizedAndKeepsTheEarlierEntryOnDuplicateInsert)
{
    // 131072 is 2 to the power of 17. It is also the size that the map returns to after the mass
    // erasures in the tests below.
    EXPECT_EQ(GetInstanceIDMapBucketCount(), 131072u);
    Object* a = Create(1);
    Object* b = Create(1);
    {
        InstanceIDMapLock lock;
        // Offers b under the ID that a already holds. The insert must be ignored, since replacing
        // the entry would make references to a resolve to b.
        InsertIntoInstanceIDMapUnlocked(a->GetInstanceID(), b);
    }
    EXPECT_EQ(FindInstanceIDInMap(a->GetInstanceID()), a);
    DestroyObject(a);
    DestroyObject(b);
}

TEST_F(InstanceIDTest, ReservedKeysAndZeroNeverNameAnObject)
{
    Object* object = Create(1);
    {
        // The inserts must be dropped silently. Real run-time IDs start at -12 and stored ones at
        // 2, so none of these three keys can belong to an object.
        InstanceIDMapLock lock;
        InsertIntoInstanceIDMapUnlocked(-1, object);
        InsertIntoInstanceIDMapUnlocked(-2, object);
        InsertIntoInstanceIDMapUnlocked(0, object);
    }
    EXPECT_EQ(FindInstanceIDInMap(-1), nullptr);
    EXPECT_EQ(FindInstanceIDInMap(-2), nullptr);
    EXPECT_EQ(FindInstanceIDInMap(0), nullptr);
    DestroyObject(object);
}

TEST_F(InstanceIDTest, ResolveOfZeroTouchesNeitherMapNorPersistentManager)
{
    FakePersistentManager persistent;
    // A default PPtr holds ID 0, so both calls ask the same question, once through the typed
    // reference and once directly.
    EXPECT_EQ(PPtr<Object>().Resolve(), nullptr);
    EXPECT_EQ(ResolveInstanceIDToObject(0), nullptr);
    EXPECT_EQ(persistent.loadCalls, 0);
}

TEST_F(InstanceIDTest, ResolveOfDestroyedRunTimeIDIsNullWithoutLoading)
{
    FakePersistentManager persistent;
    Object* object = Create(1);
    const int instanceID = object->GetInstanceID();
    PPtr<Object> reference(instanceID);
    EXPECT_EQ(reference.Resolve(), object);
    DestroyObject(object);
    // The reference holds an ID and looks it up each time, so it answers null after the
    // destruction instead of a stale pointer. A negative ID has no stored object behind it, so a
    // miss in the map must not turn into a load.
    EXPECT_EQ(reference.Resolve(), nullptr);
    EXPECT_EQ(LoadPersistentObject(-4), nullptr);
    EXPECT_EQ(persistent.loadCalls, 0);
}

TEST_F(InstanceIDTest, ResolveOfPositiveIDLoadsItThroughThePersistentManager)
{
    FakePersistentManager persistent;
    // Stores local ID 7 as class 4 in the file. The fake is new, so the next call hands out its
    // first ID, 2.
    persistent.AddStoredObject("level0", 7, 4);
    const int instanceID = persistent.InstanceIDFromPathAndLocalID("level0", 7);
    EXPECT_GT(instanceID, 0);

    PPtr<Transform> reference(instanceID);
    Transform* loaded = reference.Resolve();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(persistent.loadCalls, 1);
    EXPECT_TRUE(loaded->IsPersistent());
    EXPECT_EQ(loaded->GetInstanceID(), instanceID);
    // A second resolve is a map hit.
    EXPECT_EQ(reference.Resolve(), loaded);
    EXPECT_EQ(persistent.loadCalls, 1);

    // The typed cast goes through the derived-from matrix.
    EXPECT_EQ(PPtr<Component>(instanceID).Resolve(), loaded);
    // The object is live, but class 4 does not derive from 1, so the typed resolve answers null.
    // For 224 the relation runs the other way: a RectTransform is a Transform, but this plain
    // Transform is not a RectTransform.
    EXPECT_EQ(PPtr<GameObject>(instanceID).Resolve(), nullptr);
    EXPECT_EQ(PPtr<RectTransform>(instanceID).Resolve(), nullptr);

    // A persistent object is forgotten by the persistent manager before it is destroyed.
    DestroyObject(loaded);
    ASSERT_EQ(persistent.unpersistentCalls.size(), 1u);
    // The manager is told exactly once, with the object's ID and mode 1.
    EXPECT_EQ(persistent.unpersistentCalls[0], std::make_pair(instanceID, 1));
}

TEST_F(InstanceIDTest, IDsUnknownToThePersistentManagerResolveToNull)
{
    FakePersistentManager persistent;
    EXPECT_EQ(ResolveInstanceIDToObject(424242), nullptr);
    // A positive ID missing from the map is always worth one request to the manager, and the null
    // it answers is passed on.
    EXPECT_EQ(persistent.loadCalls, 1);
    // Without an installed manager a positive ID must still resolve to null rather than be called
    // through a null pointer.
    SetIPersistentManager(nullptr);
    EXPECT_EQ(ResolveInstanceIDToObject(424242), nullptr);
    SetIPersistentManager(&persistent);
}

TEST_F(InstanceIDTest, LoadingThreadAndNeverReadLookupsUseTheirPersistentManagerPaths)
{
    FakePersistentManager persistent;
    Object* live = Create(1);
    // With true the request goes to ReadObjectThreaded even though the object is in the map; with
    // false the map answers and the count stays at 1.
    EXPECT_EQ(ResolveInstanceID(live->GetInstanceID(), true), live);
    EXPECT_EQ(persistent.readThreadedCalls, 1);
    EXPECT_EQ(ResolveInstanceID(live->GetInstanceID(), false), live);
    EXPECT_EQ(persistent.readThreadedCalls, 1);

    // Created in the mode that leaves it out of the map, so it stands for an object that is loaded
    // but not yet integrated.
    Object* pending = CreateObjectOfClass(1, 888002, kMemBaseObject, kCreateObjectFromNonMainThread);
    persistent.pendingObject = pending;
    EXPECT_EQ(FindOrLoadObject(888002, kFindOrLoadNeverRead), pending);
    EXPECT_EQ(FindOrLoadObject(live->GetInstanceID(), kFindOrLoadNeverRead), live);
    // Two lookups but only one pending call: the map is asked first, so the live object never
    // reaches the pending path, while 888002 misses the map and does.
    EXPECT_EQ(persistent.pendingCalls, 1);
    EXPECT_EQ(FindOrLoadObject(888004, kFindOrLoadNeverRead), nullptr);
    EXPECT_EQ(persistent.loadCalls, 0);

    DestroyObject(live);
    // DestroyObject is for registered objects; this one has no entry in the map to remove.
    DeleteUnregisteredObject(pending); // never registered
}

TEST_F(InstanceIDTest, LoadabilityAndFileIdentifiers)
{
    FakePersistentManager persistent;
    persistent.AddStoredObject("sharedassets0", 3, 28);
    persistent.AddStoredObject("sharedassets0", 4, 27); // abstract Texture
    const int texture2D = persistent.InstanceIDFromPathAndLocalID("sharedassets0", 3);
    const int abstractTexture = persistent.InstanceIDFromPathAndLocalID("sharedassets0", 4);
    Object* live = Create(1);
    EXPECT_TRUE(IsInstanceIDLoadable(live->GetInstanceID()));
    EXPECT_TRUE(IsInstanceIDLoadable(texture2D));
    // The object is stored and has an ID, but its class is abstract and cannot be created, so a
    // load could not succeed.
    EXPECT_FALSE(IsInstanceIDLoadable(abstractTexture));
    EXPECT_FALSE(IsInstanceIDLoadable(0));

    FileIdentifier identifier;
    MapInstanceIDToFileIdentifier(texture2D, identifier);
    EXPECT_EQ(identifier.pathID, 3);
    // The identifier still holds path ID 3 from the call before, so this also shows that ID 0
    // clears old contents.
    MapInstanceIDToFileIdentifier(0, identifier);
    EXPECT_EQ(identifier.fileID, 0);
    EXPECT_EQ(identifier.pathID, 0);

    persistent.readingFile = "sharedassets0";
    // Starts at a value that neither call may answer, so a call that left the output untouched
    // would be noticed.
    int instanceID = -1;
    MapFileIdentifierToInstanceID(FileIdentifier{0, 3}, instanceID);
    EXPECT_EQ(instanceID, texture2D);
    MapFileIdentifierToInstanceID(FileIdentifier{0, 0}, instanceID);
    EXPECT_EQ(instanceID, 0);
    DestroyObject(live);
}

TEST_F(InstanceIDTest, ClearLoadedInstanceIDsZeroesOnlyLiveIDs)
{
    Object* live = Create(1);
    // 12345 is odd and so matches none of the even IDs handed out here; it stands for a reference
    // whose object is not loaded.
    int ids[] = {live->GetInstanceID(), 12345};
    ClearLoadedInstanceIDs(ids, 2);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 12345);
    DestroyObject(live);
}

TEST_F(InstanceIDTest, CollectLiveObjectsOfClassSortsByInstanceIDNegativeFirst)
{
    FakePersistentManager persistent;
    persistent.AddStoredObject("level1", 1, 4);
    // The creation order gives the transform the highest of three run-time IDs and the
    // RectTransform the lowest, for example -20, -22 and -24. The stored object has ID 2, so
    // sorting yields RectTransform, transform, stored object.
    Object* transform = Create(4);
    Object* gameObject = Create(1);
    Object* rectTransform = Create(224);
    Object* stored = ResolveInstanceIDToObject(persistent.InstanceIDFromPathAndLocalID("level1", 1));
    ASSERT_NE(stored, nullptr);

    dynamic_array<Object*> components(kMemTempAlloc);
    CollectLiveObjectsOfClass(2, components, true);
    // The game object is left out because class 1 does not derive from class 2.
    ASSERT_EQ(components.size(), 3u);
    EXPECT_EQ(components[0], rectTransform);
    EXPECT_EQ(components[1], transform);
    EXPECT_EQ(components[2], stored);

    dynamic_array<int> ids(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(4, ids, true);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));

    for (Object* object : {transform, gameObject, rectTransform, stored})
        DestroyObject(object);
    dynamic_array<Object*> none(kMemTempAlloc);
    // Expects no component at all, so it also depends on earlier tests having destroyed theirs.
    CollectLiveObjectsOfClass(2, none, false);
    EXPECT_TRUE(none.empty());
}

TEST_F(InstanceIDTest, RaisingTheRangesAfterGlobalManagersMovesBothCounters)
{
    FakePersistentManager persistent;
    EXPECT_EQ(persistent.InstanceIDFromPathAndLocalID("mainData", 1), 2);
    EXPECT_EQ(persistent.InstanceIDFromPathAndLocalID("mainData", 2), 4);
    const int counterBefore = PeekRuntimeInstanceIDCounter();
    persistent.ReserveInstanceIDRanges();
    // The counter stood at 4, was raised to 10000 and then advanced by two. IDs already handed
    // out, 2 and 4, stay valid.
    EXPECT_EQ(persistent.InstanceIDFromPathAndLocalID("level0", 1), 10002);
    Object* object = Create(1);
    // The outcome depends on what ran before in the process. A counter still above the reserved
    // value jumps and the next ID is -10002; one that is already at or below it just continues
    // downwards.
    if (counterBefore > kReservedLoadedRuntimeInstanceID)
    {
        EXPECT_EQ(object->GetInstanceID(), -10002);
    }
    else
    {
        EXPECT_EQ(object->GetInstanceID(), counterBefore - 2);
    }
    DestroyObject(object);
    // Reserving again does not move a counter that is already below -10000.
    const int counterAfter = PeekRuntimeInstanceIDCounter();
    ReserveLoadedInstanceIDRange();
    EXPECT_EQ(PeekRuntimeInstanceIDCounter(), counterAfter);
}

// Lookups take no lock while other threads register and destroy objects; an object that stays
// registered is found by every one of them.
TEST(InstanceIDMapThreadTest, LookupsStaySoundWhileOtherThreadsGrowTheMap)
{
    // Stays registered for the whole test. Its ID is negative, so a lookup that misses it in the
    // map answers null and is counted instead of being repaired by a load.
    Object* anchor = CreateObjectOfClass(1, 0, kMemBaseObject, kCreateObjectDefault);
    const int anchorID = anchor->GetInstanceID();
    std::atomic<bool> stop{false};
    std::atomic<int> misses{0};

    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t)
    {
        writers.emplace_back([] {
            std::vector<Object*> objects;
            for (int round = 0; round < 4; ++round)
            {
                // Keeps 3000 objects alive per thread before destroying them, so the three writers
                // can fill the map with up to 9000 entries and drain it again in each round.
                for (int i = 0; i < 3000; ++i)
                    objects.push_back(CreateObjectOfClass(18, 0, kMemBaseObject, kCreateObjectDefault));
                for (Object* object : objects)
                    DestroyObject(object);
                objects.clear();
            }
        });
    }
    std::thread reader([&] {
        while (!stop.load())
        {
            if (ResolveInstanceIDToObject(anchorID) != anchor)
                misses.fetch_add(1);
        }
    });
    for (std::thread& writer : writers)
        writer.join();
    // Set only after the writers have finished, so the reader covers all their work. The reader is
    // joined before the count is read and before the anchor is destroyed, since it uses both.
    stop.store(true);
    reader.join();
    EXPECT_EQ(misses.load(), 0);
    EXPECT_EQ(FindInstanceIDInMap(anchorID), anchor);
    DestroyObject(anchor);
}

namespace
{
// IDs far above anything the tests hand out; each names the same stand-in object.
constexpr int kBulkFirstID = 400000002;
// The last bulk ID is 400000002 + 2 * 199999 = 400400000, well inside the range of int. All of
// them are even, like real IDs.
constexpr int kBulkCount = 200000;

int BulkID(int i) { return kBulkFirstID + 2 * i; }
} // namespace

// Lock-free readers resolve a fixed set of objects while a writer grows the map through two
// rehashes, erases everything it added and makes the map shrink: every lookup still answers the
// right object, and the shrink stops at the start-up size.
TEST(InstanceIDMapConcurrentTest, LockFreeReadsStayExactThroughRehashesAndMassErase)
{
    std::vector<Object*> anchors;
    for (int i = 0; i < 64; ++i)
        anchors.push_back(CreateObjectOfClass(1, 0, kMemBaseObject, kCreateObjectDefault));
    // One object is entered under all bulk IDs, which fills the map without creating 200000
    // objects. It keeps its own run-time ID as well.
    Object* standIn = anchors.front();
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};

    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t)
    {
        readers.emplace_back([&, t] {
            size_t next = static_cast<size_t>(t);
            // Relaxed order is enough, because the flag publishes no data; the join below orders
            // the readers' results before they are read.
            while (!stop.load(std::memory_order_relaxed))
            {
                Object* anchor = anchors[next % anchors.size()];
                // Anchors are registered throughout, so anything but the exact object is an error,
                // even in the middle of a rehash.
                if (FindInstanceIDInMap(anchor->GetInstanceID()) != anchor)
                    wrong.fetch_add(1);
                Object* bulk = FindInstanceIDInMap(BulkID(static_cast<int>(next % kBulkCount)));
                if (bulk != nullptr && bulk != standIn)
                    wrong.fetch_add(1);
                ++next;
            }
        });
    }
    for (int i = 0; i < kBulkCount; ++i)
    {
        InstanceIDMapLock lock;
        InsertIntoInstanceIDMapUnlocked(BulkID(i), standIn);
    }
    // Four times the start-up size of 131072, that is, two doublings.
    EXPECT_GE(GetInstanceIDMapBucketCount(), 524288u);
    for (int i = 0; i < kBulkCount; ++i)
    {
        InstanceIDMapLock lock;
        EraseFromInstanceIDMapUnlocked(BulkID(i));
    }
    // The next insertion shrinks the map.
    Object* after = CreateObjectOfClass(1, 0, kMemBaseObject, kCreateObjectDefault);
    // Comes after the insertion above, so the readers are still running while the map shrinks.
    stop.store(true);
    for (std::thread& reader : readers)
        reader.join();

    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(GetInstanceIDMapBucketCount(), 131072u);
    EXPECT_EQ(FindInstanceIDInMap(BulkID(7)), nullptr);
    for (Object* anchor : anchors)
    {
        EXPECT_EQ(FindInstanceIDInMap(anchor->GetInstanceID()), anchor);
        DestroyObject(anchor);
    }
    DestroyObject(after);
}

namespace
{
// The bulk IDs a walk of the live objects reports, in ascending order.
std::vector<int> CollectedBulkIDs(int classID)
{
    dynamic_array<int> ids(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(classID, ids, true);
    std::vector<int> bulk;
    for (int id : ids)
        if (id >= kBulkFirstID)
            bulk.push_back(id);
    return bulk;
}
} // namespace

// The walk of the live objects skips groups of buckets it found empty: entries that come back
// into such a group, entries moved by a growth or a shrink and entries left after erasing their
// neighbours are all still reported, and nothing erased is.
TEST_F(InstanceIDTest, WalkingTheLiveObjectsFindsExactlyTheLiveEntriesThroughErasesAndRehashes)
{
    Object* standIn = Create(1);
    const int classID = standIn->GetClassID();
    // A model of what the map should hold, one flag per bulk index. The two lambdas below change
    // map and model together, so all bulk changes have to go through them.
    std::vector<bool> live(kBulkCount, false);
    auto insert = [&](int first, int end, int step) {
        InstanceIDMapLock lock;
        for (int i = first; i < end; i += step)
        {
            InsertIntoInstanceIDMapUnlocked(BulkID(i), standIn);
            live[i] = true;
        }
    };
    // Takes the half-open range from first to end in steps, under one lock. It may name IDs that
    // are not in the map; that has to be harmless, and later calls rely on it.
    auto erase = [&](int first, int end, int step) {
        InstanceIDMapLock lock;
        for (int i = first; i < end; i += step)
        {
            EraseFromInstanceIDMapUnlocked(BulkID(i));
            live[i] = false;
        }
    };
    auto expected = [&] {
        std::vector<int> ids;
        for (int i = 0; i < kBulkCount; ++i)
            if (live[i])
                ids.push_back(BulkID(i));
        return ids;
    };

    insert(0, 4000, 1);
    EXPECT_EQ(CollectedBulkIDs(classID), expected());
    erase(0, 4000, 1); // every group the walk saw is empty now
    EXPECT_EQ(CollectedBulkIDs(classID), expected());
    // Brings back the indices 0, 3, 6 and so on up to 3999, which makes 1334 entries.
    insert(0, 4000, 3); // back into the groups the walk left out
    EXPECT_EQ(CollectedBulkIDs(classID), expected());
    // Removes the even indices, most of which are absent already. The odd multiples of three
    // remain, 3, 9, 15 and so on, 667 entries next to freshly emptied buckets.
    erase(0, 4000, 2);
    EXPECT_EQ(CollectedBulkIDs(classID), expected());
    insert(4000, 80000, 1); // grows the map
    EXPECT_GT(GetInstanceIDMapBucketCount(), 131072u);
    EXPECT_EQ(CollectedBulkIDs(classID), expected());
    erase(0, 80000, 1);
    // Inserts the indices 10, 17 and 24 only. The erase before it left the size alone, so growth
    // and shrinking both happen on insertion.
    insert(10, 30, 7); // the first insertion after the mass erase shrinks the map
    EXPECT_EQ(GetInstanceIDMapBucketCount(), 131072u);
    EXPECT_EQ(CollectedBulkIDs(classID), expected());

    erase(0, kBulkCount, 1);
    EXPECT_TRUE(CollectedBulkIDs(classID).empty());
    DestroyObject(standIn);
}
