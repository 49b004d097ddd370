// The loading entry points of the persistent manager. The main-thread load reads one object and
// integrates it at once; bulk loads on the preload thread, their pending table and placeholders
// build on these.
#include <string>
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Serialization/Persistent/PersistentManager.h"
#include "Runtime/Serialization/SerializedFile/ObjectFile.h"

namespace
{
const char* const kRecursiveSerializationMessage =
    "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# classes "
    "may not load objects either eg. DeruraRUVOruduva.TextContent should be moved to OnEnable. See stacktrace.)";
// Awake mode of objects that come out of a file.
constexpr int kAwakeFromLoad = 3;
} // namespace

Object* PersistentManager::ProduceObject(ObjectFile& file, int64_t localID, int32_t instanceID)
{
    int32_t classID = 0;
    FileLocalID scriptEntry;
    MemoryLabel label = kMemBaseObject;
    if (!file.GetProduceData(localID, classID, scriptEntry, label))
        return nullptr;
    // The loader registers the object itself once its data is read.
    Object* object = CreateObjectOfClass(classID, instanceID, label, kCreateObjectFromNonMainThread);
    if (object == nullptr)
        ErrorString("Could not produce class with ID " + std::to_string(classID));
    return object;
}

Object* PersistentManager::LoadObject(int instanceID)
{
    MutexGuard lock(m_MainMutex);
    if (m_ActiveReadStream != -1)
    {
        // A load started from inside a read on this thread (a constructor or a callback).
        ErrorString(kRecursiveSerializationMessage);
        return nullptr;
    }
    if (Object* live = FindInstanceIDInMap(instanceID))
        return live;
    StreamLocalID pair;
    if (!m_Remapper.InstanceIDToFileLocalID(instanceID, pair))
        return nullptr;
    ObjectFile* file = GetFileIfObjectAvailable(pair.streamIndex, pair.localID);
    if (file == nullptr)
        return nullptr;
    Object* object = ProduceObject(*file, pair.localID, instanceID);
    if (object == nullptr)
        return nullptr;

    m_ActiveReadStream = pair.streamIndex;
    file->ReadObject(pair.localID, 1, true, nullptr, nullptr, *object);
    m_ActiveReadStream = -1;
    object->AwakeAfterLoadThreaded();
    {
        InstanceIDMapLock mapLock;
        Object::InsertIntoInstanceIDMap(object);
    }
    object->AwakeAfterLoad(kAwakeFromLoad);
    return object;
}

Object* PersistentManager::ReadObjectThreaded(int instanceID)
{
    // Objects read without integration (placeholders) need the pending table; until then a
    // reference met during a read finds only live objects.
    return FindInstanceIDInMap(instanceID);
}

Object* PersistentManager::FindReadyPendingObject(int instanceID)
{
    MutexGuard integration(m_IntegrationMutex);
    (void)instanceID; // nothing is pending while every load integrates at once
    return nullptr;
}
