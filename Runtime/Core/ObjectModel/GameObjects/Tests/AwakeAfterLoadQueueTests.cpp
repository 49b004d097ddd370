/*
 * Checks how the awake queue sorts objects into buckets, in which order it checks and awakes them,
 * and how it registers them or hands managers to their slots. Probe classes write each call to a
 * shared log, and the tests compare that log, or the IDs left in a bucket, with the expected
 * sequence. The fixture registers the probes once for the suite and remembers the objects made
 * through it, so that its teardown can unparent and destroy them. The log is shared by all tests
 * and is therefore cleared around each one.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDefinition.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/Component.h"
#include "Runtime/Core/ObjectModel/GameObjects/Tests/SceneTestFixture.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"

namespace
{
// The vector is never freed, so it outlives static destruction and a late call from a probe still
// finds it.
std::vector<std::string>& EventLog()
{
    static std::vector<std::string>* log = new std::vector<std::string>();
    return *log;
}

// Records its consistency checks and awakes as "check:<label>" and "awake:<label>:<mode>".
template<class Base>
class QueueProbeBase : public Base
{
public:
    QueueProbeBase(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}

    // The override records the call and does not forward to the base class, so the log shows the
    // queue's own calls alone.
    void CheckConsistency() override { EventLog().push_back("check:" + label); }
    void AwakeAfterLoad(int awakeMode) override
    {
        EventLog().push_back(Format("awake:%s:%d", label.c_str(), awakeMode));
        if (onAwake)
            onAwake();
    }

    std::string label;
    // Runs after the awake has been logged, so the entry is there even when the callback changes
    // other objects. Empty unless a test sets it.
    std::function<void()> onAwake;
};

// An asset (bucket 1).
class AssetQueueProbe : public QueueProbeBase<NamedObject>
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(AssetQueueProbe, NamedObject, 313, false)
public:
    AssetQueueProbe(MemoryLabel label, ObjectCreationMode mode) : QueueProbeBase(label, mode) {}
};

// A game manager (bucket 0).
class ManagerQueueProbe : public QueueProbeBase<GlobalGameManager>
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(ManagerQueueProbe, GlobalGameManager, 315, false)
public:
    ManagerQueueProbe(MemoryLabel label, ObjectCreationMode mode) : QueueProbeBase(label, mode) {}
};

// A component (bucket 6).
class ComponentQueueProbe : public QueueProbeBase<Component>
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(ComponentQueueProbe, Component, 314, false)
public:
    ComponentQueueProbe(MemoryLabel label, ObjectCreationMode mode) : QueueProbeBase(label, mode) {}
};

class AwakeAfterLoadQueueTest : public SceneTest
{
protected:
    static void SetUpTestSuite()
    {
        SceneTest::SetUpTestSuite();
        RegisterObjectClass<AssetQueueProbe>();
        RegisterObjectClass<ComponentQueueProbe>();
        RegisterObjectClass<ManagerQueueProbe>();
        // Initialization follows the registrations so that it covers the probe classes together
        // with the engine's.
        InitializeAllClasses();
    }
    static void TearDownTestSuite()
    {
        // Back to exactly the engine's classes, for suites that count them.
        CleanupClassRegistry();
        InitializeAllClasses();
    }
    void SetUp() override
    {
        SceneTest::SetUp();
        EventLog().clear();
    }
    void TearDown() override
    {
        // Tests install execution orders that are local objects. One that stopped early would
        // leave a dangling pointer behind, so it is dropped here before anything else runs.
        SetIScriptExecutionOrder(nullptr);
        // Unparenting has to come before the destruction below: the stored Transform pointers are
        // still valid here, and no child keeps a father that is about to go.
        for (Transform* transform : m_Parented)
            transform->SetFatherInternal(nullptr);
        // Objects are looked up by ID because a test may have destroyed some of them itself; a
        // stored pointer would then be stale.
        for (int instanceID : m_Created)
            DestroyObject(FindInstanceIDInMap(instanceID));
        EventLog().clear();
        SceneTest::TearDown();
    }

    // The ID is read back from the object for the cleanup list, because a caller passing 0 does
    // not know which one it received.
    Object& Make(int classID, int instanceID = 0)
    {
        Object* object = CreateObjectOfClass(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
        EXPECT_NE(object, nullptr) << "class " << classID;
        m_Created.push_back(object->GetInstanceID());
        return *object;
    }
    template<class Probe>
    Probe& MakeProbe(const char* label, int instanceID = 0)
    {
        // The static cast holds because the object is created from the probe's own class ID.
        Probe& probe = static_cast<Probe&>(Make(Probe::kClassID, instanceID));
        probe.label = label;
        return probe;
    }
    // The parent is made first and is a plain Transform whatever `classID` is. Both objects are on
    // the cleanup list, and the child is also noted for unparenting.
    Transform& MakeChildTransform(int classID)
    {
        Transform& parent = static_cast<Transform&>(Make(Transform::kClassID));
        Transform& child = static_cast<Transform&>(Make(classID));
        child.SetFatherInternal(&parent);
        m_Parented.push_back(&child);
        return child;
    }

    // Compares addresses, not IDs, and answers -1 when no bucket holds the object, a value that
    // matches no expected bucket.
    static int BucketHolding(const AwakeAfterLoadQueue& queue, const Object& object)
    {
        for (int bucket = 0; bucket < AwakeAfterLoadQueue::kBucketCount; ++bucket)
        {
            for (const AwakeAfterLoadQueue::Item& item : queue.GetBucket(bucket))
            {
                if (item.object == &object)
                    return bucket;
            }
        }
        return -1;
    }
    // Reads the bucket as it is stored. The tests call it after an awake pass, which shows that
    // the pass leaves the bucket itself in sorted order.
    static std::vector<int> IDsOfBucket(const AwakeAfterLoadQueue& queue, int bucket)
    {
        std::vector<int> ids;
        for (const AwakeAfterLoadQueue::Item& item : queue.GetBucket(bucket))
            ids.push_back(item.instanceID);
        return ids;
    }

    // IDs of the objects TearDown destroys. Objects created without Make must be added by the
    // test.
    std::vector<int> m_Created;
    std::vector<Transform*> m_Parented;
};

struct BucketRow
{
    const char* what;
    int classID;
    // Whether the object is made as the child of a fresh Transform; rows that set it need a
    // Transform class.
    bool parented;
    int bucket;
};

TEST_F(AwakeAfterLoadQueueTest, ObjectsGoToTheBucketOfTheirClass)
{
    // The parent matters for class 4, which moves from bucket 7 to 6 when it has one, but not for
    // class 224, which stays in 3 both ways.
    const BucketRow rows[] = {
        {"RectTransform without parent, although a Transform", 224, false, 3},
        {"RectTransform with parent", 224, true, 3},
        {"root Transform", 4, false, 7},
        {"child Transform", 4, true, 6},
        {"MonoBehaviour", 114, false, 10},
        {"Canvas", 223, false, 2},
        {"Animator", 95, false, 8},
        {"GameObject", 1, false, 6},
        {"component", ComponentQueueProbe::kClassID, false, 6},
        {"game manager (TimeManager)", 5, false, 0},
        {"Mesh", 43, false, 1},
        {"Texture2D", 28, false, 1},
        {"other asset", AssetQueueProbe::kClassID, false, 1},
    };
    for (const BucketRow& row : rows)
    {
        // Each row gets its own queue, so the count is 1 and the item at index 0 belongs to this
        // row's object.
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        Object& object = row.parented ? MakeChildTransform(row.classID) : Make(row.classID);
        queue.Add(object);
        EXPECT_EQ(BucketHolding(queue, object), row.bucket) << row.what;
        ASSERT_EQ(queue.GetCount(), 1u);
        const AwakeAfterLoadQueue::Item& item = queue.GetBucket(row.bucket)[0];
        EXPECT_EQ(item.instanceID, object.GetInstanceID()) << row.what;
        EXPECT_EQ(item.classID, row.classID) << row.what;
    }
}

TEST_F(AwakeAfterLoadQueueTest, ClassesWithoutARegisteredClassKeepTheirRules)
{
    // Only the class ID is consulted for these, so any object stands in.
    const Object& any = Make(AssetQueueProbe::kClassID);
    // Each pair is a class ID and its expected bucket. Classes 50 and 54 share bucket 4, class 2
    // lands in 6 beside the components, and 500 shows that an ID with no rule of its own falls to
    // bucket 1 with the assets.
    const std::pair<int, int> rows[] = {{50, 4}, {54, 4}, {156, 9}, {53, 5}, {2, 6}, {9, 0}, {500, 1}};
    for (const auto& [classID, bucket] : rows)
        EXPECT_EQ(AwakeAfterLoadQueue::BucketForClass(classID, any), bucket) << "class " << classID;
}

TEST_F(AwakeAfterLoadQueueTest, AwakeAllOrdersScriptsByExecutionOrderThenByDescendingID)
{
    struct OrdersByID final : IScriptExecutionOrder
    {
        int GetExecutionOrder(Object& behaviour) override { return orders[behaviour.GetInstanceID()]; }
        // Looking up an ID that is not listed would insert it with order 0, so the map needs
        // entries just for the orders that matter.
        std::unordered_map<int, int> orders{{10002, 0}, {10004, 0}, {9998, -100}};
    } order;
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    for (int id : {10002, 9998, 10004})
        queue.Add(Make(114, id));

    // Without a scripting layer every order is 0: descending IDs.
    queue.AwakeAll(4, false);
    EXPECT_EQ(IDsOfBucket(queue, AwakeAfterLoadQueue::kScriptBucket), (std::vector<int>{10004, 10002, 9998}));

    SetIScriptExecutionOrder(&order);
    queue.AwakeAll(4, false);
    // Order -100 puts 9998 first. The other two tie at 0, so the higher ID leads: 10004, then
    // 10002.
    EXPECT_EQ(IDsOfBucket(queue, AwakeAfterLoadQueue::kScriptBucket), (std::vector<int>{9998, 10004, 10002}));

    // The sorted pass ignores execution order.
    queue.AwakeAllSortedByID();
    // 9998 now leads because it is the lowest ID; the order interface is still installed, and
    // 10002 before 10004 shows that the descending rule is gone as well.
    EXPECT_EQ(IDsOfBucket(queue, AwakeAfterLoadQueue::kScriptBucket), (std::vector<int>{9998, 10002, 10004}));
    SetIScriptExecutionOrder(nullptr);
}

TEST_F(AwakeAfterLoadQueueTest, ScriptExecutionOrderIsZeroForAnythingButALiveBehaviour)
{
    struct SevenForAll final : IScriptExecutionOrder
    {
        int GetExecutionOrder(Object&) override { return 7; }
    } order;
    SetIScriptExecutionOrder(&order);
    const int behaviour = Make(114).GetInstanceID();
    const int asset = Make(AssetQueueProbe::kClassID).GetInstanceID();
    EXPECT_EQ(GetScriptExecutionOrder(behaviour), 7);
    // The installed interface would answer 7 for anything it is asked about, so a 0 here means it
    // was not consulted: for a live object that is no behaviour, for ID 0, and for an ID under
    // which the test made nothing.
    EXPECT_EQ(GetScriptExecutionOrder(asset), 0);
    EXPECT_EQ(GetScriptExecutionOrder(0), 0);
    EXPECT_EQ(GetScriptExecutionOrder(-77777), 0);
    SetIScriptExecutionOrder(nullptr);
    // Without an interface even the live behaviour falls back to 0.
    EXPECT_EQ(GetScriptExecutionOrder(behaviour), 0);
}

TEST_F(AwakeAfterLoadQueueTest, AwakeAllWalksBucketsInOrderKeepingInsertionOrder)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Add(MakeProbe<ComponentQueueProbe>("component"));
    queue.Add(MakeProbe<AssetQueueProbe>("second", 20002));
    queue.Add(MakeProbe<AssetQueueProbe>("first", 20000));
    queue.AwakeAll(8, false);
    // The component was added first but waits for bucket 6, after the assets in bucket 1. Within
    // bucket 1, 20002 stays ahead of 20000, so this pass does not sort assets by ID.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"awake:second:8", "awake:first:8", "awake:component:8"}));
}

TEST_F(AwakeAfterLoadQueueTest, SortedAwakeUsesAscendingIDsAndMode3)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Add(MakeProbe<ComponentQueueProbe>("component"));
    queue.Add(MakeProbe<AssetQueueProbe>("second", 20002));
    queue.Add(MakeProbe<AssetQueueProbe>("first", 20000));
    queue.AwakeAllSortedByID();
    // The same three additions as in the test before, but 20000 now precedes 20002. Buckets still
    // come first: sorting happens inside a bucket and does not mix it with others.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"awake:first:3", "awake:second:3", "awake:component:3"}));
}

TEST_F(AwakeAfterLoadQueueTest, SortedAwakeOrdersABucketByIDHoweverItArrived)
{
    // Offsets of IDs two apart, in arrival order: a load's bucket is mostly in order already, or
    // one ordered run that wraps around; anything else is sorted.
    const std::vector<int> arrivals[] = {
        {0, 1, 2, 3},    // in order
        {2, 3, 0, 1},    // one run wrapped around
        {3, 0, 1, 2},    // wrapped after its first entry
        {1, 3, 0, 2},    // two ordered runs that a rotation would not order
        {3, 2, 1, 0},    // reversed
        {2, 0, 3, 1, 4}, // shuffled
        {0},
    };
    // Offsets become IDs as base + 2 * offset, so {2, 3, 0, 1} arrives as 30004, 30006, 30000,
    // 30002 and must end as 30000, 30002, 30004, 30006. The largest offset is 4, so a row spans at
    // most 8 and the step of 100 keeps the rows' IDs apart while earlier objects are still alive.
    int base = 30000;
    for (const std::vector<int>& arrival : arrivals)
    {
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        std::vector<int> expected;
        for (int offset : arrival)
        {
            queue.Add(MakeProbe<AssetQueueProbe>("asset", base + 2 * offset));
            expected.push_back(base + 2 * offset);
        }
        std::sort(expected.begin(), expected.end());
        // The bucket is found before the pass through the first arrival, which exists because no
        // row is empty.
        const int bucket = BucketHolding(queue, *FindInstanceIDInMap(base + 2 * arrival[0]));
        queue.AwakeAllSortedByID();
        EXPECT_EQ(IDsOfBucket(queue, bucket), expected) << "arrival starting at offset " << arrival[0] << " of " << arrival.size();
        base += 100;
    }
}

TEST_F(AwakeAfterLoadQueueTest, ConsistencyChecksOfEveryObjectComeBeforeAnyAwake)
{
    for (bool sorted : {false, true})
    {
        // The second round must not see the first one's entries. Its objects live on until
        // TearDown, but the new queue does not hold them.
        EventLog().clear();
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        queue.Add(MakeProbe<AssetQueueProbe>("asset"));
        queue.Add(MakeProbe<ComponentQueueProbe>("component"));
        if (sorted)
            queue.AwakeAllSortedByID(true);
        else
            queue.AwakeAll(3, true);
        // Both rounds can share one expected log because AwakeAll is given mode 3, the mode the
        // sorted pass uses by itself.
        EXPECT_EQ(EventLog(), (std::vector<std::string>{"check:asset", "check:component", "awake:asset:3", "awake:component:3"}))
            << (sorted ? "sorted" : "by execution order");
    }
    EventLog().clear();
    AwakeAfterLoadQueue unchecked(kMemTempAlloc);
    unchecked.Add(MakeProbe<AssetQueueProbe>("plain"));
    unchecked.AwakeAll(4, false);
    // With the flag false no "check:" entry appears at all.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"awake:plain:4"}));
}

TEST_F(AwakeAfterLoadQueueTest, AnObjectDestroyedBeforeItsTurnIsSkipped)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    AssetQueueProbe& first = MakeProbe<AssetQueueProbe>("first", 30000);
    AssetQueueProbe& doomed = MakeProbe<AssetQueueProbe>("doomed", 30002);
    AssetQueueProbe& gone = MakeProbe<AssetQueueProbe>("gone", 30004);
    queue.Add(first);
    queue.Add(doomed);
    queue.Add(gone);
    // One object is destroyed before the pass starts and another during it. The queue still lists
    // both, so it has to notice at each turn that the ID no longer leads to an object.
    DestroyObject(&gone);
    // This works because the ascending pass reaches 30000 before 30002. The callback looks its
    // target up by ID and so captures nothing.
    first.onAwake = [] { DestroyObject(FindInstanceIDInMap(30002)); };
    queue.AwakeAllSortedByID();
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"awake:first:3"}));
}

TEST_F(AwakeAfterLoadQueueTest, AnEmptyQueueAwakesNothing)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    EXPECT_TRUE(queue.IsEmpty());
    queue.AwakeAll(3, true);
    queue.AwakeAllSortedByID(true);
    // A single empty bucket must be accepted as well as a wholly empty queue.
    queue.AwakeBucket(AwakeAfterLoadQueue::kManagerBucket, 3);
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(AwakeAfterLoadQueueTest, ABucketAwokenAndClearedAloneIsNotAwokenAgain)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Reserve(4);
    queue.Add(MakeProbe<AssetQueueProbe>("late", 40002));
    queue.Add(MakeProbe<AssetQueueProbe>("early", 40000));
    queue.Add(MakeProbe<ComponentQueueProbe>("component"));
    // Awaking one bucket also goes by ascending ID: "late" (40002) was added first, yet "early"
    // (40000) is logged first.
    queue.AwakeBucket(1, 3);
    // Awaking leaves the items queued, so the bucket is cleared by hand; otherwise AwakeAll would
    // awake both assets a second time. The component remains, hence the count of 1.
    queue.ClearBucket(1);
    EXPECT_EQ(queue.GetCount(), 1u);
    queue.AwakeAll(3, false);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"awake:early:3", "awake:late:3", "awake:component:3"}));
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(AwakeAfterLoadQueueTest, RegisteringPutsEveryQueuedObjectInTheMapUnderItsID)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    std::vector<Object*> loaded;
    for (int id : {50002, 50004})
    {
        // As the loader creates them: with their ID, outside the map.
        Object* object = CreateObjectOfClass(AssetQueueProbe::kClassID, id, kMemBaseObject, kCreateObjectFromNonMainThread);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(FindInstanceIDInMap(id), nullptr);
        loaded.push_back(object);
        queue.Add(*object);
    }
    queue.RegisterObjectsInInstanceIDMap();
    for (Object* object : loaded)
    {
        EXPECT_EQ(FindInstanceIDInMap(object->GetInstanceID()), object);
        // Added to the cleanup list only after registration, since TearDown finds objects through
        // the map and could not reach them before.
        m_Created.push_back(object->GetInstanceID());
    }
}
TEST_F(AwakeAfterLoadQueueTest, LoadedManagersAreAwokenOnceBeforeTheirSlotsAreFilled)
{
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Add(MakeProbe<ManagerQueueProbe>("manager"));
    queue.Add(MakeProbe<AssetQueueProbe>("asset"));
    GameManager& time = static_cast<GameManager&>(Make(5));
    queue.Add(time);
    AssignLoadedManagersToSlots(queue);
    // The asset is not awoken by the assignment, and the time manager, being no probe, writes
    // nothing to the log.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"awake:manager:3"}));
    EXPECT_TRUE(queue.GetBucket(AwakeAfterLoadQueue::kManagerBucket).empty());
    // Three objects were queued and the two managers have left, so the asset alone remains.
    EXPECT_EQ(queue.GetCount(), 1u);
    EXPECT_EQ(GetManagerFromSlot(kTimeManagerSlot), &time);
    queue.AwakeAll(3, false);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"awake:manager:3", "awake:asset:3"})) << "the managers only once";

    // The slots were filled with managers created from code where none was loaded.
    dynamic_array<Object*> managers(kMemTempAlloc);
    CollectLiveObjectsOfClass(GameManager::kClassID, managers, false);
    for (Object* manager : managers)
    {
        // `time` and the probe were created through Make and are destroyed by TearDown, so they
        // are spared here.
        if (manager != &time && manager->GetClassID() != ManagerQueueProbe::kClassID)
            DestroyObject(manager);
    }
    // The slots outlast this test, so they are emptied of the managers destroyed above and of
    // `time`, which TearDown destroys next.
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        SetManagerInSlot(slot, nullptr);
}
} // namespace
