/*
 * Runs the local handler against real files, folders, links and locks in the test's own folder,
 * and compares its answers with what is on disk. A test usually prepares the disk with direct
 * calls, builds a FileEntry for the path and passes it to the handler, which leaves the open
 * handle and the last error in that entry. Open therefore comes before Read, Write, Seek and Tell,
 * and Close ends the sequence, while calls such as Truncate, Delete and Enumerate work from the
 * path alone. The user folder tests use their own LocalFileSystemPosix object and depend on HOME
 * and on an application path that is static to the class.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Platform/Shell/ExtendedAttributes.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/LocalFileSystemPosix.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class LocalFileSystemTest : public FilesTest
{
protected:
    // Calling the handler directly leaves routing out of these tests; the entry serves only as the
    // carrier of path, handle and error.
    LocalFileSystemHandler* Local() { return GetFileSystem().GetLocalHandler(); }
};

TEST_F(LocalFileSystemTest, OpenModes)
{
    const std::string path = m_Folder.Join("file.bin");
    {
        FileEntry entry(path.c_str());
        // Reading does not create a missing file, and the failed open leaves no handle to close.
        EXPECT_FALSE(Local()->Open(&entry, kFileOpenRead, 0));
        EXPECT_EQ(entry.error, kFileErrorNotFound);
        EXPECT_EQ(entry.handle, nullptr);
    }
    {
        FileEntry entry(path.c_str());
        ASSERT_TRUE(Local()->Open(&entry, kFileOpenReadWrite, 0)); // created when missing
        EXPECT_EQ(entry.error, kFileErrorNone);
        uint64_t written = 0;
        EXPECT_TRUE(Local()->Write(&entry, 5, "hello", &written));
        EXPECT_EQ(written, 5u);
        EXPECT_TRUE(Local()->Close(&entry));
        EXPECT_EQ(entry.handle, nullptr);
        EXPECT_TRUE(Local()->Close(&entry)); // no handle: succeeds
    }
    {
        FileEntry entry(path.c_str());
        ASSERT_TRUE(Local()->Open(&entry, kFileOpenAppend, 0));
        // The position is already at the end before anything is written: "hello" gives 5, and the
        // next three bytes make "helloabc".
        EXPECT_EQ(Local()->Tell(&entry), 5u);
        uint64_t written = 0;
        EXPECT_TRUE(Local()->Write(&entry, 3, "abc", &written));
        // Closed before the file is read by other means, so that no written byte can still be
        // waiting in a buffer.
        Local()->Close(&entry);
        EXPECT_EQ(ReadFileDirectly(path), "helloabc");
    }
    {
        FileEntry entry(path.c_str());
        ASSERT_TRUE(Local()->Open(&entry, kFileOpenWrite, 0)); // truncates
        Local()->Close(&entry);
        EXPECT_EQ(ReadFileDirectly(path), "");
    }
    {
        FileEntry entry(path.c_str());
        // The file exists by now, so the mode alone is the reason for the refusal.
        EXPECT_FALSE(Local()->Open(&entry, 7, 0));
        EXPECT_EQ(entry.handle, nullptr);
    }
}

TEST_F(LocalFileSystemTest, SystemErrorsMapToFileErrors)
{
    struct Row { int systemError; int32_t expected; };
    // EPERM and EACCES share one result, and codes without a file error of their own, such as
    // EISDIR and ENOSPC, end up as kFileErrorOther.
    const Row rows[] = {
        {0, kFileErrorNone}, {EPERM, kFileErrorAccessDenied}, {EACCES, kFileErrorAccessDenied},
        {ENOENT, kFileErrorNotFound}, {EXDEV, kFileErrorCrossDevice}, {EISDIR, kFileErrorOther}, {ENOSPC, kFileErrorOther},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FileErrorFromSystemError(row.systemError), row.expected) << row.systemError;
}

// Root reads every file, so the open runs in a child process that is, or becomes, an ordinary
// user ("nobody" when the tests run as root). The child enters the folder through a handle opened
// before it drops its rights and names the files relative to it, so the folders above (TMPDIR may
// be its user's alone) do not matter; the readable neighbour shows that only the file's own mode
// refuses it.
TEST_F(LocalFileSystemTest, OpeningAnUnreadableFileIsAccessDenied)
{
    constexpr uid_t kNobody = 65534;
    WriteFileDirectly(m_Folder.Join("secret"), "x");
    WriteFileDirectly(m_Folder.Join("readable"), "y");
    // Mode 0 denies reading even to the file's owner, so the test also holds when it is not run as
    // root and the child keeps its user.
    ASSERT_EQ(chmod(m_Folder.Join("secret").c_str(), 0), 0);
    ASSERT_EQ(chmod(m_Folder.Join("readable").c_str(), 0644), 0);
    ASSERT_EQ(chmod(m_Folder.Path().c_str(), 0755), 0);
    const int folder = open(m_Folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0) << m_Folder.Path();

    // The groups and the group id are given up before the user id, because after setuid the
    // process no longer has the right to change them. The exit code tells the outcomes apart: 0 is
    // the expected refusal, 1 a wrong result, 2 a failed change of user, 3 a neighbour that did
    // not open and 4 a folder that could not be entered.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            {
                std::fprintf(stderr, "could not become nobody\n");
                // _Exit ends the child without running exit handlers, so it does not clean up
                // anything that still belongs to the parent's run.
                std::_Exit(2);
            }
            if (fchdir(folder) != 0)
            {
                std::fprintf(stderr, "could not enter the test's folder\n");
                std::_Exit(4);
            }
            FileEntry readable("readable");
            if (!Local()->Open(&readable, kFileOpenRead, 0))
            {
                std::fprintf(stderr, "the readable file did not open: error %d\n", static_cast<int>(readable.error));
                std::_Exit(3);
            }
            Local()->Close(&readable);
            FileEntry entry("secret");
            const bool opened = Local()->Open(&entry, kFileOpenRead, 0);
            std::fprintf(stderr, "opened %d, error %d\n", opened ? 1 : 0, static_cast<int>(entry.error));
            std::_Exit(!opened && entry.error == kFileErrorAccessDenied ? 0 : 1);
        },
        testing::ExitedWithCode(0), "opened 0");
    close(folder);
}

TEST_F(LocalFileSystemTest, ReadAtTheEndAndReadAtPastTheEnd)
{
    const std::string path = m_Folder.Join("data");
    WriteFileDirectly(path, "0123456789");
    FileEntry entry(path.c_str());
    ASSERT_TRUE(Local()->Open(&entry, kFileOpenRead, 0));
    char buffer[16] = {};
    // Starts at a value no read here can return, so a count left unwritten would be noticed.
    uint64_t count = 99;
    // Sixteen bytes are asked for at offset 6 of a 10-byte file, so 10 - 6 = 4 arrive; a short
    // read still succeeds. It also leaves the position at the end, which the Read below depends
    // on.
    EXPECT_TRUE(Local()->ReadAt(&entry, 6, 16, buffer, &count));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");

    // At the end: Read says false with no error; ReadAt past the end says true with no bytes.
    EXPECT_FALSE(Local()->Read(&entry, 4, buffer, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(entry.error, kFileErrorNone);
    EXPECT_TRUE(Local()->ReadAt(&entry, 100, 4, buffer, &count));
    EXPECT_EQ(count, 0u);
    Local()->Close(&entry);
}

TEST_F(LocalFileSystemTest, ReadAtAnUnreachablePositionFailsInsteadOfReadingElsewhere)
{
    const std::string path = m_Folder.Join("data");
    WriteFileDirectly(path, "0123456789");
    FileEntry entry(path.c_str());
    ASSERT_TRUE(Local()->Open(&entry, kFileOpenRead, 0));
    char buffer[4] = {};
    uint64_t count = 0;
    // Leaves the position at 4. If the next call ignored its failed seek and read on from there,
    // it would return "4567" and a count of 4.
    ASSERT_TRUE(Local()->ReadAt(&entry, 2, 2, buffer, &count));
    // UINT64_MAX - 1 becomes -2 as a signed 64-bit offset, and adding the 4 bytes in unsigned
    // arithmetic wraps round to 2. The call must fail with an error, unlike a read at 100, which
    // is merely past the end.
    EXPECT_FALSE(Local()->ReadAt(&entry, UINT64_MAX - 1, 4, buffer, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(entry.error, kFileErrorOther);
    Local()->Close(&entry);
}

TEST_F(LocalFileSystemTest, SeekOriginsTellAndSize)
{
    const std::string path = m_Folder.Join("data");
    WriteFileDirectly(path, "0123456789");
    FileEntry entry(path.c_str());
    ASSERT_TRUE(Local()->Open(&entry, kFileOpenRead, 0));
    // The position goes to 4, then 4 + 2 = 6, then 10 - 3 = 7. A target before the start of the
    // file, such as -20, is refused.
    EXPECT_TRUE(Local()->Seek(&entry, 4, kFileSeekBegin));
    EXPECT_EQ(Local()->Tell(&entry), 4u);
    EXPECT_TRUE(Local()->Seek(&entry, 2, kFileSeekCurrent));
    EXPECT_EQ(Local()->Tell(&entry), 6u);
    EXPECT_TRUE(Local()->Seek(&entry, -3, kFileSeekEnd));
    EXPECT_EQ(Local()->Tell(&entry), 7u);
    EXPECT_FALSE(Local()->Seek(&entry, -20, kFileSeekBegin));
    EXPECT_EQ(Local()->Size(&entry), 10u);
    Local()->Close(&entry);
    FileEntry missing(m_Folder.Join("missing").c_str());
    // This entry was never opened and its file does not exist: size and position are 0, and
    // seeking fails for want of a handle.
    EXPECT_EQ(Local()->Size(&missing), 0u);
    EXPECT_FALSE(Local()->Seek(&missing, 0, kFileSeekBegin));
    EXPECT_EQ(Local()->Tell(&missing), 0u);
}

TEST_F(LocalFileSystemTest, TruncateSetsTheLength)
{
    const std::string path = m_Folder.Join("data");
    WriteFileDirectly(path, "0123456789");
    FileEntry entry(path.c_str());
    // The entry is not open here; Truncate works from its path.
    EXPECT_TRUE(Local()->Truncate(&entry, 3));
    EXPECT_EQ(ReadFileDirectly(path), "012");
}

TEST_F(LocalFileSystemTest, ParentPaths)
{
    struct Row { const char* path; bool hasParent; const char* parent; };
    // A trailing separator is dropped before the last component is cut off, so "/a/b/" gives "/a"
    // and not "/a/b". "/top" does have a parent, but it is the empty string and not "/". A name
    // without any separator has none.
    const Row rows[] = {
        {"/a/b/", true, "/a"},
        {"/a/b/c", true, "/a/b"},
        {"/top", true, ""},
        {"a\\b\\", true, "a"},
        {"bare", false, ""},
    };
    for (const Row& row : rows)
    {
        // Filled beforehand so that the empty parent of "/top" must really have been written. When
        // the answer is false the content is not checked, so callers should not rely on it.
        std::string parent = "unchanged";
        EXPECT_EQ(Local()->GetParentPath(row.path, parent), row.hasParent) << row.path;
        if (row.hasParent)
        {
            EXPECT_EQ(parent, row.parent) << row.path;
        }
    }
}

TEST_F(LocalFileSystemTest, EnumerateListsItemsWithoutDotEntries)
{
    const std::string folder = m_Folder.Join("list");
    mkdir(folder.c_str(), 0755);
    WriteFileDirectly(folder + "/a.txt", "a");
    WriteFileDirectly(folder + "/.hidden", "h");
    mkdir((folder + "/sub").c_str(), 0755);
    // A link to a folder is expected to be reported as both: the directory flag follows the link,
    // the link flag describes the link itself.
    symlink((folder + "/sub").c_str(), (folder + "/link").c_str());

    // With or without a trailing slash, the listed paths must come out the same, with a single
    // slash before the name.
    for (const std::string& listed : {folder, folder + "/"})
    {
        FileEntry entry(listed.c_str());
        DirectoryListing items(kMemFile);
        ASSERT_TRUE(Local()->Enumerate(&entry, items));
        // The four are a.txt, .hidden, sub and link; "." and ".." would make it six.
        ASSERT_EQ(items.size(), 4u);
        std::vector<std::string> names;
        for (const DirectoryEntry& item : items)
        {
            const std::string path = item.path;
            names.push_back(path);
            const std::string name = path.substr(folder.size() + 1);
            EXPECT_EQ(path, folder + "/" + name);
            EXPECT_EQ(item.isHidden, name == ".hidden") << name;
            EXPECT_EQ(item.isDirectory, name == "sub" || name == "link") << name;
            EXPECT_EQ(item.isSymLink, name == "link") << name;
            EXPECT_NE(item.lastModified.secondsLow, 0u) << name;
        }
        // The system returns directory entries in no particular order, so they are sorted before
        // the comparison; "." sorts ahead of the letters.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{folder + "/.hidden", folder + "/a.txt", folder + "/link", folder + "/sub"}));
    }
    FileEntry missing(m_Folder.Join("none").c_str());
    DirectoryListing items(kMemFile);
    EXPECT_FALSE(Local()->Enumerate(&missing, items));
}

TEST_F(LocalFileSystemTest, DeletingALinkToAFolderRemovesOnlyTheLink)
{
    const std::string target = m_Folder.Join("target");
    mkdir(target.c_str(), 0755);
    WriteFileDirectly(target + "/keep.txt", "keep");
    const std::string link = m_Folder.Join("link");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    FileEntry entry(link.c_str());
    EXPECT_TRUE(Local()->IsSymLink(&entry));
    // Even with the recursive flag the link itself is removed. Following it would empty the target
    // folder and take keep.txt with it.
    EXPECT_TRUE(entry.Delete(true));
    EXPECT_FALSE(PathExistsDirectly(link));
    EXPECT_EQ(ReadFileDirectly(target + "/keep.txt"), "keep");
}

TEST_F(LocalFileSystemTest, RecursiveDeleteRemovesATreeButNotLinkedFolders)
{
    const std::string outside = m_Folder.Join("outside");
    mkdir(outside.c_str(), 0755);
    WriteFileDirectly(outside + "/precious", "p");
    const std::string tree = m_Folder.Join("tree");
    mkdir(tree.c_str(), 0755);
    mkdir((tree + "/inner").c_str(), 0755);
    WriteFileDirectly(tree + "/inner/f", "f");
    // The link sits two levels down, so the rule that links are not followed must hold inside the
    // recursion and not just for the path passed in.
    symlink(outside.c_str(), (tree + "/inner/linked").c_str());

    FileEntry folder(tree.c_str());
    EXPECT_FALSE(Local()->Delete(&folder, false)); // not empty
    EXPECT_TRUE(Local()->Delete(&folder, true));
    EXPECT_FALSE(PathExistsDirectly(tree));
    EXPECT_EQ(ReadFileDirectly(outside + "/precious"), "p");
}

TEST_F(LocalFileSystemTest, FolderWithAFileUnderAnExclusiveLockIsLocked)
{
    const std::string folder = m_Folder.Join("locked");
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/deeper").c_str(), 0755);
    const std::string file = folder + "/deeper/data";
    WriteFileDirectly(file, "x");
    WriteFileDirectly(folder + "/free", "y");

    EXPECT_FALSE(IsFileLocked(folder.c_str()));
    const int holder = open(file.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // A flock belongs to the open file, not to the process, so a second open of the same file
    // conflicts with it even within this process. LOCK_NB makes the call fail at once instead of
    // waiting.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(IsFileLocked(file.c_str()));
    // The locked file is two levels below, so the check has to go down through "deeper" to find
    // it. One locked file is enough, although "free" beside it is not locked.
    EXPECT_TRUE(IsFileLocked(folder.c_str()));
    EXPECT_FALSE(IsFileLocked((folder + "/free").c_str()));
    // Closing the only descriptor of that open file releases the lock.
    close(holder);
    EXPECT_FALSE(IsFileLocked(folder.c_str()));
    EXPECT_FALSE(IsFileLocked(m_Folder.Join("missing").c_str()));
}

TEST_F(LocalFileSystemTest, CreateFileDirectoryExistsAndMove)
{
    FileEntry file(m_Folder.Join("made").c_str());
    EXPECT_TRUE(Local()->CreateFile(&file));
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.IsDirectory());
    FileEntry folder(m_Folder.Join("dir").c_str());
    EXPECT_TRUE(folder.CreateDirectory());
    // A folder that already exists counts as a failure here, so false does not mean that the
    // folder is missing.
    EXPECT_FALSE(folder.CreateDirectory());
    EXPECT_TRUE(folder.DirectoryExists());
    FileEntry orphan(m_Folder.Join("no/parent").c_str());
    // Only the last component is created, and "no" does not exist. FileSystem::CreateDirectoryPath
    // is the call that makes missing parents.
    EXPECT_FALSE(orphan.CreateDirectory());

    FileEntry renamed(m_Folder.Join("renamed").c_str());
    EXPECT_TRUE(Local()->Move(&file, &renamed));
    EXPECT_TRUE(PathExistsDirectly(m_Folder.Join("renamed")));
    FileEntry gone(m_Folder.Join("gone").c_str());
    EXPECT_FALSE(Local()->Move(&gone, &renamed));
    // The error of a failed move is reported in the source entry.
    EXPECT_EQ(gone.error, kFileErrorNotFound);
}

TEST_F(LocalFileSystemTest, MoveResolvesRelativePathsAgainstTheCurrentDirectory)
{
    WriteFileDirectly(m_Folder.Join("rel-a"), "r");
    FileEntry from("rel-a");
    FileEntry to("rel-b");
    // Both names are taken relative to the file system's current directory, which the fixture
    // points at the test's folder.
    EXPECT_TRUE(Local()->Move(&from, &to));
    EXPECT_EQ(ReadFileDirectly(m_Folder.Join("rel-b")), "r");
}

TEST_F(LocalFileSystemTest, ResolveEntryFollowsOneLink)
{
    WriteFileDirectly(m_Folder.Join("real"), "r");
    symlink(m_Folder.Join("real").c_str(), m_Folder.Join("alias").c_str());
    FileEntry alias(m_Folder.Join("alias").c_str());
    FileEntry resolved;
    EXPECT_TRUE(Local()->ResolveEntry(&alias, &resolved));
    EXPECT_EQ(std::string(resolved.path), m_Folder.Join("real"));
    FileEntry plain(m_Folder.Join("real").c_str());
    // A path that is not a link resolves to itself and also counts as success.
    EXPECT_TRUE(Local()->ResolveEntry(&plain, &resolved));
    EXPECT_EQ(std::string(resolved.path), m_Folder.Join("real"));
}

TEST_F(LocalFileSystemTest, BackupFlagsSetAndRemoveTheExtendedAttribute)
{
    const std::string path = m_Folder.Join("cached");
    WriteFileDirectly(path, "c");
    FileEntry entry(path.c_str());
    // Setting the attribute once shows whether the file system supports it; where it does not, the
    // test is skipped. It is then removed again, so that the checks start without it.
    if (!OrlenSetExcludeFromBackup(path.c_str(), 1))
        GTEST_SKIP() << "this file system has no user extended attributes";
    OrlenSetExcludeFromBackup(path.c_str(), 0);

    EXPECT_TRUE(entry.SetFileFlags(2, 0)); // no backup bit: nothing to do
    EXPECT_FALSE(plat::HasExcludeFromBackupAttribute(path.c_str()));
    // The first argument selects the flags to change and the second gives their values. 11 is 8 +
    // 2 + 1 and 3 is 2 + 1, so bit 1 is both selected and on, and the attribute is set. Selecting
    // 8 with the value 0 then removes it.
    EXPECT_TRUE(entry.SetFileFlags(11, 3));
    EXPECT_TRUE(plat::HasExcludeFromBackupAttribute(path.c_str()));
    EXPECT_TRUE(entry.SetFileFlags(8, 0));
    EXPECT_FALSE(plat::HasExcludeFromBackupAttribute(path.c_str()));
    EXPECT_FALSE(entry.SetFileFlags(1, 0)); // removing an attribute that is not there fails
}

TEST_F(LocalFileSystemTest, ApplicationPathsComeFromTheShell)
{
    EXPECT_EQ(Local()->GetApplicationPath(), m_Folder.Join("App"));
    // This handler gives the application path itself as the contents path, whereas the POSIX
    // handler tested below takes the folder that holds the executable.
    EXPECT_EQ(Local()->GetApplicationContentsPath(), m_Folder.Join("App"));
    EXPECT_EQ(Local()->GetDataPath(), m_Folder.Join("App/Data"));
    EXPECT_EQ(Local()->GetManagedPath(), m_Folder.Join("App/Data/Managed"));
    EXPECT_EQ(Local()->GetCachesPath(), m_Folder.Join("Caches"));
    EXPECT_EQ(Local()->GetLastErrorString(), "");
    EXPECT_EQ(GetDataFolderPath(), m_Folder.Join("App/Data"));
    EXPECT_EQ(GetApplicationContentsPath(), m_Folder.Join("App"));
}

TEST_F(LocalFileSystemTest, PosixUserFoldersLiveUnderHome)
{
    mkdir(m_Folder.Join("home").c_str(), 0755);
    // With ".config" already there, only the last folder has to be made, so a single line is
    // logged.
    mkdir(m_Folder.Join("home/.config").c_str(), 0755);
    LocalFileSystemPosix posix;
    LogCapture capture;
    const std::string config = m_Folder.Join("home/.config/orlen3d");
    EXPECT_EQ(posix.GetUserConfigPath(), config);
    EXPECT_EQ(capture.Console(), "Creating user config folder: " + config + "\n");
    EXPECT_TRUE(DirectoryExists(config.c_str()));
    EXPECT_EQ(posix.GetCachesPath(), config + "/Caches");
    EXPECT_TRUE(DirectoryExists((config + "/Caches").c_str()));

    LocalFileSystemPosix::SetApplicationPath("/opt/game/player");
    // The application path names the executable, so its last component is cut off:
    // "/opt/game/player" gives "/opt/game", and "Data" is looked for beside the executable.
    EXPECT_EQ(posix.GetApplicationContentsPath(), "/opt/game");
    EXPECT_EQ(posix.GetDataPath(), "/opt/game/Data");
    // The path is static and would outlast this object, so it is emptied again for the tests that
    // follow.
    LocalFileSystemPosix::SetApplicationPath("");
    // Succeeds even with a null entry, so this version of the call must not touch the entry.
    EXPECT_TRUE(posix.SetFileFlags(nullptr, 9, 9));
}

// A new user's home lacks ".config" as well: both are made, each private to the user, and said
// once however often the folder is asked for; a home where it cannot be made says that once too.
TEST_F(LocalFileSystemTest, TheUserConfigFolderIsMadeWithItsParentsAndSaidOnce)
{
    const struct
    {
        const char* label;
        const char* configEntry; // what the home holds as ".config": nothing, a folder, a file
        bool made;
    } cases[] = {{"no .config", nullptr, true}, {".config a folder", "folder", true}, {".config a file", "file", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The label becomes part of the folder name, which gives each case a home of its own with
        // nothing left over from the one before.
        const std::string home = m_Folder.Join(std::string("home-") + c.label);
        ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
        const std::string dotConfig = home + "/.config";
        if (c.configEntry != nullptr && std::string(c.configEntry) == "folder")
            ASSERT_EQ(mkdir(dotConfig.c_str(), 0755), 0);
        else if (c.configEntry != nullptr)
            WriteFileDirectly(dotConfig, "not a folder");
        // Set before the handler is created and asked, since the folder is derived from HOME.
        setenv("HOME", home.c_str(), 1);
        const std::string config = dotConfig + "/orlen3d";
        // A new object for each home, so that nothing remembered from the previous case can hide
        // this one's messages.
        LocalFileSystemPosix posix;
        LogCapture capture;
        // Four requests must log no more than one does, and the path is returned even where the
        // folder could not be made.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(posix.GetUserConfigPath(), config);
        std::string said = "Creating user config folder: " + config + "\n";
        // In this case ".config" is a regular file, so making a folder below it fails with
        // ENOTDIR, whose text ends the line. The line announcing the attempt comes first all the
        // same.
        if (!c.made)
            said += "Could not create user config folder " + config + ": Not a directory\n";
        EXPECT_EQ(capture.Console(), said);
        EXPECT_EQ(DirectoryExists(config.c_str()), c.made);
        struct stat info;
        if (c.made)
        {
            ASSERT_EQ(stat(config.c_str(), &info), 0);
            // The mask leaves only the permission bits, as st_mode also holds the file type. 0700
            // gives access to the owner alone.
            EXPECT_EQ(info.st_mode & 0777, 0700u);
            ASSERT_EQ(stat(dotConfig.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, c.configEntry == nullptr ? 0700u : 0755u) << "a folder there is left as it is";
        }
    }
}

// A folder opens for reading as a stream on this system, and every read of it fails; the handler
// refuses it at the open, so no reader takes it for an empty or a broken file.
TEST_F(LocalFileSystemTest, AFolderDoesNotOpenAsAFile)
{
    const std::string folder = m_Folder.Join("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    for (uint32_t mode : {uint32_t(kFileOpenRead), uint32_t(kFileOpenReadWrite), uint32_t(kFileOpenWrite), uint32_t(kFileOpenAppend)})
    {
        SCOPED_TRACE(mode);
        FileEntry entry(folder.c_str());
        EXPECT_FALSE(Local()->Open(&entry, mode, 0));
        EXPECT_EQ(entry.handle, nullptr);
        // The same result that the error table above expects for EISDIR.
        EXPECT_EQ(entry.error, kFileErrorOther);
    }
    char byte = 0;
    // The helper function must report the failure too, rather than succeed with no bytes read.
    EXPECT_FALSE(ReadFromFile(folder.c_str(), &byte, 0, 1));
    EXPECT_TRUE(DirectoryExists(folder.c_str())) << "nothing was made in its place";
}
}
