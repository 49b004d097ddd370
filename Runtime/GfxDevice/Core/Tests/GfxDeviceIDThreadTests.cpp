/*
 * Checks the counters behind texture and compute buffer identifiers: where they start in a new
 * process, and that several threads drawing from them at once get distinct, gapless numbers.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

TEST(GfxDeviceIDThreadTests, FirstIdentifiersAreElevenAndOne)
{
    // A fresh process: earlier tests of this executable may already have taken identifiers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the test in a newly started process, so the counters are at their
    // initial values. The && fixes the order of the calls, and _Exit carries the result out
    // without running destructors.
    EXPECT_EXIT(
        {
            RecordingGfxDevice device;
            const bool first = device.CreateTextureID() == 11 && device.CreateTextureID() == 12 && device.CreateComputeBufferID() == 1;
            std::_Exit(first ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(GfxDeviceIDThreadTests, ConcurrentCallersGetUniqueIdentifiers)
{
    RecordingGfxDevice device;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    // Each thread appends to its own inner vector and the outer ones never grow, so no lock is
    // needed.
    std::vector<std::vector<uint32_t>> textures(kThreads), buffers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
            {
                // The qualified name bypasses virtual dispatch, so the base class counter is
                // called directly from the threads without going through an override in the
                // recording device.
                textures[t].push_back(device.GfxDevice::CreateTextureID());
                buffers[t].push_back(device.GfxDevice::CreateComputeBufferID());
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto* lists : {&textures, &buffers})
    {
        std::set<uint32_t> all;
        for (const std::vector<uint32_t>& list : *lists)
        {
            EXPECT_TRUE(std::is_sorted(list.begin(), list.end())); // each caller sees them grow
            all.insert(list.begin(), list.end());
        }
        EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kPerThread));
        // 4 * 2000 = 8000 distinct values whose span is also 8000 leave no room for a hole.
        EXPECT_EQ(*all.rbegin() - *all.begin() + 1, static_cast<uint32_t>(kThreads * kPerThread)); // no gaps, never reused
        EXPECT_GT(*all.begin(), 0u);
    }
}
