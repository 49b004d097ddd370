/*
 * Serves persistent-manager requests from in-memory maps and counts some of the calls so that
 * tests can check which path a lookup took. One map holds the contents of the files; two more
 * translate between (file, local ID) pairs and instance IDs and must stay mirror images.
 * InstanceIDFromPathAndLocalID is where pairs get their IDs, so it has to run for a stored object
 * before LoadObject can find it.
 */
#include "Runtime/Core/ObjectModel/BaseClasses/Tests/FakePersistentManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"

// Goes from the ID to its pair and then searches that file's list. The answer is -1 if any step
// fails, which includes an ID handed out for a pair that was never stored, as handing out does not
// look at the files.
int FakePersistentManager::ClassIDOfStoredObject(int instanceID) const
{
    auto location = m_IDToPair.find(instanceID);
    if (location == m_IDToPair.end())
        return -1;
    auto file = m_Files.find(location->second.first);
    if (file == m_Files.end())
        return -1;
    for (const auto& [localID, classID] : file->second)
    {
        if (localID == location->second.second)
            return classID;
    }
    return -1;
}

Object* FakePersistentManager::LoadObject(int instanceID)
{
    // Counted before the lookup, so failed loads count too.
    ++loadCalls;
    const int classID = ClassIDOfStoredObject(instanceID);
    if (classID < 0)
        return nullptr;
    // As the loader does: create without inserting, mark persistent, then integrate under the lock.
    Object* object = CreateObjectOfClass(classID, instanceID, kMemBaseObject, kCreateObjectFromNonMainThread);
    if (object == nullptr)
        return nullptr;
    // Set before registration, because lookups take no lock and may find the object as soon as it
    // is in the map.
    object->SetIsPersistent(true);
    InstanceIDMapLock lock;
    Object::RegisterWithExistingID(object);
    object->AwakeAfterLoad(kAwakeLoadedFromFile);
    return object;
}

Object* FakePersistentManager::ReadObjectThreaded(int instanceID)
{
    ++readThreadedCalls;
    if (Object* live = FindInstanceIDInMap(instanceID))
        return live;
    return nullptr;
}

Object* FakePersistentManager::FindReadyPendingObject(int instanceID)
{
    ++pendingCalls;
    // The pending object is owned by the test and must still be alive here, since its ID is read.
    return pendingObject != nullptr && pendingObject->GetInstanceID() == instanceID ? pendingObject : nullptr;
}

bool FakePersistentManager::IsLoadableInstanceID(int instanceID)
{
    // An unknown ID arrives here as -1 and relies on a null record for it.
    const ClassRecord* record = FindClassRecord(ClassIDOfStoredObject(instanceID));
    return record != nullptr && !record->isAbstract;
}

void FakePersistentManager::InstanceIDToFileIdentifier(int instanceID, FileIdentifier& identifier)
{
    auto location = m_IDToPair.find(instanceID);
    // Reset first, so an unknown ID leaves no values from an earlier call.
    identifier = FileIdentifier();
    if (location != m_IDToPair.end())
        identifier.pathID = location->second.second;
}

bool FakePersistentManager::InstanceIDToPathAndLocalID(int instanceID, std::string& path, int64_t& localID)
{
    auto location = m_IDToPair.find(instanceID);
    if (location == m_IDToPair.end())
        return false;
    path = location->second.first;
    localID = location->second.second;
    return true;
}

void FakePersistentManager::ResolveFileIdentifier(int32_t fileID, int64_t pathID, int& instanceID)
{
    // Only file 0, the one being read, is supported. A pair not seen before gets its ID here as a
    // side effect.
    instanceID = fileID == 0 ? InstanceIDFromPathAndLocalID(readingFile.c_str(), pathID) : 0;
}

void FakePersistentManager::ReserveInstanceIDRanges()
{
    if (m_HighestID < 10000)
        m_HighestID = 10000;
    ReserveLoadedInstanceIDRange();
}

void FakePersistentManager::MakeObjectUnpersistent(int instanceID, int mode)
{
    unpersistentCalls.push_back(std::make_pair(instanceID, mode));
    Object* live = FindInstanceIDInMap(instanceID);
    // A live object that is not persistent keeps its mapping. With no live object the mapping is
    // still dropped.
    if (live != nullptr && !live->IsPersistent())
        return;
    auto location = m_IDToPair.find(instanceID);
    if (location != m_IDToPair.end())
    {
        // Must come first: the key is read from the entry that the next line erases.
        m_PairToID.erase(location->second);
        m_IDToPair.erase(location);
    }
    if (live != nullptr)
        live->SetIsPersistent(false);
}

void FakePersistentManager::ListObjectsInFile(const char* path, dynamic_array<int64_t>& localIDs, dynamic_array<int>& classIDs)
{
    // Lets a test check that its caller held the lock.
    lockDepthDuringListing = m_LockDepth;
    auto file = m_Files.find(path);
    if (file == m_Files.end())
        return;
    for (const auto& [localID, classID] : file->second)
    {
        localIDs.push_back(localID);
        classIDs.push_back(classID);
    }
}

int FakePersistentManager::InstanceIDFromPathAndLocalID(const char* path, int64_t localID)
{
    if (localID == 0)
        return 0;
    const auto key = std::make_pair(std::string(path), localID);
    auto found = m_PairToID.find(key);
    if (found != m_PairToID.end())
        return found->second;
    m_HighestID += 2;
    // Both directions are written together.
    m_PairToID[key] = m_HighestID;
    m_IDToPair[m_HighestID] = key;
    return m_HighestID;
}
