/*
 * Drives log entries through the sink and checks their type, channel, printed layout and the
 * effect of the hooks. The LogSink fixture installs a console hook that stores each write in
 * file-level state, which SetUp resets so that tests do not see each other's writes. By default
 * the hook returns 0, which keeps the text off standard output; the tests of standard output
 * change that result or remove the hook, and redirect the descriptor to a temporary file. Tests
 * outside the fixture use LogCapture or call the mode functions directly.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace
{
struct ConsoleWrite
{
    int channel;
    std::string text;
};

// The console hook of these tests: records each write and swallows it (or lets it through).
std::vector<ConsoleWrite> s_Writes;
int s_HookResult = 0;
// Raised on entry and lowered on exit, so 0 after a log call shows that every hook call ran to its
// end.
int s_HookDepth = 0;
bool s_LogFromHook = false;

int RecordingConsoleHook(int channel, const char* format, va_list args)
{
    ++s_HookDepth;
    // Formatting may use up args. ConsoleOutput passes the hook a va_copy, so its own list is
    // still intact for vfprintf when the hook returns non-zero.
    s_Writes.push_back(ConsoleWrite{channel, VFormat(format, args)});
    // When the outer write comes from LogMessageSink, this thread's re-entry flag is already set
    // and the nested error is dropped at the sink's first check. Without the flag the hook would
    // call itself without end.
    if (s_LogFromHook)
        ErrorString("logged from inside the console hook");
    --s_HookDepth;
    return s_HookResult;
}

class LogSink : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Writes.clear();
        s_HookResult = 0;
        s_HookDepth = 0;
        s_LogFromHook = false;
        SetConsoleHook(RecordingConsoleHook);
    }
    // Both hooks are process-wide: one left installed would also run for the tests that follow.
    void TearDown() override
    {
        SetConsoleHook(nullptr);
        SetLogPreprocessHook(nullptr);
    }
};

// Runs body with standard output sent to a temporary file; returns what reached it.
template<class Body>
std::string CaptureStandardOutput(Body body)
{
    // Text buffered before the switch would otherwise be flushed into the temporary file and
    // counted as output of body.
    fflush(stdout);
    FILE* file = tmpfile();
    // dup2 closes the descriptor it replaces, so this duplicate is what keeps the real standard
    // output open until it is restored.
    const int saved = dup(fileno(stdout));
    dup2(fileno(file), fileno(stdout));
    body();
    // Flushed while the descriptor still points at the temporary file; later, the rest would go to
    // the real output.
    fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::string contents;
    // The duplicated descriptor shares its offset with file, which now stands at the end of what
    // was written.
    rewind(file);
    char buffer[256];
    size_t read;
    while ((read = fread(buffer, 1, sizeof(buffer), file)) > 0)
        contents.append(buffer, read);
    fclose(file);
    return contents;
}
}

TEST(LogSinkModes, ModeChoosesLogTypeAndConsoleChannel)
{
    // Type and channel come from separate masks and can disagree: 0x804 is an error through bit
    // 0x800, yet goes to channel 3 through bit 0x4. Order matters too: 0x20104 also has error bit
    // 0x100, but the exception mask is tested first.
    const struct { uint32_t mode; LogType type; int channel; } rows[] = {
        {0x1, kLogTypeError, 0},
        {0x11, kLogTypeError, 0},
        {0x8011, kLogTypeError, 0},
        {0x200, kLogTypeWarning, 2},
        {0x4, kLogTypeLog, 3},
        {0x804, kLogTypeError, 3},
        {0x40000, kLogTypeLog, 0},
        {0x20104, kLogTypeException, 3},
        {0x200002, kLogTypeAssert, 1},
        {0x80, kLogTypeWarning, 2},
        {0x100000, kLogTypeError, 0},
        {0x0, kLogTypeLog, 0},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(LogTypeForMode(row.mode), row.type) << std::hex << "mode 0x" << row.mode;
        EXPECT_EQ(ConsoleChannelForMode(row.mode), row.channel) << std::hex << "mode 0x" << row.mode;
    }
}

TEST_F(LogSink, OrdinaryErrorPrintsFourLines)
{
    LogMessageSink("Foo", 0, "F", 12, kLogModeError, 0, 0, 0);
    ASSERT_EQ(s_Writes.size(), 1u);
    EXPECT_EQ(s_Writes[0].channel, 0);
    // With an empty trace, the second line is just the space that the format puts before its line
    // feed.
    EXPECT_EQ(s_Writes[0].text, "Foo\n \n(Filename: F Line: 12)\n\n");
}

TEST_F(LogSink, ErrorNumberComesBeforeTheFileName)
{
    LogMessageSink("Foo", 5, "F", 12, kLogModeError, 0, 0, 0);
    ASSERT_EQ(s_Writes.size(), 1u);
    EXPECT_EQ(s_Writes[0].text, "Foo\n \n(Error: 5 Filename: F Line: 12)\n\n");
}

TEST_F(LogSink, EntryGoesOutOnTheChannelOfItsMode)
{
    const struct { uint32_t mode; int channel; } rows[] = {
        {kLogModeManagedException, 3}, {kLogModeErrorOnLogChannel, 3}, {kLogModeGraveError, 0}, {kLogModeWarning, 2},
    };
    for (const auto& row : rows)
    {
        // Cleared for each row, so that the size of 1 and index 0 refer to this row's entry alone.
        s_Writes.clear();
        LogMessageSink("m", 0, "", 0, row.mode, 0, 0, 0);
        ASSERT_EQ(s_Writes.size(), 1u);
        EXPECT_EQ(s_Writes[0].channel, row.channel) << std::hex << "mode 0x" << row.mode;
    }
}

namespace
{
// The sink formats after this hook returns, so the new file and line replace the caller's. The
// console prints text2; text1 reaches only the log callback and the entry listener.
void AppendTraceHook(const std::string& message, std::string& text1, std::string& text2, int, std::string& file,
                     int& line, uint32_t, int)
{
    text1 = "ignored by the console";
    text2 = "Trace:at " + message + "\n";
    file = "Assets/Script.cs";
    line = 7;
}
}

TEST_F(LogSink, PreprocessHookAddsTheTraceAndMovesTheLocation)
{
    SetLogPreprocessHook(AppendTraceHook);
    LogMessageSink("Foo", 0, "F", 12, kLogModeError, 0, 0, 0);
    ASSERT_EQ(s_Writes.size(), 1u);
    // The trace brings its own line feed, which pushes the format's space onto a line of its own.
    EXPECT_EQ(s_Writes[0].text, "Foo\nTrace:at Foo\n \n(Filename: Assets/Script.cs Line: 7)\n\n");
}

TEST_F(LogSink, FormatAndDispatchPrintsTheGivenTexts)
{
    LogMessageFormatAndDispatch("NullReferenceException", "", "Stack:a()\n", 0, "", 0, kLogModeManagedException, 0, 0);
    ASSERT_EQ(s_Writes.size(), 1u);
    EXPECT_EQ(s_Writes[0].channel, 3);
    // The two spaces after "Filename:" surround the empty file name.
    EXPECT_EQ(s_Writes[0].text, "NullReferenceException\nStack:a()\n \n(Filename:  Line: 0)\n\n");
}

TEST_F(LogSink, LoggingFromInsideTheConsoleHookProducesNothing)
{
    s_LogFromHook = true;
    LogMessageSink("outer", 0, "F", 1, kLogModeError, 0, 0, 0);
    ASSERT_EQ(s_Writes.size(), 1u);
    EXPECT_EQ(s_Writes[0].text, "outer\n \n(Filename: F Line: 1)\n\n");
    EXPECT_EQ(s_HookDepth, 0);

    // The guard is cleared afterwards: the next entry prints.
    s_LogFromHook = false;
    LogMessageSink("next", 0, "F", 2, kLogModeError, 0, 0, 0);
    EXPECT_EQ(s_Writes.size(), 2u);
}

namespace
{
int s_PreprocessCalls = 0;
void LoggingPreprocessHook(const std::string&, std::string&, std::string&, int, std::string&, int&, uint32_t, int)
{
    ++s_PreprocessCalls;
    ErrorString("logged from inside the preprocessing hook");
}
void ThrowingPreprocessHook(const std::string&, std::string&, std::string&, int, std::string&, int&, uint32_t, int)
{
    throw std::runtime_error("hook failed");
}
}

// The sink holds the re-entry flag only around the hook call. It must be clear again before
// LogMessageFormatAndDispatch, which returns at once when it is set, and the outer entry would be
// lost.
TEST_F(LogSink, LoggingFromInsideThePreprocessHookDoesNotRecurse)
{
    s_PreprocessCalls = 0;
    SetLogPreprocessHook(LoggingPreprocessHook);
    LogMessageSink("outer", 0, "F", 1, kLogModeError, 0, 0, 0);
    EXPECT_EQ(s_PreprocessCalls, 1);
    ASSERT_EQ(s_Writes.size(), 1u);
    EXPECT_EQ(s_Writes[0].text, "outer\n \n(Filename: F Line: 1)\n\n");
}

// The exception leaves the sink before anything is formatted, so "lost" is never written.
// Unwinding runs the guard's destructor, which clears the flag and lets "after" print as the
// single write.
TEST_F(LogSink, ThrowingHookDoesNotSilenceTheThread)
{
    SetLogPreprocessHook(ThrowingPreprocessHook);
    EXPECT_THROW(LogMessageSink("lost", 0, "F", 1, kLogModeError, 0, 0, 0), std::runtime_error);
    SetLogPreprocessHook(nullptr);
    LogMessageSink("after", 0, "F", 1, kLogModeError, 0, 0, 0);
    ASSERT_EQ(s_Writes.size(), 1u);
    EXPECT_EQ(s_Writes[0].text, "after\n \n(Filename: F Line: 1)\n\n");
}

TEST_F(LogSink, PrintfConsoleWritesOnChannelFive)
{
    PrintfConsole("value %d\n", 42);
    ASSERT_EQ(s_Writes.size(), 1u);
    EXPECT_EQ(s_Writes[0].channel, kConsoleChannelPrintf);
    EXPECT_EQ(s_Writes[0].text, "value 42\n");
}

TEST_F(LogSink, HookReturningZeroKeepsTextOffStandardOutput)
{
    s_HookResult = 0;
    const std::string swallowed = CaptureStandardOutput([] { PrintfConsole("swallowed %d\n", 1); });
    EXPECT_EQ(swallowed, "");
    EXPECT_EQ(s_Writes.size(), 1u);

    s_HookResult = 1;
    const std::string passed = CaptureStandardOutput([] { PrintfConsole("passed %d\n", 2); });
    EXPECT_EQ(passed, "passed 2\n");
    // The hook records a write whatever it returns, so both calls count here although only the
    // second was printed.
    EXPECT_EQ(s_Writes.size(), 2u);
}

TEST_F(LogSink, WithoutHookTheEntryReachesStandardOutput)
{
    SetConsoleHook(nullptr);
    const std::string printed = CaptureStandardOutput([] { LogMessageSink("Foo", 0, "F", 12, kLogModeError, 0, 0, 0); });
    EXPECT_EQ(printed, "Foo\n \n(Filename: F Line: 12)\n\n");
}

// The instance ID is kept in the captured entry only; the console layout has no place for it.
TEST(LogSinkCapture, CaptureRecordsTheEntryAndItsConsoleText)
{
    LogCapture capture;
    LogMessageSink("Foo", 0, "F", 12, kLogModeWarning, 77, 0, 0);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "Foo");
    EXPECT_EQ(capture.Entries()[0].mode, kLogModeWarning);
    EXPECT_EQ(capture.Entries()[0].instanceID, 77);
    EXPECT_EQ(capture.Console(), "Foo\n \n(Filename: F Line: 12)\n\n");
}

TEST(LogSinkCleanup, CleanupLeavesTheSinkWorking)
{
    CleanupLogSink();
    LogCapture capture;
    ErrorString("still logs");
    EXPECT_TRUE(capture.Contains("still logs"));
}
