/*
 * Runs six threads at once, first against a linear allocator of the test's own and then against
 * the process-wide memory manager, to show that blocks stay whole when one thread allocates and
 * another releases. Blocks to be handed over are filled with a byte derived from their size, pass
 * through a Handoff queue and are checked by whoever takes them out. Workers only count failures
 * in an atomic; the main thread joins them, releases what is left in the queue and then compares
 * the counters.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Memory/ThreadsafeLinearAllocator.h"
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace
{
constexpr int kThreads = 6;

using SizedBlock = std::pair<unsigned char*, size_t>;

// Blocks passed between threads: each thread puts in what it allocated and, once more than
// `keep` wait, takes out the oldest - most likely another thread's - to check and release.
struct Handoff
{
    // Guards blocks while workers run. It also makes the bytes written before a put visible to the
    // thread that takes the block out. After the joins the main thread reads blocks without it.
    std::mutex lock;
    std::deque<SizedBlock> blocks;

    // Ownership of the returned block passes to the caller; a null pointer means there is nothing
    // to release yet. With keep at 40, the 41st put returns the first block and leaves 40 waiting.
    SizedBlock PutAndTakeOldest(unsigned char* block, size_t size, size_t keep)
    {
        std::lock_guard<std::mutex> guard(lock);
        blocks.emplace_back(block, size);
        if (blocks.size() <= keep)
            return {nullptr, 0};
        const SizedBlock oldest = blocks.front();
        blocks.pop_front();
        return oldest;
    }
};

void Fill(unsigned char* block, size_t size, unsigned char value) { memset(block, value, size); }
bool Holds(const unsigned char* block, size_t size, unsigned char value)
{
    for (size_t i = 0; i < size; ++i)
        if (block[i] != value)
            return false;
    return true;
}
}

// Many threads claim and release at once; blocks are handed to other threads for release. Every
// block keeps its own bytes (no two claims overlap) and the allocator ends with nothing live.
TEST(ThreadsafeLinearAllocatorConcurrent, ClaimsNeverOverlapAndAnyThreadMayRelease)
{
    ThreadsafeLinearAllocator linear(16 * 1024, 8, "ALLOC_TEMP_JOB", GetMemoryManager());
    Handoff handoff;
    std::atomic<int> corrupted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            // A fixed seed per thread repeats the same sizes and alignments on each run; only the
            // interleaving of the threads differs.
            std::mt19937 random(t + 1);
            for (int i = 0; i < 3000; ++i)
            {
                const size_t size = 1 + random() % 700;
                unsigned char* block = static_cast<unsigned char*>(linear.Allocate(size, 16 << (random() % 3)));
                if (block == nullptr)
                {
                    ++corrupted;
                    continue;
                }
                // The taker sees only pointer and size, so the fill byte has to follow from the
                // size: 700 becomes 188.
                const unsigned char value = static_cast<unsigned char>(size);
                Fill(block, size, value);
                const SizedBlock other = handoff.PutAndTakeOldest(block, size, 40);
                if (other.first != nullptr)
                {
                    if (!Holds(other.first, other.second, static_cast<unsigned char>(other.second)))
                        ++corrupted;
                    linear.Deallocate(other.first);
                }
            }
        });
    }
    // The workers hold references to the locals of this test, so they must all end before the
    // queue is emptied here and before the locals go.
    for (std::thread& thread : threads)
        thread.join();
    for (auto& [block, size] : handoff.blocks)
    {
        EXPECT_TRUE(Holds(block, size, static_cast<unsigned char>(size)));
        linear.Deallocate(block);
    }
    EXPECT_EQ(0, corrupted.load());
    EXPECT_EQ(0, linear.GetNumberOfAllocations());
    // At most 40 blocks wait and each of the six threads holds one more, so no more than 46 blocks
    // of up to 700 bytes, about 31 KiB, are live at once. That load must not overflow.
    EXPECT_EQ(0, linear.GetOverflowCount());
}

// Engine-style threads: each gets its stack allocator, uses every kind of label at once, hands
// TempJobAlloc blocks to other threads, and cleans up. The process-wide manager stays sound.
TEST(MemoryManagerConcurrent, EngineThreadsAllocateAndReleaseUnderEveryKindOfLabel)
{
    MemoryManager& manager = GetMemoryManager();
    BaseAllocator* gfx = manager.GetAllocatorForLabel(kMemTexture);
    // The process-wide heap may already hold blocks from elsewhere, so the end compares with this
    // count and not with zero.
    const int gfxBefore = gfx->GetNumberOfAllocations();
    Handoff handoff;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            manager.ThreadInitialize();
            std::mt19937 random(100 + t);
            std::vector<SizedBlock> temps;
            for (int i = 0; i < 2000; ++i)
            {
                const size_t size = 16 + random() % 240;
                const unsigned char value = static_cast<unsigned char>(t * 31 + i);

                unsigned char* temp = static_cast<unsigned char*>(MallocWithLabel(size, 16, kMemTempAlloc, 0, __FILE__, __LINE__));
                Fill(temp, size, value);
                temps.emplace_back(temp, size);
                // The newest block is the one just added, so value still matches it. Blocks not
                // released in their own round stay until the loop is over, at most eight of them,
                // and every release is newest first.
                if (temps.size() > 8 || random() % 2 == 0)
                {
                    failures += !Holds(temps.back().first, temps.back().second, value);
                    FreeWithLabel(temps.back().first, kMemTempAlloc);
                    temps.pop_back();
                }

                std::vector<int>* numbers = new std::vector<int>(size, t);
                unsigned char* texture = static_cast<unsigned char*>(MallocWithLabel(size, 64, kMemTexture, 0, __FILE__, __LINE__));
                Fill(texture, size, value);
                texture = static_cast<unsigned char*>(ReallocWithLabel(texture, size * 2, 64, kMemTexture, 0, __FILE__, __LINE__));
                // Only the first size bytes carry over from the old block; the second half of the
                // doubled block has no defined content.
                failures += !Holds(texture, size, value);
                FreeWithLabel(texture, kMemPhysics); // a foreign label: the owner is found
                failures += (*numbers)[size - 1] != t;
                delete numbers;

                unsigned char* job = static_cast<unsigned char*>(MallocWithLabel(size, 16, kMemTempJobAlloc, 0, __FILE__, __LINE__));
                // Sizes run from 16 to 255 here, so each fits the fill byte unchanged. The
                // per-round value would not do, since the taker cannot work it out.
                Fill(job, size, static_cast<unsigned char>(size));
                const SizedBlock other = handoff.PutAndTakeOldest(job, size, 20);
                if (other.first != nullptr)
                {
                    failures += !Holds(other.first, other.second, static_cast<unsigned char>(other.second));
                    FreeWithLabel(other.first, kMemTempJobAlloc);
                }
            }
            // The kept temporary blocks have to go before ThreadCleanup, and on this thread,
            // because they were allocated under its own temporary allocator.
            while (!temps.empty())
            {
                FreeWithLabel(temps.back().first, kMemTempAlloc);
                temps.pop_back();
            }
            manager.ThreadFrameMaintenance();
            manager.ThreadCleanup();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Up to 20 job blocks are still waiting. The main thread releases them after the threads that
    // allocated them have cleaned up, so such blocks must outlive their thread.
    for (auto& [block, size] : handoff.blocks)
        FreeWithLabel(block, kMemTempJobAlloc);
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(gfxBefore, gfx->GetNumberOfAllocations());
    EXPECT_TRUE(manager.IsActive()); // worker cleanup never shuts the manager down
}
