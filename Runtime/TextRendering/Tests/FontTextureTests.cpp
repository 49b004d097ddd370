/*
 * Checks how a dynamic font packs glyphs into its texture: which entries a request adds, where
 * their rectangles land, how the pixels reach the device and how the texture grows when it fills.
 * The tests make a font through the shared fixture, request characters, then read back the
 * character table and the texture size. A request has to come before the lookups that expect its
 * entries, since the table holds only what was asked for. The last test fills the table of a
 * static font by hand instead.
 */
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/TextRendering/Tests/FontTestSupport.h"

namespace
{
// Index, size and style must all match. When nothing does, a default-constructed entry comes back,
// so callers compare its index with the character they asked for. The default size 0 is how the
// table stores the font's own size: in a font made at 16, a 'b' requested at 16 is found with 0.
CharacterInfo EntryOf(const Font& font, int index, int size = 0, int style = 0)
{
    for (const CharacterInfo& info : font.GetCharacterRects())
    {
        if (info.index == index && info.size == size && info.style == style)
            return info;
    }
    return CharacterInfo();
}
} // namespace

using FontTexture = FontTest;

TEST_F(FontTexture, ACharacterIsPackedOnceAtItsNormalisedSize)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    // Three equal characters give one entry, so duplicates are merged within a single request as
    // well as between requests.
    ASSERT_TRUE(Request(font, "aaa"));
    ASSERT_EQ(font.GetCharacterRects().size(), 1u);
    const CharacterInfo first = font.GetCharacterRects()[0];
    EXPECT_EQ(first.index, 'a');
    EXPECT_EQ(first.size, 0);
    EXPECT_GT(first.width, 0.0f);
    EXPECT_GT(font.GetCharacterWidth('a'), 0.0f);
    ASSERT_TRUE(Request(font, "a"));
    EXPECT_EQ(font.GetCharacterRects().size(), 1u);

    // Sizes above the largest are stored as the largest; the own size as 0.
    ASSERT_TRUE(Request(font, "b", 700));
    // The font was made at 16, so this entry is stored with size 0, while the 700 above is stored
    // as 500: two entries for one letter.
    ASSERT_TRUE(Request(font, "b", 16));
    EXPECT_EQ(EntryOf(font, 'b', 500).index, 'b');
    EXPECT_EQ(EntryOf(font, 'b', 0).index, 'b');
    // The query limits sizes as the request does: 900 becomes 500 and finds the entry made by
    // asking for 700. Size 40 was not requested, and no other size stands in for it.
    EXPECT_TRUE(font.HasCharacterInTexture('b', 900, 0));
    EXPECT_FALSE(font.HasCharacterInTexture('b', 40, 0));
    // Bold is its own entry.
    ASSERT_TRUE(Request(font, "b", 16, 1));
    EXPECT_EQ(EntryOf(font, 'b', 0, 1).index, 'b');
    // One 'a', then 'b' at 500, at 0 and at 0 in bold.
    EXPECT_EQ(font.GetCharacterRects().size(), 4u);

    // Any character from 32 up can be asked of a dynamic font.
    EXPECT_TRUE(font.HasCharacter(0x4E00));
    EXPECT_FALSE(font.HasCharacter(31));
}

TEST_F(FontTexture, GlyphsArePackedFromTheTopLeftAndWideOnesAreStoredTurned)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 20);
    ASSERT_TRUE(Request(font, "HI"));
    const CharacterInfo h = EntryOf(font, 'H');
    const CharacterInfo i = EntryOf(font, 'I');
    // Texture rectangles are fractions of the texture, so they are multiplied by its width or
    // height before being compared in pixels.
    const float width = static_cast<float>(font.GetTexWidth());
    EXPECT_EQ(h.uv.x, 0.0f);
    EXPECT_FALSE(h.flipped);
    // The second glyph sits right of the first, one pixel of spacing between.
    EXPECT_FLOAT_EQ(i.uv.x * width, h.uv.width * width + font.GetCharacterSpacing());
    // The height is negative because the rectangle is measured from its upper edge toward smaller
    // v.
    EXPECT_LT(h.uv.height, 0.0f);

    // An em dash is wider than tall: its texture rectangle spans its width in rows.
    const uint16_t dash = 0x2014;
    ASSERT_TRUE(font.RequestCharactersInTexture(&dash, 1, 20, 1.0f, 0, {}));
    const CharacterInfo turned = EntryOf(font, dash);
    EXPECT_TRUE(turned.flipped);
    EXPECT_GT(turned.vert.width, -turned.vert.height);
    // Turning swaps the axes: a dash 20 wide and 2 tall takes 2 columns and 20 rows of the
    // texture. Both heights are negative, hence the minus signs.
    EXPECT_FLOAT_EQ(-turned.uv.height * font.GetTexHeight(), turned.vert.width);
    EXPECT_FLOAT_EQ(turned.uv.width * width, -turned.vert.height);
}

TEST_F(FontTexture, BothUploadPathsLeaveTheSamePixelsOnTheDevice)
{
    // The bool of the loop picks the slot: 0 with the flag off, 1 with it on.
    std::vector<uint8_t> pixels[2];
    for (bool throughImage : {false, true})
    {
        // Set before the font is made, so the creation and the request of each font run under one
        // setting.
        gGraphicsCaps.updateFontTexturesThroughImage = throughImage;
        Font& font = MakeDynamicFont({"DejaVu Sans"}, 18);
        ASSERT_TRUE(Request(font, "Glyphs & pixels"));
        pixels[throughImage] = DevicePixels(font);
        EXPECT_EQ(font.GetTexture2D()->IsScriptUnreadable(), !throughImage);
    }
    // One byte per pixel.
    ASSERT_EQ(pixels[0].size(), 256u * 256u);
    EXPECT_EQ(pixels[0], pixels[1]);
    // Two blank textures would also compare equal, so a minimum of non-zero bytes shows that
    // glyphs were really drawn.
    EXPECT_GT(std::count_if(pixels[0].begin(), pixels[0].end(), [](uint8_t value) { return value != 0; }), 100);
}

TEST_F(FontTexture, AFullTextureIsRebuiltWithThisFramesCharactersGrowingWhenTheyFillIt)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 64);
    EXPECT_EQ(font.GetPageSize(), 256u);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    ASSERT_TRUE(Request(font, letters));
    // 52 large letters cannot share 256 x 256; those of this frame are most of what was there.
    EXPECT_EQ(font.GetTexWidth(), 256u);
    EXPECT_GE(font.GetTexHeight(), 512u);
    for (char letter : letters)
        EXPECT_TRUE(font.HasCharacterInTexture(letter, 64, 0)) << letter;
    // The texture object must have grown together with the size the font reports.
    EXPECT_EQ(font.GetTexture2D()->GetDataHeight(), static_cast<int>(font.GetTexHeight()));

    // A device that cannot hold the texture: every attempt logs and fails.
    gGraphicsCaps.maxTextureSize = 256;
    // A second font is needed, because the first has already grown past the new limit.
    Font& small = MakeDynamicFont({"DejaVu Sans"}, 64);
    LogCapture log;
    EXPECT_FALSE(Request(small, letters));
    EXPECT_EQ(log.Count("Failed to update dynamic font (DejaVu Sans) texture; all the needed characters do not fit onto "
                        "a single texture (max size 256). Try using less text or a smaller font size."),
              1);
    // The failed request leaves the texture at the limit, not at a size the device cannot hold.
    EXPECT_EQ(small.GetTexWidth(), 256u);
    EXPECT_EQ(small.GetTexHeight(), 256u);
}

TEST_F(FontTexture, GrowingDoublesTheShorterSideAndRaisesThePage)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 8);
    EXPECT_EQ(font.GetPageSize(), 64u);
    // On equal sides the height doubles, otherwise the shorter side does: 256 x 512 becomes 512 x
    // 512, then 512 x 1024, then 1024 x 1024.
    const std::pair<uint32_t, uint32_t> sizes[] = {{256, 512}, {512, 512}, {512, 1024}, {1024, 1024}};
    for (auto [width, height] : sizes)
    {
        font.GrowTexture(40);
        EXPECT_EQ(font.GetTexWidth(), width);
        EXPECT_EQ(font.GetTexHeight(), height);
    }
    EXPECT_EQ(font.GetPageSize(), 256u);
}

TEST_F(FontTexture, ACharacterNoFaceHasIsPackedOnceAndDrawsNothing)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    const uint16_t unassigned = 0x0085; // a control character with no glyph in any test face
    ASSERT_TRUE(font.RequestCharactersInTexture(&unassigned, 1, 16, 1.0f, 0, {}));
    ASSERT_TRUE(font.RequestCharactersInTexture(&unassigned, 1, 16, 1.0f, 0, {}));
    // The missing glyph is remembered as an entry of width 0, so the second request finds it and
    // adds nothing.
    ASSERT_EQ(font.GetCharacterRects().size(), 1u);
    EXPECT_EQ(font.GetCharacterRects()[0].width, 0.0f);
}

TEST_F(FontTexture, MarkupRecordsAreSkippedAndSetTheStyleAndSizeOfWhatTheyEnclose)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 16);
    const std::vector<uint16_t> text = Utf16("a<b>c</b><size=30>d</size>");
    // The records are written by hand, so this test does not depend on the parser. Places count
    // UTF-16 units: 'a' is 0, the bold tag 1 to 3, 'c' 4, its closing tag 5 to 8, the size tag 9
    // to 17, 'd' 18 and the last tag 19 to 25.
    TextFormatChange bold;
    bold.startIndex = 1;
    bold.length = 3;
    bold.flags = TextFormatChange::kBold;
    TextFormatChange boldEnd;
    boldEnd.startIndex = 5;
    boldEnd.length = 4;
    boldEnd.flags = TextFormatChange::kBold | TextFormatChange::kClosing;
    TextFormatChange size;
    size.startIndex = 9;
    size.length = 9;
    size.size = 30;
    size.flags = TextFormatChange::kSize;
    TextFormatChange sizeEnd;
    sizeEnd.startIndex = 19;
    sizeEnd.length = 7;
    sizeEnd.flags = TextFormatChange::kSize | TextFormatChange::kClosing;
    ASSERT_TRUE(font.RequestCharactersInTexture(text.data(), static_cast<int>(text.size()), 16, 1.0f, 0,
                                                {bold, boldEnd, size, sizeEnd}));
    EXPECT_EQ(EntryOf(font, 'a').index, 'a');
    EXPECT_EQ(EntryOf(font, 'c', 0, 1).index, 'c');
    EXPECT_EQ(EntryOf(font, 'd', 30).index, 'd');
    // No tag character was packed. Finding 'd' without a style above also shows that the closing
    // record ended the bold.
    EXPECT_EQ(font.GetCharacterRects().size(), 3u);
}

TEST_F(FontTexture, StaticFontsAnswerFromTheirTableAndRefuseOverrides)
{
    Font* font = static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    // With this setting a lookup of 'A' is answered from the entry of 'a', the only one in the
    // table.
    font->SetConvertCase(2);
    CharacterInfo lower;
    lower.index = 'a';
    lower.width = 6.0f;
    lower.uv = Rectf(0.5f, 0.5f, 0.1f, -0.1f);
    font->SetCharacterRects({lower});
    Rectf uv, vert;
    // Starts as true, so the false expected below must have been written by the call.
    bool flipped = true;
    EXPECT_TRUE(font->GetCharacterInfo('A', 0, 0, uv, vert, flipped));
    EXPECT_EQ(uv, lower.uv);
    EXPECT_FALSE(flipped);
    EXPECT_TRUE(font->HasCharacter('A'));
    EXPECT_FALSE(font->HasCharacter('b'));
    // Succeeds although the table has no 'z': a static font has nothing to pack.
    EXPECT_TRUE(Request(*font, "zzz"));
    LogCapture log;
    // The size 30 is ignored, not refused: the table's width comes back and the message is logged.
    EXPECT_EQ(font->GetCharacterWidth('a', 30, 0), 6.0f);
    EXPECT_EQ(log.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
}
