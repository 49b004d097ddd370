#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Object;

// Objects that were loaded, cloned or activated together, sorted into eleven buckets by class and
// told so (Object::AwakeAfterLoad) bucket by bucket: game managers first, then other assets,
// canvases, rect transforms, bucket 4, 2D colliders, game objects and components, root
// transforms, animators, bucket 9 and script behaviours last. What the checks and the awakes of
// one bucket announce to the hierarchies below them (HierarchyBroadcastBatch.h) is told once,
// before the next bucket.
//
// One thread at a time: filled on the preload or the main thread, always awoken on the main
// thread. Each entry keeps the instance ID its object had when it was added; an awake looks the
// object up again by that ID, so an object destroyed by an earlier awake of the same pass is
// skipped rather than reached through a stale pointer.
class AwakeAfterLoadQueue
{
public:
    static constexpr int kBucketCount = 11;
    static constexpr int kManagerBucket = 0;
    static constexpr int kScriptBucket = 10;

    struct Item
    {
        Object* object;
        int32_t instanceID;
        int32_t classID;
    };

    explicit AwakeAfterLoadQueue(MemoryLabel label);
    AwakeAfterLoadQueue(const AwakeAfterLoadQueue&) = delete;
    AwakeAfterLoadQueue& operator=(const AwakeAfterLoadQueue&) = delete;

    // Room for count entries in every bucket, made when a bucket receives its first entry: a load
    // fills few of the buckets, and the others then cost nothing.
    void Reserve(size_t count);
    // Appends {object, its instance ID, its class ID} to the bucket of its class.
    void Add(Object& object);
    // Inserts every queued object into the instance-ID map under its present ID, bucket by bucket
    // in insertion order, with one hold of the map's lock.
    void RegisterObjectsInInstanceIDMap();

    // Sorts the bucket by ascending instance ID and awakes its entries in that order.
    void AwakeBucket(int bucket, int awakeMode);
    // Every bucket in index order, each sorted by instance ID, with mode 3 (objects read from
    // files). The queued transforms are always checked first, their links before anything else
    // (the repair cuts stored hierarchy loops, which every awake's walk would otherwise follow
    // forever); with checkConsistency, every other queued object is then checked
    // (Object::CheckConsistency) before any of them is awoken.
    void AwakeAllSortedByID(bool checkConsistency = false);
    // Every bucket in index order, insertion order kept except for the script bucket, which is
    // sorted by script execution order (equal orders: higher instance ID first). With
    // checkConsistency, every queued object is first checked (the transforms before the others)
    // before any of them is awoken, so that no awake dispatches to an object whose stored state
    // has not been repaired.
    void AwakeAll(int awakeMode, bool checkConsistency);

    // Empty one bucket or all of them; the memory is freed.
    void ClearBucket(int bucket);
    void Clear();

    bool IsEmpty() const;
    size_t GetCount() const;
    const dynamic_array<Item>& GetBucket(int bucket) const { return m_Buckets[bucket]; }

    // The bucket of an object of that class (first matching rule). Only the root-transform rule
    // looks at the object itself (its parent).
    static int BucketForClass(int classID, const Object& object);

private:
    // The links of every queued transform, bucket by bucket, with one TransformLinkRepair for all
    // of them: time linear in the transforms and their children (each transform repaired alone
    // walks its whole father chain and its father's list, quadratic over a deep or wide load).
    void RepairHierarchiesOfAll();
    // The queued transforms' full checks (Transform::CheckConsistency), the links repaired before
    // and after the rest, each time for all of them together.
    void CheckTransforms();
    // Object::CheckConsistency of every other queued object, bucket by bucket.
    void CheckConsistencyOfOthers();
    static void AwakeEntries(const dynamic_array<Item>& bucket, int awakeMode);

    MemoryLabel m_Label;
    size_t m_ReservedCount = 0;
    dynamic_array<Item> m_Buckets[kBucketCount];
};

// The execution order of a script behaviour's script: 0 for an ID that resolves to no object, to
// an object that is not a MonoBehaviour, or while no scripting layer has installed its query.
// Resolves the ID (loading a persistent object that is not in memory). Main thread.
int GetScriptExecutionOrder(int instanceID);

// What the awake queue asks of the scripting layer, which sets it when it starts and clears it
// (null) when it shuts down.
class IScriptExecutionOrder
{
public:
    virtual ~IScriptExecutionOrder() = default;
    // A live MonoBehaviour's MonoScript's execution order, or 0 when it has no script.
    virtual int GetExecutionOrder(Object& behaviour) = 0;
};

IScriptExecutionOrder* GetIScriptExecutionOrder();
void SetIScriptExecutionOrder(IScriptExecutionOrder* order);
