#pragma once
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Files/FileSystem/FileTypes.h"

class FileSystemHandler;
class LocalFileSystemHandler;
class MemoryFileSystem;

// Owns the local handler and the memory file system and routes every path to the handler that
// claims it: the newest mounted handler first, the local handler when none does.
// The mounted list and the current directory are unguarded: they change on the main thread during
// start-up and shutdown, or from the code that owns a mounted handler.
class FileSystem
{
public:
    FileSystem();
    ~FileSystem(); // deletes the local handler and the memory file system, not mounted handlers
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // Appends a handler to the mounted list (null is ignored). The list does not own it.
    void Mount(FileSystemHandler* handler);
    // Removes every occurrence of the handler.
    void Unmount(FileSystemHandler* handler);
    bool IsMounted(const FileSystemHandler* handler) const;
    // Puts the memory file system in the mounted list unless it is there already.
    MemoryFileSystem* MountMemoryFileSystem();

    FileSystemHandler* FindHandler(const char* path);
    std::string ToAbsolutePath(const char* path);
    bool IsAbsolutePath(const char* path);
    bool Enumerate(const char* path, DirectoryListing& listing);
    bool Delete(const char* path, bool recursive);
    // Creates every missing folder along the path; always answers true.
    bool CreateDirectoryPath(const char* path);

    std::string GetCurrentDirectory() const;
    // Stores the new value (cut to 1039 characters) and returns the previous one.
    std::string SetCurrentDirectory(const char* path);

    std::string GetApplicationContentsPath();
    std::string GetLastErrorString();
    LocalFileSystemHandler* GetLocalHandler() { return m_LocalHandler; }
    MemoryFileSystem* GetMemoryFileSystem() { return m_MemoryFileSystem; }

private:
    LocalFileSystemHandler* m_LocalHandler;
    MemoryFileSystem* m_MemoryFileSystem;
    std::vector<FileSystemHandler*, StlAllocator<FileSystemHandler*, kMemFile>> m_MountedHandlers;
};

void CreateFileSystem();
void DestroyFileSystem();
// The single instance; created on first use when the start-up has not created it yet.
FileSystem& GetFileSystem();
bool FileSystemExists();

// The process-wide base of relative local paths; empty until the start-up sets the data folder.
void SetCurrentDirectory(const char* path);
void ResetCurrentDirectory();
