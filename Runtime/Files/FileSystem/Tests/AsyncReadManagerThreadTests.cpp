/*
 * Exercises the reader thread behind AsyncReadManager. A command carrying path, buffer, offset and
 * size goes to Request, WaitForCompletion blocks until it has been served, and its status tells
 * the outcome. The fixture writes seven files of 1000 patterned bytes through a file system that
 * records opens, so tests can check the data and also see when the manager reused a file it
 * already held open. Commands and buffers must stay alive until served, because they are filled in
 * from another thread. A last test covers equality of StreamedResource.
 */
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "Runtime/Files/FileSystem/AsyncRead/AsyncReadManager.h"
#include "Runtime/Files/FileSystem/AsyncRead/StreamedResource.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Counts opens per path; everything else is the memory file system's.
class OpenCountingFileSystem : public RecordingFileSystem
{
public:
    bool Open(FileEntry* entry, uint32_t mode, uint32_t flags) override
    {
        // Noted before forwarding, so refused opens are listed too. Tests read the list once their
        // requests have completed.
        opens.push_back(entry->path);
        return RecordingFileSystem::Open(entry, mode, flags);
    }
    std::vector<std::string> opens;
};

// Seven files are two more than the manager keeps open at once, which lets tests force a
// replacement.
class AsyncReadManagerThreadTest : public FilesTest
{
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        // Mounted by address, so TearDown must unmount it before the fixture and this member are
        // destroyed.
        GetFileSystem().Mount(&m_Files);
        for (int i = 0; i < 7; ++i)
        {
            // File i is generated with i + 1 as the second argument, so a test can rebuild the
            // expected bytes from the index alone: file0 uses 1, file6 uses 7.
            const std::string contents = PatternBytes(1000, static_cast<uint32_t>(i + 1));
            ASSERT_TRUE(WriteBytesToFile(contents.data(), contents.size(), PathOf(i).c_str()));
        }
        // Writing the files opened them through m_Files as well; clearing leaves only the opens
        // made by the manager.
        m_Files.opens.clear();
    }
    void TearDown() override
    {
        GetFileSystem().Unmount(&m_Files);
        FilesTest::TearDown();
    }
    static std::string PathOf(int index) { return "rec:/file" + std::to_string(index); }

    // Reads `size` bytes at `offset` and waits; returns the final status.
    int32_t ReadAndWait(AsyncReadManager& manager, const std::string& path, uint64_t offset, uint64_t size, std::vector<char>& buffer)
    {
        // The filler byte shows which part of the buffer a short or failed read left alone.
        buffer.assign(size, '\x7f');
        AsyncReadCommand command;
        command.path = path.c_str();
        command.buffer = buffer.data();
        command.offset = offset;
        command.size = size;
        EXPECT_EQ(command.status.load(), AsyncReadCommand::kStatusNotRequested);
        manager.Request(command);
        // The command is a local variable, so returning before it has completed would leave the
        // manager working on a dead object.
        manager.WaitForCompletion(command);
        return command.status.load();
    }

    OpenCountingFileSystem m_Files;
};

TEST_F(AsyncReadManagerThreadTest, ReadCompletesWithTheBytesAndStatusDone)
{
    AsyncReadManager manager;
    std::vector<char> buffer;
    EXPECT_EQ(ReadAndWait(manager, PathOf(0), 100, 200, buffer), AsyncReadCommand::kStatusDone);
    EXPECT_EQ(std::string(buffer.data(), 200), PatternBytes(1000, 1).substr(100, 200));
}

TEST_F(AsyncReadManagerThreadTest, WaitingOnACompletedCommandReturnsAtOnce)
{
    AsyncReadManager manager;
    std::vector<char> buffer(10);
    AsyncReadCommand command;
    command.path = PathOf(0).c_str();
    command.buffer = buffer.data();
    command.size = 10;
    manager.WaitForCompletion(command); // never requested: returns
    manager.Request(command);
    manager.WaitForCompletion(command);
    EXPECT_EQ(command.status.load(), AsyncReadCommand::kStatusDone);
    manager.WaitForCompletion(command); // already done: returns
    // It may be requested again once completed.
    command.offset = 990;
    // Offset 990 plus 10 bytes ends exactly at 1000, so this is still a full read and not a short
    // one.
    manager.Request(command);
    manager.WaitForCompletion(command);
    EXPECT_EQ(command.status.load(), AsyncReadCommand::kStatusDone);
}

TEST_F(AsyncReadManagerThreadTest, ShortReadAtTheEndFailsButKeepsTheBytesRead)
{
    AsyncReadManager manager;
    std::vector<char> buffer;
    // 900 + 200 runs past the end at 1000, so only 100 bytes arrive. A partial read counts as
    // failed, but the bytes that were read stay in the buffer.
    EXPECT_EQ(ReadAndWait(manager, PathOf(1), 900, 200, buffer), AsyncReadCommand::kStatusFailed);
    EXPECT_EQ(std::string(buffer.data(), 100), PatternBytes(1000, 2).substr(900, 100));
    // The first byte after the data still holds the filler from ReadAndWait.
    EXPECT_EQ(buffer[100], '\x7f');
    // Starting beyond the end yields no bytes at all and fails in the same way.
    EXPECT_EQ(ReadAndWait(manager, PathOf(1), 5000, 10, buffer), AsyncReadCommand::kStatusFailed);
}

TEST_F(AsyncReadManagerThreadTest, UnopenableFileFailsAndIsLoggedOncePerOpen)
{
    AsyncReadManager manager;
    LogCapture capture;
    std::vector<char> buffer;
    EXPECT_EQ(ReadAndWait(manager, "rec:/missing", 0, 10, buffer), AsyncReadCommand::kStatusFailed);
    EXPECT_EQ(ReadAndWait(manager, "rec:/missing", 0, 10, buffer), AsyncReadCommand::kStatusFailed);
    // A failed open isn't remembered: the second request tries again and logs again.
    EXPECT_EQ(capture.Count("Could not open file rec:/missing for read"), 2);
    // The total equals the count above, so nothing else was logged, such as a second message for
    // the failed read.
    EXPECT_EQ(capture.Entries().size(), 2u);
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeError);
    // An empty path is failed without trying to open anything.
    EXPECT_EQ(ReadAndWait(manager, "", 0, 10, buffer), AsyncReadCommand::kStatusFailed);
    EXPECT_EQ(capture.Entries().size(), 2u);
}

TEST_F(AsyncReadManagerThreadTest, SixthFileReplacesTheLeastRecentlyUsed)
{
    AsyncReadManager manager;
    std::vector<char> buffer;
    // Fills all five places for open files, one open each.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(ReadAndWait(manager, PathOf(i), 0, 10, buffer), AsyncReadCommand::kStatusDone);
    ASSERT_EQ(ReadAndWait(manager, PathOf(0), 10, 10, buffer), AsyncReadCommand::kStatusDone); // file1 is now oldest
    // Six reads but five opens: the second read of file0 used the open file and also made it the
    // most recently used.
    EXPECT_EQ(m_Files.opens.size(), 5u);
    ASSERT_EQ(ReadAndWait(manager, PathOf(5), 0, 10, buffer), AsyncReadCommand::kStatusDone);
    ASSERT_EQ(ReadAndWait(manager, PathOf(0), 0, 10, buffer), AsyncReadCommand::kStatusDone); // still open
    // Only file5 added an open. Had age been counted from the first open, file0 would have been
    // closed and this would be 7.
    EXPECT_EQ(m_Files.opens.size(), 6u);
    ASSERT_EQ(ReadAndWait(manager, PathOf(1), 0, 10, buffer), AsyncReadCommand::kStatusDone); // reopened
    EXPECT_EQ(m_Files.opens, (std::vector<std::string>{PathOf(0), PathOf(1), PathOf(2), PathOf(3), PathOf(4), PathOf(5), PathOf(1)}));
}

TEST_F(AsyncReadManagerThreadTest, CloseCachedFileClosesItsFileAndIgnoresUnknownPaths)
{
    AsyncReadManager manager;
    std::vector<char> buffer;
    ASSERT_EQ(ReadAndWait(manager, PathOf(0), 0, 10, buffer), AsyncReadCommand::kStatusDone);
    manager.CloseCachedFile(PathOf(0).c_str());
    manager.CloseCachedFile("rec:/never-opened");
    ASSERT_EQ(ReadAndWait(manager, PathOf(0), 0, 10, buffer), AsyncReadCommand::kStatusDone);
    // One open before the close and one after it; the unknown path changed nothing.
    EXPECT_EQ(m_Files.opens.size(), 2u);
    // The reader thread holds the file open between requests, and lets go of it when told.
    auto stateOf = [&](const std::string& path) {
        // A path with no record gives -1, so a missing file isn't mistaken for an untouched
        // default.
        int32_t state = 0;
        m_Files.InspectRecord(path.c_str(), [&](const MemoryFileSystem::Record* record) { state = record != nullptr ? record->state : -1; });
        return state;
    };
    EXPECT_EQ(stateOf(PathOf(0)), MemoryFileSystem::kRecordOpenForReading);
    manager.CloseCachedFile(PathOf(0).c_str());
    // Checked straight after the call, so CloseCachedFile must not return before the file has
    // really been let go.
    EXPECT_EQ(stateOf(PathOf(0)), MemoryFileSystem::kRecordClosed);

    AsyncReadCommand close;
    // Closing is also a kind of command that passes through Request like a read. It ends as done
    // even when the file wasn't open.
    close.kind = AsyncReadCommand::kKindCloseCachedFile;
    close.path = "rec:/not-open";
    manager.Request(close);
    manager.WaitForCompletion(close);
    EXPECT_EQ(close.status.load(), AsyncReadCommand::kStatusDone);
}

TEST_F(AsyncReadManagerThreadTest, DestructionServesQueuedCommandsFirst)
{
    constexpr int kCount = 40;
    // Held by pointer so that each command keeps its address while the vector grows; the reader
    // thread is using it meanwhile.
    std::vector<std::unique_ptr<AsyncReadCommand>> commands;
    // Sized up front and never resized, so the data pointers given to the commands stay valid.
    // Declared outside the inner block to outlive the manager.
    std::vector<std::vector<char>> buffers(kCount, std::vector<char>(50));
    {
        AsyncReadManager manager;
        for (int i = 0; i < kCount; ++i)
        {
            auto command = std::make_unique<AsyncReadCommand>();
            command->path = PathOf(i % 7).c_str();
            command->buffer = buffers[i].data();
            // Offsets run from 0 to 39, so the last read ends at byte 89, well inside the 1000
            // bytes.
            command->offset = static_cast<uint64_t>(i);
            command->size = 50;
            manager.Request(*command);
            commands.push_back(std::move(command));
        }
    } // destroyed with the commands still queued
    for (int i = 0; i < kCount; ++i)
    {
        EXPECT_EQ(commands[i]->status.load(), AsyncReadCommand::kStatusDone) << i;
        // Command 9, for example, read file2 (9 % 7) from offset 9, whose pattern argument is 3.
        EXPECT_EQ(std::string(buffers[i].data(), 50), PatternBytes(1000, static_cast<uint32_t>(i % 7 + 1)).substr(i, 50)) << i;
    }
}

TEST_F(AsyncReadManagerThreadTest, RequestsFromSeveralThreadsAllComplete)
{
    AsyncReadManager manager;
    constexpr int kThreads = 4;
    constexpr int kReadsPerThread = 25;
    // One slot per thread, so the increments need no lock; the slots are read only after the
    // joins.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> requesters;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined below.
        requesters.emplace_back([&, t] {
            std::vector<char> buffer(64);
            AsyncReadCommand command;
            for (int i = 0; i < kReadsPerThread; ++i)
            {
                // Threads start on different files and walk through all seven, so more files are
                // wanted than can stay open. Thread 3 at i = 5 reads file1, since 8 % 7 is 1.
                const int file = (t + i) % 7;
                command.path = PathOf(file).c_str();
                command.buffer = buffer.data();
                command.offset = static_cast<uint64_t>(i * 10);
                command.size = 64;
                // The same command is used again on each pass, which is allowed because the wait
                // below has always finished before the next request.
                manager.Request(command);
                manager.WaitForCompletion(command);
                const std::string expected = PatternBytes(1000, static_cast<uint32_t>(file + 1)).substr(i * 10, 64);
                if (command.status.load() != AsyncReadCommand::kStatusDone || std::string(buffer.data(), 64) != expected)
                    ++failures[t];
            }
        });
    }
    for (std::thread& requester : requesters)
        requester.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

TEST_F(AsyncReadManagerThreadTest, GlobalManagerLifecycle)
{
    CreateAsyncReadManager();
    std::vector<char> buffer;
    // The global manager may be used only between its create and destroy calls. This reads the
    // whole file, ending exactly at its last byte.
    EXPECT_EQ(ReadAndWait(GetAsyncReadManager(), PathOf(2), 0, 1000, buffer), AsyncReadCommand::kStatusDone);
    DestroyAsyncReadManager();
}

TEST(StreamedResourceTest, EqualityComparesPathOffsetAndSize)
{
    StreamedResource a;
    a.m_Source = "sharedassets0.resource";
    a.m_Offset = 64;
    a.m_Size = 100;
    StreamedResource b = a;
    EXPECT_TRUE(a == b);
    b.m_Size = 101;
    EXPECT_FALSE(a == b);
    // Reset to an equal copy first, so that only the source differs in the next check.
    b = a;
    b.m_Source = "other";
    EXPECT_TRUE(a != b);
}
}
