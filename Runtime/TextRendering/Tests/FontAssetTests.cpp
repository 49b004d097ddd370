#include <limits>
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/TextRendering/FontStoredPairs.h"
#include "Runtime/TextRendering/Tests/FontTestSupport.h"

namespace
{
Font& MakeFont()
{
    Font* font = static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    return *font;
}

CharacterInfo Glyph(int index, float advance)
{
    CharacterInfo info;
    info.index = index;
    info.uv = Rectf(0.25f, 0.5f, 0.125f, -0.25f);
    info.vert = Rectf(1.0f, -2.0f, 8.0f, -10.0f);
    info.width = advance;
    info.flipped = index % 2 == 1;
    return info;
}

// The matching reader over data written as the font is laid out now, with the stored version set.
Font& ReadAsVersion(Font& stored, int16_t version)
{
    StoredObject data = StoreObject(stored);
    data.tree.NodeAt(0).version = version;
    Font& read = MakeFont();
    ReadStoredObject(read, data.tree, data.bytes);
    return read;
}

void SetVersionOfType(TypeTree& tree, TypeTreeIterator node, const char* type, int16_t version)
{
    for (; !node.IsNull(); node = node.NextSibling())
    {
        if (std::strcmp(node.Type(), type) == 0)
            tree.NodeAt(node.GetIndex()).version = version;
        SetVersionOfType(tree, node.FirstChild(), type, version);
    }
}

// A grid font as version 3 stored it: the cell counts and per-character widths after the pixel
// scale. Only its writer and layout differ from the font's.
class GridFontVersion3 : public Font
{
public:
    GridFontVersion3(int countX, int countY, float fontSize)
        : Font(kMemFont, kCreateObjectDefault), m_CountX(countX), m_CountY(countY), m_StoredFontSize(fontSize)
    {
    }
    void RedirectTransferTreeBuild(TreeBuild& transfer) override
    {
        transfer.BeginField("Base", "Font", this, 0);
        StoreVersion3(transfer);
        transfer.EndField();
    }
    void RedirectTransferLinearWrite(LinearWrite& transfer) override { StoreVersion3(transfer); }

    std::vector<StoredGridWidth> widths;

private:
    template<class Kind>
    void StoreVersion3(Kind& transfer)
    {
        NamedObject::Transfer(transfer);
        transfer.SetVersion(3);
        int32_t asciiStart = GetAsciiStartOffset(), spacing = 1, padding = 0, convertCase = 0;
        float kerning = 1.0f, lineSpacing = 2.0f, pixelScale = 0.1f;
        PPtr<Orlen::Material> material;
        PPtr<Texture> texture = GetTextureReference();
        std::vector<CharacterInfo> rects;
        std::vector<StoredKerningPair> kerningValues;
        transfer.Transfer(asciiStart, "m_AsciiStartOffset");
        transfer.Transfer(kerning, "m_Kerning");
        transfer.Transfer(lineSpacing, "m_LineSpacing");
        transfer.Transfer(spacing, "m_CharacterSpacing");
        transfer.Transfer(padding, "m_CharacterPadding");
        transfer.Transfer(convertCase, "m_ConvertCase");
        transfer.Transfer(material, "m_DefaultMaterial");
        TransferListField(transfer, rects, "m_CharacterRects", 0);
        transfer.Transfer(texture, "m_Texture");
        TransferListField(transfer, kerningValues, "m_KerningValues", 0, "map");
        transfer.Transfer(pixelScale, "m_PixelScale");
        bool grid = true;
        transfer.Transfer(grid, "m_GridFont");
        transfer.Align();
        transfer.Transfer(m_CountX, "m_FontCountX");
        transfer.Transfer(m_CountY, "m_FontCountY");
        TransferListField(transfer, widths, "m_PerCharacterKerning", 0);
        dynamic_array<char> data(kMemFont);
        transfer.Transfer(data, "m_FontData");
        transfer.Transfer(m_StoredFontSize, "m_FontSize");
    }
    int32_t m_CountX, m_CountY;
    float m_StoredFontSize;
};
} // namespace

using FontAsset = FontTest;

TEST_F(FontAsset, StoredLayoutIsVersionFourWithTheFieldsInOrder)
{
    Font& font = MakeFont();
    const std::vector<std::string> lines = DescribeObjectTree(font);
    std::vector<std::string> topLevel;
    for (const std::string& line : lines)
    {
        if (line.rfind("1 ", 0) == 0)
            topLevel.push_back(line.substr(2, line.find(' ', line.find(' ', 2) + 1) - 2));
    }
    const std::vector<std::string> expected = {
        "m_Name string", "m_AsciiStartOffset int", "m_Kerning float", "m_LineSpacing float", "m_CharacterSpacing int",
        "m_CharacterPadding int", "m_ConvertCase int", "m_DefaultMaterial PPtr<Material>", "m_CharacterRects vector",
        "m_Texture PPtr<Texture>", "m_KerningValues map", "m_PixelScale float", "m_FontData vector", "m_FontSize float",
        "m_Ascent float", "m_DefaultStyle unsigned", "m_FontNames vector", "m_FallbackFonts vector",
        "m_FontRenderingMode int"};
    EXPECT_EQ(topLevel, expected);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("v4"), std::string::npos) << lines.front();
    bool characterInfo = false;
    for (const std::string& line : lines)
        characterInfo |= line.find("data CharacterInfo") != std::string::npos && line.find("v2") != std::string::npos;
    EXPECT_TRUE(characterInfo);
}

TEST_F(FontAsset, AStaticFontKeepsEveryStoredFieldAndADynamicOneStoresNoGlyphs)
{
    Font& font = MakeFont();
    font.SetAsciiStartOffset(32);
    font.SetKerning(1.5f);
    font.SetLineSpacing(18.0f);
    font.SetCharacterRects({Glyph(1, 7.0f), Glyph(300, 9.0f)});
    font.GetKerningValues()[{65, 86}] = -1.5f;
    font.SetFontSize(14);
    font.SetAscent(11.0f);
    font.SetDefaultStyle(2);
    font.SetFontRenderingMode(3);
    const char data[] = "font bytes";
    font.SetFontData(data, 5);

    for (bool matching : {false, true})
    {
        Font& read = MakeFont();
        if (matching)
        {
            StoredObject stored = StoreObject(font);
            EXPECT_EQ(ReadStoredObject(read, stored.tree, stored.bytes), stored.bytes.size());
        }
        else
        {
            const std::vector<uint8_t> bytes = WriteObjectStream(font);
            EXPECT_EQ(ReadObjectStream<LinearRead>(read, bytes), bytes.size());
        }
        read.AwakeAfterLoad(1);
        EXPECT_EQ(read.GetAsciiStartOffset(), 32);
        EXPECT_EQ(read.GetKerning(), 1.5f);
        EXPECT_EQ(read.GetLineSpacing(), 18.0f);
        ASSERT_EQ(read.GetCharacterRects().size(), 2u);
        EXPECT_EQ(read.GetCharacterRects()[1].index, 300);
        EXPECT_EQ(read.GetCharacterRects()[1].width, 9.0f);
        EXPECT_TRUE(read.GetCharacterRects()[0].flipped);
        EXPECT_FALSE(read.GetCharacterRects()[1].flipped);
        EXPECT_EQ(read.GetCharacterWidth(33), 7.0f * 1.5f);
        EXPECT_EQ(read.GetKerningValues().at({65, 86}), -1.5f);
        EXPECT_EQ(read.GetFontSize(), 14);
        EXPECT_EQ(read.GetAscent(), 11.0f);
        EXPECT_EQ(read.GetDefaultStyle(), 2u);
        EXPECT_EQ(read.GetFontRenderingMode(), 3);
        EXPECT_EQ(std::string(read.GetFontData().begin(), read.GetFontData().end()), "font ");
    }

    Font& dynamicFont = MakeDynamicFont({"DejaVu Sans"}, 16);
    ASSERT_TRUE(Request(dynamicFont, "abc"));
    ASSERT_EQ(dynamicFont.GetCharacterRects().size(), 3u);
    Font& readDynamic = MakeFont();
    ReadObjectStream<LinearRead>(readDynamic, WriteObjectStream(dynamicFont));
    EXPECT_TRUE(readDynamic.GetCharacterRects().empty());
    EXPECT_EQ(readDynamic.GetFontNames(), std::vector<std::string>{"DejaVu Sans"});
}

TEST_F(FontAsset, OlderVersionsAreConverted)
{
    Font& font = MakeFont();
    font.SetLineSpacing(10.0f);
    font.SetCharacterRects({Glyph(5, 3.0f)});
    EXPECT_EQ(ReadAsVersion(font, 1).GetLineSpacing(), 11.0f);
    EXPECT_EQ(ReadAsVersion(font, 2).GetLineSpacing(), 10.0f);

    // Glyphs stored before their advance had its own field take the drawn width.
    StoredObject stored = StoreObject(font);
    SetVersionOfType(stored.tree, stored.tree.Root(), "CharacterInfo", 1);
    Font& read = MakeFont();
    ReadStoredObject(read, stored.tree, stored.bytes);
    ASSERT_EQ(read.GetCharacterRects().size(), 1u);
    EXPECT_EQ(read.GetCharacterRects()[0].width, 8.0f);
}

TEST_F(FontAsset, AVersionThreeGridFontBecomesPixelGlyphsOfItsTexture)
{
    Texture2D* texture = CreateTexture2DObject(0, kMemTexture);
    ASSERT_TRUE(texture->InitTexture(256, 256, static_cast<TextureFormat>(kTexFormatAlpha8), 0, 1, -1, 0));
    GridFontVersion3 stored(16, 16, 12.9f);
    stored.SetAsciiStartOffset(32);
    stored.SetTextureReference(PPtr<Texture>(texture));
    stored.widths = {{32 + 3, 8.0f}, {32 + 3, 4.0f}};
    TypeTree tree;
    BuildTypeTreeOfObject(stored, tree, 0);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(stored, bytes, 0);

    Font& read = MakeFont();
    MemoryCacheReader reader(bytes);
    ReadObjectWithMatchingRead(read, tree.Root(), reader, 0, bytes.size(), 0);
    EXPECT_EQ(read.GetFontSize(), 12);
    read.AwakeAfterLoad(1);
    EXPECT_FLOAT_EQ(read.GetPixelScale(), 0.0625f);
    ASSERT_EQ(read.GetCharacterRects().size(), 256u);
    EXPECT_EQ(read.GetCharacterRects()[17].vert, Rectf(0.0f, 0.0f, 16.0f, -16.0f));
    EXPECT_FLOAT_EQ(read.GetCharacterRects()[17].uv.x, 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(read.GetCharacterRects()[17].uv.y, 1.0f - 1.0f / 16.0f - 1.0f / 16.0f);
    EXPECT_FLOAT_EQ(read.GetCharacterRects()[0].width, 16.0f);
    // The last width of a character wins, in pixels.
    EXPECT_FLOAT_EQ(read.GetCharacterRects()[3].width, 4.0f / 0.0625f);
    EXPECT_FLOAT_EQ(read.GetLineSpacing(), 2.0f * 16.0f);

    // Counts a file cannot mean are refused, not divided by or allocated.
    for (auto [countX, countY] : {std::pair{0, 16}, std::pair{16, -1}, std::pair{70000, 70000}})
    {
        GridFontVersion3 bad(countX, countY, 12.0f);
        TypeTree badTree;
        BuildTypeTreeOfObject(bad, badTree, 0);
        dynamic_array<uint8_t> badBytes(kMemTempAlloc);
        SaveObjectToBytes(bad, badBytes, 0);
        Font& badRead = MakeFont();
        LogCapture log;
        MemoryCacheReader badReader(badBytes);
        ReadObjectWithMatchingRead(badRead, badTree.Root(), badReader, 0, badBytes.size(), 0);
        EXPECT_TRUE(badRead.GetCharacterRects().empty());
        EXPECT_GE(badRead.GetPixelScale(), 0.0f);
        EXPECT_EQ(log.CountContaining("its grid is ignored"), 1);
    }
}

TEST_F(FontAsset, DynamicFontsComeWithTheirTextureAndMaterialAndOnlyTheyTakeNames)
{
    Font& font = MakeDynamicFont({"DejaVu Sans", "DejaVu Serif"}, 900);
    EXPECT_EQ(font.GetFontSize(), 500);
    EXPECT_STREQ(font.GetName(), "DejaVu Sans");
    ASSERT_NE(font.GetTexture2D(), nullptr);
    EXPECT_STREQ(font.GetTexture2D()->GetName(), "DejaVu Sans");
    EXPECT_EQ(font.GetTexture(), font.GetTexture2D()->GetInstanceID());
    Orlen::Material* material = font.GetDefaultMaterial().Resolve();
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetName(), "DejaVu Sans");
    EXPECT_GT(font.GetAscent(), 0.0f);
    EXPECT_GT(font.GetLineSpacing(), font.GetAscent());

    Font& unnamed = MakeDynamicFont({}, 12);
    EXPECT_STREQ(unnamed.GetName(), "");
    EXPECT_TRUE(unnamed.GetFontNames().empty());

    // The same names keep the glyphs; a changed list rebuilds the texture.
    ASSERT_TRUE(Request(font, "xyz"));
    font.SetFontNames({"DejaVu Sans", "DejaVu Serif"});
    EXPECT_EQ(font.GetCharacterRects().size(), 3u);
    font.SetFontNames({"DejaVu Serif"});
    EXPECT_TRUE(font.GetCharacterRects().empty());

    Font& staticFont = MakeFont();
    LogCapture log;
    staticFont.SetFontNames({"DejaVu Sans"});
    EXPECT_TRUE(log.Contains("Font.names can only be set for dynamic fonts."));
    EXPECT_TRUE(staticFont.GetFontNames().empty());
}

TEST_F(FontAsset, ALoadedDynamicFontWithoutNamesDrawsWithArial)
{
    Font& font = MakeFont();
    font.SetConvertCase(Font::kDynamicFontConvertCase);
    LogCapture log;
    font.AwakeAfterLoad(1);
    EXPECT_TRUE(log.Contains("Font does not contain font names!"));
    EXPECT_EQ(font.GetFontNames(), std::vector<std::string>{"Arial"});
}

TEST_F(FontAsset, TheTextureComesFromTheFontOrElseItsMaterial)
{
    Font& font = MakeFont();
    EXPECT_EQ(font.GetTexture(), 0);
    Texture2D* texture = CreateTexture2DObject(0, kMemTexture);
    Orlen::Material* material = Orlen::Material::CreateMaterialWithShaderText(
        "Shader \"Glyphs\" { Properties { _MainTex (\"t\", 2D) = \"white\" {} } SubShader { Pass { Program \"vp\" { "
        "SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } } } } }",
        0);
    ASSERT_NE(material, nullptr);
    material->SetTexture(FastPropertyName::Init("_MainTex"), texture);
    font.SetDefaultMaterial(PPtr<Orlen::Material>(material));
    EXPECT_EQ(font.GetTexture(), texture->GetInstanceID());
    EXPECT_EQ(font.GetTexture2D(), nullptr);
    font.SetFontSize(20);
    font.SetLineSpacing(25.0f);
    EXPECT_FLOAT_EQ(font.ScaleByLineSpacing(50.0f), 40.0f);
}

TEST_F(FontAsset, CharactersMapToGlyphIndicesThroughTheCaseAndStartOffset)
{
    Font& font = MakeFont();
    const struct
    {
        int convertCase;
        int startOffset;
        int character;
        int expected;
    } cases[] = {
        {0, 32, 'A', 'A' - 32},
        {1, 0, 'a', 'A'},  // upper case
        {2, 0, 'A', 'a'},  // lower case
        {1, 0, 0x141, 'A'}, // case conversion keeps the low byte only
        // Offsets read from a file may be anything: beyond the integer range nothing is found.
        {0, std::numeric_limits<int>::min(), ' ', -1},
        {0, std::numeric_limits<int>::max(), -2, -1},
    };
    for (const auto& sample : cases)
    {
        font.SetConvertCase(sample.convertCase);
        font.SetAsciiStartOffset(sample.startOffset);
        EXPECT_EQ(font.CharacterToIndex(sample.character), sample.expected) << sample.convertCase << " " << sample.startOffset;
    }
}
