#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/Streams/DownloadCache.h"

bool FileStream::PrepareCacheFolder(const std::string& url, uint64_t hashLow, uint64_t hashHigh, uint64_t size)
{
    std::string folder;
    std::string error;
    const bool prepared = PrepareCacheDestination(url, hashLow, hashHigh, size, folder, error);
    // A temp folder made before a refusal is the stream's to delete.
    SetDestinationFolder(folder);
    if (!prepared)
        SetError(error);
    return prepared;
}

bool FileStream::FinishCacheFolder(const std::string& url, uint64_t hashLow, uint64_t hashHigh)
{
    // Data that ended without a complete directory prepared no folder: nothing to describe or move.
    const std::string folder = GetDestinationFolder();
    if (!IsDirectoryRead() || folder.empty())
        return true;
    const std::vector<std::string> names = GetEntryNames();
    const uint32_t infoBytes = WriteEntryInfoNow(folder, names);
    if (infoBytes == 0)
    {
        SetError(kCacheWriteHeaderError);
        return false;
    }
    m_BytesWritten += infoBytes;
    ReleaseLockFile();
    std::string target;
    std::string error;
    if (!MoveCacheDestinationIntoPlace(url, hashLow, hashHigh, m_BytesWritten, names, folder, target, error))
    {
        SetError(error);
        return false;
    }
    SetDestinationFolder(target);
    KeepDestination();
    // The entries' paths follow the files into the entry folder.
    MutexGuard guard(m_Mutex);
    for (DirectoryEntry& entry : m_Entries)
        if (!entry.path.empty())
            entry.path = AppendPathName(target, entry.name);
    return true;
}
