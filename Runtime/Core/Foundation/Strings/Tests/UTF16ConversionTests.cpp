#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Strings/UTF16Conversion.h"

namespace
{
struct UTF8Row
{
    std::vector<uint8_t> bytes;
    bool succeeds;
    std::vector<uint16_t> units;
};

TEST(UTF16ConversionTest, UTF8ToUTF16Rows)
{
    const UTF8Row rows[] = {
        {{0x41, 0xC3, 0xA9}, true, {0x0041, 0x00E9}},
        {{0xF0, 0x9F, 0x98, 0x80}, true, {0xFFFD}},        // beyond the basic plane: one replacement unit
        {{0xED, 0xA0, 0x80, 0x41}, false, {}},             // an encoded surrogate fails the whole text
        {{0x41, 0xC3}, true, {0x0041}},                    // a character cut off by the end is dropped
        {{0xC3}, true, {}},
        {{0xE2, 0x82, 0xAC}, true, {0x20AC}},
        {{0xC0, 0x80, 0x41}, false, {}},                   // overlong
        {{0x80, 0x41}, false, {}},                         // a lone trailing byte
        {{0xE0, 0x9F, 0x80, 0x41}, false, {}},             // overlong three-byte form
        {{0xF4, 0x90, 0x80, 0x80, 0x41}, false, {}},       // above U+10FFFF
        {{0xF8, 0x88, 0x80, 0x80, 0x80, 0x41}, false, {}}, // five-byte form
        {{0xC3, 0x41, 0x41}, false, {}},                   // trailing byte missing
        {{}, true, {}},
    };
    for (const UTF8Row& row : rows)
    {
        std::vector<uint16_t> output(row.bytes.size() + 1, 0xBEEF);
        int count = -1;
        const bool converted = ConvertUTF8ToUTF16(reinterpret_cast<const char*>(row.bytes.data()),
                                                  static_cast<int>(row.bytes.size()), output.data(), &count);
        EXPECT_EQ(converted, row.succeeds) << ::testing::PrintToString(row.bytes);
        ASSERT_EQ(count, static_cast<int>(row.units.size())) << ::testing::PrintToString(row.bytes);
        EXPECT_EQ(std::vector<uint16_t>(output.begin(), output.begin() + count), row.units);
    }
}

// The strict reader shares the lenient one's decoder: the rows are where their policies part.
TEST(UTF16ConversionTest, StrictUTF8ToUTF16RejectsWhatTheLenientOneDropsOrReplaces)
{
    const UTF8Row rows[] = {
        {{0x41, 0xC3, 0xA9}, true, {0x0041, 0x00E9}},
        {{0xF0, 0x9F, 0x98, 0x80}, true, {0xD83D, 0xDE00}},       // beyond the basic plane: a surrogate pair
        {{0xF4, 0x8F, 0xBF, 0xBF}, true, {0xDBFF, 0xDFFF}},       // U+10FFFF, the last character
        {{0x41, 0xC3}, false, {}},                                // cut off by the end: rejected
        {{0x41, 0xE2, 0x41}, false, {}},                          // cut off, and ill-formed too
        {{0xFC, 0x41}, false, {}},                                // six-byte lead
        {{0xED, 0xA0, 0x80, 0x41}, false, {}},
        {{0xC0, 0x80, 0x41}, false, {}},
        {{}, true, {}},
    };
    for (const UTF8Row& row : rows)
    {
        std::vector<uint16_t> output(row.bytes.size() + 1, 0xBEEF);
        int count = -1;
        const bool converted = UTF8ToUTF16(reinterpret_cast<const char*>(row.bytes.data()),
                                           static_cast<int>(row.bytes.size()), output.data(), &count);
        EXPECT_EQ(converted, row.succeeds) << ::testing::PrintToString(row.bytes);
        ASSERT_EQ(count, static_cast<int>(row.units.size())) << ::testing::PrintToString(row.bytes);
        EXPECT_EQ(std::vector<uint16_t>(output.begin(), output.begin() + count), row.units);
    }
}

struct UTF16Row
{
    std::vector<uint16_t> units;
    std::vector<uint8_t> bytes;
};

TEST(UTF16ConversionTest, UTF16ToUTF8Rows)
{
    const UTF16Row rows[] = {
        {{0xD83D, 0xDE00}, {0xF0, 0x9F, 0x98, 0x80}},
        {{0xDE00}, {0xED, 0xB8, 0x80}},                   // a lone low surrogate passes through
        {{0x41, 0xD83D}, {0x41, 0xED, 0xA0, 0xBD}},       // a high surrogate at the very end too
        {{0xD83D, 0x41}, {0xED, 0xA0, 0xBD, 0x41}},
        {{0x41, 0xE9, 0x20AC}, {0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}},
        {{0x7F, 0x80, 0x7FF, 0x800}, {0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80}},
    };
    for (const UTF16Row& row : rows)
    {
        std::vector<char> output(row.units.size() * 4);
        int count = -1;
        EXPECT_TRUE(ConvertUTF16ToUTF8(row.units.data(), static_cast<int>(row.units.size()), output.data(),
                                       output.data() + output.size(), &count));
        ASSERT_EQ(count, static_cast<int>(row.bytes.size()));
        EXPECT_EQ(std::vector<uint8_t>(output.begin(), output.begin() + count), row.bytes);
    }
}

TEST(UTF16ConversionTest, UTF16ToUTF8StopsBeforeACharacterThatDoesNotFit)
{
    const uint16_t units[] = {0x41, 0x20AC};
    char output[3];
    int count = -1;
    EXPECT_TRUE(ConvertUTF16ToUTF8(units, 2, output, output + 3, &count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(output[0], 'A');
}

TEST(UTF16ConversionTest, RoundTripOfTheBasicPlane)
{
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC";
    std::vector<uint16_t> units(text.size());
    int unitCount = 0;
    ASSERT_TRUE(ConvertUTF8ToUTF16(text.data(), static_cast<int>(text.size()), units.data(), &unitCount));
    std::vector<char> back(unitCount * 4);
    int byteCount = 0;
    ASSERT_TRUE(ConvertUTF16ToUTF8(units.data(), unitCount, back.data(), back.data() + back.size(), &byteCount));
    EXPECT_EQ(std::string(back.data(), byteCount), text);
}
}
