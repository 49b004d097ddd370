/*
 * Checks the cursors that read and write typed values over block-based caches. A reading cursor is
 * given a byte range by InitRead, locks the block under its position, moves to other blocks as
 * reads or skips cross an edge, and returns its absolute position from EndRead. Reads outside the
 * range give zeros and one corruption message instead of neighbouring bytes. A writing cursor
 * grows its target block by block, and EndWrite cuts it to the written length. Lock counts and
 * recorded calls show how the cursors use the reader and writer beneath them.
 */
#include <gtest/gtest.h>
#include <numeric>
#include <vector>
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/MemoryCacheWriter.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Transfer/CorruptedStreamMessage.h"

namespace
{
// Neighbouring bytes differ, so a read that is off by a few bytes gives other values.
std::vector<uint8_t> CountingBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    return bytes;
}

// A memory reader that records which blocks were locked and which direct reads were made.
class RecordingReader : public MemoryCacheReader
{
public:
    using MemoryCacheReader::MemoryCacheReader;
    // Notes the position and size, then forwards, so that the cursor still receives real data.
    void DirectRead(void* destination, uint64_t position, uint64_t size) override
    {
        directReads.emplace_back(position, size);
        MemoryCacheReader::DirectRead(destination, position, size);
    }
    void LockCacheBlock(int32_t block, uint8_t** begin, uint8_t** end) override
    {
        lockedBlocks.push_back(block);
        MemoryCacheReader::LockCacheBlock(block, begin, end);
    }
    std::vector<std::pair<uint64_t, uint64_t>> directReads;
    std::vector<int32_t> lockedBlocks;
};
} // namespace

TEST(CacheReaderCursorTest, ReadAcrossABlockBoundaryReturnsTheContiguousBytes)
{
    const std::vector<uint8_t> bytes = CountingBytes(600);
    MemoryCacheReader reader(bytes.data(), bytes.size());
    CacheReaderCursor cursor;
    // The range is 250 to 350. The first read takes 6 bytes from block 0 and 14 from block 1.
    cursor.InitRead(reader, 250, 100);
    uint8_t out[20];
    cursor.Read(out, sizeof(out));
    EXPECT_EQ(std::vector<uint8_t>(out, out + 20), std::vector<uint8_t>(bytes.begin() + 250, bytes.begin() + 270));
    uint32_t word = 0;
    cursor.Read(word);
    uint32_t expected;
    std::memcpy(&expected, bytes.data() + 270, 4);
    EXPECT_EQ(word, expected);
    // EndRead returns the position in the whole stream, 250 + 20 + 4, not the distance from the
    // start of the range. It also gives back the block lock.
    EXPECT_EQ(cursor.EndRead(), 274u);
    EXPECT_EQ(reader.GetLockCount(), 0);
}

TEST(CacheReaderCursorTest, ObjectEndingOnABlockBoundaryEndsCleanly)
{
    const std::vector<uint8_t> bytes = CountingBytes(512);
    MemoryCacheReader reader(bytes.data(), bytes.size());
    LogCapture log;
    CacheReaderCursor cursor;
    // The last byte read ends both the range and block 0. Reaching that edge must not count as
    // reading past the range, so the log stays empty.
    cursor.InitRead(reader, 0, 256);
    std::vector<uint8_t> out(256);
    for (uint8_t& byte : out)
        cursor.Read(byte);
    EXPECT_EQ(cursor.EndRead(), 256u);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(CacheReaderCursorTest, ReadingPastTheRangeLogsOnceAndReadsZeros)
{
    const std::vector<uint8_t> bytes = CountingBytes(64);
    MemoryCacheReader reader(bytes.data(), bytes.size());
    LogCapture log;
    CacheReaderCursor cursor;
    // The memory holds 64 bytes but the range covers just 10, so it is the range that refuses the
    // second read, not the end of the data.
    cursor.InitRead(reader, 0, 10);
    uint64_t first = 0;
    cursor.Read(first);
    uint32_t pastEnd = 0xFFFFFFFFu;
    cursor.Read(pastEnd); // 8 + 4 > 10
    EXPECT_EQ(pastEnd, 0u);
    EXPECT_TRUE(cursor.IsOutOfBounds());
    uint8_t more[40];
    // The fill value shows that the refused read really writes zeros rather than leaving the
    // destination alone.
    std::memset(more, 0xAB, sizeof(more));
    cursor.Read(more, sizeof(more));
    EXPECT_EQ(more[0], 0);
    EXPECT_EQ(more[39], 0);
    cursor.EndRead();
    // Two reads were refused but one message is logged: once the cursor is out of bounds, later
    // reads stay silent.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, kCorruptedMemoryStream);
    EXPECT_EQ(log.Entries()[0].mode, 0x8011u);
}

TEST(CacheReaderCursorTest, FastPathStopsAtTheRangeEndInsideALaterBlock)
{
    // The object's range ends in the middle of block 1: bytes after it, still in the same
    // cached block, belong to another object and must not be read.
    const std::vector<uint8_t> bytes = CountingBytes(1024);
    MemoryCacheReader reader(bytes.data(), bytes.size());
    LogCapture log;
    CacheReaderCursor cursor;
    cursor.InitRead(reader, 200, 100); // [200, 300): block 0 then block 1 up to 300
    // 96 bytes from 200 take 56 from block 0 and 40 from block 1, leaving exactly one 4-byte value
    // before the range ends at 300.
    std::vector<uint8_t> body(96);
    cursor.Read(body.data(), body.size()); // crosses into block 1, now at 296
    uint32_t last = 0;
    cursor.Read(last); // 296..300: allowed
    EXPECT_TRUE(log.Entries().empty());
    uint32_t beyond = 0xFFFFFFFFu;
    cursor.Read(beyond); // 300..304 lies in the cached block 1 but past the range
    EXPECT_EQ(beyond, 0u);
    EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
}

TEST(CacheReaderCursorTest, AbsoluteReadBeforeTheRangeInsideTheBlockIsRefused)
{
    const std::vector<uint8_t> bytes = CountingBytes(256);
    MemoryCacheReader reader(bytes.data(), bytes.size());
    LogCapture log;
    CacheReaderCursor cursor;
    cursor.InitRead(reader, 100, 50);
    uint32_t value = 0xFFFFFFFFu;
    // Position 96 lies in the block that is already locked, so checking the block alone would let
    // it through. The range's lower bound of 100 has to be tested too.
    cursor.ReadAt(value, 96);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(log.Count(kCorruptedMemoryStream), 1);
}

TEST(CacheReaderCursorTest, AbsoluteReadInAnotherBlockRelocksAndLeavesTheCursorBehindTheValue)
{
    const std::vector<uint8_t> bytes = CountingBytes(1024);
    RecordingReader reader(bytes.data(), bytes.size());
    CacheReaderCursor cursor;
    cursor.InitRead(reader, 0, 1024);
    uint32_t value = 0;
    // 700 / 256 is 2, so the cursor leaves block 0 for block 2, and after the 4-byte value it
    // stands at 704.
    cursor.ReadAt(value, 700);
    uint32_t expected;
    std::memcpy(&expected, bytes.data() + 700, 4);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(cursor.GetPosition(), 704u);
    EXPECT_EQ(reader.lockedBlocks.back(), 2);
    // An absolute read may also go backwards, which means locking block 0 again.
    cursor.ReadAt(value, 8);
    std::memcpy(&expected, bytes.data() + 8, 4);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(reader.lockedBlocks.back(), 0);
    cursor.EndRead();
}

TEST(CacheReaderCursorTest, SwappedReadsReverseEveryByte)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    MemoryCacheReader reader(bytes, sizeof(bytes));
    CacheReaderCursor cursor;
    cursor.InitRead(reader, 0, 8);
    int64_t wide = 0;
    cursor.ReadSwapped(wide);
    EXPECT_EQ(wide, 0x0102030405060708);
    cursor.EndRead();

    // The same cursor can start over with InitRead after EndRead. The 2-byte value and the skip of
    // 2 bring the float to offset 4.
    cursor.InitRead(reader, 0, 8);
    uint16_t narrow = 0;
    float real = 0;
    cursor.ReadSwapped(narrow);
    EXPECT_EQ(narrow, 0x0102);
    cursor.Skip(2);
    cursor.ReadSwapped(real);
    // The float is compared by its bit pattern, which shows the byte order directly and avoids a
    // floating-point comparison.
    uint32_t bits;
    std::memcpy(&bits, &real, 4);
    EXPECT_EQ(bits, 0x05060708u);
    cursor.EndRead();
}

TEST(CacheReaderCursorTest, LargeReadsGoStraightToTheReaderForWholeBlocks)
{
    const std::vector<uint8_t> bytes = CountingBytes(2000);
    RecordingReader reader(bytes.data(), bytes.size());
    CacheReaderCursor cursor;
    cursor.InitRead(reader, 100, 1500);
    std::vector<uint8_t> out(1200);
    cursor.Read(out.data(), out.size());
    // 156 bytes up to the boundary at 256, then 4 whole blocks (256 … 1280), then 20 bytes.
    ASSERT_EQ(reader.directReads.size(), 1u);
    // One direct read covers 256 to 1280. The partial blocks before and after it are copied from
    // locked blocks, so they do not appear in the list.
    EXPECT_EQ(reader.directReads[0], std::make_pair(uint64_t(256), uint64_t(1024)));
    EXPECT_EQ(out, std::vector<uint8_t>(bytes.begin() + 100, bytes.begin() + 1300));
    EXPECT_EQ(cursor.EndRead(), 1300u);
}

TEST(CacheReaderCursorTest, SkipPastTheBlockRelocksTheBlockOfTheNewPosition)
{
    const std::vector<uint8_t> bytes = CountingBytes(1024);
    RecordingReader reader(bytes.data(), bytes.size());
    CacheReaderCursor cursor;
    cursor.InitRead(reader, 0, 1024);
    cursor.Skip(600);
    // Position 600 is in block 2, which spans 512 to 768. If block 0 stayed current, the next read
    // would take its byte from the wrong block.
    EXPECT_EQ(reader.lockedBlocks.back(), 2);
    uint8_t byte = 0;
    cursor.Read(byte);
    EXPECT_EQ(byte, bytes[600]);
    cursor.EndRead();
}

TEST(CacheReaderCursorTest, HugeOrNegativeStoredCountsAreRefusedWithTheCorruptionMessage)
{
    const std::vector<uint8_t> bytes = CountingBytes(64);
    MemoryCacheReader reader(bytes.data(), bytes.size());
    struct Row { int32_t count; uint64_t elementSize; bool accepted; };
    // With 60 bytes left, 15 elements of 4 bytes just fit and 16 need 64. The product 0x7FFFFFFF *
    // 16 does not fit in 32 bits and must still be refused, as must a negative count. Zero
    // elements are accepted.
    const Row rows[] = {{15, 4, true}, {16, 4, false}, {60, 1, true}, {61, 1, false}, {-1, 1, false},
                        {0x7FFFFFFF, 16, false}, {0, 4, true}};
    for (const Row& row : rows)
    {
        // A fresh capture and cursor per row keep one row's message and out-of-bounds state from
        // affecting the next.
        LogCapture log;
        CacheReaderCursor cursor;
        cursor.InitRead(reader, 0, 64);
        // Leaves 60 of the 64 bytes, as if a 4-byte count had just been read.
        cursor.Skip(4);
        EXPECT_EQ(cursor.AcceptStoredCount(row.count, row.elementSize), row.accepted) << row.count;
        EXPECT_EQ(log.Count(kCorruptedMemoryStream), row.accepted ? 0 : 1) << row.count;
        cursor.EndRead();
    }
}

TEST(CacheReaderCursorTest, BlockReaderOverMemoryBlocksGivesTheSameBytes)
{
    const std::vector<uint8_t> bytes = CountingBytes(700);
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> blocks;
    // 700 bytes split into pieces of 256, 256 and 188.
    for (size_t start = 0; start < bytes.size(); start += 256)
        storage.emplace_back(bytes.begin() + start, bytes.begin() + std::min<size_t>(start + 256, bytes.size()));
    for (auto& block : storage)
    {
        // Brings the last piece up to a full block. The resize may move its bytes, so the pointer
        // is taken afterwards.
        block.resize(256);
        blocks.push_back(block.data());
    }
    MemoryCacherReadBlocks reader(blocks.data(), bytes.size(), 256);
    EXPECT_STREQ(reader.GetPathName(), "none");
    CacheReaderCursor cursor;
    cursor.InitRead(reader, 0, bytes.size());
    std::vector<uint8_t> out(bytes.size());
    // Reading 3 bytes first makes the long read start inside a block instead of on its edge.
    cursor.Read(out.data(), 3);
    cursor.Read(out.data() + 3, out.size() - 3);
    EXPECT_EQ(out, bytes);
    EXPECT_EQ(cursor.EndRead(), 700u);
}

TEST(CacheReaderBaseTest, AddressOfMemoryIsRefusedByReadersWithoutMemory)
{
    std::vector<uint8_t*> blocks;
    uint8_t block[256] = {};
    blocks.push_back(block);
    MemoryCacherReadBlocks reader(blocks.data(), 256, 256);
    // With a single block the memory is contiguous, and the reader returns that block's address.
    EXPECT_EQ(reader.GetAddressOfMemory(), block);

    dynamic_array<uint8_t> target(kMemDefault);
    MemoryCacheWriter writer(target);
    LogCapture log;
    // The writer does not supply an address, so the call returns null and logs the refusal.
    EXPECT_EQ(writer.GetAddressOfMemory(), nullptr);
    EXPECT_TRUE(log.Contains("GetAddressOfMemory called on CacheWriterBase which does not support it"));
}

TEST(CacheWriterCursorTest, WritingExactlyOneBlockLeavesTheTargetThatLong)
{
    dynamic_array<uint8_t> target(kMemDefault);
    MemoryCacheWriter writer(target);
    CacheWriterCursor cursor;
    cursor.InitWrite(writer);
    // Single bytes bring the position exactly to the block edge. The last one makes the cursor
    // lock block 1, which grows the target to 512 before anything is stored there.
    for (int i = 0; i < 256; ++i)
        cursor.Write(static_cast<uint8_t>(i));
    EXPECT_EQ(cursor.GetPosition(), 256u);
    EXPECT_EQ(target.size(), 512u) << "the write ending at the block end moved on to block 1";
    EXPECT_TRUE(cursor.EndWrite());
    ASSERT_EQ(target.size(), 256u);
    // Completing the write also cuts the capacity, so the spare second block is not kept in
    // memory.
    EXPECT_EQ(target.capacity(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(target[i], i);
    EXPECT_EQ(writer.GetLockCount(), 0);
}

TEST(CacheWriterCursorTest, LargeAndUnalignedWritesProduceTheSameBytes)
{
    const std::vector<uint8_t> bytes = CountingBytes(1000);
    dynamic_array<uint8_t> target(kMemDefault);
    MemoryCacheWriter writer(target);
    CacheWriterCursor cursor;
    cursor.InitWrite(writer);
    cursor.Write(bytes.data(), 3);
    // Moves the position from 3 to 4 and stores a zero in the gap, which is checked below at index
    // 3.
    cursor.Align4();
    const uint64_t aligned = cursor.GetPosition();
    cursor.Write(bytes.data() + 3, 997);
    const uint32_t word = 0xA1B2C3D4u;
    cursor.Write(word);
    EXPECT_TRUE(cursor.EndWrite());
    ASSERT_EQ(aligned, 4u);
    // The long write fills 4 to 1001, and the word follows directly at 1001: writes are not
    // aligned unless Align4 is called.
    ASSERT_EQ(target.size(), 4u + 997u + 4u);
    EXPECT_EQ(target[3], 0);
    EXPECT_TRUE(std::equal(bytes.begin() + 3, bytes.end(), target.begin() + 4));
    uint32_t stored;
    // 1001 is an odd offset, so the word is copied out rather than read through a pointer.
    std::memcpy(&stored, target.data() + 1001, 4);
    EXPECT_EQ(stored, word);
}

TEST(CacheWriterCursorTest, SlowWriteOfMoreThanABlockWritesNothing)
{
    dynamic_array<uint8_t> target(kMemDefault);
    MemoryCacheWriter writer(target);
    CacheWriterCursor cursor;
    cursor.InitWrite(writer);
    std::vector<uint8_t> big(300, 1);
    // 300 bytes cannot fit in one 256-byte block. The slow path refuses the whole write instead of
    // storing a part, so the position stays at 0.
    cursor.WriteSlow(big.data(), big.size());
    EXPECT_EQ(cursor.GetPosition(), 0u);
    cursor.EndWrite();
    // Ending at position 0 also trims away the block that was locked when writing began.
    EXPECT_EQ(target.size(), 0u);
}
