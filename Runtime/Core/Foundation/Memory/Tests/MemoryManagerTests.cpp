/*
 * Checks the process-wide memory manager through labelled allocate, reallocate and release calls
 * and through the global new and delete operators. A typical test requests a block under a label,
 * then asks the manager by address which allocator owns it, so routing and real ownership are
 * compared separately. The manager and its heaps are shared by the tests, so allocation counts are
 * compared with a value read beforehand. Where a call should be refused, a log capture is opened
 * before it and its entries are checked.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Looks the owner up by address, not by label, so it tells where a block really lives. An address
// without an owner gives "(none)" instead of null, which keeps string comparisons valid.
const char* OwnerName(const void* ptr)
{
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(ptr);
    return owner != nullptr ? owner->GetName() : "(none)";
}
}

TEST(MemoryManager, ZeroSizeAllocationIsDistinctNonNullBlock)
{
    void* first = MallocWithLabel(0, 16, kMemDefault, 0, __FILE__, __LINE__);
    void* second = MallocWithLabel(0, 16, kMemDefault, 0, __FILE__, __LINE__);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    // A request for 0 bytes is recorded as 1 byte, and both blocks are live at once, so their
    // addresses have to differ.
    EXPECT_EQ(1u, GetMemoryManager().GetAllocatorContainingPtr(first)->GetPtrSize(first));
    FreeWithLabel(first, kMemDefault);
    FreeWithLabel(second, kMemDefault);
}

TEST(MemoryManager, OperatorNewOfZeroAllocatesFourBytes)
{
    void* block = ::operator new(0);
    ASSERT_NE(nullptr, block);
    EXPECT_STREQ("IOS new_delete", OwnerName(block));
    // The global operator has its own floor of 4 bytes, where MallocWithLabel records a zero
    // request as 1.
    EXPECT_EQ(4u, GetMemoryManager().GetAllocatorContainingPtr(block)->GetPtrSize(block));
    ::operator delete(block);
}

TEST(MemoryManager, AlignmentIsRaisedToSixteenAndPowersOfTwoAreKept)
{
    // A requested alignment below 16 becomes 16, a power of two from 16 up stays, and 24 goes up
    // to 32. An address may happen to be aligned more strictly and still passes.
    struct Row { int requested; uintptr_t expected; };
    const Row rows[] = {{0, 16}, {4, 16}, {8, 16}, {16, 16}, {24, 32}, {64, 64}, {256, 256}, {4096, 4096}};
    for (MemoryLabel label : {kMemDefault, kMemNewDelete, kMemTexture, kMemTempAlloc, kMemTempJobAlloc})
    {
        for (const Row& row : rows)
        {
            void* block = MallocWithLabel(40, row.requested, label, 0, __FILE__, __LINE__);
            ASSERT_NE(nullptr, block);
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % row.expected)
                << GetMemoryLabelName(label) << " align " << row.requested;
            FreeWithLabel(block, label);
        }
    }
}

TEST(MemoryManager, LabelsAreRoutedToTheirAllocators)
{
    // The exclusive flag belongs to the label and not to the allocator: kMemTempOverflow is
    // exclusive although it shares ALLOC_DEFAULT with kMemDefault, which is not.
    struct Row { MemoryLabel label; const char* allocator; bool exclusive; };
    const Row rows[] = {
        {kMemDefault, "ALLOC_DEFAULT", false},        {kMemPhysics, "ALLOC_DEFAULT", false},
        {kMemNewDelete, "IOS new_delete", false},      {kMemDynamicGeometry, "ALLOC_GFX", false},
        {kMemVertexData, "ALLOC_GFX", false},          {kMemImmediateGeometry, "ALLOC_GFX", false},
        {kMemGeometry, "ALLOC_GFX", false},            {kMemBatchedGeometry, "ALLOC_GFX", false},
        {kMemTexture, "ALLOC_GFX", false},             {kMemBaseObject, "ALLOC_GAMEOBJECT", false},
        {kMemProfiler, "ALLOC_PROFILER", false},       {kMemMemoryProfiler, "ALLOC_PROFILER", false},
        {kMemMemoryProfilerString, "ALLOC_PROFILER", false}, {kMemTempAlloc, "ALLOC_TEMP_THREAD", true},
        {kMemTempJobAlloc, "ALLOC_TEMP_JOB", true},    {kMemTempOverflow, "ALLOC_DEFAULT", true},
        {kMemSketchUp, "ALLOC_DEFAULT", false},
    };
    MemoryManager& manager = GetMemoryManager();
    for (const Row& row : rows)
    {
        EXPECT_STREQ(row.allocator, manager.GetAllocatorForLabel(row.label)->GetName()) << GetMemoryLabelName(row.label);
        EXPECT_EQ(row.exclusive, manager.IsLabelExclusive(row.label)) << GetMemoryLabelName(row.label);
        void* block = MallocWithLabel(100, 16, row.label, 0, __FILE__, __LINE__);
        EXPECT_STREQ(row.allocator, OwnerName(block)) << GetMemoryLabelName(row.label);
        FreeWithLabel(block, row.label);
    }
}

TEST(MemoryManager, RegisteredAllocatorsAreInCreationOrder)
{
    // ALLOC_TEMP_THREAD is absent: kMemTempAlloc is routed to it, but it is not among the
    // registered allocators. The position here is the index passed to GetRegisteredAllocator, so
    // inserting an allocator shifts those after it.
    const char* const expected[] = {"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER"};
    MemoryManager& manager = GetMemoryManager();
    ASSERT_EQ(6, manager.GetAllocatorCount());
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(expected[i], manager.GetRegisteredAllocator(i)->GetName());
}

TEST(MemoryManager, ReleaseUnderForeignLabelFindsOwner)
{
    BaseAllocator* gfx = GetMemoryManager().GetAllocatorForLabel(kMemTexture);
    const int before = gfx->GetNumberOfAllocations();
    void* block = MallocWithLabel(64, 16, kMemTexture, 0, __FILE__, __LINE__);
    EXPECT_EQ(before + 1, gfx->GetNumberOfAllocations());
    LogCapture capture;
    // kMemPhysics is routed to ALLOC_DEFAULT, yet the block came from ALLOC_GFX, so the owner has
    // to be found by address. The restored count and the empty log show that this is an accepted
    // path, not an error.
    FreeWithLabel(block, kMemPhysics);
    EXPECT_EQ(before, gfx->GetNumberOfAllocations());
    EXPECT_TRUE(capture.Entries().empty());
}

// Small blocks go to and come from the thread's cache without the manager's calls; past what the
// cache holds (and before it has any) they take the whole way. Either way every count comes back.
TEST(MemoryManager, SmallBlocksOfEveryGeneralHeapComeBackThroughTheThreadCacheAndPastIt)
{
    for (MemoryLabel label : {kMemDefault, kMemBaseObject, kMemTexture, kMemProfiler})
    {
        BaseAllocator* heap = GetMemoryManager().GetAllocatorForLabel(label);
        const int blocksBefore = heap->GetNumberOfAllocations();
        const size_t bytesBefore = heap->GetAllocatedMemorySize();
        std::vector<void*> blocks;
        for (int i = 0; i < 300; ++i)
        {
            // Sizes run through 1 to 256 in scattered order: i = 0 gives 1, i = 1 gives 38, i = 7
            // gives 4. As 37 is odd, the first 256 rounds hit each size once, so 300 rounds cover
            // the whole small range.
            const size_t size = 1 + (i * 37) % 256;
            void* block = MallocWithLabel(size, 16, label, 0, __FILE__, __LINE__);
            ASSERT_NE(nullptr, block);
            EXPECT_STREQ(heap->GetName(), OwnerName(block));
            memset(block, i & 0xFF, size);
            blocks.push_back(block);
        }
        EXPECT_EQ(blocksBefore + 300, heap->GetNumberOfAllocations()) << GetMemoryLabelName(label);
        for (void* block : blocks)
            FreeWithLabel(block, label);
        EXPECT_EQ(blocksBefore, heap->GetNumberOfAllocations()) << GetMemoryLabelName(label);
        EXPECT_EQ(bytesBefore, heap->GetAllocatedMemorySize()) << GetMemoryLabelName(label);
        // Opened after the regular releases, so it holds just the message of the extra one. If the
        // cache took the same block twice, two later requests could be given one address.
        LogCapture capture;
        FreeWithLabel(blocks.back(), label);
        ASSERT_EQ(1u, capture.Entries().size()) << "a second release is refused, not cached twice";
        EXPECT_EQ(blocksBefore, heap->GetNumberOfAllocations());
    }
}

TEST(MemoryManager, ReleaseOfPointerNoAllocatorOwnsIsLoggedAndLeftAlone)
{
    void* foreign = LowLevelAllocator::System().Malloc(64);
    memset(foreign, 0x5A, 64);
    {
        LogCapture capture;
        FreeWithLabel(foreign, kMemNewDelete);
        ASSERT_EQ(1u, capture.Entries().size());
        EXPECT_EQ(Format("Releasing %p under memory label NewDelete: no allocator owns this pointer, so it is left alone", foreign),
                  capture.Entries()[0].message);
        EXPECT_EQ(kLogModeError, capture.Entries()[0].mode);
    }
    EXPECT_EQ(0x5A, static_cast<unsigned char*>(foreign)[63]); // still ours to use and to free
    LowLevelAllocator::System().Free(foreign, 64);
}

TEST(MemoryManager, AllocationUnderUnregisteredCustomLabelIsRefused)
{
    LogCapture capture;
    // No allocator is registered for label 200. The request returns null instead of falling back
    // to the default heap, and the log gives the label by number, since its name would be just
    // Custom.
    EXPECT_EQ(nullptr, MallocWithLabel(32, 16, 200, 0, "Caller.cpp", 7));
    ASSERT_EQ(1u, capture.Entries().size());
    EXPECT_EQ("Allocation of 32B under memory label 200, which has no allocator (at Line:7 in Caller.cpp)",
              capture.Entries()[0].message);
    EXPECT_STREQ("Custom", GetMemoryLabelName(200));
}

TEST(MemoryManager, ReallocateIntoAnotherLabelsAllocatorMovesDataAndReleasesOldBlock)
{
    BaseAllocator* gfx = GetMemoryManager().GetAllocatorForLabel(kMemTexture);
    char* block = static_cast<char*>(MallocWithLabel(100, 16, kMemTexture, 0, __FILE__, __LINE__));
    for (int i = 0; i < 100; ++i)
        block[i] = static_cast<char>(i);
    // The target label's heap does not own the block, so it cannot be resized in place: a new
    // block comes from ALLOC_DEFAULT, the 100 old bytes are copied and the old block goes back to
    // ALLOC_GFX.
    char* moved = static_cast<char*>(ReallocWithLabel(block, 300, 16, kMemDefault, 0, __FILE__, __LINE__));
    ASSERT_NE(nullptr, moved);
    EXPECT_STREQ("ALLOC_DEFAULT", OwnerName(moved));
    EXPECT_FALSE(gfx->Contains(block));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(static_cast<char>(i), moved[i]);
    FreeWithLabel(moved, kMemDefault);
}

TEST(MemoryManager, ReallocateWithinLabelKeepsDataAndSizeZeroReleases)
{
    char* block = static_cast<char*>(ReallocWithLabel(nullptr, 10, 16, kMemString, 0, __FILE__, __LINE__));
    memcpy(block, "012345678", 10);
    // Both size and alignment change, so the text and its terminator must survive a move to an
    // address divisible by 64.
    block = static_cast<char*>(ReallocWithLabel(block, 5000, 64, kMemString, 0, __FILE__, __LINE__));
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 64);
    EXPECT_STREQ("012345678", block);
    EXPECT_EQ(5000u, GetMemoryManager().GetAllocatorForLabel(kMemString)->GetPtrSize(block));
    // Size 0 releases the block and returns null, so null here does not mean failure, and the old
    // pointer must not be used again.
    EXPECT_EQ(nullptr, ReallocWithLabel(block, 0, 16, kMemString, 0, __FILE__, __LINE__));
    EXPECT_FALSE(GetMemoryManager().GetAllocatorForLabel(kMemString)->Contains(block));
}

TEST(MemoryManager, TempAllocOnMainThreadComesFromItsStack)
{
    void* block = MallocWithLabel(128, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    EXPECT_STREQ("ALLOC_TEMP_THREAD", OwnerName(block));
    EXPECT_TRUE(GetMemoryManager().GetAllocatorForLabel(kMemTempAlloc)->IsAssigned());
    FreeWithLabel(block, kMemTempAlloc);
}

TEST(MemoryManager, GlobalOperatorsServeAlignedAndNothrowForms)
{
    struct alignas(64) Wide { char bytes[64]; };
    // An alignment of 64 is above what plain operator new usually promises, so the language
    // selects the aligned forms of new and delete.
    Wide* wide = new Wide();
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(wide) % 64);
    EXPECT_STREQ("IOS new_delete", OwnerName(wide));
    delete wide;

    int* numbers = new (std::nothrow) int[10];
    ASSERT_NE(nullptr, numbers);
    EXPECT_STREQ("IOS new_delete", OwnerName(numbers));
    delete[] numbers;

    void* sized = ::operator new(24);
    ::operator delete(sized, 24);
    // A released address has no owner, even if its slot is kept in the thread's cache for reuse.
    EXPECT_EQ(nullptr, GetMemoryManager().GetAllocatorContainingPtr(sized));
}

TEST(MemoryManager, EngineObjectsAreCreatedInLabelledMemory)
{
    struct Counter { explicit Counter(int v) : value(v) {} int value; };
    Counter* counter = ORLEN_NEW(Counter, kMemBaseObject)(7);
    EXPECT_EQ(7, counter->value);
    EXPECT_STREQ("ALLOC_GAMEOBJECT", OwnerName(counter));
    ORLEN_DELETE(counter, kMemBaseObject);
}

// A thread that never called ThreadInitialize (a kit's own thread) has no stack allocator.
TEST(MemoryManagerThread, TempAllocOnThreadWithoutStackAllocatorIsServedByDefault)
{
    // Results are stored here and checked after join, when the thread's writes are visible. The
    // starting values are the ones that fail, so a step that did not run cannot pass.
    std::string owner;
    bool assigned = true;
    bool releasedFromDefault = false;
    std::thread kitThread([&] {
        assigned = GetMemoryManager().GetAllocatorForLabel(kMemTempAlloc)->IsAssigned();
        // With no stack to serve it, the temp label gets its 256 bytes from ALLOC_DEFAULT, and the
        // release under the same label has to find that heap.
        void* block = MallocWithLabel(256, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        owner = OwnerName(block);
        FreeWithLabel(block, kMemTempAlloc);
        releasedFromDefault = !GetMemoryManager().GetAllocatorForLabel(kMemDefault)->Contains(block);
    });
    kitThread.join();
    EXPECT_FALSE(assigned);
    EXPECT_EQ("ALLOC_DEFAULT", owner);
    EXPECT_TRUE(releasedFromDefault);
}

TEST(MemoryManagerThread, TempAllocBlockReleasedOnAnotherThreadIsLoggedAndLeftAlone)
{
    void* block = MallocWithLabel(64, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    {
        LogCapture capture;
        std::thread other([&] {
            // Gives the second thread a stack of its own, so the release meets a real stack that
            // lacks the block. ThreadCleanup runs on this same thread before it ends.
            GetMemoryManager().ThreadInitialize();
            FreeWithLabel(block, kMemTempAlloc);
            GetMemoryManager().ThreadCleanup();
        });
        other.join();
        ASSERT_EQ(1u, capture.Entries().size());
        // The logged label is Default although the call passed kMemTempAlloc, so the text does not
        // tell which label the caller used.
        EXPECT_EQ(Format("Releasing %p under memory label Default: no allocator owns this pointer, so it is left alone", block),
                  capture.Entries()[0].message);
    }
    // Still live on its own thread's stack, and released there.
    EXPECT_STREQ("ALLOC_TEMP_THREAD", OwnerName(block));
    FreeWithLabel(block, kMemTempAlloc);
}

// The total counts a block of each kind of allocator that keeps statistics while it is held, and
// not after: the general heaps, the job allocator and the thread's stack.
TEST(MemoryManager, TheTotalInUseCountsEveryAllocatorsBlocksWhileTheyAreHeld)
{
    constexpr size_t kBytes = 256 * 1024;
    for (MemoryLabel label : {kMemDefault, kMemTexture, kMemBaseObject, kMemTempJobAlloc, kMemTempAlloc})
    {
        SCOPED_TRACE(GetMemoryLabelName(label));
        const size_t before = GetMemoryManager().GetTotalAllocatedMemorySize();
        void* block = MallocWithLabel(kBytes, 16, label, 0, __FILE__, __LINE__);
        ASSERT_NE(nullptr, block);
        const size_t holding = GetMemoryManager().GetTotalAllocatedMemorySize();
        FreeWithLabel(block, label);
        const size_t after = GetMemoryManager().GetTotalAllocatedMemorySize();
        EXPECT_GE(holding, before + kBytes);
        // Half a block of slack lets the total drift: with holding at before + 262144, the later
        // total must be more than 131072 below holding, but need not be exactly back at before.
        EXPECT_LT(after, holding - kBytes / 2);
    }
}
