/*
 * Verifies the start-up registry: initializers run by ascending order number, cleanups run in the
 * reverse of that sequence, and an entry initializes only once. The recording callbacks append to
 * one shared string, which the tests using it clear before each phase they compare. A file-level
 * registration additionally checks that objects registered before main are run at engine start.
 */
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <string>
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

namespace
{
std::string s_Calls;

// Appends "i" and the entry's letter, so two characters per call spell out the order; the user
// data must point to a terminated string.
void RecordInitialize(void* userData) { s_Calls += std::string("i") + static_cast<const char*>(userData); }
void RecordCleanup(void* userData) { s_Calls += std::string("c") + static_cast<const char*>(userData); }

bool s_StaticRegistrationInitialized = false;
void MarkStaticRegistrationInitialized(void*) { s_StaticRegistrationInitialized = true; }
// Constructed during static initialization, before any test body runs; the null cleanup means
// there is nothing to undo.
InitCleanupRegistration s_StaticRegistration(&MarkStaticRegistrationInitialized, nullptr, 0);
}

TEST(InitCleanup, InitializesByAscendingOrderAndCleansUpInReverse)
{
    s_Calls.clear();
    auto list = std::make_unique<InitCleanupList>();
    char a[] = "A", b[] = "B", c[] = "C";
    list->Register(&RecordInitialize, &RecordCleanup, 2, a);
    list->Register(&RecordInitialize, &RecordCleanup, 1, b);
    list->Register(&RecordInitialize, &RecordCleanup, 1, c);

    list->ExecuteInitializations();
    // The two order-1 entries come first, in either order.
    ASSERT_EQ(6u, s_Calls.size());
    EXPECT_TRUE(s_Calls == "iBiCiA" || s_Calls == "iCiBiA") << s_Calls;
    const std::string initOrder = s_Calls;

    s_Calls.clear();
    list->ExecuteCleanups();
    // The exact reverse of the sorted table.
    const std::string expected = std::string("c") + initOrder[5] + "c" + initOrder[3] + "c" + initOrder[1];
    EXPECT_EQ(expected, s_Calls);
}

TEST(InitCleanup, InitializationRunsOnceAndMissingFunctionsAreSkipped)
{
    s_Calls.clear();
    auto list = std::make_unique<InitCleanupList>();
    char a[] = "A", b[] = "B";
    list->Register(&RecordInitialize, nullptr, 0, a);
    list->Register(nullptr, &RecordCleanup, 1, b);
    list->ExecuteInitializations();
    list->ExecuteInitializations();
    EXPECT_EQ("iA", s_Calls);

    // Registered after the first run with a lower order than the entries already done. It must
    // still run, and alone: A is not repeated to restore the sorted sequence.
    char c[] = "C";
    list->Register(&RecordInitialize, nullptr, -1, c);
    list->ExecuteInitializations(); // only the newcomer runs
    EXPECT_EQ("iAiC", s_Calls);

    s_Calls.clear();
    list->ExecuteCleanups();
    EXPECT_EQ("cB", s_Calls);
}

TEST(InitCleanup, StaticRegistrationRanWhenTheEngineStarted)
{
    EXPECT_TRUE(s_StaticRegistrationInitialized);
    EXPECT_FALSE(ShouldExitOnFatalError());
}

TEST(InitCleanupDeathTest, The351stRegistrationStopsTheProcess)
{
    // This style starts the test binary afresh for the dying statement instead of continuing in a
    // plain fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto list = std::make_unique<InitCleanupList>();
    // Fills the table exactly; entries with two null functions still take a slot, so the next
    // registration is the one that overflows.
    for (int index = 0; index < InitCleanupList::kMaxEntries; ++index)
        list->Register(nullptr, nullptr, index, nullptr);
    EXPECT_EQ(350, list->GetCount());
    EXPECT_EXIT(list->Register(nullptr, nullptr, 0, nullptr), testing::KilledBySignal(SIGILL),
                "Too many start-up registrations");
}
