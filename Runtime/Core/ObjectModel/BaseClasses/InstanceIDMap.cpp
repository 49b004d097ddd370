#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
// A function-local static so that the lock exists before any static initialiser creates objects.
Mutex& InstanceIDMapMutex()
{
    static Mutex mutex;
    return mutex;
}

InstanceIDToObjectMap* gInstanceIDMap = nullptr;
int gRuntimeInstanceIDCounter = kInitialRuntimeInstanceID;

InstanceIDToObjectMap& GetOrCreateMapLocked()
{
    if (gInstanceIDMap == nullptr)
        gInstanceIDMap = CreateInstanceIDToObjectMap();
    return *gInstanceIDMap;
}

inline bool IsStorableInstanceID(int instanceID)
{
    return instanceID != 0 && instanceID != kInstanceIDMapEmptyKey && instanceID != kInstanceIDMapDeletedKey;
}

template<class Visit>
void ForEachLiveObjectOfClassLocked(int classID, Visit visit)
{
    if (gInstanceIDMap == nullptr)
        return;
    for (const auto& [instanceID, object] : *gInstanceIDMap)
    {
        if (IsDerivedFromClassID(object->GetClassID(), classID))
            visit(instanceID, object);
    }
}
} // namespace

InstanceIDToObjectMap* CreateInstanceIDToObjectMap()
{
    // An expected item count just below half the buckets gives exactly 131072 buckets at the
    // table's 0.5 growth factor.
    InstanceIDToObjectMap* map = ORLEN_NEW(InstanceIDToObjectMap, kMemBaseObject)(kInstanceIDMapInitialBuckets / 2 - 1);
    map->set_empty_key(kInstanceIDMapEmptyKey);
    map->set_deleted_key(kInstanceIDMapDeletedKey);
    map->set_resizing_parameters(0.2f, 0.5f);
    return map;
}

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

void CleanupInstanceIDMap()
{
    InstanceIDMapLock lock;
    ORLEN_DELETE(gInstanceIDMap, kMemBaseObject);
    gInstanceIDMap = nullptr;
}

Object* FindInstanceIDInMap(int instanceID)
{
    if (!IsStorableInstanceID(instanceID))
        return nullptr;
    InstanceIDMapLock lock;
    if (gInstanceIDMap == nullptr)
        return nullptr;
    auto found = gInstanceIDMap->find(instanceID);
    return found == gInstanceIDMap->end() ? nullptr : found->second;
}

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
    InstanceIDMapLock lock;
    if (gRuntimeInstanceIDCounter > kReservedLoadedRuntimeInstanceID)
        gRuntimeInstanceIDCounter = kReservedLoadedRuntimeInstanceID;
}

void InsertIntoInstanceIDMapUnlocked(int instanceID, Object* object)
{
    if (!IsStorableInstanceID(instanceID) || object == nullptr)
        return;
    GetOrCreateMapLocked().insert(std::make_pair(instanceID, object));
}

void EraseFromInstanceIDMapUnlocked(int instanceID)
{
    if (gInstanceIDMap == nullptr || !IsStorableInstanceID(instanceID))
        return;
    gInstanceIDMap->erase(instanceID);
}

size_t GetLiveObjectCount()
{
    InstanceIDMapLock lock;
    return gInstanceIDMap != nullptr ? gInstanceIDMap->size() : 0;
}

void ClearLoadedInstanceIDs(int* instanceIDs, size_t count)
{
    InstanceIDMapLock lock;
    for (size_t i = 0; i < count; ++i)
    {
        if (IsStorableInstanceID(instanceIDs[i]) && gInstanceIDMap != nullptr &&
            gInstanceIDMap->find(instanceIDs[i]) != gInstanceIDMap->end())
            instanceIDs[i] = 0;
    }
}

void CollectLiveInstanceIDsOfClass(int classID, dynamic_array<int>& instanceIDs, bool sorted)
{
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
    object->WriteClassIDBits();
    InsertIntoInstanceIDMapUnlocked(object->GetInstanceID(), object);
}

Object* Object::AllocateInstanceIDAndRegister(Object* object)
{
    InstanceIDMapLock lock;
    object->SetInstanceIDForRegistration(TakeNextRuntimeInstanceID());
    object->WriteClassIDBits();
    InsertIntoInstanceIDMapUnlocked(object->GetInstanceID(), object);
    return object;
}
