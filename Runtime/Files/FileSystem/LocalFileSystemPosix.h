#pragma once
#include <string>
#include "Runtime/Files/FileSystem/FileSystemHandler.h"

// The local handler over the POSIX file calls. An open entry holds a stdio stream as its handle.
// It keeps no state but the home folder, taken once (and, process-wide, a user config folder it
// could not make), and may be used from any thread; concurrent access to one file is left to the
// operating system. A folder does not open as a file.
class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    bool Open(FileEntry* entry, uint32_t mode, uint32_t flags) override;
    bool ReadAt(FileEntry* entry, uint64_t position, uint64_t size, void* buffer, uint64_t* readCount) override;
    bool Read(FileEntry* entry, uint64_t size, void* buffer, uint64_t* readCount) override;
    bool WriteAt(FileEntry* entry, uint64_t position, uint64_t size, const void* data, uint64_t* writtenCount) override;
    bool Write(FileEntry* entry, uint64_t size, const void* data, uint64_t* writtenCount) override;
    bool Close(FileEntry* entry) override;
    bool Seek(FileEntry* entry, int64_t offset, int origin) override;
    bool LockExclusive(FileEntry* entry) override;
    uint64_t Tell(FileEntry* entry) override;
    bool Truncate(FileEntry* entry, uint64_t size) override;
    uint64_t Size(FileEntry* entry) override;

    bool HandlesPath(const char* path) override { return true; }
    std::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override { return path != nullptr && path[0] == '/'; }
    const char* GetName() const override { return "Local"; }
    bool GetParentPath(const char* path, std::string& parent) override;
    bool IsDirectory(FileEntry* entry) override;
    bool IsSymLink(FileEntry* entry) override;
    FileTimestamp GetLastModified(FileEntry* entry) override;
    bool IsLocked(FileEntry* entry) override;
    bool SetFileFlags(FileEntry* entry, uint32_t mask, uint32_t flags) override { return true; }
    bool CreateFile(FileEntry* entry) override;
    bool CreateDirectory(FileEntry* entry) override;
    bool Delete(FileEntry* entry, bool recursive) override;
    bool ResolveEntry(FileEntry* from, FileEntry* to) override;
    bool CopyFileData(FileEntry* from, FileEntry* to) override;
    bool CopyLink(FileEntry* from, FileEntry* to) override;
    bool Move(FileEntry* from, FileEntry* to) override;
    bool Enumerate(FileEntry* entry, DirectoryListing& listing) override;
    bool Exists(FileEntry* entry) override;

    std::string GetApplicationPath() override;
    std::string GetApplicationContentsPath() override;
    std::string GetManagedPath() override;
    std::string GetDataPath() override;
    std::string GetCachesPath() override;
    std::string GetUserAppDataPath() override;
    std::string GetUserConfigPath() override;
    std::string GetLastErrorString() override { return std::string(); }

    // The process-wide application path of non-iOS builds; empty unless set.
    static void SetApplicationPath(const char* path);

private:
    const std::string& HomeFolder();

    std::string m_HomeFolder;
    bool m_HomeFolderKnown = false;
};

// errno after a failing call -> the entry's FileErrorCode.
int32_t FileErrorFromSystemError(int systemError);
