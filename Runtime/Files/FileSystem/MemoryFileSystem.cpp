/*
 * Serves files from memory by mapping paths to records in a sorted map, where a record with null
 * data is a folder and the empty key is the root. Open puts a MemoryFile over the record's data
 * into entry->handle; reads, writes and seeks then go through that handle without m_Lock, while
 * work on the records takes the lock. The data's reference count shows Close when the record is
 * the last holder, and lets open files outlive a delete or a replacement. The key order keeps a
 * folder's members in one run, which Delete and Enumerate walk.
 */
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"
#include "Runtime/Core/Foundation/Strings/AsciiCase.h"
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FilePathHelpers.h"
#include "Runtime/Files/FileSystem/MemoryFile.h"
#include "Runtime/Files/FileSystem/MemoryFileData.h"

namespace
{
MemoryFile* OpenFileOf(FileEntry* entry)
{
    // The cast holds for entries whose handle was set by Open below. Null means the entry is not
    // open, and each caller tests for it.
    return static_cast<MemoryFile*>(entry->handle);
}
}

MemoryFileSystem::MemoryFileSystem(const char* prefix)
    : m_Prefix(prefix != nullptr ? prefix : "")
{
    if (!m_Prefix.empty() && m_Prefix.back() == '/')
        m_Prefix.pop_back();
    // The root is a folder record under the empty key. Delete and Move refuse that key as their
    // source, so lookups of the root succeed for as long as the file system lives.
    m_Records.emplace(std::string(), ORLEN_NEW(Record, kMemFile)());
}

MemoryFileSystem::~MemoryFileSystem()
{
    for (auto& [key, record] : m_Records)
    {
        // This drops the record's reference only; data that an open MemoryFile still refers to
        // lives on until that file lets go.
        if (record->data != nullptr)
            record->data->ReleaseReference();
        ORLEN_DELETE(record, kMemFile);
    }
}

size_t MemoryFileSystem::FindPrefix(const char* path) const
{
    // Without a prefix no path is claimed, and KeyForPath then uses the whole path as the key.
    if (path == nullptr || m_Prefix.empty())
        return std::string::npos;
    const std::string_view text(path);
    // The search goes on after a hit inside a name. With the prefix "mem:", the path
    // "xmem:/mem:/a" is rejected at 1, where "x" comes before it, and accepted at 6, after the
    // "/".
    for (size_t at = text.find(m_Prefix); at != std::string_view::npos; at = text.find(m_Prefix, at + 1))
        if (at == 0 || text[at - 1] == '/')
            return at;
    return std::string::npos;
}

std::string MemoryFileSystem::KeyForPath(const char* path) const
{
    if (path == nullptr)
        return std::string();
    const size_t at = FindPrefix(path);
    // Text before the prefix is dropped with it, and a path without the prefix is taken whole.
    // With the prefix "mem:", both "mem:/Data/A.txt" and "Data/A.txt" give "data/a.txt", and
    // "mem:/" gives the root's empty key.
    const char* rest = at == std::string::npos ? path : path + at + m_Prefix.size();
    while (*rest == '/')
        ++rest;
    std::string key = ToLowerASCII(rest);
    if (!key.empty() && key.back() == '/')
        key.pop_back();
    return key;
}

bool MemoryFileSystem::IsMemberKey(const std::string& key, const std::string& folderKey)
{
    if (folderKey.empty())
        return !key.empty();
    // Tests for a member at any depth. For the folder "a/b", the key "a/b/c" passes, "a/bc" fails
    // for want of the "/", and "a/b/" fails on length because no name follows.
    return key.size() > folderKey.size() + 1 && key.compare(0, folderKey.size(), folderKey) == 0 && key[folderKey.size()] == '/';
}

MemoryFileSystem::Record* MemoryFileSystem::FindRecord(const std::string& key)
{
    auto it = m_Records.find(key);
    return it != m_Records.end() ? it->second : nullptr;
}

// The caller must hold m_Lock. asFile matters only for a new record: an existing one comes back as
// it is, even a folder when a file was asked for, so callers check its data. Parent folders are
// not created along with it.
MemoryFileSystem::Record* MemoryFileSystem::FindOrCreateRecord(const std::string& key, bool asFile)
{
    if (Record* existing = FindRecord(key))
        return existing;
    Record* record = ORLEN_NEW(Record, kMemFile)();
    // The new data starts with a count of one, and that reference belongs to the record.
    if (asFile)
        record->data = ORLEN_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, MultiBlocksMemoryFileData::kDefaultBlockSize);
    m_Records.emplace(key, record);
    return record;
}

// The caller must hold m_Lock and must not use the iterator or the record afterwards. Iterators to
// other records stay valid, as std::map promises.
void MemoryFileSystem::FreeRecord(RecordMap::iterator it)
{
    Record* record = it->second;
    if (record->data != nullptr)
        record->data->ReleaseReference();
    ORLEN_DELETE(record, kMemFile);
    m_Records.erase(it);
}

bool MemoryFileSystem::HoldsOnlyRoot()
{
    MutexGuard guard(m_Lock);
    // The root is among the records from construction on, so a count of one means that nothing
    // else is held.
    return m_Records.size() == 1;
}

size_t MemoryFileSystem::GetRecordCount()
{
    MutexGuard guard(m_Lock);
    return m_Records.size();
}

void MemoryFileSystem::InspectRecord(const char* path, const std::function<void(const Record*)>& visit)
{
    MutexGuard guard(m_Lock);
    // The visitor must not keep the pointer: once the lock is released, a Delete or Move can free
    // the record.
    visit(FindRecord(KeyForPath(path)));
}

bool MemoryFileSystem::Open(FileEntry* entry, uint32_t mode, uint32_t flags)
{
    MemoryFile* file = nullptr;
    {
        MutexGuard guard(m_Lock);
        const std::string key = KeyForPath(entry->path);
        if (mode == kFileOpenRead)
        {
            Record* record = FindRecord(key);
            // A reader is turned away while a writer has the file, but several readers may share
            // it.
            if (record == nullptr || (record->data != nullptr && record->state == kRecordOpenForWriting))
                return false;
            record->state = kRecordOpenForReading;
            file = ORLEN_NEW(MemoryFile, kMemFile)(kMemFile, record->data, mode);
        }
        else if (mode == kFileOpenWrite || mode == kFileOpenReadWrite || mode == kFileOpenAppend)
        {
            // Every write mode creates a missing file, append and read-write included.
            Record* record = FindOrCreateRecord(key, true);
            // A folder or a file already open for writing leaves `file` null, which ends in the
            // error path below. Open readers do not keep a writer out.
            if (record->data != nullptr && record->state != kRecordOpenForWriting)
            {
                // Readers still open keep the bytes they read: a truncating write gets fresh data
                // instead of emptying theirs under them.
                if (mode == kFileOpenWrite && record->data->GetRefCount() > 1)
                {
                    // The count is above one, so this release cannot destroy the data: the readers
                    // hold it until they close, while the record goes on with the new object.
                    record->data->ReleaseReference();
                    record->data = ORLEN_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, MultiBlocksMemoryFileData::kDefaultBlockSize);
                }
                record->state = kRecordOpenForWriting;
                file = ORLEN_NEW(MemoryFile, kMemFile)(kMemFile, record->data, mode);
                bool prepared = true;
                if (mode == kFileOpenWrite)
                    prepared = file->SetLength(0);
                else if (mode == kFileOpenAppend)
                    prepared = file->Seek(0, kFileSeekEnd);
                if (!prepared)
                    file->Close();
            }
        }
    }

    if (file != nullptr && file->IsOpen())
    {
        // The entry is filled in only once the file is open, so a failed open leaves its handle as
        // it was.
        entry->handler = this;
        entry->accessor = this;
        entry->handle = file;
        return true;
    }
    ORLEN_DELETE(file, kMemFile);
    entry->error = kFileErrorOther;
    return false;
}

bool MemoryFileSystem::Close(FileEntry* entry)
{
    MemoryFile* file = OpenFileOf(entry);
    if (file == nullptr)
        return true;
    // The file must be destroyed before the count is read below, so that its own reference no
    // longer counts.
    ORLEN_DELETE(file, kMemFile);
    entry->error = kFileErrorNone;
    entry->handle = nullptr;

    MutexGuard guard(m_Lock);
    // The record may have been deleted or moved while the file was open, hence the null check. A
    // count of one means that the record alone holds the data; while another file shares it the
    // state stays, so a writer's mark can last until a remaining reader closes.
    if (Record* record = FindRecord(KeyForPath(entry->path)))
        if (record->data == nullptr || record->data->GetRefCount() == 1)
            record->state = kRecordClosed;
    return true;
}

bool MemoryFileSystem::ReadAt(FileEntry* entry, uint64_t position, uint64_t size, void* buffer, uint64_t* readCount)
{
    MemoryFile* file = OpenFileOf(entry);
    // The record is not consulted, so a handle goes on working after its path was deleted or given
    // new data. The data's own mutex orders simultaneous access.
    return file != nullptr && file->ReadAt(position, size, buffer, readCount);
}

bool MemoryFileSystem::Read(FileEntry* entry, uint64_t size, void* buffer, uint64_t* readCount)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Read(size, buffer, readCount);
}

bool MemoryFileSystem::WriteAt(FileEntry* entry, uint64_t position, uint64_t size, const void* data, uint64_t* writtenCount)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->WriteAt(position, size, data, writtenCount);
}

bool MemoryFileSystem::Write(FileEntry* entry, uint64_t size, const void* data, uint64_t* writtenCount)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Write(size, data, writtenCount);
}

bool MemoryFileSystem::Seek(FileEntry* entry, int64_t offset, int origin)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->Seek(offset, origin);
}

uint64_t MemoryFileSystem::Tell(FileEntry* entry)
{
    MemoryFile* file = OpenFileOf(entry);
    // An entry that is not open also gives 0, so the result does not tell it from a file at its
    // start.
    return file != nullptr ? file->Position() : 0;
}

bool MemoryFileSystem::Truncate(FileEntry* entry, uint64_t size)
{
    MemoryFile* file = OpenFileOf(entry);
    return file != nullptr && file->SetLength(size);
}

uint64_t MemoryFileSystem::Size(FileEntry* entry)
{
    // An open file answers for the data it holds, which may no longer be the record's after a
    // truncating open or a replacement.
    if (MemoryFile* file = OpenFileOf(entry))
        return file->Length();
    MutexGuard guard(m_Lock);
    Record* record = FindRecord(KeyForPath(entry->path));
    // Folders and missing paths give 0 as well, so an empty file cannot be told from them here.
    return (record != nullptr && record->data != nullptr) ? record->data->GetSize() : 0;
}

bool MemoryFileSystem::HandlesPath(const char* path)
{
    return FindPrefix(path) != std::string::npos;
}

bool MemoryFileSystem::IsAbsolutePath(const char* path)
{
    // Stricter than HandlesPath, which also accepts the prefix at a later component: with "mem:",
    // "x/mem:/a" is handled but not absolute. Comparing zero characters would match any path, so
    // an empty prefix is ruled out separately.
    return path != nullptr && std::strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0 && !m_Prefix.empty();
}

std::string MemoryFileSystem::ToAbsolutePath(const char* path)
{
    return AppendPathName(m_Prefix, path != nullptr ? path : "");
}

bool MemoryFileSystem::GetParentPath(const char* path, std::string& parent)
{
    // The parent path is written even when the result is false; the result only says whether it
    // has a record. A parent that maps to the empty key finds the root.
    parent = DeleteLastPathNameComponent(path != nullptr ? path : "");
    MutexGuard guard(m_Lock);
    return FindRecord(KeyForPath(parent.c_str())) != nullptr;
}

bool MemoryFileSystem::IsDirectory(FileEntry* entry)
{
    MutexGuard guard(m_Lock);
    Record* record = FindRecord(KeyForPath(entry->path));
    // Null data is the sole mark of a folder; there is no separate flag.
    return record != nullptr && record->data == nullptr;
}

FileTimestamp MemoryFileSystem::GetLastModified(FileEntry* entry)
{
    MutexGuard guard(m_Lock);
    Record* record = FindRecord(KeyForPath(entry->path));
    return record != nullptr ? record->lastModified : FileTimestamp();
}

bool MemoryFileSystem::IsLocked(FileEntry* entry)
{
    MutexGuard guard(m_Lock);
    Record* record = FindRecord(KeyForPath(entry->path));
    // This is the same state that makes Open refuse a reader. Files open for reading do not count
    // as locked.
    return record != nullptr && record->data != nullptr && record->state == kRecordOpenForWriting;
}

// Lookup and creation share one hold of the lock, so of two threads creating the same path just
// one gets true. A path that maps to the root fails, since its record exists.
bool MemoryFileSystem::CreateRecordUnlessPresent(FileEntry* entry, bool asFile)
{
    MutexGuard guard(m_Lock);
    const std::string key = KeyForPath(entry->path);
    if (FindRecord(key) != nullptr)
        return false;
    FindOrCreateRecord(key, asFile);
    return true;
}

bool MemoryFileSystem::CreateFile(FileEntry* entry) { return CreateRecordUnlessPresent(entry, true); }

bool MemoryFileSystem::CreateDirectory(FileEntry* entry) { return CreateRecordUnlessPresent(entry, false); }

bool MemoryFileSystem::CreateFileWithData(const char* path, void* data, uint64_t size, bool takeOwnership)
{
    if (size > kMaxMemoryFileSize)
        return false;
    MutexGuard guard(m_Lock);
    // Asking for a record without data avoids making a block file that would be replaced at once.
    // Until the data is set below the new record looks like a folder, which the lock hides from
    // other threads.
    Record* record = FindOrCreateRecord(KeyForPath(path), false);
    // Files open on the old data keep reading it through their own references.
    if (record->data != nullptr)
        record->data->ReleaseReference();
    record->data = ORLEN_NEW(SingleBlockMemoryFileData, kMemFile)(kMemFile, data, size, takeOwnership);
    return true;
}

bool MemoryFileSystem::Delete(FileEntry* entry, bool recursive)
{
    const std::string key = KeyForPath(entry->path);
    if (key.empty())
        return false;
    MutexGuard guard(m_Lock);
    auto it = m_Records.find(key);
    if (it == m_Records.end())
        return false;
    // For a file, `recursive` plays no part and the open state is not checked.
    if (it->second->data != nullptr)
    {
        // An open MemoryFile keeps its own reference, so its reader goes on safely.
        FreeRecord(it);
        return true;
    }

    // Members sort right after "<key>/" and before any sibling such as "<key>x" or "<key>.y".
    const std::string memberPrefix = key + "/";
    // Searching from "<key>/" skips siblings that sort in between: in the order "a", "a.x", "a/b",
    // "a/c", "ab", deleting "a" starts at "a/b" and the run ends before "ab".
    auto first = m_Records.lower_bound(memberPrefix);
    auto last = first;
    while (last != m_Records.end() && last->first.compare(0, memberPrefix.size(), memberPrefix) == 0)
        ++last;
    // Decided before anything is freed, so a refused delete leaves the folder whole.
    if (first != last && !recursive)
        return false;
    // The iterator must step on before the call, because FreeRecord erases the element it is
    // given.
    while (first != last)
        FreeRecord(first++);
    // The folder's own key has no trailing "/", so it lies outside the run and is freed
    // separately.
    FreeRecord(m_Records.find(key));
    return true;
}

bool MemoryFileSystem::Move(FileEntry* from, FileEntry* to)
{
    const std::string sourceKey = KeyForPath(from->path);
    if (sourceKey.empty())
        return false;
    const std::string destinationKey = KeyForPath(to->path);
    MutexGuard guard(m_Lock);
    auto source = m_Records.find(sourceKey);
    // Only files move. A folder is refused, as its members' keys would all have to change too.
    if (source == m_Records.end() || source->second->data == nullptr)
        return false;

    Record* destination = FindRecord(destinationKey);
    if (destination != nullptr)
    {
        // A null data check also refuses the root as a destination. Moving a file onto itself must
        // stop here, or the release below would drop the very data being moved.
        if (destination->data == nullptr || destination->state == kRecordOpenForWriting || destination == source->second)
            return false;
        destination->data->ReleaseReference();
        destination->data = nullptr;
    }
    else
    {
        // Adding a record leaves the `source` iterator valid, so it can still be used below.
        destination = FindOrCreateRecord(destinationKey, false);
    }
    destination->data = source->second->data;
    // The record's reference passes to the destination without a change in the count. The source
    // must be cleared first, or FreeRecord would release a reference that is no longer its own.
    source->second->data = nullptr;
    FreeRecord(m_Records.find(sourceKey));
    return true;
}

bool MemoryFileSystem::Enumerate(FileEntry* entry, DirectoryListing& listing)
{
    // Decides the form of the listed paths: with "mem:", listing "mem:/a" gives "mem:/a/b", while
    // listing "a" gives "a/b". Either way the names come out lower-cased, as the keys are.
    const bool absolute = IsAbsolutePath(entry->path);
    std::string key = KeyForPath(entry->path);
    // KeyForPath drops one trailing "/", so this takes off a second: "a//" still finds "a".
    if (!key.empty() && key.back() == '/')
        key.pop_back();

    MutexGuard guard(m_Lock);
    if (!key.empty())
    {
        Record* folder = FindRecord(key);
        if (folder == nullptr || folder->data != nullptr)
            return false;
    }
    // The position where a member's own name begins. For the folder "a/b" it is 4: "a/b/c" has no
    // "/" from there on and is listed, while "a/b/c/d" has one and is skipped.
    const size_t memberStart = key.empty() ? 0 : key.size() + 1;
    for (auto it = key.empty() ? m_Records.begin() : m_Records.lower_bound(key + "/"); it != m_Records.end(); ++it)
    {
        if (!IsMemberKey(it->first, key))
        {
            // When listing the root, the one key that fails the test is the root's own, which
            // sorts first; stopping there would list nothing.
            if (key.empty())
                continue;
            // Members form one run in the key order, so the first key outside it ends the listing.
            break;
        }
        if (it->first.find('/', memberStart) != std::string::npos)
            continue; // deeper than a direct member
        const std::string listedPath = absolute ? m_Prefix + "/" + it->first : it->first;
        // A path over the limit is left out rather than cut short, and the listing still succeeds.
        if (listedPath.size() > kFilePathMaxLength)
            continue;
        DirectoryEntry& listed = listing.push_back_uninitialized();
        // The new element starts out uninitialized, so it is given default values before single
        // fields are set.
        listed = DirectoryEntry();
        CopyPathIntoEntryBuffer(listed.path, listedPath.c_str());
        listed.isDirectory = it->second->data == nullptr;
        listed.lastModified = it->second->lastModified;
    }
    return true;
}

bool MemoryFileSystem::Exists(FileEntry* entry)
{
    MutexGuard guard(m_Lock);
    // Folders count as well as files, and so does the root.
    return FindRecord(KeyForPath(entry->path)) != nullptr;
}
