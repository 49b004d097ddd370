/*
 * Checks the byte layout that the gfxstream helpers write into a ThreadedRingStream and that the
 * matching read helpers take back out. The stream tests look at raw memory at fixed offsets as
 * well as at the values read back, because a writer and a reader that share the same layout
 * mistake would still agree with each other. Writes and reads run in turn on one thread, so
 * everything a read needs must be written before it. The remaining tests cover two pure decisions:
 * how a data block travels, and which command numbers count as handled.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/threaded/GfxCommandCoding.h"
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"

namespace
{
// A writer and a reader over the same bytes, as the client and the worker see one ring.
struct StreamPair
{
    // The 0xEE fill makes bytes nobody wrote differ from zero, so a missing terminator or value
    // shows up. The vector is declared before the streams and must keep its size, since both
    // streams work on its buffer.
    explicit StreamPair(int size) : memory(static_cast<size_t>(size), 0xEE)
    {
        writer.CreateFromMemory(memory.data(), size);
        reader.CreateFromMemory(memory.data(), size);
    }
    int WriteOffset(const void* pointer) const { return static_cast<int>(static_cast<const uint8_t*>(pointer) - memory.data()); }
    std::vector<uint8_t> memory;
    ThreadedRingStream writer;
    ThreadedRingStream reader;
};
}

TEST(GfxCommandCodingTests, ARecordThatWouldCrossTheEndStartsTheRingAgainOnBothSides)
{
    // One ring, written and read on this thread in turn.
    ThreadedRingStream ring;
    ring.Create(ThreadedRingStream::kModeThreaded, 64);
    const uint8_t* bytes = static_cast<const uint8_t*>(ring.GetBuffer());
    ring.GetWriteDataPointer(52, 4);
    ring.SubmitWriteData();
    // Consuming the first 52 bytes frees the front of the ring, where the record has to go. No
    // other thread exists here to free it later.
    ring.GetReadDataPointer(52, 4);
    ring.ReleaseReadData();

    // 12 bytes remain: the command number fits and leaves 8, the 28-byte record does not.
    gfxstream::WriteCommand(ring, kGfxCmdClear);
    const GfxCmdClearRecord written = {1u, {0.25f, 0.5f, 0.75f, 1.0f}, 0.5f, 7};
    GfxCmdClearRecord& placed = gfxstream::WriteRecordInPlace<GfxCmdClearRecord>(ring);
    placed = written;
    ring.SubmitWriteData();
    // The record starts at offset 0, while its command number stays behind at offset 52.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&placed), bytes);
    uint32_t command = 0;
    std::memcpy(&command, bytes + 52, 4);
    EXPECT_EQ(command, static_cast<uint32_t>(kGfxCmdClear));

    EXPECT_EQ(gfxstream::ReadField<uint32_t>(ring), static_cast<uint32_t>(kGfxCmdClear));
    // The reader gets no wrap notice in the expected bytes: at offset 56 it must find from the
    // record size that 28 bytes do not fit in 8, and go to the start as the writer did.
    const GfxCmdClearRecord& read = gfxstream::ReadRecord<GfxCmdClearRecord>(ring);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&read), bytes);
    EXPECT_EQ(read.stencil, 7);
    EXPECT_EQ(read.color[2], 0.75f);
}

TEST(GfxCommandCodingTests, FieldsTakeFourByteSlotsAndEightByteFieldsAlignToEight)
{
    StreamPair pair(256);
    gfxstream::WriteField<bool>(pair.writer, true);          // 0..3
    gfxstream::WriteField<void*>(pair.writer, &pair);         // skips 4..7, at 8
    gfxstream::WriteField<int32_t>(pair.writer, -3);         // 16
    gfxstream::WriteUnaligned64(pair.writer, 0x1122334455667788ull); // 20, not aligned
    gfxstream::WriteRecord(pair.writer, GfxCmdTextureNameRecord{5, 6}); // 28, 8 bytes without 8-alignment
    gfxstream::WriteName(pair.writer, "abcde", gfxstream::NameLength("abcde")); // 36: 6 bytes padded to 8
    gfxstream::WriteField<uint32_t>(pair.writer, 99u);        // 44
    EXPECT_EQ(pair.memory[0], 1);
    void* pointer = nullptr;
    std::memcpy(&pointer, pair.memory.data() + 8, 8);
    EXPECT_EQ(pointer, &pair);
    uint64_t unaligned = 0;
    std::memcpy(&unaligned, pair.memory.data() + 20, 8);
    EXPECT_EQ(unaligned, 0x1122334455667788ull);
    // The string comparison also proves that the terminating zero is stored, as the fill after the
    // letters would be 0xEE.
    EXPECT_STREQ(reinterpret_cast<const char*>(pair.memory.data() + 36), "abcde");
    uint32_t last = 0;
    std::memcpy(&last, pair.memory.data() + 44, 4);
    EXPECT_EQ(last, 99u);

    // Nothing in the stream tells the type of a field, so reads must repeat the order and types of
    // the writes, including the skip to offset 8 before the pointer.
    EXPECT_TRUE(gfxstream::ReadField<bool>(pair.reader));
    EXPECT_EQ(gfxstream::ReadField<void*>(pair.reader), &pair);
    EXPECT_EQ(gfxstream::ReadField<int32_t>(pair.reader), -3);
    EXPECT_EQ(gfxstream::ReadUnaligned64(pair.reader), 0x1122334455667788ull);
    const GfxCmdTextureNameRecord name = gfxstream::ReadRecord<GfxCmdTextureNameRecord>(pair.reader);
    EXPECT_STREQ(gfxstream::ReadName(pair.reader, name.nameLength), "abcde");
    EXPECT_EQ(gfxstream::ReadField<uint32_t>(pair.reader), 99u);
}

TEST(GfxCommandCodingTests, DataBlocksGoByPointerStreamedOrInlineByTheSameRule)
{
    constexpr int kHalf = 4 * 1024 * 1024;
    struct Case
    {
        size_t size;
        bool byPointer;
        bool displayList;
        gfxstream::DataBlockForm expected;
    };
    // The limit itself is still inline: 4194304 bytes stay inline and 4194305 are streamed. A
    // display list keeps the larger block inline, and a block allowed to go by pointer does so at
    // four times the limit.
    const Case cases[] = {
        {static_cast<size_t>(kHalf), false, false, gfxstream::DataBlockForm::kInline},
        {static_cast<size_t>(kHalf) + 1, false, false, gfxstream::DataBlockForm::kStreamed},
        {static_cast<size_t>(kHalf) + 1, false, true, gfxstream::DataBlockForm::kInline},
        {static_cast<size_t>(kHalf) * 4, true, false, gfxstream::DataBlockForm::kByPointer},
        {0, false, false, gfxstream::DataBlockForm::kInline},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfxstream::ChooseDataBlockForm(c.size, c.byPointer, kHalf, c.displayList), c.expected) << c.size << " " << c.byPointer << " " << c.displayList;
}

TEST(GfxCommandCodingTests, StreamedDataIsTheSizeWordThenChunksOf4096EachFollowedByTheMarker)
{
    StreamPair pair(16 * 1024);
    std::vector<uint8_t> data(10000);
    // Neighbouring bytes differ, so data shifted by a four-byte marker would not compare equal.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7);
    gfxstream::WriteStreamed(pair.writer, data.data(), data.size());

    uint32_t word = 0;
    std::memcpy(&word, pair.memory.data(), 4);
    EXPECT_EQ(word, 10000u);
    // The markers fall at 4100, 8200 and 10012, the last after the short chunk of 10000 - 2 * 4096
    // = 1808 bytes. The stream ends at 10016, so it fits in 16384 without wrapping.
    size_t offset = 4;
    for (size_t chunk : {size_t(4096), size_t(4096), size_t(1808)})
    {
        offset += chunk;
        std::memcpy(&word, pair.memory.data() + offset, 4);
        EXPECT_EQ(word, 1234u) << "after a chunk of " << chunk;
        offset += 4;
    }

    std::vector<uint8_t> read(10000);
    // The reader still stands at offset 0, so this call has to pass the size word and the markers
    // itself and deliver only the payload.
    gfxstream::ReadStreamed(pair.reader, read.data(), read.size());
    EXPECT_EQ(read, data);
}

TEST(GfxCommandCodingTests, OnlyTheNumbersNoWriterUsesAreUnhandled)
{
    for (uint32_t number : {10000u, 10002u, 10093u, 10111u, 10116u, 10122u, 10130u, 10152u, 10153u, 10164u})
        EXPECT_FALSE(IsHandledGfxCommand(number)) << number;
    // Several of these sit right beside an unhandled number, such as 10151 and 10154 around 10152
    // and 10153, so a range that is off by one fails.
    for (uint32_t number : {10001u, 10095u, 10110u, 10117u, 10121u, 10131u, 10151u, 10154u, 10163u})
        EXPECT_TRUE(IsHandledGfxCommand(number)) << number;
}
