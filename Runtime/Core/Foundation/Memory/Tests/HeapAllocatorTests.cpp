/*
 * Exercises the heap allocators and a page table that records single addresses, on top of a
 * low-level allocator that counts its live blocks and can be told to refuse memory. The table
 * tests come first and mostly use made-up addresses, comparing byte and block counts before and
 * after leaves fill and empty. The allocator tests then look at the returned pointers, the header
 * in front of each block, the statistics and the answers to foreign pointers. Each test declares
 * its own low-level allocator first, so it is destroyed last, after everything that draws memory
 * from it.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/AllocationPageTable.h"
#include "Runtime/Core/Foundation/Memory/HeapBlockHeader.h"
#include "Runtime/Core/Foundation/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Foundation/Memory/OrlenDefaultAllocator.h"
#include "Runtime/Core/Foundation/Memory/Tests/TestLowLevelAllocator.h"
#include <cstring>
#include <vector>

// Nearly all of these addresses have no memory behind them, so Set, Contains and Clear have to
// work on the pointer's number without reading through it. The sixteen addresses lie in sixteen
// different 8 KiB ranges, which the byte count at the end relies on.
TEST(AllocationPageTable, CoversEveryAddressOfTheUserSpaceAndBeyond)
{
    TestLowLevelAllocator lowLevel;
    AllocationPageTable table(lowLevel);
    // Far more distinct 4 GiB regions than a five-region table could hold, the ends of the 47- and
    // 57-bit user spaces, the bottom page, and the top of the address space.
    std::vector<uintptr_t> addresses = {0x10, 0x7ffffffffff0, 0x00fffffffffffff0, 0xfffffffffffffff0};
    for (uintptr_t region = 0; region < 12; ++region)
        addresses.push_back(0x555500000000 + region * 0x100000000 + 0x120);
    for (uintptr_t address : addresses)
        ASSERT_TRUE(table.Set(reinterpret_cast<void*>(address))) << std::hex << address;
    for (uintptr_t address : addresses)
    {
        EXPECT_TRUE(table.Contains(reinterpret_cast<void*>(address))) << std::hex << address;
        // For the twelve regions this is the next bit of the same leaf. For the top address the
        // unsigned sum wraps to 0, which was not set either.
        EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(address + 16))) << std::hex << address;
        // Flipping bit 48 catches a lookup that drops high address bits: 0x555500000120 becomes
        // 0x1555500000120, which must stay unknown.
        EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(address ^ (uintptr_t(1) << 48)))) << std::hex << address;
    }
    // A leaf counts as 8 + 16 * 4 = 72 bytes. Its 512 bits stand for 512 granules of 16 bytes,
    // which is 8 KiB, so clearing sixteen leaves must lower the count by 1152.
    const size_t withLeaves = table.GetBookKeepingBytes();
    for (uintptr_t address : addresses)
        table.Clear(reinterpret_cast<void*>(address));
    for (uintptr_t address : addresses)
        EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(address)));
    // Every leaf went back when its last bit cleared; the other tables stay.
    EXPECT_EQ(withLeaves - addresses.size() * (8 + 16 * 4), table.GetBookKeepingBytes());
}

// An emptied leaf stops counting at once but is kept for the next Set, in the same 8 KiB or
// elsewhere: neither needs a new system block, and the kept leaf owns nothing meanwhile.
TEST(AllocationPageTable, EmptiedLeafIsReusedInPlaceOrElsewhereWithoutASystemBlock)
{
    TestLowLevelAllocator lowLevel;
    AllocationPageTable table(lowLevel);
    const uintptr_t first = 0x555500000120;
    const uintptr_t elsewhere = 0x555500100120; // another leaf under the same third-level table
    // This pair leaves one emptied leaf behind, which the Set of first then takes over. The
    // baseline below therefore has one leaf in use and none kept.
    table.Set(reinterpret_cast<void*>(elsewhere));
    table.Clear(reinterpret_cast<void*>(elsewhere));
    table.Set(reinterpret_cast<void*>(first));
    const size_t bytesInUse = table.GetBookKeepingBytes();
    const size_t systemBlocks = lowLevel.LiveBlocks();
    const size_t leafBytes = 8 + 16 * 4;

    table.Clear(reinterpret_cast<void*>(first));
    EXPECT_EQ(bytesInUse - leafBytes, table.GetBookKeepingBytes());
    EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(first)));
    // Offset 0x120 is granule 18 of the leaf and 0x140 is granule 20. Reusing the leaf in place
    // must not bring granule 18 back.
    table.Set(reinterpret_cast<void*>(first + 32));
    EXPECT_EQ(bytesInUse, table.GetBookKeepingBytes());
    EXPECT_TRUE(table.Contains(reinterpret_cast<void*>(first + 32)));
    EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(first)));

    table.Clear(reinterpret_cast<void*>(first + 32));
    table.Set(reinterpret_cast<void*>(elsewhere));
    EXPECT_EQ(bytesInUse, table.GetBookKeepingBytes());
    EXPECT_EQ(systemBlocks, lowLevel.LiveBlocks());
    EXPECT_TRUE(table.Contains(reinterpret_cast<void*>(elsewhere)));
    EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(first + 32)));
    // Now elsewhere is still set, so two leaves are needed at the same time and the count ends one
    // leaf above the baseline.
    table.Set(reinterpret_cast<void*>(first));
    EXPECT_TRUE(table.Contains(reinterpret_cast<void*>(first)));
    EXPECT_EQ(bytesInUse + leafBytes, table.GetBookKeepingBytes());
}

// Up to kSpareLeafCapacity emptied leaves are kept; the later ones go back to the system at once.
// Kept leaves serve new leaves anywhere before the system is asked again.
TEST(AllocationPageTable, EmptiedLeavesUpToTheSpareCapacityAreKeptAndTheRestFreed)
{
    TestLowLevelAllocator lowLevel;
    AllocationPageTable table(lowLevel);
    const uintptr_t base = 0x555500000120;
    const uintptr_t leafSpan = 8192;
    const uintptr_t kept = AllocationPageTable::kSpareLeafCapacity;
    // Three more than can be kept, so emptying them all hands exactly three blocks back to the
    // system.
    const uintptr_t leaves = kept + 3;
    // The first leaves take every other 8 KiB; the ones between lie under the same tables, so a
    // Set there needs a leaf and nothing else.
    auto first = [&](uintptr_t i) { return reinterpret_cast<void*>(base + 2 * i * leafSpan); };
    auto between = [&](uintptr_t i) { return reinterpret_cast<void*>(base + (2 * i + 1) * leafSpan); };
    for (uintptr_t i = 0; i < leaves; ++i)
        ASSERT_TRUE(table.Set(first(i)));
    const size_t blocksWithLeaves = lowLevel.LiveBlocks();
    const size_t bytesWithLeaves = table.GetBookKeepingBytes();
    const size_t leafBytes = 8 + 16 * 4;

    for (uintptr_t i = 0; i < leaves; ++i)
        table.Clear(first(i));
    EXPECT_EQ(blocksWithLeaves - 3, lowLevel.LiveBlocks());
    EXPECT_EQ(bytesWithLeaves - leaves * leafBytes, table.GetBookKeepingBytes());
    for (uintptr_t i = 0; i < leaves; ++i)
        EXPECT_FALSE(table.Contains(first(i)));

    for (uintptr_t i = 0; i < kept; ++i)
        ASSERT_TRUE(table.Set(between(i)));
    EXPECT_EQ(blocksWithLeaves - 3, lowLevel.LiveBlocks());
    // The kept leaves are used up, so this Set costs one system block and the shortfall goes from
    // three to two. In bytes, kept + 1 leaves are now in use against kept + 3 at the start, a
    // difference of 144.
    ASSERT_TRUE(table.Set(between(kept)));
    EXPECT_EQ(blocksWithLeaves - 2, lowLevel.LiveBlocks());
    EXPECT_EQ(bytesWithLeaves - 2 * leafBytes, table.GetBookKeepingBytes());
    for (uintptr_t i = 0; i <= kept; ++i)
        EXPECT_TRUE(table.Contains(between(i)));
    for (uintptr_t i = 0; i < leaves; ++i)
        EXPECT_FALSE(table.Contains(first(i)));
}

// storage[4] lies 16 bytes after storage[0], so the two are neighbouring granules. Without the 8
// KiB alignment they could fall on either side of a leaf boundary, and the first Clear would
// already lower the count.
TEST(AllocationPageTable, LeafStaysWhileAnyGranuleInItIsSet)
{
    TestLowLevelAllocator lowLevel;
    AllocationPageTable table(lowLevel);
    // Both granules in one leaf's 8 KiB, wherever the program is loaded.
    alignas(8192) static int storage[64] = {};
    table.Set(&storage[0]);
    table.Set(&storage[4]);
    const size_t bytes = table.GetBookKeepingBytes();
    table.Clear(&storage[0]);
    EXPECT_EQ(bytes, table.GetBookKeepingBytes());
    EXPECT_TRUE(table.Contains(&storage[4]));
    table.Clear(&storage[4]);
    EXPECT_LT(table.GetBookKeepingBytes(), bytes);
}

TEST(AllocationPageTable, RefusedSystemMemoryFailsTheSet)
{
    TestLowLevelAllocator lowLevel;
    // Refusing before the table is built means it cannot have gained any memory earlier. The
    // failed Set must also leave nothing behind that makes Contains say yes.
    lowLevel.RefuseFrom(0);
    AllocationPageTable table(lowLevel);
    int value = 0;
    EXPECT_FALSE(table.Set(&value));
    EXPECT_FALSE(table.Contains(&value));
}

// Contains answers for the exact pointer handed out, not for a range: block + 16 is still inside
// the 48 bytes and is refused all the same.
TEST(OrlenDefaultAllocator, ContainsItsBlockButNotOneGranulePast)
{
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    char* block = static_cast<char*>(heap.Allocate(48, 16));
    EXPECT_TRUE(heap.Contains(block));
    EXPECT_FALSE(heap.Contains(block + 16));
    EXPECT_FALSE(heap.Contains(block - 16));
    heap.Deallocate(block);
    EXPECT_FALSE(heap.Contains(block));
}

TEST(OrlenDefaultAllocator, StatisticsFollowEveryBlock)
{
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    void* first = heap.Allocate(100, 16);
    void* second = heap.Allocate(50, 64);
    EXPECT_EQ(150u, heap.GetAllocatedMemorySize());
    // Reserved is what was asked for plus a fixed 46 bytes for the two blocks. The second block's
    // alignment does not raise it to the worst case, which for that block alone would be 63 bytes
    // of padding and 8 of header.
    EXPECT_EQ(150u + 46u, heap.GetReservedMemorySize());
    EXPECT_EQ(2, heap.GetNumberOfAllocations());
    EXPECT_GE(heap.GetBookKeepingMemorySize(), 46u);
    heap.Deallocate(first);
    heap.Deallocate(second);
    EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
    EXPECT_EQ(0u, heap.GetReservedMemorySize());
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
    // The peak keeps the 150 bytes from when both blocks were live; releasing them does not lower
    // it.
    EXPECT_EQ(150u, heap.GetPeakAllocatedMemorySize());
}

// Both heaps draw on the same low-level allocator, so only their own records can tell the blocks
// apart. A refusal must leave the asked heap's counters and the owner's block as they were.
TEST(OrlenDefaultAllocator, TryDeallocateRefusesAForeignPointerAndTouchesNothing)
{
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    OrlenDefaultAllocator other("ALLOC_OTHER", lowLevel);
    void* own = heap.Allocate(64, 16);
    void* foreign = other.Allocate(64, 16);
    EXPECT_FALSE(heap.TryDeallocate(foreign));
    EXPECT_EQ(64u, heap.GetAllocatedMemorySize());
    EXPECT_EQ(1, heap.GetNumberOfAllocations());
    EXPECT_TRUE(other.Contains(foreign));
    EXPECT_TRUE(heap.TryDeallocate(own));
    EXPECT_FALSE(heap.TryDeallocate(own)) << "released once already";
    EXPECT_EQ(0, heap.GetNumberOfAllocations());
    EXPECT_TRUE(other.TryDeallocate(foreign));
}

// A system block is laid out as padding, then 8 bytes of header, then the caller's bytes. The
// padding depends on where the system block happens to start, so it is worked out from raw and not
// fixed in advance.
TEST(OrlenDefaultAllocator, HeaderRecordsSizeAndPadding)
{
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    for (int align : {16, 32, 64, 128, 4096})
    {
        unsigned char* block = static_cast<unsigned char*>(heap.Allocate(77, align));
        ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(block) % align);
        EXPECT_EQ(77u, heap.GetPtrSize(block));
        const size_t padding = HeapBlockHeader::Padding(block);
        unsigned char* raw = static_cast<unsigned char*>(HeapBlockHeader::SystemBlock(block));
        EXPECT_EQ(block, raw + padding + 8);
        // The distance from raw + 8 up to the next multiple of align. With raw at 16 and align 64,
        // raw + 8 is 24, the padding is 40 and the block starts at 64.
        EXPECT_EQ(padding, static_cast<size_t>(align - 1) & (0 - (reinterpret_cast<uintptr_t>(raw) + 8)));
        // The four padding bytes next to the header are left out of the check. Writing i + 4 <
        // padding keeps the unsigned arithmetic from wrapping when the padding is shorter than
        // four.
        for (size_t i = 0; i + 4 < padding; ++i)
            ASSERT_EQ(0xAA, raw[i]);
        heap.Deallocate(block);
    }
}

TEST(OrlenDefaultAllocator, ReallocateMovesDataToANewAlignment)
{
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    unsigned char* block = static_cast<unsigned char*>(heap.Allocate(200, 16));
    // Since 7 is odd, the 200 values are all different after truncation to a byte, so data copied
    // to a shifted position would show.
    for (int i = 0; i < 200; ++i)
        block[i] = static_cast<unsigned char>(i * 7);
    unsigned char* moved = static_cast<unsigned char*>(heap.Reallocate(block, 100000, 256));
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(moved) % 256);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(static_cast<unsigned char>(i * 7), moved[i]);
    // The old 200 bytes no longer count: a move replaces the block and does not add one.
    EXPECT_EQ(100000u, heap.GetAllocatedMemorySize());
    EXPECT_EQ(1, heap.GetNumberOfAllocations());
    heap.Deallocate(moved);
}

TEST(OrlenDefaultAllocator, RefusedSystemMemoryReturnsNullAndKeepsTheOldBlock)
{
    TestLowLevelAllocator lowLevel;
    OrlenDefaultAllocator heap("ALLOC_TEST", lowLevel);
    char* block = static_cast<char*>(heap.Allocate(32, 16));
    strcpy(block, "still here");
    // From here requests of 5000 bytes fail, while the 32-byte block already exists. A failed
    // Reallocate leaves that block with the caller, who still has to release it at the end.
    lowLevel.RefuseFrom(1000);
    EXPECT_EQ(nullptr, heap.Allocate(5000, 16));
    EXPECT_EQ(nullptr, heap.Reallocate(block, 5000, 16));
    EXPECT_TRUE(heap.Contains(block));
    EXPECT_STREQ("still here", block);
    EXPECT_EQ(32u, heap.GetAllocatedMemorySize());
    heap.Deallocate(block);
}

TEST(IphoneNewLabelAllocator, AnswersOnlyForItsOwnBlocksWithoutAskingTheSystem)
{
    TestLowLevelAllocator lowLevel;
    IphoneNewLabelAllocator newDelete("IOS new_delete", lowLevel);
    OrlenDefaultAllocator other("ALLOC_OTHER", lowLevel);
    void* own = newDelete.Allocate(40, 16);
    void* foreignHeap = other.Allocate(40, 16);
    void* plainSystem = lowLevel.Malloc(40);
    int onStack = 0;

    EXPECT_TRUE(newDelete.Contains(own));
    EXPECT_EQ(40u, newDelete.GetPtrSize(own));
    // Another heap's block, a bare system block, a stack address and null must all be disowned.
    // For null the second check accepts either result of TryDeallocate; the call itself is still
    // made.
    for (const void* foreign : {foreignHeap, plainSystem, static_cast<void*>(&onStack), static_cast<void*>(nullptr)})
    {
        EXPECT_FALSE(newDelete.Contains(foreign));
        EXPECT_FALSE(newDelete.TryDeallocate(const_cast<void*>(foreign)) && foreign != nullptr);
    }
    EXPECT_EQ(0u, newDelete.GetAllocatedMemorySize()); // it keeps no statistics
    EXPECT_EQ(0, newDelete.GetNumberOfAllocations());

    own = newDelete.Reallocate(own, 4000, 64);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(own) % 64);
    EXPECT_TRUE(newDelete.TryDeallocate(own));
    EXPECT_FALSE(newDelete.Contains(own));
    // Both foreign blocks are released through their real owners, which needs the refused
    // TryDeallocate calls to have left them alone.
    other.Deallocate(foreignHeap);
    lowLevel.Free(plainSystem, 40);
}
