#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include <algorithm>
#include <utility>
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Transform/HierarchyBroadcastBatch.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformLinkRepair.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"

namespace
{
// Class IDs the bucket rules name that have no class in this player.
constexpr int kClassIDBucket4First = 50;
constexpr int kClassIDBucket4Second = 54;
constexpr int kClassIDBucket9 = 156;

void SortByInstanceID(dynamic_array<AwakeAfterLoadQueue::Item>& bucket)
{
    const auto byID = [](const AwakeAfterLoadQueue::Item& a, const AwakeAfterLoadQueue::Item& b) { return a.instanceID < b.instanceID; };
    // A load's objects come from the pending table in bucket order, which is ID order that may
    // wrap around once at the table's end: one sorted run, or two that a rotation puts in order.
    // Either is put in order in one pass, where sorting a load of 100,000 objects took about 3 % of
    // its instructions.
    AwakeAfterLoadQueue::Item* const first = bucket.begin();
    AwakeAfterLoadQueue::Item* const last = bucket.end();
    AwakeAfterLoadQueue::Item* const wrap = std::is_sorted_until(first, last, byID);
    if (wrap == last)
        return;
    if (std::is_sorted(wrap, last, byID) && !byID(*first, *(last - 1)))
    {
        std::rotate(first, wrap, last);
        return;
    }
    std::sort(first, last, byID);
}

// Lower execution order first; equal orders by descending instance ID. The orders are looked up
// once per entry, before the sort, as the comparison needs them many times.
void SortByScriptExecutionOrder(dynamic_array<AwakeAfterLoadQueue::Item>& bucket)
{
    if (bucket.size() < 2)
        return;
    dynamic_array<std::pair<int, AwakeAfterLoadQueue::Item>> keyed(kMemTempAlloc);
    keyed.reserve(bucket.size());
    for (const AwakeAfterLoadQueue::Item& item : bucket)
        keyed.push_back(std::make_pair(GetScriptExecutionOrder(item.instanceID), item));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second.instanceID > b.second.instanceID;
    });
    for (uint64_t i = 0; i < keyed.size(); ++i)
        bucket[i] = keyed[i].second;
}
} // namespace

AwakeAfterLoadQueue::AwakeAfterLoadQueue(MemoryLabel label) : m_Label(label)
{
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket = dynamic_array<Item>(label);
}

void AwakeAfterLoadQueue::Reserve(size_t count)
{
    m_ReservedCount = count;
    for (dynamic_array<Item>& bucket : m_Buckets)
    {
        if (!bucket.empty())
            bucket.reserve(count);
    }
}

int AwakeAfterLoadQueue::BucketForClass(int classID, const Object& object)
{
    if (classID == kClassAnimator)
        return 8;
    if (classID == kClassMonoBehaviour)
        return kScriptBucket;
    if (classID == kClassIDBucket9)
        return 9;
    if (classID == kClassIDBucket4First || classID == kClassIDBucket4Second)
        return 4;
    if (IsDerivedFromClassID(classID, kClassCollider2D))
        return 5;
    if (classID == kClassCanvas)
        return 2;
    if (classID == kClassRectTransform)
        return 3;
    if (IsDerivedFromClassID(classID, Transform::kClassID) && static_cast<const Transform&>(object).GetParent() == nullptr)
        return 7;
    if (classID == kClassGameObject || IsDerivedFromClassID(classID, kClassComponent))
        return 6;
    if (IsDerivedFromClassID(classID, kClassGameManager))
        return kManagerBucket;
    return 1;
}

void AwakeAfterLoadQueue::Add(Object& object)
{
    // The class bits of the flag word (written at creation, also for loaded objects that are not
    // in the instance-ID map yet).
    const int classID = object.GetClassID();
    dynamic_array<Item>& bucket = m_Buckets[BucketForClass(classID, object)];
    if (bucket.empty() && bucket.capacity() < m_ReservedCount)
        bucket.reserve(m_ReservedCount);
    bucket.push_back(Item{&object, object.GetInstanceID(), classID});
}

void AwakeAfterLoadQueue::RegisterObjectsInInstanceIDMap()
{
    InstanceIDMapLock lock;
    for (const dynamic_array<Item>& bucket : m_Buckets)
    {
        for (const Item& item : bucket)
            Object::RegisterWithExistingID(item.object);
    }
}

void AwakeAfterLoadQueue::AwakeEntries(const dynamic_array<Item>& bucket, int awakeMode)
{
    // Index-based: an awake may destroy the objects of later entries, never the array itself.
    for (uint64_t i = 0; i < bucket.size(); ++i)
    {
        if (Object* object = FindInstanceIDInMap(bucket[i].instanceID))
            object->AwakeAfterLoad(awakeMode);
    }
}

void AwakeAfterLoadQueue::RepairHierarchiesOfAll()
{
    TransformLinkRepair repair(GetCount());
    for (const dynamic_array<Item>& bucket : m_Buckets)
    {
        for (uint64_t i = 0; i < bucket.size(); ++i)
        {
            if (!IsDerivedFromClassID(bucket[i].classID, Transform::kClassID))
                continue;
            if (Object* object = FindInstanceIDInMap(bucket[i].instanceID))
                repair.Repair(*static_cast<Transform*>(object));
        }
    }
}

void AwakeAfterLoadQueue::CheckTransforms()
{
    RepairHierarchiesOfAll();
    for (const dynamic_array<Item>& bucket : m_Buckets)
    {
        for (uint64_t i = 0; i < bucket.size(); ++i)
        {
            if (!IsDerivedFromClassID(bucket[i].classID, Transform::kClassID))
                continue;
            if (Object* object = FindInstanceIDInMap(bucket[i].instanceID))
                static_cast<Transform*>(object)->CheckConsistencyExceptLinks();
        }
    }
    // The checks may have awoken transforms, whose listeners ran: the links once more, together.
    RepairHierarchiesOfAll();
}

void AwakeAfterLoadQueue::CheckConsistencyOfOthers()
{
    for (const dynamic_array<Item>& bucket : m_Buckets)
    {
        for (uint64_t i = 0; i < bucket.size(); ++i)
        {
            if (IsDerivedFromClassID(bucket[i].classID, Transform::kClassID))
                continue;
            // A repair may destroy other queued objects (merged transforms): look each one up.
            if (Object* object = FindInstanceIDInMap(bucket[i].instanceID))
                object->CheckConsistency();
        }
    }
}

void AwakeAfterLoadQueue::AwakeBucket(int bucket, int awakeMode)
{
    ORLEN_ASSERT_MAIN_THREAD();
    SortByInstanceID(m_Buckets[bucket]);
    AwakeEntries(m_Buckets[bucket], awakeMode);
}

void AwakeAfterLoadQueue::AwakeAllSortedByID(bool checkConsistency)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // What the checks and the awakes of a bucket announce to the hierarchies below them is told
    // once, before the next bucket is awoken.
    HierarchyBroadcastBatch broadcasts;
    for (dynamic_array<Item>& bucket : m_Buckets)
        SortByInstanceID(bucket);
    // Every load (a scene, the first scene, an additive one, a bundle) comes through here, and
    // stored hierarchies can loop. The awakes and the checks walk the hierarchy (a collider takes
    // its world pose, a canvas finds its root, a re-attached component is awoken at once), so the
    // transforms are checked first, their links before anything else, also when nothing else is.
    CheckTransforms();
    if (checkConsistency)
        CheckConsistencyOfOthers();
    SendRecordedHierarchyBroadcasts();
    for (const dynamic_array<Item>& bucket : m_Buckets)
    {
        AwakeEntries(bucket, kAwakeLoadedFromFile);
        SendRecordedHierarchyBroadcasts();
    }
}

void AwakeAfterLoadQueue::AwakeAll(int awakeMode, bool checkConsistency)
{
    ORLEN_ASSERT_MAIN_THREAD();
    // As in AwakeAllSortedByID; what an activation walk's deactivations recorded is told first.
    HierarchyBroadcastBatch broadcasts;
    SortByScriptExecutionOrder(m_Buckets[kScriptBucket]);
    if (checkConsistency)
    {
        CheckTransforms();
        CheckConsistencyOfOthers();
    }
    SendRecordedHierarchyBroadcasts();
    for (const dynamic_array<Item>& bucket : m_Buckets)
    {
        AwakeEntries(bucket, awakeMode);
        SendRecordedHierarchyBroadcasts();
    }
}

void AwakeAfterLoadQueue::ClearBucket(int bucket)
{
    m_Buckets[bucket] = dynamic_array<Item>(m_Label);
}

void AwakeAfterLoadQueue::Clear()
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        ClearBucket(bucket);
}

bool AwakeAfterLoadQueue::IsEmpty() const
{
    return GetCount() == 0;
}

size_t AwakeAfterLoadQueue::GetCount() const
{
    size_t count = 0;
    for (const dynamic_array<Item>& bucket : m_Buckets)
        count += bucket.size();
    return count;
}

int GetScriptExecutionOrder(int instanceID)
{
    ORLEN_ASSERT_MAIN_THREAD();
    Object* object = ResolveInstanceIDToObject(instanceID);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), kClassMonoBehaviour))
        return 0;
    IScriptExecutionOrder* order = GetIScriptExecutionOrder();
    return order != nullptr ? order->GetExecutionOrder(*object) : 0;
}

ORLEN_DEFINE_INTERFACE_SLOT(IScriptExecutionOrder)
