/*
 * Checks how FileCacherRead serves a file in fixed-size blocks: which reads it requests, what it
 * reads ahead, and what it hands out when a read is short or fails. The fixture writes a patterned
 * file of 30000 bytes and keeps the same bytes in memory for comparison. Tests then read through a
 * cursor, through locked blocks or directly, some with a substitute read service that delays or
 * fails requests. With blocks of 7168 bytes the file has blocks 0 to 4, and the last holds 1328
 * bytes.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Runtime/Serialization/Persistence/SerializedFile/FileCacherRead.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace
{
// Records every request and completes it only when it is waited for, so tests see which reads
// the cacher started ahead of time. The reads themselves go to the read manager's thread.
class DeferredReadService : public AsyncReadManagerService
{
public:
    // Stores the address of the caller's command, which therefore has to stay alive until it is
    // waited for.
    void Request(AsyncReadCommand& command) override
    {
        requests.emplace_back(command.offset, command.size);
        command.status = AsyncReadCommand::kStatusInProgress;
        pending.push_back(&command);
    }
    void WaitForCompletion(AsyncReadCommand& command) override
    {
        // The real read is issued only here. The qualified base calls bypass the override above,
        // so the command is neither recorded twice nor queued again. A command that is no longer
        // pending falls through the loop, which makes a second wait do nothing.
        for (size_t i = 0; i < pending.size(); ++i)
        {
            if (pending[i] == &command)
            {
                pending.erase(pending.begin() + static_cast<long>(i));
                AsyncReadManagerService::Request(command);
                AsyncReadManagerService::WaitForCompletion(command);
                return;
            }
        }
    }
    void CloseCachedFile(const char* path) override
    {
        // Stored as a std::string, so the entry can still be compared after the reader has been
        // destroyed.
        closed.push_back(path);
        AsyncReadManagerService::CloseCachedFile(path);
    }

    std::vector<std::pair<uint64_t, uint64_t>> requests;
    std::vector<AsyncReadCommand*> pending;
    std::vector<std::string> closed;
};

// Fails the reads of one block (by its offset) the first `failures` times it is asked for.
class FlakyBlockService : public AsyncReadManagerService
{
public:
    FlakyBlockService(uint64_t offset, int failures) : m_Offset(offset), m_Failures(failures) {}
    void Request(AsyncReadCommand& command) override
    {
        // The failure is set at once and nothing is written to the command's buffer. Constructed
        // with (7168, 1), the service fails the first request at offset 7168 and passes the second
        // on to the file.
        if (command.offset == m_Offset && m_Failures > 0)
        {
            --m_Failures;
            command.status = AsyncReadCommand::kStatusFailed;
            return;
        }
        AsyncReadManagerService::Request(command);
    }

private:
    uint64_t m_Offset;
    int m_Failures;
};

class FileCacherReadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Path = m_Folder.Join("data.bin");
        m_Bytes.resize(30000);
        // The shifted term makes the blocks differ. The low byte of i * 31 repeats every 256 bytes
        // and 7168 is 28 * 256, so without it every block would start the same and a read from the
        // wrong block would go unnoticed.
        for (size_t i = 0; i < m_Bytes.size(); ++i)
            m_Bytes[i] = static_cast<uint8_t>((i * 31) ^ (i >> 8));
        FILE* file = std::fopen(m_Path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(m_Bytes.data(), 1, m_Bytes.size(), file);
        std::fclose(file);
    }

    TemporaryFolder m_Folder{"serial"};
    std::string m_Path;
    std::vector<uint8_t> m_Bytes;
};
} // namespace

TEST_F(FileCacherReadTest, LargeReadUsesTheCacheThenOneDirectBlockThenTheCache)
{
    DeferredReadService service;
    {
        // The inner scope destroys the reader before the check that its path was closed exactly
        // once.
        FileCacherRead reader(m_Path.c_str(), 7168, service);
        EXPECT_EQ(reader.GetFileLength(), m_Bytes.size());
        EXPECT_EQ(std::string(reader.GetPathName()), m_Path);
        CacheReaderCursor cursor;
        cursor.InitRead(reader, 100, 20000);
        std::vector<uint8_t> out(20000);
        cursor.Read(out.data(), out.size());
        EXPECT_EQ(out, std::vector<uint8_t>(m_Bytes.begin() + 100, m_Bytes.begin() + 20100));
        EXPECT_EQ(cursor.EndRead(), 20100u);

        // Block 0 with block 1 read ahead, the 7068 bytes up to 7168 from the cache; block 1
        // whole by a direct read; the remaining 5764 bytes from block 2. The read-ahead of block 1
        // is still queued with this service, so no further read-ahead is started for block 3.
        const std::vector<std::pair<uint64_t, uint64_t>> expected = {
            {0, 7168}, {7168, 7168}, {7168, 7168}, {14336, 7168}};
        EXPECT_EQ(service.requests, expected);
    }
    ASSERT_EQ(service.closed.size(), 1u);
    EXPECT_EQ(service.closed[0], m_Path);
}

TEST_F(FileCacherReadTest, NextBlockIsReadAheadAndABlockPastTheEndStartsNoRead)
{
    DeferredReadService service;
    FileCacherRead reader(m_Path.c_str(), 7168, service);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    reader.LockCacheBlock(3, &begin, &end);
    EXPECT_EQ(end - begin, 7168);
    EXPECT_EQ(begin[0], m_Bytes[3 * 7168]);
    // The locked block 3 must not be displaced by its own read-ahead, so block 4 has to land in
    // the other slot.
    EXPECT_EQ(reader.GetSlotBlock(0), 4) << "read ahead into the other slot";
    reader.UnlockCacheBlock(3);
    // Counted after block 3 and its read-ahead were requested, so only what locking block 4 adds
    // would show.
    const size_t before = service.requests.size();
    reader.LockCacheBlock(4, &begin, &end);
    // 4 * 7168 is 28672, which leaves 1328 bytes.
    EXPECT_EQ(end - begin, static_cast<long>(m_Bytes.size() - 4 * 7168)) << "the last block is short";
    EXPECT_EQ(begin[0], m_Bytes[4 * 7168]);
    EXPECT_EQ(service.requests.size(), before) << "block 4 was already read and block 5 lies past the end";
    reader.UnlockCacheBlock(4);
}

TEST_F(FileCacherReadTest, ReadsThroughTheReadManagerMatchTheFile)
{
    FileCacherRead reader(m_Path.c_str(), 7168);
    CacheReaderCursor cursor;
    cursor.InitRead(reader, 7160, 30);
    uint64_t crossing = 0;
    cursor.Read(crossing);
    uint64_t expected;
    // Copied byte for byte, so the expected value is in the machine's own byte order, as the
    // cursor's plain read gives it.
    std::memcpy(&expected, m_Bytes.data() + 7160, 8);
    EXPECT_EQ(crossing, expected);
    cursor.EndRead();
}

TEST_F(FileCacherReadTest, ReadingPastTheFileNamesItInTheCorruptionMessage)
{
    FileCacherRead reader(m_Path.c_str(), 7168);
    LogCapture log;
    CacheReaderCursor cursor;
    cursor.InitRead(reader, 29990, 100);
    uint8_t out[16];
    // Only 10 bytes are left from position 29990, so a read of 16 runs past the end even though
    // the range given to InitRead would allow it.
    cursor.Read(out, sizeof(out));
    cursor.EndRead();
    EXPECT_EQ(log.Count("The file '" + m_Path + "' is corrupted! Remove it and launch orlen again!\n[Position out of bounds!]"), 1);
}

TEST_F(FileCacherReadTest, DirectReadPastTheEndIsReportedAndItsShortReadIsNotTakenAsData)
{
    FileCacherRead reader(m_Path.c_str(), 7168);
    LogCapture log;
    // The 0xEE fill lets the last check tell zeros that were written from a buffer that was left
    // alone.
    std::vector<uint8_t> out(20, 0xEE);
    reader.DirectRead(out.data(), 29990, 20);
    EXPECT_TRUE(log.Contains("m_FileSize - position < size"));
    EXPECT_EQ(log.Count("Could not read 20 bytes at position 29990 of the file '" + m_Path + "'."), 1);
    EXPECT_EQ(out, std::vector<uint8_t>(20, 0)) << "a short read gives zeros, not the bytes it happened to get";
}

TEST_F(FileCacherReadTest, AFailedBlockReadGivesZerosOnceAndIsReadAgainOnItsNextUse)
{
    FlakyBlockService service(7168, 1);
    FileCacherRead reader(m_Path.c_str(), 7168, service);
    LogCapture log;
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    // Locking block 0 also starts the read-ahead of block 1, which uses up the service's single
    // failure.
    reader.LockCacheBlock(0, &begin, &end);
    EXPECT_EQ(begin[5], m_Bytes[5]);
    reader.UnlockCacheBlock(0);
    // Block 1 was read ahead and failed: its bytes are zeros, never the buffer's old contents.
    reader.LockCacheBlock(1, &begin, &end);
    ASSERT_EQ(end - begin, 7168);
    // The pattern is not all zeros across block 1, so this count cannot be met by data that was
    // really read.
    EXPECT_EQ(std::count(begin, end, 0), 7168);
    reader.UnlockCacheBlock(1);
    EXPECT_EQ(log.Count("Could not read 7168 bytes at position 7168 of the file '" + m_Path + "'."), 1);
    // Nothing is left to fail, so a block that had been kept as zeros would show up in the
    // comparison below.
    reader.LockCacheBlock(1, &begin, &end);
    EXPECT_TRUE(std::equal(begin, end, m_Bytes.begin() + 7168)) << "the second use reads the block again";
    reader.UnlockCacheBlock(1);
    // One entry for the whole test: the failed read is logged once and the successful retry adds
    // nothing.
    EXPECT_EQ(log.Entries().size(), 1u);
}
