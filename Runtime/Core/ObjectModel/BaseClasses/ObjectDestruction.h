#pragma once

class Object;

// Every destroy path ends in DeleteObject: the destroy event (kind 2) while the ID is still set,
// the ID leaves the map, CleanupBeforeDestroy, the ID is cleared, the managed wrapper is unbound,
// then the destructor runs and the memory is freed under the label of the object's flag word.

// Null is ignored. A persistent object is first forgotten by the persistent manager (mode 1).
void DestroyObject(Object* object);
// Null is ignored; no persistent-manager step.
void DestroyObjectLocked(Object* object);
// Forgets the ID in the persistent manager (mode 0), then destroys the live object, if any.
void DestroyObjectByInstanceID(int instanceID);
// The caller holds LockInstanceIDMap.
void DeleteObject(Object* object);
// For the object-deletion thread: the object was unregistered on the main thread already.
void DeleteUnregisteredObject(Object* object);
