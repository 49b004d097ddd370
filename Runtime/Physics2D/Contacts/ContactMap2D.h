#pragma once
#include <cstdint>
#include <utility>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Physics2D/Contacts/CollisionEvent2D.h"

// The state of every touching collider pair: an open-addressing table with quadratic probing
// (the first bucket is the hash modulo the bucket count, each further probe adds 1, 2, 3 … to the
// previous bucket). The null pair marks an empty bucket, the all-ones pair an erased one; 32
// buckets at first, doubling before the elements would exceed half the buckets, halving (not below
// 32) when they fall under a fifth after erasures.
class ContactMap2D
{
public:
    ContactMap2D();

    // The pair's event, made zeroed when it is new.
    CollisionEvent2D& FindOrInsert(const ColliderPair2D& pair, bool* inserted = nullptr);
    CollisionEvent2D* Find(const ColliderPair2D& pair);
    bool Erase(const ColliderPair2D& pair);
    size_t size() const { return m_Count; }
    size_t GetBucketCount() const { return m_Buckets.size(); }

    // Calls visit(pair, event) for every element in table order; visit returns false to erase it.
    // The table shrinks, when it may, after the walk.
    template<class Visit>
    void Walk(Visit&& visit)
    {
        for (Bucket& bucket : m_Buckets)
        {
            if (!IsElement(bucket.key))
                continue;
            if (!visit(bucket.key, bucket.value))
                MarkErased(bucket);
        }
        ShrinkIfSparse();
    }

    // Robert Jenkins' 32-bit integer hash stopped after its fourth step, on the first collider's
    // instance ID, the second's XOR-ed in at the second step.
    static uint32_t Hash(int32_t firstInstanceID, int32_t secondInstanceID);
    // The pair ordered by instance ID.
    static ColliderPair2D MakePair(Collider2D& a, Collider2D& b);

private:
    struct Bucket
    {
        ColliderPair2D key;
        CollisionEvent2D value;
    };

    static bool IsEmpty(const ColliderPair2D& key) { return key.first == nullptr && key.second == nullptr; }
    static bool IsErased(const ColliderPair2D& key);
    static bool IsElement(const ColliderPair2D& key) { return !IsEmpty(key) && !IsErased(key); }
    static uint32_t HashOf(const ColliderPair2D& pair);
    Bucket* FindBucket(const ColliderPair2D& pair);
    void MarkErased(Bucket& bucket);
    void Rebuild(size_t bucketCount);
    void ShrinkIfSparse();

    dynamic_array<Bucket> m_Buckets{kMemPhysics2D};
    size_t m_Count = 0;
    size_t m_Erased = 0;
};
