#include "Runtime/Files/FileSystem/LocalFileSystemPosix.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <dirent.h>
#include <optional>
#include <pwd.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FilePathHelpers.h"
#include "Runtime/Files/FileSystem/FileSystem.h"

namespace
{
std::string g_PosixApplicationPath;
std::mutex g_UserConfigLock;
// The user config folder whose making failed, said once.
std::string g_UserConfigFailedPath;

bool IsFolder(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes each missing folder of the relative path below the existing base, in order, with the mode;
// false, with errno set, at the first one that is not a folder and cannot be made.
bool MakeFoldersBelow(const std::string& base, const std::string& relative, mode_t mode)
{
    std::string path = base;
    size_t start = 0;
    while (start < relative.size())
    {
        const size_t slash = relative.find('/', start);
        const size_t end = slash == std::string::npos ? relative.size() : slash;
        path = AppendPathName(path, relative.substr(start, end - start));
        start = end + 1;
        if (mkdir(path.c_str(), mode) == 0)
            continue;
        if (errno != EEXIST)
            return false;
        if (!IsFolder(path))
        {
            errno = ENOTDIR;
            return false;
        }
    }
    return true;
}

FILE* StreamOf(FileEntry* entry)
{
    return static_cast<FILE*>(entry->handle);
}

void SetErrorFromErrno(FileEntry* entry)
{
    entry->error = FileErrorFromSystemError(errno);
}

// Positions beyond what off_t holds cannot be reached; treat them as a failed seek rather than
// letting them wrap into a negative offset.
bool SeekToAbsolutePosition(FILE* stream, uint64_t position)
{
    if (position > static_cast<uint64_t>(INT64_MAX))
    {
        errno = EINVAL;
        return false;
    }
    return fseeko(stream, static_cast<off_t>(position), SEEK_SET) == 0;
}

// The common course of every read and write: moves to `position` when one is given, runs
// `transfer` on the stream (fread or fwrite, returning the byte count) and turns a stream error
// into the entry's error. False when the entry has no stream, the seek fails or the stream errs.
template <class Transfer>
bool TransferOnStream(FileEntry* entry, std::optional<uint64_t> position, uint64_t* transferredCount, Transfer transfer)
{
    if (transferredCount != nullptr)
        *transferredCount = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    // A failed seek must fail the transfer: going on from the old position would read or
    // overwrite the wrong place of the file.
    if (position.has_value() && !SeekToAbsolutePosition(stream, *position))
    {
        SetErrorFromErrno(entry);
        return false;
    }
    const size_t count = transfer(stream);
    if (transferredCount != nullptr)
        *transferredCount = count;
    if (ferror(stream))
    {
        SetErrorFromErrno(entry);
        clearerr(stream);
        return false;
    }
    entry->error = kFileErrorNone;
    return true;
}

auto ReadInto(void* buffer, uint64_t size)
{
    return [=](FILE* stream) { return fread(buffer, 1, static_cast<size_t>(size), stream); };
}

auto WriteFrom(const void* data, uint64_t size)
{
    return [=](FILE* stream) { return fwrite(data, 1, static_cast<size_t>(size), stream); };
}
}

int32_t FileErrorFromSystemError(int systemError)
{
    switch (systemError)
    {
        case 0: return kFileErrorNone;
        case EPERM:
        case EACCES: return kFileErrorAccessDenied;
        case ENOENT: return kFileErrorNotFound;
        case EXDEV: return kFileErrorCrossDevice;
        default: return kFileErrorOther;
    }
}

bool LocalFileSystemPosix::Open(FileEntry* entry, uint32_t mode, uint32_t flags)
{
    static const char* const kModeStrings[] = {"rb", "wb", "r+b", "ab"};
    if (mode > kFileOpenAppend)
    {
        entry->handle = nullptr;
        entry->error = kFileErrorOther;
        return false;
    }
    errno = 0;
    FILE* stream = fopen(entry->path, kModeStrings[mode]);
    if (stream == nullptr && mode == kFileOpenReadWrite)
        stream = fopen(entry->path, "w+b");
    // A folder opens for reading here, and every read of it then fails: it is no file to open.
    struct stat info;
    if (stream != nullptr && fstat(fileno(stream), &info) == 0 && S_ISDIR(info.st_mode))
    {
        fclose(stream);
        stream = nullptr;
        errno = EISDIR;
    }
    if (stream != nullptr && mode == kFileOpenAppend)
        fseeko(stream, 0, SEEK_END);
    entry->handle = stream;
    entry->handler = this;
    entry->accessor = this;
    entry->error = stream != nullptr ? kFileErrorNone : FileErrorFromSystemError(errno);
    return stream != nullptr;
}

bool LocalFileSystemPosix::ReadAt(FileEntry* entry, uint64_t position, uint64_t size, void* buffer, uint64_t* readCount)
{
    return TransferOnStream(entry, position, readCount, ReadInto(buffer, size));
}

bool LocalFileSystemPosix::Read(FileEntry* entry, uint64_t size, void* buffer, uint64_t* readCount)
{
    uint64_t count = 0;
    const bool succeeded = TransferOnStream(entry, std::nullopt, &count, ReadInto(buffer, size));
    if (readCount != nullptr)
        *readCount = count;
    // Unlike ReadAt, a sequential read that has reached the end reports it as a failure.
    return succeeded && count > 0;
}

bool LocalFileSystemPosix::WriteAt(FileEntry* entry, uint64_t position, uint64_t size, const void* data, uint64_t* writtenCount)
{
    return TransferOnStream(entry, position, writtenCount, WriteFrom(data, size));
}

bool LocalFileSystemPosix::Write(FileEntry* entry, uint64_t size, const void* data, uint64_t* writtenCount)
{
    return TransferOnStream(entry, std::nullopt, writtenCount, WriteFrom(data, size));
}

bool LocalFileSystemPosix::Close(FileEntry* entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return true;
    entry->error = kFileErrorNone;
    entry->handle = nullptr;
    if (fclose(stream) != 0)
    {
        SetErrorFromErrno(entry);
        return false;
    }
    return true;
}

bool LocalFileSystemPosix::LockExclusive(FileEntry* entry)
{
    FILE* stream = StreamOf(entry);
    return stream != nullptr && flock(fileno(stream), LOCK_EX | LOCK_NB) == 0;
}

bool LocalFileSystemPosix::Seek(FileEntry* entry, int64_t offset, int origin)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    int whence = SEEK_SET;
    if (origin == kFileSeekCurrent)
        whence = SEEK_CUR;
    else if (origin == kFileSeekEnd)
        whence = SEEK_END;
    return fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

uint64_t LocalFileSystemPosix::Tell(FileEntry* entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return 0;
    const off_t position = ftello(stream);
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

bool LocalFileSystemPosix::Truncate(FileEntry* entry, uint64_t size)
{
    // Buffered bytes written before the truncation must land before it, not after.
    if (FILE* stream = StreamOf(entry))
        fflush(stream);
    return truncate(entry->path, static_cast<off_t>(size)) == 0;
}

uint64_t LocalFileSystemPosix::Size(FileEntry* entry)
{
    if (FILE* stream = StreamOf(entry))
        fflush(stream);
    struct stat info;
    if (stat(entry->path, &info) != 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

const std::string& LocalFileSystemPosix::HomeFolder()
{
    if (!m_HomeFolderKnown)
    {
        const char* home = std::getenv("HOME");
        if (home == nullptr)
        {
            if (const passwd* user = getpwuid(getuid()))
                home = user->pw_dir;
        }
        m_HomeFolder = home != nullptr ? home : "";
        m_HomeFolderKnown = true;
    }
    return m_HomeFolder;
}

std::string LocalFileSystemPosix::ToAbsolutePath(const char* path)
{
    if (path == nullptr)
        path = "";
    if (path[0] == '/')
        return path;
    if (path[0] == '~')
        return HomeFolder() + (path + 1);
    return AppendPathName(GetFileSystem().GetCurrentDirectory(), path);
}

bool LocalFileSystemPosix::GetParentPath(const char* path, std::string& parent)
{
    std::string text = path != nullptr ? path : "";
    for (char& c : text)
        if (c == '\\')
            c = '/';
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        return false;
    parent = text.substr(0, slash);
    return true;
}

bool LocalFileSystemPosix::IsDirectory(FileEntry* entry)
{
    struct stat info;
    return stat(entry->path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool LocalFileSystemPosix::IsSymLink(FileEntry* entry)
{
    struct stat info;
    return lstat(entry->path, &info) == 0 && S_ISLNK(info.st_mode);
}

FileTimestamp LocalFileSystemPosix::GetLastModified(FileEntry* entry)
{
    struct stat info;
    if (stat(entry->path, &info) != 0)
        return FileTimestamp();
    return FileTimestampFromSeconds(static_cast<uint64_t>(info.st_mtime));
}

bool LocalFileSystemPosix::IsLocked(FileEntry* entry)
{
    if (DirectoryExists(entry->path))
    {
        std::set<std::string> contents;
        GetFolderContentsAtPath(entry->path, contents);
        for (const std::string& item : contents)
            if (IsFileLocked(item.c_str()))
                return true;
        return false;
    }
    if (!FileExists(entry->path))
        return false;

    FileEntry probe(*entry);
    if (!Open(&probe, kFileOpenRead, 0))
        return true; // a file we cannot even open is held by someone else as far as we can tell
    const int descriptor = fileno(StreamOf(&probe));
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        flock(descriptor, LOCK_UN | LOCK_NB);
    Close(&probe);
    return locked;
}

bool LocalFileSystemPosix::CreateFile(FileEntry* entry)
{
    FILE* stream = fopen(entry->path, "w");
    if (stream == nullptr)
        return false;
    fclose(stream);
    return true;
}

bool LocalFileSystemPosix::CreateDirectory(FileEntry* entry)
{
    return mkdir(entry->path, 0755) == 0;
}

bool LocalFileSystemPosix::Delete(FileEntry* entry, bool recursive)
{
    if (IsDirectory(entry))
    {
        // A link to a folder is removed as a link: its target's contents are not ours to delete.
        const bool isLink = IsSymLink(entry);
        if (recursive && !isLink)
        {
            DirectoryListing items(kMemFile);
            Enumerate(entry, items);
            for (const DirectoryEntry& item : items)
            {
                FileEntry child(item.path);
                child.Delete(true);
            }
        }
        if (!isLink)
            return rmdir(entry->path) == 0;
    }
    return unlink(entry->path) == 0;
}

bool LocalFileSystemPosix::ResolveEntry(FileEntry* from, FileEntry* to)
{
    if (!IsSymLink(from))
    {
        to->Set(from->path);
        return true;
    }
    char target[1024];
    const ssize_t length = readlink(from->path, target, sizeof(target));
    if (length < 0 || length > 1023)
        return false;
    target[length] = '\0';
    to->Set(target);
    return true;
}

bool LocalFileSystemPosix::CopyFileData(FileEntry* from, FileEntry* to)
{
    return CopyFileContentsInBlocks(from, to);
}

bool LocalFileSystemPosix::CopyLink(FileEntry* from, FileEntry* to)
{
    // The target is copied as it is written, relative or absolute.
    char target[kFilePathCapacity];
    const ssize_t length = readlink(from->path, target, sizeof(target));
    if (length < 0 || static_cast<size_t>(length) >= sizeof(target))
        return false;
    target[length] = '\0';
    errno = 0;
    const bool linked = symlink(target, to->path) == 0;
    to->error = linked ? kFileErrorNone : FileErrorFromSystemError(errno);
    return linked;
}

bool LocalFileSystemPosix::Move(FileEntry* from, FileEntry* to)
{
    const std::string source = ToAbsolutePath(from->path);
    const std::string destination = ToAbsolutePath(to->path);
    errno = 0;
    const bool moved = rename(source.c_str(), destination.c_str()) == 0;
    from->error = moved ? kFileErrorNone : FileErrorFromSystemError(errno);
    return moved;
}

bool LocalFileSystemPosix::Enumerate(FileEntry* entry, DirectoryListing& listing)
{
    DIR* folder = opendir(entry->path);
    if (folder == nullptr)
        return false;
    std::string prefix = entry->path;
    if (prefix.empty() || prefix.back() != '/')
        prefix += '/';

    while (const dirent* item = readdir(folder))
    {
        const char* name = item->d_name;
        if ((name[0] == '.' && name[1] == '\0') || (name[0] == '.' && name[1] == '.' && name[2] == '\0'))
            continue;
        const std::string fullPath = prefix + name;
        // A cut path would name a different file, and callers delete what they are listed;
        // an item whose full path does not fit an entry is left out.
        if (fullPath.size() > kFilePathMaxLength)
            continue;

        DirectoryEntry& listed = listing.push_back_uninitialized();
        listed = DirectoryEntry();
        CopyPathIntoEntryBuffer(listed.path, fullPath.c_str());
        listed.isHidden = name[0] == '.';
        struct stat info;
        if (stat(fullPath.c_str(), &info) == 0)
        {
            listed.isDirectory = S_ISDIR(info.st_mode);
            listed.lastModified = FileTimestampFromSeconds(static_cast<uint64_t>(info.st_mtime));
        }
        // stat follows links and can never see one; ask lstat whether the item itself is a link.
        struct stat linkInfo;
        listed.isSymLink = lstat(fullPath.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode);
    }
    closedir(folder);
    return true;
}

bool LocalFileSystemPosix::Exists(FileEntry* entry)
{
    return access(entry->path, F_OK) == 0;
}

void LocalFileSystemPosix::SetApplicationPath(const char* path)
{
    g_PosixApplicationPath = path != nullptr ? path : "";
}

std::string LocalFileSystemPosix::GetApplicationPath()
{
    return g_PosixApplicationPath;
}

std::string LocalFileSystemPosix::GetApplicationContentsPath()
{
    return DeleteLastPathNameComponent(GetApplicationPath());
}

std::string LocalFileSystemPosix::GetDataPath()
{
    return AppendPathName(GetApplicationContentsPath(), "Data");
}

std::string LocalFileSystemPosix::GetManagedPath()
{
    return AppendPathName(GetDataPath(), "Managed");
}

std::string LocalFileSystemPosix::GetCachesPath()
{
    const std::string appData = GetUserAppDataPath();
    if (appData.empty())
        return std::string();
    const std::string caches = AppendPathName(appData, "Caches");
    CreateDirectoryAtPath(caches.c_str());
    return caches;
}

std::string LocalFileSystemPosix::GetUserAppDataPath()
{
    return GetUserConfigPath();
}

std::string LocalFileSystemPosix::GetUserConfigPath()
{
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
        return std::string();
    constexpr const char* kConfigBelowHome = ".config/orlen3d";
    const std::string config = AppendPathName(home, kConfigBelowHome);
    if (IsFolder(config))
        return config;
    // Asked for from several threads and many times a run: made, or its failure said, once.
    std::lock_guard<std::mutex> lock(g_UserConfigLock);
    if (IsFolder(config) || g_UserConfigFailedPath == config)
        return config;
    PrintfConsole("Creating user config folder: %s\n", config.c_str());
    // A new user's home may lack ".config" too; the home itself is not ours to make.
    if (!MakeFoldersBelow(home, kConfigBelowHome, 0700))
    {
        PrintfConsole("Could not create user config folder %s: %s\n", config.c_str(), std::strerror(errno));
        g_UserConfigFailedPath = config;
    }
    return config;
}
