/*
 * Exercises an in-memory file system at three levels: the storage objects that hold the bytes, the
 * mounted file system driven through entries, and the free file functions that reach it by path.
 * The fixture mounts the file system before a test body runs, and its helpers write, read and list
 * by path on the instance that the test also calls directly. Open state belongs to the entry
 * object, so a sequence such as open, seek, read and close has to pass the same entry, while a
 * second entry for the same path is a separate user of the file. Many checks preload an output
 * with a wrong value to prove that the call really sets it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Files/FileSystem/FileAccessor.h"
#include "Runtime/Files/FileSystem/FileEntry.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/MemoryFile.h"
#include "Runtime/Files/FileSystem/MemoryFileData.h"
#include "Runtime/Files/FileSystem/MemoryFileSystem.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
class MemoryFileSystemTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        m_Memory = GetFileSystem().MountMemoryFileSystem();
    }
    void Put(const std::string& path, const std::string& contents)
    {
        // A failed ASSERT returns from this helper only, so the calling test continues with the
        // failure recorded. The size is passed beside the pointer, so contents may contain zero
        // bytes.
        ASSERT_TRUE(WriteBytesToFile(contents.data(), contents.size(), path.c_str())) << path;
    }
    std::string Get(const std::string& path)
    {
        std::string text;
        // EXPECT is needed here because the ASSERT macros return without a value and do not
        // compile in a function that returns a string. After a failed read the caller still gets
        // whatever text holds.
        EXPECT_TRUE(ReadStringFromFile(&text, path.c_str())) << path;
        return text;
    }
    // Returns the paths in the order the listing holds them, and callers compare that order too.
    // An empty result can mean an empty folder or a refused listing; answered tells the two apart.
    std::vector<std::string> List(const char* path, bool* answered = nullptr)
    {
        DirectoryListing listing(kMemFile);
        FileEntry entry(path);
        const bool listed = m_Memory->Enumerate(&entry, listing);
        if (answered != nullptr)
            *answered = listed;
        std::vector<std::string> paths;
        for (const DirectoryEntry& item : listing)
            paths.push_back(item.path);
        return paths;
    }

    // Set by SetUp and not freed here, since the fixture only borrows what the mount call returns.
    MemoryFileSystem* m_Memory = nullptr;
};

TEST_F(MemoryFileSystemTest, KeysIgnoreCaseButThePrefixDoesNot)
{
    EXPECT_TRUE(m_Memory->HandlesPath("mem:/A"));
    EXPECT_FALSE(m_Memory->HandlesPath("MEM:/A"));
    // The key loses the prefix and the trailing slash and is lowercased, whereas the prefix itself
    // must match in case, as the two checks above show.
    EXPECT_EQ(m_Memory->KeyForPath("mem:/Folder/File.TXT/"), "folder/file.txt");
    // Surplus slashes after the prefix are dropped as well, so they do not make a second key for
    // the same file.
    EXPECT_EQ(m_Memory->KeyForPath("mem:///x"), "x");
    EXPECT_EQ(m_Memory->ToAbsolutePath("a/b"), "mem:/a/b");
    Put("mem:/Cache/Data.bin", "payload");
    EXPECT_EQ(Get("mem:/cache/DATA.BIN"), "payload");
}

TEST_F(MemoryFileSystemTest, UnwrittenMiddleBlockReadsAsZeros)
{
    MultiBlocksMemoryFileData data(kMemFile);
    const std::string head(100, 'h');
    const std::string tail(100, 't');
    data.Write(0, head.size(), head.data());
    // Blocks are 8192 bytes, so offset 16384 is the start of block 2. Block 1 is skipped and gets
    // no memory, which leaves two allocated blocks in a file of 16484 bytes.
    data.Write(2 * 8192, tail.size(), tail.data());
    EXPECT_EQ(data.GetAllocatedBlockCount(), 2u);
    // Filled with 'x' so that the zeros expected for the gap can only come from Read, not from the
    // vector's own initial zeros.
    std::vector<char> all(data.GetSize(), 'x');
    EXPECT_EQ(data.Read(0, all.size(), all.data()), 2u * 8192 + 100);
    EXPECT_EQ(std::string(all.data(), 100), head);
    EXPECT_EQ(std::string(all.data() + 8192, 8192), std::string(8192, '\0'));
    EXPECT_EQ(std::string(all.data() + 2 * 8192, 100), tail);
}

TEST_F(MemoryFileSystemTest, WritingOneFullBlockAllocatesOneBlock)
{
    MultiBlocksMemoryFileData data(kMemFile);
    // The write ends exactly on a block border. Counting the end offset 8192 as a used byte would
    // allocate a second, empty block.
    const std::string block = PatternBytes(8192);
    EXPECT_EQ(data.Write(0, block.size(), block.data()), 8192u);
    EXPECT_EQ(data.GetSize(), 8192u);
    EXPECT_EQ(data.GetAllocatedBlockCount(), 1u);
}

TEST_F(MemoryFileSystemTest, TruncationKeepsTheBlocksBelowTheNewSize)
{
    MultiBlocksMemoryFileData data(kMemFile);
    // 20000 bytes need three blocks, since two hold only 16384. After the cut to 10000 bytes, two
    // remain, the second of them partly used.
    const std::string bytes = PatternBytes(20000);
    data.Write(0, bytes.size(), bytes.data());
    EXPECT_EQ(data.GetAllocatedBlockCount(), 3u);
    data.SetSize(10000);
    EXPECT_EQ(data.GetAllocatedBlockCount(), 2u);
    std::vector<char> all(20000);
    EXPECT_EQ(data.Read(0, all.size(), all.data()), 10000u);
    EXPECT_EQ(std::string(all.data(), 10000), bytes.substr(0, 10000));
    // Growing again shows zeros, not the bytes that were cut off.
    data.SetSize(12000);
    // Bytes 10000 to 11999 lie in block 1, which survived the cut, so its old tail must be cleared
    // and cannot be zero merely because the block is new. The buffer still holds pattern bytes
    // from the read above, so a read that wrote nothing would fail the comparison.
    EXPECT_EQ(data.Read(10000, 2000, all.data()), 2000u);
    EXPECT_EQ(std::string(all.data(), 2000), std::string(2000, '\0'));
}

TEST_F(MemoryFileSystemTest, LockGivesAContiguousViewOfTheWholeFile)
{
    MultiBlocksMemoryFileData data(kMemFile);
    // 9000 bytes reach into a second block, so comparing the whole view proves that Lock joins
    // separate blocks.
    const std::string bytes = PatternBytes(9000);
    data.Write(0, bytes.size(), bytes.data());
    void* view = nullptr;
    data.Lock(&view);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::memcmp(view, bytes.data(), bytes.size()), 0);
    data.Unlock(view);

    MultiBlocksMemoryFileData empty(kMemFile);
    // view still holds the earlier pointer, so the null below must have been stored by Lock. An
    // empty file has no view, and Unlock has to accept that null.
    empty.Lock(&view);
    EXPECT_EQ(view, nullptr);
    empty.Unlock(view);
}

TEST_F(MemoryFileSystemTest, OneWriterAndNoNewReaderWhileItWrites)
{
    FileEntry writer("mem:/shared");
    // Nothing was put at this path before: opening for writing creates the file.
    ASSERT_TRUE(m_Memory->Open(&writer, kFileOpenWrite, 0));
    FileEntry second("mem:/shared");
    EXPECT_FALSE(m_Memory->Open(&second, kFileOpenReadWrite, 0));
    // A refused writer gets an error code in its entry, unlike the refused reader at the end of
    // this test.
    EXPECT_EQ(second.error, kFileErrorOther);
    FileEntry reader("mem:/shared");
    EXPECT_FALSE(m_Memory->Open(&reader, kFileOpenRead, 0));
    EXPECT_TRUE(m_Memory->IsLocked(&writer));
    EXPECT_TRUE(m_Memory->Close(&writer));
    EXPECT_FALSE(m_Memory->IsLocked(&writer));

    // Several readers at once, and a writer may join them.
    FileEntry readerA("mem:/shared");
    FileEntry readerB("mem:/shared");
    EXPECT_TRUE(m_Memory->Open(&readerA, kFileOpenRead, 0));
    EXPECT_TRUE(m_Memory->Open(&readerB, kFileOpenRead, 0));
    FileEntry lateWriter("mem:/shared");
    // The rule is one-sided: a writer may join readers that are already open, but a reader may not
    // join a writer. Append is used here, so the file is not truncated.
    EXPECT_TRUE(m_Memory->Open(&lateWriter, kFileOpenAppend, 0));
    m_Memory->Close(&lateWriter);
    m_Memory->Close(&readerA);
    m_Memory->Close(&readerB);
    // The record is back in the closed state once the writer and both readers have left, even
    // though the writer left first. An ASSERT inside the lambda returns from the lambda alone.
    m_Memory->InspectRecord("mem:/shared", [](const MemoryFileSystem::Record* record) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->state, MemoryFileSystem::kRecordClosed);
    });

    // A reader refused under the lock leaves the entry's error as it was.
    FileEntry missing("mem:/missing");
    // A value set beforehand, so that an Open that overwrote the error would be noticed.
    missing.error = kFileErrorAccessDenied;
    EXPECT_FALSE(m_Memory->Open(&missing, kFileOpenRead, 0));
    EXPECT_EQ(missing.error, kFileErrorAccessDenied);
    FileEntry badMode("mem:/shared");
    // The file exists and is closed by now, so the unknown mode is the only reason left to refuse.
    EXPECT_FALSE(m_Memory->Open(&badMode, 9, 0));
}

TEST_F(MemoryFileSystemTest, RewritingAFileLeavesOpenReadersTheirBytes)
{
    Put("mem:/tone", "first contents");
    FileEntry reader("mem:/tone");
    ASSERT_TRUE(m_Memory->Open(&reader, kFileOpenRead, 0));
    // Rewriting must put the new bytes into separate storage, because the open reader keeps using
    // the old one.
    Put("mem:/tone", "second");
    // New readers see the new bytes at once, though the old reader is still open...
    EXPECT_EQ(Get("mem:/tone"), "second");
    // ...and the old reader reads what it opened, whole.
    char buffer[32] = {};
    uint64_t read = 0;
    // The buffer has 32 bytes and the old contents 14: a short read succeeds and reports the real
    // count.
    ASSERT_TRUE(m_Memory->Read(&reader, sizeof(buffer), buffer, &read));
    EXPECT_EQ(std::string(buffer, size_t(read)), "first contents");
    EXPECT_TRUE(m_Memory->Close(&reader));
    // Closing the old reader must not bring its bytes back under the path.
    EXPECT_EQ(Get("mem:/tone"), "second");
}

TEST_F(MemoryFileSystemTest, FoldersCannotBeOpenedForWritingAndReadEmpty)
{
    FileEntry folder("mem:/dir");
    ASSERT_TRUE(m_Memory->CreateDirectory(&folder));
    // Creating a folder that exists already is a failure, not a silent success.
    EXPECT_FALSE(m_Memory->CreateDirectory(&folder));
    EXPECT_FALSE(m_Memory->Open(&folder, kFileOpenWrite, 0));
    ASSERT_TRUE(m_Memory->Open(&folder, kFileOpenRead, 0));
    char byte = 0;
    // Starts at 1 so that the zero below has to be stored by Read. Reading a folder succeeds with
    // no bytes instead of failing.
    uint64_t count = 1;
    EXPECT_TRUE(m_Memory->Read(&folder, 1, &byte, &count));
    EXPECT_EQ(count, 0u);
    m_Memory->Close(&folder);
    EXPECT_TRUE(m_Memory->IsDirectory(&folder));
    EXPECT_EQ(m_Memory->Size(&folder), 0u);
}

TEST_F(MemoryFileSystemTest, DeletingFoldersNeedsRecursiveAndSparesSiblings)
{
    ASSERT_TRUE(CreateDirectoryAtPath("mem:/dir"));
    Put("mem:/dir/a", "a");
    Put("mem:/dir/sub/b", "b");
    // Both siblings start with the text of the folder's path, so a delete that compared the bare
    // prefix without the slash would take them too. In character order '.' comes before '/' and
    // 'x' after it, so in a sorted key order one sibling stands before the folder's children and
    // the other behind them.
    Put("mem:/dirx", "sibling");
    Put("mem:/dir.y", "sibling");

    EXPECT_EQ(List("mem:/dir"), (std::vector<std::string>{"mem:/dir/a"})); // "sub" has no record of its own
    FileEntry folder("mem:/dir");
    // Without the recursive flag, a folder that has members is refused and its members stay.
    EXPECT_FALSE(m_Memory->Delete(&folder, false));
    EXPECT_TRUE(FileEntry("mem:/dir/a").Exists());
    EXPECT_TRUE(m_Memory->Delete(&folder, true));
    EXPECT_FALSE(FileEntry("mem:/dir/a").Exists());
    // Removal works on everything beneath the path, so a file goes even when the folder between
    // has no record.
    EXPECT_FALSE(FileEntry("mem:/dir/sub/b").Exists());
    EXPECT_FALSE(FileEntry("mem:/dir").Exists());
    EXPECT_EQ(Get("mem:/dirx"), "sibling");
    EXPECT_EQ(Get("mem:/dir.y"), "sibling");

    FileEntry root("mem:/");
    // The root cannot be removed by either call, even when recursion is asked for.
    EXPECT_FALSE(m_Memory->Delete(&root, true));
    EXPECT_FALSE(m_Memory->DeleteRecursive(&root));
}

TEST_F(MemoryFileSystemTest, ListingTheRootYieldsDirectMembersOnly)
{
    ASSERT_TRUE(CreateDirectoryAtPath("mem:/folder"));
    Put("mem:/folder/inner", "i");
    Put("mem:/top", "t");
    EXPECT_EQ(List("mem:/"), (std::vector<std::string>{"mem:/folder", "mem:/top"}));
    EXPECT_EQ(List("folder"), (std::vector<std::string>{"folder/inner"})); // relative form lists keys
    // Starts as true, so the false below shows that listing an unknown folder fails and does not
    // answer with an empty list.
    bool answered = true;
    List("mem:/nothing", &answered);
    EXPECT_FALSE(answered);

    DirectoryListing listing(kMemFile);
    FileEntry root("mem:/");
    m_Memory->Enumerate(&root, listing);
    // ASSERT stops the test here if the count is wrong, before the two index accesses below.
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_TRUE(listing[0].isDirectory);
    EXPECT_FALSE(listing[1].isDirectory);
}

TEST_F(MemoryFileSystemTest, MovingReplacesFilesButNotFolders)
{
    Put("mem:/a", "first");
    Put("mem:/b", "second");
    FileEntry a("mem:/a");
    FileEntry b("mem:/b");
    // The target exists and is replaced; the source name is gone afterwards.
    EXPECT_TRUE(m_Memory->Move(&a, &b));
    EXPECT_EQ(Get("mem:/b"), "first");
    EXPECT_FALSE(FileEntry("mem:/a").Exists());

    FileEntry folder("mem:/folder");
    m_Memory->CreateDirectory(&folder);
    EXPECT_FALSE(m_Memory->Move(&b, &folder));
    EXPECT_FALSE(m_Memory->Move(&folder, &a)); // folders are not moved
    // A move onto itself is refused without losing the file, which the next move still finds with
    // its contents.
    EXPECT_FALSE(m_Memory->Move(&b, &b));
    FileEntry fresh("mem:/fresh");
    EXPECT_TRUE(m_Memory->Move(&b, &fresh));
    EXPECT_EQ(Get("mem:/fresh"), "first");

    // A copy within the memory file system is not supported.
    FileEntry copy("mem:/copy");
    EXPECT_FALSE(FileAccessor::Copy(fresh, copy, 0));
}

TEST_F(MemoryFileSystemTest, SeeksFromTheEndCountBackAndNeverBeforeTheStart)
{
    Put("mem:/hundred", std::string(100, 'h'));
    FileEntry entry("mem:/hundred");
    ASSERT_TRUE(m_Memory->Open(&entry, kFileOpenRead, 0));
    // From the end, the offset is subtracted from the size: 100 - 10 = 90. From the current
    // position it is added: 90 - 40 = 50.
    EXPECT_TRUE(m_Memory->Seek(&entry, 10, kFileSeekEnd));
    EXPECT_EQ(m_Memory->Tell(&entry), 90u);
    EXPECT_TRUE(m_Memory->Seek(&entry, -40, kFileSeekCurrent));
    EXPECT_EQ(m_Memory->Tell(&entry), 50u);
    // Positions before the start or past the end are refused and keep the position.
    EXPECT_FALSE(m_Memory->Seek(&entry, -51, kFileSeekCurrent));
    EXPECT_FALSE(m_Memory->Seek(&entry, 101, kFileSeekEnd));
    EXPECT_FALSE(m_Memory->Seek(&entry, -1, kFileSeekEnd));
    EXPECT_FALSE(m_Memory->Seek(&entry, -5, kFileSeekBegin));
    EXPECT_FALSE(m_Memory->Seek(&entry, 101, kFileSeekBegin));
    EXPECT_EQ(m_Memory->Tell(&entry), 50u);
    // The position equal to the size is valid. A read there succeeds and reports zero bytes, which
    // is how the end of the file shows.
    EXPECT_TRUE(m_Memory->Seek(&entry, 100, kFileSeekBegin));
    char buffer[4];
    uint64_t count = 7;
    EXPECT_TRUE(m_Memory->Read(&entry, 4, buffer, &count));
    EXPECT_EQ(count, 0u);
    m_Memory->Close(&entry);
}

TEST_F(MemoryFileSystemTest, ModesLimitWhatAnOpenFileMayDo)
{
    Put("mem:/m", "0123456789");
    FileEntry reader("mem:/m");
    ASSERT_TRUE(m_Memory->Open(&reader, kFileOpenRead, 0));
    uint64_t count = 0;
    EXPECT_FALSE(m_Memory->Write(&reader, 1, "x", &count));
    EXPECT_FALSE(m_Memory->Truncate(&reader, 0));
    m_Memory->Close(&reader);

    FileEntry appender("mem:/m");
    ASSERT_TRUE(m_Memory->Open(&appender, kFileOpenAppend, 0));
    // Append mode starts at the end of the ten existing bytes, so the write below extends the file
    // and does not overwrite it.
    EXPECT_EQ(m_Memory->Tell(&appender), 10u);
    char byte;
    EXPECT_FALSE(m_Memory->Read(&appender, 1, &byte, &count)); // append mode does not read
    EXPECT_TRUE(m_Memory->Write(&appender, 2, "ab", &count));
    m_Memory->Close(&appender);
    EXPECT_EQ(Get("mem:/m"), "0123456789ab");

    FileEntry writer("mem:/m");
    ASSERT_TRUE(m_Memory->Open(&writer, kFileOpenWrite, 0)); // truncates
    EXPECT_EQ(m_Memory->Size(&writer), 0u);
    m_Memory->Close(&writer);
    // This entry was never opened. Read fails on it and Tell answers 0, although the file itself
    // exists.
    FileEntry closed("mem:/m");
    EXPECT_FALSE(m_Memory->Read(&closed, 1, &byte, &count));
    EXPECT_EQ(m_Memory->Tell(&closed), 0u);
}

TEST_F(MemoryFileSystemTest, DeletingAnOpenFileLeavesItsReaderWorking)
{
    Put("mem:/open", "still here");
    FileEntry reader("mem:/open");
    ASSERT_TRUE(m_Memory->Open(&reader, kFileOpenRead, 0));
    FileEntry victim("mem:/open");
    // Delete is not refused because of the open reader, so the bytes have to live until that
    // reader is done with them.
    EXPECT_TRUE(m_Memory->Delete(&victim, false));
    char buffer[10];
    uint64_t count = 0;
    EXPECT_TRUE(m_Memory->ReadAt(&reader, 0, 10, buffer, &count));
    EXPECT_EQ(std::string(buffer, count), "still here");
    EXPECT_TRUE(m_Memory->Close(&reader));
}

TEST_F(MemoryFileSystemTest, SingleBlockOverACallersBufferNeverGrows)
{
    char callerBuffer[100];
    std::memset(callerBuffer, '.', sizeof(callerBuffer));
    // With a caller's buffer the size counts as contents, so the file is 100 bytes long from the
    // start.
    SingleBlockMemoryFileData data(kMemFile, callerBuffer, sizeof(callerBuffer), false);
    const std::string fifty(50, 'w');
    // Only the bytes from 80 to 99 fit, so 20 of the 50 are written and the count says so. At
    // offset 100 nothing fits.
    EXPECT_EQ(data.Write(80, fifty.size(), fifty.data()), 20u);
    EXPECT_EQ(data.Write(100, 1, "x"), 0u);
    EXPECT_EQ(data.Write(0, 0, "x"), 0u);
    EXPECT_EQ(data.GetSize(), 100u);
    EXPECT_EQ(std::string(callerBuffer + 80, 20), std::string(20, 'w'));
    char out[10];
    // Five bytes remain from offset 95, so the read is cut short.
    EXPECT_EQ(data.Read(95, 10, out), 5u);
    EXPECT_EQ(data.Read(150, 10, out), 0u); // past the end: nothing, and no read before the buffer
    EXPECT_EQ(data.Read(0, 0, nullptr), 0u);  // an empty read needs no buffer
}

// A stored size is only a claim (a damaged web-stream directory may name 0xFFFFFF00 bytes in a
// 1 KB download): the room made up front is capped and the rest grows with what is written.
TEST_F(MemoryFileSystemTest, AClaimedSizeReservesAtMostAMegabyteUpFront)
{
    // With no buffer given, the size is only a request for room: capacity is capped and the file
    // starts empty.
    SingleBlockMemoryFileData claimed(kMemFile, nullptr, 0xFFFFFF00ull, false);
    EXPECT_EQ(claimed.GetCapacity(), SingleBlockMemoryFileData::kMaxInitialReservation);
    EXPECT_EQ(claimed.GetSize(), 0u);
    const std::string bytes(2000, 'w');
    EXPECT_EQ(claimed.Write(0, bytes.size(), bytes.data()), bytes.size());
    EXPECT_EQ(claimed.GetCapacity(), SingleBlockMemoryFileData::kMaxInitialReservation);
    // This write starts exactly where the reservation ends and so forces the buffer to grow. The
    // cap limits the first allocation, not the file.
    EXPECT_EQ(claimed.Write(SingleBlockMemoryFileData::kMaxInitialReservation, 4, "more"), 4u);
    EXPECT_EQ(claimed.GetSize(), SingleBlockMemoryFileData::kMaxInitialReservation + 4);
}

TEST_F(MemoryFileSystemTest, SingleBlockOwnedBufferGrowsAndFillsGapsWithZeros)
{
    SingleBlockMemoryFileData reserved(kMemFile, nullptr, 64, false);
    EXPECT_EQ(reserved.GetSize(), 0u);
    EXPECT_EQ(reserved.GetCapacity(), 64u);
    // Writing at offset 10 makes the size 10 + 3 = 13, and the ten skipped bytes must read as
    // zeros.
    EXPECT_EQ(reserved.Write(10, 3, "abc"), 3u);
    EXPECT_EQ(reserved.GetSize(), 13u);
    char out[13];
    reserved.Read(0, 13, out);
    EXPECT_EQ(std::string(out, 10), std::string(10, '\0'));
    // The write ends at 70, past the capacity of 64, which doubles to 128. The size follows the
    // written end, not the capacity.
    EXPECT_EQ(reserved.Write(60, 10, "0123456789"), 10u);
    EXPECT_EQ(reserved.GetCapacity(), 128u);
    EXPECT_EQ(reserved.GetSize(), 70u);

    // The block comes from the allocator under the label that the object is given too, and
    // ownership passes with the last argument, so the test must not free it.
    void* owned = ORLEN_MALLOC(kMemFile, 4);
    std::memcpy(owned, "abcd", 4);
    SingleBlockMemoryFileData taken(kMemFile, owned, 4, true); // freed by the object
    void* view = nullptr;
    taken.Lock(&view);
    // A single block is contiguous already, so Lock hands out the buffer itself and makes no copy.
    EXPECT_EQ(view, owned);
    taken.Unlock(view);
}

TEST_F(MemoryFileSystemTest, CreateFileWithDataServesTheCallersBytes)
{
    // Static, so the array stays valid after the test returns, while the file may still refer to
    // it. The size passed below leaves out the terminating zero.
    static char bytes[] = "archive bytes";
    EXPECT_TRUE(m_Memory->CreateFileWithData("mem:/cache/file", bytes, sizeof(bytes) - 1, false));
    EXPECT_EQ(Get("mem:/cache/file"), "archive bytes");
    // Without data the 1000 only reserves room; the new file has length 0.
    EXPECT_TRUE(m_Memory->CreateFileWithData("mem:/cache/reserved", nullptr, 1000, false));
    EXPECT_EQ(GetFileLength("mem:/cache/reserved"), 0u);
    FileEntry entry("mem:/cache/file");
    EXPECT_FALSE(m_Memory->CreateFile(&entry)); // exists already
    FileEntry fresh("mem:/cache/new");
    EXPECT_TRUE(m_Memory->CreateFile(&fresh));
    EXPECT_FALSE(m_Memory->IsDirectory(&fresh));
}

TEST_F(MemoryFileSystemTest, ParentPathAndOtherAnswers)
{
    ASSERT_TRUE(CreateDirectoryAtPath("mem:/p"));
    std::string parent;
    // The parent must have a record: "mem:/p" was created, while "mem:/q" below was not and gives
    // no answer.
    EXPECT_TRUE(m_Memory->GetParentPath("mem:/p/child", parent));
    EXPECT_EQ(parent, "mem:/p");
    EXPECT_FALSE(m_Memory->GetParentPath("mem:/q/child", parent));
    FileEntry entry("mem:/p");
    EXPECT_FALSE(m_Memory->SetFileFlags(&entry, 1, 1));
    EXPECT_FALSE(m_Memory->IsSymLink(&entry));
    EXPECT_EQ(m_Memory->GetLastModified(&entry).secondsLow, 0u);
    EXPECT_STREQ(m_Memory->GetName(), "Memory");
}

TEST_F(MemoryFileSystemTest, MemoryFileWithoutDataMakesAPrivateFile)
{
    MemoryFile file(kMemFile, nullptr, kFileOpenReadWrite);
    uint64_t count = 0;
    EXPECT_TRUE(file.Write(3, "abc", &count));
    EXPECT_EQ(file.Length(), 3u);
    // Shrinking from three bytes to one works through the open file, which needs no path.
    EXPECT_TRUE(file.SetLength(1));
    EXPECT_EQ(file.Length(), 1u);
    EXPECT_TRUE(file.Flush());
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Seek(0, kFileSeekBegin));
}

TEST_F(MemoryFileSystemTest, OffsetsAndSizesPastTheLargestFileAreRefusedBeforeAnyArithmetic)
{
    // Wrapping past 2^64 would write anywhere; 2^52 would ask for an impossible allocation.
    const uint64_t offsets[] = {UINT64_MAX - 5, UINT64_MAX, uint64_t(1) << 52, kMaxMemoryFileSize,
                                kMaxMemoryFileSize - 3};
    char callerBuffer[16] = {};
    MultiBlocksMemoryFileData blocks(kMemFile);
    SingleBlockMemoryFileData owned(kMemFile, nullptr, 16, true);
    SingleBlockMemoryFileData caller(kMemFile, callerBuffer, sizeof(callerBuffer), false);
    MemoryFileData* files[] = {&blocks, &owned, &caller};
    for (MemoryFileData* data : files)
    {
        ASSERT_EQ(data->Write(0, 4, "abcd"), 4u);
        // UINT64_MAX - 5 plus 10 would wrap to 4 and look like a small valid end. At
        // kMaxMemoryFileSize - 3 the start is within the limit but the end is not, so both have to
        // be checked, and nothing is written in part.
        for (uint64_t offset : offsets)
            EXPECT_EQ(data->Write(offset, 10, "0123456789"), 0u) << offset;
        for (uint64_t size : {UINT64_MAX, uint64_t(1) << 52, kMaxMemoryFileSize + 1})
            EXPECT_FALSE(data->SetSize(size)) << size;
        // The caller's buffer counts as 16 bytes of contents from the start, while the other two
        // hold just the four written. A refused call changes neither.
        EXPECT_EQ(data->GetSize(), data == &caller ? sizeof(callerBuffer) : 4u);
        EXPECT_TRUE(data->SetSize(2));
        EXPECT_EQ(data->GetSize(), 2u);
    }
    // The refused writes and sizes left no blocks behind, and the owned buffer did not grow.
    EXPECT_EQ(blocks.GetAllocatedBlockCount(), 1u);
    EXPECT_LE(owned.GetCapacity(), 16u);
    EXPECT_FALSE(m_Memory->CreateFileWithData("mem:/huge", nullptr, uint64_t(1) << 52, false));

    // The open file refuses such a write instead of reporting nothing written.
    MemoryFile file(kMemFile, nullptr, kFileOpenReadWrite);
    // Starts at 99 so that the zero below must be stored by the refused write.
    uint64_t count = 99;
    EXPECT_FALSE(file.WriteAt(UINT64_MAX - 1, 4, "abcd", &count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(file.Length(), 0u);
}

TEST_F(MemoryFileSystemTest, SeeksThatWouldOverflowAreRefused)
{
    MemoryFile file(kMemFile, nullptr, kFileOpenReadWrite);
    ASSERT_TRUE(file.Write(20, "01234567890123456789", nullptr));
    ASSERT_TRUE(file.Seek(10, kFileSeekBegin));
    const struct
    {
        int64_t offset;
        int origin;
    } rows[] = {
        {INT64_MAX, kFileSeekCurrent}, {INT64_MIN, kFileSeekCurrent}, {INT64_MIN, kFileSeekEnd},
        {INT64_MAX, kFileSeekEnd}, {INT64_MAX, kFileSeekBegin}, {INT64_MIN, kFileSeekBegin},
    };
    // Adding INT64_MAX to position 10 overflows a signed 64-bit value, and INT64_MIN has no
    // positive counterpart, so negating it for a seek from the end would overflow too.
    for (const auto& row : rows)
        EXPECT_FALSE(file.Seek(row.offset, row.origin)) << row.offset << " from " << row.origin;
    EXPECT_EQ(file.Position(), 10u);
    // Landing exactly on 0 is allowed, which also shows that the refused seeks left the position
    // usable.
    EXPECT_TRUE(file.Seek(-10, kFileSeekCurrent));
    EXPECT_EQ(file.Position(), 0u);
}
}
