#pragma once
#include "Runtime/Core/Containers/dynamic_array.h"

class Object;

// Objects waiting to be awakened after loading, cloning or activation, sorted into eleven buckets
// by class so that, for example, transforms awaken before the components that read them and
// scripts last. Everything queued is awakened once by AwakeAll.
class AwakeFromLoadQueue
{
public:
    static constexpr int kBucketCount = 11;
    static constexpr int kScriptBucket = 10;

    struct Item
    {
        Object* object;
        int instanceID;
        int classID;
    };

    explicit AwakeFromLoadQueue(MemoryLabel label);
    AwakeFromLoadQueue(const AwakeFromLoadQueue&) = delete;
    AwakeFromLoadQueue& operator=(const AwakeFromLoadQueue&) = delete;

    void Reserve(size_t count);
    void Add(Object& object);
    // Buckets in index order; per bucket the consistency checks (when asked) and then the awakes.
    // Each entry is looked up again by instance ID: an object destroyed meanwhile is skipped.
    void AwakeAll(int awakeMode, bool checkConsistency);
    bool IsEmpty() const;
    const dynamic_array<Item>& GetBucket(int bucket) const { return m_Buckets[bucket]; }

    static int BucketForClass(int classID, const Object& object);

private:
    dynamic_array<Item> m_Buckets[kBucketCount];
};
