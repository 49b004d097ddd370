/*
 * Keeps one slot per known stream and opens the serialized file behind it, either on first need in
 * GetStreamSlotLocked or on request in LoadStream. Lookups go from an instance ID through the
 * remapper to a stream and local ID, then to the slot's file, unless the object is on the slot's
 * removed list. Closing a file leaves the slot and its index in place, so the stream can be opened
 * again later. Streams, mappings and the remapper are guarded by m_MainMutex, the set of
 * explicitly loaded names by m_NamesMutex. InitPersistentManager and CleanupPersistentManager
 * bracket the use of the single global manager.
 */
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include <string_view>
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include "Runtime/Files/FileSystem/AsyncRead/AsyncReadManager.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Serialization/Transfer/MatchingRead/BasicTypeConversions.h"
#include "Runtime/Core/Foundation/Strings/AsciiCase.h"
#include "Runtime/Serialization/Persistence/SerializedFile/ObjectFile.h"

namespace
{
PersistentManager* gPersistentManager = nullptr;

// The built-in resource files skip the engine-version check and give their objects every hide flag.
bool IsBuiltinResourcePath(const std::string& path)
{
    return StringCompareIgnoreCase(path.c_str(), "library/orlen default resources") == 0 ||
           StringCompareIgnoreCase(path.c_str(), "library/orlen editor resources") == 0;
}

// The order m_PathRemap is sorted by. It ignores case, and the equality tests after each binary
// search must ignore it as well.
bool SourceLess(const std::pair<std::string, std::string>& entry, const char* source)
{
    return StringCompareIgnoreCase(entry.first.c_str(), source) < 0;
}

ObjectFile* OpenObjectFile(const char* path, uint32_t options, uint32_t startOffset, int64_t length, int32_t& result)
{
    // The caller owns the reference returned here and gives it back through Release, as
    // CloseStream does. result is set on failure too, so the reason for a refusal outlives the
    // file object.
    ObjectFile* file = ORLEN_NEW(ObjectFile, kMemSerialization)();
    result = file->Open(path, PersistentManager::kCacheBlockSize, options, startOffset, length);
    if (result == ObjectFile::kOpenLoaded)
        return file;
    file->Release();
    return nullptr;
}
} // namespace

PersistentManager::PersistentManager() : m_Streams(kMemDynamicArray)
{
    ResetPendingTable(m_Pending);
    RegisterBasicTypeConversions();
}

PersistentManager::~PersistentManager()
{
    // Objects read but never integrated were never registered either.
    for (const auto& [instanceID, entry] : m_Pending)
    {
        if (entry.object != nullptr)
            DeleteUnregisteredObject(entry.object);
    }
    // Passing true frees the removed lists as well, also for slots whose file is already closed.
    for (uint64_t index = 0; index < m_Streams.size(); ++index)
        CloseStream(m_Streams[index], static_cast<int32_t>(index), true);
    ClearBasicTypeConversions();
}

// The three arrays are indexed by stream and must stay equally long. Growing m_Streams may move
// its elements, so a StreamSlot pointer held across this call can dangle.
void PersistentManager::AddStreamSlot()
{
    m_Streams.push_back(StreamSlot());
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

int32_t PersistentManager::GetStreamCount()
{
    MutexGuard lock(m_MainMutex);
    return static_cast<int32_t>(m_Streams.size());
}

int32_t PersistentManager::GetOpenStreamCount()
{
    MutexGuard lock(m_MainMutex);
    int32_t open = 0;
    for (const StreamSlot& slot : m_Streams)
        open += slot.file != nullptr ? 1 : 0;
    return open;
}

void PersistentManager::SetPathRemap(const char* source, const char* target)
{
    auto position = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), source, SourceLess);
    const bool present = position != m_PathRemap.end() && StringCompareIgnoreCase(position->first.c_str(), source) == 0;
    // A null or empty target takes the source out of the table, after which RemapPath falls back
    // to the absolute path.
    if (target == nullptr || target[0] == '\0')
    {
        if (present)
            m_PathRemap.erase(position);
        return;
    }
    // The position from lower_bound keeps the table sorted, which the binary searches depend on.
    if (!present)
        m_PathRemap.insert(position, PathPair(source, target));
}

std::string PersistentManager::RemapPath(const char* path)
{
    auto position = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path, SourceLess);
    if (position != m_PathRemap.end() && StringCompareIgnoreCase(position->first.c_str(), path) == 0)
        return position->second;
    return ToAbsolutePath(path);
}

StreamSlot* PersistentManager::GetStreamSlot(int32_t streamIndex)
{
    // Several callers already hold m_MainMutex when they get here, so it must let its owner lock
    // it again.
    MutexGuard lock(m_MainMutex);
    return GetStreamSlotLocked(streamIndex);
}

// Null is returned only for an index out of range. A file that is missing or refused yields a slot
// whose file is null, so callers have to test both.
StreamSlot* PersistentManager::GetStreamSlotLocked(int32_t streamIndex)
{
    if (streamIndex < 0 || static_cast<uint64_t>(streamIndex) >= m_Streams.size())
        return nullptr;
    if (m_Streams[streamIndex].file != nullptr)
        return &m_Streams[streamIndex];
    // A file refused once stays refused: each reference into it, frame after frame, would open
    // it again and say so again.
    if (m_Streams[streamIndex].loadResult != ObjectFile::kOpenLoaded)
        return &m_Streams[streamIndex];

    const std::string pathName = PathIndexToPathName(streamIndex);
    if (pathName.empty())
        return &m_Streams[streamIndex];
    const std::string remapped = RemapPath(pathName.c_str());
    if (!FileExists(remapped.c_str()))
    {
        // A missing file may still come; a folder in its place is refused as a damaged file is.
        if (DirectoryExists(remapped.c_str()))
        {
            ObjectFile::ReportRefusal(remapped.c_str(), "it is a folder");
            m_Streams[streamIndex].loadResult = ObjectFile::kOpenFailed;
        }
        // loadResult is left alone for a missing file, so the next call looks for it again.
        return &m_Streams[streamIndex];
    }

    // The built-in test uses the stream's own name, since the remapped path may be quite
    // different.
    const uint32_t options = IsBuiltinResourcePath(pathName) ? uint32_t(kLoadBuiltinResourceFile) : 0u;
    int32_t result = 0;
    ObjectFile* file = OpenObjectFile(remapped.c_str(), options, 0, -1, result);
    // Stored on failure as well: it stops later calls from opening the file again, and
    // GetLoadErrorMessage reads it.
    m_Streams[streamIndex].loadResult = result;
    m_Streams[streamIndex].file = file;
    if (file != nullptr)
        AddExternalMappings(streamIndex); // may add slots: look the slot up again
    return &m_Streams[streamIndex];
}

bool PersistentManager::LoadStream(const char* streamName, const char* filePath, uint32_t options, uint32_t startOffset,
                                   int64_t length)
{
    MutexGuard lock(m_MainMutex);
    const int32_t streamIndex = InsertPathName(streamName, true);
    // Storing a second file in the slot would lose the reference to the first without releasing
    // it.
    if (m_Streams[streamIndex].file != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!FileExists(filePath))
        return false;
    int32_t result = 0;
    ObjectFile* file = OpenObjectFile(filePath, options, startOffset, length, result);
    // An earlier refusal does not stop an explicit load, and a success here replaces the recorded
    // failure.
    m_Streams[streamIndex].loadResult = result;
    if (file == nullptr)
        return false;
    // Marks the file so that UnloadUnusedStreams keeps it until UnloadStream is called.
    file->SetLoadedExplicitly(true);
    m_Streams[streamIndex].file = file;
    AddExternalMappings(streamIndex);
    // Where both locks are needed, the names mutex is taken inside the main one. Taking them in
    // the opposite order elsewhere could deadlock.
    MutexGuard names(m_NamesMutex);
    m_LoadedStreamNames.insert(streamName);
    return true;
}

void PersistentManager::CloseStream(StreamSlot& slot, int32_t streamIndex, bool freeRemovedList)
{
    if (slot.file != nullptr)
    {
        slot.file->Release();
        slot.file = nullptr;
    }
    // With freeRemovedList false the list outlives the file, so objects marked as removed stay
    // unavailable when the stream is opened again.
    if (freeRemovedList && slot.removedLocalIDs != nullptr)
    {
        ORLEN_DELETE(slot.removedLocalIDs, kMemSerialization);
        slot.removedLocalIDs = nullptr;
    }
    m_GlobalToLocal[streamIndex].Clear();
    m_LocalToGlobal[streamIndex].Clear();
}

void PersistentManager::UnloadStream(const char* streamName, bool freeRemovedList)
{
    MutexGuard lock(m_MainMutex);
    const int32_t streamIndex = InsertPathName(streamName, false);
    if (streamIndex < 0 || m_Streams[streamIndex].file == nullptr)
        return;
    CloseStream(m_Streams[streamIndex], streamIndex, freeRemovedList);
    MutexGuard names(m_NamesMutex);
    m_LoadedStreamNames.erase(streamName);
}

int PersistentManager::UnloadUnusedStreams()
{
    MutexGuard lock(m_MainMutex);
    int unloaded = 0;
    int kept = 0;
    for (uint64_t index = 0; index < m_Streams.size(); ++index)
    {
        StreamSlot& slot = m_Streams[index];
        if (slot.file == nullptr)
            continue;
        // Closing such a stream here would free its removed list, and the file, once reopened,
        // would offer the removed objects again.
        const bool hasRemovedObjects = slot.removedLocalIDs != nullptr && !slot.removedLocalIDs->empty();
        if (slot.file->IsLoadedExplicitly() || hasRemovedObjects)
        {
            ++kept;
            continue;
        }
        // No name has to leave m_LoadedStreamNames, because only explicitly loaded streams are
        // entered there and those were skipped above.
        CloseStream(slot, static_cast<int32_t>(index), true);
        ++unloaded;
    }
    PrintfConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", unloaded, kept);
    return unloaded;
}

bool PersistentManager::IsStreamLoaded(const char* streamName)
{
    // Only the names mutex is taken, so the answer does not wait for a thread that holds the main
    // mutex during a long load. Files opened on first need are not in this set; HasOpenStream sees
    // those too.
    MutexGuard names(m_NamesMutex);
    return m_LoadedStreamNames.count(streamName) != 0;
}

bool PersistentManager::HasOpenStream(const char* path)
{
    MutexGuard lock(m_MainMutex);
    const int32_t streamIndex = InsertPathName(path, false);
    return streamIndex >= 0 && m_Streams[streamIndex].file != nullptr;
}

// Answers from an already open file and does not open one. Only the part after the last '/' is
// compared, with case, so "a/b/shared.assets" matches "shared.assets".
bool PersistentManager::ListsExternalFile(const char* path, const char* externalName)
{
    MutexGuard lock(m_MainMutex);
    const int32_t streamIndex = InsertPathName(path, false);
    if (streamIndex < 0 || m_Streams[streamIndex].file == nullptr)
        return false;
    const auto lastPart = [](std::string_view name) {
        const size_t slash = name.find_last_of('/');
        return slash == std::string_view::npos ? name : name.substr(slash + 1);
    };
    const ObjectFile& file = *m_Streams[streamIndex].file;
    for (uint64_t i = 0; i < file.GetExternalCount(); ++i)
    {
        if (lastPart(file.GetExternal(i).pathName.c_str()) == lastPart(externalName))
            return true;
    }
    return false;
}

std::string PersistentManager::GetLoadErrorMessage(const char* path)
{
    MutexGuard lock(m_MainMutex);
    // An unknown path is registered, so the index is valid below. The file is not opened: the
    // message describes the last recorded attempt, and a missing file adds none of its own.
    const int32_t streamIndex = InsertPathName(path, true);
    switch (m_Streams[streamIndex].loadResult)
    {
    case ObjectFile::kOpenVersionTooNew:
        return Format("Failed to load '%s' because its serialized file version is higher than what this version of Orlen "
                      "supports.",
                      path);
    case ObjectFile::kOpenFailed:
        return Format("Unknown error occurred while loading '%s'.", path);
    default:
        return std::string();
    }
}

ObjectFile* PersistentManager::GetFileIfObjectAvailable(int32_t streamIndex, int64_t localID)
{
    MutexGuard lock(m_MainMutex);
    return GetFileIfObjectAvailableLocked(streamIndex, localID);
}

// Opens the file if needed, then returns it only if it holds the object and the object is not on
// the removed list. The stream for unlisted files, -2, also ends in null, as GetStreamSlotLocked
// rejects negative indices.
ObjectFile* PersistentManager::GetFileIfObjectAvailableLocked(int32_t streamIndex, int64_t localID)
{
    if (streamIndex == -1)
        return nullptr;
    StreamSlot* slot = GetStreamSlotLocked(streamIndex);
    if (slot == nullptr || slot->file == nullptr || !slot->file->HasObject(localID))
        return nullptr;
    if (slot->removedLocalIDs != nullptr &&
        std::find(slot->removedLocalIDs->begin(), slot->removedLocalIDs->end(), localID) != slot->removedLocalIDs->end())
        return nullptr;
    return slot->file;
}

// Reads the class from the file, so the object need not be in memory, though the call may open the
// file. An ID without a mapping and an unavailable object both give -1.
int32_t PersistentManager::GetClassIDOfInstanceID(int32_t instanceID)
{
    MutexGuard lock(m_MainMutex);
    StreamLocalID pair;
    if (!m_Remapper.InstanceIDToFileLocalID(instanceID, pair))
        return -1;
    ObjectFile* file = GetFileIfObjectAvailable(pair.streamIndex, pair.localID);
    return file != nullptr ? file->GetClassID(pair.localID) : -1;
}

bool PersistentManager::IsLoadableInstanceID(int instanceID)
{
    const int32_t classID = GetClassIDOfInstanceID(instanceID);
    const ClassRecord* record = classID >= 0 ? FindClassRecord(classID) : nullptr;
    // An unknown class has no record, and an abstract one cannot be instantiated, so neither
    // counts as loadable.
    return record != nullptr && !record->isAbstract;
}

// Appends to localIDs without clearing it, and leaves it as it was if the file cannot be opened.
void PersistentManager::ListLocalIDsInFile(const char* path, dynamic_array<int64_t>& localIDs)
{
    MutexGuard lock(m_MainMutex);
    const int32_t streamIndex = InsertPathName(path, true);
    StreamSlot* slot = GetStreamSlot(streamIndex);
    if (slot == nullptr || slot->file == nullptr)
        return;
    dynamic_array<int64_t> listed(kMemTempAlloc);
    slot->file->ListObjectIDs(listed);
    for (int64_t localID : listed)
    {
        if (slot->removedLocalIDs != nullptr &&
            std::find(slot->removedLocalIDs->begin(), slot->removedLocalIDs->end(), localID) != slot->removedLocalIDs->end())
            continue;
        localIDs.push_back(localID);
    }
}

void PersistentManager::ListObjectsInFile(const char* path, dynamic_array<int64_t>& localIDs, dynamic_array<int>& classIDs)
{
    MutexGuard lock(m_MainMutex);
    // Remembers where the new entries start. If localIDs already held three and the file adds two,
    // class IDs are appended for indices 3 and 4 only, which keeps two lists of equal length
    // parallel.
    const uint64_t first = localIDs.size();
    ListLocalIDsInFile(path, localIDs);
    // The call above has registered the path, so this lookup finds it and the index can be used
    // unchecked.
    const int32_t streamIndex = InsertPathName(path, false);
    ObjectFile* file = m_Streams[streamIndex].file;
    for (uint64_t i = first; i < localIDs.size(); ++i)
        classIDs.push_back(file != nullptr ? file->GetClassID(localIDs[i]) : -1);
}

// Takes no lock around the remapper, so the caller must hold m_MainMutex. It needs the ID's
// mapping, so it has to run before the ID is removed.
void PersistentManager::MarkObjectRemovedFromStream(int32_t instanceID)
{
    StreamLocalID pair;
    if (!m_Remapper.InstanceIDToFileLocalID(instanceID, pair))
        return;
    StreamSlot* slot = GetStreamSlot(pair.streamIndex);
    if (slot == nullptr || slot->file == nullptr)
        return;
    // Made only for streams that lose an object; CloseStream frees it.
    if (slot->removedLocalIDs == nullptr)
        slot->removedLocalIDs = ORLEN_NEW(dynamic_array<int64_t>, kMemSerialization)(kMemSerialization);
    slot->removedLocalIDs->push_back(pair.localID);
}

void PersistentManager::MakeObjectUnpersistent(int instanceID, int mode)
{
    Object* object = FindInstanceIDInMap(instanceID);
    // A loaded object that is not persistent has nothing to undo. An ID with no object in memory
    // still goes on, so its mapping is dropped.
    if (object != nullptr && !object->IsPersistent())
        return;
    MutexGuard lock(m_MainMutex);
    // Only mode 1 hides the stored object. In other modes it stays available in the file, and the
    // next reference to it gets a new instance ID.
    if (mode == 1)
        MarkObjectRemovedFromStream(instanceID);
    m_Remapper.Remove(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

void InitPersistentManager()
{
    // Replaces the global pointer without deleting a previous manager, so CleanupPersistentManager
    // must run between two calls.
    gPersistentManager = ORLEN_NEW(PathNamePersistentManager, kMemSerialization)();
    SetIPersistentManager(gPersistentManager);
}

PersistentManager& GetPersistentManager()
{
    // Valid only between initialization and cleanup. Code that may run outside that span should
    // use GetPersistentManagerPtr and test for null.
    return *gPersistentManager;
}

PersistentManager* GetPersistentManagerPtr()
{
    return gPersistentManager;
}

void CleanupPersistentManager()
{
    // The interface pointer is cleared first, so nothing reaches a half-destroyed manager through
    // it. gPersistentManager is reset only after the destructor has run, and the async read
    // manager goes last, once the streams are closed.
    SetIPersistentManager(nullptr);
    ORLEN_DELETE(gPersistentManager, kMemSerialization);
    gPersistentManager = nullptr;
    DestroyAsyncReadManager();
}
