/*
 * These helpers let tests check the file layer from outside it and make it fail on demand. The
 * free functions touch the disk without that layer, the fixture rebuilds the file systems and
 * redirects the folders around each test, and the two file system classes override single
 * operations. Each override first notes the call or checks a flag or a set of paths, then either
 * answers with a failure or hands over to real work.
 */
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Shell/AppPaths.h"
#include "Runtime/Files/FileSystem/AssetBundleFileSystem.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileSystem.h"

void WriteFileDirectly(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::string ReadFileDirectly(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool PathExistsDirectly(const std::string& path)
{
    // A symbolic link is looked at itself rather than followed, so a link whose target is gone
    // still counts as existing.
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string PatternBytes(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    // The same size and seed give the same bytes, and a shorter result is a prefix of a longer
    // one. Unsigned arithmetic wraps by definition. Seed 0 starts at state 1, steps to 1015568748,
    // and its top byte makes the first byte 60.
    uint32_t state = seed * 2654435761u + 1;
    for (char& byte : bytes)
    {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the lowest byte of such a generator repeats within 256
        // steps.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

void FilesTest::SetUp()
{
    DestroyAssetBundleFileSystem();
    DestroyFileSystem();
    CreateFileSystem();
    SetCurrentDirectory(m_Folder.Path().c_str());
    // The old value must be saved before the next call replaces it; the flag tells an unset
    // variable from an empty one.
    if (const char* home = std::getenv("HOME"))
    {
        m_HadHome = true;
        m_SavedHome = home;
    }
    setenv("HOME", m_Folder.Join("home").c_str(), 1);
    plat::SetAppPathsOverride(m_Folder.Join("App").c_str(), m_Folder.Join("Library").c_str(), m_Folder.Join("Caches").c_str());
}

void FilesTest::TearDown()
{
    DestroyAssetBundleFileSystem();
    DestroyFileSystem();
    ResetCurrentDirectory();
    plat::ResetAppPaths();
    if (m_HadHome)
        setenv("HOME", m_SavedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

bool RecordingFileSystem::Open(FileEntry* entry, uint32_t mode, uint32_t flags)
{
    // Counted before the refusal, so refused attempts are included.
    ++openAttempts;
    if (refuseOpens)
    {
        entry->error = kFileErrorOther;
        return false;
    }
    return MemoryFileSystem::Open(entry, mode, flags);
}

bool RecordingFileSystem::Read(FileEntry* entry, uint64_t size, void* buffer, uint64_t* readCount)
{
    readSizes.push_back(size);
    return MemoryFileSystem::Read(entry, size, buffer, readCount);
}

bool RecordingFileSystem::Close(FileEntry* entry)
{
    // Read before the base class closes the entry. Closing an entry that has no handle is not
    // turned into a failure.
    const bool hadHandle = entry->handle != nullptr;
    const bool closed = MemoryFileSystem::Close(entry);
    return (failCloses && hadHandle) ? false : closed;
}

bool RecordingFileSystem::Move(FileEntry* from, FileEntry* to)
{
    if (reportMovesAsCrossDevice)
    {
        from->error = kFileErrorCrossDevice;
        return false;
    }
    return MemoryFileSystem::Move(from, to);
}

bool RecordingFileSystem::CopyFileData(FileEntry* from, FileEntry* to)
{
    return CopyFileContentsInBlocks(from, to);
}

bool RefusingLocalFileSystem::Open(FileEntry* entry, uint32_t mode, uint32_t flags)
{
    // Listed paths can still be opened for reading.
    if (mode != kFileOpenRead && refuseWriteOpens.count(entry->path) != 0)
    {
        entry->error = kFileErrorAccessDenied;
        return false;
    }
    return LocalFileSystemPosix::Open(entry, mode, flags);
}

bool RefusingLocalFileSystem::Delete(FileEntry* entry, bool recursive)
{
    if (refuseDeletes.count(entry->path) != 0)
        return false;
    return LocalFileSystemPosix::Delete(entry, recursive);
}

bool RefusingLocalFileSystem::Move(FileEntry* from, FileEntry* to)
{
    if (refuseMovesFrom.count(from->path) != 0)
    {
        from->error = kFileErrorAccessDenied;
        return false;
    }
    return LocalFileSystemPosix::Move(from, to);
}
