#pragma once
#include <cstdint>
#include "Runtime/Files/FileSystem/FileEntry.h"

// An open file over whichever handler claims its entry. Usually a local object of one operation;
// never shared between threads while in use. Operations answer false (or 0) when the entry has no
// accessor handler.
class FileAccessor
{
public:
    FileAccessor() = default;
    virtual ~FileAccessor(); // closes the entry when an open was attempted
    FileAccessor(const FileAccessor&) = delete;
    FileAccessor& operator=(const FileAccessor&) = delete;

    // Copies the entry (the copy binds again), then opens it. mode: FileOpenMode.
    bool Open(const FileEntry& entry, uint32_t mode, uint32_t flags);
    bool Open(const char* path, uint32_t mode, uint32_t flags);
    // True when no open was attempted; leaves the accessor marked open either way.
    bool Close();

    bool Read(uint64_t size, void* buffer, uint64_t* readCount);
    bool Write(uint64_t size, const void* data, uint64_t* writtenCount);
    bool ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* readCount);
    bool WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* writtenCount);
    bool Seek(int64_t offset, int origin);
    // An advisory exclusive lock on the open file until it is closed; false when it is held elsewhere.
    bool LockExclusive();
    uint64_t Size();

    FileEntry& GetEntry() { return m_Entry; }

    // Flag bit of Copy: delete the destination (recursively) first.
    static constexpr uint32_t kCopyDeleteDestinationFirst = 1;
    // Flag value of Move: replace an existing destination, keeping it as "<to>.bak" until the move
    // has succeeded, and restoring it when the move fails.
    static constexpr uint32_t kMoveReplaceWithBackup = 2;

    // Copies a file or a folder tree, between any two handlers.
    static bool Copy(FileEntry& from, FileEntry& to, uint32_t flags);
    // Renames when one handler can; else copies and deletes. A failed move never deletes the source.
    static bool Move(FileEntry& from, FileEntry& to, uint32_t flags);
    static bool MoveByCopy(FileEntry& from, FileEntry& to, uint32_t flags);

private:
    FileEntry m_Entry;
    bool m_IsOpen = false;
};

// Bytes moved per read while copying a file's contents.
inline constexpr uint64_t kFileCopyBlockSize = 65536;

// Opens `from` for reading and `to` for writing and copies in reads of at most 64 KiB; the answer
// is the destination's close. A read of no bytes before the end counts as failed.
bool CopyFileContentsInBlocks(FileEntry* from, FileEntry* to);
