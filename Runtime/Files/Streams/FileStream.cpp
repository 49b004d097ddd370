/*
 * Unpacks a web-stream container, arriving in pieces, into files in a destination folder.
 * WriteStreamData collects bytes until the directory at the front can be parsed, then prepares the
 * folder, locks it and passes this and later pieces to WriteIntoEntries, which writes the files
 * one after another. An entry's path stays empty until its file is complete, and
 * CheckDirectoryRead relies on that at the end. m_Mutex guards the entries, folder and error text;
 * ParseDirectory runs with it held and calls AddEntry, which takes it again, so it must be
 * recursive.
 */
#include "Runtime/Files/Streams/FileStream.h"
#include "Runtime/Files/Streams/ContainerCursor.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Strings/AsciiCase.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"

namespace
{
const char* const kLockFileNameInStream = "__lock";

// Two streams may look for a free memory folder at the same time.
Mutex g_MemoryFolderNameMutex;

}

// Turns a name from the container into a relative path inside the destination folder, or an empty
// string when it is refused.
std::string NormalizeContainedFileName(const std::string& name)
{
    std::string converted = name;
    ConvertSeparators(converted);
    // A ':' would name a handler's prefix ("mem:", "res:", a drive) and leave the folder.
    if (converted.empty() || converted.front() == '/' || converted.find(':') != std::string::npos)
        return std::string();
    // The tests for leaving the folder come after this step, because ".." can hide inside a name:
    // "a/../../x" shows itself as "../x" only once it is resolved.
    const std::string normalized = CanonicalizePath(converted, false);
    if (normalized.empty() || normalized.front() == '/' || normalized.back() == '/')
        return std::string();
    if (normalized == ".." || normalized.compare(0, 3, "../") == 0)
        return std::string();
    // These names belong to the info and lock files at the top of the folder; "sub/__lock" is
    // accepted.
    if (normalized == "__info" || normalized == "__lock")
        return std::string();
    return normalized;
}

bool IsSerializedFileName(const std::string& name)
{
    const std::string extension = GetPathNameExtension(name);
    // A name without an extension counts too: "CAB-12" is accepted, "CAB-12.resource" is not.
    return extension.empty() || extension == "assets" || extension == "sharedAssets";
}

FileStream::~FileStream() = default;

void FileStream::AddEntry(const std::string& name, uint64_t start, uint64_t end)
{
    MutexGuard guard(m_Mutex);
    DirectoryEntry entry;
    entry.name = name;
    entry.start = start;
    entry.end = end;
    m_Entries.push_back(std::move(entry));
}

// For a caller that has the whole directory at once; the progress is thrown away, so a second call
// parses from the start.
bool FileStream::ReadDirectory(const uint8_t* data, uint64_t size)
{
    DirectoryProgress progress;
    return ReadDirectoryFrom(data, size, progress);
}

bool FileStream::ReadDirectoryFrom(const uint8_t* data, uint64_t size, DirectoryProgress& progress)
{
    MutexGuard guard(m_Mutex);
    // ParseDirectory adds entries only on success, so after a failed attempt the list is empty.
    m_Entries.clear();
    switch (ParseDirectory(data, size, progress))
    {
        case kDirectoryComplete:
            return true;
        case kDirectoryIncomplete:
            // Also set while a stream is merely waiting for more bytes; WriteStreamData clears it
            // again in that case.
            m_Error = kIncompleteDirectoryError;
            return false;
        case kDirectoryInvalid:
            m_DirectoryRefused = true;
            m_Error = kInvalidDirectoryError;
            return false;
    }
    return false;
}

// Resumes where the last call stopped. `data` must be the same bytes from the container's start,
// only longer: progress.offset marks the first entry not yet read whole, and an entry cut off in
// the middle is read again from its name.
FileStream::DirectoryResult FileStream::ParseDirectory(const uint8_t* data, uint64_t size, DirectoryProgress& progress)
{
    if (data == nullptr || size < progress.offset)
        return kDirectoryIncomplete;
    ContainerCursor cursor{data + progress.offset, data + size};
    const uint64_t limit = DataStreamLimit();
    if (!progress.haveCount)
    {
        if (!cursor.ReadWord(progress.fileCount))
            return kDirectoryIncomplete;
        // Each entry takes at least nine bytes (an empty name's zero, offset, size): a count the
        // data stream cannot hold is refused before anything is read for it.
        if (limit != UINT64_MAX && 4 + uint64_t(progress.fileCount) * 9 > limit)
            return kDirectoryInvalid;
        progress.haveCount = true;
        progress.offset = 4;
    }
    std::vector<ParsedEntry>& read = progress.read;
    while (read.size() < progress.fileCount)
    {
        std::string name;
        uint32_t offset = 0;
        uint32_t length = 0;
        if (!cursor.ReadString(name) || !cursor.ReadWord(offset) || !cursor.ReadWord(length))
            return kDirectoryIncomplete;
        const std::string normalized = NormalizeContainedFileName(name);
        if (normalized.empty())
            return kDirectoryInvalid;
        // Added in 64 bits, so a sum past 32 bits is seen rather than wrapped: offset 0xFFFFFFF0
        // with length 0x20 ends at 0x100000010 and is refused below.
        read.push_back({normalized, offset, uint64_t(offset) + length});
        progress.offset = uint64_t(cursor.position - data);
    }

    // Files follow the directory in ascending order without overlapping, inside the data stream,
    // each end within 32 bits; every name once (the memory file system ignores letter case).
    uint64_t previousEnd = uint64_t(cursor.position - data);
    std::vector<std::string> keys;
    for (const ParsedEntry& entry : read)
    {
        // previousEnd starts at the end of the directory. A single file "a" makes a directory of 4
        // + 2 + 8 = 14 bytes, so 14 is the lowest offset it may have. Gaps between files are
        // allowed.
        if (entry.start < previousEnd || entry.end > UINT32_MAX || entry.end > limit)
            return kDirectoryInvalid;
        previousEnd = entry.end;
        keys.push_back(ToLowerASCII(entry.name));
    }
    // Sorting brings equal names together, so comparing neighbours finds each duplicate.
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end())
        return kDirectoryInvalid;

    // Entries are published only after the whole directory has passed, so a refused one leaves
    // none behind.
    for (const ParsedEntry& entry : read)
        AddEntry(entry.name, entry.start, entry.end);
    return kDirectoryComplete;
}

// Picks an unused folder name and creates the folder before the name mutex is released, so a
// second stream finds it taken. Returns an empty string when all numbered names are in use.
std::string FileStream::MakeMemoryFolderName(const std::string& baseFolder)
{
    MutexGuard folderGuard(g_MemoryFolderNameMutex);
    std::string firstName;
    {
        MutexGuard guard(m_Mutex);
        if (!m_Entries.empty())
            firstName = GetLastPathNameComponent(m_Entries.front().name);
    }
    auto isFree = [](const std::string& candidate) {
        return !FileExists(candidate.c_str()) && !DirectoryExists(candidate.c_str());
    };
    if (firstName.find("CAB-") != std::string::npos || firstName.find("BuildPlayer-") != std::string::npos ||
        firstName.find("CustomAssetBundle-") != std::string::npos)
    {
        // Joined without a separator, so baseFolder has to end in one. If the name is taken, the
        // numbered names below are tried.
        const std::string candidate = baseFolder + firstName;
        if (isFree(candidate))
        {
            GetFileSystem().CreateDirectoryPath(candidate.c_str());
            return candidate;
        }
    }
    for (int number = 1; number <= 9999; ++number)
    {
        const std::string candidate = AppendPathName(baseFolder, Format("OrlenWebStream-%d", number));
        if (isFree(candidate))
        {
            GetFileSystem().CreateDirectoryPath(candidate.c_str());
            return candidate;
        }
    }
    return std::string();
}

// Returns a copy, so a caller on another thread is not disturbed while files are being completed.
std::vector<FileStream::DirectoryEntry> FileStream::GetEntries() const
{
    MutexGuard guard(m_Mutex);
    return m_Entries;
}

std::vector<std::string> FileStream::GetEntryNames() const
{
    MutexGuard guard(m_Mutex);
    std::vector<std::string> names;
    for (const DirectoryEntry& entry : m_Entries)
        names.push_back(entry.name);
    return names;
}

std::string FileStream::GetDestinationFolder() const
{
    MutexGuard guard(m_Mutex);
    return m_DestinationFolder;
}

void FileStream::SetDestinationFolder(const std::string& folder)
{
    MutexGuard guard(m_Mutex);
    m_DestinationFolder = folder;
}

std::string FileStream::GetError() const
{
    MutexGuard guard(m_Mutex);
    return m_Error;
}

void FileStream::SetError(const std::string& error)
{
    MutexGuard guard(m_Mutex);
    m_Error = error;
}

bool FileStream::HasError() const
{
    MutexGuard guard(m_Mutex);
    return !m_Error.empty();
}

void FileStream::StartCRC()
{
    // An expected CRC of 0 means that no check was asked for; the three CRC methods then do
    // nothing and the check passes.
    if (m_ExpectedCRC != 0)
        m_RunningCRC = CRC32Begin();
}

void FileStream::UpdateCRC(const void* data, uint64_t size)
{
    if (m_ExpectedCRC != 0)
        m_RunningCRC = CRC32Update(m_RunningCRC, data, size_t(size));
}

bool FileStream::CheckCRC()
{
    if (m_ExpectedCRC == 0)
        return true;
    // Finishes the running value in place, so this may be called once per stream, after the last
    // byte. The sum covers the files' bytes in directory order, not the directory or gaps.
    m_RunningCRC = CRC32End(m_RunningCRC);
    if (m_RunningCRC == m_ExpectedCRC)
        return true;
    SetError(Format("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                    m_ExpectedCRC, m_RunningCRC));
    return false;
}

bool FileStream::CheckDirectoryRead()
{
    if (!m_DirectoryRead)
    {
        SetError(kIncompleteDirectoryError);
        return false;
    }
    // A stream of unknown length can end before the bytes of the files its directory announced.
    MutexGuard guard(m_Mutex);
    for (const DirectoryEntry& entry : m_Entries)
    {
        // WriteIntoEntries sets the path when a file's last byte is written, so an empty path
        // means an unfinished file.
        if (entry.path.empty())
        {
            m_Error = kBadFileLengthError;
            return false;
        }
    }
    return true;
}

bool FileStream::CreateMemoryFile(const std::string&, uint64_t)
{
    // Accepts every file without doing anything; WriteIntoEntries calls it with the path and full
    // size before it opens the file.
    return true;
}

// `position` is the offset of the piece in the container. With a 14-byte directory and pieces of
// 10 bytes, the first piece is only collected; the second, at position 10, completes the directory
// and is then also written, its first 4 bytes being skipped because they lie before the first
// file.
void FileStream::WriteStreamData(uint64_t position, const uint8_t* piece, uint64_t size)
{
    if (!m_DirectoryRead)
    {
        m_DirectoryBuffer.insert(m_DirectoryBuffer.end(), piece, piece + size);
        // Remembered so that clearing the "incomplete" text below does not hide the fact that an
        // error stood there before.
        const bool hadError = HasError();
        if (!ReadDirectoryFrom(m_DirectoryBuffer.data(), m_DirectoryBuffer.size(), m_DirectoryProgress))
        {
            // An incomplete directory waits for more data; a refused one stays refused.
            if (!hadError && !m_DirectoryRefused)
                SetError(std::string());
            return;
        }
        m_DirectoryRead = true;
        // Swapping with an empty vector gives the memory back, which clear() would not promise.
        std::vector<uint8_t>().swap(m_DirectoryBuffer);
        m_DirectoryProgress = DirectoryProgress();
        // Runs after the directory is known, since a folder name may be taken from the first
        // entry.
        if (!PrepareDestination())
            return;
        const std::string folder = GetDestinationFolder();
        SetFileFlags(folder.c_str(), 3, 3);
        // Held under an exclusive lock while the folder is written: another process's start-up
        // clean-up of the temporary folders tests for it and leaves this one alone.
        if (m_LockFile.Open(AppendPathName(folder, kLockFileNameInStream).c_str(), kFileOpenWrite, 0))
            m_LockFile.LockExclusive();
        // Started only here, so the directory's bytes are not part of the CRC.
        StartCRC();
    }
    WriteIntoEntries(position, piece, ClampPiece(position, size));
}

void FileStream::WriteIntoEntries(uint64_t position, const uint8_t* piece, uint64_t size)
{
    // The directory is ordered and its ranges do not overlap (ReadDirectory refuses others), so
    // one file is open at a time and the entries are written in directory order.
    const uint64_t pieceEnd = position + size;
    const std::string folder = GetDestinationFolder();
    size_t count = 0;
    {
        MutexGuard guard(m_Mutex);
        count = m_Entries.size();
    }
    for (size_t index = m_FirstOpenEntry; index < count; ++index)
    {
        DirectoryEntry entry;
        {
            MutexGuard guard(m_Mutex);
            // Copied under the mutex so that the file work below runs without holding it.
            entry = m_Entries[index];
        }
        // Complete files are done; so are those that end before this piece (an empty file at the
        // piece's start was completed by the piece before).
        if (!entry.path.empty() || (entry.end <= position && entry.end != entry.start))
            continue;
        // A file that starts exactly at the piece's end is still taken up: an empty one is
        // completed here, another is opened and waits for the next piece.
        if (entry.start > pieceEnd)
            break;
        if (m_OpenFileName != entry.name)
        {
            // Another file is still unfinished; there is one m_OpenFile, so a later file has to
            // wait.
            if (!m_OpenFileName.empty())
                break;
            const std::string path = AppendPathName(folder, entry.name);
            CreateDirectoryRecursive(DeleteLastPathNameComponent(path).c_str());
            if (!CreateMemoryFile(path, entry.end - entry.start))
            {
                SetError("Couldn't create cache file in memory!");
                continue;
            }
            if (!m_OpenFile.Open(path.c_str(), kFileOpenWrite, 0))
            {
                SetError("Couldn't open the cache file!");
                continue;
            }
            m_OpenFileName = entry.name;
        }

        const uint64_t fileSize = entry.end - entry.start;
        const uint64_t offsetInFile = position > entry.start ? position - entry.start : 0;
        const uint64_t offsetInPiece = entry.start > position ? entry.start - position : 0;
        // A file at 100 to 300 and a piece at 50 of 100 bytes: skip 50 in the piece and write
        // min(200, 50) = 50 at offset 0. The next piece, at 150 with 200 bytes, writes min(150,
        // 200) = 150 at offset 50, and the file is complete.
        const uint64_t writeCount = std::min(fileSize - offsetInFile, size - offsetInPiece);
        if (writeCount > 0)
        {
            if (!m_OpenFile.WriteAt(offsetInFile, piece + offsetInPiece, writeCount))
            {
                SetError("Couldn't write to the cache file!");
                return; // a file that cannot be written does not become complete
            }
            m_BytesWritten += uint32_t(writeCount);
            // Bytes enter the CRC only after they were written, and in file order, which the
            // checksum depends on.
            UpdateCRC(piece + offsetInPiece, writeCount);
        }
        // Also true for an empty file, which gets here with nothing to write.
        if (offsetInFile + writeCount == fileSize)
        {
            m_OpenFile.Close();
            m_OpenFileName.clear();
            MutexGuard guard(m_Mutex);
            // Set after the file is closed, so whoever sees a path finds a finished file.
            m_Entries[index].path = AppendPathName(folder, entry.name);
            // Moves on only when no earlier entry is unfinished, so the next piece starts its
            // search at the first open one.
            if (index == m_FirstOpenEntry)
                ++m_FirstOpenEntry;
        }
    }
}

// Call this when writing is over: without the lock file, the start-up clean-up treats a temp
// folder as abandoned. The file is closed before it is deleted.
void FileStream::ReleaseLockFile()
{
    if (m_LockFile.IsOpen())
        m_LockFile.Close();
    const std::string folder = GetDestinationFolder();
    // Without a folder the path would be a bare "__lock" outside any destination.
    if (!folder.empty())
        DeleteFileOrDirectory(AppendPathName(folder, kLockFileNameInStream).c_str());
}

// Both files are closed even when the folder is kept, and before it is deleted, since they lie
// inside it.
void FileStream::DeleteDestination()
{
    if (m_OpenFile.IsOpen())
        m_OpenFile.Close();
    if (m_LockFile.IsOpen())
        m_LockFile.Close();
    const std::string folder = GetDestinationFolder();
    if (m_KeepDestination || folder.empty() || !DirectoryExists(folder.c_str()))
        return;
    DeleteFileOrDirectory(folder.c_str());
}
