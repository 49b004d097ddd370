#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#if defined(ORLEN_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif
#include "Runtime/Core/Foundation/Memory/StackAllocator.h"
#include "Runtime/Core/Foundation/Memory/Tests/TestLowLevelAllocator.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
const char kSecondTLSAllocatorError[] = "Only one instance of the TLS allocator is allowed because of TLS implementation";

std::string OverviewLine(BaseAllocator* allocator, size_t used, size_t peak, size_t reserved)
{
    return Format("[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(), used, peak, reserved);
}

// What the log's preprocessing (the managed stack trace) and its listeners (the scripts' log
// callback) may do when the heap is out: the scripting runtime ends the process when its own
// allocation fails.
constexpr int kEndedInTheLog = 3;
void EndInThePreprocessing(const std::string&, std::string&, std::string&, int, std::string&, int&, uint32_t, int)
{
    std::_Exit(kEndedInTheLog);
}
void EndInTheCallback(const char*, const char*, LogType, bool) { std::_Exit(kEndedInTheLog); }
}

class MemoryManagerLifecycle : public testing::Test
{
protected:
    void Initialize()
    {
        LogCapture capture; // a second TLS allocator in the process says so
        memory.manager->ThreadInitialize();
        EXPECT_EQ(1, capture.Count(kSecondTLSAllocatorError));
    }
    MemoryManager& Manager() { return *memory.manager; }

    SeparateMemoryManager memory;
};

TEST_F(MemoryManagerLifecycle, BeforeInitialisationTheFallbackServesEveryLabel)
{
    EXPECT_FALSE(Manager().IsActive());
    void* texture = Manager().Allocate(100, 16, kMemTexture, 0, __FILE__, __LINE__);
    void* temp = Manager().Allocate(100, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    EXPECT_TRUE(Manager().GetFallbackAllocator()->Contains(texture));
    EXPECT_TRUE(Manager().GetFallbackAllocator()->Contains(temp));
    EXPECT_EQ(2, Manager().GetFallbackAllocator()->GetNumberOfAllocations());
    Manager().Deallocate(temp, kMemTempAlloc);
    EXPECT_EQ(1, Manager().GetFallbackAllocator()->GetNumberOfAllocations());

    Initialize();
    EXPECT_TRUE(Manager().IsActive());
    // Released under its label after initialisation: the ownership search finds the fallback heap.
    LogCapture capture;
    Manager().Deallocate(texture, kMemTexture);
    EXPECT_FALSE(Manager().GetFallbackAllocator()->Contains(texture));
    EXPECT_EQ(0, Manager().GetFallbackAllocator()->GetNumberOfAllocations());
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(MemoryManagerLifecycle, AfterMainThreadCleanupTheFallbackServesAndReleasesOfDestroyedBlocksDoNothing)
{
    Initialize();
    void* fromDefault = Manager().Allocate(200, 16, kMemDefault, 0, __FILE__, __LINE__);
    ASSERT_STREQ("ALLOC_DEFAULT", Manager().GetAllocatorContainingPtr(fromDefault)->GetName());

    Manager().ThreadCleanup();
    EXPECT_FALSE(Manager().IsActive());
    EXPECT_EQ(0, Manager().GetAllocatorCount());
    EXPECT_EQ(nullptr, Manager().GetThreadTempAllocator());

    void* afterwards = Manager().Allocate(300, 16, kMemTexture, 0, __FILE__, __LINE__);
    ASSERT_NE(nullptr, afterwards);
    EXPECT_TRUE(Manager().GetFallbackAllocator()->Contains(afterwards));
    void* temp = Manager().Allocate(300, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    EXPECT_TRUE(Manager().GetFallbackAllocator()->Contains(temp));

    LogCapture capture;
    const size_t liveSystemBlocks = memory.lowLevel.LiveBlocks();
    Manager().Deallocate(fromDefault, kMemDefault); // its allocator is gone: ignored, not freed
    EXPECT_EQ(liveSystemBlocks, memory.lowLevel.LiveBlocks());
    EXPECT_TRUE(capture.Entries().empty());
    Manager().Deallocate(afterwards, kMemTexture);
    Manager().Deallocate(temp, kMemTempAlloc);
    EXPECT_EQ(0, Manager().GetFallbackAllocator()->GetNumberOfAllocations());
}

TEST_F(MemoryManagerLifecycle, MemoryOverviewListsEveryRegisteredAllocator)
{
    Initialize();
    void* texture = Manager().Allocate(1000, 16, kMemTexture, 0, __FILE__, __LINE__);
    std::string text = "before\n";
    Manager().PrintMemoryOverview(text);

    const size_t stackObject = sizeof(StackAllocator); // the main thread's stack allocator, label Manager
    const std::string expected = "before\nMemory overview\n\n" +
        OverviewLine(Manager().GetRegisteredAllocator(0), stackObject, stackObject, stackObject + 23) +
        OverviewLine(Manager().GetRegisteredAllocator(1), 0, 0, 0x40000) +
        OverviewLine(Manager().GetRegisteredAllocator(2), 0, 0, 0) +
        OverviewLine(Manager().GetRegisteredAllocator(3), 0, 0, 0) +
        OverviewLine(Manager().GetRegisteredAllocator(4), 1000, 1000, 1023) +
        OverviewLine(Manager().GetRegisteredAllocator(5), 0, 0, 0);
    EXPECT_EQ(expected, text);
    EXPECT_EQ("[ ALLOC_GFX ] used: 1000B | peak: 1000B | reserved: 1023B \n",
              OverviewLine(Manager().GetRegisteredAllocator(4), 1000, 1000, 1023));
    Manager().Deallocate(texture, kMemTexture);
}

TEST_F(MemoryManagerLifecycle, OutOfMemoryIsReportedWithTheExactTextAndReturnsNull)
{
    Initialize();
    std::string overview;
    Manager().PrintMemoryOverview(overview);
    memory.lowLevel.RefuseFrom(0);

    LogCapture capture;
    EXPECT_EQ(nullptr, Manager().Allocate(1 << 20, 4, kMemTexture, 0, "TextureLoader.cpp", 42));
    const std::string expected = "Could not allocate memory: System out of memory!\n"
                                 "Trying to allocate: 1048576B with 16 alignment. MemoryLabel: Texture\n"
                                 "Allocation happend at: Line:42 in TextureLoader.cpp\n" + overview;
    ASSERT_EQ(1u, capture.Entries().size());
    const CapturedLogEntry& entry = capture.Entries()[0];
    EXPECT_EQ(expected, entry.message);
    EXPECT_EQ(0x8011u, entry.mode);
    EXPECT_EQ(980, entry.line);
    EXPECT_EQ("", entry.file);
    EXPECT_EQ(0, entry.errorNumber);
    EXPECT_EQ(0u, capture.Console().find(expected)); // printed on the console first, then logged

    // A custom label prints as such, and reallocation failures report the same way.
    capture.Clear();
    memory.lowLevel.RefuseNothing();
    void* block = Manager().Allocate(64, 16, kMemDefault, 0, __FILE__, __LINE__);
    memory.lowLevel.RefuseFrom(0);
    EXPECT_EQ(nullptr, Manager().Reallocate(block, 4096, 16, kMemDefault, 0, "Grow.cpp", 9));
    ASSERT_EQ(1u, capture.Entries().size());
    EXPECT_EQ(0u, capture.Entries()[0].message.find("Could not allocate memory: System out of memory!\n"
                                                     "Trying to allocate: 4096B with 16 alignment. MemoryLabel: Default\n"
                                                     "Allocation happend at: Line:9 in Grow.cpp\nMemory overview\n\n"));
    EXPECT_TRUE(Manager().GetAllocatorForLabel(kMemDefault)->Contains(block)); // the old block stays
    memory.lowLevel.RefuseNothing();
    Manager().Deallocate(block, kMemDefault);
}

// Every system allocation refused from before the report on, and the log ending the process as
// soon as it is reached: the report is on standard error already, with the memory overview.
TEST(MemoryManagerLifecycleDeathTest, TheOutOfMemoryReportReachesStandardErrorBeforeTheLogRuns)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string expected = "Could not allocate memory: System out of memory!\n"
                                 "Trying to allocate: 1048576B with 16 alignment. MemoryLabel: Texture\n"
                                 "Allocation happend at: Line:42 in TextureLoader.cpp\n"
                                 "Memory overview\n\n[ ";
    EXPECT_EXIT(
        {
            SeparateMemoryManager memory;
            memory.manager->ThreadInitialize();
            memory.lowLevel.RefuseFrom(0);
            SetLogPreprocessHook(&EndInThePreprocessing);
            SetLogCallbackHook(&EndInTheCallback);
            memory.manager->Allocate(1 << 20, 4, kMemTexture, 0, "TextureLoader.cpp", 42);
            std::_Exit(0);
        },
        testing::ExitedWithCode(kEndedInTheLog), testing::HasSubstr(expected));
}

// The whole process out of memory: every block of the process-wide entry points comes from a
// manager whose system memory refuses everything. The report is written, the log it goes through
// asks for nothing, and the process ends with SIGABRT as a fatal error does, never a SIGSEGV from a
// null block used further down the path.
TEST(MemoryManagerLifecycleDeathTest, AFailedAllocationEndsTheProcessAfterItsReport)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case
    {
        const char* name;
        void (*allocate)();
        const char* expected;
    };
    const Case cases[] = {
        {"labelled", [] { MallocWithLabel(1 << 20, 16, kMemTexture, kAllocateOptionNone, "TextureLoader.cpp", 42); },
         "Could not allocate memory: System out of memory!\n"
         "Trying to allocate: 1048576B with 16 alignment. MemoryLabel: Texture\n"
         "Allocation happend at: Line:42 in TextureLoader.cpp\n"},
        {"operator new", [] { delete[] new char[1 << 20]; },
         "Could not allocate memory: System out of memory!\n"
         "Trying to allocate: 1048576B with 16 alignment. MemoryLabel: NewDelete\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EXIT(
            {
                SeparateMemoryManager memory;
                memory.manager->ThreadInitialize();
                memory.lowLevel.RefuseFrom(0);
                g_ProcessMemoryManager.store(memory.manager.get(), std::memory_order_release);
                c.allocate();
                std::_Exit(0);
            },
            testing::KilledBySignal(SIGABRT), testing::HasSubstr(c.expected))
            << c.name;
    }
}

// A listener the report reaches can tell it is inside one (the scripts' callback, which would
// allocate managed strings, stays out); the report over, it is not.
TEST_F(MemoryManagerLifecycle, ListenersOfTheReportKnowTheyAreInsideIt)
{
    Initialize();
    static bool s_SeenInside;
    s_SeenInside = false;
    const LogCallbackHook kept = GetLogCallbackHook();
    SetLogCallbackHook([](const char*, const char*, LogType, bool) { s_SeenInside = MemoryManager::IsReportingOutOfMemory(); });
    memory.lowLevel.RefuseFrom(0);
    LogCapture capture;
    EXPECT_EQ(nullptr, Manager().Allocate(1 << 20, 16, kMemTexture, 0, "TextureLoader.cpp", 42));
    memory.lowLevel.RefuseNothing();
    SetLogCallbackHook(kept);
    EXPECT_TRUE(s_SeenInside);
    EXPECT_FALSE(MemoryManager::IsReportingOutOfMemory());
    EXPECT_EQ(1u, capture.Entries().size());
}

TEST_F(MemoryManagerLifecycle, SilentFailureNeitherPrintsNorLogs)
{
    Initialize();
    memory.lowLevel.RefuseFrom(0);
    LogCapture capture;
    EXPECT_EQ(nullptr, Manager().Allocate(1 << 20, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ("", capture.Console());
    memory.lowLevel.RefuseNothing();
}

TEST_F(MemoryManagerLifecycle, TempAllocFallsBackToDefaultWhenStackAndOverflowAreExhausted)
{
    Initialize();
    // Larger than the 1 MiB stack, so it overflows to the job allocator, whose own overflow
    // (the default heap) is refused: the request is retried under Default, which is refused too.
    memory.lowLevel.RefuseFrom(2 << 20);
    LogCapture capture;
    EXPECT_EQ(nullptr, Manager().Allocate(3 << 20, 16, kMemTempAlloc, 0, "Temp.cpp", 1));
    ASSERT_EQ(1u, capture.Entries().size());
    EXPECT_EQ(0u, capture.Entries()[0].message.find("Could not allocate memory: System out of memory!\n"
                                                     "Trying to allocate: 3145728B with 16 alignment. MemoryLabel: Default\n"));
    memory.lowLevel.RefuseNothing();
    void* block = Manager().Allocate(3 << 20, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    EXPECT_STREQ("ALLOC_TEMP_JOB", Manager().GetAllocatorContainingPtr(block)->GetName());
    Manager().Deallocate(block, kMemTempAlloc);
}

TEST_F(MemoryManagerLifecycle, ThreadTempAllocatorSizeIsSetOnlyWithoutLiveBlocks)
{
    Initialize();
    StackAllocator* stack = Manager().GetThreadTempAllocator()->GetThreadStack();
    ASSERT_NE(nullptr, stack);
    EXPECT_EQ(1024u * 1024u, stack->GetBufferSize());
    Manager().SetThreadTempAllocatorSize(256 * 1024);
    EXPECT_EQ(256u * 1024u, stack->GetBufferSize());

    void* block = Manager().Allocate(16, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    LogCapture capture;
    Manager().SetThreadTempAllocatorSize(1024);
    EXPECT_EQ(256u * 1024u, stack->GetBufferSize());
    EXPECT_EQ(1, capture.Count("SetThreadTempAllocatorSize(1024): the thread still holds temporary blocks (or the system "
                               "refused the memory); its buffer keeps 262144 bytes"));
    Manager().Deallocate(block, kMemTempAlloc);

    // A second ThreadInitialize keeps the thread's stack rather than leaking it.
    Manager().ThreadInitialize();
    EXPECT_EQ(stack, Manager().GetThreadTempAllocator()->GetThreadStack());
}

TEST_F(MemoryManagerLifecycle, FrameMaintenanceRegrowsTheMainThreadStackAfterOverflow)
{
    Initialize();
    StackAllocator* stack = Manager().GetThreadTempAllocator()->GetThreadStack();
    Manager().SetThreadTempAllocatorSize(4096);
    void* big = Manager().Allocate(10000, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    EXPECT_FALSE(stack->InBuffer(big));
    Manager().Deallocate(big, kMemTempAlloc);
    Manager().FrameMaintenance(false);
    EXPECT_EQ(16384u, stack->GetBufferSize()); // 4096 + 10000 rounded along the growth steps
    void* again = Manager().Allocate(10000, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    EXPECT_TRUE(stack->InBuffer(again));
    Manager().Deallocate(again, kMemTempAlloc);
}

#if defined(ORLEN_ADDRESS_SANITIZER)
namespace
{
constexpr int kLateBlocks = 64;

[[gnu::noinline]] void AllocateLateBlocks(void** blocks)
{
    for (int i = 0; i < kLateBlocks; ++i)
        blocks[i] = GetMemoryManager().Allocate(48, 16, kMemDefault, 0, __FILE__, __LINE__);
}

[[gnu::noinline]] void ReleaseLateBlocks(void** blocks)
{
    for (int i = 0; i < kLateBlocks; ++i)
    {
        GetMemoryManager().Deallocate(blocks[i], kMemDefault);
        blocks[i] = nullptr;
    }
}
} // namespace

// Objects destroyed after the process's manager shut down (statics, the shell's last steps) release
// blocks that stay with the process by design: the leak check at exit does not report them.
TEST(MemoryManagerLifecycleDeathTest, BlocksReleasedAfterShutdownAreNoLeaks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            void** blocks = static_cast<void**>(std::calloc(kLateBlocks, sizeof(void*)));
            AllocateLateBlocks(blocks);
            GetMemoryManager().ThreadCleanup();
            ReleaseLateBlocks(blocks);
            std::free(blocks);
            std::_Exit(__lsan_do_recoverable_leak_check() == 0 ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}
#endif
