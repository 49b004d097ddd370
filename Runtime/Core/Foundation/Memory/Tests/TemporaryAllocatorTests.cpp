/*
 * Tests short-lived memory: a stack used by one thread, a linear allocator that claims space from
 * a few fixed-size blocks, and the front that gives each thread its own stack. The first two are
 * kept small enough to fill, because much of their behaviour lies in what happens then: the
 * request is served from elsewhere, while the temporary allocator still owns the block and accepts
 * its release. Their fixtures build a new allocator for each test, so exact counts can be checked
 * from zero.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/StackAllocator.h"
#include "Runtime/Core/Foundation/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Core/Foundation/Memory/Tests/TestLowLevelAllocator.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include <cstring>
#include <vector>

// Stack allocators overflow into the process-wide manager's "ALLOC_TEMP_JOB".
class StackAllocatorTest : public testing::Test
{
protected:
    BaseAllocator* TempJob() { return GetMemoryManager().GetAllocatorForLabel(kMemTempJobAlloc); }
    StackAllocator stack{4096, "ALLOC_TEMP_THREAD", GetMemoryManager()};
};

TEST_F(StackAllocatorTest, LastInFirstOutReleaseReturnsTheSpace)
{
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    char* b = static_cast<char*>(stack.Allocate(100, 16));
    EXPECT_TRUE(stack.InBuffer(a) && stack.InBuffer(b));
    // At least 16 bytes of header lie between the end of a and the start of b, which is also why
    // the bookkeeping comes to 32 for two blocks.
    EXPECT_GE(b, a + 100 + 16);
    EXPECT_EQ(200u, stack.GetAllocatedMemorySize());
    EXPECT_EQ(32u, stack.GetBookKeepingMemorySize());
    EXPECT_EQ(2, stack.GetNumberOfAllocations());
    stack.Deallocate(b);
    stack.Deallocate(a);
    EXPECT_EQ(a, stack.Allocate(100, 16));
    EXPECT_EQ(100u, stack.GetAllocatedMemorySize());
}

TEST_F(StackAllocatorTest, OutOfOrderReleaseReturnsSpaceOnlyWhenTheTopGoes)
{
    char* a = static_cast<char*>(stack.Allocate(64, 16));
    char* b = static_cast<char*>(stack.Allocate(64, 16));
    char* c = static_cast<char*>(stack.Allocate(64, 16));
    // Releasing from the middle lowers the count from 192 to 128 bytes at once, but the top stays
    // above c.
    stack.Deallocate(b);
    EXPECT_EQ(128u, stack.GetAllocatedMemorySize());
    char* d = static_cast<char*>(stack.Allocate(64, 16));
    EXPECT_GT(d, c); // b's space is not reused while c sits above it
    stack.Deallocate(d);
    stack.Deallocate(c); // the top moves back over c and the freed b at once
    EXPECT_EQ(b, stack.Allocate(64, 16));
    EXPECT_TRUE(stack.Contains(a));
}

TEST_F(StackAllocatorTest, AlignedBlocksKeepTheirAlignment)
{
    for (int align : {16, 32, 64, 256})
    {
        // Nothing is released between rounds, so each stricter alignment has to be reached from
        // wherever the previous 10-byte block ended.
        void* block = stack.Allocate(10, align);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % align);
        EXPECT_TRUE(stack.InBuffer(block));
    }
}

TEST_F(StackAllocatorTest, ReallocatingTheTopGrowsInPlaceWhileSpaceRemains)
{
    char* a = static_cast<char*>(stack.Allocate(100, 16));
    char* top = static_cast<char*>(stack.Allocate(100, 16));
    strcpy(top, "top");
    // A block can grow in place only at the top, where nothing lies above it: 100 + 2000 gives the
    // 2100 below.
    EXPECT_EQ(top, stack.Reallocate(top, 2000, 16));
    EXPECT_EQ(2000u, stack.GetPtrSize(top));
    EXPECT_EQ(2100u, stack.GetAllocatedMemorySize());
    EXPECT_EQ(a, stack.Reallocate(a, 50, 16)); // shrinking below the top stays in place too
    char* grown = static_cast<char*>(stack.Reallocate(a, 500, 16)); // growing below the top moves
    EXPECT_NE(a, grown);
    // 8000 bytes exceed the whole 4096-byte buffer, so the content is copied into a job-allocator
    // block, which the stack still accepts for release.
    char* overflow = static_cast<char*>(stack.Reallocate(top, 8000, 16)); // no room left: overflow
    EXPECT_FALSE(stack.InBuffer(overflow));
    EXPECT_STREQ("top", overflow);
    EXPECT_TRUE(TempJob()->Contains(overflow));
    stack.Deallocate(overflow);
    stack.Deallocate(grown);
}

TEST_F(StackAllocatorTest, OverflowGoesToTheJobAllocatorAndTheFrameStepRegrowsTheBuffer)
{
    void* big = stack.Allocate(6000, 16);
    EXPECT_FALSE(stack.InBuffer(big));
    EXPECT_TRUE(TempJob()->Contains(big));
    EXPECT_TRUE(stack.Contains(big));
    EXPECT_EQ(6000u, stack.GetOverflowBytes());
    stack.FrameMaintenance(false); // a live overflow block: nothing changes yet
    EXPECT_EQ(4096u, stack.GetBufferSize());
    stack.Deallocate(big);
    EXPECT_EQ(0u, stack.GetOverflowBytes());
    stack.FrameMaintenance(false);
    // The step replaces the buffer once no overflow block is live. It is now large enough for the
    // 6000 bytes that did not fit, and the recorded peak starts again from 0.
    EXPECT_EQ(16384u, stack.GetBufferSize());
    EXPECT_EQ(0u, stack.GetPeakOverflowBytes());
    EXPECT_TRUE(stack.InBuffer(stack.Allocate(6000, 16)));
}

TEST_F(StackAllocatorTest, ABlockItDidNotHandOutIsDeclined)
{
    void* heapBlock = ORLEN_MALLOC(kMemDefault, 32);
    EXPECT_FALSE(stack.TryDeallocate(heapBlock));
    EXPECT_FALSE(stack.Contains(heapBlock));
    // Null here means declined, not out of memory: the foreign block stays live and its owner
    // still has to release it.
    EXPECT_EQ(nullptr, stack.Reallocate(heapBlock, 64, 16));
    ORLEN_FREE(kMemDefault, heapBlock);
}

class ThreadsafeLinearAllocatorTest : public testing::Test
{
protected:
    static constexpr int kBlockSize = 4096;
    static constexpr int kMaxBlocks = 4;
    ThreadsafeLinearAllocator linear{kBlockSize, kMaxBlocks, "ALLOC_TEMP_JOB", GetMemoryManager()};

    // The four bytes just before a block tell its state: 0xCACEF00D while it is live, 0xCDCDCDCD
    // after release. memcpy reads them without assuming a type for that storage.
    static uint32_t MarkerOf(const void* ptr)
    {
        uint32_t marker;
        memcpy(&marker, static_cast<const char*>(ptr) - 4, 4);
        return marker;
    }
};

TEST_F(ThreadsafeLinearAllocatorTest, ClaimsAreLinearWithAHeaderBeforeEachBlock)
{
    char* a = static_cast<char*>(linear.Allocate(100, 16));
    char* b = static_cast<char*>(linear.Allocate(100, 64));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(b) % 64);
    EXPECT_GT(b, a);
    EXPECT_EQ(0xCACEF00Du, MarkerOf(a));
    EXPECT_EQ(100u, linear.GetPtrSize(a));
    EXPECT_EQ(0, linear.GetCurrentBlockIndex());
    EXPECT_EQ(2, linear.GetNumberOfAllocations());
    EXPECT_EQ(static_cast<size_t>(kBlockSize), linear.GetReservedMemorySize());
    // The sum is 310: a claim takes the size, 16 bytes and the worst padding of alignment - 1, so
    // alignment 16 adds 31 and 64 adds 79. GetPtrSize still reports the 100 requested.
    EXPECT_EQ(size_t(100 + 31 + 100 + 79), linear.GetAllocatedMemorySize());
    linear.Deallocate(a);
    EXPECT_EQ(0xCDCDCDCDu, MarkerOf(a));
    EXPECT_EQ(b, linear.Reallocate(b, 50, 16)); // shrinking keeps the block
    linear.Deallocate(b);
    EXPECT_EQ(0, linear.GetNumberOfAllocations());
}

TEST_F(ThreadsafeLinearAllocatorTest, ClaimOfABlockOrMoreOverflowsToTempOverflow)
{
    void* big = linear.Allocate(kBlockSize, 16);
    ASSERT_NE(nullptr, big);
    EXPECT_EQ(1, linear.GetOverflowCount());
    EXPECT_TRUE(linear.Contains(big));
    // The heap behind kMemTempOverflow does not recognise the address as one of its blocks, so the
    // release has to go through the linear allocator.
    EXPECT_FALSE(GetMemoryManager().GetAllocatorForLabel(kMemTempOverflow)->Contains(big));
    linear.Deallocate(big);
    EXPECT_EQ(0, linear.GetOverflowCount());
    EXPECT_FALSE(linear.Contains(big));
}

TEST_F(ThreadsafeLinearAllocatorTest, WithEveryBlockLiveClaimsOverflowUntilABlockEmpties)
{
    std::vector<std::vector<void*>> perBlock(kMaxBlocks);
    // Four claims come to 3724 bytes and a fifth would need 4655 of 4096, so these sixteen leave
    // no block with room for another.
    for (int block = 0; block < kMaxBlocks; ++block)
        for (int i = 0; i < 4; ++i)
            perBlock[block].push_back(linear.Allocate(900, 16)); // four claims of 931 bytes fill a block
    EXPECT_EQ(kMaxBlocks, linear.GetBlockCount());
    EXPECT_EQ(0, linear.GetOverflowCount());
    void* overflow = linear.Allocate(900, 16);
    EXPECT_EQ(1, linear.GetOverflowCount());
    EXPECT_EQ(-1, linear.GetCurrentBlockIndex());

    for (void* ptr : perBlock[2])
        linear.Deallocate(ptr);
    EXPECT_EQ(2, linear.GetCurrentBlockIndex()); // emptied while none was current: it takes over
    // An emptied block is filled from its start again. The overflow count stays 1, as that block
    // is still live.
    void* reused = linear.Allocate(900, 16);
    EXPECT_EQ(perBlock[2][0], reused);
    EXPECT_EQ(1, linear.GetOverflowCount());

    // An emptied block does not displace the current one.
    for (void* ptr : perBlock[0])
        linear.Deallocate(ptr);
    EXPECT_EQ(2, linear.GetCurrentBlockIndex());

    // Lists 0 and 2 are already released. The address perBlock[2][0] is live again as reused and
    // must go back once, below.
    for (int block : {1, 3})
        for (void* ptr : perBlock[block])
            linear.Deallocate(ptr);
    linear.Deallocate(overflow);
    linear.Deallocate(reused);
    EXPECT_EQ(0, linear.GetNumberOfAllocations());
}

TEST_F(ThreadsafeLinearAllocatorTest, ReleasingTwiceIsLoggedAndIgnored)
{
    void* a = linear.Allocate(64, 16);
    void* b = linear.Allocate(64, 16);
    // The live b keeps the shared block from becoming empty, so the header of a is still marked
    // released when the second release arrives.
    linear.Deallocate(a);
    LogCapture capture;
    linear.Deallocate(a);
    ASSERT_EQ(1u, capture.Entries().size());
    EXPECT_EQ(Format("ThreadsafeLinearAllocator: %p is not a live block of ALLOC_TEMP_JOB (released twice?); it is left alone", a),
              capture.Entries()[0].message);
    EXPECT_EQ(1, linear.GetNumberOfAllocations());
    EXPECT_FALSE(linear.TryDeallocate(&capture));
    linear.Deallocate(b);
}

TEST(TLSAllocator, ASecondInstanceLogsAndStillWorks)
{
    SeparateMemoryManager memory;
    LogCapture capture;
    TLSAllocator second("ALLOC_TEMP_THREAD", *memory.manager);
    EXPECT_EQ(1, capture.Count("Only one instance of the TLS allocator is allowed because of TLS implementation"));
    EXPECT_FALSE(second.IsAssigned());
    // Without a stack for this thread the request returns null; this class adds no fallback of its
    // own.
    EXPECT_EQ(nullptr, second.Allocate(16, 16));

    // The test owns this stack: it is built by placement new, so the destructor must be called by
    // hand before the memory goes back, and after the last use through second.
    void* memoryForStack = ORLEN_MALLOC(kMemManager, sizeof(StackAllocator));
    second.ThreadInitialize(new (memoryForStack) StackAllocator(1024, "ALLOC_TEMP_THREAD", GetMemoryManager()));
    EXPECT_TRUE(second.IsAssigned());
    void* block = second.Allocate(100, 16);
    EXPECT_TRUE(second.Contains(block));
    EXPECT_EQ(100u, second.GetAllocatedMemorySize());
    EXPECT_EQ(1024u, second.GetReservedMemorySize());
    EXPECT_TRUE(second.TryDeallocate(block));
    // The process-wide instance still serves this thread from its own stack.
    EXPECT_NE(second.GetThreadStack(), static_cast<TLSAllocator*>(GetMemoryManager().GetAllocatorForLabel(kMemTempAlloc))->GetThreadStack());
    second.GetThreadStack()->~StackAllocator();
    ORLEN_FREE(kMemManager, memoryForStack);
}
