/*
 * Tests File and the functions that work on whole paths: opening with retries, the running
 * position, reading and writing complete files, and listing, creating and moving folders. A
 * recording memory handler under "rec:/" refuses opens or fails closes when told to. The pause
 * between open attempts is replaced by a function that only notes its length, so retries can be
 * counted without waiting; tear-down puts the earlier one back. Relative names are expected to
 * resolve inside the test folder.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>
#include "Runtime/Files/FileSystem/File.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Shared by the whole file because RecordSleep is a plain function with no object to store into;
// SetUp empties it for each test.
std::vector<double> g_Sleeps;
void RecordSleep(double seconds)
{
    g_Sleeps.push_back(seconds);
}

class FileFunctionsTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        GetFileSystem().Mount(&m_Recording);
        g_Sleeps.clear();
        // Must be read before the replacement is installed, or TearDown would put RecordSleep
        // back.
        m_PreviousSleep = GetRetrySleepFunction();
        SetRetrySleepFunctionForTesting(&RecordSleep);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion, so the replacement doesn't leak into other
        // tests.
        SetRetrySleepFunctionForTesting(m_PreviousSleep);
        GetFileSystem().Unmount(&m_Recording);
        FilesTest::TearDown();
    }

    RecordingFileSystem m_Recording;
    File::SleepFunction m_PreviousSleep = nullptr;
};

TEST_F(FileFunctionsTest, RetriedOpenMakesFiveAttemptsWithFourPauses)
{
    m_Recording.refuseOpens = true;
    File file;
    EXPECT_FALSE(file.Open("rec:/never", kFileOpenRead, File::kRetryOpen));
    EXPECT_EQ(m_Recording.openAttempts, 5);
    // Pauses lie between attempts and none follows the last, so five attempts give four pauses,
    // 0.8 seconds together.
    EXPECT_EQ(g_Sleeps, (std::vector<double>{0.2, 0.2, 0.2, 0.2}));
    EXPECT_FALSE(file.IsOpen());

    // The attempt counter keeps adding up, so it is reset before the open without the retry flag.
    m_Recording.openAttempts = 0;
    g_Sleeps.clear();
    EXPECT_FALSE(file.Open("rec:/never", kFileOpenRead, 0));
    EXPECT_EQ(m_Recording.openAttempts, 1);
    EXPECT_TRUE(g_Sleeps.empty());
}

TEST_F(FileFunctionsTest, RetriedOpenWaitsAboutEightTenthsOfASecondWithTheRealSleep)
{
    SetRetrySleepFunctionForTesting(nullptr); // back to the thread sleep
    m_Recording.refuseOpens = true;
    File file;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(file.Open("rec:/never", kFileOpenRead, File::kRetryOpen));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Four pauses of 0.2 seconds make 0.8; the bound sits slightly lower to allow for rounding in
    // the clock.
    EXPECT_GE(elapsed, 0.79);
    // Bounded only against retrying without end: a busy machine stretches every sleep.
    EXPECT_LT(elapsed, 30.0);
    SetRetrySleepFunctionForTesting(&RecordSleep);
}

TEST_F(FileFunctionsTest, FileKeepsARunningPosition)
{
    const std::string path = m_Folder.Join("f");
    File file;
    ASSERT_TRUE(file.Open(path.c_str(), kFileOpenReadWrite, 0));
    EXPECT_TRUE(file.Write("abcdef", 6));
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_TRUE(file.WriteAt(2, "XY", 2));
    // WriteAt moves the running position to the end of what it wrote, 2 + 2 = 4, even though the
    // file is 6 bytes long.
    EXPECT_EQ(file.GetPosition(), 4u);
    char buffer[8] = {};
    // Eight bytes are asked for and six exist; the result is the number read, and the position
    // follows it to 6.
    EXPECT_EQ(file.ReadAt(0, buffer, 8), 6u);
    EXPECT_EQ(std::string(buffer, 6), "abXYef");
    EXPECT_EQ(file.GetPosition(), 6u);
    // Reading past the end gives zero bytes, the same value as reading a closed file below.
    EXPECT_EQ(file.ReadAt(100, buffer, 8), 0u);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.ReadAt(0, buffer, 1), 0u); // closed
    EXPECT_FALSE(file.Write("a", 1));
}

TEST_F(FileFunctionsTest, FailedCloseIsLoggedWithThePath)
{
    File file;
    ASSERT_TRUE(file.Open("rec:/c", kFileOpenWrite, 0));
    // Set only after the open, so that just the close fails.
    m_Recording.failCloses = true;
    LogCapture capture;
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"Closing file rec:/c"}));
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    // The file counts as closed although closing reported a failure, so a caller doesn't need to
    // close it again.
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(FileFunctionsTest, WholeFileHelpers)
{
    const std::string path = m_Folder.Join("whole");
    EXPECT_TRUE(WriteBytesToFile("hello world", 11, path.c_str()));
    EXPECT_TRUE(FileExists(path.c_str()));
    EXPECT_FALSE(DirectoryExists(path.c_str()));
    EXPECT_EQ(GetFileLength(path.c_str()), 11u);
    std::string text = "previous";
    EXPECT_TRUE(ReadStringFromFile(&text, path.c_str()));
    // The text replaces what the string held before; it isn't appended.
    EXPECT_EQ(text, "hello world");
    char part[5] = {};
    // Offset 6 and size 5 select "world" out of "hello world".
    EXPECT_TRUE(ReadFromFile(path.c_str(), part, 6, 5));
    EXPECT_EQ(std::string(part, 5), "world");

    WriteFileDirectly(m_Folder.Join("empty"), "");
    text = "previous";
    EXPECT_TRUE(ReadStringFromFile(&text, m_Folder.Join("empty").c_str()));
    // An empty file is a successful read and must still clear the old text.
    EXPECT_EQ(text, "");

    text = "kept";
    EXPECT_FALSE(ReadStringFromFile(&text, m_Folder.Join("missing").c_str()));
    // When the file can't be read, the caller's string stays as it was.
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(ReadFromFile(m_Folder.Join("missing").c_str(), part, 0, 1));
    // Writing creates the file but not its missing parent folders.
    EXPECT_FALSE(WriteBytesToFile("x", 1, m_Folder.Join("no/such/folder/f").c_str()));
    // Relative names resolve against the current directory.
    EXPECT_TRUE(FileExists("whole"));
    // An empty name stands for the current directory itself.
    EXPECT_TRUE(DirectoryExists(""));
}

TEST_F(FileFunctionsTest, FolderContentsAreFullPathsInOrder)
{
    const std::string folder = m_Folder.Join("c");
    mkdir(folder.c_str(), 0755);
    WriteFileDirectly(folder + "/b", "");
    WriteFileDirectly(folder + "/a", "");
    std::set<std::string> contents;
    EXPECT_TRUE(GetFolderContentsAtPath(folder.c_str(), contents));
    // Entries carry the folder's path in front, and the set sorts them, so the order of creation
    // doesn't matter.
    EXPECT_EQ(contents, (std::set<std::string>{folder + "/a", folder + "/b"}));
    std::set<std::string> none;
    // A missing folder counts as having no contents, not as an error; callers can't tell the two
    // apart from the result.
    EXPECT_TRUE(GetFolderContentsAtPath(m_Folder.Join("missing").c_str(), none));
    EXPECT_TRUE(none.empty());
    // The folder still holds two files, so the delete has to take the contents along.
    EXPECT_TRUE(DeleteFileOrDirectory(folder.c_str()));
    EXPECT_FALSE(PathExistsDirectly(folder));
}

TEST_F(FileFunctionsTest, CreateDirectoryAtPathReportsFailureOnTheConsole)
{
    EXPECT_TRUE(CreateDirectoryAtPath("made"));
    EXPECT_TRUE(DirectoryExists(m_Folder.Join("made").c_str()));
    EXPECT_TRUE(CreateDirectoryAtPath("made")); // exists as a folder
    WriteFileDirectly(m_Folder.Join("plain"), "");
    // An existing item is accepted only when it is a folder.
    EXPECT_FALSE(CreateDirectoryAtPath("plain"));

    LogCapture capture;
    EXPECT_FALSE(CreateDirectoryAtPath("no/parent"));
    // The message gives the full path although a relative one was passed in.
    EXPECT_EQ(capture.Console(), "CreateDirectory '" + m_Folder.Join("no/parent") + "' failed: \n");
    EXPECT_TRUE(capture.Entries().empty()); // the console, not the log
}

TEST_F(FileFunctionsTest, CreateDirectoryRecursive)
{
    // There is nothing to create for an empty path, which counts as success.
    EXPECT_TRUE(CreateDirectoryRecursive(""));
    EXPECT_TRUE(CreateDirectoryRecursive(m_Folder.Join("x/y/z").c_str()));
    EXPECT_TRUE(DirectoryExists(m_Folder.Join("x/y/z").c_str()));
    EXPECT_TRUE(CreateDirectoryRecursive(m_Folder.Join("x/y/z").c_str()));
    EXPECT_TRUE(CreateDirectoryRecursive("rel/one"));
    EXPECT_TRUE(DirectoryExists(m_Folder.Join("rel/one").c_str()));

    WriteFileDirectly(m_Folder.Join("x/file"), "");
    EXPECT_FALSE(CreateDirectoryRecursive(m_Folder.Join("x/file").c_str()));
    // A plain file in the middle of the path blocks everything below it, just as one at the end
    // does above.
    EXPECT_FALSE(CreateDirectoryRecursive(m_Folder.Join("x/file/below").c_str()));
}

TEST_F(FileFunctionsTest, CreateDirectoryRecursiveEndsWhenNothingCanBeCreated)
{
    // Without a current directory a bare first component can never be checked; the climb must
    // still end instead of retrying forever.
    ResetCurrentDirectory();
    EXPECT_FALSE(CreateDirectoryRecursive("orlen-never-made-a/b"));
    // Puts the test folder back as the current directory before tear-down runs.
    SetCurrentDirectory(m_Folder.Path().c_str());
}

TEST_F(FileFunctionsTest, MoveFileOrDirectoryRules)
{
    WriteFileDirectly(m_Folder.Join("a"), "A");
    // The destination's parent must already exist; moving doesn't create it.
    EXPECT_FALSE(MoveFileOrDirectory(m_Folder.Join("a"), m_Folder.Join("missing/a")));
    mkdir(m_Folder.Join("folder").c_str(), 0755);
    // An existing folder is neither replaced by the file nor used as a place to move it into.
    EXPECT_FALSE(MoveFileOrDirectory(m_Folder.Join("a"), m_Folder.Join("folder")));
    WriteFileDirectly(m_Folder.Join("b"), "B");
    EXPECT_TRUE(MoveFileOrDirectory(m_Folder.Join("a"), m_Folder.Join("b"))); // replaces a file
    EXPECT_EQ(ReadFileDirectly(m_Folder.Join("b")), "A");
    // The replaced file leaves no backup once the move has succeeded.
    EXPECT_FALSE(PathExistsDirectly(m_Folder.Join("b.bak")));
    EXPECT_TRUE(MoveFileOrDirectory(m_Folder.Join("folder"), m_Folder.Join("moved")));
    EXPECT_TRUE(DirectoryExists(m_Folder.Join("moved").c_str()));
}

TEST_F(FileFunctionsTest, CaseOnlyRenameIsARealRename)
{
    WriteFileDirectly(m_Folder.Join("Readme"), "R");
    // The names differ only in case, so the move must neither treat them as the same file and do
    // nothing nor stop because the destination seems to exist.
    EXPECT_TRUE(MoveFileOrDirectory(m_Folder.Join("Readme"), m_Folder.Join("README")));
    EXPECT_FALSE(PathExistsDirectly(m_Folder.Join("Readme")));
    EXPECT_EQ(ReadFileDirectly(m_Folder.Join("README")), "R");
}

TEST_F(FileFunctionsTest, CaseOnlyNameOfAnotherFolderIsNotReplaced)
{
    // On a case-sensitive volume "Data" and "data" are two folders; the second must survive.
    mkdir(m_Folder.Join("Data").c_str(), 0755);
    mkdir(m_Folder.Join("data").c_str(), 0755);
    WriteFileDirectly(m_Folder.Join("data/keep"), "K");
    // Skipping the check for an existing folder whenever names match apart from case would put
    // "data" and its file at risk here.
    EXPECT_FALSE(MoveFileOrDirectory(m_Folder.Join("Data"), m_Folder.Join("data")));
    EXPECT_EQ(ReadFileDirectly(m_Folder.Join("data/keep")), "K");
    EXPECT_TRUE(PathExistsDirectly(m_Folder.Join("Data")));
}

TEST_F(FileFunctionsTest, FileFlagsAndLocksGoThroughTheEntry)
{
    EXPECT_FALSE(SetFileFlags("rec:/x", 1, 1)); // memory handlers have no file flags
    ASSERT_TRUE(WriteBytesToFile("x", 1, "rec:/x"));
    // The file was closed after the write above, so nothing holds it.
    EXPECT_FALSE(IsFileLocked("rec:/x"));
    File writer;
    ASSERT_TRUE(writer.Open("rec:/x", kFileOpenWrite, 0));
    // The writer is still open at this point, and an open writer makes the file count as locked.
    EXPECT_TRUE(IsFileLocked("rec:/x"));
}
}
