/*
 * Keeps the process-wide hash table from instance ID to live object and hands out runtime IDs.
 * Writers hold one mutex; readers may probe without it, so each change of the buckets is bracketed
 * by two steps of a sequence counter, which is odd while the change runs. An insert may first
 * rehash into another bucket array, and the replaced one is kept because a reader may still be in
 * it. An erase marks its bucket deleted and leaves shrinking to the next insert. Walks over the
 * live objects hold the lock and use one bit per group of buckets to skip empty stretches.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Utilities/FuzzCoverage.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
// A function-local static so that the lock exists before any static initialiser creates objects.
Mutex& InstanceIDMapMutex()
{
    static Mutex mutex;
    return mutex;
}

int gRuntimeInstanceIDCounter = kInitialRuntimeInstanceID;

// The state below is written only with the lock held.
size_t gLiveCount = 0;
size_t gUsedCount = 0; // live plus deleted buckets
// Set by an erase and used up by the next insert, the one place where the table shrinks.
bool gConsiderShrink = false;
// Bucket arrays replaced by a rehash, at most two per size (index: log2 of the bucket count); a
// reader may still be probing one, so they are reused by later rehashes and freed at shutdown.
constexpr int kBucketArraySizeClasses = 64;
InstanceIDMapBuckets* gRetiredBuckets[kBucketArraySizeClasses][2] = {};

// The exact log2 for a power of two: 1024 gives 10.
int SizeClassOf(size_t bucketCount)
{
    int sizeClass = 0;
    while ((size_t(1) << sizeClass) < bucketCount)
        ++sizeClass;
    return sizeClass;
}

// Rounds up twice, to whole groups and then to whole 64-bit words: 65 groups take 2 words.
size_t GroupSummaryWords(size_t bucketCount)
{
    const size_t groups = (bucketCount + kInstanceIDMapGroupBuckets - 1) / kInstanceIDMapGroupBuckets;
    return (groups + 63) / 64;
}

// Must follow every placement, or ForEachLiveObjectLocked would pass over the new entry.
void MarkGroupOccupied(InstanceIDMapBuckets& table, size_t bucketIndex)
{
    const size_t group = bucketIndex / kInstanceIDMapGroupBuckets;
    table.occupiedGroups[group / 64] |= uint64_t(1) << (group % 64);
}

// The caller owns the result. A reused array still has its old keys and summary bits, and the
// summary of a new one is not set, so RehashTo resets both before use.
InstanceIDMapBuckets* TakeBucketArray(size_t bucketCount)
{
    for (InstanceIDMapBuckets*& retired : gRetiredBuckets[SizeClassOf(bucketCount)])
    {
        if (retired != nullptr)
        {
            InstanceIDMapBuckets* reused = retired;
            retired = nullptr;
            return reused;
        }
    }
    // 64 bytes of slack: the readers' word needs the low six bits of the bucket address free.
    const size_t summaryWords = GroupSummaryWords(bucketCount);
    void* memory = ORLEN_MALLOC_ALIGNED(kMemSTL, sizeof(InstanceIDMapBuckets) + 64 + bucketCount * sizeof(InstanceIDMapBucket) + summaryWords * sizeof(uint64_t), 64);
    InstanceIDMapBuckets* table = static_cast<InstanceIDMapBuckets*>(memory);
    table->mask = bucketCount - 1;
    // Rounds up to a multiple of 64: a header ending at 0x1018 puts the buckets at 0x1040.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(table + 1) + 63) & ~uintptr_t(63);
    table->buckets = reinterpret_cast<InstanceIDMapBucket*>(first);
    table->occupiedGroups = reinterpret_cast<uint64_t*>(table->buckets + bucketCount);
    for (size_t i = 0; i < bucketCount; ++i)
    {
        new (&table->buckets[i].instanceID) std::atomic<int>(kInstanceIDMapEmptyKey);
        new (&table->buckets[i].object) std::atomic<Object*>(nullptr);
    }
    return table;
}

void RetireBucketArray(InstanceIDMapBuckets* table)
{
    for (InstanceIDMapBuckets*& retired : gRetiredBuckets[SizeClassOf(table->mask + 1)])
    {
        if (retired == nullptr)
        {
            retired = table;
            return;
        }
    }
    // Unreachable: a size class holds at most the current array and two retired ones.
    ORLEN_FREE(kMemSTL, table);
}

// Brackets every change of the buckets; readers that overlap it probe again.
void BeginBucketWrite()
{
    // Takes the counter from even to odd, for example 6 to 7. A plain load and store will do, as
    // the lock leaves one writer. Brackets must not nest, or the counter would turn even in the
    // middle of a change.
    gInstanceIDMapSequence.store(gInstanceIDMapSequence.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void EndBucketWrite()
{
    gInstanceIDMapSequence.store(gInstanceIDMapSequence.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

// Bucket stores are releases: a reader whose acquire load sees one then also sees the odd counter
// that the write began with. Loads are relaxed: the writer holds the lock.
void PlaceInBuckets(InstanceIDMapBuckets& table, int instanceID, Object* object)
{
    // The ID must be absent and the table must have an empty bucket, or the loop wouldn't end. The
    // growing steps reach every bucket of a power-of-two table: with mask 7, starting at 5, they
    // go 5, 6, 0, 3, 7, 4, 2, 1.
    size_t index = JenkinsIntegerHash(static_cast<uint32_t>(instanceID)) & table.mask;
    for (size_t probes = 0; table.buckets[index].instanceID.load(std::memory_order_relaxed) != kInstanceIDMapEmptyKey;)
    {
        ++probes;
        index = (index + probes) & table.mask;
    }
    // The object goes in before the key, so a reader that acquires the key also sees the object.
    table.buckets[index].object.store(object, std::memory_order_release);
    table.buckets[index].instanceID.store(instanceID, std::memory_order_release);
    MarkGroupOccupied(table, index);
}

// Called inside a bucket write.
void RehashTo(size_t bucketCount)
{
    InstanceIDMapBuckets* old = gInstanceIDMapBuckets.load(std::memory_order_relaxed);
    InstanceIDMapBuckets* table = TakeBucketArray(bucketCount);
    // A reader may still be in a reused array, so its keys are emptied with atomic stores. Old
    // object pointers can remain behind empty keys; each is overwritten before its key is set.
    for (size_t i = 0; i <= table->mask; ++i)
        table->buckets[i].instanceID.store(kInstanceIDMapEmptyKey, std::memory_order_release);
    std::fill_n(table->occupiedGroups, GroupSummaryWords(bucketCount), uint64_t(0));
    size_t live = 0;
    if (old != nullptr)
    {
        for (size_t i = 0; i <= old->mask; ++i)
        {
            const int key = old->buckets[i].instanceID.load(std::memory_order_relaxed);
            if (key == kInstanceIDMapEmptyKey || key == kInstanceIDMapDeletedKey)
                continue;
            PlaceInBuckets(*table, key, old->buckets[i].object.load(std::memory_order_relaxed));
            ++live;
        }
    }
    gInstanceIDMapBuckets.store(table, std::memory_order_release);
    // Address and size share one word, so a single load gives a matching pair: 1024 buckets at
    // 0x7000040 give 0x700004A, with the log2, 10, in the low six bits.
    gInstanceIDMapReadWord.store(reinterpret_cast<uintptr_t>(table->buckets) | static_cast<uintptr_t>(SizeClassOf(bucketCount)),
                                 std::memory_order_release);
    gLiveCount = live;
    gUsedCount = live;
    if (old != nullptr)
        RetireBucketArray(old);
}

// The caller holds the lock. Creating the table on first use lets objects register before
// InitializeInstanceIDMap has run. The reference goes out of date with the next rehash.
InstanceIDMapBuckets& GetOrCreateMapLocked()
{
    if (gInstanceIDMapBuckets.load(std::memory_order_relaxed) == nullptr)
    {
        BeginBucketWrite();
        RehashTo(kInstanceIDMapInitialBuckets);
        EndBucketWrite();
    }
    return *gInstanceIDMapBuckets.load(std::memory_order_relaxed);
}

// The bucket of a present ID, or null.
InstanceIDMapBucket* FindBucketLocked(int instanceID)
{
    InstanceIDMapBuckets* table = gInstanceIDMapBuckets.load(std::memory_order_relaxed);
    if (table == nullptr)
        return nullptr;
    size_t index = JenkinsIntegerHash(static_cast<uint32_t>(instanceID)) & table->mask;
    for (size_t probes = 0; probes <= table->mask;)
    {
        const int key = table->buckets[index].instanceID.load(std::memory_order_relaxed);
        if (key == instanceID)
            return &table->buckets[index];
        // A deleted bucket doesn't end the search: the ID may have been placed further along while
        // that bucket was taken.
        if (key == kInstanceIDMapEmptyKey)
            return nullptr;
        ++probes;
        index = (index + probes) & table->mask;
    }
    return nullptr;
}

// Every live bucket, in bucket order. The table keeps its initial size however few objects live,
// so the walk goes by the group summary: a group whose live entries have all been erased since is
// walked once more and then left out.
template<class Visit>
ORLEN_NO_FUZZ_COVERAGE void ForEachLiveObjectLocked(Visit visit)
{
    // The visitor runs with the lock held and must not insert, since a rehash would replace the
    // table under the walk.
    InstanceIDMapBuckets* table = gInstanceIDMapBuckets.load(std::memory_order_relaxed);
    if (table == nullptr)
        return;
    const size_t bucketCount = table->mask + 1;
    const size_t summaryWords = GroupSummaryWords(bucketCount);
    for (size_t word = 0; word < summaryWords; ++word)
    {
        // Works on a copy of the word, so clearing a bit below doesn't disturb the loop. Each
        // round drops the lowest set bit: 0b1100 gives groups 2 and 3.
        for (uint64_t bits = table->occupiedGroups[word]; bits != 0; bits &= bits - 1)
        {
            const size_t group = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
            const size_t begin = group * kInstanceIDMapGroupBuckets;
            const size_t end = std::min(begin + kInstanceIDMapGroupBuckets, bucketCount);
            bool anyLive = false;
            for (size_t i = begin; i < end; ++i)
            {
                const int key = table->buckets[i].instanceID.load(std::memory_order_relaxed);
                if (key != kInstanceIDMapEmptyKey && key != kInstanceIDMapDeletedKey)
                {
                    anyLive = true;
                    visit(key, table->buckets[i].object.load(std::memory_order_relaxed));
                }
            }
            if (!anyLive)
                table->occupiedGroups[word] &= ~(uint64_t(1) << (group % 64));
        }
    }
}

// Asks the object itself for its class ID, so an object must leave the map before its memory is
// freed.
template<class Visit>
void ForEachLiveObjectOfClassLocked(int classID, Visit visit)
{
    ForEachLiveObjectLocked([&](int instanceID, Object* object) {
        if (IsDerivedFromClassID(object->GetClassID(), classID))
            visit(instanceID, object);
    });
}
} // namespace

std::atomic<uint32_t> gInstanceIDMapSequence{0};
std::atomic<InstanceIDMapBuckets*> gInstanceIDMapBuckets{nullptr};
std::atomic<uintptr_t> gInstanceIDMapReadWord{0};

size_t GetInstanceIDMapBucketCount()
{
    InstanceIDMapLock lock;
    const InstanceIDMapBuckets* table = gInstanceIDMapBuckets.load(std::memory_order_relaxed);
    return table != nullptr ? table->mask + 1 : 0;
}

// Functions with Unlocked in their names don't take this lock; their caller must hold it.
void LockInstanceIDMap()
{
    InstanceIDMapMutex().Lock();
}

void UnlockInstanceIDMap()
{
    InstanceIDMapMutex().Unlock();
}

namespace
{
void InitializeInstanceIDMapEntry(void*) { InitializeInstanceIDMap(); }
void CleanupInstanceIDMapEntry(void*) { CleanupInstanceIDMap(); }
// Created before any object exists; destroyed after all objects are gone.
InitCleanupRegistration s_InstanceIDMapRegistration(&InitializeInstanceIDMapEntry, &CleanupInstanceIDMapEntry, -100);
}

void InitializeInstanceIDMap()
{
    InstanceIDMapLock lock;
    GetOrCreateMapLocked();
}

// All objects are gone and no reader is left, so the retired arrays can go too.
void CleanupInstanceIDMap()
{
    // The table is unpublished before it is freed. With the counts reset, a later insert can build
    // a new table; the runtime ID counter keeps its value.
    InstanceIDMapLock lock;
    InstanceIDMapBuckets* table = gInstanceIDMapBuckets.load(std::memory_order_relaxed);
    BeginBucketWrite();
    gInstanceIDMapReadWord.store(0, std::memory_order_release);
    gInstanceIDMapBuckets.store(nullptr, std::memory_order_release);
    EndBucketWrite();
    if (table != nullptr)
        ORLEN_FREE(kMemSTL, table);
    for (auto& sizeClass : gRetiredBuckets)
    {
        for (InstanceIDMapBuckets*& retired : sizeClass)
        {
            if (retired != nullptr)
                ORLEN_FREE(kMemSTL, retired);
            retired = nullptr;
        }
    }
    gLiveCount = 0;
    gUsedCount = 0;
    gConsiderShrink = false;
}

// Needs the lock, as the counter isn't atomic. Counts down by two: from -10 the next IDs are -12
// and -14.
int TakeNextRuntimeInstanceID()
{
    gRuntimeInstanceIDCounter -= 2;
    return gRuntimeInstanceIDCounter;
}

int PeekRuntimeInstanceIDCounter()
{
    InstanceIDMapLock lock;
    return gRuntimeInstanceIDCounter;
}

void ReserveLoadedInstanceIDRange()
{
    // Moves the counter down only, so a repeated or late call can't bring back IDs already handed
    // out.
    InstanceIDMapLock lock;
    if (gRuntimeInstanceIDCounter > kReservedLoadedRuntimeInstanceID)
        gRuntimeInstanceIDCounter = kReservedLoadedRuntimeInstanceID;
}

// Ignores a null object or an unstorable ID, and an ID already present keeps its first object; the
// caller isn't told.
void InsertIntoInstanceIDMapUnlocked(int instanceID, Object* object)
{
    if (!IsStorableInstanceID(instanceID) || object == nullptr)
        return;
    InstanceIDMapBuckets* table = &GetOrCreateMapLocked();
    const size_t hash = JenkinsIntegerHash(static_cast<uint32_t>(instanceID));
    // One probe finds a present ID (kept) and the bucket a new one goes to: the first deleted one
    // on the way, else the empty one that ends the probe.
    InstanceIDMapBucket* target = nullptr;
    size_t index = hash & table->mask;
    // Ends because at most half the buckets are in use, deleted ones included, so the probe meets
    // an empty one.
    for (size_t probes = 0;;)
    {
        InstanceIDMapBucket& bucket = table->buckets[index];
        const int key = bucket.instanceID.load(std::memory_order_relaxed);
        if (key == instanceID)
            return;
        if (key == kInstanceIDMapDeletedKey && target == nullptr)
            target = &bucket;
        if (key == kInstanceIDMapEmptyKey)
        {
            if (target == nullptr)
                target = &bucket;
            break;
        }
        ++probes;
        index = (index + probes) & table->mask;
    }
    const bool fillsEmptyBucket = target->instanceID.load(std::memory_order_relaxed) == kInstanceIDMapEmptyKey;

    BeginBucketWrite();
    const size_t bucketCount = table->mask + 1;
    size_t wanted = bucketCount;
    if (gConsiderShrink)
    {
        gConsiderShrink = false;
        // Halves while less than a fifth is live. With 300 objects, 4096 buckets become 2048 and
        // then 1024, where a fifth is 204.8 and the loop stops, if the initial size hasn't stopped
        // it earlier. The result is under 40% full, short of the half at which it would grow.
        while (wanted > kInstanceIDMapInitialBuckets && static_cast<double>(gLiveCount) < wanted * 0.2)
            wanted /= 2;
    }
    // With 1024 buckets the limit is 512 in use. If all 512 are live, the table doubles; if 100
    // are live and 412 deleted, it is rehashed at 1024.
    if (fillsEmptyBucket && gUsedCount + 1 > wanted / 2)
    {
        // Deleted buckets are dropped by the rehash; grow only when the live entries need it.
        while (gLiveCount + 1 > wanted / 2)
            wanted *= 2;
    }
    if (wanted != bucketCount || (fillsEmptyBucket && gUsedCount + 1 > bucketCount / 2))
    {
        RehashTo(wanted);
        // The target found above lies in the retired array, so the bucket is looked up again. The
        // new table has no deleted buckets, and the first empty one will do.
        table = gInstanceIDMapBuckets.load(std::memory_order_relaxed);
        index = hash & table->mask;
        for (size_t probes = 0; table->buckets[index].instanceID.load(std::memory_order_relaxed) != kInstanceIDMapEmptyKey;)
        {
            ++probes;
            index = (index + probes) & table->mask;
        }
        target = &table->buckets[index];
        ++gUsedCount;
    }
    else if (fillsEmptyBucket)
    {
        // Reusing a deleted bucket skips this, as gUsedCount already includes it.
        ++gUsedCount;
    }
    target->object.store(object, std::memory_order_release);
    target->instanceID.store(instanceID, std::memory_order_release);
    MarkGroupOccupied(*table, static_cast<size_t>(target - table->buckets));
    ++gLiveCount;
    EndBucketWrite();
}

void EraseFromInstanceIDMapUnlocked(int instanceID)
{
    if (!IsStorableInstanceID(instanceID))
        return;
    InstanceIDMapBucket* bucket = FindBucketLocked(instanceID);
    if (bucket == nullptr)
        return;
    BeginBucketWrite();
    // Marked deleted, not empty: an empty key would cut off IDs placed further along the same
    // probe path. The bucket still counts as used until a rehash drops it.
    bucket->instanceID.store(kInstanceIDMapDeletedKey, std::memory_order_release);
    bucket->object.store(nullptr, std::memory_order_release);
    EndBucketWrite();
    --gLiveCount;
    gConsiderShrink = true;
}

size_t GetLiveObjectCount()
{
    InstanceIDMapLock lock;
    return gLiveCount;
}

// Keeps the array's length and order: 12, 8, 4 with only 8 live becomes 12, 0, 4.
void ClearLoadedInstanceIDs(int* instanceIDs, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (FindInstanceIDInMap(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

void CollectLiveInstanceIDsOfClass(int classID, dynamic_array<int>& instanceIDs, bool sorted)
{
    // An index rather than an iterator, as push_back may move the storage. Elements already in the
    // array keep their places when the new ones are sorted.
    const uint64_t first = instanceIDs.size();
    {
        InstanceIDMapLock lock;
        ForEachLiveObjectOfClassLocked(classID, [&](int instanceID, Object*) { instanceIDs.push_back(instanceID); });
    }
    if (sorted)
        std::sort(instanceIDs.begin() + first, instanceIDs.end());
}

void CollectLiveObjectsOfClass(int classID, dynamic_array<Object*>& objects, bool sorted)
{
    const uint64_t first = objects.size();
    {
        InstanceIDMapLock lock;
        ForEachLiveObjectOfClassLocked(classID, [&](int, Object* object) { objects.push_back(object); });
    }
    if (sorted)
    {
        // The comparison reads the objects after the lock is released, so the caller must make
        // sure that none is destroyed meanwhile.
        std::sort(objects.begin() + first, objects.end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    }
}

void Object::InsertIntoInstanceIDMap(Object* object)
{
    InsertIntoInstanceIDMapUnlocked(object->GetInstanceID(), object);
}

void Object::InsertIntoInstanceIDMapLocked(Object* object)
{
    InstanceIDMapLock lock;
    InsertIntoInstanceIDMapUnlocked(object->GetInstanceID(), object);
}

void Object::RegisterWithExistingID(Object* object)
{
    // The caller holds the lock. The class bits are written before a lookup can find the object.
    object->WriteClassIDBits();
    InsertIntoInstanceIDMapUnlocked(object->GetInstanceID(), object);
}

Object* Object::AllocateInstanceIDAndRegister(Object* object)
{
    // One lock spans drawing the ID and inserting the object, so two threads can't draw the same
    // ID.
    InstanceIDMapLock lock;
    object->SetInstanceIDForRegistration(TakeNextRuntimeInstanceID());
    object->WriteClassIDBits();
    InsertIntoInstanceIDMapUnlocked(object->GetInstanceID(), object);
    return object;
}
