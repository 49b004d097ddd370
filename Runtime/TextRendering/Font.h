#pragma once
// The font asset every text drawer uses: metrics, kerning, the glyph table of its texture and, for
// a dynamic font, the families it renders with through FreeType into that texture on demand.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/TextRendering/CharacterInfo.h"
#include "Runtime/TextRendering/TextFormat.h"

namespace Orlen
{
class Material;
}
class Texture;
class Texture2D;

namespace TextRenderingPrivate
{
struct FontFaceMap;
}

namespace TextRendering
{
// The engine-facing font type; it adds nothing to a named object.
class Font : public NamedObject
{
public:
    Font(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
};
}

class Font : public TextRendering::Font
{
    ORLEN_DECLARE_OBJECT_CLASS(Font, TextRendering::Font, false)
public:
    static constexpr int kStoredVersion = 4;
    static constexpr int kDynamicFontConvertCase = -2;
    static constexpr int kMaxDynamicFontSize = 500;
    static constexpr int kGlyphTableSize = 256;

    using KerningValues = std::map<std::pair<uint16_t, uint16_t>, float>;

    // A packer rectangle or point, page-relative.
    struct PackedRect
    {
        int32_t x, y, width, height;
    };
    struct FreePosition
    {
        int32_t x, y;
        // The packer fills each page from its top-left corner outward.
        bool operator<(const FreePosition& other) const
        {
            const int64_t sum = int64_t(x) + y, otherSum = int64_t(other.x) + other.y;
            return sum != otherSum ? sum < otherSum : x < other.x;
        }
    };

    Font(MemoryLabel label, ObjectCreationMode mode);
    ~Font() override;

    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // A new dynamic font with its own texture and material, the size at most 500.
    static Font* CreateDynamicFont(const std::vector<std::string>& names, int size);
    // Dynamic fonts only; a changed list rebuilds the texture.
    void SetFontNames(const std::vector<std::string>& names);
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }

    // The texture to draw with: the font's own, else the default material's "_MainTex"; 0 for none.
    int GetTexture() const;
    Texture2D* GetTexture2D() const;
    float ScaleByLineSpacing(float value) const { return m_FontSize * value / m_LineSpacing; }
    bool IsDynamic() const { return m_ConvertCase == kDynamicFontConvertCase; }

    // Embedded face and metrics (FontFaces.cpp).
    void LoadFontData();
    // Closes every face the font opened.
    void ReleaseFaces();

    // Glyph lookups (FontGlyphTable.cpp).
    int CharacterToIndex(int character) const;
    bool GetCharacterInfo(int character, int size, int style, Rectf& uv, Rectf& vert, bool& flipped) const;
    float GetCharacterWidth(int character, int size = 0, int style = 0) const;
    bool HasCharacterInTexture(int character, int size, int style);
    bool HasCharacter(int character);
    void CacheCharacterTables();
    void InsertCharacterInfo(const CharacterInfo& info);
    void AddCharacterInfo(const Rectf& uv, const Rectf& vert, int character, bool flipped, int size, int style,
                          float advance);

    // The dynamic texture (FontTexture.cpp).
    bool RequestCharactersInTexture(const uint16_t* characters, int count, int size, float renderMultiplier,
                                    int style, const std::vector<TextFormatChange>& formats);
    bool AddCharacterToTexture(int character, int size, float renderMultiplier, int style);
    bool ResetCachedTexture();
    void GrowTexture(int largestSize);
    void ResetPacker();
    bool IsRectFree(const PackedRect& rect) const;
    // The managed font class's texture-rebuilt notice.
    void InvokeTextureRebuilt();

    TextRenderingPrivate::FontFaceMap& GetFaceMap() const { return *m_FaceMap; }
    const std::vector<PPtr<Font>>& GetFallbackFonts() const { return m_FallbackFonts; }
    void SetFallbackFonts(const std::vector<PPtr<Font>>& fonts) { m_FallbackFonts = fonts; }
    const dynamic_array<char>& GetFontData() const { return m_FontData; }
    // An embedded font file; its faces open at the next LoadFontData of a font without faces.
    void SetFontData(const void* data, size_t size);

    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    const KerningValues& GetKerningValues() const { return m_KerningValues; }
    KerningValues& GetKerningValues() { return m_KerningValues; }
    PPtr<Orlen::Material> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<Orlen::Material> material) { m_DefaultMaterial = material; }
    PPtr<Texture> GetTextureReference() const { return m_Texture; }
    void SetTextureReference(PPtr<Texture> texture) { m_Texture = texture; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int spacing) { m_CharacterSpacing = spacing; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int padding) { m_CharacterPadding = padding; }
    float GetPixelScale() const { return m_PixelScale; }
    uint32_t GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(uint32_t style) { m_DefaultStyle = style; }
    int GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int mode) { m_FontRenderingMode = mode; }
    const std::vector<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    // Replaces the glyph entries and rebuilds both lookups.
    void SetCharacterRects(std::vector<CharacterInfo> rects);

    uint32_t GetTexWidth() const { return m_TexWidth; }
    uint32_t GetTexHeight() const { return m_TexHeight; }
    uint32_t GetPageSize() const { return m_PageSize; }
    uint32_t GetCurrentPage() const { return m_CurrentPage; }

private:
    // The size equal to the font's own becomes 0, one above 500 becomes 500; static fonts take no
    // size or style override (logged).
    void NormalizeSizeAndStyle(int& size, int& style) const;
    const CharacterInfo* FindCharacterInfo(int index, int size, int style) const;
    CharacterInfo* FindCharacterInfo(int index, int size, int style);
    // The characters of the request, then those used this frame (with their sizes and styles).
    void CollectCharactersUsedThisFrame(const uint16_t* characters, int count, std::vector<uint16_t>& outCharacters,
                                        std::vector<int>& outSizes, std::vector<int>& outStyles) const;
    bool PlaceRectangle(PackedRect& rect);

    float m_LineSpacing = 0.1f;
    int32_t m_FontSize = 0;
    PPtr<Orlen::Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    KerningValues m_KerningValues;
    float m_Kerning = 1.0f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_AsciiStartOffset = 0;
    int32_t m_ConvertCase = 0;
    float m_PixelScale = 0.1f;
    std::vector<CharacterInfo> m_CharacterRects;
    std::vector<CharacterInfo> m_SortedGlyphs; // by (index, size, style)
    CharacterInfo m_GlyphTable[kGlyphTableSize];
    dynamic_array<char> m_FontData{kMemFont};
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    std::vector<PackedRect> m_PlacedRects;
    std::set<FreePosition> m_FreePositions;
    std::set<FreePosition>::iterator m_CurrentFreePosition;
    uint32_t m_TexWidth = 256;
    uint32_t m_TexHeight = 256;
    uint32_t m_PageSize = 1;
    uint32_t m_CurrentPage = 0;
    uint32_t m_DefaultStyle = 0;
    float m_Ascent = 0.0f;
    int32_t m_FontRenderingMode = 0;
    TextRenderingPrivate::FontFaceMap* m_FaceMap = nullptr;
};

namespace TextRenderingPrivate
{
using Font = ::Font;
}

// Every live font's texture rebuilt, then every cached text layout dropped.
void RebuildAllFontTextures();
// Cached text layouts hold texture coordinates: they go when a font texture is rebuilt.
void OnFontTexturesRebuilt();

void RegisterClassCallbacks_Font();
