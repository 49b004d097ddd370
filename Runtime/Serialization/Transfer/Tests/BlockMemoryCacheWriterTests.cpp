/*
 * Checks a cache writer that keeps its stream in separate 256-byte blocks. WriteAll sends bytes
 * through a cursor and completes the stream, and ReadBack reads the writer's block list with a
 * block reader, so content is compared after a full round trip. The tests look at block counts,
 * reuse of one writer for several streams, and locks taken without a cursor.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Different seeds change the byte at every position, so bytes left over from an earlier stream in
// a reused block would show up in the comparison.
std::vector<uint8_t> PatternBytes(size_t count, uint8_t seed)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + seed);
    return bytes;
}

// Writes the bytes from position 0 and completes; returns the written length.
uint64_t WriteAll(BlockMemoryCacheWriter& writer, const std::vector<uint8_t>& bytes)
{
    CacheWriterCursor cursor;
    cursor.InitWrite(writer);
    // An empty vector may return a null data pointer, so no write is made for it.
    if (!bytes.empty())
        cursor.Write(bytes.data(), bytes.size());
    const uint64_t length = cursor.GetPosition();
    EXPECT_TRUE(cursor.EndWrite());
    return length;
}

std::vector<uint8_t> ReadBack(const BlockMemoryCacheWriter& writer)
{
    // The reader borrows the writer's block pointers and length, so the writer has to stay alive
    // and unchanged until the read ends.
    MemoryCacherReadBlocks reader(writer.GetBlocks(), writer.GetFileLength(), BlockMemoryCacheWriter::kBlockSize);
    std::vector<uint8_t> bytes(writer.GetFileLength());
    CacheReaderCursor cursor;
    cursor.InitRead(reader, 0, bytes.size());
    if (!bytes.empty())
        cursor.Read(bytes.data(), bytes.size());
    cursor.EndRead();
    return bytes;
}

TEST(BlockMemoryCacheWriter, CompletedStreamKeepsLengthOver256PlusOneBlocks)
{
    struct Row
    {
        size_t length;
        uint64_t blocks;
    };
    // The count is length / 256 + 1 with whole-number division. 600 gives 2 + 1 = 3, while 256
    // gives 2 because a write that ends on a block edge has already moved on to the next block.
    const Row rows[] = {{0, 1}, {1, 1}, {255, 1}, {256, 2}, {257, 2}, {600, 3}, {1024, 5}};
    for (const Row& row : rows)
    {
        BlockMemoryCacheWriter writer(kMemTempAlloc);
        const std::vector<uint8_t> bytes = PatternBytes(row.length, 5);
        EXPECT_EQ(WriteAll(writer, bytes), row.length);
        EXPECT_EQ(writer.GetFileLength(), row.length) << row.length;
        EXPECT_EQ(writer.GetBlockCount(), row.blocks) << row.length;
        EXPECT_EQ(writer.GetLockCount(), 0) << row.length;
        EXPECT_EQ(ReadBack(writer), bytes) << row.length;
    }
}

TEST(BlockMemoryCacheWriter, ShorterSecondObjectReleasesTheBlocksBeyondIt)
{
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    WriteAll(writer, PatternBytes(1000, 1));
    EXPECT_EQ(writer.GetBlockCount(), 4u);
    uint8_t* const firstBlock = writer.GetBlocks()[0];

    // Ten bytes need one block, so completing the second stream drops three of the four blocks and
    // keeps the first in place.
    const std::vector<uint8_t> second = PatternBytes(10, 99);
    WriteAll(writer, second);
    EXPECT_EQ(writer.GetBlockCount(), 1u);
    EXPECT_EQ(writer.GetBlocks()[0], firstBlock); // reused, not reallocated
    EXPECT_EQ(ReadBack(writer), second);

    // Growing again after blocks were released must give usable blocks: 700 / 256 + 1 = 3.
    const std::vector<uint8_t> third = PatternBytes(700, 42);
    WriteAll(writer, third);
    EXPECT_EQ(writer.GetBlockCount(), 3u);
    EXPECT_EQ(ReadBack(writer), third);
}

TEST(BlockMemoryCacheWriter, BlocksAreAlignedAndTheListGrowsToTheLockedIndex)
{
    BlockMemoryCacheWriter writer(kMemDefault);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    // Locking index 6 on an empty writer makes the list seven entries long at once, without
    // locking the lower blocks first.
    writer.LockCacheBlock(6, &begin, &end);
    EXPECT_EQ(writer.GetBlockCount(), 7u);
    EXPECT_EQ(writer.GetLockCount(), 1);
    EXPECT_EQ(end - begin, 256);
    EXPECT_EQ(begin, writer.GetBlocks()[6]);
    for (uint64_t i = 0; i < writer.GetBlockCount(); ++i)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(writer.GetBlocks()[i]) % 16, 0u) << i;
    writer.UnlockCacheBlock(6);
    EXPECT_EQ(writer.GetLockCount(), 0);
}

TEST(BlockMemoryCacheWriter, DescribesItselfAsAMemoryStreamWithoutAddress)
{
    BlockMemoryCacheWriter writer(kMemTempAlloc);
    EXPECT_EQ(writer.GetCacheBlockSize(), 256u);
    EXPECT_STREQ(writer.GetPathName(), "MemoryStream");
    EXPECT_EQ(writer.GetFileLength(), 0u);
    LogCapture capture;
    // The blocks are not contiguous, so there is no single address to return: the call gives null
    // and logs one message.
    EXPECT_EQ(writer.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(capture.Messages(), (std::vector<std::string>{"GetAddressOfMemory called on CacheWriterBase which does not support it"}));
}
} // namespace
