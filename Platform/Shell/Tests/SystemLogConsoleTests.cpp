/*
 * Checks how console output is passed to the system log: the text is formatted, the channel picks
 * the priority, and empty text is dropped. A recording writer takes the log's place for each
 * fixture test. The last test covers which streams can report a position.
 */
#include <gtest/gtest.h>
#include "Platform/Shell/SystemLogConsole.h"
#include <string>
#include <syslog.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// File-wide because the writer is a plain function without captures; cleared before each fixture
// test.
std::vector<std::pair<int, std::string>> s_Forwarded;

void RecordForwarded(int priority, const char* text) { s_Forwarded.emplace_back(priority, text); }

// The function under test takes a va_list, so this wrapper turns ordinary arguments into one and
// ends it before returning.
int Forward(int channel, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = plat::ForwardConsoleToSystemLog(channel, format, args);
    va_end(args);
    return result;
}

class PlatformSystemLogConsole : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Forwarded.clear();
        plat::SetSystemLogWriterForTesting(RecordForwarded);
    }
    void TearDown() override { plat::SetSystemLogWriterForTesting(nullptr); }
};
}

TEST_F(PlatformSystemLogConsole, ForwardsTheFormattedTextAndLetsOutputContinue)
{
    // The nonzero result lets normal output go on. The newline in "Foo\n" and the one in the
    // format both survive, so nothing is trimmed.
    EXPECT_NE(Forward(0, "%s \n(Filename: %s Line: %i)\n\n", "Foo\n", "F", 12), 0);
    ASSERT_EQ(s_Forwarded.size(), 1u);
    EXPECT_EQ(s_Forwarded[0].second, "Foo\n \n(Filename: F Line: 12)\n\n");
}

TEST_F(PlatformSystemLogConsole, ChannelChoosesThePriority)
{
    // Channels 0 and 1 share the error priority, and 3 and 5 both give a notice.
    const struct { int channel; int priority; } rows[] = {
        {0, LOG_ERR}, {1, LOG_ERR}, {2, LOG_WARNING}, {3, LOG_NOTICE}, {5, LOG_NOTICE},
    };
    for (const auto& row : rows)
    {
        s_Forwarded.clear();
        Forward(row.channel, "channel %d", row.channel);
        ASSERT_EQ(s_Forwarded.size(), 1u);
        EXPECT_EQ(s_Forwarded[0].first, row.priority) << "channel " << row.channel;
        EXPECT_EQ(s_Forwarded[0].second, "channel " + std::to_string(row.channel));
    }
}

TEST_F(PlatformSystemLogConsole, EmptyTextIsNotForwarded)
{
    // Nothing is logged, yet the result is still nonzero, so output continues here too.
    EXPECT_NE(Forward(5, "%s", ""), 0);
    EXPECT_TRUE(s_Forwarded.empty());
}

TEST(PlatformStandardOutput, RegularFileReportsPositionPipeDoesNot)
{
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(plat::StreamReportsPosition(file));
    fclose(file);

    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The stream now owns the write end and fclose closes it, which leaves only the read end to be
    // closed by hand.
    FILE* pipeStream = fdopen(ends[1], "w");
    ASSERT_NE(pipeStream, nullptr);
    EXPECT_FALSE(plat::StreamReportsPosition(pipeStream));
    fclose(pipeStream);
    close(ends[0]);

    EXPECT_FALSE(plat::StreamReportsPosition(nullptr));
}
