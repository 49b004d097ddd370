/*
 * Checks how a path finds the handler that serves it, and how path text is joined, cut and split
 * on the way. The tests mount handlers into the object returned by GetFileSystem(), then build a
 * FileEntry or ask FindHandler and identify the winner by its name. Mounts and the current
 * directory are state of that shared object, so the order of calls matters: entries are built
 * after the mounts they should see, and handlers living on a test's stack are unmounted at its
 * end. The later tests take the memory file system through mounting, writing, deleting and
 * listing.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/FileSystemHandler.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
// Claims every path that begins with its prefix.
class PrefixHandler : public FileSystemHandler
{
public:
    PrefixHandler(std::string prefix, const char* name) : m_Prefix(std::move(prefix)), m_Name(name) {}
    // Searching backwards from position 0 can match only at index 0, so this is a starts-with
    // test: "game:/a" matches "game:", while "x/game:" does not.
    bool HandlesPath(const char* path) override { return std::string(path).rfind(m_Prefix, 0) == 0; }
    bool IsAbsolutePath(const char* path) override { return HandlesPath(path); }
    const char* GetName() const override { return m_Name; }

private:
    std::string m_Prefix;
    // Only the pointer is kept, so the name must outlive the handler; the string literals used
    // here do.
    const char* m_Name;
};

class FileSystemRoutingTest : public FilesTest
{
};

TEST_F(FileSystemRoutingTest, UnclaimedPathGoesToLocalHandler)
{
    PrefixHandler game("game:", "Game");
    GetFileSystem().Mount(&game);
    FileEntry entry("some/file.txt");
    ASSERT_NE(entry.handler, nullptr);
    EXPECT_STREQ(entry.handler->GetName(), "Local");
    EXPECT_EQ(entry.accessor, static_cast<FileAccessorHandler*>(entry.handler));
    // Mount was given the address of a local object, so it is taken out again before that object
    // is destroyed.
    GetFileSystem().Unmount(&game);
}

TEST_F(FileSystemRoutingTest, LaterMountedHandlerWinsWhenBothClaim)
{
    PrefixHandler first("game:", "First");
    PrefixHandler second("game:", "Second");
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.Mount(&first);
    fileSystem.Mount(&second);
    // Both handlers claim "game:/a", so only the mount order decides. Once the second is gone the
    // first answers again, which shows it was shadowed and not replaced.
    EXPECT_STREQ(fileSystem.FindHandler("game:/a")->GetName(), "Second");
    fileSystem.Unmount(&second);
    EXPECT_STREQ(fileSystem.FindHandler("game:/a")->GetName(), "First");
    fileSystem.Unmount(&first);
}

TEST_F(FileSystemRoutingTest, UnmountRemovesEveryOccurrenceAndIgnoresNull)
{
    PrefixHandler game("game:", "Game");
    FileSystem& fileSystem = GetFileSystem();
    fileSystem.Mount(nullptr);
    fileSystem.Mount(&game);
    // One Unmount has to undo both mounts. If one were left, IsMounted would stay true and the
    // lookup would give "Game" instead of falling back to "Local".
    fileSystem.Mount(&game);
    fileSystem.Unmount(&game);
    EXPECT_FALSE(fileSystem.IsMounted(&game));
    EXPECT_STREQ(fileSystem.FindHandler("game:/a")->GetName(), "Local");
}

TEST_F(FileSystemRoutingTest, MemoryPrefixIsClaimedOnlyWhileMounted)
{
    FileSystem& fileSystem = GetFileSystem();
    EXPECT_STREQ(FileEntry("mem:/cache/a").handler->GetName(), "Local");
    // While no handler claims the prefix, "mem:/cache/a" is an ordinary relative name and is
    // joined to the current directory, here the test's folder. After the mount the same text
    // counts as absolute and comes back unchanged.
    EXPECT_EQ(fileSystem.ToAbsolutePath("mem:/cache/a"), m_Folder.Path() + "/mem:/cache/a");

    fileSystem.MountMemoryFileSystem();
    fileSystem.MountMemoryFileSystem(); // a second mount does not add it twice
    EXPECT_STREQ(FileEntry("mem:/cache/a").handler->GetName(), "Memory");
    EXPECT_EQ(fileSystem.ToAbsolutePath("mem:/cache/a"), "mem:/cache/a");
    EXPECT_TRUE(fileSystem.IsAbsolutePath("mem:/cache/a"));
    fileSystem.Unmount(fileSystem.GetMemoryFileSystem());
    EXPECT_STREQ(FileEntry("mem:/cache/a").handler->GetName(), "Local");
}

TEST_F(FileSystemRoutingTest, LocalNameContainingTheMemoryPrefixStaysLocal)
{
    // On Linux ":" is an ordinary name character; only a component that starts with the prefix
    // belongs to the memory file system.
    GetFileSystem().MountMemoryFileSystem();
    EXPECT_STREQ(FileEntry("/tmp/notes-mem:1.txt").handler->GetName(), "Local");
    // The prefix need not open the path: here "mem:" begins right after a slash. In the name above
    // it follows "notes-" inside a component, so it does not count.
    EXPECT_STREQ(FileEntry("/work/mem:/x").handler->GetName(), "Memory");
}

TEST_F(FileSystemRoutingTest, RelativePathsJoinTheCurrentDirectoryWithOneSlash)
{
    FileSystem& fileSystem = GetFileSystem();
    EXPECT_EQ(fileSystem.ToAbsolutePath("a/b"), m_Folder.Path() + "/a/b");
    // The same folder with a trailing slash must not produce "//a/b" when the path is joined.
    fileSystem.SetCurrentDirectory((m_Folder.Path() + "/").c_str());
    EXPECT_EQ(fileSystem.ToAbsolutePath("a/b"), m_Folder.Path() + "/a/b");
    EXPECT_EQ(fileSystem.ToAbsolutePath("/etc/x"), "/etc/x");
    // "~" stands for the home folder, which under this fixture is "home" inside the test's folder.
    EXPECT_EQ(fileSystem.ToAbsolutePath("~/notes"), m_Folder.Path() + "/home/notes");
}

TEST_F(FileSystemRoutingTest, SetCurrentDirectoryReturnsThePreviousValueAndCutsLongPaths)
{
    FileSystem& fileSystem = GetFileSystem();
    EXPECT_EQ(fileSystem.SetCurrentDirectory("/first"), m_Folder.Path());
    const std::string longPath(2000, 'c');
    EXPECT_EQ(fileSystem.SetCurrentDirectory(longPath.c_str()), "/first");
    // Of the 2000 characters the first 1039 are kept and 961 are dropped without an error, so a
    // caller can learn of the cut only by reading the value back.
    EXPECT_EQ(fileSystem.GetCurrentDirectory(), longPath.substr(0, 1039));
    ResetCurrentDirectory();
    EXPECT_EQ(fileSystem.GetCurrentDirectory(), "");
}

TEST_F(FileSystemRoutingTest, EntryStoresBackslashesAsSlashes)
{
    FileEntry entry("folder\\sub\\file.txt");
    EXPECT_STREQ(entry.path, "folder/sub/file.txt");
    EXPECT_STREQ(entry.GetLastPathComponent(), "file.txt");
}

TEST_F(FileSystemRoutingTest, LongPathIsCutToItsFirst1039Characters)
{
    const std::string longPath = "/" + std::string(1999, 'p');
    FileEntry entry(longPath.c_str());
    EXPECT_EQ(std::string(entry.path), longPath.substr(0, 1039));
    // Copying a path that already has the full length must neither lose its last character nor run
    // past it.
    FileEntry copy(entry);
    EXPECT_EQ(std::string(copy.path), longPath.substr(0, 1039));
}

TEST_F(FileSystemRoutingTest, LastPathComponentRules)
{
    FileSystemHandler* local = GetFileSystem().GetLocalHandler();
    struct Row { const char* path; const char* expected; };
    // These strings go straight to the handler, not through a FileEntry that would turn
    // backslashes into slashes, so the handler itself must split at both. The last separator of
    // either kind wins, and nothing after it gives an empty name.
    const Row rows[] = {
        {"bare", "bare"},
        {"a/b/c.txt", "c.txt"},
        {"a\\b\\c.txt", "c.txt"},
        {"a\\b/c", "c"},
        {"a/b/", ""},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(local->GetLastPathComponent(row.path), row.expected) << row.path;
}

TEST_F(FileSystemRoutingTest, CopiedEntryIsBoundAgainWithoutHandle)
{
    FileEntry entry(m_Folder.Join("x").c_str());
    // Any non-null address will do as a handle here, since the test only checks that the copy does
    // not take it over. It is cleared at the end so that the entry is not destroyed with a made-up
    // handle.
    entry.handle = &entry;
    entry.error = kFileErrorOther;
    FileEntry copy(entry);
    EXPECT_EQ(copy.handler, entry.handler);
    EXPECT_EQ(copy.handle, nullptr);
    EXPECT_EQ(copy.error, kFileErrorNone);
    entry.handle = nullptr;
}

TEST_F(FileSystemRoutingTest, UnboundEntryAnswersFalseAndZero)
{
    FileEntry entry;
    EXPECT_FALSE(entry.Exists());
    EXPECT_FALSE(entry.IsDirectory());
    EXPECT_FALSE(entry.DirectoryExists());
    EXPECT_FALSE(entry.IsLocked());
    EXPECT_FALSE(entry.CreateDirectory());
    EXPECT_FALSE(entry.SetFileFlags(1, 1));
    EXPECT_EQ(entry.GetSize(), 0u);
    EXPECT_FALSE(entry.Delete(true));
}

TEST_F(FileSystemRoutingTest, DeletingTheLastMemoryFileUnmountsTheMemoryFileSystem)
{
    FileSystem& fileSystem = GetFileSystem();
    MemoryFileSystem* memory = fileSystem.MountMemoryFileSystem();
    ASSERT_TRUE(WriteBytesToFile("a", 1, "mem:/one"));
    ASSERT_TRUE(WriteBytesToFile("b", 1, "mem:/two"));
    EXPECT_TRUE(fileSystem.Delete("mem:/one", false));
    EXPECT_TRUE(fileSystem.IsMounted(memory));
    // Two files were written, so the first delete leaves one and the mount stays. This delete
    // leaves none, and that takes the handler off the list.
    EXPECT_TRUE(fileSystem.Delete("mem:/two", false));
    EXPECT_FALSE(fileSystem.IsMounted(memory));
}

TEST_F(FileSystemRoutingTest, CreateDirectoryPathCreatesMissingFoldersAndAlwaysAnswersTrue)
{
    FileSystem& fileSystem = GetFileSystem();
    const std::string deep = m_Folder.Join("one/two/three");
    EXPECT_TRUE(fileSystem.CreateDirectoryPath(deep.c_str()));
    EXPECT_TRUE(DirectoryExists(deep.c_str()));

    WriteFileDirectly(m_Folder.Join("file"), "x");
    // "file" is a regular file, so nothing can be made below it, yet the answer is still true. A
    // caller who needs the folder has to check for it with DirectoryExists.
    EXPECT_TRUE(fileSystem.CreateDirectoryPath(m_Folder.Join("file/below/more").c_str()));
    EXPECT_FALSE(DirectoryExists(m_Folder.Join("file/below").c_str()));
}

TEST_F(FileSystemRoutingTest, EnumerateThroughTheFileSystemUsesTheClaimingHandler)
{
    GetFileSystem().MountMemoryFileSystem();
    ASSERT_TRUE(CreateDirectoryAtPath("mem:/dir"));
    ASSERT_TRUE(WriteBytesToFile("a", 1, "mem:/dir/a"));
    DirectoryListing listing(kMemFile);
    EXPECT_TRUE(GetFileSystem().Enumerate("mem:/dir", listing));
    ASSERT_EQ(listing.size(), 1u);
    // Listed paths are complete and keep the prefix, so they can be passed back to the file system
    // as they are.
    EXPECT_STREQ(listing[0].path, "mem:/dir/a");
}
}
