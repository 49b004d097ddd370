#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Serialization/Transfer/ValueSerialization.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
std::vector<uint8_t> SteppedBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + 5);
    return bytes;
}

// What one sequence of reads produced: the bytes, the final position, the mark and the log.
struct ReadOutcome
{
    std::vector<uint8_t> bytes;
    uint64_t endPosition = 0;
    bool outOfBounds = false;
    size_t logEntries = 0;
    int32_t locksAfterEnd = 0;
};

struct ReadScript
{
    const char* name;
    uint64_t rangeBegin;
    uint64_t rangeSize;
    // Typed reads of 4 and 12 bytes, a large read, a skip and an alignment, in this order.
    int words;
    int triples;
    uint64_t largeRead;
    uint64_t skip;
};

template<class WordTriple>
ReadOutcome RunScript(CacheReaderCursor& cursor, MemoryCacheReader& reader, const ReadScript& script)
{
    LogCapture log;
    ReadOutcome outcome;
    cursor.InitRead(reader, script.rangeBegin, script.rangeSize);
    auto append = [&](const void* data, size_t size) {
        const uint8_t* in = static_cast<const uint8_t*>(data);
        outcome.bytes.insert(outcome.bytes.end(), in, in + size);
    };
    for (int i = 0; i < script.words; ++i)
    {
        uint32_t word = 0xFFFFFFFFu;
        cursor.Read(word);
        append(&word, sizeof(word));
        WordTriple triple{};
        if (i < script.triples)
        {
            cursor.Read(triple);
            append(&triple, sizeof(triple));
        }
    }
    std::vector<uint8_t> large(script.largeRead, 0xEE);
    if (!large.empty())
        cursor.Read(large.data(), large.size());
    append(large.data(), large.size());
    cursor.Skip(script.skip);
    cursor.Align4();
    uint16_t last = 0xFFFF;
    cursor.Read(last);
    append(&last, sizeof(last));
    outcome.outOfBounds = cursor.IsOutOfBounds();
    outcome.endPosition = cursor.EndRead();
    outcome.logEntries = log.Entries().size();
    outcome.locksAfterEnd = reader.GetLockCount();
    return outcome;
}

struct WordTriple
{
    uint32_t a, b, c;
};

const ReadScript kScripts[] = {
    {"inside one block", 0, 200, 10, 5, 0, 3},
    {"records across block edges", 250, 1000, 60, 60, 0, 1},
    {"a large read straight from the reader", 100, 1600, 4, 2, 1100, 300},
    {"a read past the range", 0, 90, 10, 10, 0, 0},
    {"a large read up to the range end", 0, 512, 20, 20, 186, 0},
};
} // namespace

// A cursor over a state held apart reads exactly what a cursor keeping its own state reads, on
// the fast path, across block edges, on the direct path, when skipping and when out of range.
TEST(CacheReaderBlockStateTest, CursorOverAStateHeldApartReadsLikeOneKeepingItsOwn)
{
    const std::vector<uint8_t> bytes = SteppedBytes(2048);
    for (const ReadScript& script : kScripts)
    {
        SCOPED_TRACE(script.name);
        MemoryCacheReader ownReader(bytes.data(), bytes.size());
        CacheReaderCursor own;
        const ReadOutcome expected = RunScript<WordTriple>(own, ownReader, script);

        MemoryCacheReader apartReader(bytes.data(), bytes.size());
        CacheReaderBlockState state;
        CacheReaderCursor apart(state);
        const ReadOutcome outcome = RunScript<WordTriple>(apart, apartReader, script);

        EXPECT_EQ(outcome.bytes, expected.bytes);
        EXPECT_EQ(outcome.endPosition, expected.endPosition);
        EXPECT_EQ(outcome.outOfBounds, expected.outOfBounds);
        EXPECT_EQ(outcome.logEntries, expected.logEntries);
        EXPECT_EQ(outcome.locksAfterEnd, 0);
    }
}

// The script's own expectations, so that the comparison above does not compare two wrong reads.
TEST(CacheReaderBlockStateTest, ScriptReadsTheStreamBytesAndStopsAtTheRange)
{
    const std::vector<uint8_t> bytes = SteppedBytes(2048);
    CacheReaderBlockState state;
    CacheReaderCursor cursor(state);

    MemoryCacheReader reader(bytes.data(), bytes.size());
    const ReadOutcome across = RunScript<WordTriple>(cursor, reader, kScripts[1]);
    // 60 words and 60 triples from 250 on (to 1210), then 1 skipped byte, alignment to 1212 and
    // a UInt16.
    const uint64_t read = 60 * 16;
    ASSERT_EQ(across.bytes.size(), read + 2);
    EXPECT_EQ(std::vector<uint8_t>(across.bytes.begin(), across.bytes.begin() + read),
              std::vector<uint8_t>(bytes.begin() + 250, bytes.begin() + 250 + read));
    EXPECT_EQ(across.endPosition, 1214u);
    EXPECT_FALSE(across.outOfBounds);
    EXPECT_EQ(across.logEntries, 0u);

    MemoryCacheReader pastReader(bytes.data(), bytes.size());
    const ReadOutcome past = RunScript<WordTriple>(cursor, pastReader, kScripts[3]);
    EXPECT_TRUE(past.outOfBounds);
    EXPECT_EQ(past.logEntries, 1u);
    // Five words and five triples and one more word fit in 90 bytes (84 bytes); the triple that
    // would end past the range reads as 0.
    EXPECT_EQ(std::vector<uint8_t>(past.bytes.begin(), past.bytes.begin() + 84),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + 84));
    for (size_t i = 84; i < 96; ++i)
        EXPECT_EQ(past.bytes[i], 0) << i;
}

// The lock belongs to the state: a cursor going away leaves it, the state's end releases it.
TEST(CacheReaderBlockStateTest, StateHeldApartKeepsItsBlockLockedUntilItEnds)
{
    const std::vector<uint8_t> bytes = SteppedBytes(600);
    MemoryCacheReader reader(bytes.data(), bytes.size());
    {
        CacheReaderBlockState state;
        {
            CacheReaderCursor cursor(state);
            cursor.InitRead(reader, 300, 200);
            uint32_t word = 0;
            cursor.Read(word);
            EXPECT_EQ(reader.GetLockCount(), 1);
        }
        EXPECT_EQ(reader.GetLockCount(), 1);
    }
    EXPECT_EQ(reader.GetLockCount(), 0);

    {
        CacheReaderCursor own;
        own.InitRead(reader, 0, 600);
        EXPECT_EQ(reader.GetLockCount(), 1);
    }
    EXPECT_EQ(reader.GetLockCount(), 0);
}

// The linear transfer built over a state held apart (the value loaders' form) reads records that
// straddle block edges at every offset within a block the same as their stored bytes.
TEST(CacheReaderBlockStateTest, ValueLoadOverAStateHeldApartReadsRecordsAtEveryBlockOffset)
{
    for (uint32_t lead = 0; lead < MemoryCacheReader::kBlockSize; lead += 4)
    {
        SCOPED_TRACE(lead);
        std::vector<uint8_t> stream(lead, 0xAB);
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < 100; ++i)
        {
            const uint32_t value = lead * 1000 + i;
            expected.push_back(value);
            const uint8_t* in = reinterpret_cast<const uint8_t*>(&value);
            stream.insert(stream.end(), in, in + 4);
        }
        const uint8_t* data = stream.data();
        CacheReaderBlockState state;
        LinearRead transfer(state);
        MemoryCacheReader reader(data, stream.size());
        transfer.GetCursor().InitRead(reader, lead, stream.size() - lead);
        std::vector<uint32_t> read(expected.size());
        for (uint32_t& value : read)
            transfer.Transfer(value);
        EXPECT_EQ(read, expected);
        EXPECT_EQ(transfer.GetCursor().EndRead(), stream.size());
        EXPECT_FALSE(transfer.GetCursor().IsOutOfBounds());
    }
}
