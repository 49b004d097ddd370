#pragma once
#include <functional>
#include <map>
#include <string>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Files/FileSystem/FileSystemHandler.h"

class MemoryFileData;

// Files kept in memory under a prefix ("mem:" for the file system's own instance). Paths map to
// keys that are lower-cased, so names differing only in case reach one record; the prefix itself
// is matched case-sensitively. One writer at a time: while a file is open for writing no second
// writer and no new reader may open it. Every operation that looks at records holds the lock.
class MemoryFileSystem : public FileSystemHandler
{
public:
    // Record states.
    enum RecordState : int32_t
    {
        kRecordOpenForReading = 1,
        kRecordOpenForWriting = 2,
        kRecordClosed = 8,
    };

    struct Record
    {
        MemoryFileData* data = nullptr; // one reference; null for a folder
        FileTimestamp lastModified;     // zero on creation and never changed
        int32_t state = kRecordClosed;
    };

    // The prefix is kept without a trailing "/".
    explicit MemoryFileSystem(const char* prefix);
    ~MemoryFileSystem() override;

    bool Open(FileEntry* entry, uint32_t mode, uint32_t flags) override;
    bool ReadAt(FileEntry* entry, uint64_t position, uint64_t size, void* buffer, uint64_t* readCount) override;
    bool Read(FileEntry* entry, uint64_t size, void* buffer, uint64_t* readCount) override;
    bool WriteAt(FileEntry* entry, uint64_t position, uint64_t size, const void* data, uint64_t* writtenCount) override;
    bool Write(FileEntry* entry, uint64_t size, const void* data, uint64_t* writtenCount) override;
    bool Close(FileEntry* entry) override;
    bool Seek(FileEntry* entry, int64_t offset, int origin) override;
    uint64_t Tell(FileEntry* entry) override;
    bool Truncate(FileEntry* entry, uint64_t size) override;
    uint64_t Size(FileEntry* entry) override;

    bool HandlesPath(const char* path) override;
    std::string ToAbsolutePath(const char* path) override;
    bool IsAbsolutePath(const char* path) override;
    const char* GetName() const override { return "Memory"; }
    bool GetParentPath(const char* path, std::string& parent) override;
    bool IsDirectory(FileEntry* entry) override;
    bool IsSymLink(FileEntry* entry) override { return false; }
    FileTimestamp GetLastModified(FileEntry* entry) override;
    bool IsLocked(FileEntry* entry) override;
    bool SetFileFlags(FileEntry* entry, uint32_t mask, uint32_t flags) override { return false; }
    bool CreateFile(FileEntry* entry) override;
    bool CreateDirectory(FileEntry* entry) override;
    bool Delete(FileEntry* entry, bool recursive) override;
    bool DeleteRecursive(FileEntry* entry) override { return false; }
    bool ResolveEntry(FileEntry* from, FileEntry* to) override { return false; }
    bool CopyFileData(FileEntry* from, FileEntry* to) override { return false; }
    bool Move(FileEntry* from, FileEntry* to) override;
    bool Enumerate(FileEntry* entry, DirectoryListing& listing) override;
    bool Exists(FileEntry* entry) override;

    // Finds or creates the record and gives it a single-block file over `data` (see
    // SingleBlockMemoryFileData); the record's state is kept. No data but a size reserves room.
    // False, with nothing created or taken over, for a size past the largest memory file.
    bool CreateFileWithData(const char* path, void* data, uint64_t size, bool takeOwnership);

    // The record's key for a path: the text after the prefix, leading "/" skipped, one trailing
    // "/" dropped, ASCII capitals lower-cased.
    std::string KeyForPath(const char* path) const;
    bool HoldsOnlyRoot();
    // Files and folders held, the root among them.
    size_t GetRecordCount();
    // Runs `visit` on the record under the lock (null when there is none); for tests.
    void InspectRecord(const char* path, const std::function<void(const Record*)>& visit);

private:
    using RecordMap = std::map<std::string, Record*, std::less<>, StlAllocator<std::pair<const std::string, Record*>, kMemFile>>;

    // Where the prefix starts in the path, or npos. The prefix counts only at the start of the
    // path or of a component, so an ordinary local name that merely contains it stays local.
    size_t FindPrefix(const char* path) const;
    Record* FindRecord(const std::string& key);
    Record* FindOrCreateRecord(const std::string& key, bool asFile);
    // False, with nothing changed, when a file or folder of that path exists already.
    bool CreateRecordUnlessPresent(FileEntry* entry, bool asFile);
    void FreeRecord(RecordMap::iterator it);
    static bool IsMemberKey(const std::string& key, const std::string& folderKey);

    Mutex m_Lock;
    RecordMap m_Records;
    std::string m_Prefix;
};
