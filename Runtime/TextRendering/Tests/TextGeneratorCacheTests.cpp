/*
 * Checks the cache of laid-out texts, the cursor queries on its entries, the module's interface
 * and hooks, the offset of a text block, and the filling of a text generator from settings. A
 * cached entry is found again by its text, font and format; it goes when it has been idle too
 * long, when a font texture is rebuilt or when a scene is loaded. The tests set the frame count by
 * hand to control that ageing. The cache is shared by the process, so the fixture empties it after
 * each test.
 */
#include <cmath>
#include <limits>
#include "Runtime/Core/Foundation/Registration/CallbackListRegistry.h"
#include "Runtime/Core/Foundation/Registration/ITextRendering.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/TextRendering/Tests/FontTestSupport.h"
#include "Runtime/TextRendering/TextGeneratorCache.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

namespace
{
class TextCache : public FontTest
{
protected:
    void TearDown() override
    {
        // Emptied while the base fixture is still whole, and so that the entry counts of the next
        // test start from zero.
        ReleaseAllTextGenerators();
        FontTest::TearDown();
    }
    // Everything not listed as a parameter is held constant, so two calls can differ only in what
    // the test varies.
    CachedTextGenerator* Query(Font* font, const char* text, int anchor = kUpperLeft, int alignment = 0, int size = 16,
                               int style = 0, float wrapWidth = 0.0f)
    {
        return GetTextGenerator(UTF16String(text), font, anchor, alignment, false, true, ColorRGBA32(255, 255, 255, 255), size,
                                wrapWidth, 4.0f, 1.0f, 1.0f, style);
    }
};

// The index of the cursor nearest the point on the point's line, found by looking at every one.
int NearestCursor(const CachedTextGenerator& entry, const Vector2f& relative, float lineHeight)
{
    // Stays -1 when no line covers the point's height.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < entry.cursorPositions.size(); ++i)
    {
        const Vector2f cursor = entry.cursorPositions[i];
        // The band is half open: a point on the border of two lines belongs to the lower one
        // alone.
        if (!(cursor.y <= relative.y && relative.y < cursor.y + lineHeight))
            continue;
        const float distance = std::fabs(cursor.x - relative.x);
        // A strict comparison, so of two cursors equally far away the earlier index wins.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}
} // namespace

TEST_F(TextCache, AnEntryLivesWhileItIsAskedForAndGoesAfterFiveIdleFrames)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    m_Time->SetFrameCount(10);
    CachedTextGenerator* first = Query(&font, "Label");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->mesh, nullptr);
    // Five letters and the end position make six quads of four vertices, and six cursors in the
    // same way.
    EXPECT_EQ(first->mesh->GetVertexCount(), 6u * 4);
    EXPECT_EQ(first->mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(first->cursorPositions.size(), 6u);
    m_Time->SetFrameCount(15);
    // Asking again renews the entry at frame 15; otherwise it would be ten frames old at the first
    // expiry below.
    EXPECT_EQ(Query(&font, "Label"), first);
    // The size is part of the key, so 18 makes a second entry, also last used at frame 15.
    EXPECT_NE(Query(&font, "Label", kUpperLeft, 0, 18), first);
    // At frame 20 both entries have been idle for 5 frames and stay. At 21 it is 6, and both go.
    m_Time->SetFrameCount(20);
    ExpireTextGenerators();
    EXPECT_EQ(GetTextGeneratorCount(), 2u);
    m_Time->SetFrameCount(21);
    ExpireTextGenerators();
    EXPECT_EQ(GetTextGeneratorCount(), 0u);
}

TEST_F(TextCache, KeysFollowTheAnchorTheFontKindAndTheLargestSize)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    // Any anchor finds an entry of whatever anchor; a new one is anchored upper left.
    CachedTextGenerator* any = Query(&font, "Any", kAnyAnchor);
    EXPECT_EQ(any->anchor, kUpperLeft);
    CachedTextGenerator* centred = Query(&font, "Centred", kLowerCenter, kAlignmentOfAnchor);
    // The alignment is taken from the anchor: lower centre gives 1, which is centred.
    EXPECT_EQ(centred->alignment, 1);
    EXPECT_EQ(Query(&font, "Centred", kAnyAnchor), centred);
    // 600 is lowered to the largest size before the entry is stored.
    EXPECT_EQ(Query(&font, "Big", kUpperLeft, 0, 600)->fontSize, 500);

    Font* bitmap = static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
    bitmap->Reset();
    bitmap->AwakeAfterLoad(0);
    LogCapture log;
    CachedTextGenerator* fixed = Query(bitmap, "Fixed", kUpperLeft, 0, 20);
    // A font that is not dynamic stores size 0 whatever was asked. The second query must reduce
    // its 20 in the same way to find this entry, and the two queries log the message once.
    EXPECT_EQ(fixed->fontSize, 0);
    EXPECT_EQ(Query(bitmap, "Fixed", kUpperLeft, 0, 20), fixed);
    EXPECT_EQ(log.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
}

TEST_F(TextCache, CursorQueriesAgreeWithTheNearestCursorOnTheLine)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    CachedTextGenerator* entry = Query(&font, "Hello world\nsecond line of text");
    // A corner away from the origin shows that results are moved by the rectangle's position.
    const Rectf rect(10.0f, 20.0f, 300.0f, 100.0f);
    // Indices outside the text are limited to it: -3 gives the first cursor and 1000 the last.
    const Vector2f first = GetCursorPosition(*entry, rect, -3);
    EXPECT_EQ(first.x, 10.0f + entry->cursorPositions[0].x);
    EXPECT_EQ(first.y, 20.0f + entry->cursorPositions[0].y);
    const Vector2f last = GetCursorPosition(*entry, rect, 1000);
    EXPECT_EQ(last.x, 10.0f + entry->cursorPositions.back().x);

    // The layout rounds the line spacing to a whole number in the same way, so this is the height
    // of each of the two lines.
    const float lineHeight = std::floor(font.GetLineSpacing() + 0.5f);
    int checked = 0;
    for (float y = 20.5f; y < 20.0f + 2 * lineHeight; y += 3.3f)
    {
        for (float x = 10.3f; x < 200.0f; x += 2.7f)
        {
            // The layout's cursors are relative to the rectangle, so its corner is subtracted
            // before searching.
            const int nearest = NearestCursor(*entry, Vector2f{x - 10.0f, y - 20.0f}, lineHeight);
            if (nearest < 0)
                continue;
            EXPECT_EQ(GetCursorIndex(*entry, rect, Vector2f{x, y}), nearest) << x << ", " << y;
            ++checked;
        }
    }
    // Points without a line are skipped, so this makes sure that enough of them were really
    // compared.
    EXPECT_GT(checked, 200);
    // Left of a line is its first character; right of it the position after its last.
    EXPECT_EQ(GetCursorIndex(*entry, rect, Vector2f{0.0f, 20.0f + lineHeight + 2.0f}), 12);
    // The first line holds indices 0 to 10 and its line break is 11, so the next line starts at
    // 12. Far to the right the answer is 11, the place before the break, not the start of the
    // second line.
    EXPECT_EQ(GetCursorIndex(*entry, rect, Vector2f{1000.0f, 22.0f}), 11);
}

TEST_F(TextCache, ARebuiltFontTextureDropsEveryLayout)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    Query(&font, "one");
    Query(&font, "two");
    ASSERT_EQ(GetTextGeneratorCount(), 2u);
    // A rebuild can move glyphs within the texture, which would leave the texture coordinates of
    // existing layouts pointing at the wrong places.
    RebuildAllFontTextures();
    EXPECT_EQ(GetTextGeneratorCount(), 0u);
}

TEST_F(TextCache, TheModulePublishesTheInterfaceHooksTheFrameAndMeasures)
{
    InitializeTextRenderingModule();
    ITextRendering* text = GetITextRendering();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(GetPlayerLoopHooks()[kTextFrameStartHook], &ExpireTextGenerators);

    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    const std::vector<uint16_t> abc = Utf16("abc");
    float total = 0.0f;
    // Packs the glyphs first, so the widths added up below come from existing entries.
    ASSERT_TRUE(Request(font, "abc"));
    for (uint16_t character : abc)
        total += font.GetCharacterWidth(character, 16, 0);
    // The result counts the leading characters that fit the width. None asked for gives 0, a width
    // of 1 holds none, the exact total holds all 3, and one less drops the last.
    EXPECT_EQ(text->RequestCharacters(font, abc.data(), 0, 16, 0, 100.0f), 0);
    EXPECT_EQ(text->RequestCharacters(font, abc.data(), 3, 16, 0, 1.0f), 0);
    EXPECT_EQ(text->RequestCharacters(font, abc.data(), 3, 16, 0, total), 3);
    EXPECT_EQ(text->RequestCharacters(font, abc.data(), 3, 16, 0, total - 1.0f), 2);
    // A size not drawn before is measured, not refused.
    EXPECT_EQ(text->RequestCharacters(font, abc.data(), 3, 40, 0, 1000.0f), 3);
    // A character without a glyph is told apart by -1, since 0 already means that nothing fitted.
    const uint16_t noGlyph = 0x0085;
    EXPECT_EQ(text->RequestCharacters(font, &noGlyph, 1, 16, 0, 100.0f), -1);

    // A loaded scene drops the cached layouts.
    text->GetTextGenerator(UTF16String("cached"), &font, 0, 0, false, true, ColorRGBA32(255, 255, 255, 255), 16, 0.0f, 4.0f,
                           1.0f, 1.0f, 0);
    ASSERT_EQ(GetTextGeneratorCount(), 1u);
    // Invoked by hand in place of a real scene load; it reaches the cache only because the module
    // registered itself above.
    GetCallbackListRegistry().afterSceneLoadIntegrated.Invoke();
    EXPECT_EQ(GetTextGeneratorCount(), 0u);

    // Part of the test and also its tidying up: without it the interface would stay published for
    // the tests that follow.
    CleanupTextRenderingModule();
    EXPECT_EQ(GetITextRendering(), nullptr);
}

TEST(TextOffset, ThePivotGoesToTheOriginAndTheAnchorPlacesTheBlock)
{
    const Vector2f extents{100.0f, 50.0f};
    // The offset starts at minus the pivot's distance from the upper left corner, then the anchor
    // adds its share of the box width and of the 20 units of free height. For the middle centre
    // that is x = -50 + 50 = 0 and y = -25 + 10. Lower right adds the full 100 and 20. Anchor 12
    // is outside the known values and behaves as upper left.
    const struct Case
    {
        int anchor;
        Vector2f pivot;
        Vector2f expected;
    } cases[] = {
        {kUpperLeft, {0.0f, 1.0f}, {0.0f, 0.0f}},
        {kUpperLeft, {0.5f, 0.5f}, {-50.0f, -25.0f}},
        {kMiddleCenter, {0.5f, 0.5f}, {0.0f, -25.0f + 10.0f}},
        {kLowerRight, {0.0f, 0.0f}, {100.0f, -50.0f + 20.0f}},
        {12, {0.0f, 0.0f}, {0.0f, -50.0f}},
    };
    for (const Case& test : cases)
    {
        const Vector2f offset = ComputeTextOffset(extents, test.anchor, test.pivot, true, 20.0f);
        EXPECT_EQ(offset.x, test.expected.x) << test.anchor;
        EXPECT_EQ(offset.y, test.expected.y) << test.anchor;
    }
}

using TextGeneratorPopulation = FontTest;

TEST_F(TextGeneratorPopulation, BestFitFindsTheLargestSizeThatFits)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    TextGenerationSettings settings;
    settings.text = "Fit this text into the box";
    settings.font = &font;
    settings.fontSize = 30;
    settings.bestFit = true;
    settings.bestFitMinSize = 10;
    settings.bestFitMaxSize = 40;
    settings.extents = {120.0f, 60.0f};
    settings.pivot = {0.5f, 0.5f};
    NativeTextGenerator generator;
    generator.Populate(settings);
    ASSERT_TRUE(generator.populated);

    // Every size from the minimum up, laid out on its own.
    int largest = 30;
    for (int size = 10; size <= 40; ++size)
    {
        // Four vertices for each character and four for the end position.
        dynamic_array<UIVertex> vertices(settings.text.size() * 4 + 4, UIVertex(), kMemTempAlloc);
        // The box is larger by 0.0001 each way, so rounding does not turn away a text that fits
        // exactly.
        TextMeshGenerator layout(UTF16String(settings.text.c_str()), font, settings.color, size,
                                 Vector2f{120.0f + 0.0001f, 60.0f + 0.0001f}, false, 0, 1.0f, 1.0f, 1.0f, 0, 4, true, false,
                                 vertices);
        // Both steps must succeed: Prepare fails when not even one line fits, Generate when the
        // text runs past the height. The last size that passes is kept.
        if (layout.Prepare() && layout.Generate())
            largest = size;
    }
    EXPECT_EQ(generator.fontSizeUsedForBestFit, largest);
    // 30 is also the answer when nothing fits, so a smaller result proves that a fitting size was
    // found.
    EXPECT_LT(largest, 30);
    EXPECT_GE(generator.lines.size(), 2u);
    EXPECT_EQ(generator.characters.size(), settings.text.size() + 1);
    EXPECT_EQ(generator.vertexCount, static_cast<int>(generator.vertices.size()));

    // Nothing fits: the starting size.
    settings.extents = {5.0f, 5.0f};
    generator.Populate(settings);
    // The fallback is fontSize, not the minimum of 10.
    EXPECT_EQ(generator.fontSizeUsedForBestFit, 30);
}

TEST_F(TextGeneratorPopulation, EmptyTextsAndMissingFontsAndBoxesTooLow)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    TextGenerationSettings settings;
    settings.font = &font;
    settings.fontSize = 16;
    settings.extents = {100.0f, 100.0f};
    NativeTextGenerator generator;
    generator.Populate(settings);
    ASSERT_TRUE(generator.populated);
    // An empty text still has its end position, which gives one quad, one character and one line.
    EXPECT_EQ(generator.vertexCount, 4);
    EXPECT_EQ(generator.characters.size(), 1u);
    EXPECT_EQ(generator.lines.size(), 1u);

    settings.text = "too low";
    settings.extents = {100.0f, 2.0f};
    generator.Populate(settings);
    EXPECT_TRUE(generator.populated);
    // A box of height 2 holds no line, yet the call counts as populated. The characters still get
    // their entries: seven and the end position.
    EXPECT_EQ(generator.vertexCount, 0);
    EXPECT_TRUE(generator.lines.empty());
    EXPECT_EQ(generator.characters.size(), 8u);

    settings.font = nullptr;
    generator.Populate(settings);
    // The flag was true after the call before, so a failed call has to clear it.
    EXPECT_FALSE(generator.populated);
}

TEST_F(TextGeneratorPopulation, BoundsFromTextFitTheRectangleToTheText)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    TextGenerationSettings settings;
    settings.text = "one\ntwo";
    settings.font = &font;
    settings.fontSize = 16;
    settings.extents = {200.0f, 10.0f};
    // Both lines are laid out past the height of 10, which would otherwise cut the text.
    settings.verticalOverflow = 1;
    settings.boundsFromText = true;
    settings.anchor = kLowerLeft;
    settings.pivot = {0.0f, 0.0f};
    NativeTextGenerator generator;
    generator.Populate(settings);
    ASSERT_TRUE(generator.populated);
    const float twoLines = static_cast<float>(generator.lines[0].height + generator.lines[1].height);
    // The height of 10 that was passed in is replaced by that of the text.
    EXPECT_EQ(generator.rectExtentsHeight, twoLines);
    // The first line's cursor sits at the rectangle's top, which is its height above the pivot.
    EXPECT_EQ(generator.characters[0].cursorPos.y, twoLines);
    // Scale factor 2 doubles what is laid out.
    settings.scaleFactor = 2.0f;
    NativeTextGenerator doubled;
    doubled.Populate(settings);
    // Line heights are rounded to whole numbers at the doubled size too, so the sum may miss the
    // exact double by a little.
    EXPECT_NEAR(doubled.rectExtentsHeight, 2.0f * twoLines, 2.0f);
}
