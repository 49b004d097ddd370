// Reading stored objects: the main-thread load, placeholders met during reads, the preload
// thread's bulk loads and re-reads from disk. Objects read here stay pending until integrated.
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/SerializedFile/ObjectFile.h"

namespace
{
const char* const kRecursiveSerializationMessage =
    "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# classes "
    "may not load objects either eg. DeruraRUVOruduva.TextContent should be moved to OnEnable. See stacktrace.)";
// Every engine caller reads in mode 1: references resolve through ReadObjectThreaded.
constexpr int kReadOnLoadingThread = 1;

// A behaviour binds its script class when it is made and reads its script's fields only while
// that class is bound, so the bulk reads take the scripts before everything else.
enum BulkReadPass
{
    kReadScriptsPass,
    kReadOthersPass,
    kBulkReadPassCount,
};

bool IsObjectOfBulkReadPass(const ObjectFile& file, int64_t localID, int pass)
{
    return (file.GetClassID(localID) == kClassMonoScript) == (pass == kReadScriptsPass);
}
} // namespace

Object* PersistentManager::LoadObject(int instanceID)
{
    ORLEN_ASSERT_MAIN_THREAD();
    m_IntegrationMutex.Lock();
    if (Object* ready = TakeReadyPendingObject(instanceID)) // releases the integration lock
        return ready;

    MutexGuard lock(m_MainMutex);
    if (m_ActiveReadStream != -1)
    {
        // A load started from inside a read on this thread (a constructor or a callback); other
        // threads wait for the main lock instead.
        ErrorString(kRecursiveSerializationMessage);
        return nullptr;
    }
    // Reading again would give a second object the same ID.
    if (Object* live = FindInstanceIDInMap(instanceID))
        return live;
    Object* object = ReadAndQueueObject(instanceID);
    if (object != nullptr)
        IntegratePendingUntilEmpty();
    return object;
}

void PersistentManager::ReadPendingObject(ObjectFile& file, int32_t streamIndex, int64_t localID, Object& object,
                                          bool makePersistent)
{
    const int32_t instanceID = object.GetInstanceID();
    const TypeTree* storedTree = nullptr;
    bool layoutDiffered = false;
    const int32_t outerStream = m_ActiveReadStream;
    m_ActiveReadStream = streamIndex;
    file.ReadObject(localID, kReadOnLoadingThread, makePersistent, &storedTree, &layoutDiffered, object);
    // AwakeAfterLoadThreaded still counts as part of the read: a load it starts is refused like
    // one started by the transfer, instead of integrating while this entry is half complete.
    CompletePendingObject(instanceID, storedTree, layoutDiffered);
    m_ActiveReadStream = outerStream;
}

Object* PersistentManager::ReadAndQueueObject(int32_t instanceID)
{
    MutexGuard lock(m_MainMutex);
    {
        MutexGuard integration(m_IntegrationMutex);
        auto found = m_Pending.find(instanceID);
        if (found != m_Pending.end() && found->second.claimed)
            return found->second.object;
    }
    StreamLocalID pair;
    if (!m_Remapper.InstanceIDToFileLocalID(instanceID, pair))
        return nullptr;
    ObjectFile* file = GetFileIfObjectAvailableLocked(pair.streamIndex, pair.localID);
    if (file == nullptr)
        return nullptr;
    Object* object = ProduceOrFindPending(*file, pair.streamIndex, pair.localID, instanceID, true);
    if (object == nullptr)
        return nullptr;
    // Computed IDs of a file being loaded completely do not map back afterwards: objects under
    // them are not persistent.
    ReadPendingObject(*file, pair.streamIndex, pair.localID, *object, !m_Remapper.IsPreallocatedInstanceID(instanceID));
    return object;
}

Object* PersistentManager::ReadObjectThreaded(int instanceID)
{
    // Reached from inside a read, whose thread holds the main lock already; taking it first keeps
    // the lock order (main, integration, instance-ID map) for any other caller.
    MutexGuard lock(m_MainMutex);
    MutexGuard integration(m_IntegrationMutex);
    if (Object* live = FindInstanceIDInMap(instanceID))
        return live;
    auto found = m_Pending.find(instanceID);
    if (found != m_Pending.end())
        return found->second.object;
    StreamLocalID pair;
    if (!m_Remapper.InstanceIDToFileLocalID(instanceID, pair))
        return nullptr;
    ObjectFile* file = GetFileIfObjectAvailableLocked(pair.streamIndex, pair.localID);
    if (file == nullptr)
        return nullptr;
    // Created with its ID; its data is read before the current load returns.
    return ProduceOrFindPending(*file, pair.streamIndex, pair.localID, instanceID, false);
}

void PersistentManager::ReservePending(size_t count)
{
    // One table growth for a bulk load instead of a rehash at every doubling.
    MutexGuard integration(m_IntegrationMutex);
    m_Pending.resize(m_Pending.size() + count);
}

void PersistentManager::ReadPlaceholderObjects()
{
    MutexGuard lock(m_MainMutex);
    dynamic_array<int32_t> unclaimed(kMemTempAlloc);
    for (;;)
    {
        unclaimed.clear();
        {
            MutexGuard integration(m_IntegrationMutex);
            size_t scriptCount = 0;
            for (const auto& [instanceID, entry] : m_Pending)
            {
                if (entry.claimed)
                    continue;
                unclaimed.push_back(instanceID);
                // Scripts first, for the behaviours among the placeholders.
                if (entry.object->GetClassID() == kClassMonoScript)
                    std::swap(unclaimed[scriptCount++], unclaimed.back());
            }
        }
        if (unclaimed.empty())
            return;
        for (int32_t instanceID : unclaimed)
        {
            if (ReadAndQueueObject(instanceID) != nullptr)
                continue;
            // Its file no longer offers it: drop the never-read object, or it would be collected
            // again on every pass.
            MutexGuard integration(m_IntegrationMutex);
            auto found = m_Pending.find(instanceID);
            if (found != m_Pending.end() && !found->second.claimed)
            {
                Object* object = found->second.object;
                m_Pending.erase(found);
                DeleteUnregisteredObject(object);
            }
        }
    }
}

void PersistentManager::FilterLoadedInstanceIDs(int32_t* instanceIDs, size_t count)
{
    {
        MutexGuard integration(m_IntegrationMutex);
        for (size_t i = 0; i < count; ++i)
        {
            if (m_Pending.find(instanceIDs[i]) != m_Pending.end())
                instanceIDs[i] = 0;
        }
    }
    ClearLoadedInstanceIDs(instanceIDs, count);
}

void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int count, LoadProgress* progress)
{
    if (count <= 0 || instanceIDs == nullptr)
        return;
    MutexGuard lock(m_MainMutex);
    dynamic_array<int32_t> toRead(kMemTempAlloc);
    toRead.assign(instanceIDs, instanceIDs + count);
    FilterLoadedInstanceIDs(toRead.data(), toRead.size());
    ReservePending(toRead.size());

    for (int pass = 0; pass < kBulkReadPassCount; ++pass)
    {
        for (int32_t instanceID : toRead)
        {
            StreamLocalID pair;
            ObjectFile* file = nullptr;
            if (instanceID != 0 && m_Remapper.InstanceIDToFileLocalID(instanceID, pair))
                file = GetFileIfObjectAvailableLocked(pair.streamIndex, pair.localID);
            // What is not read counts once, with the second pass.
            if (file != nullptr ? !IsObjectOfBulkReadPass(*file, pair.localID, pass) : pass != kReadOthersPass)
                continue;
            if (progress != nullptr)
                progress->Step();
            if (file == nullptr)
                continue;
            // An ID listed twice is read once; a placeholder of an earlier read is read now.
            Object* object = ClaimPendingForRead(*file, pair.streamIndex, pair.localID, instanceID);
            if (object == nullptr)
                continue;
            ReadPendingObject(*file, pair.streamIndex, pair.localID, *object, true);
            if (progress != nullptr)
                progress->InvokeCallbacks(object);
        }
    }
    ReadPlaceholderObjects();
}

int PersistentManager::LoadFileCompletely(const char* path, dynamic_array<int64_t>& localIDs,
                                          dynamic_array<int32_t>& instanceIDs, int count, bool preallocate,
                                          LoadProgress* progress)
{
    MutexGuard lock(m_MainMutex);
    const int32_t streamIndex = InsertPathName(path, true);
    StreamSlot* slot = GetStreamSlotLocked(streamIndex);
    if (slot == nullptr || slot->file == nullptr)
        return 1;

    if (count == -1)
    {
        localIDs.clear();
        ListLocalIDsInFile(path, localIDs);
        count = static_cast<int>(localIDs.size());
        if (progress != nullptr)
            progress->totalCount += static_cast<float>(count);
    }
    // Never more objects than the caller listed.
    count = std::clamp(count, 0, static_cast<int>(localIDs.size()));
    instanceIDs.clear();
    instanceIDs.resize_initialized(static_cast<size_t>(count), 0);
    ReservePending(static_cast<size_t>(count));

    bool preallocated = false;
    if (preallocate && count > 0)
    {
        const int64_t largest = *std::max_element(localIDs.begin(), localIDs.begin() + count);
        // A range that does not fit in 32-bit IDs falls back to mapped (persistent) IDs.
        preallocated = m_Remapper.PreallocateRange(streamIndex, std::max<int64_t>(largest, 0));
    }
    // Inside a preallocated range the remapper computes first + 2 x local ID, never in the maps;
    // local IDs outside it keep mapped IDs, whose objects may be live or pending already.
    for (int i = 0; i < count; ++i)
        instanceIDs[i] = m_Remapper.FileLocalIDToInstanceID(StreamLocalID{streamIndex, localIDs[i]});
    FilterLoadedInstanceIDs(instanceIDs.data(), instanceIDs.size());

    const int32_t outerStream = m_ActiveReadStream;
    m_ActiveReadStream = streamIndex;
    for (int pass = 0; pass < kBulkReadPassCount; ++pass)
    {
        for (int i = 0; i < count; ++i)
        {
            ObjectFile* file = GetFileIfObjectAvailableLocked(streamIndex, localIDs[i]);
            if (file != nullptr ? !IsObjectOfBulkReadPass(*file, localIDs[i], pass) : pass != kReadOthersPass)
                continue;
            if (progress != nullptr)
                progress->Step();
            const int32_t instanceID = instanceIDs[i];
            if (instanceID == 0 || file == nullptr)
                continue;
            // A placeholder created by an earlier object's read is read now; a claimed entry was read.
            Object* object = ClaimPendingForRead(*file, streamIndex, localIDs[i], instanceID);
            if (object == nullptr)
                continue;
            ReadPendingObject(*file, streamIndex, localIDs[i], *object, !m_Remapper.IsPreallocatedInstanceID(instanceID));
            if (progress != nullptr)
                progress->InvokeCallbacks(object);
        }
    }
    m_ActiveReadStream = outerStream;

    // Still inside the preallocated range: references within the file get its computed IDs.
    ReadPlaceholderObjects();
    if (preallocated)
        m_Remapper.ClearPreallocatedRange();
    return 0;
}

bool PersistentManager::ReloadFromDisk(Object& object)
{
    ORLEN_ASSERT_MAIN_THREAD();
    MutexGuard lock(m_MainMutex);
    const int instanceID = object.GetInstanceID();
    StreamLocalID pair;
    if (!m_Remapper.InstanceIDToFileLocalID(instanceID, pair))
    {
        ErrorStringObject("Trying to reload asset from disk that is not stored on disk", instanceID);
        return false;
    }
    ObjectFile* file = GetFileIfObjectAvailableLocked(pair.streamIndex, pair.localID);
    if (file == nullptr)
    {
        ErrorStringObject("Trying to reload asset but can't find object on disk", instanceID);
        return false;
    }
    const int32_t outerStream = m_ActiveReadStream;
    m_ActiveReadStream = pair.streamIndex;
    file->ReadObject(pair.localID, kReadOnLoadingThread, true, nullptr, nullptr, object);
    object.AwakeAfterLoadThreaded();
    m_ActiveReadStream = outerStream;
    object.AwakeAfterLoad(kAwakeLoadedFromFile);
    // Objects the read met as placeholders.
    IntegratePendingUntilEmpty();
    return true;
}
