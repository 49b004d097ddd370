/*
 * Destroys engine objects, given by pointer or by instance ID. DestroyObject and
 * DestroyObjectByInstanceID first have the persistent manager forget the object, then take the
 * instance-ID map lock, under which it is unregistered, destructed and freed. An object that is
 * already unregistered enters at the last step, with no lock taken here.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

void DeleteUnregisteredObject(Object* object)
{
    // The label is kept in the object itself, so it is read before the destructor runs; the free
    // below still needs it.
    const MemoryLabel label = object->GetMemoryLabel();
    object->~Object();
    ORLEN_FREE(label, object);
}

void DeleteObject(Object* object)
{
    object->UnregisterForDestruction();
    DeleteUnregisteredObject(object);
}

void DestroyObjectLocked(Object* object)
{
    if (object == nullptr)
        return;
    InstanceIDMapLock lock;
    DeleteObject(object);
}

void DestroyObject(Object* object)
{
    if (object == nullptr)
        return;
    // Persistent-manager calls come before the map lock is taken.
    if (object->IsPersistent())
    {
        if (IPersistentManager* manager = GetIPersistentManager())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    }
    DestroyObjectLocked(object);
}

void DestroyObjectByInstanceID(int instanceID)
{
    // Done whether or not the ID is live, so the manager is told even when the look-up below finds
    // nothing to delete.
    if (IPersistentManager* manager = GetIPersistentManager())
        manager->MakeObjectUnpersistent(instanceID, 0);
    // Look-up and deletion under one hold, so no other thread can destroy the object in between.
    InstanceIDMapLock lock;
    if (Object* object = FindInstanceIDInMap(instanceID))
        DeleteObject(object);
}
