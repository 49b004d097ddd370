/*
 * Keeps one global FileSystem and picks a handler for each path by walking the mounted list from
 * its newest end, falling back to the local handler. Path operations such as Enumerate and Delete
 * build a FileEntry, whose constructor comes back to FindHandler through GetFileSystem, so they
 * use the global instance's mounted list. The current directory lives outside the instance and
 * survives its destruction.
 */
#include "Runtime/Files/FileSystem/FileSystem.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/LocalFileSystemiPhone.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"

namespace
{
FileSystem* g_FileSystem = nullptr;
char g_CurrentDirectory[kFilePathCapacity] = {};
}

// The memory file system is created here but not mounted; it claims no paths until
// MountMemoryFileSystem lists it.
FileSystem::FileSystem()
    : m_LocalHandler(ORLEN_NEW(LocalFileSystemiPhone, kMemFile)())
    , m_MemoryFileSystem(ORLEN_NEW(MemoryFileSystem, kMemFile)("mem:/"))
{
}

FileSystem::~FileSystem()
{
    ORLEN_DELETE(m_MemoryFileSystem, kMemFile);
    ORLEN_DELETE(m_LocalHandler, kMemFile);
}

void FileSystem::Mount(FileSystemHandler* handler)
{
    if (handler != nullptr)
        m_MountedHandlers.push_back(handler);
}

void FileSystem::Unmount(FileSystemHandler* handler)
{
    m_MountedHandlers.erase(std::remove(m_MountedHandlers.begin(), m_MountedHandlers.end(), handler),
                            m_MountedHandlers.end());
}

bool FileSystem::IsMounted(const FileSystemHandler* handler) const
{
    return std::find(m_MountedHandlers.begin(), m_MountedHandlers.end(), handler) != m_MountedHandlers.end();
}

MemoryFileSystem* FileSystem::MountMemoryFileSystem()
{
    // Mount does not look for duplicates, so this check keeps repeated calls from growing the
    // list.
    if (!IsMounted(m_MemoryFileSystem))
        Mount(m_MemoryFileSystem);
    return m_MemoryFileSystem;
}

FileSystemHandler* FileSystem::FindHandler(const char* path)
{
    // Walking backwards lets a later mount override an earlier one that claims the same path.
    for (auto it = m_MountedHandlers.rbegin(); it != m_MountedHandlers.rend(); ++it)
        if ((*it)->HandlesPath(path))
            return *it;
    return m_LocalHandler;
}

std::string FileSystem::ToAbsolutePath(const char* path)
{
    // A path that any mounted handler regards as absolute is returned unchanged, so the local
    // handler does not put its own base in front of it.
    for (auto it = m_MountedHandlers.rbegin(); it != m_MountedHandlers.rend(); ++it)
        if ((*it)->IsAbsolutePath(path))
            return path;
    return m_LocalHandler->ToAbsolutePath(path);
}

bool FileSystem::IsAbsolutePath(const char* path)
{
    for (auto it = m_MountedHandlers.rbegin(); it != m_MountedHandlers.rend(); ++it)
        if ((*it)->IsAbsolutePath(path))
            return true;
    return m_LocalHandler->IsAbsolutePath(path);
}

bool FileSystem::Enumerate(const char* path, DirectoryListing& listing)
{
    FileEntry entry(path);
    return entry.handler != nullptr && entry.handler->Enumerate(&entry, listing);
}

bool FileSystem::Delete(const char* path, bool recursive)
{
    FileEntry entry(path);
    return entry.Delete(recursive);
}

// Splits the path at "/" and drops empty pieces: "/a//b" gives "a" and "b". If creating the whole
// absolute path at once fails, "/" is put in front and the loop tries "/", "/a" and "/a/b" in
// turn.
bool FileSystem::CreateDirectoryPath(const char* path)
{
    std::vector<std::string> components;
    const std::string whole = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= whole.size())
    {
        size_t slash = whole.find('/', start);
        if (slash == std::string::npos)
            slash = whole.size();
        if (slash > start)
            components.push_back(whole.substr(start, slash - start));
        // When no slash is left, slash equals the size, so start moves past it and ends the loop.
        start = slash + 1;
    }

    if (IsAbsolutePath(whole.c_str()))
    {
        FileEntry entry(whole.c_str());
        if (entry.CreateDirectory())
            return true;
        components.insert(components.begin(), "/");
    }

    std::string built;
    for (const std::string& component : components)
    {
        // The leading "/" component already ends in a separator; adding another would give "//a".
        if (!built.empty() && built.back() != '/')
            built += '/';
        built += component;
        FileEntry entry(built.c_str());
        entry.CreateDirectory(); // an existing folder is fine; the result is not the answer
    }
    return true;
}

std::string FileSystem::GetCurrentDirectory() const
{
    return g_CurrentDirectory;
}

std::string FileSystem::SetCurrentDirectory(const char* path)
{
    // Copied before the buffer is overwritten, so a caller can pass it back later to restore the
    // old directory.
    std::string previous = g_CurrentDirectory;
    CopyPathIntoEntryBuffer(g_CurrentDirectory, path);
    return previous;
}

std::string FileSystem::GetApplicationContentsPath()
{
    return m_LocalHandler->GetApplicationContentsPath();
}

std::string FileSystem::GetLastErrorString()
{
    return m_LocalHandler->GetLastErrorString();
}

void CreateFileSystem()
{
    // The pointer is set only after the constructor returns. Code run by that constructor must not
    // call GetFileSystem, which would start a second construction.
    if (g_FileSystem == nullptr)
        g_FileSystem = ORLEN_NEW(FileSystem, kMemFile)();
}

void DestroyFileSystem()
{
    ORLEN_DELETE(g_FileSystem, kMemFile);
    // From here FileSystemExists answers false, and a later GetFileSystem builds a fresh instance
    // with an empty mounted list.
    g_FileSystem = nullptr;
}

FileSystem& GetFileSystem()
{
    if (g_FileSystem == nullptr)
        CreateFileSystem();
    return *g_FileSystem;
}

bool FileSystemExists()
{
    return g_FileSystem != nullptr;
}

void SetCurrentDirectory(const char* path)
{
    CopyPathIntoEntryBuffer(g_CurrentDirectory, path);
}

void ResetCurrentDirectory()
{
    g_CurrentDirectory[0] = '\0';
}
