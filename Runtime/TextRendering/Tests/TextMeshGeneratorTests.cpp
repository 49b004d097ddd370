/*
 * Checks how a text is laid out into quads: cursors, line breaks, tabs, tags, materials, kerning,
 * alignment and the limits on sizes and counts. A helper makes the vertex list, builds the
 * generator over it, runs Prepare and then Generate, and returns everything together with both
 * results. Widths and line heights to compare with come from the font or from a second layout, so
 * the expected positions follow the installed face.
 */
#include <limits>
#include "Runtime/TextRendering/Tests/FontTestSupport.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace
{
// As a height, the largest finite float keeps the text from being cut.
constexpr float kUnbounded = std::numeric_limits<float>::max();

struct LayoutSettings
{
    // A width of 0 means no wrapping, so by default only line breaks in the text start new lines.
    Vector2f extents{0.0f, kUnbounded};
    bool richText = true;
    int alignment = 0;
    int tabSize = 4;
    bool allowVerticalOverflow = false;
    float scaleFactor = 1.0f;
    float sizeMultiplier = 1.0f;
    size_t vertexCapacity = 0; // 0: four per character and one more quad
};

// A layout with its vertex list, kept together.
struct Layout
{
    // Declared before the generator that is built over it, so it is destroyed after it.
    dynamic_array<UIVertex> vertices{kMemTempAlloc};
    std::unique_ptr<TextMeshGenerator> generator;
    bool prepared = false;
    bool generated = false;

    // Tests hold a Layout by pointer, so layout-> reaches these fields and (*layout)-> reaches the
    // generator.
    const TextMeshGenerator* operator->() const { return generator.get(); }
    // Adds up the indices of all material slots. A visible glyph has two triangles, so it counts
    // 6; a degenerate quad counts nothing.
    int IndexCount() const
    {
        int count = 0;
        for (int m = 0; m < TextMeshGenerator::kMaxMaterials; ++m)
            count += static_cast<int>(generator->GetIndices(m).size());
        return count;
    }
};

std::unique_ptr<Layout> LayOut(Font& font, const std::string& text, const LayoutSettings& settings = {})
{
    auto layout = std::make_unique<Layout>();
    const UTF16String utf16(text.c_str());
    // For "abc" this gives 3 * 4 + 4 = 16 vertices, the last four being for the end position.
    layout->vertices.resize_initialized(settings.vertexCapacity != 0 ? settings.vertexCapacity : utf16.GetLength() * 4 + 4, UIVertex());
    // The size argument is 0, which takes the font's own size.
    layout->generator = std::make_unique<TextMeshGenerator>(
        utf16, font, ColorRGBA32(255, 255, 255, 255), 0, settings.extents, settings.richText, 0, settings.scaleFactor, 1.0f,
        settings.sizeMultiplier, settings.alignment, settings.tabSize, true, settings.allowVerticalOverflow, layout->vertices);
    layout->prepared = layout->generator->Prepare();
    // Runs whatever Prepare returned, so a test can look at either result.
    layout->generated = layout->generator->Generate();
    return layout;
}
} // namespace

using TextLayout = FontTest;

TEST_F(TextLayout, AnEmptyTextIsOneLineOfTheDefaultHeightWithOneDegenerateQuad)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    const auto layout = LayOut(font, "");
    EXPECT_TRUE(layout->generated);
    // The end position has its four vertices but no indices, so nothing is drawn.
    EXPECT_EQ((*layout)->GetVertexCount(), 4);
    EXPECT_EQ(layout->IndexCount(), 0);
    ASSERT_EQ((*layout)->GetLineStarts().size(), 1u);
    EXPECT_EQ((*layout)->GetLineHeights()[0], (*layout)->GetDefaultLineHeight());
    EXPECT_EQ((*layout)->GetDefaultLineHeight(), std::floor(font.GetLineSpacing() + 0.5f));
    EXPECT_EQ((*layout)->GetCursorPositions().size(), 1u);
}

TEST_F(TextLayout, TagCharactersGiveDegenerateQuadsAndTheCursorMovesPastThem)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    const auto layout = LayOut(font, "<b>bold</b> text");
    const auto& cursors = (*layout)->GetCursorPositions();
    // Sixteen characters, tags included, and the end position.
    ASSERT_EQ(cursors.size(), 17u);
    // Eight visible glyphs, two triangles each; every character index has its quad.
    EXPECT_EQ(layout->IndexCount(), 8 * 6);
    EXPECT_EQ((*layout)->GetVertexCount(), 17 * 4);
    // The opening tag is three characters, so its quads are the first 12 vertices, all collapsed
    // at the line's start.
    for (int v = 0; v < 12; ++v)
        EXPECT_EQ(layout->vertices[v].position.x, 0.0f);
    EXPECT_EQ(cursors[3].x, 0.0f);
    EXPECT_GT(cursors[4].x, 0.0f);
    // The bold glyphs were requested bold.
    EXPECT_TRUE(font.HasCharacterInTexture('b', 16, 1));
    // The closing tag adds no width: the space follows the last bold letter.
    EXPECT_GT(cursors[11].x, cursors[6].x);

    const auto plain = LayOut(font, "<b>bold</b> text", LayoutSettings{.richText = false});
    // With markup off the tags are drawn as text: of the 16 characters only the space has no
    // triangles.
    EXPECT_EQ(plain->IndexCount(), 15 * 6);
}

TEST_F(TextLayout, MaterialsBeyondEightAreReportedAndQuadsAreImagesInTheirMaterial)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    {
        LogCapture log;
        const auto layout = LayOut(font, "<material=9>a</material>");
        EXPECT_EQ(log.Count("Only 8 materials are allowed per TextMesh."), 1);
        // The refused material falls back to the first one, and the letter is still drawn.
        EXPECT_EQ((*layout)->GetMaterialCount(), 1);
        EXPECT_EQ((*layout)->GetIndices(0).size(), 6u);
    }
    const std::string text = "<quad material=1 size=20 x=0.5 y=0 width=0.5 height=1>";
    const auto layout = LayOut(font, text);
    EXPECT_EQ((*layout)->GetMaterialCount(), 2);
    ASSERT_EQ((*layout)->GetIndices(1).size(), 6u);
    EXPECT_TRUE((*layout)->GetIndices(0).empty());
    // The image takes the quad of the tag's last character, the '>'.
    const int first = 4 * (static_cast<int>(text.size()) - 1);
    const UIVertex* quad = &layout->vertices[first];
    // The corners come from the attributes: the first is at x = 0.5 and y + height = 1, the third
    // at x + width = 1 and y = 0.
    EXPECT_EQ(quad[0].uv0.x, 0.5f);
    EXPECT_EQ(quad[0].uv0.y, 1.0f);
    EXPECT_EQ(quad[2].uv0.x, 1.0f);
    EXPECT_EQ(quad[2].uv0.y, 0.0f);
    // Size 20 in a font of 16 scales the ascent by 1.25. The image is that tall and half as wide.
    const float scaledAscent = 20.0f / font.GetFontSize() * font.GetAscent();
    EXPECT_FLOAT_EQ(quad[1].position.x - quad[0].position.x, scaledAscent * 0.5f);
    EXPECT_FLOAT_EQ(quad[2].position.y - quad[1].position.y, scaledAscent);
    // Indices count from the start of the vertex list, not from the material's first quad.
    EXPECT_EQ((*layout)->GetIndices(1)[2], first);
}

TEST_F(TextLayout, TabsMoveToTheNextStop)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    const auto layout = LayOut(font, "\t\tx");
    const int tab = (*layout)->GetTabWidth();
    // Four spaces with the fraction cut off: a space 5.3 wide would give 21.2 and so a tab of 21.
    EXPECT_EQ(static_cast<float>(tab), std::trunc(font.GetCharacterWidth(' ', 16, 0) * 4));
    const auto& cursors = (*layout)->GetCursorPositions();
    EXPECT_EQ(cursors[1].x, static_cast<float>(tab));
    EXPECT_EQ(cursors[2].x, static_cast<float>(2 * tab));
    // From inside a stop the tab goes to the next one.
    const auto offStop = LayOut(font, "i\tx");
    // The tab ends at the first stop, not one tab width after the 'i'.
    EXPECT_EQ((*offStop)->GetCursorPositions()[2].x, static_cast<float>(tab));
}

TEST_F(TextLayout, LinesWrapBeforeTheWordThatCrossesTheWidth)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    const float aaa = (*LayOut(font, "aaa"))->GetMaxLineWidth();
    // The extra 8 leaves room for the space but not for the second word.
    const auto layout = LayOut(font, "aaa bbb", LayoutSettings{.extents = {aaa + 8.0f, kUnbounded}});
    ASSERT_EQ((*layout)->GetLineStarts().size(), 2u);
    // The space at 3 stays on the first line, and the second starts with the 'b' at 4.
    EXPECT_EQ((*layout)->GetLineStarts()[1], 4);
    const auto& cursors = (*layout)->GetCursorPositions();
    EXPECT_EQ(cursors[4].x, 0.0f);
    EXPECT_EQ(cursors[4].y, (*layout)->GetLineHeights()[0]);
    // The pen ends below the last line, so its position is the height of the whole text.
    EXPECT_EQ((*layout)->GetPenY(), (*layout)->GetLineHeights()[0] + (*layout)->GetLineHeights()[1]);

    // Right-aligned, a wrapped line ends at its last letter: its trailing space does not count.
    const auto right = LayOut(font, "aaa bbb", LayoutSettings{.extents = {aaa + 8.0f, kUnbounded}, .alignment = 2});
    EXPECT_FLOAT_EQ((*right)->GetCursorPositions()[0].x, -aaa);

    // A glyph wider than the width makes an empty line and stands alone on the next.
    const auto wide = LayOut(font, "W", LayoutSettings{.extents = {2.0f, kUnbounded}});
    // Both lines start at index 0: the first was closed before the glyph, and the second takes it
    // although it is too wide, so the layout can go on.
    ASSERT_EQ((*wide)->GetLineStarts().size(), 2u);
    EXPECT_EQ((*wide)->GetLineStarts()[0], 0);
    EXPECT_EQ((*wide)->GetLineStarts()[1], 0);
}

TEST_F(TextLayout, TextThatDoesNotFitStopsAtTheFirstLineBeyondTheHeight)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    const float lineHeight = std::floor(font.GetLineSpacing() + 0.5f);
    // Two and a half lines of height: the third line would cross the edge, so it is left out.
    const auto cut = LayOut(font, "one\ntwo\nthree", LayoutSettings{.extents = {0.0f, lineHeight * 2.5f}});
    EXPECT_FALSE(cut->generated);
    EXPECT_EQ((*cut)->GetLineStarts().size(), 2u);
    const auto overflowing = LayOut(font, "one\ntwo\nthree", LayoutSettings{.extents = {0.0f, lineHeight * 2.5f}, .allowVerticalOverflow = true});
    // The third line is laid out this time, but the result still reports that the text did not
    // fit.
    EXPECT_FALSE(overflowing->generated);
    EXPECT_EQ((*overflowing)->GetLineStarts().size(), 3u);
    // 3 + 3 + 5 letters; the line breaks have no triangles.
    EXPECT_EQ(overflowing->IndexCount(), 11 * 6);
    // Not even one line fits.
    const auto none = LayOut(font, "x", LayoutSettings{.extents = {0.0f, lineHeight - 1.0f}});
    EXPECT_FALSE(none->prepared);
}

TEST_F(TextLayout, TheVertexListBoundsTheCharactersAndIndicesStayWithinSixteenBits)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    // The single quad is kept for the end position, which leaves room for no characters.
    const auto empty = LayOut(font, "abc", LayoutSettings{.vertexCapacity = 4});
    EXPECT_EQ((*empty)->GetCharacterLimit(), 0);
    EXPECT_EQ(empty->IndexCount(), 0);

    // These would need 65600 vertices, while a 16-bit index reaches 65536. The list below has room
    // for 16385 quads, so the cut comes from kMaxCharacters.
    const std::string longText(16400, 'x');
    LogCapture log;
    const auto cut = LayOut(font, longText, LayoutSettings{.vertexCapacity = 65536 + 4});
    EXPECT_EQ(log.Count("String too long for TextMeshGenerator. Cutting off characters."), 1);
    EXPECT_EQ((*cut)->GetCharacterLimit(), TextMeshGenerator::kMaxCharacters);
    // The last quad in the 16-bit range is left for the end position, so the glyphs stay below
    // 65532.
    for (uint16_t index : (*cut)->GetIndices(0))
        ASSERT_LT(index, 65536u - 4);
}

TEST_F(TextLayout, SizesBeyondTheIntegerRangeSaturate)
{
    // A font size or multiplier read from a file may be any value; the layout size saturates.
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    struct Case
    {
        int fontSize;
        float sizeMultiplier;
        int expected;
    };
    // Converting a float outside the range of int is undefined in C++, so the product must be
    // limited before the cast. Even the first case needs this: the largest int becomes 2147483648
    // as a float, one too many. The last case is the plain one, 16 * 1.5 = 24.
    for (const Case& sample : {Case{std::numeric_limits<int>::max(), 1.0f, std::numeric_limits<int>::max()},
                               Case{16, 1e30f, std::numeric_limits<int>::max()},
                               Case{16, -1e30f, std::numeric_limits<int>::min()},
                               Case{16, 1.5f, 24}})
    {
        font.SetFontSize(sample.fontSize);
        const auto layout = LayOut(font, "ab", LayoutSettings{.sizeMultiplier = sample.sizeMultiplier});
        EXPECT_EQ((*layout)->GetFontSize(), sample.expected) << sample.fontSize << " x " << sample.sizeMultiplier;
    }
}

TEST_F(TextLayout, KerningPairsSpanSpacesAndCompareWholeCharacters)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    // The pair moves the second glyph and everything after it.
    const float plainAV = (*LayOut(font, "AV"))->GetMaxLineWidth();
    const float plainSpaced = (*LayOut(font, "A V"))->GetMaxLineWidth();
    // Added after the plain widths were measured, so they stay free of kerning.
    font.GetKerningValues()[{'A', 'V'}] = -3.0f;
    EXPECT_EQ((*LayOut(font, "AV"))->GetMaxLineWidth(), plainAV - 3.0f);
    EXPECT_EQ((*LayOut(font, "A V"))->GetMaxLineWidth(), plainSpaced - 3.0f);
    // U+0141 has the low byte of 'A': it is another character.
    const auto other = LayOut(font, "\xC5\x81V");
    // The two bytes are U+0141 in UTF-8. If only the low byte 0x41 were compared, the pair would
    // apply and the width would be 3 less than this sum.
    EXPECT_EQ((*other)->GetMaxLineWidth(), (*LayOut(font, "\xC5\x81"))->GetMaxLineWidth() + (*LayOut(font, "V"))->GetMaxLineWidth());
}

TEST_F(TextLayout, AlignmentMovesLinesAndTheTextRectangle)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    const auto left = LayOut(font, "abc");
    const float width = (*left)->GetMaxLineWidth();
    const auto centre = LayOut(font, "abc", LayoutSettings{.alignment = 1});
    const auto right = LayOut(font, "abc", LayoutSettings{.alignment = 2});
    // The extent is 0 wide, so lines are aligned around x = 0. Half the width is rounded to a
    // whole number: 25 would give 13 and a start of -13. Right alignment uses the width unrounded.
    EXPECT_EQ((*centre)->GetCursorPositions()[0].x, -std::floor(width * 0.5f + 0.5f));
    EXPECT_EQ((*right)->GetCursorPositions()[0].x, -width);
    EXPECT_EQ((*left)->GetTextRect(), Rectf(0.0f, 0.0f, width, (*left)->GetPenY()));
    // Only x moves with the alignment; width and height match those of the left-aligned layout.
    EXPECT_EQ((*right)->GetTextRect(), Rectf(-width, 0.0f, width, (*left)->GetPenY()));
    EXPECT_EQ((*centre)->GetTextRect().x, -std::floor(width * 0.5f + 0.5f));
}
