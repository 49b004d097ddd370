#include <algorithm>
#include <fstream>
#include <iterator>
#include "Runtime/TextRendering/Tests/FontTestSupport.h"

using namespace TextRenderingPrivate;

namespace
{
std::vector<char> ReadTestFont(const char* file)
{
    std::ifstream stream(GetTestFontFolder() + "/" + file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

struct RenderedGlyph
{
    bool hasBitmap = false;
    GlyphBitmap glyph;
    std::vector<uint8_t> pixels;
};

RenderedGlyph Render(Font& font, uint32_t character, int size, uint32_t style)
{
    RenderedGlyph rendered;
    const uint8_t* rows = RenderGlyphBitmap(font, character, size, style, rendered.glyph);
    rendered.hasBitmap = rows != nullptr;
    if (rows != nullptr)
    {
        for (int row = 0; row < rendered.glyph.rows; ++row)
            rendered.pixels.insert(rendered.pixels.end(), rows + row * rendered.glyph.pitch,
                                   rows + row * rendered.glyph.pitch + rendered.glyph.width);
    }
    return rendered;
}
} // namespace

using FontFaces = FontTest;

TEST_F(FontFaces, StyleWordsInANameFindTheFamilysStyledFaceAndAMissingStyleFallsBackToThePlainFace)
{
    FontFaceMap faces;
    const std::vector<PPtr<Font>> none;
    struct Case
    {
        const char* name;
        uint32_t style;
        const char* expectedStyle;
    } cases[] = {
        {"DejaVu Sans", 0, "Book"},
        {"DejaVu Sans Bold", 0, "Bold"},
        {"DejaVu Sans", 1, "Bold"},
        {"DejaVu Sans", 2, "Oblique"},
        // No bold oblique copy: the request falls back to the family's plain face.
        {"DejaVu Sans Bold Italic", 0, "Book"},
    };
    for (const Case& test : cases)
    {
        FT_Face face = FindFaceForCharacter(faces, {test.name}, none, test.style, 'A');
        ASSERT_NE(face, nullptr) << test.name;
        EXPECT_STREQ(face->family_name, "DejaVu Sans") << test.name;
        EXPECT_STREQ(face->style_name, test.expectedStyle) << test.name << " style " << test.style;
    }
    for (auto& entry : faces.faces)
    {
        if (entry.second != nullptr)
            FT_Done_Face(entry.second);
    }
}

TEST_F(FontFaces, UnknownFamiliesEndAtTheFallbackListWhosePlatformNamesFollowTheFixedOnes)
{
    const std::vector<std::string>& names = GetFallbackFontNames();
    const std::vector<std::string> expected = {"Arial", "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei", "Gulim",
                                               "MS Gothic", "Platform Fallback One", "DejaVu Sans", "LastResort"};
    EXPECT_EQ(names, expected);

    Font& font = MakeDynamicFont({"No Such Family"}, 16);
    FT_Face face = FindFaceForCharacter(font.GetFaceMap(), font.GetFontNames(), {}, 0, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    // The misses are remembered: the names list shows the unknown family as looked up.
    std::vector<std::string> installed;
    GetOSInstalledFontNames(installed);
    EXPECT_NE(std::find(installed.begin(), installed.end(), "No Such Family"), installed.end());
}

TEST_F(FontFaces, InstalledNamesListEveryFamilyWithItsStylesWhenAskedFirst)
{
    std::vector<std::string> installed;
    GetOSInstalledFontNames(installed);
    for (const char* name : {"DejaVu Sans", "DejaVu Sans Bold", "DejaVu Sans Italic", "DejaVu Serif"})
        EXPECT_NE(std::find(installed.begin(), installed.end(), name), installed.end()) << name;
    EXPECT_EQ(std::find(installed.begin(), installed.end(), "DejaVu Serif Bold"), installed.end());
}

TEST_F(FontFaces, MissingStylesAreSynthesisedOnlyWhenTheFaceLacksThem)
{
    Font& serif = MakeDynamicFont({"DejaVu Serif"}, 32);
    const RenderedGlyph plain = Render(serif, 'H', 32, 0);
    const RenderedGlyph bold = Render(serif, 'H', 32, 1);
    const RenderedGlyph italic = Render(serif, 'H', 32, 2);
    ASSERT_TRUE(plain.hasBitmap && bold.hasBitmap && italic.hasBitmap);
    EXPECT_GE(bold.glyph.width, plain.glyph.width * 1.15f);
    EXPECT_EQ(bold.glyph.rows, plain.glyph.rows);
    // A quarter of the height leans the glyph to the right.
    EXPECT_GE(italic.glyph.width, plain.glyph.width + plain.glyph.rows / 5);

    // Sans has a bold face: it is drawn as it is, not widened again.
    Font& sans = MakeDynamicFont({"DejaVu Sans"}, 32);
    FT_Face boldFace = FindFaceForCharacter(sans.GetFaceMap(), sans.GetFontNames(), {}, 1, 'H');
    ASSERT_NE(boldFace, nullptr);
    const RenderedGlyph sansBold = Render(sans, 'H', 32, 1);
    FT_Set_Transform(boldFace, nullptr, nullptr);
    FT_Set_Char_Size(boldFace, 0, 32 * 64, 72, 72);
    FT_Load_Char(boldFace, 'H', FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
    EXPECT_EQ(sansBold.glyph.width, static_cast<int>(boldFace->glyph->bitmap.width));
}

TEST_F(FontFaces, RenderingModesGiveTheirLoadFlagsAndMonochromeGlyphsAreOnlyFullOrEmpty)
{
    EXPECT_EQ(GetFreeTypeLoadFlags(0), FT_LOAD_NO_HINTING);
    EXPECT_EQ(GetFreeTypeLoadFlags(1), FT_LOAD_DEFAULT);
    EXPECT_EQ(GetFreeTypeLoadFlags(2), FT_LOAD_TARGET_MONO);
    EXPECT_EQ(GetFreeTypeLoadFlags(3), FT_LOAD_NO_HINTING);
    {
        LogCapture log;
        EXPECT_EQ(GetFreeTypeLoadFlags(4), FT_LOAD_NO_HINTING);
        EXPECT_EQ(GetFreeTypeLoadFlags(-1), FT_LOAD_NO_HINTING);
        EXPECT_EQ(log.Count("Unknown font rendering mode."), 2);
    }

    Font& font = MakeDynamicFont({"DejaVu Sans"}, 24);
    font.SetFontRenderingMode(2);
    const RenderedGlyph glyph = Render(font, 'g', 24, 0);
    ASSERT_TRUE(glyph.hasBitmap);
    EXPECT_TRUE(std::all_of(glyph.pixels.begin(), glyph.pixels.end(), [](uint8_t value) { return value == 0 || value == 255; }));
    EXPECT_NE(std::count(glyph.pixels.begin(), glyph.pixels.end(), 255), 0);
}

TEST_F(FontFaces, ASpaceHasAnAdvanceButNoBitmapAndGlyphsSitOnTheAscent)
{
    Font& font = MakeDynamicFont({"DejaVu Sans"}, 20);
    const RenderedGlyph space = Render(font, ' ', 0, 0);
    EXPECT_FALSE(space.hasBitmap);
    EXPECT_GT(space.glyph.advance, 0.0f);
    EXPECT_EQ(space.glyph.advance, std::floor(space.glyph.advance));

    const RenderedGlyph letter = Render(font, 'A', 0, 0);
    ASSERT_TRUE(letter.hasBitmap);
    EXPECT_GT(font.GetAscent(), 0.0f);
    // The top of a capital lies close under the line's top.
    EXPECT_LE(letter.glyph.vert.y, 0.0f);
    EXPECT_GT(letter.glyph.vert.y, -font.GetAscent() * 0.5f);
    EXPECT_EQ(letter.glyph.vert.height, -static_cast<float>(letter.glyph.rows));
}

TEST_F(FontFaces, EmbeddedDataNamesTheFontAndAStyledFaceAnswersPlainRequestsToo)
{
    // A loaded dynamic font opens its data before any face is looked up for it.
    auto loadedFont = [](const std::vector<std::string>& names, const void* data, size_t size) -> Font& {
        Font* font = static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
        font->Reset();
        font->SetConvertCase(Font::kDynamicFontConvertCase);
        font->SetFontData(data, size);
        font->SetFontSize(16);
        font->SetFontNames(names);
        font->AwakeAfterLoad(1);
        return *font;
    };
    const std::vector<char> data = ReadTestFont("DejaVuSans-Oblique.ttf");
    ASSERT_FALSE(data.empty());
    Font& font = loadedFont({"Other"}, data.data(), data.size());
    EXPECT_EQ(font.GetFontNames(), (std::vector<std::string>{"DejaVu Sans", "Other"}));
    EXPECT_EQ(font.GetFaceMap().faces.count(FontRef{"DejaVu Sans", 2}), 1u);
    EXPECT_EQ(font.GetFaceMap().faces.count(FontRef{"DejaVu Sans", 0}), 1u);
    EXPECT_GT(font.GetAscent(), 0.0f);

    const char notAFont[] = "not a font file";
    LogCapture log;
    Font& broken = loadedFont({"DejaVu Sans"}, notAFont, sizeof(notAFont));
    EXPECT_TRUE(log.Contains("Failed to load font from memory"));
    EXPECT_EQ(broken.GetFontNames(), std::vector<std::string>{"DejaVu Sans"});
    EXPECT_GT(broken.GetAscent(), 0.0f);
}
