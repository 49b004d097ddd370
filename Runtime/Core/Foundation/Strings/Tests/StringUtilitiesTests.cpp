#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(StringUtilities, BeginsWith)
{
    EXPECT_TRUE(BeginsWith("batchmode", "batch"));
    EXPECT_TRUE(BeginsWith("batchmode", ""));
    EXPECT_TRUE(BeginsWith("", ""));
    EXPECT_FALSE(BeginsWith("bat", "batch"));
    EXPECT_FALSE(BeginsWith("Batchmode", "batch"));
}

TEST(StringUtilities, CompareIsUnsignedAndCaseFoldingIsAsciiOnly)
{
    struct Row { const char* a; const char* b; int sign; int signIgnoringCase; };
    const Row rows[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", 1, 0},
        {"-batchMode", "-batchmode", -1, 0},
        {"ab", "abc", -1, -1},
        {"b", "a", 1, 1},
        {"\xe9", "a", 1, 1},          // bytes above 127 compare above ASCII
        {"\xc9", "\xe9", -1, -1},     // no folding outside A-Z
        {"[", "a", -1, -1},           // '[' lies between 'Z' and 'a' but is not folded
    };
    auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const Row& row : rows)
    {
        EXPECT_EQ(sign(StringCompare(row.a, row.b)), row.sign) << row.a << " vs " << row.b;
        EXPECT_EQ(sign(StringCompareIgnoreCase(row.a, row.b)), row.signIgnoringCase) << row.a << " vs " << row.b;
    }
}

TEST(StringUtilities, IntegerConversions)
{
    EXPECT_EQ(StringToInt("  -42xyz"), -42);
    EXPECT_EQ(StringToInt("+17"), 17);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(IntToString(0), "0");
}

TEST(StringUtilities, StringToFloatReadsSignDigitsAndFraction)
{
    struct Row { const char* text; float value; int consumed; };
    const Row rows[] = {
        {"-1.25", -1.25f, 5},
        {"3.", 3.0f, 2},
        {"1e3", 1.0f, 1},
        {"+0.5x", 0.5f, 4},
        {".75", 0.75f, 3},
        {"", 0.0f, 0},
        {"12", 12.0f, 2},
    };
    for (const Row& row : rows)
    {
        int consumed = -1;
        EXPECT_FLOAT_EQ(StringToFloat(row.text, &consumed), row.value) << row.text;
        EXPECT_EQ(consumed, row.consumed) << row.text;
    }
    EXPECT_FLOAT_EQ(StringToFloat("2.5", nullptr), 2.5f);
}

namespace
{
int FormatInto(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int length = FormatToBuffer(buffer, size, format, args);
    va_end(args);
    return length;
}
}

TEST(StringUtilities, FormatToBufferIsBounded)
{
    char buffer[8];
    EXPECT_EQ(FormatInto(buffer, sizeof(buffer), "%s-%d", "value", 1234), 10);
    EXPECT_STREQ(buffer, "value-1");
}

TEST(StringUtilities, ConcatAndJoin)
{
    EXPECT_EQ(ConcatStrings("ab", "cd"), "abcd");
    EXPECT_EQ(ConcatStrings(std::string("ab"), ""), "ab");
    EXPECT_EQ(JoinWithSeparator("a", "/", "b"), "a/b");
    EXPECT_EQ(JoinWithSeparator("", "/", "b"), "b");
    EXPECT_EQ(JoinWithSeparator("a", "/", ""), "a");
    EXPECT_EQ(JoinWithSeparator("", "/", ""), "");
}

TEST(StringUtilities, Trim)
{
    EXPECT_EQ(Trim("  x y ", " "), "x y");
    EXPECT_EQ(Trim("    ", " "), "");
    EXPECT_EQ(Trim(" x ", ""), " x ");
    EXPECT_EQ(Trim("\t\nx\n", "\n\t"), "x");
    EXPECT_EQ(Trim("", " "), "");
}

TEST(StringUtilities, SplitHonoursMaximumParts)
{
    struct Row { const char* text; int maximum; std::vector<std::string> expected; };
    const Row rows[] = {
        {"a,,b,c", 2, {"a", ",b,c"}},
        {"a,,b,c", 0, {"a", "b", "c"}},
        {"a,,b,c", -1, {"a", "b", "c"}},
        {"a,,b,c", 1, {"a,,b,c"}},
        {"a,,b,c", 3, {"a", "b", "c"}},
        {",a,b,", 0, {"a", "b"}},
        {",,,", 0, {}},
        {"", 0, {}},
        {",x", 2, {"x"}},
    };
    for (const Row& row : rows)
    {
        std::vector<std::string> parts;
        Split(row.text, ',', parts, row.maximum);
        EXPECT_EQ(parts, row.expected) << row.text << " max " << row.maximum;
    }
}

TEST(StringUtilities, SplitAppendsToExistingList)
{
    std::vector<std::string> parts = {"kept"};
    Split("x y", ' ', parts);
    EXPECT_EQ(parts, (std::vector<std::string>{"kept", "x", "y"}));
}

TEST(StringUtilities, HexTextRoundTrip)
{
    const uint8_t bytes[] = {0x00, 0x0f, 0xa5, 0xff, 0x10};
    EXPECT_EQ(BytesToHexString(bytes, sizeof(bytes)), "000fa5ff10");
    EXPECT_EQ(BytesToHexString(bytes, 0), "");

    uint8_t parsed[5] = {};
    HexStringToBytes("000fa5ff10", 5, parsed);
    EXPECT_EQ(0, std::memcmp(parsed, bytes, 5));
    HexStringToBytes("000FA5FF10", 5, parsed);
    EXPECT_EQ(0, std::memcmp(parsed, bytes, 5));
}
