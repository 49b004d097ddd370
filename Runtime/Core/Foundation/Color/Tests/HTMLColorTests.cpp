/*
 * Runs ParseHTMLColor over tables of texts, each with the expected result flag and colour. Every
 * row goes through ExpectParses, which starts from a colour that no row expects, so an output left
 * unwritten is noticed. Failed rows expect opaque white, which makes the output value part of the
 * contract even when the function returns false.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Foundation/Color/HTMLColor.h"

namespace
{
struct HTMLColorRow
{
    const char* text;
    bool parsed;
    ColorRGBA32 color;
};

const ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

void ExpectParses(const HTMLColorRow& row)
{
    ColorRGBA32 color(1, 2, 3, 4); // must be overwritten whatever the outcome
    EXPECT_EQ(row.parsed, ParseHTMLColor(row.text, color)) << '"' << row.text << '"';
    // Comparing the packed words checks all four channels at once, alpha included.
    EXPECT_EQ(row.color.AsUInt32(), color.AsUInt32()) << '"' << row.text << '"';
}
} // namespace

TEST(HTMLColor, HexFormsOfEveryLength)
{
    // In the short forms each digit is doubled, which is the digit times 17: the 8 in "#F008"
    // becomes 0x88 = 136. Without alpha digits alpha is 255.
    const HTMLColorRow rows[] = {
        {"#f00", true, {255, 0, 0, 255}},
        {"#F008", true, {255, 0, 0, 0x88}},
        {"#1a2B3c", true, {0x1A, 0x2B, 0x3C, 255}},
        {"#0A0b0C0d", true, {0x0A, 0x0B, 0x0C, 0x0D}},
        {"#abc", true, {0xAA, 0xBB, 0xCC, 255}},
        {"#00000000", true, {0, 0, 0, 0}},
        {"#FFFFFF", true, {255, 255, 255, 255}},
    };
    for (const HTMLColorRow& row : rows)
        ExpectParses(row);
}

// Some rows fail only after several good digits, such as "#00000g00". Channels read before the bad
// digit must not show in the result.
TEST(HTMLColor, MalformedHexFailsWithOpaqueWhite)
{
    const HTMLColorRow rows[] = {
        {"#", false, kOpaqueWhite},
        {"#1", false, kOpaqueWhite},
        {"#12", false, kOpaqueWhite},
        {"#12345", false, kOpaqueWhite},     // five digits
        {"#1234567", false, kOpaqueWhite},   // seven digits
        {"#123456789", false, kOpaqueWhite}, // longer than nine characters
        {"#12G", false, kOpaqueWhite},       // not a hex digit
        {"#12 456", false, kOpaqueWhite},
        {"#-12345", false, kOpaqueWhite},
        {"#00000g00", false, kOpaqueWhite},
        {" #fff", false, kOpaqueWhite},      // not at the start, and not a name either
    };
    for (const HTMLColorRow& row : rows)
        ExpectParses(row);
}

TEST(HTMLColor, NamesIgnoreASCIICaseAndAreOpaque)
{
    // All 22 names appear here. Two pairs share a colour: magenta with fuchsia, and cyan with
    // aqua. Note that green is 128 while lime is the full 255.
    const HTMLColorRow rows[] = {
        {"red", true, {255, 0, 0, 255}},         {"Magenta", true, {255, 0, 255, 255}},
        {"CYAN", true, {0, 255, 255, 255}},      {"darkBlue", true, {0, 0, 160, 255}},
        {"lightblue", true, {173, 216, 230, 255}}, {"purple", true, {128, 0, 128, 255}},
        {"yellow", true, {255, 255, 0, 255}},    {"lime", true, {0, 255, 0, 255}},
        {"fuchsia", true, {255, 0, 255, 255}},   {"white", true, {255, 255, 255, 255}},
        {"silver", true, {192, 192, 192, 255}},  {"grey", true, {128, 128, 128, 255}},
        {"black", true, {0, 0, 0, 255}},         {"orange", true, {255, 165, 0, 255}},
        {"brown", true, {165, 42, 42, 255}},     {"maroon", true, {128, 0, 0, 255}},
        {"green", true, {0, 128, 0, 255}},       {"olive", true, {128, 128, 0, 255}},
        {"navy", true, {0, 0, 128, 255}},        {"teal", true, {0, 128, 128, 255}},
        {"aqua", true, {0, 255, 255, 255}},      {"blue", true, {0, 0, 255, 255}},
    };
    for (const HTMLColorRow& row : rows)
        ExpectParses(row);
}

// A name has to match over its whole length: a prefix, an extra letter or a trailing space is a
// failure.
TEST(HTMLColor, UnknownNamesAndNearMissesFail)
{
    const HTMLColorRow rows[] = {
        {"", false, kOpaqueWhite},        {"gray", false, kOpaqueWhite}, // only the "grey" spelling
        {"re", false, kOpaqueWhite},      {"redd", false, kOpaqueWhite},
        {"red ", false, kOpaqueWhite},    {"darkblu", false, kOpaqueWhite},
        {"transparent", false, kOpaqueWhite},
    };
    for (const HTMLColorRow& row : rows)
        ExpectParses(row);
}

TEST(HTMLColor, TextIsNotReadPastItsLength)
{
    // "redness" cut to three characters is the name "red".
    const std::string text = "redness";
    ColorRGBA32 color;
    // The view is not zero-terminated; the character after it is the "n" of "redness", so reading
    // one too far would make the name fail.
    EXPECT_TRUE(ParseHTMLColor(std::string_view(text.data(), 3), color));
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255).AsUInt32(), color.AsUInt32());
}

TEST(ColorRGBA32, PackedWordHasRedInTheLowByte)
{
    const ColorRGBA32 color(0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(0x44332211u, color.AsUInt32());
    EXPECT_EQ(color, ColorRGBA32::FromUInt32(0x44332211u));
    // Reading on from the address of r relies on the four channels being adjacent bytes, with r
    // first and a last.
    const uint8_t* bytes = &color.r;
    EXPECT_EQ(0x11, bytes[0]);
    EXPECT_EQ(0x44, bytes[3]);
}
