/*
 * Checks the rich text parser by comparing the change records it produces with expected ones. An
 * accepted tag gives a record of its place, length, kind flags and value, while markup that breaks
 * the rules leaves the list empty for the whole text. The quad tag is tested apart, since it
 * carries several attributes and closes itself.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/TextRendering/RichText.h"

namespace
{
// The cast only views the 16-bit units under another type, so places and lengths in the records
// count UTF-16 units.
std::vector<TextFormatChange> Parse(const std::u16string& text)
{
    std::vector<TextFormatChange> changes;
    ParseRichText(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()), changes);
    return changes;
}

// In flags, 1 is bold, 2 italic, 8 size and 16 material; a closing tag adds 0x8000 to the bit of
// its kind.
struct Record
{
    int32_t start, length, flags;
};
} // namespace

TEST(RichText, TagsBecomeRecordsOfTheirPlaceLengthAndKind)
{
    // Lengths include the angle brackets. In the first case the opening tag covers 0 to 2, the
    // word 3 to 6, and the closing tag starts at 7 with length 4.
    const struct Case
    {
        std::u16string text;
        std::vector<Record> records;
    } cases[] = {
        {u"<b>bold</b> text", {{0, 3, 1}, {7, 4, 0x8001}}},
        {u"<B>x</b>", {{0, 3, 1}, {4, 4, 0x8001}}},
        {u"<i><b>x</b></i>", {{0, 3, 2}, {3, 3, 1}, {7, 4, 0x8001}, {11, 4, 0x8002}}},
        {u"<size=20>x</size>", {{0, 9, 8}, {10, 7, 0x8008}}},
        {u"<material=2>x</material>", {{0, 12, 16}, {13, 11, 0x8010}}},
        // Markup that does not nest, or any x, y, width or height tag, turns markup off.
        {u"<color=red>x", {}},
        {u"<b>x</i>", {}},
        {u"a<x=1>b", {}},
        {u"<b>a</b><width=2>", {}},
        // Whole code units: a letter outside ASCII is not a tag name, whatever its low byte.
        {u"<\u0142>x</\u0142>", {}},
        {u"<\u0162>x</b>", {}},
        // Not tags at all.
        {u"a < b", {}},
        {u"<br>", {}},
        {u"<", {}},
    };
    for (const Case& test : cases)
    {
        const std::vector<TextFormatChange> changes = Parse(test.text);
        // The counts must agree before the loop below indexes both lists. The message narrows each
        // unit to a char, so letters outside ASCII print altered.
        ASSERT_EQ(changes.size(), test.records.size()) << std::string(test.text.begin(), test.text.end());
        for (size_t i = 0; i < changes.size(); ++i)
        {
            EXPECT_EQ(changes[i].startIndex, test.records[i].start);
            EXPECT_EQ(changes[i].length, test.records[i].length);
            EXPECT_EQ(changes[i].flags, test.records[i].flags);
        }
    }
}

TEST(RichText, ValuesAreReadWithTheirQuotesRemoved)
{
    std::vector<TextFormatChange> changes = Parse(u"<color=#ff000080>a</color><size='24'>b</size>");
    ASSERT_EQ(changes.size(), 4u);
    // The digits are read as red, green, blue and alpha, and 0x80 is 128. Openings sit at 0 and 2
    // because each is followed by its closing record.
    EXPECT_EQ(changes[0].color, ColorRGBA32(255, 0, 0, 128));
    EXPECT_EQ(changes[2].size, 24);

    // An unknown colour name or a missing value falls back to opaque white; the tag still gives
    // its records and does not turn markup off.
    changes = Parse(u"<color=nonsense>a</color><color>b</color>");
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].color, ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(changes[2].color, ColorRGBA32(255, 255, 255, 255));
}

TEST(RichText, AQuadReadsItsAttributesAndClosesItself)
{
    const std::u16string text = u"a<quad material=1 size=20 x=0.5 y=0 width=0.5 height=1 color=#00ff00>b";
    const std::vector<TextFormatChange> changes = Parse(text);
    ASSERT_EQ(changes.size(), 2u);
    const TextFormatChange& quad = changes[0];
    EXPECT_EQ(quad.startIndex, 1);
    // The tag starts at 1 and ends at the '>', so its length, end + 1 - 1, equals the position of
    // the '>'.
    EXPECT_EQ(quad.length, static_cast<int32_t>(text.find(u'>')));
    // The rectangle attributes fill their fields without setting a flag of their own.
    EXPECT_EQ(quad.flags, TextFormatChange::kQuad | TextFormatChange::kMaterial | TextFormatChange::kSize | TextFormatChange::kColor);
    EXPECT_EQ(quad.material, 1);
    EXPECT_EQ(quad.size, 20);
    EXPECT_FLOAT_EQ(quad.x, 0.5f);
    EXPECT_FLOAT_EQ(quad.y, 0.0f);
    EXPECT_FLOAT_EQ(quad.width, 0.5f);
    EXPECT_FLOAT_EQ(quad.height, 1.0f);
    EXPECT_EQ(quad.color, ColorRGBA32(0, 255, 0, 255));
    // No text stands behind the closing record, so it has length 0 and repeats the quad's start.
    EXPECT_EQ(changes[1].length, 0);
    EXPECT_EQ(changes[1].flags, quad.flags | TextFormatChange::kClosing);
    EXPECT_EQ(changes[1].startIndex, quad.startIndex);
}
