/*
 * Exercises option lookup, option values and the run-mode flags by swapping the process-wide
 * command line for a made-up one. A test calls Use first and then queries the free functions,
 * which read whatever was set up last. The fixture saves the real command line before the test and
 * restores it afterwards, so tests do not affect one another.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"

namespace
{
// Installs a command line for one test and puts the process's own back afterwards.
class CommandLineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCount = GetCommandLineArgumentCount();
        m_SavedArguments = GetCommandLineArguments();
    }
    void TearDown() override { SetupCommandLine(m_SavedCount, m_SavedArguments); }

    void Use(std::vector<const char*> arguments)
    {
        // The array moves into a member before its address is handed over, so it outlives the test
        // body. TearDown reinstates the saved arguments before the member is destroyed.
        m_Arguments = std::move(arguments);
        SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }

private:
    int m_SavedCount = 0;
    const char* const* m_SavedArguments = nullptr;
    std::vector<const char*> m_Arguments;
};
}

TEST_F(CommandLineTest, OptionsMatchWithoutRegardToCase)
{
    Use({"player", "-BatchMode", "-x"});
    struct Row
    {
        const char* name;
        bool expected;
    };
    // Names are passed without the dash and must match whole: "batch" does not find "-BatchMode",
    // "-batchmode" finds nothing, and "player" is no option because it has no dash.
    const Row rows[] = {
        {"batchmode", true}, {"BATCHMODE", true}, {"x", true}, {"X", true},
        {"batch", false}, {"player", false}, {"-batchmode", false}, {"automated", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, HasCommandLineOption(row.name)) << row.name;
}

TEST_F(CommandLineTest, OptionValuesRunUpToTheNextOption)
{
    // The option appears twice in different case. The first occurrence supplies the values 3 and
    // 4, ending at "-x"; the later 9 is not added.
    Use({"player", "-fmoddebuglevel", "3", "4", "-x", "5", "-FmodDebugLevel", "9"});
    EXPECT_EQ((std::vector<std::string>{"3", "4"}), GetCommandLineOptionValues("fmoddebuglevel"));
    EXPECT_EQ("3", GetFirstCommandLineOptionValue("fmoddebuglevel"));
    EXPECT_EQ((std::vector<std::string>{"5"}), GetCommandLineOptionValues("x"));
}

// The argument right after an option is taken whatever it begins with: a negative number is a
// value there, though it ends the option's list of values.
TEST_F(CommandLineTest, TheArgumentAfterAnOptionIsTakenAsGiven)
{
    // "-1" follows "-level", so the single-argument lookup returns it, while the value list stops
    // at its dash and stays empty. An empty argument comes back as an empty string, distinct from
    // the null for no argument.
    Use({"player", "-level", "-1", "-frames", "", "-Last"});
    EXPECT_STREQ(GetCommandLineArgumentAfterOption("level"), "-1");
    EXPECT_TRUE(GetCommandLineOptionValues("level").empty());
    EXPECT_STREQ(GetCommandLineArgumentAfterOption("frames"), "");
    EXPECT_EQ(GetCommandLineArgumentAfterOption("last"), nullptr) << "the last argument has none after it";
    EXPECT_EQ(GetCommandLineArgumentAfterOption("bundle"), nullptr) << "not given";
}

TEST_F(CommandLineTest, OptionWithoutValuesOrAbsentGivesNothing)
{
    Use({"player", "-fmodprofiler", "-no-extensions"});
    EXPECT_TRUE(GetCommandLineOptionValues("fmodprofiler").empty());
    EXPECT_EQ("", GetFirstCommandLineOptionValue("fmodprofiler"));
    EXPECT_TRUE(GetCommandLineOptionValues("force-clamped").empty());
    EXPECT_TRUE(HasCommandLineOption("no-extensions"));
}

TEST_F(CommandLineTest, FlagsAreComputedAtSetup)
{
    struct Row
    {
        std::vector<const char*> arguments;
        bool interactive;
        bool unitTests;
    };
    // Either of batchmode and automated makes the run non-interactive; the unit-test flag is
    // independent of that, as the last two option rows show.
    const Row rows[] = {
        {{"player"}, true, false},
        {{"player", "-batchmode"}, false, false},
        {{"player", "-AUTOMATED"}, false, false},
        {{"player", "-runUnitTests"}, true, true},
        {{"player", "-rununittests", "-batchmode"}, false, true},
        {{"player", "batchmode", "automated"}, true, false}, // not options without the '-'
    };
    for (const Row& row : rows)
    {
        Use(row.arguments);
        EXPECT_EQ(row.interactive, IsInteractiveRun()) << row.arguments.size();
        EXPECT_EQ(row.unitTests, IsRunningUnitTests()) << row.arguments.size();
    }
}

TEST_F(CommandLineTest, EmptyCommandLineHasNoOptions)
{
    // With no arguments the count is 0 and the vector's data pointer may be null, so setup and
    // lookups must not rely on a program name being present.
    Use({});
    EXPECT_FALSE(HasCommandLineOption("batchmode"));
    EXPECT_TRUE(IsInteractiveRun());
    EXPECT_TRUE(GetCommandLineOptionValues("x").empty());
}
