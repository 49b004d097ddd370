#pragma once
#include <string>
#include "Runtime/Files/FileSystem/FileSystemHandler.h"

// Read-only files from the app's data assets: "<prefix>/<name>" (or "<prefix><name>", or with
// several slashes) reads the data asset of that name. Every modification fails. One entry's read
// position is unguarded: an entry must not be read from two threads at once.
class AssetCatalogFileSystemHandler : public FileSystemHandler
{
public:
    explicit AssetCatalogFileSystemHandler(const char* prefix) : m_Prefix(prefix) {}

    bool Open(FileEntry* entry, uint32_t mode, uint32_t flags) override;
    bool ReadAt(FileEntry* entry, uint64_t position, uint64_t size, void* buffer, uint64_t* readCount) override;
    bool Read(FileEntry* entry, uint64_t size, void* buffer, uint64_t* readCount) override;
    bool WriteAt(FileEntry*, uint64_t, uint64_t, const void*, uint64_t*) override { return false; }
    bool Write(FileEntry*, uint64_t, const void*, uint64_t*) override { return false; }
    bool Close(FileEntry* entry) override;
    // Origins kFileSeekBegin, kFileSeekCurrent and kFileSeekEnd (the end counts back by the
    // offset); any other origin rewinds to 0. A target before the start or past the end fails
    // and leaves the position as it was.
    bool Seek(FileEntry* entry, int64_t offset, int origin) override;
    uint64_t Tell(FileEntry* entry) override;
    bool Truncate(FileEntry*, uint64_t) override { return false; }
    uint64_t Size(FileEntry* entry) override;

    bool HandlesPath(const char* path) override;
    std::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override { return HandlesPath(path); }
    const char* GetName() const override { return "AssetCatalog"; }
    const char* GetLastPathComponent(const char*) override { return nullptr; }
    bool Exists(FileEntry* entry) override;

    // The asset name of a path: the prefix and any slashes after it taken off.
    std::string StripPathPrefix(const char* path) const;

private:
    std::string m_Prefix;
};
