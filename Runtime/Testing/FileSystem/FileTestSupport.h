#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <set>
#include "Runtime/Files/FileSystem/LocalFileSystemPosix.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

// Writes and reads whole files with plain POSIX calls, so tests do not check the file layer with itself.
void WriteFileDirectly(const std::string& path, const std::string& contents);
std::string ReadFileDirectly(const std::string& path);
bool PathExistsDirectly(const std::string& path);
std::string PatternBytes(size_t size, uint32_t seed = 1);

// Every test starts with a new file system whose current directory is its own temporary folder,
// and $HOME pointed into that folder so nothing can reach the user's real home.
class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    TemporaryFolder m_Folder;

private:
    std::string m_SavedHome;
    bool m_HadHome = false;
};

// A memory file system under "rec:/" that records the sizes asked of Read and the open attempts,
// and can be told to refuse opens or to lie about cross-device moves.
class RecordingFileSystem : public MemoryFileSystem
{
public:
    RecordingFileSystem() : MemoryFileSystem("rec:/") {}

    bool Open(FileEntry* entry, uint32_t mode, uint32_t flags) override;
    bool Read(FileEntry* entry, uint64_t size, void* buffer, uint64_t* readCount) override;
    bool Close(FileEntry* entry) override;
    bool Move(FileEntry* from, FileEntry* to) override;
    // Unlike the memory file system's own, copies contents so that moves by copy can succeed.
    bool CopyFileData(FileEntry* from, FileEntry* to) override;

    std::vector<uint64_t> readSizes;
    int openAttempts = 0;
    bool refuseOpens = false;
    bool reportMovesAsCrossDevice = false;
    bool failCloses = false; // closes still release the file, but answer false
};

// Real local files below `root`, mounted as a handler of its own, that refuses chosen operations.
class RefusingLocalFileSystem : public LocalFileSystemPosix
{
public:
    explicit RefusingLocalFileSystem(std::string root) : m_Root(std::move(root)) {}

    bool HandlesPath(const char* path) override { return std::string(path).rfind(m_Root, 0) == 0; }
    const char* GetName() const override { return "RefusingLocal"; }
    bool Open(FileEntry* entry, uint32_t mode, uint32_t flags) override;
    bool Delete(FileEntry* entry, bool recursive) override;
    bool Move(FileEntry* from, FileEntry* to) override;

    std::set<std::string> refuseDeletes;    // exact paths
    std::set<std::string> refuseWriteOpens; // exact paths
    std::set<std::string> refuseMovesFrom;  // exact paths

private:
    std::string m_Root;
};
