#pragma once
#include <cstdint>
#include "Runtime/Files/FileSystem/FileTypes.h"

class FileSystemHandler;
class FileAccessorHandler;

// The record through which every file operation is made. A fixed-size value, owned by one thread
// at a time; `handle` is non-null only between a successful open and its close.
struct FileEntry
{
    char path[kFilePathCapacity];
    FileSystemHandler* handler;   // the file system that claimed the path; null: unbound
    FileAccessorHandler* accessor; // performs open/read/write/close; every handler sets itself
    void* handle;                 // the accessor's open file (a stdio stream, a MemoryFile)
    int32_t error;                // FileErrorCode of the last failed operation

    FileEntry();
    explicit FileEntry(const char* path);
    // A copy keeps the path and handlers, not the open handle, and is bound again so that a
    // redirecting handler applies to it too.
    FileEntry(const FileEntry& other);
    FileEntry& operator=(const FileEntry& other);
    ~FileEntry();

    // Clears the entry (its old handler is not told), stores the path cut to 1039 characters
    // with every backslash turned into "/", and binds it to the handler that claims it.
    void Set(const char* path);

    // Each answers false (or 0) for an unbound entry.
    bool Exists();
    bool IsDirectory();
    bool DirectoryExists();
    bool IsLocked();
    bool CreateDirectory();
    bool SetFileFlags(uint32_t mask, uint32_t flags);
    uint64_t GetSize();
    // Deleting the memory file system's last item takes it out of the mounted list again.
    bool Delete(bool recursive);
    const char* GetLastPathComponent() const;

private:
    void Clear();
    void CopyBindingFrom(const FileEntry& other);
};
