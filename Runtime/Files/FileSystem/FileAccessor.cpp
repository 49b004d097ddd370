/*
 * Forwards single-file operations to the accessor named by a private copy of the entry, and builds
 * recursive copy and move on top of them. Copy and MoveByCopy share CopyLeavingPartsOnFailure,
 * which calls Copy again for each item of a folder, and each does its own clean-up when that
 * fails. Move tries the handler's own move first and copies and deletes only when the two paths
 * cannot be joined that way.
 */
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileSystem/FilePathHelpers.h"
#include "Runtime/Files/FileSystem/FileSystemHandler.h"

FileAccessor::~FileAccessor()
{
    // Closing without a handle succeeds, so a failed or already closed open is harmless here.
    if (m_IsOpen && m_Entry.accessor != nullptr)
        m_Entry.accessor->Close(&m_Entry);
}

bool FileAccessor::Open(const FileEntry& entry, uint32_t mode, uint32_t flags)
{
    // The caller's entry is left untouched. A handle copied along with it would belong to another
    // open, so it is cleared before this one starts.
    m_Entry = entry;
    m_Entry.handle = nullptr;
    // Set before the attempt, so it records that Open was called and not that it succeeded; the
    // destructor therefore closes after a failed open as well.
    m_IsOpen = true;
    if (m_Entry.accessor == nullptr)
        return false;
    return m_Entry.accessor->Open(&m_Entry, mode, flags);
}

bool FileAccessor::Open(const char* path, uint32_t mode, uint32_t flags)
{
    FileEntry entry(path);
    return Open(entry, mode, flags);
}

bool FileAccessor::Close()
{
    if (!m_IsOpen)
        return true;
    return m_Entry.accessor != nullptr && m_Entry.accessor->Close(&m_Entry);
}

bool FileAccessor::Read(uint64_t size, void* buffer, uint64_t* readCount)
{
    return m_Entry.accessor != nullptr && m_Entry.accessor->Read(&m_Entry, size, buffer, readCount);
}

bool FileAccessor::Write(uint64_t size, const void* data, uint64_t* writtenCount)
{
    return m_Entry.accessor != nullptr && m_Entry.accessor->Write(&m_Entry, size, data, writtenCount);
}

bool FileAccessor::ReadAt(uint64_t position, uint64_t size, void* buffer, uint64_t* readCount)
{
    return m_Entry.accessor != nullptr && m_Entry.accessor->ReadAt(&m_Entry, position, size, buffer, readCount);
}

bool FileAccessor::WriteAt(uint64_t position, uint64_t size, const void* data, uint64_t* writtenCount)
{
    return m_Entry.accessor != nullptr && m_Entry.accessor->WriteAt(&m_Entry, position, size, data, writtenCount);
}

bool FileAccessor::Seek(int64_t offset, int origin)
{
    return m_Entry.accessor != nullptr && m_Entry.accessor->Seek(&m_Entry, offset, origin);
}

bool FileAccessor::LockExclusive()
{
    return m_Entry.accessor != nullptr && m_Entry.accessor->LockExclusive(&m_Entry);
}

uint64_t FileAccessor::Size()
{
    return m_Entry.accessor != nullptr ? m_Entry.accessor->Size(&m_Entry) : 0;
}

bool CopyFileContentsInBlocks(FileEntry* from, FileEntry* to)
{
    // Both accessors close in their destructors, which covers the early returns below.
    FileAccessor source;
    FileAccessor destination;
    if (!source.Open(*from, kFileOpenRead, 0))
        return false;
    if (!destination.Open(*to, kFileOpenWrite, 0))
        return false;
    const uint64_t size = source.Size();
    if (size == 0)
        return true;

    // A file smaller than the block size gets a buffer of just its own length. The return above
    // keeps this from being a zero-byte allocation.
    const uint64_t blockSize = std::min(size, kFileCopyBlockSize);
    void* block = ORLEN_MALLOC(kMemFile, blockSize);
    uint64_t total = 0;
    bool failed = false;
    while (total < size)
    {
        uint64_t readCount = 0;
        // Reading nothing before `size` bytes have been copied means the source ended early;
        // without this test the loop would never finish.
        if (!source.Read(blockSize, block, &readCount) || readCount == 0)
        {
            failed = true;
            break;
        }
        uint64_t writtenCount = 0;
        // Passes on the bytes actually read, since the last block is usually short: 10 bytes in
        // blocks of 4 go as 4, 4 and 2.
        if (!destination.Write(readCount, block, &writtenCount))
        {
            failed = true;
            break;
        }
        total += writtenCount;
    }
    ORLEN_FREE(kMemFile, block);
    if (failed)
        return false;
    // Closed explicitly because a close can still report a failure, and the destructor would
    // discard that result.
    return destination.Close();
}

// When both match, one handler call can take the two entries together; otherwise the data has to
// be carried across by reading and writing.
static bool SameHandlerAndAccessor(const FileEntry& a, const FileEntry& b)
{
    return a.handler == b.handler && a.accessor == b.accessor;
}

// The copy itself; on failure it leaves what it made for the caller to remove. `copied` receives the
// destination paths of the items copied into a folder.
static bool CopyLeavingPartsOnFailure(FileEntry& from, FileEntry& to, uint32_t flags, std::vector<std::string>& copied)
{
    if (from.handler == nullptr || to.handler == nullptr)
        return false;
    if ((flags & FileAccessor::kCopyDeleteDestinationFirst) != 0)
        to.handler->DeleteRecursive(&to);

    // A link is copied as a link: followed, a link to a folder that holds it would be copied into
    // itself until the path grew too long. Where the destination has no links the copy fails.
    if (from.handler->IsSymLink(&from))
        return SameHandlerAndAccessor(from, to) && from.handler->CopyLink(&from, &to);

    if (from.handler->IsDirectory(&from))
    {
        // Without the delete flag an existing folder is merged into: items of the same name are
        // replaced and the others stay.
        to.handler->CreateDirectory(&to);
        DirectoryListing items(kMemFile);
        from.handler->Enumerate(&from, items);
        const std::string destinationFolder = to.path;
        for (const DirectoryEntry& item : items)
        {
            FileEntry childFrom(item.path);
            const std::string childPath = destinationFolder + "/" + childFrom.GetLastPathComponent();
            FileEntry childTo(childPath.c_str());
            // A child that fails has already been cleaned up by its own Copy call, so `copied`
            // lists only finished items.
            if (!FileAccessor::Copy(childFrom, childTo, FileAccessor::kCopyDeleteDestinationFirst))
                return false;
            copied.push_back(childPath);
        }
        return true;
    }

    if (SameHandlerAndAccessor(from, to))
        return from.handler->CopyFileData(&from, &to);
    return CopyFileContentsInBlocks(&from, &to);
}

bool FileAccessor::Copy(FileEntry& from, FileEntry& to, uint32_t flags)
{
    if (from.handler == nullptr || to.handler == nullptr)
        return false;
    // Must be asked before copying, which creates the destination. With the delete flag the former
    // destination is lost anyway, so it counts as not having existed.
    const bool existed = (flags & kCopyDeleteDestinationFirst) == 0 && to.handler->Exists(&to);
    std::vector<std::string> copied;
    if (CopyLeavingPartsOnFailure(from, to, flags, copied))
        return true;
    // A failed copy removes what it made: the destination when it was not there before, else the
    // items it copied into the folder that was (each of those replaced what it found).
    if (!existed)
    {
        // The link test is there for a link whose target is missing, which an existence check that
        // follows links would not find.
        if (to.handler->Exists(&to) || to.handler->IsSymLink(&to))
            to.Delete(true);
        return false;
    }
    // Example: if a and b were copied into an existing folder and c fails, a and b are deleted
    // here, while the folder and its unrelated files remain.
    for (const std::string& made : copied)
    {
        FileEntry madeEntry(made.c_str());
        madeEntry.Delete(true);
    }
    return false;
}

bool FileAccessor::Move(FileEntry& from, FileEntry& to, uint32_t flags)
{
    if (from.handler == nullptr || to.handler == nullptr)
        return false;

    if (SameHandlerAndAccessor(from, to))
    {
        // Only a cross-device failure goes on to the copy below; any other error ends the move.
        if (from.handler->Move(&from, &to))
            return true;
        if (from.error != kFileErrorCrossDevice)
            return false;
    }
    else
    {
        from.error = kFileErrorCrossDevice;
    }

    // Only a replacing move keeps the former destination aside until the new data is in place.
    FileEntry backup;
    // Both low bits are compared together, so the backup is made for exactly this mode and only
    // when there is something to keep.
    const bool needsBackup = (flags & 3) == kMoveReplaceWithBackup && to.handler->Exists(&to);
    if (needsBackup)
    {
        backup.Set(AppendPathNameExtension(to.path, "bak").c_str());
        // The backup has to go aside and come back through the handler's move, so it must resolve
        // to the same handler and accessor. Nothing has been changed yet if this fails.
        if (!SameHandlerAndAccessor(backup, to))
        {
            to.error = kFileErrorCrossDevice;
            return false;
        }
        if (!to.handler->Move(&to, &backup))
            return false;
        backup.handler->SetFileFlags(&backup, 11, 3);
    }

    if (MoveByCopy(from, to, flags))
    {
        // The new data is already in place, so a backup that cannot be deleted is logged and the
        // move still succeeds.
        if (needsBackup && !backup.Delete(true))
            ErrorString(Format("Unable to delete backup after file move operation from '%s' to '%s'.", from.path, to.path));
        return true;
    }

    if (needsBackup)
    {
        bool restored = false;
        if (SameHandlerAndAccessor(backup, to))
            restored = backup.handler->Move(&backup, &to);
        else
            backup.error = kFileErrorCrossDevice;
        // The former destination still exists under the backup's name, so the message gives that
        // path for a recovery by hand.
        if (!restored)
            ErrorString(Format("Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'",
                               from.path, to.path, backup.path));
    }
    return false;
}

static void LogCleanupFailure(const FileEntry& from, const FileEntry& to)
{
    ErrorString(Format("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.", from.path, to.path));
}

// Copies first and removes the source only once the copy is complete. The way the source is
// removed decides how a failure there can be undone.
bool FileAccessor::MoveByCopy(FileEntry& from, FileEntry& to, uint32_t flags)
{
    std::vector<std::string> copied;
    if (!CopyLeavingPartsOnFailure(from, to, flags, copied))
    {
        // The clean-up removes the destination as a whole, so the list in `copied` is not needed
        // here.
        if (!to.Delete(true))
            LogCleanupFailure(from, to);
        return false;
    }

    if (from.handler != nullptr && from.handler->IsDirectory(&from))
    {
        // The source folder is moved to a temporary name before deletion, so a deletion that stops
        // halfway never leaves a partial tree under the original path.
        FileEntry temporary(AppendPathNameExtension(from.path, "tmp").c_str());
        bool movedAside = false;
        if (!SameHandlerAndAccessor(temporary, from))
            from.error = kFileErrorCrossDevice;
        else
            movedAside = from.handler->Move(&from, &temporary);

        if (movedAside)
        {
            if (temporary.Delete(true))
                return true;
            // The old tree could not be removed: put the data back where the caller expects it.
            FileEntry restoredSource(from);
            // The temporary tree may be partly deleted, so the complete copy at the destination is
            // the source for restoring. It is kept even if this fails, which is why the message
            // names the destination as the backup.
            if (!Copy(to, restoredSource, 0))
                ErrorString(Format("Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'",
                                   from.path, to.path, to.path));
            return false;
        }

        // The folder could not be moved aside and so is still whole; deleting the copy undoes the
        // move.
        if (!to.Delete(true))
            LogCleanupFailure(from, to);
        return false;
    }

    if (from.Delete(false))
        return true;
    // The source could not be deleted, so the copy goes instead. The result is false either way;
    // only a failed clean-up is logged.
    if (to.Delete(false))
        return false;
    LogCleanupFailure(from, to);
    return false;
}
