/*
 * Checks how FileAccessor opens, reads, copies and moves files within one handler and between
 * several. A recording memory handler serves "rec:/", and a local handler for the folder "r/"
 * refuses the opens, deletes or renames a test names, which makes a chosen step of a copy or move
 * fail. Tests then compare what is left at source, destination and backup, and which messages were
 * logged. Direct disk helpers prepare and inspect files without passing through the handlers, so
 * refusals don't affect them.
 */
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class FileAccessorTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        GetFileSystem().Mount(&m_Recording);
        // The folder has to exist on disk, since the tests write files straight into it.
        mkdir(m_Folder.Join("r").c_str(), 0755);
        m_Refusing = new RefusingLocalFileSystem(m_Folder.Join("r/"));
        GetFileSystem().Mount(m_Refusing);
    }
    void TearDown() override
    {
        // The file system holds pointers to both handlers, so they are unmounted before one is
        // deleted here and the other dies with the fixture.
        GetFileSystem().Unmount(m_Refusing);
        GetFileSystem().Unmount(&m_Recording);
        delete m_Refusing;
        FilesTest::TearDown();
    }
    // A path handled by the refusing local handler.
    std::string Refusing(const std::string& name) { return m_Folder.Join("r/" + name); }
    // A failed read marks the test as failed and gives back an empty string, so the caller's
    // comparison still runs.
    std::string ReadWhole(const std::string& path)
    {
        std::string text;
        EXPECT_TRUE(ReadStringFromFile(&text, path.c_str())) << path;
        return text;
    }
    void Put(const std::string& path, const std::string& contents)
    {
        // A fatal assertion leaves only this helper; the calling test carries on, already marked
        // as failed.
        ASSERT_TRUE(WriteBytesToFile(contents.data(), contents.size(), path.c_str())) << path;
    }

    RecordingFileSystem m_Recording;
    // Owned by the fixture: made in SetUp, deleted in TearDown. Its refuse sets hold full paths
    // and start empty for each test.
    RefusingLocalFileSystem* m_Refusing = nullptr;
};

// The arguments are source, destination and backup, in that order.
const char* const kRollbackMessage = "Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'";

std::string Fill(const char* format, const std::string& a, const std::string& b, const std::string& c = "")
{
    char buffer[4096];
    // Formats with only two placeholders ignore the third argument. Text beyond 4095 characters
    // would be cut off.
    snprintf(buffer, sizeof(buffer), format, a.c_str(), b.c_str(), c.c_str());
    return buffer;
}

TEST_F(FileAccessorTest, AccessorForwardsAndClosesOnDestruction)
{
    const std::string path = "rec:/a";
    {
        FileAccessor accessor;
        EXPECT_TRUE(accessor.Close()); // never opened
        ASSERT_TRUE(accessor.Open(path.c_str(), kFileOpenWrite, 0));
        uint64_t written = 0;
        EXPECT_TRUE(accessor.Write(4, "abcd", &written));
        // Four bytes were written at 0 and two go to 6, leaving a gap at 4 and 5, so the size
        // becomes 8.
        EXPECT_TRUE(accessor.WriteAt(6, 2, "yz", &written));
        EXPECT_EQ(accessor.Size(), 8u);
    } // the destructor closes: a reader may open it now
    FileAccessor reader;
    ASSERT_TRUE(reader.Open(path.c_str(), kFileOpenRead, 0));
    char bytes[8] = {};
    uint64_t count = 0;
    EXPECT_TRUE(reader.ReadAt(6, 2, bytes, &count));
    EXPECT_EQ(std::string(bytes, 2), "yz");
    EXPECT_TRUE(reader.Seek(1, kFileSeekBegin));
    // The seek to 1 decides where this read starts, whatever ReadAt did before: bytes 1 to 3 are
    // "bcd".
    EXPECT_TRUE(reader.Read(3, bytes, &count));
    EXPECT_EQ(std::string(bytes, 3), "bcd");

    FileAccessor unbound;
    // An entry without a path has no handler; each call fails or gives zero instead of calling
    // through a null pointer.
    EXPECT_FALSE(unbound.Open(FileEntry(), kFileOpenRead, 0));
    EXPECT_FALSE(unbound.Read(1, bytes, &count));
    EXPECT_EQ(unbound.Size(), 0u);
}

TEST_F(FileAccessorTest, CopyingAnEmptyFileCreatesAnEmptyFileWithoutReading)
{
    Put("rec:/empty", "");
    FileEntry from("rec:/empty");
    FileEntry to(m_Folder.Join("copy").c_str());
    EXPECT_TRUE(FileAccessor::Copy(from, to, 0));
    EXPECT_TRUE(PathExistsDirectly(m_Folder.Join("copy")));
    EXPECT_EQ(ReadFileDirectly(m_Folder.Join("copy")), "");
    // The destination has to be created even though there is no data, and the source is never
    // asked for any.
    EXPECT_TRUE(m_Recording.readSizes.empty());
}

TEST_F(FileAccessorTest, CopyBetweenHandlersReadsInBlocksOf65536Bytes)
{
    const std::string data = PatternBytes(200000);
    Put("rec:/big", data);
    FileEntry from("rec:/big");
    FileEntry to(m_Folder.Join("big").c_str());
    EXPECT_TRUE(FileAccessor::Copy(from, to, 0));
    // The recorded sizes are those requested, not those returned. 200000 bytes are three full
    // blocks (196608) and 3392 more, and the fourth request still asks for a full block.
    EXPECT_EQ(m_Recording.readSizes, (std::vector<uint64_t>{65536, 65536, 65536, 65536}));
    EXPECT_EQ(ReadFileDirectly(m_Folder.Join("big")), data);

    // A small file is read in one piece of its own size.
    m_Recording.readSizes.clear();
    Put("rec:/small", "12345");
    FileEntry small("rec:/small");
    FileEntry smallCopy(m_Folder.Join("small").c_str());
    EXPECT_TRUE(FileAccessor::Copy(small, smallCopy, 0));
    // Below one block the request shrinks to the file size, here 5.
    EXPECT_EQ(m_Recording.readSizes, (std::vector<uint64_t>{5}));
}

TEST_F(FileAccessorTest, CopyOfAFolderTreeAndFailedChild)
{
    const std::string tree = m_Folder.Join("tree");
    mkdir(tree.c_str(), 0755);
    mkdir((tree + "/sub").c_str(), 0755);
    WriteFileDirectly(tree + "/a", "A");
    WriteFileDirectly(tree + "/sub/b", "B");
    FileEntry from(tree.c_str());
    FileEntry to("rec:/tree");
    EXPECT_TRUE(FileAccessor::Copy(from, to, 0));
    EXPECT_EQ(ReadWhole("rec:/tree/a"), "A");
    EXPECT_EQ(ReadWhole("rec:/tree/sub/b"), "B");

    // Names the child at the destination, so the folder itself can be made and only the file
    // inside fails.
    m_Refusing->refuseWriteOpens.insert(Refusing("tree/a"));
    FileEntry refused(Refusing("tree").c_str());
    // One failed child is enough to fail the whole copy.
    EXPECT_FALSE(FileAccessor::Copy(from, refused, 0));
}

std::string LinkTarget(const std::string& path)
{
    char target[1024];
    // readlink adds no terminating zero, so the string is built from the returned length. It gives
    // -1 for something that isn't a link.
    const ssize_t length = readlink(path.c_str(), target, sizeof(target));
    return length < 0 ? std::string("(not a link)") : std::string(target, static_cast<size_t>(length));
}

TEST_F(FileAccessorTest, LinksAreCopiedAsLinksSoAFolderHoldingALinkToItselfCopiesOnce)
{
    // Followed, "self" would be copied into itself until the path grew too long.
    const std::string tree = m_Folder.Join("linked");
    mkdir(tree.c_str(), 0755);
    WriteFileDirectly(tree + "/a", "A");
    // Three kinds of link: a relative one to its own folder, an absolute one to the tree, and one
    // to a neighbouring file.
    ASSERT_EQ(symlink(".", (tree + "/self").c_str()), 0);
    ASSERT_EQ(symlink(tree.c_str(), (tree + "/absolute").c_str()), 0);
    ASSERT_EQ(symlink("a", (tree + "/alias").c_str()), 0);
    const std::string copy = m_Folder.Join("copy");
    FileEntry from(tree.c_str());
    FileEntry to(copy.c_str());
    EXPECT_TRUE(FileAccessor::Copy(from, to, 0));
    EXPECT_EQ(ReadFileDirectly(copy + "/a"), "A");
    EXPECT_EQ(LinkTarget(copy + "/self"), ".");
    // The link text is copied unchanged, so this one still leads to the original tree, while "."
    // and "a" now mean the copy's own folder and file.
    EXPECT_EQ(LinkTarget(copy + "/absolute"), tree);
    EXPECT_EQ(LinkTarget(copy + "/alias"), "a");
    EXPECT_EQ(ReadFileDirectly(copy + "/alias"), "A");
    // The plain file must not have been turned into a link.
    EXPECT_EQ(LinkTarget(copy + "/a"), "(not a link)");

    // A link copied on its own stays a link too.
    FileEntry link((tree + "/alias").c_str());
    FileEntry linkCopy(m_Folder.Join("alias-copy").c_str());
    EXPECT_TRUE(FileAccessor::Copy(link, linkCopy, 0));
    EXPECT_EQ(LinkTarget(m_Folder.Join("alias-copy")), "a");
}

TEST_F(FileAccessorTest, AFailedFolderCopyRemovesWhatItMade)
{
    // Memory files have no links: the link fails the copy after the file beside it was copied.
    const std::string tree = m_Folder.Join("tree");
    mkdir(tree.c_str(), 0755);
    mkdir((tree + "/sub").c_str(), 0755);
    WriteFileDirectly(tree + "/sub/a", "A");
    WriteFileDirectly(tree + "/b", "B");
    // Placed one level down, so the failure has to travel up and the outer folder must clean up as
    // well.
    ASSERT_EQ(symlink("b", (tree + "/sub/link").c_str()), 0);
    FileEntry from(tree.c_str());
    FileEntry fresh("rec:/fresh");
    EXPECT_FALSE(FileAccessor::Copy(from, fresh, 0));
    EXPECT_FALSE(FileExists("rec:/fresh/b"));
    // The destination folder didn't exist before the copy, so it belongs to what has to be
    // removed.
    EXPECT_FALSE(DirectoryExists("rec:/fresh"));

    // Into a folder that was there before: the folder and what it held stay, the copied items go.
    ASSERT_TRUE(CreateDirectoryAtPath("rec:/kept"));
    Put("rec:/kept/old", "old");
    FileEntry kept("rec:/kept");
    EXPECT_FALSE(FileAccessor::Copy(from, kept, 0));
    EXPECT_EQ(ReadWhole("rec:/kept/old"), "old");
    EXPECT_FALSE(FileExists("rec:/kept/b"));
    // The subfolder was made by the copy, so it goes even though its parent stays.
    EXPECT_FALSE(DirectoryExists("rec:/kept/sub"));
}

TEST_F(FileAccessorTest, CopyWithBitZeroReplacesTheDestination)
{
    const std::string destination = m_Folder.Join("dest");
    mkdir(destination.c_str(), 0755);
    WriteFileDirectly(destination + "/old", "old");
    Put("rec:/file", "new");
    FileEntry from("rec:/file");
    FileEntry to(destination.c_str());
    // The destination is a folder with a file in it. The flag has it removed with its contents
    // first, so that a plain file can take its name.
    EXPECT_TRUE(FileAccessor::Copy(from, to, FileAccessor::kCopyDeleteDestinationFirst));
    EXPECT_EQ(ReadFileDirectly(destination), "new");
}

TEST_F(FileAccessorTest, MoveWithinOneHandlerRenames)
{
    WriteFileDirectly(m_Folder.Join("a"), "A");
    FileEntry from(m_Folder.Join("a").c_str());
    FileEntry to(m_Folder.Join("b").c_str());
    // Both paths belong to the plain local handler, which can rename without copying.
    EXPECT_TRUE(FileAccessor::Move(from, to, 0));
    EXPECT_EQ(ReadFileDirectly(m_Folder.Join("b")), "A");
    EXPECT_FALSE(PathExistsDirectly(m_Folder.Join("a")));

    FileEntry missing(m_Folder.Join("missing").c_str());
    EXPECT_FALSE(FileAccessor::Move(missing, to, 0));
    // Move leaves the cause in the source entry passed by the caller.
    EXPECT_EQ(missing.error, kFileErrorNotFound);
}

TEST_F(FileAccessorTest, MoveThatTheHandlerReportsAsCrossDeviceIsCopyAndDelete)
{
    Put("rec:/a", "payload");
    // Both paths share a handler, so a rename would normally do. The reported cross-device result
    // makes Move fall back to copying and then deleting the source.
    m_Recording.reportMovesAsCrossDevice = true;
    FileEntry from("rec:/a");
    FileEntry to("rec:/b");
    EXPECT_TRUE(FileAccessor::Move(from, to, 0));
    EXPECT_EQ(ReadWhole("rec:/b"), "payload");
    EXPECT_FALSE(FileEntry("rec:/a").Exists());
}

TEST_F(FileAccessorTest, ReplacingMoveLeavesNoBackupBehind)
{
    const std::string destination = m_Folder.Join("dest");
    WriteFileDirectly(destination, "old");
    Put("rec:/src", "new");
    FileEntry from("rec:/src");
    FileEntry to(destination.c_str());
    LogCapture capture;
    // With this flag the old destination is set aside under the same name plus ".bak" until the
    // new data has arrived, then deleted.
    EXPECT_TRUE(FileAccessor::Move(from, to, FileAccessor::kMoveReplaceWithBackup));
    EXPECT_EQ(ReadFileDirectly(destination), "new");
    EXPECT_FALSE(PathExistsDirectly(destination + ".bak"));
    EXPECT_FALSE(FileEntry("rec:/src").Exists());
    // A clean replacement logs nothing, so any message here would mean a step failed quietly.
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(FileAccessorTest, UndeletableBackupIsReportedAfterASuccessfulMove)
{
    const std::string destination = Refusing("dest");
    WriteFileDirectly(destination, "old");
    // Refusing to delete the backup fails a step that comes after the new data is in place.
    m_Refusing->refuseDeletes.insert(destination + ".bak");
    Put("rec:/src", "new");
    FileEntry from("rec:/src");
    FileEntry to(destination.c_str());
    LogCapture capture;
    // The move still counts as successful, because only the leftover backup remains; the log is
    // the only sign of it.
    EXPECT_TRUE(FileAccessor::Move(from, to, FileAccessor::kMoveReplaceWithBackup));
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{
        "Unable to delete backup after file move operation from 'rec:/src' to '" + destination + "'."}));
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    EXPECT_EQ(ReadFileDirectly(destination), "new");
}

TEST_F(FileAccessorTest, FailedCopyRestoresTheBackupWithoutAMessage)
{
    const std::string destination = Refusing("dest");
    WriteFileDirectly(destination, "old");
    ASSERT_TRUE(CreateDirectoryAtPath("rec:/srcdir"));
    Put("rec:/srcdir/a", "A");
    // The destination folder can be created but its child can't be opened, so the copy fails
    // halfway. That partial folder has to go before the old file can take its name back.
    m_Refusing->refuseWriteOpens.insert(destination + "/a");
    FileEntry from("rec:/srcdir");
    FileEntry to(destination.c_str());
    LogCapture capture;
    EXPECT_FALSE(FileAccessor::Move(from, to, FileAccessor::kMoveReplaceWithBackup));
    // Cleanup and restore both worked, so the false result is all the caller gets.
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(ReadFileDirectly(destination), "old");
    EXPECT_FALSE(PathExistsDirectly(destination + ".bak"));
    EXPECT_EQ(ReadWhole("rec:/srcdir/a"), "A"); // a failed move never deletes the source
}

TEST_F(FileAccessorTest, FailedRestoreReportsCleanupAndRollbackMessages)
{
    const std::string destination = Refusing("dest");
    WriteFileDirectly(destination, "old");
    m_Refusing->refuseWriteOpens.insert(destination);
    // Refusing the rename away from ".bak" stops the old file from being put back after the copy
    // has failed.
    m_Refusing->refuseMovesFrom.insert(destination + ".bak");
    Put("rec:/src", "new");
    FileEntry from("rec:/src");
    FileEntry to(destination.c_str());
    LogCapture capture;
    EXPECT_FALSE(FileAccessor::Move(from, to, FileAccessor::kMoveReplaceWithBackup));
    // No delete is refused here, yet the cleanup message is expected too, and ahead of the
    // rollback one.
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{
        Fill("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.", "rec:/src", destination),
        Fill(kRollbackMessage, "rec:/src", destination, destination + ".bak")}));
    // The old data isn't lost: it remains under the backup name that the message gives.
    EXPECT_EQ(ReadFileDirectly(destination + ".bak"), "old");
    EXPECT_EQ(ReadWhole("rec:/src"), "new");
}

TEST_F(FileAccessorTest, FolderWhoseOldTreeCannotBeRemovedIsRestoredFromTheDestination)
{
    const std::string source = Refusing("src");
    mkdir(source.c_str(), 0755);
    WriteFileDirectly(source + "/x", "X");
    // After the copy, the source folder is set aside under ".tmp" to be deleted. Refusing that
    // delete fails the move when the destination is already complete.
    m_Refusing->refuseDeletes.insert(source + ".tmp");
    FileEntry from(source.c_str());
    FileEntry to("rec:/dst");
    LogCapture capture;
    EXPECT_FALSE(FileAccessor::Move(from, to, 0));
    EXPECT_TRUE(capture.Entries().empty());
    // The source is whole again under its own name, and since the restore succeeded nothing was
    // logged.
    EXPECT_EQ(ReadFileDirectly(source + "/x"), "X");
}

TEST_F(FileAccessorTest, FolderRestoreThatFailsNamesTheDestinationAsBackup)
{
    const std::string source = Refusing("src");
    mkdir(source.c_str(), 0755);
    WriteFileDirectly(source + "/x", "X");
    m_Refusing->refuseDeletes.insert(source + ".tmp");
    // "x" was written directly before this, so the refusal hits only the attempt to write it back
    // during the restore.
    m_Refusing->refuseWriteOpens.insert(source + "/x");
    FileEntry from(source.c_str());
    FileEntry to("rec:/dst");
    LogCapture capture;
    EXPECT_FALSE(FileAccessor::Move(from, to, 0));
    // The destination appears twice, as the target of the move and as the place where the
    // surviving data is.
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{Fill(kRollbackMessage, source, "rec:/dst", "rec:/dst")}));
    EXPECT_EQ(ReadWhole("rec:/dst/x"), "X"); // the data survives at the destination
}

TEST_F(FileAccessorTest, FileWhoseSourceAndCopyCannotBeDeletedIsReported)
{
    mkdir(m_Folder.Join("q").c_str(), 0755);
    // A second refusing handler lets source and destination each refuse deletes, while different
    // handlers force a copy instead of a rename. It is a local object, so it must be unmounted
    // before the test ends.
    RefusingLocalFileSystem other(m_Folder.Join("q/"));
    GetFileSystem().Mount(&other);
    const std::string source = Refusing("src");
    const std::string destination = m_Folder.Join("q/dst");
    WriteFileDirectly(source, "S");
    // Stays in force for both halves: the copy succeeds, the source can't be deleted, and Move has
    // to undo the copy.
    m_Refusing->refuseDeletes.insert(source);
    {
        FileEntry from(source.c_str());
        FileEntry to(destination.c_str());
        LogCapture capture;
        EXPECT_FALSE(FileAccessor::Move(from, to, 0));
        EXPECT_TRUE(capture.Entries().empty()); // the copy was removed again
        EXPECT_FALSE(PathExistsDirectly(destination));
    }
    // Now the copy can't be removed either, so the same failure leaves it behind and has to be
    // logged.
    other.refuseDeletes.insert(destination);
    {
        FileEntry from(source.c_str());
        FileEntry to(destination.c_str());
        LogCapture capture;
        EXPECT_FALSE(FileAccessor::Move(from, to, 0));
        EXPECT_EQ(capture.Messages(), (std::vector<std::string>{
            Fill("Unable to cleanup copied data after failed file move operation from '%s' to '%s'.", source, destination)}));
    }
    // In both cases the source is still complete after the failed move.
    EXPECT_EQ(ReadFileDirectly(source), "S");
    GetFileSystem().Unmount(&other);
}

TEST_F(FileAccessorTest, ReplacingMoveIntoMemoryFilesKeepsNoBackup)
{
    Put("rec:/dest", "old");
    WriteFileDirectly(m_Folder.Join("src"), "new");
    FileEntry from(m_Folder.Join("src").c_str());
    FileEntry to("rec:/dest");
    // Here the source is on disk and the replaced file is in memory, the reverse of the earlier
    // replacing moves.
    EXPECT_TRUE(FileAccessor::Move(from, to, FileAccessor::kMoveReplaceWithBackup));
    EXPECT_EQ(ReadWhole("rec:/dest"), "new");
    EXPECT_FALSE(FileEntry("rec:/dest.bak").Exists());
}
}
