#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Hashes/IntegerHash.h"

class Object;

// The one process-wide map from instance ID to live Object, with the recursive lock that guards
// it, the run-time ID counter and the steps of object destruction.
//
// Instance IDs: 0 is no object; run-time objects take -12, -14, ... from the counter (which starts
// at -10); persistent objects have positive IDs handed out by the persistent manager. -1 and -2 are
// the map's empty and deleted keys and never name an object.
//
// Reads of the map take no lock: writers (holding LockInstanceIDMap) make a sequence counter odd
// while they change the buckets, and a reader that saw it odd or changed probes again. Every bucket
// word is atomic, so a reader racing a writer reads stale values, never torn ones. A bucket array
// that a rehash replaces is kept for a later rehash to the same size and freed only at shutdown, so
// a reader still probing it never touches freed memory. The lock is recursive, so code that already
// holds it (cloning, integration, batch deletion) calls these lookups freely.

inline constexpr int kInstanceIDMapEmptyKey = -1;
inline constexpr int kInstanceIDMapDeletedKey = -2;
inline constexpr int kInitialRuntimeInstanceID = -10;
inline constexpr int kReservedLoadedRuntimeInstanceID = -10000;
inline constexpr size_t kInstanceIDMapInitialBuckets = 131072;

struct InstanceIDHash
{
    size_t operator()(int instanceID) const { return JenkinsIntegerHash(static_cast<uint32_t>(instanceID)); }
};

inline bool IsStorableInstanceID(int instanceID)
{
    return instanceID != 0 && instanceID != kInstanceIDMapEmptyKey && instanceID != kInstanceIDMapDeletedKey;
}

struct InstanceIDMapBucket
{
    std::atomic<int> instanceID;
    std::atomic<Object*> object;
};

// One bucket array: a power-of-two count of buckets, open addressing with triangular probing. The
// buckets follow the header, 64-byte aligned, and the group summary follows the buckets.
struct InstanceIDMapBuckets
{
    size_t mask; // bucket count - 1; fixed for the array's lifetime
    InstanceIDMapBucket* buckets;
    // One bit per group of kInstanceIDMapGroupBuckets buckets, set when a live entry goes into the
    // group and cleared by a walk that finds the group without one, so walking the live objects
    // visits the groups that hold some instead of every bucket. Only lock holders touch it.
    uint64_t* occupiedGroups;
};
inline constexpr size_t kInstanceIDMapGroupBuckets = 64;

// The map's published state: the sequence counter, the current array (the writers' view) and, for
// the lock-free readers, the address of its buckets with log2 of their count in the low six bits,
// so that a lookup reaches a bucket after one dependent load instead of two.
extern std::atomic<uint32_t> gInstanceIDMapSequence;
extern std::atomic<InstanceIDMapBuckets*> gInstanceIDMapBuckets;
extern std::atomic<uintptr_t> gInstanceIDMapReadWord;

// The process map: 131072 buckets from start-up, empty key -1, deleted key -2, growth above half
// the buckets; below one fifth it shrinks, but never under the start-up size, so a mass
// destruction does not make the next load regrow it step by step.
size_t GetInstanceIDMapBucketCount();

void LockInstanceIDMap();
void UnlockInstanceIDMap();

struct InstanceIDMapLock
{
    InstanceIDMapLock() { LockInstanceIDMap(); }
    ~InstanceIDMapLock() { UnlockInstanceIDMap(); }
    InstanceIDMapLock(const InstanceIDMapLock&) = delete;
    InstanceIDMapLock& operator=(const InstanceIDMapLock&) = delete;
};

// The live object of an ID, or null (also for 0, -1 and -2). Takes no lock.
inline Object* FindInstanceIDInMap(int instanceID)
{
    if (!IsStorableInstanceID(instanceID))
        return nullptr;
    const size_t hash = JenkinsIntegerHash(static_cast<uint32_t>(instanceID));
    for (;;)
    {
        const uint32_t sequence = gInstanceIDMapSequence.load(std::memory_order_acquire);
        const uintptr_t word = gInstanceIDMapReadWord.load(std::memory_order_acquire);
        if (word == 0)
            return nullptr;
        const InstanceIDMapBucket* buckets = reinterpret_cast<const InstanceIDMapBucket*>(word & ~uintptr_t(63));
        const size_t mask = (size_t(1) << (word & 63)) - 1;
        Object* found = nullptr;
        size_t index = hash & mask;
        // Bounded by the bucket count: a bucket array being rewritten may hold no empty bucket.
        for (size_t probes = 0; probes <= mask;)
        {
            const int key = buckets[index].instanceID.load(std::memory_order_acquire);
            if (key == instanceID)
            {
                found = buckets[index].object.load(std::memory_order_acquire);
                break;
            }
            if (key == kInstanceIDMapEmptyKey)
                break;
            ++probes;
            index = (index + probes) & mask;
        }
        // The bucket loads are acquires, so this load cannot move before them; a bucket written
        // by a writer that started after the first load makes the counter differ.
        if ((sequence & 1u) == 0 && gInstanceIDMapSequence.load(std::memory_order_relaxed) == sequence)
            return found;
    }
}

// The next run-time ID (counter - 2, stored back). The caller holds the lock.
int TakeNextRuntimeInstanceID();
// The counter's current value (the last ID handed out).
int PeekRuntimeInstanceIDCounter();
// After the global managers loaded: moves the counter to -10000 when it is still above it.
void ReserveLoadedInstanceIDRange();

// The caller holds the lock. Inserting a present ID keeps the earlier entry; the IDs -1, -2 and 0
// are refused.
void InsertIntoInstanceIDMapUnlocked(int instanceID, Object* object);
void EraseFromInstanceIDMapUnlocked(int instanceID);

size_t GetLiveObjectCount();

// Sets to 0 every ID of the array that names a live object.
void ClearLoadedInstanceIDs(int* instanceIDs, size_t count);

// All live objects whose class is or derives from classID; sorted: ascending instance ID.
void CollectLiveInstanceIDsOfClass(int classID, dynamic_array<int>& instanceIDs, bool sorted);
void CollectLiveObjectsOfClass(int classID, dynamic_array<Object*>& objects, bool sorted);

// Calls handle(object) for every live object of class T or a subclass, in no set order. The objects
// are collected first, so the handler may create or destroy objects.
template<class T, class Handler>
void ForEachLiveObject(Handler&& handle)
{
    dynamic_array<Object*> objects;
    CollectLiveObjectsOfClass(T::kClassID, objects, false);
    for (Object* object : objects)
        handle(*static_cast<T*>(object));
}

// Creates the map (the object model's start-up step; also done by the first insertion) and
// destroys it after all objects are gone (shutdown).
void InitializeInstanceIDMap();
void CleanupInstanceIDMap();
