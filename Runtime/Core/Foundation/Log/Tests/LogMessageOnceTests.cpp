/*
 * Checks that LogMessageOnce lets a message, mode and instance ID through once until the set is
 * cleared, and that the set's key order holds. The fixture empties the set before and after its
 * tests, because the set outlives them and a triple left behind would silence the same triple
 * later. The ordering test needs no set: it calls the comparison directly.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Log/LogMessagesOnceSet.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
class LogMessageOnceRules : public testing::Test
{
protected:
    // The once-only set is made by the start-up list, which the test environment has run.
    void SetUp() override { ClearLogMessagesOnce(); }
    void TearDown() override { ClearLogMessagesOnce(); }
};
}

TEST_F(LogMessageOnceRules, SameTripleLogsOnlyOnce)
{
    LogCapture capture;
    LogMessageOnce("Missing font", kLogModeWarning, 10);
    LogMessageOnce("Missing font", kLogModeWarning, 10);
    EXPECT_EQ(capture.Count("Missing font"), 1);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].errorNumber, 0);
    EXPECT_EQ(capture.Entries()[0].file, "");
    EXPECT_EQ(capture.Entries()[0].line, 0);
    EXPECT_EQ(capture.Entries()[0].instanceID, 10);
}

// Each later call differs from the first in exactly one field, so a key that ignored that field
// would give fewer than 4 entries.
TEST_F(LogMessageOnceRules, AnotherInstanceModeOrTextLogsAgain)
{
    LogCapture capture;
    LogMessageOnce("Missing font", kLogModeWarning, 10);
    LogMessageOnce("Missing font", kLogModeWarning, 11);
    LogMessageOnce("Missing font", kLogModeError, 10);
    LogMessageOnce("Missing fonts", kLogModeWarning, 10);
    EXPECT_EQ(capture.Entries().size(), 4u);
}

TEST_F(LogMessageOnceRules, ClearingLetsTheSameTripleLogAgain)
{
    LogCapture capture;
    LogMessageOnce("Missing font", kLogModeWarning, 10);
    ClearLogMessagesOnce();
    LogMessageOnce("Missing font", kLogModeWarning, 10);
    EXPECT_EQ(capture.Count("Missing font"), 2);
}

TEST(LogMessageOnceOrder, OrderedByInstanceThenModeThenBytes)
{
    auto key = [](const char* text, uint32_t mode, int instanceID) {
        LogMessageOnceKey result;
        result.message = text;
        result.mode = mode;
        result.instanceID = instanceID;
        return result;
    };
    // The last row needs a signed comparison: taken as unsigned, -3 would be 4294967293 and sort
    // after 0.
    const struct { LogMessageOnceKey lower, higher; } rows[] = {
        {key("z", 9, 1), key("a", 1, 2)},          // instance ID decides first
        {key("z", 1, 5), key("a", 2, 5)},          // then the mode
        {key("ab", 1, 5), key("abc", 1, 5)},       // a prefix sorts first
        {key("a\x7f", 1, 5), key("a\x80", 1, 5)},  // bytes compare unsigned
        {key("", 1, -3), key("", 1, 0)},
    };
    LogMessageOnceKeyLess less;
    for (const auto& row : rows)
    {
        EXPECT_TRUE(less(row.lower, row.higher)) << row.lower.message << " / " << row.higher.message;
        // std::set needs a strict order, so a comparison that answered true both ways must fail
        // here.
        EXPECT_FALSE(less(row.higher, row.lower)) << row.lower.message << " / " << row.higher.message;
    }
}
