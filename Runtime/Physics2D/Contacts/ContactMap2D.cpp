/*
 * Keeps one event per collider pair in a bucket array whose size stays a power of two, so a mask
 * turns a hash into an index. Searches run past erased buckets and stop at an empty one, so
 * erasing leaves a marker that still counts as load until a rebuild drops it. Insertion looks the
 * pair up, makes room, then takes the first free bucket. Rebuilds move the events, so pointers and
 * references to them do not outlive an insertion or an Erase.
 */
#include "Runtime/Physics2D/Contacts/ContactMap2D.h"
#include <algorithm>
#include "Runtime/Physics2D/Collider2D.h"

namespace
{
constexpr size_t kMinimumBuckets = 32;

ColliderPair2D ErasedKey()
{
    ColliderPair2D key;
    key.first = reinterpret_cast<Collider2D*>(~uintptr_t(0));
    key.second = reinterpret_cast<Collider2D*>(~uintptr_t(0));
    return key;
}
} // namespace

ContactMap2D::ContactMap2D() { m_Buckets.resize_initialized(kMinimumBuckets, Bucket{}); }

// Swapping the IDs changes the result, so a pair has to come in MakePair order to be found again.
uint32_t ContactMap2D::Hash(int32_t firstInstanceID, int32_t secondInstanceID)
{
    uint32_t a = static_cast<uint32_t>(firstInstanceID);
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu ^ static_cast<uint32_t>(secondInstanceID)) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    return a;
}

ColliderPair2D ContactMap2D::MakePair(Collider2D& a, Collider2D& b)
{
    ColliderPair2D pair;
    const bool aFirst = a.GetInstanceID() < b.GetInstanceID();
    pair.first = aFirst ? &a : &b;
    pair.second = aFirst ? &b : &a;
    return pair;
}

bool ContactMap2D::IsErased(const ColliderPair2D& key) { return key == ErasedKey(); }

uint32_t ContactMap2D::HashOf(const ColliderPair2D& pair) { return Hash(pair.first->GetInstanceID(), pair.second->GetInstanceID()); }

ContactMap2D::Bucket* ContactMap2D::FindBucket(const ColliderPair2D& pair)
{
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = HashOf(pair) & mask;
    for (size_t probe = 1; probe <= m_Buckets.size(); ++probe)
    {
        Bucket& entry = m_Buckets[bucket];
        if (IsEmpty(entry.key))
            return nullptr;
        if (entry.key == pair)
            return &entry;
        bucket = (bucket + probe) & mask;
    }
    return nullptr;
}

CollisionEvent2D* ContactMap2D::Find(const ColliderPair2D& pair)
{
    Bucket* bucket = FindBucket(pair);
    return bucket != nullptr ? &bucket->value : nullptr;
}

CollisionEvent2D& ContactMap2D::FindOrInsert(const ColliderPair2D& pair, bool* inserted)
{
    if (CollisionEvent2D* found = Find(pair))
    {
        if (inserted != nullptr)
            *inserted = false;
        return *found;
    }
    // Erased markers count as load here but not in the new size. With 32 buckets, 10 elements and
    // 6 markers, 17 * 2 exceeds 32 but 11 * 2 does not, so the table is rebuilt at 32 just to drop
    // the markers.
    if ((m_Count + m_Erased + 1) * 2 > m_Buckets.size())
        Rebuild((m_Count + 1) * 2 > m_Buckets.size() ? m_Buckets.size() * 2 : m_Buckets.size());
    const size_t mask = m_Buckets.size() - 1;
    size_t bucket = HashOf(pair) & mask;
    // The pair is known to be absent, so the first erased bucket can be reused. The load check
    // leaves free buckets, which ends the loop.
    for (size_t probe = 1; !IsEmpty(m_Buckets[bucket].key) && !IsErased(m_Buckets[bucket].key); ++probe)
        bucket = (bucket + probe) & mask;
    if (IsErased(m_Buckets[bucket].key))
        --m_Erased;
    m_Buckets[bucket].key = pair;
    m_Buckets[bucket].value = CollisionEvent2D();
    ++m_Count;
    if (inserted != nullptr)
        *inserted = true;
    return m_Buckets[bucket].value;
}

bool ContactMap2D::Erase(const ColliderPair2D& pair)
{
    Bucket* found = FindBucket(pair);
    if (found == nullptr)
        return false;
    MarkErased(*found);
    ShrinkIfSparse();
    return true;
}

void ContactMap2D::MarkErased(Bucket& bucket)
{
    bucket.key = ErasedKey();
    bucket.value = CollisionEvent2D();
    --m_Count;
    ++m_Erased;
}

void ContactMap2D::ShrinkIfSparse()
{
    if (m_Buckets.size() > kMinimumBuckets && m_Count * 5 < m_Buckets.size())
        Rebuild(std::max(kMinimumBuckets, m_Buckets.size() / 2));
}

void ContactMap2D::Rebuild(size_t bucketCount)
{
    dynamic_array<Bucket> old(kMemPhysics2D);
    old.swap(m_Buckets);
    m_Buckets.resize_initialized(bucketCount, Bucket{});
    // FindOrInsert counts the elements again. It also hashes each key's colliders, so they must
    // still exist.
    m_Count = 0;
    m_Erased = 0;
    for (Bucket& entry : old)
    {
        if (IsElement(entry.key))
            FindOrInsert(entry.key) = entry.value;
    }
}
