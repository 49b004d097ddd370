/*
 * Binds a path to the handler that claims it, then forwards file operations to that handler. Set
 * and the copy operations store the path first and bind last, because a handler may rewrite the
 * stored path while binding. Assignment and destruction announce the end of a binding through
 * UnbindEntry; an open handle is neither copied nor closed here.
 */
#include "Runtime/Files/FileSystem/FileEntry.h"
#include <cstring>
#include "Runtime/Files/FileSystem/FilePathHelpers.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/FileSystemHandler.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"

void CopyPathIntoEntryBuffer(char (&destination)[kFilePathCapacity], const char* source)
{
    if (source == nullptr)
        source = "";
    const size_t length = strnlen(source, kFilePathMaxLength);
    // The length is at most 1039, so the NUL lands inside the 1040-character buffer. memcpy
    // requires that source does not overlap destination.
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

FileEntry::FileEntry()
{
    Clear();
}

FileEntry::FileEntry(const char* newPath)
{
    Clear();
    Set(newPath);
}

FileEntry::FileEntry(const FileEntry& other)
{
    Clear();
    CopyBindingFrom(other);
}

FileEntry& FileEntry::operator=(const FileEntry& other)
{
    // Without this test, assigning an entry to itself would clear the path before copying it.
    if (this != &other)
    {
        // Must come before Clear, which drops the handler pointer needed for this call.
        if (handler != nullptr)
            handler->UnbindEntry(this);
        Clear();
        CopyBindingFrom(other);
    }
    return *this;
}

FileEntry::~FileEntry()
{
    if (handler != nullptr)
        handler->UnbindEntry(this);
}

void FileEntry::Clear()
{
    path[0] = '\0';
    handler = nullptr;
    accessor = nullptr;
    handle = nullptr;
    error = kFileErrorNone;
}

void FileEntry::CopyBindingFrom(const FileEntry& other)
{
    CopyPathIntoEntryBuffer(path, other.path);
    handler = other.handler;
    accessor = other.accessor;
    handle = nullptr;
    error = kFileErrorNone;
    if (handler != nullptr)
        handler->BindEntry(this);
}

void FileEntry::Set(const char* newPath)
{
    // newPath must not point into this entry's own path, which is emptied here before it is read.
    Clear();
    CopyPathIntoEntryBuffer(path, newPath);
    // Done before the handler lookup, so handlers are asked about "a/b" even when the caller wrote
    // "a\b".
    for (char* c = path; *c != '\0'; ++c)
        if (*c == '\\')
            *c = '/';
    if (FileSystemHandler* claimer = GetFileSystem().FindHandler(path))
        claimer->BindEntry(this);
}

bool FileEntry::Exists()
{
    return handler != nullptr && handler->Exists(this);
}

bool FileEntry::IsDirectory()
{
    return handler != nullptr && handler->IsDirectory(this);
}

bool FileEntry::DirectoryExists()
{
    return handler != nullptr && handler->IsDirectory(this) && handler->Exists(this);
}

bool FileEntry::IsLocked()
{
    return handler != nullptr && handler->IsLocked(this);
}

bool FileEntry::CreateDirectory()
{
    return handler != nullptr && handler->CreateDirectory(this);
}

bool FileEntry::SetFileFlags(uint32_t mask, uint32_t flags)
{
    return handler != nullptr && handler->SetFileFlags(this, mask, flags);
}

uint64_t FileEntry::GetSize()
{
    return accessor != nullptr ? accessor->Size(this) : 0;
}

bool FileEntry::Delete(bool recursive)
{
    if (handler == nullptr)
        return false;
    const bool deleted = handler->Delete(this, recursive);
    // The memory file system stays mounted only while it holds something besides its root.
    if (FileSystemExists())
    {
        FileSystem& fileSystem = GetFileSystem();
        MemoryFileSystem* memory = fileSystem.GetMemoryFileSystem();
        // Unmounting only takes the handler off the list. The FileSystem still owns the object, so
        // this entry's handler pointer stays valid and a later MountMemoryFileSystem can list it
        // again.
        if (handler == memory && memory->HoldsOnlyRoot())
            fileSystem.Unmount(memory);
    }
    return deleted;
}

const char* FileEntry::GetLastPathComponent() const
{
    return filepath::LastPathComponentOf(path);
}

// Handler defaults that need FileEntry.
void FileSystemHandler::BindEntry(FileEntry* entry)
{
    entry->handler = this;
    entry->accessor = this;
}

const char* FileSystemHandler::GetLastPathComponent(const char* path)
{
    return filepath::LastPathComponentOf(path);
}

bool FileSystemHandler::DeleteRecursive(FileEntry* entry)
{
    Delete(entry, true);
    return true;
}
