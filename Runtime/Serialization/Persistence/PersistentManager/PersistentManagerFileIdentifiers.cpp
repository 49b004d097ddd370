// Between instance IDs and the file identifiers (file ID, path ID) that stored references use.
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/FileSystemHandler.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Persistence/SerializedFile/ObjectFile.h"

namespace
{
// The global managers keep the IDs below this; every later file object gets a larger one.
constexpr int32_t kHighestReservedInstanceID = 10000;

// An external's name comes from the file. It may name a file of a mounted handler (an archive, a
// memory file), which never reaches the local disk, or one inside the data folder that relative
// names resolve against; the built-in resource names are such names.
bool IsExternalPathAllowed(const char* path)
{
    FileSystem& fileSystem = GetFileSystem();
    const FileSystemHandler* handler = fileSystem.FindHandler(path);
    if (handler != nullptr && handler != fileSystem.GetLocalHandler())
        return true;
    return IsPathInsideRoot(path);
}
} // namespace

void PersistentManager::AddExternalMappings(int32_t streamIndex)
{
    ObjectFile* file = m_Streams[streamIndex].file;
    m_Streams[streamIndex].highestLocalID = std::max(m_Streams[streamIndex].highestLocalID, file->GetHighestPathID());
    const uint64_t externalCount = file->GetExternalCount();
    for (uint64_t n = 1; n <= externalCount; ++n)
    {
        const LabelledString& externalPath = file->GetExternal(n - 1).pathName;
        if (!IsExternalPathAllowed(externalPath.c_str()))
        {
            // Left out of the maps, the external resolves like one the file does not list.
            ErrorString(Format("The serialized file '%s' refers to '%s', which lies outside the data folder: its "
                               "references to it read as null.",
                               file->GetPathName(), externalPath.c_str()));
            continue;
        }
        // Inserting may add slots and maps: index them again after each insertion.
        const int32_t externalStream = InsertLabelledPathName(externalPath, true);
        m_GlobalToLocal[streamIndex].Insert(externalStream, static_cast<int32_t>(n));
        m_LocalToGlobal[streamIndex].Insert(static_cast<int32_t>(n), externalStream);
    }
    m_GlobalToLocal[streamIndex].Insert(streamIndex, 0);
    m_LocalToGlobal[streamIndex].Insert(0, streamIndex);
}

bool PersistentManager::InstanceIDToFileLocalID(int32_t instanceID, StreamLocalID& pair)
{
    MutexGuard lock(m_MainMutex);
    return m_Remapper.InstanceIDToFileLocalID(instanceID, pair);
}

bool PersistentManager::InstanceIDToPathAndLocalID(int instanceID, std::string& path, int64_t& localID)
{
    MutexGuard lock(m_MainMutex);
    StreamLocalID pair;
    if (instanceID == 0 || !m_Remapper.InstanceIDToFileLocalID(instanceID, pair) || pair.streamIndex == kUnlistedFileStream)
        return false;
    path = PathIndexToPathName(pair.streamIndex);
    localID = pair.localID;
    return true;
}

int PersistentManager::InstanceIDFromPathAndLocalID(const char* path, int64_t localID)
{
    MutexGuard lock(m_MainMutex);
    const int32_t streamIndex = InsertPathName(path, true);
    return m_Remapper.FileLocalIDToInstanceID(StreamLocalID{streamIndex, localID});
}

void PersistentManager::FileIdentifierToInstanceID(int32_t streamIndex, int32_t fileID, int64_t pathID, int& instanceID)
{
    MutexGuard lock(m_MainMutex);
    instanceID = 0;
    if (pathID == 0 || streamIndex < 0 || static_cast<uint64_t>(streamIndex) >= m_Streams.size())
        return;
    int32_t globalStream = streamIndex;
    if (fileID != 0 && !m_LocalToGlobal[streamIndex].Find(fileID, globalStream))
    {
        // A listed external left out of the maps was refused, and said so, when its file opened.
        const ObjectFile* file = m_Streams[streamIndex].file;
        if (file != nullptr && fileID > 0 && static_cast<uint64_t>(fileID) <= file->GetExternalCount())
            return;
        globalStream = kUnlistedFileStream;
    }
    instanceID = m_Remapper.FileLocalIDToInstanceID(StreamLocalID{globalStream, pathID});
}

bool PersistentManager::NamesUnlistedFile(int instanceID)
{
    MutexGuard lock(m_MainMutex);
    StreamLocalID pair;
    return instanceID != 0 && m_Remapper.InstanceIDToFileLocalID(instanceID, pair) && pair.streamIndex == kUnlistedFileStream;
}

void PersistentManager::ResolveFileIdentifier(int32_t fileID, int64_t pathID, int& instanceID)
{
    MutexGuard lock(m_MainMutex);
    FileIdentifierToInstanceID(m_ActiveReadStream, fileID, pathID, instanceID);
}

void PersistentManager::InstanceIDToFileIdentifier(int instanceID, FileIdentifier& identifier)
{
    MutexGuard lock(m_MainMutex);
    identifier = FileIdentifier();
    StreamLocalID pair;
    if (instanceID == 0 || !m_Remapper.InstanceIDToFileLocalID(instanceID, pair) || pair.streamIndex == kUnlistedFileStream)
        return;
    // Without a write stream there is no file whose numbering the identifier could use.
    if (m_WriteStream < 0 || static_cast<uint64_t>(m_WriteStream) >= m_Streams.size())
        return;
    int32_t fileID = 0;
    if (!m_GlobalToLocal[m_WriteStream].Find(pair.streamIndex, fileID))
    {
        ObjectFile* writeFile = m_Streams[m_WriteStream].file;
        if (writeFile == nullptr)
            return;
        ExternalFileRef external;
        external.pathName = PathIndexToLabelledPathName(pair.streamIndex);
        writeFile->AddExternal(external);
        fileID = static_cast<int32_t>(writeFile->GetExternalCount());
        m_GlobalToLocal[m_WriteStream].Insert(pair.streamIndex, fileID);
        m_LocalToGlobal[m_WriteStream].Insert(fileID, pair.streamIndex);
    }
    identifier.fileID = fileID;
    identifier.pathID = pair.localID;
}

void PersistentManager::ReserveInstanceIDRanges()
{
    MutexGuard lock(m_MainMutex);
    m_Remapper.RaiseHighestInstanceID(kHighestReservedInstanceID);
    ReserveLoadedInstanceIDRange();
}
