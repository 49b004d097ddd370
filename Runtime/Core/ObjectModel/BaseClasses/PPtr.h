#pragma once
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PersistentManagerInterface.h"

class Object;

// Object resolution. Engine objects refer to each other by instance ID; these turn an ID back into
// the live object, loading persistent objects from their files on a miss.

// Null for IDs <= 0; else the persistent manager's LoadObject.
Object* LoadPersistentObject(int instanceID);
// 0 -> null; the live object; else, for positive IDs, the persistent manager loads it. A negative
// ID that is not live resolves to null (its object was destroyed). Inline: the main thread resolves
// references on every hot path, and a hit is one probe.
inline Object* ResolveInstanceIDToObject(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindInstanceIDInMap(instanceID))
        return object;
    return LoadPersistentObject(instanceID);
}
// onLoadingThread false: ResolveInstanceIDToObject; true: the persistent manager's
// ReadObjectThreaded, which also finds objects read but not yet integrated.
Object* ResolveInstanceID(int instanceID, bool onLoadingThread);

enum FindOrLoadFlags : int
{
    kFindOrLoadDefault = 0,
    kFindOrLoadNeverRead = 1, // while a file is being read: never start another read
};
// Bit 0 clear: ResolveInstanceIDToObject. Set: the live object, else one the loading thread has
// read but not integrated; never reads a file.
Object* FindOrLoadObject(int instanceID, int flags);

// True for a live object; else whether the persistent manager maps the ID to a stored object of a
// registered, non-abstract class.
bool IsInstanceIDLoadable(int instanceID);
// Whether the persistent manager made the ID for a stored reference to a file its file does not
// list.
bool InstanceIDNamesUnlistedFile(int instanceID);

// Forwarded to the persistent manager for the file being written or read; 0 maps to (0, 0).
void MapInstanceIDToFileIdentifier(int instanceID, FileIdentifier& identifier);
void MapFileIdentifierToInstanceID(const FileIdentifier& identifier, int& instanceID);

// A typed object reference: in memory one instance ID.
template<class T>
class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(int instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    // The object, cast through the derived-from matrix: null when the ID names nothing or an object
    // that is not a T.
    T* Resolve() const { return ObjectCast<T>(ResolveInstanceIDToObject(m_InstanceID)); }
    operator T*() const { return Resolve(); }
    T* operator->() const { return Resolve(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

private:
    int m_InstanceID;
};
