/*
 * Checks how PrintLongText cuts its input, by splitting the captured console text back into lines.
 * Every piece is printed with one line feed, so a cut at the maximum length and a line break in
 * the input look the same in the result.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include <string>
#include <vector>

namespace
{
// The console text cut at its line feeds (each print ends with one).
std::vector<std::string> PrintedLines(const std::string& console)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Text after the last line feed is not added to lines; the check below reports it, as start
    // then falls short of the size.
    for (size_t end; (end = console.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(console.substr(start, end - start));
    EXPECT_EQ(start, console.size()) << "every print ends with a line feed";
    return lines;
}
}

TEST(PrintLongText, LongSingleLineIsCutIntoPiecesOfTheDefaultLength)
{
    const std::string text(2500, 'x');
    LogCapture capture;
    PrintLongText(text.c_str(), -1);
    const std::vector<std::string> lines = PrintedLines(capture.Console());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 1023u);
    EXPECT_EQ(lines[1].size(), 1023u);
    // 2500 - 2 * 1023 = 454 characters remain for the last piece.
    EXPECT_EQ(lines[2].size(), 454u);
    EXPECT_EQ(lines[0] + lines[1] + lines[2], text);
}

TEST(PrintLongText, LineBreaksSplitAndRunsOfThemAreSkipped)
{
    // A cut never joins lines: with length 3, "g" ends its line and "hi" starts afresh. An exact
    // multiple such as "abcdef" leaves no empty piece.
    const struct { const char* text; int length; std::vector<std::string> lines; } rows[] = {
        {"\r\n\nfirst\nsecond", -1, {"first", "second"}},
        {"a\r\n\r\nb\rc\n\n", -1, {"a", "b", "c"}},
        {"abcdefg\nhi", 3, {"abc", "def", "g", "hi"}},
        {"abcdef", 3, {"abc", "def"}},
        {"\n\r\n", -1, {}},
        {"", -1, {}},
    };
    for (const auto& row : rows)
    {
        LogCapture capture;
        PrintLongText(row.text, row.length);
        EXPECT_EQ(PrintedLines(capture.Console()), row.lines) << "text: " << testing::PrintToString(row.text);
    }
}
