#pragma once
#include <cstdint>
#include <functional>
#include <sparsehash/dense_hash_map>
#include "Runtime/Core/Foundation/Containers/DenseHashAllocator.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

class Object;

// The one process-wide map from instance ID to live Object, with the recursive lock that guards
// it, the run-time ID counter and the steps of object destruction.
//
// Instance IDs: 0 is no object; run-time objects take -12, -14, ... from the counter (which starts
// at -10); persistent objects have positive IDs handed out by the persistent manager. -1 and -2 are
// the map's empty and deleted keys and never name an object.
//
// Every read of the map takes LockInstanceIDMap as well: objects may be registered from the loading
// and worker threads, and a concurrent insertion may rehash the bucket array under an unlocked
// reader. The lock is recursive, so code that already holds it (cloning, integration, batch
// deletion) calls these lookups freely.

inline constexpr int kInstanceIDMapEmptyKey = -1;
inline constexpr int kInstanceIDMapDeletedKey = -2;
inline constexpr int kInitialRuntimeInstanceID = -10;
inline constexpr int kReservedLoadedRuntimeInstanceID = -10000;
inline constexpr size_t kInstanceIDMapInitialBuckets = 131072;

// Robert Jenkins' 32-bit integer hash.
inline uint32_t JenkinsIntegerHash(uint32_t a)
{
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}

struct InstanceIDHash
{
    size_t operator()(int instanceID) const { return JenkinsIntegerHash(static_cast<uint32_t>(instanceID)); }
};

using InstanceIDToObjectMap =
    google::dense_hash_map<int, Object*, InstanceIDHash, std::equal_to<int>,
                           DenseHashAllocator<std::pair<const int, Object*>, kMemSTL>>;

// A new empty map configured as the process map is: 131072 buckets, empty key -1, deleted key -2,
// growth above half the buckets, shrinking below one fifth. Label BaseObject (ORLEN_DELETE with it).
InstanceIDToObjectMap* CreateInstanceIDToObjectMap();

void LockInstanceIDMap();
void UnlockInstanceIDMap();

struct InstanceIDMapLock
{
    InstanceIDMapLock() { LockInstanceIDMap(); }
    ~InstanceIDMapLock() { UnlockInstanceIDMap(); }
    InstanceIDMapLock(const InstanceIDMapLock&) = delete;
    InstanceIDMapLock& operator=(const InstanceIDMapLock&) = delete;
};

// The live object of an ID, or null (also for 0, -1 and -2). Takes the lock.
Object* FindInstanceIDInMap(int instanceID);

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

// Creates the map (the object model's start-up step; also done by the first insertion) and
// destroys it after all objects are gone (shutdown).
void InitializeInstanceIDMap();
void CleanupInstanceIDMap();
