#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Files/FileSystem/FileTypes.h"

struct FileEntry;

// Per-file operations. Sizes and positions are bytes; every operation answers false (or 0) when
// the handler does not support it, and leaves the reason for a failure in the entry's `error`.
// Errors never come back as exceptions.
class FileAccessorHandler
{
public:
    virtual ~FileAccessorHandler() = default;

    // Stores the open file in entry->handle. `flags` is passed through; no handler reads it.
    virtual bool Open(FileEntry* entry, uint32_t mode, uint32_t flags) { return false; }
    virtual bool ReadAt(FileEntry* entry, uint64_t position, uint64_t size, void* buffer, uint64_t* readCount) { return false; }
    virtual bool Read(FileEntry* entry, uint64_t size, void* buffer, uint64_t* readCount) { return false; }
    virtual bool WriteAt(FileEntry* entry, uint64_t position, uint64_t size, const void* data, uint64_t* writtenCount) { return false; }
    virtual bool Write(FileEntry* entry, uint64_t size, const void* data, uint64_t* writtenCount) { return false; }
    // Closing an entry without a handle succeeds.
    virtual bool Close(FileEntry* entry) { return false; }
    // origin: kFileSeekBegin, kFileSeekCurrent or kFileSeekEnd.
    virtual bool Seek(FileEntry* entry, int64_t offset, int origin) { return false; }
    virtual uint64_t Tell(FileEntry* entry) { return 0; }
    virtual bool Truncate(FileEntry* entry, uint64_t size) { return false; }
    // 0 when the length cannot be determined.
    virtual uint64_t Size(FileEntry* entry) { return 0; }
    // Takes an advisory exclusive lock on an open file, held until it is closed, without waiting;
    // false when another holds one (or the handler has no locks).
    virtual bool LockExclusive(FileEntry* entry) { return false; }
};

// A mounted file system: claims paths and performs the path operations for them.
class FileSystemHandler : public FileAccessorHandler
{
public:
    virtual bool HandlesPath(const char* path) { return false; }
    virtual std::string ToAbsolutePath(const char* path) { return std::string(); }
    virtual bool IsAbsolutePath(const char* path) { return false; }
    // Sets the entry's handler and accessor; a redirecting handler may rewrite the path first.
    virtual void BindEntry(FileEntry* entry);
    virtual void UnbindEntry(FileEntry* entry) {}
    virtual const char* GetName() const = 0;
    // Writes the containing folder's path; answers whether there is one.
    virtual bool GetParentPath(const char* path, std::string& parent) { return false; }
    virtual const char* GetLastPathComponent(const char* path);
    virtual bool IsDirectory(FileEntry* entry) { return false; }
    virtual bool IsSymLink(FileEntry* entry) { return false; }
    virtual FileTimestamp GetLastModified(FileEntry* entry) { return FileTimestamp(); }
    virtual bool IsLocked(FileEntry* entry) { return false; }
    // Changes the platform file attributes selected by `mask` (FileFlags) to the values in `flags`.
    virtual bool SetFileFlags(FileEntry* entry, uint32_t mask, uint32_t flags) { return false; }
    virtual bool CreateFile(FileEntry* entry) { return false; }
    virtual bool CreateDirectory(FileEntry* entry) { return false; }
    virtual bool Delete(FileEntry* entry, bool recursive) { return false; }
    // Delete with `recursive` set; answers true whatever the deletion gave.
    virtual bool DeleteRecursive(FileEntry* entry);
    // Points `to` at `from`'s path, or at the target when `from` is a symbolic link.
    virtual bool ResolveEntry(FileEntry* from, FileEntry* to) { return false; }
    // Copies a file's contents between two entries of this handler.
    virtual bool CopyFileData(FileEntry* from, FileEntry* to) { return false; }
    // Makes `to` a symbolic link with the target of the link `from`, both of this handler; false
    // where the handler has no links or `to` exists.
    virtual bool CopyLink(FileEntry* from, FileEntry* to) { return false; }
    // Renames within this handler; on failure from->error says why.
    virtual bool Move(FileEntry* from, FileEntry* to) { return false; }
    // Appends one item for each entry directly inside the folder; false when it cannot be listed.
    virtual bool Enumerate(FileEntry* entry, DirectoryListing& listing) { return false; }
    virtual bool Exists(FileEntry* entry) { return false; }
};

// The device's own file system; claims every path no mounted handler claims.
class LocalFileSystemHandler : public FileSystemHandler
{
public:
    virtual std::string GetApplicationPath() = 0;
    virtual std::string GetApplicationContentsPath() = 0;
    virtual std::string GetManagedPath() = 0;
    virtual std::string GetDataPath() = 0;
    virtual std::string GetCachesPath() = 0;
    virtual std::string GetUserAppDataPath() = 0;
    virtual std::string GetUserConfigPath() = 0;
    virtual std::string GetLastErrorString() = 0;
};
