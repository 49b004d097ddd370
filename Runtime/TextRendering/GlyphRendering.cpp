/*
 * Turns a character of a font into an 8-bit grey bitmap with its placement and advance, and opens
 * the faces this needs. Font::LoadFontData opens the font's own bytes as faces in its face map and
 * fills in ascent and line spacing. RenderGlyphBitmap finds a face through such a map, sets style
 * and size on it, then loads, renders and converts the glyph. Face settings, the glyph slot and
 * the converted bitmap are reused between calls, so a returned buffer must be used before the next
 * glyph is rendered.
 */
#include <cmath>
#include FT_BITMAP_H
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/FontFaces.h"

namespace TextRenderingPrivate
{
namespace
{
// FT_Matrix entries are 16.16 fixed point, so 0x10000 is 1.0.
constexpr FT_Fixed kFixedOne = 0x10000;
constexpr FT_Fixed kSyntheticBoldWidth = 0x14000;  // 1.25
constexpr FT_Fixed kSyntheticItalicShear = 0x4000; // 0.25

FT_Face FindFaceOfFont(Font& font, uint32_t style, uint32_t character)
{
    return FindFaceForCharacter(font.GetFaceMap(), font.GetFontNames(), font.GetFallbackFonts(), style, character);
}

// A style the face lacks is synthesised: bold 25 % wider, italic sheared by a quarter.
void SetSynthesisedStyle(FT_Face face, uint32_t style)
{
    // A face keeps its transform until the next one is set, so the identity is written too;
    // without it a plain glyph would inherit the widening of an earlier bold one. With the shear,
    // a point 12 units up moves 3 units right.
    FT_Matrix matrix;
    matrix.xx = (style & 1) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0 ? kSyntheticBoldWidth : kFixedOne;
    matrix.xy = (style & 2) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0 ? kSyntheticItalicShear : 0;
    matrix.yx = 0;
    matrix.yy = kFixedOne;
    FT_Set_Transform(face, &matrix, nullptr);
}

// Glyphs that are not 8-bit grey go through the reusable bitmap, spread to 0–255.
const FT_Bitmap* ToGreyBitmap(const FT_Bitmap& source)
{
    if (source.pixel_mode == FT_PIXEL_MODE_GRAY && source.num_grays == 256)
        return &source;
    // Rows are padded to multiples of 4 bytes, so a row of 5 pixels has a pitch of 8.
    FT_Bitmap& converted = GetConvertedBitmap();
    if (FT_Bitmap_Convert(GetFreeTypeLibrary(), &source, &converted, 4) != 0)
        return nullptr;
    if (converted.num_grays != 256 && converted.num_grays > 1)
    {
        // Converted pixels run from 0 to num_grays - 1: a 1-bit glyph has 2 levels and gets the
        // factor 255, a 4-bit one has 16 levels and gets 17.
        const float factor = 255.0f / static_cast<float>(converted.num_grays - 1);
        const size_t bytes = static_cast<size_t>(std::abs(converted.pitch)) * converted.rows;
        for (size_t i = 0; i < bytes; ++i)
            converted.buffer[i] = static_cast<uint8_t>(std::min(255.0f, converted.buffer[i] * factor));
    }
    return &converted;
}
} // namespace

// The result is used twice: as the flags of FT_Load_Glyph and, through FT_LOAD_TARGET_MODE, as the
// render mode. Mode 2 thus yields 1-bit pixels, which ToGreyBitmap spreads to 0 and 255.
FT_Int32 GetFreeTypeLoadFlags(int renderingMode)
{
    switch (renderingMode)
    {
        case 0: return FT_LOAD_NO_HINTING;
        case 1: return FT_LOAD_DEFAULT;
        case 2: return FT_LOAD_TARGET_MONO;
        case 3: return FT_LOAD_NO_HINTING;
        default:
            ErrorString("Unknown font rendering mode.");
            return FT_LOAD_NO_HINTING;
    }
}

const uint8_t* RenderGlyphBitmap(Font& font, uint32_t character, int size, uint32_t style, GlyphBitmap& glyph)
{
    if (size == 0)
        size = font.GetFontSize();
    FT_Face face = FindFaceOfFont(font, style, character);
    if (face == nullptr)
    {
        // The built-in font lends only its face; size, rendering mode and ascent still come from
        // the requested font.
        Font* builtin = dynamic_cast<Font*>(GetBuiltinResourceManager().GetResource(Font::kClassID, "Arial.ttf"));
        if (builtin != nullptr)
            face = FindFaceOfFont(*builtin, style, character);
        if (face == nullptr)
            return nullptr;
    }
    // Transform and size must be set before FT_Load_Glyph, which applies both while loading.
    SetSynthesisedStyle(face, style);
    // Sizes are 26.6 fixed point, and at 72 dpi a point is a pixel: size 16 is passed as 1024.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size) * 64, 72, 72) != 0)
        return nullptr;
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, character);
    // Index 0 is the face's missing-glyph box, which is not drawn.
    if (glyphIndex == 0)
        return nullptr;
    const FT_Int32 loadFlags = GetFreeTypeLoadFlags(font.GetFontRenderingMode());
    if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, static_cast<FT_Render_Mode>(FT_LOAD_TARGET_MODE(loadFlags))) != 0)
        return nullptr;
    const FT_Bitmap* bitmap = ToGreyBitmap(slot->bitmap);
    if (bitmap == nullptr)
        return nullptr;
    glyph.width = static_cast<int>(bitmap->width);
    glyph.rows = static_cast<int>(bitmap->rows);
    glyph.pitch = std::abs(bitmap->pitch);
    // The top is measured from the ascent line with y upwards: bitmap_top 12, ascent 15 and 10
    // rows give y -3 and height -10.
    glyph.vert = Rectf(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top) - font.GetAscent(),
                       static_cast<float>(glyph.width), -static_cast<float>(glyph.rows));
    // The advance is 26.6 as well and is rounded to whole pixels: 600 / 64 = 9.375 becomes 9.
    glyph.advance = std::floor(static_cast<float>(slot->advance.x) / 64.0f + 0.5f);
    // A space ends here: null for the bitmap, but its advance is already stored in glyph.
    if (glyph.width * glyph.rows == 0)
        return nullptr;
    return bitmap->buffer;
}

// The first name that yields a face decides. When none does, the result is false and both outputs
// keep their values.
bool ComputeFontMetrics(FontFaceMap& faces, const std::vector<std::string>& names, int pixelSize,
                        const std::vector<PPtr<Font>>& fallbackFonts, float& ascent, float& lineSpacing)
{
    for (const std::string& name : names)
    {
        FT_Face face = GetFontFace(faces, FontRef{name, 0}, fallbackFonts);
        if (face == nullptr)
            continue;
        FT_Set_Pixel_Sizes(face, pixelSize > 0 ? static_cast<FT_UInt>(pixelSize) : 1, 0);
        // Bitmap-only faces have no design units: their metrics stay 0.
        const float unitsPerEm = face->units_per_EM != 0 ? static_cast<float>(face->units_per_EM) : 0.0f;
        // Design units are scaled by the size the face really took: an ascender of 1900 in 2048
        // units at 16 pixels gives about 14.8.
        const float pixelsPerEm = static_cast<float>(face->size->metrics.y_ppem);
        ascent = unitsPerEm != 0.0f ? face->ascender * pixelsPerEm / unitsPerEm : 0.0f;
        lineSpacing = unitsPerEm != 0.0f ? face->height * pixelsPerEm / unitsPerEm : 0.0f;
        return true;
    }
    return false;
}
} // namespace TextRenderingPrivate

using namespace TextRenderingPrivate;

void Font::LoadFontData()
{
    if (!m_FontData.empty() && (m_FaceMap->faces.empty() || m_FaceMap->libraryGeneration != GetFreeTypeGeneration()))
    {
        FT_Face face = nullptr;
        // FreeType reads from these bytes without copying them, so m_FontData must stay unchanged
        // for as long as the faces are open.
        if (FT_New_Memory_Face(GetFreeTypeLibrary(), reinterpret_cast<const FT_Byte*>(m_FontData.data()), static_cast<FT_Long>(m_FontData.size()), 0, &face) != 0)
            ErrorString("Failed to load font from memory");
        else
        {
            const std::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
            // The embedded family goes first so that lookups by name try it before the others; the
            // test keeps a reload from adding it again.
            if (m_FontNames.empty() || m_FontNames.front() != family)
                m_FontNames.insert(m_FontNames.begin(), family);
            const uint32_t style = EngineStyleOfFace(face);
            StoreFontFace(*m_FaceMap, FontRef{family, style}, face);
            // Plain requests find a styled family too.
            FT_Face plain = nullptr;
            // A second face is opened, not the first one stored twice, because ReleaseFaces closes
            // every entry of the map.
            if (style != 0 &&
                FT_New_Memory_Face(GetFreeTypeLibrary(), reinterpret_cast<const FT_Byte*>(m_FontData.data()), static_cast<FT_Long>(m_FontData.size()), 0, &plain) == 0)
                StoreFontFace(*m_FaceMap, FontRef{family, 0}, plain);
        }
    }
    // A nonzero ascent counts as already known and is kept; the fallback names are tried only when
    // the font's own names give no face.
    if (m_Ascent == 0.0f &&
        !ComputeFontMetrics(*m_FaceMap, m_FontNames, m_FontSize, m_FallbackFonts, m_Ascent, m_LineSpacing))
        ComputeFontMetrics(*m_FaceMap, GetFallbackFontNames(), m_FontSize, m_FallbackFonts, m_Ascent, m_LineSpacing);
}

void Font::ReleaseFaces()
{
    // Faces of an earlier library no longer exist, so closing them would touch freed memory; their
    // entries are just dropped.
    if (m_FaceMap->libraryGeneration == GetFreeTypeGeneration() && GetFreeTypeLibrary() != nullptr)
    {
        for (auto& entry : m_FaceMap->faces)
        {
            if (entry.second != nullptr)
                FT_Done_Face(entry.second);
        }
    }
    m_FaceMap->faces.clear();
}
