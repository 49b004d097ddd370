/*
 * Fills the table of counted thread attaches with four threads and checks the count of each and
 * the refusal of a fifth. The holders attach twice, report in and block; the main thread tries the
 * fifth while they wait, then lets them detach. Each thread records its results in its own slot,
 * and the main thread checks them after joining.
 */
#include <gtest/gtest.h>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptObjects/ScriptingThreadAttach.h"
#include "Runtime/Mono/Core/Tests/ScriptingRuntimeFixture.h"
#include "Platform/Threads/PlatformThread.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
class ScriptingThreadAttachCounted : public ScriptingBackendTest
{
};

// What one holder thread saw: its two attaches, then its detaches after the others let go.
struct CountedAttachHolder
{
    ScriptingThreadPtr first = nullptr;
    ScriptingThreadPtr second = nullptr;
    bool currentWhileHeld = false;
    bool detachedOnce = false;
    bool stillAttachedAfterOne = false;
    bool detachedTwice = false;
    bool thirdDetachRefused = false;
    bool goneAfterLast = false;
};

TEST_F(ScriptingThreadAttachCounted, FourThreadsHoldTheTableAndEachCountsItsUses)
{
    // Must equal the capacity of the attach table: with fewer holders the fifth attach would find
    // a free entry.
    constexpr int kHolders = 4;
    ScriptingDomainPtr domain = GetScriptingDomain();
    std::mutex lock;
    std::condition_variable changed;
    int holding = 0;
    bool release = false;
    // Sized before the threads start, so the references they take to their elements stay valid.
    std::vector<CountedAttachHolder> seen(kHolders);
    std::vector<plat::PlatformThread> holders(kHolders);
    for (int i = 0; i < kHolders; ++i)
    {
        // The index is captured by value because the loop changes it while the threads run.
        holders[static_cast<size_t>(i)].Start([&, i] {
            CountedAttachHolder& mine = seen[static_cast<size_t>(i)];
            mine.first = AttachScriptingThreadCounted(domain);
            mine.second = AttachScriptingThreadCounted(domain);
            // The null test keeps a failed attach from passing as null equal to null.
            mine.currentWhileHeld = mine.first != nullptr && GetCurrentScriptingThread() == mine.first;
            {
                std::unique_lock<std::mutex> guard(lock);
                ++holding;
                changed.notify_all();
                // Waiting gives up the mutex, so the other holders can count themselves in.
                changed.wait(guard, [&] { return release; });
            }
            mine.detachedOnce = DetachScriptingThreadCounted();
            mine.stillAttachedAfterOne = GetCurrentScriptingThread() == mine.first;
            mine.detachedTwice = DetachScriptingThreadCounted();
            // Two attaches allow two detaches; the third finds nothing to release and returns
            // false.
            mine.thirdDetachRefused = !DetachScriptingThreadCounted();
            mine.goneAfterLast = GetCurrentScriptingThread() == nullptr;
        });
    }
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return holding == kHolders; });
    }
    // Starts as a non-null dummy, so the null check below passes only if the attach ran and
    // returned null.
    ScriptingThreadPtr fifth = reinterpret_cast<ScriptingThreadPtr>(1);
    bool fifthDetachRefused = false;
    RunOnNewScriptingThread([&] {
        fifth = AttachScriptingThreadCounted(domain);
        fifthDetachRefused = !DetachScriptingThreadCounted();
    });
    EXPECT_EQ(fifth, nullptr) << "the table is full";
    EXPECT_TRUE(fifthDetachRefused);
    {
        // Set under the mutex, so a holder cannot miss the change between testing the flag and
        // going to sleep.
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    changed.notify_all();
    for (plat::PlatformThread& holder : holders)
        holder.Join();
    for (const CountedAttachHolder& mine : seen)
    {
        EXPECT_NE(mine.first, nullptr);
        EXPECT_EQ(mine.second, mine.first) << "the same entry, counted twice";
        EXPECT_TRUE(mine.currentWhileHeld);
        EXPECT_TRUE(mine.detachedOnce);
        EXPECT_TRUE(mine.stillAttachedAfterOne);
        EXPECT_TRUE(mine.detachedTwice);
        EXPECT_TRUE(mine.thirdDetachRefused);
        EXPECT_TRUE(mine.goneAfterLast);
    }
    // The entries are free again.
    bool reattached = false;
    RunOnNewScriptingThread([&] {
        reattached = AttachScriptingThreadCounted(domain) != nullptr && DetachScriptingThreadCounted();
    });
    EXPECT_TRUE(reattached);
}
} // namespace
