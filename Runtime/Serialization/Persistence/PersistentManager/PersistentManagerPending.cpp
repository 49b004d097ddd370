// The pending table: objects created for stored ones and read on the loading thread, kept out of
// the instance-ID map until the main thread integrates them.
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Serialization/Persistence/PersistentManager/IntegrationQueue.h"
#include "Runtime/Core/ObjectModel/AwakeQueue/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/SerializedFile/ObjectFile.h"

namespace
{
} // namespace

ORLEN_DEFINE_INTERFACE_SLOT(ILoadedBehaviourScriptBinder)

void PersistentManager::ResetPendingTable(PendingTable& table)
{
    // A new table has the 32 buckets it starts with; clear() alone would shrink it further.
    PendingTable fresh;
    fresh.set_empty_key(kInstanceIDMapEmptyKey);
    fresh.set_deleted_key(kInstanceIDMapDeletedKey);
    table.swap(fresh);
}

Object* PersistentManager::ProduceObject(ObjectFile& file, int32_t streamIndex, int64_t localID, int32_t instanceID)
{
    int32_t classID = 0;
    FileLocalID scriptEntry;
    MemoryLabel label = kMemBaseObject;
    if (!file.GetProduceData(localID, classID, scriptEntry, label))
        return nullptr;
    // The ID is set, but the object enters the instance-ID map only when it is integrated.
    Object* object = CreateObjectOfClass(classID, instanceID, label, kCreateObjectFromNonMainThread);
    if (object == nullptr)
    {
        ErrorString(Format("Could not produce class with ID %d", classID));
        return nullptr;
    }

    if (scriptEntry.localID != 0 && IsDerivedFromClassID(classID, kClassMonoBehaviour))
    {
        // The script is not loaded here: the behaviour is bound to it only when it is pending or
        // in memory already, else to no class.
        int scriptInstanceID = 0;
        FileIdentifierToInstanceID(streamIndex, scriptEntry.fileIndex, scriptEntry.localID, scriptInstanceID);
        Object* script = nullptr;
        auto pending = m_Pending.find(scriptInstanceID);
        if (pending != m_Pending.end())
            script = pending->second.object;
        else
            script = FindInstanceIDInMap(scriptInstanceID);
        if (ILoadedBehaviourScriptBinder* binder = GetILoadedBehaviourScriptBinder())
            binder->BindLoadedBehaviourScript(*object, scriptInstanceID, script);
    }
    return object;
}

Object* PersistentManager::ProduceOrFindPending(ObjectFile& file, int32_t streamIndex, int64_t localID, int32_t instanceID,
                                                bool claim)
{
    MutexGuard integration(m_IntegrationMutex);
    auto found = m_Pending.find(instanceID);
    if (found != m_Pending.end())
    {
        if (claim)
            found->second.claimed = true;
        return found->second.object;
    }
    Object* object = ProduceObject(file, streamIndex, localID, instanceID);
    if (object == nullptr)
        return nullptr;
    PendingActivation entry;
    entry.instanceID = instanceID;
    entry.object = object;
    entry.claimed = claim;
    m_Pending.insert(std::make_pair(instanceID, entry));
    return object;
}

Object* PersistentManager::ClaimPendingForRead(ObjectFile& file, int32_t streamIndex, int64_t localID, int32_t instanceID)
{
    MutexGuard integration(m_IntegrationMutex);
    auto found = m_Pending.find(instanceID);
    if (found != m_Pending.end())
    {
        if (found->second.claimed)
            return nullptr;
        found->second.claimed = true;
        return found->second.object;
    }
    Object* object = ProduceObject(file, streamIndex, localID, instanceID);
    if (object == nullptr)
        return nullptr;
    PendingActivation entry;
    entry.instanceID = instanceID;
    entry.object = object;
    entry.claimed = true;
    m_Pending.insert(std::make_pair(instanceID, entry));
    return object;
}

void PersistentManager::CompletePendingObject(int32_t instanceID, const TypeTree* storedTree, bool layoutDiffered)
{
    MutexGuard integration(m_IntegrationMutex);
    // Looked up again after the callback too: reads (and the callback's lookups) add
    // placeholders, which may rehash the table.
    auto found = m_Pending.find(instanceID);
    if (found == m_Pending.end())
        return;
    found->second.object->AwakeAfterLoadThreaded();
    found = m_Pending.find(instanceID);
    if (found == m_Pending.end())
        return;
    found->second.storedTree = storedTree;
    found->second.layoutDiffered = layoutDiffered;
    found->second.readComplete = true;
}

Object* PersistentManager::TakeReadyPendingObject(int instanceID)
{
    ORLEN_ASSERT_MAIN_THREAD();
    auto found = m_Pending.find(instanceID);
    if (found == m_Pending.end() || !found->second.readComplete)
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    Object* object = found->second.object;
    m_Pending.erase(found);
    {
        InstanceIDMapLock mapLock;
        Object::RegisterWithExistingID(object);
    }
    m_IntegrationMutex.Unlock();
    // Stored state is repaired before the object is told it was loaded (and dispatches).
    object->CheckConsistency();
    object->AwakeAfterLoad(kAwakeLoadedFromFile);
    return object;
}

Object* PersistentManager::FindReadyPendingObject(int instanceID)
{
    MutexGuard integration(m_IntegrationMutex);
    auto found = m_Pending.find(instanceID);
    return found != m_Pending.end() && found->second.readComplete ? found->second.object : nullptr;
}

Object* PersistentManager::FindPendingObject(int instanceID)
{
    MutexGuard integration(m_IntegrationMutex);
    auto found = m_Pending.find(instanceID);
    return found != m_Pending.end() ? found->second.object : nullptr;
}

size_t PersistentManager::GetPendingCount()
{
    MutexGuard integration(m_IntegrationMutex);
    return m_Pending.size();
}

size_t PersistentManager::MovePendingToAwakeQueue(AwakeAfterLoadQueue& queue)
{
    MutexGuard integration(m_IntegrationMutex);
    queue.Reserve(m_Pending.size());
    // An entry whose read has not completed is being read on the loading thread right now: it
    // stays until that read is done.
    PendingTable unfinished;
    ResetPendingTable(unfinished);
    size_t moved = 0;
    for (const auto& [instanceID, entry] : m_Pending)
    {
        if (!entry.readComplete)
        {
            unfinished.insert(std::make_pair(instanceID, entry));
            continue;
        }
        ++moved;
        if (entry.object != nullptr)
            queue.Add(*entry.object);
    }
    m_Pending.swap(unfinished);
    return moved;
}

size_t PersistentManager::IntegrateAllPending()
{
    ORLEN_ASSERT_MAIN_THREAD();
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    const size_t moved = MovePendingToAwakeQueue(queue);
    queue.RegisterObjectsInInstanceIDMap();
    // Stored state is repaired before any of the objects is awoken (and dispatches).
    queue.AwakeAllSortedByID(true);
    return moved;
}

void PersistentManager::IntegratePendingUntilEmpty()
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Reading placeholders needs the main lock, which comes before the integration lock.
    MutexGuard main(m_MainMutex);
    MutexGuard integration(m_IntegrationMutex);
    while (!m_Pending.empty())
    {
        ReadPlaceholderObjects();
        if (IntegrateAllPending() == 0)
            break; // only unfinished entries are left: stop rather than spin
    }
}

void PersistentManager::MovePendingIDsToAwakeQueue(const int32_t* instanceIDs, int count, AwakeAfterLoadQueue& queue)
{
    MutexGuard integration(m_IntegrationMutex);
    for (int i = 0; i < count; ++i)
    {
        auto found = m_Pending.find(instanceIDs[i]);
        // Only finished reads move; one still being read stays pending.
        if (found == m_Pending.end() || !found->second.readComplete)
            continue;
        if (found->second.object != nullptr)
            queue.Add(*found->second.object);
        m_Pending.erase(found);
    }
}

void PersistentManager::QueuePendingIDs(IntegrationQueue& queue)
{
    MutexGuard integration(m_IntegrationMutex);
    for (const auto& [instanceID, entry] : m_Pending)
        queue.Push(instanceID);
}
