/*
 * Checks the allocator that packs an index into a handle's low 24 bits and a version into its top
 * 8. Freeing a handle makes it invalid, and reusing its index yields the next version, so a stale
 * handle can be told from a live one. The tests follow this through first use, reuse, version
 * wrap, freeing everything and running out of indices.
 */
#include "Runtime/Core/Foundation/Jobs/VersionedIndexAllocator.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include <gtest/gtest.h>

TEST(VersionedIndexAllocator, FirstHandlesStartAtIndexOneWithVersionOne)
{
    VersionedIndexAllocator allocator(kMemDefault);
    EXPECT_EQ(allocator.Allocate(), 1u | 1u << 24);
    EXPECT_EQ(allocator.Allocate(), 2u | 1u << 24);
    // AllocateIndex returns the bare index, without the version bits that Allocate puts on top.
    EXPECT_EQ(allocator.AllocateIndex(), 3u);
    EXPECT_FALSE(allocator.IsValid(0));
}

TEST(VersionedIndexAllocator, ReusedIndexComesBackWithNextVersion)
{
    VersionedIndexAllocator allocator(kMemDefault);
    const uint32_t first = allocator.Allocate();
    allocator.Allocate();
    allocator.Free(first);
    EXPECT_FALSE(allocator.IsValid(first));

    const uint32_t reused = allocator.Allocate();
    EXPECT_EQ(reused & 0xFFFFFFu, first & 0xFFFFFFu);
    EXPECT_EQ(reused >> 24, (first >> 24) + 1);
    EXPECT_TRUE(allocator.IsValid(reused));
    EXPECT_FALSE(allocator.IsValid(first));
}

TEST(VersionedIndexAllocator, VersionWrapsAfter255Reuses)
{
    VersionedIndexAllocator allocator(kMemDefault);
    uint32_t handle = allocator.Allocate();
    const uint32_t original = handle;
    // The version starts at 1, so reuse n carries (1 + n) mod 256: reuse 254 has 255, reuse 255
    // has 0, and only reuse 256 is back at 1.
    for (int reuse = 0; reuse < 255; ++reuse)
    {
        allocator.Free(handle);
        handle = allocator.Allocate();
        EXPECT_NE(handle, original);
    }
    allocator.Free(handle);
    // The version byte wraps through 0 and reaches the original value again on the 256th reuse.
    EXPECT_EQ(allocator.Allocate(), original);
}

TEST(VersionedIndexAllocator, FreeAllLeavesLowestIndexLastFreedFirstReused)
{
    VersionedIndexAllocator allocator(kMemDefault);
    uint32_t handles[4];
    for (uint32_t& handle : handles)
        handle = allocator.Allocate();
    // Index 2 is freed first and so ends up deepest in the free list; FreeAll then adds 1, 3 and 4
    // on top, which gives the order 4, 3, 1, 2.
    allocator.Free(handles[1]);
    allocator.FreeAll();
    for (uint32_t handle : handles)
        EXPECT_FALSE(allocator.IsValid(handle));
    // Entries are freed in ascending order, each becoming the first free one: the highest index
    // is reused first, and no new entry is appended.
    EXPECT_EQ(allocator.AllocateIndex(), 4u);
    EXPECT_EQ(allocator.AllocateIndex(), 3u);
    EXPECT_EQ(allocator.AllocateIndex(), 1u);
    EXPECT_EQ(allocator.AllocateIndex(), 2u);
    // Four indices plus entry 0, which is never handed out.
    EXPECT_EQ(allocator.GetEntryCount(), 5u);
}

TEST(VersionedIndexAllocator, RefusesMoreEntriesThanTheIndexBitsHold)
{
    VersionedIndexAllocator allocator(kMemDefault);
    uint32_t last = 0;
    // Starts at 1 because entry 0 counts towards the maximum: 16777215 entries leave 16777214
    // usable indices, the last being 0xFFFFFE.
    for (uint32_t i = 1; i < VersionedIndexAllocator::kMaximumEntryCount; ++i)
        last = allocator.Allocate();
    EXPECT_EQ(last & 0xFFFFFFu, 0xFFFFFEu);

    LogCapture log;
    EXPECT_EQ(allocator.Allocate(), 0u);
    EXPECT_EQ(log.Count("VersionedIndexAllocator is full: all 16777214 indices are in use"), 1);
    EXPECT_TRUE(allocator.IsValid(last));
    // The refused call appended no entry.
    EXPECT_EQ(allocator.GetEntryCount(), VersionedIndexAllocator::kMaximumEntryCount);

    // A freed index can still be handed out again.
    allocator.Free(last);
    EXPECT_EQ(allocator.AllocateIndex(), 0xFFFFFEu);
}
