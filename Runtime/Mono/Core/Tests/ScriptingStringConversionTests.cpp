/*
 * Checks how managed strings' UTF-16 units become UTF-8, and that the conversion agrees with the
 * separate well-formedness check. Ill-formed input gives an empty string as a whole, with no
 * replacement characters and no partial text.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Mono/Core/Backend/ScriptingStringConversion.h"

// The UTF-16 to UTF-8 step of managed strings, without the runtime (so it runs in every build).
namespace
{
struct ConversionRow
{
    const char* label;
    std::vector<uint16_t> units;
    // A std::string rather than a C string, so that the embedded nul row keeps all three of its
    // bytes.
    std::string expected;
};

TEST(ScriptingStringConversion, WellFormedAndIllFormedUnits)
{
    // The pair row combines to 0x10000 + (0x3D << 10) + 0x200 = U+1F600, which takes four UTF-8
    // bytes.
    const ConversionRow rows[] = {
        {"ascii", {u'h', u'i'}, "hi"},
        {"two-byte", {0x00E9}, "\xC3\xA9"},
        {"three-byte", {0x20AC}, "\xE2\x82\xAC"},
        {"pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {"embedded nul", {u'a', 0, u'b'}, std::string("a\0b", 3)},
        {"lone high in the middle", {u'a', 0xD800, u'b'}, ""},
        {"lone high at the end", {u'a', 0xDBFF}, ""},
        {"lone low", {0xDC00}, ""},
        {"reversed pair", {0xDE00, 0xD83D}, ""},
        {"two highs", {0xD800, 0xD800, 0xDC00}, ""},
    };
    for (const ConversionRow& row : rows)
    {
        EXPECT_EQ(ConvertScriptingUTF16ToUtf8(row.units.data(), static_cast<int>(row.units.size())), row.expected) << row.label;
        // An empty expectation for a row that has units marks it as ill-formed.
        EXPECT_EQ(IsWellFormedUTF16(row.units.data(), static_cast<int>(row.units.size())), !row.expected.empty() || row.units.empty())
            << row.label;
    }
}

TEST(ScriptingStringConversion, EmptyAndNullInputGiveEmpty)
{
    EXPECT_EQ(ConvertScriptingUTF16ToUtf8(nullptr, 0), "");
    const uint16_t unit = u'x';
    EXPECT_EQ(ConvertScriptingUTF16ToUtf8(&unit, 0), "");
}

TEST(ScriptingStringConversion, LongTextUsesAHeapBufferAndConvertsWholly)
{
    std::vector<uint16_t> units;
    std::string expected;
    // 500 pairs are 1000 units in and 2000 bytes out.
    for (int i = 0; i < 500; ++i)
    {
        units.push_back(0xD83D);
        units.push_back(0xDE00);
        expected += "\xF0\x9F\x98\x80";
    }
    EXPECT_EQ(ConvertScriptingUTF16ToUtf8(units.data(), static_cast<int>(units.size())), expected);
    units.back() = u'x'; // the last pair loses its low half
    // One bad unit at the very end discards the 499 good pairs before it too.
    EXPECT_EQ(ConvertScriptingUTF16ToUtf8(units.data(), static_cast<int>(units.size())), "");
}
} // namespace
