/*
 * Sorts objects into buckets by class as they are added, then walks the buckets in index order to
 * awaken them. The class and instance ID are captured on adding, and awakening works from the
 * stored ID rather than the pointer, since one object's awake can destroy another.
 */
#include "Runtime/Core/GameObjects/AwakeFromLoadQueue.h"
#include <algorithm>
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Transform/Transform.h"

AwakeFromLoadQueue::AwakeFromLoadQueue(MemoryLabel label)
{
    // Array elements are default-constructed first, so each is replaced by one carrying the memory
    // label.
    for (dynamic_array<Item>& bucket : m_Buckets)
        bucket = dynamic_array<Item>(label);
}

void AwakeFromLoadQueue::Reserve(size_t count)
{
    // Starts at 1: bucket 0 gets no reservation and grows on demand.
    for (int bucket = 1; bucket < kBucketCount; ++bucket)
        m_Buckets[bucket].reserve(count);
}

// The first matching test wins, so their order matters: an object of class 224 goes to bucket 3
// even if it has no parent. Unmatched classes go to bucket 1.
int AwakeFromLoadQueue::BucketForClass(int classID, const Object& object)
{
    if (classID == 95)
        return 8;
    if (classID == 114)
        return kScriptBucket;
    if (classID == 156)
        return 9;
    if (classID == 50 || classID == 54)
        return 4;
    if (IsDerivedFromClassID(classID, 53))
        return 5;
    if (classID == 223)
        return 2;
    if (classID == 224)
        return 3;
    // The cast is valid only because the class check before it has passed. A Transform with a
    // parent falls through to the tests below.
    if (IsDerivedFromClassID(classID, Transform::kClassID) &&
        static_cast<const Transform&>(object).GetParent() == nullptr)
        return 7;
    if (classID == 1 || IsDerivedFromClassID(classID, 2))
        return 6;
    if (IsDerivedFromClassID(classID, 9))
        return 0;
    return 1;
}

void AwakeFromLoadQueue::Add(Object& object)
{
    const int classID = object.GetClassID();
    m_Buckets[BucketForClass(classID, object)].push_back(Item{&object, object.GetInstanceID(), classID});
}

bool AwakeFromLoadQueue::IsEmpty() const
{
    for (const dynamic_array<Item>& bucket : m_Buckets)
    {
        if (!bucket.empty())
            return false;
    }
    return true;
}

void AwakeFromLoadQueue::AwakeAll(int awakeMode, bool checkConsistency)
{
    // Scripts awaken by execution order. No script layer reports an order yet, so every behaviour
    // counts as order 0 and equal orders go by descending instance ID.
    dynamic_array<Item>& scripts = m_Buckets[kScriptBucket];
    // IDs 10, 30, 20 awaken as 30, 20, 10.
    std::stable_sort(scripts.begin(), scripts.end(),
                     [](const Item& a, const Item& b) { return a.instanceID > b.instanceID; });

    for (dynamic_array<Item>& bucket : m_Buckets)
    {
        // Index-based: an awake may queue nothing here, but may destroy objects of later entries.
        if (checkConsistency)
        {
            // The whole bucket is checked before its first awake, so no awake in this bucket sees
            // a neighbour that is still unchecked.
            for (uint64_t i = 0; i < bucket.size(); ++i)
            {
                if (Object* object = FindInstanceIDInMap(bucket[i].instanceID))
                    object->CheckConsistency();
            }
        }
        for (uint64_t i = 0; i < bucket.size(); ++i)
        {
            if (Object* object = FindInstanceIDInMap(bucket[i].instanceID))
                object->AwakeAfterLoad(awakeMode);
        }
    }
}
