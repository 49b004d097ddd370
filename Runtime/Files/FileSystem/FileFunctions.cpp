/*
 * Turns plain path strings into short-lived entries or accessors, runs one operation on them and
 * lets them go at the end of the call. Existence checks and folder creation make the path absolute
 * first, while the read, write, size and flag calls hand it on as given. Recursive creation and
 * moving are built from those smaller calls, so their decisions rest on separate looks at the file
 * system rather than on one atomic step.
 */
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include <sys/stat.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FilePathHelpers.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/FileSystemHandler.h"

std::string ToAbsolutePath(const char* path)
{
    return GetFileSystem().ToAbsolutePath(path);
}

bool IsAbsoluteFilePath(const char* path)
{
    return GetFileSystem().IsAbsolutePath(path);
}

bool FileExists(const char* path)
{
    // The entry copies the characters into its own buffer, so the temporary string may die at the
    // end of this statement.
    FileEntry entry(ToAbsolutePath(path).c_str());
    return entry.Exists() && !entry.IsDirectory();
}

bool DirectoryExists(const char* path)
{
    FileEntry entry(ToAbsolutePath(path).c_str());
    return entry.DirectoryExists();
}

uint64_t GetFileLength(const char* path)
{
    FileEntry entry(path);
    return entry.GetSize();
}

bool ReadFromFile(const char* path, void* buffer, uint64_t position, uint64_t size)
{
    FileAccessor accessor;
    if (!accessor.Open(path, kFileOpenRead, 0))
        return false;
    uint64_t readCount = 0;
    const bool read = accessor.ReadAt(position, size, buffer, &readCount);
    accessor.Close();
    return read;
}

bool ReadStringFromFile(std::string* text, const char* path)
{
    FileEntry entry(path);
    // The size is taken before the file is opened, and the final comparison of readCount with it
    // catches a file that has become shorter in between.
    const uint64_t size = entry.GetSize();
    FileAccessor accessor;
    if (!accessor.Open(entry, kFileOpenRead, 0))
        return false;
    text->resize(static_cast<size_t>(size));
    bool read = true;
    uint64_t readCount = 0;
    // An empty file skips the read; readCount stays 0, equals the size, and the call succeeds with
    // an empty string.
    if (size != 0)
        read = accessor.Read(size, text->data(), &readCount);
    accessor.Close();
    if (read && readCount == size)
        return true;
    text->clear();
    return false;
}

bool WriteBytesToFile(const void* data, uint64_t size, const char* path)
{
    FileAccessor accessor;
    if (!accessor.Open(path, kFileOpenWrite, 0))
        return false;
    uint64_t writtenCount = 0;
    const bool written = accessor.Write(size, data, &writtenCount);
    accessor.Close();
    return written;
}

bool GetFolderContentsAtPath(const char* path, std::set<std::string>& contents)
{
    DirectoryListing items(kMemFile);
    GetFileSystem().Enumerate(path, items);
    // Items are added to what the set already holds; it is not cleared first, and repeated paths
    // collapse into one.
    for (const DirectoryEntry& item : items)
        contents.insert(item.path);
    return true;
}

bool DeleteFileOrDirectory(const char* path)
{
    return GetFileSystem().Delete(path, true);
}

bool CreateDirectoryAtPath(const char* path)
{
    const std::string absolute = ToAbsolutePath(path);
    FileEntry entry(absolute.c_str());
    // An existing folder counts as success and an existing file as failure; neither case prints a
    // message.
    if (entry.Exists())
        return entry.IsDirectory();
    if (entry.CreateDirectory())
        return true;
    PrintfConsole("CreateDirectory '%s' failed: %s\n", absolute.c_str(), GetFileSystem().GetLastErrorString().c_str());
    return false;
}

// Climbs until it meets an existing parent, then creates folders on the way back. For "a/b/c" with
// only "a" present, the first call finds no "a/b" and recurses on it; that call sees "a" and
// creates "a/b". The last line then runs again for "a/b/c", whose parent now exists. An empty path
// or an existing folder is already done.
bool CreateDirectoryRecursive(const char* path)
{
    const std::string text = path != nullptr ? path : "";
    if (text.empty() || DirectoryExists(text.c_str()))
        return true;
    const std::string parent = DeleteLastPathNameComponent(text);
    if (DirectoryExists(parent.c_str()))
    {
        // The path is known not to be a folder here, so anything existing under that name is a
        // file in the way.
        if (FileExists(text.c_str()))
            return false;
        return CreateDirectoryAtPath(text.c_str());
    }
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        return true;
    // A parent that is not a folder and cannot become one ends the climb.
    const std::string before = text.substr(0, slash);
    // For "/x" the text before the slash is empty, so there is nothing left to climb to.
    if (before.empty() || before == text)
        return false;
    if (!CreateDirectoryRecursive(before.c_str()))
        return false;
    // The recursive call can answer true without creating anything, as it does for a name without
    // a slash. Checking the disk again keeps the final call from repeating the same climb forever.
    if (!DirectoryExists(before.c_str()) && !DirectoryExists(parent.c_str()))
        return false;
    return CreateDirectoryRecursive(text.c_str());
}

bool SetFileFlags(const char* path, uint32_t mask, uint32_t flags)
{
    FileEntry entry(path);
    return entry.SetFileFlags(mask, flags);
}

bool IsFileLocked(const char* path)
{
    FileEntry entry(path);
    return entry.IsLocked();
}

std::string GetApplicationContentsPath()
{
    return GetFileSystem().GetLocalHandler()->GetApplicationContentsPath();
}

std::string GetDataPath()
{
    return AppendPathName(GetApplicationContentsPath(), "Data");
}

std::string GetDataFolderPath()
{
    return GetDataPath();
}

// Two local names for one object: what a case-insensitive volume gives for names that differ
// only in case. Other handlers never report this.
static bool NameTheSameLocalObject(const FileEntry& a, const FileEntry& b)
{
    FileSystemHandler* local = GetFileSystem().GetLocalHandler();
    // stat asks the device's own file system, so paths of mounted handlers must be ruled out
    // first.
    if (a.handler != local || b.handler != local)
        return false;
    struct stat first;
    struct stat second;
    // A name that does not exist makes stat fail. Renaming to a free name on a case-sensitive
    // volume therefore answers false and takes the ordinary move.
    if (stat(a.path, &first) != 0 || stat(b.path, &second) != 0)
        return false;
    // Inode numbers are unique only within one device, so both values must match.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool MoveFileOrDirectory(const std::string& from, const std::string& to)
{
    const std::string parent = DeleteLastPathNameComponent(to);
    if (!DirectoryExists(parent.c_str()))
        return false;

    FileEntry source(from.c_str());
    FileEntry destination(to.c_str());
    // A case-only rename is exempt from the existing-folder refusal only when both names reach
    // the same object; on a case-sensitive volume an existing folder of the other case is a
    // different folder, and replacing it would destroy its contents.
    const bool caseOnlyRenameOfSameObject =
        from != to && StringCompareIgnoreCase(from.c_str(), to.c_str()) == 0 && NameTheSameLocalObject(source, destination);
    // The replacing move keeps an existing destination as a backup, and here that destination
    // would be the source itself, so the handler renames directly. The handler is known to be the
    // local one, hence not null.
    if (caseOnlyRenameOfSameObject)
        return source.handler->Move(&source, &destination);
    // Must follow the case-only branch: on a case-insensitive volume, renaming the folder "Levels"
    // to "levels" would find itself here and be refused.
    if (DirectoryExists(to.c_str()))
        return false;
    return FileAccessor::Move(source, destination, FileAccessor::kMoveReplaceWithBackup);
}
