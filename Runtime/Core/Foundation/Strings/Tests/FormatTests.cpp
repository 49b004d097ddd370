#include "Runtime/Core/Foundation/Strings/Format.h"
#include <gtest/gtest.h>
#include <string>

// Formatting goes through one 10,240-byte buffer: a result that does not fit is cut to 10,239 characters.
TEST(Format, ResultsAreCutToTheBuffer)
{
    struct Case
    {
        size_t argumentLength;
        size_t expectedLength;
    };
    for (const Case& c : {Case{0, 2}, Case{10237, 10239}, Case{10238, 10239}, Case{20000, 10239}})
    {
        const std::string argument(c.argumentLength, 'x');
        const std::string text = Format("<%s>", argument.c_str());
        EXPECT_EQ(text.size(), c.expectedLength) << c.argumentLength;
        EXPECT_EQ(text.front(), '<');
        EXPECT_EQ(text.back(), c.argumentLength + 2 <= 10239 ? '>' : 'x') << c.argumentLength;
    }
    EXPECT_EQ(Format("%d-%s", 7, "seven"), "7-seven");
}
