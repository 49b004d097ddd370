#pragma once
// Font names to FreeType faces, and faces to glyph bitmaps: the font's own data, its fallback
// fonts, installed system fonts, a fixed list of fallback families and the built-in font.
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/TextRendering/FreeTypeLibrary.h"

class Font;

namespace TextRenderingPrivate
{
// A face request: a family and a style (bit 0 bold, bit 1 italic).
struct FontRef
{
    std::string family;
    uint32_t style = 0;
    bool operator<(const FontRef& other) const
    {
        return family != other.family ? family < other.family : style < other.style;
    }
};

// Where a face lives. Face index -1: the platform listed the file for the family, its faces are not
// scanned yet. (empty path, 0): no face exists for the key.
struct FontFile
{
    std::string path;
    int32_t faceIndex = 0;
    bool operator==(const FontFile& other) const { return path == other.path && faceIndex == other.faceIndex; }
};

// The faces one font opened (a null face after a failed open); the font owns them.
struct FontFaceMap
{
    std::map<FontRef, FT_Face> faces;
    // The FreeType start the faces belong to: faces of an earlier start went with its library.
    uint32_t libraryGeneration = 0;
};

// A glyph as RenderGlyphBitmap gives it.
struct GlyphBitmap
{
    int width = 0;
    int rows = 0;
    int pitch = 0;
    Rectf vert; // relative to the pen, height negative
    float advance = 0.0f;
};

// The engine style of a face: FreeType keeps italic in bit 0 and bold in bit 1.
uint32_t EngineStyleOfFace(FT_Face face);

// Puts a face (or null after a failed open) into a font's map under the key.
void StoreFontFace(FontFaceMap& faces, const FontRef& key, FT_Face face);
FT_Face GetFontFace(FontFaceMap& faces, const FontRef& key, const std::vector<PPtr<Font>>& fallbackFonts);
FT_Face FindFaceForCharacter(FontFaceMap& faces, const std::vector<std::string>& names,
                             const std::vector<PPtr<Font>>& fallbackFonts, uint32_t style, uint32_t character);
// 8-bit coverage rows valid until the next call, or null (a space still reports its advance).
const uint8_t* RenderGlyphBitmap(Font& font, uint32_t character, int size, uint32_t style, GlyphBitmap& glyph);
bool ComputeFontMetrics(FontFaceMap& faces, const std::vector<std::string>& names, int pixelSize,
                        const std::vector<PPtr<Font>>& fallbackFonts, float& ascent, float& lineSpacing);
// FreeType's load flags for a font rendering mode.
FT_Int32 GetFreeTypeLoadFlags(int renderingMode);

// Installed family names with their styles (" Bold", " Italic", " Bold Italic").
void GetOSInstalledFontNames(std::vector<std::string>& names);
// The families every character search ends with; filled on first use.
std::vector<std::string>& GetFallbackFontNames();

// The global name map and scanned files, freed when FreeType stops.
void ReleaseFontNameMap();
}
