/*
 * Checks the exact bytes a blob gets when a root record with offset pointers is transferred into
 * it. Small records describe their fields in Transfer, Build runs them through a BlobBuilder, and
 * the result is compared with a byte list worked out by hand. Further tests drive the builder
 * directly, where a block has to be reserved before values or offset slots are stored in it. An
 * offset slot holds the distance from the slot itself to its target, so the expected numbers
 * follow from the slot width and the alignment of the pointee.
 */
#include <cstring>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Serialization/Transfer/BlobBuilder.h"

namespace
{
struct Pair
{
    int32_t x = 3;
    int32_t y = 4;
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

// 4 + 4 + one offset slot: 24 bytes when the slot takes 16.
struct Root
{
    int32_t a = 1;
    int32_t b = 2;
    Pair* pair = nullptr;
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        transfer.TransferOffsetPointer(pair, "pair");
    }
};

// The field after the pointer shows where writing goes on once the slot is passed: still in the
// root's block, right behind the slot.
struct NullThenValue
{
    Pair* pair = nullptr;
    int32_t after = 0x11223344;
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.TransferOffsetPointer(pair, "pair");
        transfer.Transfer(after, "after");
    }
};

// The slot's place depends on its width: behind the 4-byte value it lies at 4 when slots take 4
// bytes, and at 8 when they take 8 and are aligned to 8.
struct IntAndPointer
{
    int32_t a = 1;
    int32_t* target = nullptr;
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.TransferOffsetPointer(target, "target");
    }
};

// The one-byte flag forces three bytes of padding before count. The count is stored as a field of
// its own and also tells TransferOffsetArray how many elements to append.
struct ShortArray
{
    uint8_t flag = 0xEE;
    uint32_t count = 3;
    int16_t* values = nullptr;
    template<class K>
    void Transfer(K& transfer)
    {
        transfer.Transfer(flag, "flag");
        transfer.Transfer(count, "count");
        transfer.TransferOffsetArray(values, count, "values");
    }
};

// Copies into a std::vector so that a failed comparison prints the bytes.
std::vector<uint8_t> Bytes(const dynamic_array<uint8_t>& blob)
{
    return std::vector<uint8_t>(blob.begin(), blob.end());
}

// Transfers a whole root and expects that no block is left open, so reserving and popping were
// balanced. It uses EXPECT because a gtest ASSERT cannot return from a function that has a result.
template<class T>
dynamic_array<uint8_t> Build(T& root, uint32_t options, int32_t targetPlatform)
{
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    BlobBuilder builder(blob, options, targetPlatform);
    builder.Transfer(root);
    EXPECT_EQ(builder.GetOpenBlockCount(), 0u);
    return blob;
}

TEST(BlobBuilder, PointeeIsAppendedAtTheAlignedEndAndTheSlotHoldsTheDistance)
{
    Pair pair;
    Root root;
    root.pair = &pair;
    // Counts the root's own block, 4 + 4 + 16, and not the 8 bytes of the pointee.
    EXPECT_EQ(ComputeBlobSize(root, true, true), 24u);
    const dynamic_array<uint8_t> blob = Build(root, 0, kBlobInMemoryTarget);
    const std::vector<uint8_t> expected = {
        0x01, 0, 0, 0, 0x02, 0, 0, 0,        // a, b
        24, 0, 0, 0, 0, 0, 0, 0,             // the slot at 8: 32 - 8
        0, 0, 0, 0, 0, 0, 0, 0,              // the slot's second half stays zero
        0, 0, 0, 0, 0, 0, 0, 0,              // alignment gap up to 32
        0x03, 0, 0, 0, 0x04, 0, 0, 0,        // the pointee at 32
    };
    EXPECT_EQ(Bytes(blob), expected);
}

TEST(BlobBuilder, NullPointerStoresZeroAndTheNextFieldStaysInTheBlock)
{
    NullThenValue root;
    const dynamic_array<uint8_t> blob = Build(root, 0, kBlobInMemoryTarget);
    // The null slot still takes its full 16 bytes, so the next field lands at offset 16 and the
    // blob ends at 20, with no pointee block.
    std::vector<uint8_t> expected(16, 0);
    for (uint8_t byte : {0x44, 0x33, 0x22, 0x11})
        expected.push_back(byte);
    EXPECT_EQ(Bytes(blob), expected);

    dynamic_array<uint8_t> target(kMemTempAlloc);
    BlobBuilder builder(target, 0, kBlobInMemoryTarget);
    builder.ReserveBlock(16, &root, 16);
    EXPECT_FALSE(builder.IsBeginningBlock());
    BlobOffsetRecord record{};
    // With false for a present target the builder announces no new block, and all three record
    // fields get the null marker in place of offsets.
    builder.WriteOffsetPointer(false, &record, 16);
    EXPECT_FALSE(builder.IsBeginningBlock());
    EXPECT_EQ(record.slotOffset, kBlobNullOffsetRecord);
    EXPECT_EQ(record.targetOffset, kBlobNullOffsetRecord);
    EXPECT_EQ(record.sizeBefore, kBlobNullOffsetRecord);
}

TEST(BlobBuilder, OffsetSlotWidthFollowsTheTargetPlatform)
{
    struct Row
    {
        int32_t platform;
        uint64_t slotSize;
        bool wide;
    };
    // The slot width and the wide flag are separate facts: platform -2 is wide with 16 bytes, the
    // other wide rows take 8, and the narrow ones take 4.
    const Row rows[] = {{-2, 16, true}, {19, 8, true}, {24, 8, true}, {25, 8, true},
                        {-1, 4, false}, {0, 4, false}, {9, 4, false},  {20, 4, false}};
    for (const Row& row : rows)
    {
        dynamic_array<uint8_t> blob(kMemTempAlloc);
        BlobBuilder builder(blob, 0, row.platform);
        EXPECT_EQ(builder.GetOffsetSlotSize(), row.slotSize) << row.platform;
        EXPECT_EQ(builder.HasWideOffsets(), row.wide) << row.platform;
        EXPECT_EQ(builder.IsInMemoryTarget(), row.platform == -2) << row.platform;
        EXPECT_FALSE(builder.IsDeduplicating());
    }
}

TEST(BlobBuilder, NarrowOffsetsTakeFourBytes)
{
    int32_t target = 7;
    IntAndPointer root;
    root.target = &target;
    const dynamic_array<uint8_t> blob = Build(root, 0, 9);
    // The slot at 4 points to the value at 8, so it stores 8 - 4 = 4.
    const std::vector<uint8_t> expected = {0x01, 0, 0, 0, 0x04, 0, 0, 0, 0x07, 0, 0, 0};
    EXPECT_EQ(Bytes(blob), expected);
}

TEST(BlobBuilder, SwappedBlobStoresValuesAndOffsetsInTheOtherByteOrder)
{
    int32_t target = 1;
    IntAndPointer root;
    root.target = &target;
    // The layout matches the unswapped narrow blob. The offset has to be swapped along with the
    // values, or a reader in the other byte order would follow a wrong distance.
    const dynamic_array<uint8_t> narrow = Build(root, kTransferSwapByteOrder, 9);
    const std::vector<uint8_t> expectedNarrow = {0, 0, 0, 0x01, 0, 0, 0, 0x04, 0, 0, 0, 0x01};
    EXPECT_EQ(Bytes(narrow), expectedNarrow);

    const dynamic_array<uint8_t> wide = Build(root, kTransferSwapByteOrder, 19);
    // a at 0, slot at 8 (8-byte aligned), pointee at 16: distance 8 as a swapped 64-bit value.
    const std::vector<uint8_t> expectedWide = {0, 0, 0, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0, 0, 0x01};
    EXPECT_EQ(Bytes(wide), expectedWide);
}

TEST(BlobBuilder, OffsetRecordNamesTheSlotTheTargetAndTheSizeBefore)
{
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    BlobBuilder builder(blob, 0, kBlobInMemoryTarget);
    // 20 bytes are room for one 4-byte value and a 16-byte slot. Called directly,
    // WriteOffsetPointer puts the slot at the current position 4 without aligning it first.
    builder.ReserveBlock(20, nullptr, 16);
    builder.StoreBasicValue<int32_t>(5);
    BlobOffsetRecord record{};
    builder.WriteOffsetPointer(true, &record, 16);
    EXPECT_TRUE(builder.IsBeginningBlock());
    EXPECT_EQ(record.slotOffset, 4u);
    // The end of the data at 20 is raised to the requested alignment of 16, giving 32, while
    // sizeBefore keeps the length before that padding. The stored distance is 32 - 4 = 28.
    EXPECT_EQ(record.targetOffset, 32u);
    EXPECT_EQ(record.sizeBefore, 20u);
    uint64_t stored = 0;
    // Offset 4 is not aligned for a 64-bit load, so the value is copied out.
    std::memcpy(&stored, blob.data() + 4, 8);
    EXPECT_EQ(stored, 28u);

    builder.PatchOffset(4, 0x0102030405060708ULL);
    std::memcpy(&stored, blob.data() + 4, 8);
    EXPECT_EQ(stored, 0x0102030405060708ULL);
    // One pop balances the single ReserveBlock. The announced pointee block was never reserved and
    // does not count as open.
    builder.PopBlock();
    EXPECT_EQ(builder.GetOpenBlockCount(), 0u);
}

TEST(BlobBuilder, AlignWriteRaisesTheAbsolutePositionToTheMask)
{
    dynamic_array<uint8_t> blob(kMemTempAlloc);
    BlobBuilder builder(blob, 0, kBlobInMemoryTarget);
    builder.ReserveBlock(3, nullptr, 1);
    builder.PopBlock();
    // The next block starts at 3 when its alignment is 1; aligning to 4 moves the write to 4.
    builder.ReserveBlock(8, nullptr, 1);
    // The mask applies to the position in the blob, not in the block: the block's own offset 0
    // would already count as aligned, but absolute position 3 moves to 4.
    builder.AlignWrite(3);
    builder.StoreBasicValue<int32_t>(-1);
    // The blob is 3 + 8 = 11 bytes long. The value fills 4 to 8, and the unused end of the second
    // block stays zero.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0};
    EXPECT_EQ(Bytes(blob), expected);
}

TEST(BlobBuilder, PointedToArrayIsOneBlockOfItsElements)
{
    int16_t values[3] = {-1, 2, 0x0304};
    ShortArray root;
    root.values = values;
    EXPECT_EQ(ComputeBlobSize(root, true, true), 24u); // flag, count at 4, slot at 8
    const dynamic_array<uint8_t> blob = Build(root, 0, kBlobInMemoryTarget);
    const std::vector<uint8_t> expected = {
        0xEE, 0, 0, 0, 0x03, 0, 0, 0,      // flag, padding, count
        16, 0, 0, 0, 0, 0, 0, 0,           // the slot at 8: the elements at 24
        0, 0, 0, 0, 0, 0, 0, 0,
        0xFF, 0xFF, 0x02, 0x00, 0x04, 0x03, // the three SInt16 values, 2-byte aligned
    };
    EXPECT_EQ(Bytes(blob), expected);

    // With a count of zero and a null pointer no element block is appended, so the blob is just
    // the root's 24 bytes.
    ShortArray empty;
    empty.count = 0;
    const dynamic_array<uint8_t> emptyBlob = Build(empty, 0, kBlobInMemoryTarget);
    EXPECT_EQ(emptyBlob.size(), 24u);
}
} // namespace
