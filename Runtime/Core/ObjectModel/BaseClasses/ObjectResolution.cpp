/*
 * Turns instance IDs into objects, and into stored file references and back, through the
 * instance-ID map and the persistent manager. The look-ups differ in what they may do on a miss:
 * load the object, read it without integrating it, or only look among those already read. While no
 * manager is installed, only live objects are found.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"

Object* LoadPersistentObject(int instanceID)
{
    // Stored objects have positive IDs, so an ID such as -12 gives null without the manager being
    // asked.
    if (instanceID <= 0)
        return nullptr;
    IPersistentManager* manager = GetIPersistentManager();
    return manager != nullptr ? manager->LoadObject(instanceID) : nullptr;
}

Object* ResolveInstanceID(int instanceID, bool onLoadingThread)
{
    if (!onLoadingThread)
        return ResolveInstanceIDToObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    IPersistentManager* manager = GetIPersistentManager();
    if (manager == nullptr)
        return FindInstanceIDInMap(instanceID);
    return manager->ReadObjectThreaded(instanceID);
}

Object* FindOrLoadObject(int instanceID, int flags)
{
    // Tested as a single bit, so any other bits in flags do not change the choice.
    if ((flags & kFindOrLoadNeverRead) == 0)
        return ResolveInstanceIDToObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindInstanceIDInMap(instanceID))
        return object;
    IPersistentManager* manager = GetIPersistentManager();
    return manager != nullptr ? manager->FindReadyPendingObject(instanceID) : nullptr;
}

bool IsInstanceIDLoadable(int instanceID)
{
    // A live object counts whatever the sign of its ID, and with no manager installed; the manager
    // is asked only on a miss.
    if (FindInstanceIDInMap(instanceID) != nullptr)
        return true;
    IPersistentManager* manager = GetIPersistentManager();
    return manager != nullptr && instanceID != 0 && manager->IsLoadableInstanceID(instanceID);
}

bool InstanceIDNamesUnlistedFile(int instanceID)
{
    IPersistentManager* manager = GetIPersistentManager();
    return manager != nullptr && instanceID != 0 && manager->NamesUnlistedFile(instanceID);
}

void MapInstanceIDToFileIdentifier(int instanceID, FileIdentifier& identifier)
{
    // Reset first, so that ID 0 or an absent manager yields (0, 0) and not what the caller passed
    // in.
    identifier = FileIdentifier();
    if (instanceID == 0)
        return;
    if (IPersistentManager* manager = GetIPersistentManager())
        manager->InstanceIDToFileIdentifier(instanceID, identifier);
}

void MapFileIdentifierToInstanceID(const FileIdentifier& identifier, int& instanceID)
{
    instanceID = 0;
    // Path ID 0 means null whatever the file ID: (3, 0) gives instance ID 0.
    if (identifier.pathID == 0)
        return;
    if (IPersistentManager* manager = GetIPersistentManager())
        manager->ResolveFileIdentifier(identifier.fileID, identifier.pathID, instanceID);
}
