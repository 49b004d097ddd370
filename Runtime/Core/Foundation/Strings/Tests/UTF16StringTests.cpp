#include "Runtime/Core/Foundation/Strings/UTF16String.h"
#include "Runtime/Core/Foundation/Strings/UTF16Conversion.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace
{
std::vector<uint16_t> Units(const UTF16String& text)
{
    return std::vector<uint16_t>(text.GetText(), text.GetText() + text.GetLength());
}
}

TEST(UTF16String, ConvertsUtf8IncludingSurrogatePairs)
{
    UTF16String text("A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");   // A, e-acute, euro sign, U+1F600
    EXPECT_TRUE(text.OwnsText());
    EXPECT_EQ(Units(text), (std::vector<uint16_t>{0x41, 0xE9, 0x20AC, 0xD83D, 0xDE00}));
}

TEST(UTF16String, EmptyOrNullSourceHoldsNothing)
{
    for (const char* source : {static_cast<const char*>(nullptr), ""})
    {
        UTF16String text(source);
        EXPECT_EQ(text.GetText(), nullptr);
        EXPECT_EQ(text.GetLength(), 0);
        EXPECT_FALSE(text.OwnsText());
    }
}

TEST(UTF16String, InvalidUtf8GivesLengthZero)
{
    const char* invalid[] = {"\xff", "\xc3", "\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "a\x80"};
    for (const char* source : invalid)
    {
        UTF16String text(source);
        EXPECT_EQ(text.GetLength(), 0);
        uint16_t units[8];
        int length = 99;
        EXPECT_FALSE(UTF8ToUTF16(source, static_cast<int>(std::strlen(source)), units, &length));
        EXPECT_EQ(length, 0);
    }
}

TEST(UTF16String, CopiesAreDeepAndOwned)
{
    UTF16String original("hello");
    UTF16String copy(original);
    EXPECT_TRUE(copy.OwnsText());
    EXPECT_NE(copy.GetText(), original.GetText());
    EXPECT_EQ(Units(copy), Units(original));

    UTF16String assigned("other text");
    assigned = original;
    EXPECT_NE(assigned.GetText(), original.GetText());
    EXPECT_EQ(Units(assigned), Units(original));
}

TEST(UTF16String, BorrowedTextIsNotOwned)
{
    const uint16_t managed[] = {'h', 'i'};
    UTF16String text("owned first");
    text.Borrow(managed, 2);
    EXPECT_EQ(text.GetText(), managed);
    EXPECT_EQ(text.GetLength(), 2);
    EXPECT_FALSE(text.OwnsText());

    UTF16String copy(text);
    EXPECT_TRUE(copy.OwnsText());
    EXPECT_EQ(Units(copy), Units(text));

    text.Borrow(nullptr, 0);
    EXPECT_EQ(text.GetText(), nullptr);
    EXPECT_EQ(text.GetLength(), 0);
}
