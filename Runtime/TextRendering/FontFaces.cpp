/*
 * Turns a family, style and character into an open FreeType face. A search tries each requested
 * name, then the fallback families, and for each one looks in the font's own face map, then in the
 * maps of its fallback fonts, then among the system fonts. System lookups go through a global name
 * map, whose entries start as absent or merely listed and end as a scanned face or a missing mark.
 * Face maps belong to one FreeType start, while the name map and the set of scanned files are
 * shared by all fonts until ReleaseFontNameMap.
 */
#include "Runtime/TextRendering/FontFaces.h"
#include <memory>
#include <set>
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/OSFontService.h"

namespace TextRenderingPrivate
{
namespace
{
using FontNameMap = std::map<FontRef, FontFile>;

// Hits and misses of the platform, so each family and style is asked for at most once a run.
std::unique_ptr<FontNameMap> gFontNameMap;
// Files whose faces are all in the name map.
std::unique_ptr<std::set<std::string>> gScannedFontFiles;

// Tests only the name map, so the map and the scanned set have to be created and dropped together.
void EnsureFontNameMap()
{
    if (gFontNameMap == nullptr)
    {
        gFontNameMap = std::make_unique<FontNameMap>();
        gScannedFontFiles = std::make_unique<std::set<std::string>>();
    }
}

void MarkFontMissing(const FontRef& key) { (*gFontNameMap)[key] = FontFile{std::string(), 0}; }

// The first scanned face of a family and style wins over later ones and over platform listings.
void RegisterFontFile(const FontRef& key, const FontFile& value)
{
    // An entry with any index but -1 is settled. That includes the missing mark, whose index is 0,
    // so a later scan does not replace it.
    auto found = gFontNameMap->find(key);
    if (found != gFontNameMap->end() && (found->second == value || found->second.faceIndex != -1))
        return;
    (*gFontNameMap)[key] = value;
}

void ScanFontFile(const std::string& path)
{
    FT_Long faceCount = 1;
    for (FT_Long index = 0; index < faceCount; ++index)
    {
        FT_Face face = nullptr;
        if (FT_New_Face(GetFreeTypeLibrary(), path.c_str(), index, &face) != 0 || face == nullptr)
            continue;
        // The real face count is known only once a face is open, so the loop starts with a count
        // of 1. If face 0 cannot be opened the scan ends there; a later face that fails is just
        // skipped.
        faceCount = face->num_faces;
        if (face->family_name != nullptr && (face->face_flags & FT_FACE_FLAG_SCALABLE) != 0)
            RegisterFontFile(FontRef{face->family_name, EngineStyleOfFace(face)}, FontFile{path, static_cast<int32_t>(index)});
        FT_Done_Face(face);
    }
}

// A family the platform answered under another name takes the entry of the face it named.
void AliasFontToOSRecord(const FontRef& key, const OSFontRecord& record)
{
    // Builds the key from the style the platform answered with, which may differ from the
    // requested one.
    const FontRef recordKey{record.familyName, (record.bold ? 1u : 0u) | (record.italic ? 2u : 0u)};
    auto found = gFontNameMap->find(recordKey);
    if (found == gFontNameMap->end() || found->second.faceIndex == -1)
    {
        // The file has been scanned by now, so a record without a settled entry will not gain one
        // from it. Marking both keys spares the next request another platform query.
        MarkFontMissing(recordKey);
        MarkFontMissing(key);
        return;
    }
    const FontFile file = found->second;
    (*gFontNameMap)[key] = file;
}

FontFile ResolveOSFontFile(const FontRef& key)
{
    // Both a scanned face and a missing mark return here; only an absent or merely listed key goes
    // on to the platform.
    auto known = gFontNameMap->find(key);
    if (known != gFontNameMap->end() && known->second.faceIndex != -1)
        return known->second;
    const OSFontRecord record = FindOSFont(key.family, (key.style & 1) != 0, (key.style & 2) != 0);
    if (record.path.empty())
        MarkFontMissing(key);
    else if (gScannedFontFiles->insert(record.path).second)
    {
        // One scan registers the faces of the whole file, so one request can settle other styles
        // too. If bold is asked for and the file holds only the regular face, style 0 gets an
        // entry and style 1 is marked missing below.
        ScanFontFile(record.path);
        if (key.family == record.familyName)
        {
            auto scanned = gFontNameMap->find(key);
            if (scanned == gFontNameMap->end() || scanned->second.faceIndex == -1)
                MarkFontMissing(key);
        }
        else
            AliasFontToOSRecord(key, record);
    }
    else if (key.family == record.familyName)
        MarkFontMissing(key);
    else
        AliasFontToOSRecord(key, record);
    // Each branch above leaves an entry for the key, so this lookup does not create one.
    return (*gFontNameMap)[key];
}

FT_Face LoadOSFontFace(FontFaceMap& faces, const FontRef& key)
{
    EnsureFontNameMap();
    const FontFile file = ResolveOSFontFile(key);
    if (file.path.empty())
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(GetFreeTypeLibrary(), file.path.c_str(), file.faceIndex, &face) != 0)
        face = nullptr;
    // A failed open is stored as null, so GetFontFace finds the entry next time and does not try
    // the file again.
    StoreFontFace(faces, key, face);
    return face;
}

// The entry of the key in a font's map, or null when the map has none (faces of an earlier
// FreeType start count as none).
const FT_Face* FindInFaceMap(const FontFaceMap& faces, const FontRef& key)
{
    if (faces.libraryGeneration != GetFreeTypeGeneration())
        return nullptr;
    auto found = faces.faces.find(key);
    // Returns a pointer to the entry so that a stored null face can be told from no entry at all.
    return found != faces.faces.end() ? &found->second : nullptr;
}

FT_Face FindFaceWithCharacter(FontFaceMap& faces, const FontRef& key, const std::vector<PPtr<Font>>& fallbackFonts,
                              uint32_t character)
{
    // Glyph index 0 is FreeType's answer for a character the face does not have, so such a face is
    // passed over.
    FT_Face face = GetFontFace(faces, key, fallbackFonts);
    if (face != nullptr && FT_Get_Char_Index(face, character) != 0)
        return face;
    // Falls straight back to the plain style: 3 goes to 0 without trying 1 or 2. The recursion
    // ends there because the style is then 0.
    if (key.style != 0)
        return FindFaceWithCharacter(faces, FontRef{key.family, 0}, fallbackFonts, character);
    return nullptr;
}

// Removes the first occurrence of the word; false when the name has none.
bool RemoveStyleWord(std::string& name, const char* word, size_t wordLength)
{
    if (name.size() < wordLength)
        return false;
    const size_t at = name.find(word);
    if (at == std::string::npos)
        return false;
    name.erase(at, wordLength);
    return true;
}
} // namespace

void StoreFontFace(FontFaceMap& faces, const FontRef& key, FT_Face face)
{
    if (faces.libraryGeneration != GetFreeTypeGeneration())
    {
        // These faces were freed together with their library, so the entries are dropped without
        // closing them.
        faces.faces.clear();
        faces.libraryGeneration = GetFreeTypeGeneration();
    }
    faces.faces[key] = face;
}

uint32_t EngineStyleOfFace(FT_Face face)
{
    const FT_Long flags = face->style_flags;
    return ((flags & FT_STYLE_FLAG_BOLD) != 0 ? 1u : 0u) | ((flags & FT_STYLE_FLAG_ITALIC) != 0 ? 2u : 0u);
}

FT_Face GetFontFace(FontFaceMap& faces, const FontRef& key, const std::vector<PPtr<Font>>& fallbackFonts)
{
    // An own entry decides the result even when its face is null; fallback fonts are then not
    // asked.
    if (const FT_Face* own = FindInFaceMap(faces, key))
        return *own;
    for (const PPtr<Font>& reference : fallbackFonts)
    {
        Font* fallback = reference.Resolve();
        if (fallback == nullptr)
            continue;
        // A borrowed face is not stored in this font's map, so it keeps a single owner and is not
        // closed twice.
        if (const FT_Face* borrowed = FindInFaceMap(fallback->GetFaceMap(), key))
            return *borrowed;
    }
    return LoadOSFontFace(faces, key);
}

FT_Face FindFaceForCharacter(FontFaceMap& faces, const std::vector<std::string>& names,
                             const std::vector<PPtr<Font>>& fallbackFonts, uint32_t style, uint32_t character)
{
    for (const std::string& name : names)
    {
        if (FT_Face face = FindFaceWithCharacter(faces, FontRef{name, style}, fallbackFonts, character))
            return face;
        // "Family Bold Italic" is the family's bold italic face.
        std::string family = name;
        // Style words add to the requested style. "Arial Bold" with style 2 is first tried under
        // its full name with styles 2 and 0, then as "Arial" with styles 3 and 0.
        uint32_t familyStyle = style;
        bool changed = false;
        if (RemoveStyleWord(family, " Bold", 5))
        {
            familyStyle |= 1;
            changed = true;
        }
        if (RemoveStyleWord(family, " Italic", 7))
        {
            familyStyle |= 2;
            changed = true;
        }
        if (changed)
        {
            if (FT_Face face = FindFaceWithCharacter(faces, FontRef{family, familyStyle}, fallbackFonts, character))
                return face;
        }
    }
    for (const std::string& name : GetFallbackFontNames())
    {
        if (FT_Face face = FindFaceWithCharacter(faces, FontRef{name, style}, fallbackFonts, character))
            return face;
    }
    return nullptr;
}

std::vector<std::string>& GetFallbackFontNames()
{
    static std::vector<std::string> names;
    // The list is handed out by reference and can be changed by callers; if it is emptied, the
    // next call fills it again.
    if (names.empty())
    {
        names = {"Arial", "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei", "Gulim", "MS Gothic"};
        for (std::string& name : GetPlatformFallbackFontNames())
            names.push_back(std::move(name));
        names.push_back("LastResort");
    }
    return names;
}

void GetOSInstalledFontNames(std::vector<std::string>& names)
{
    if (gFontNameMap == nullptr)
    {
        EnsureFontNameMap();
        for (const OSFontRecord& record : EnumerateOSFonts())
        {
            // Index -1 records the family without opening its file; ResolveOSFontFile scans the
            // file when a face is needed.
            if (!record.familyName.empty())
                RegisterFontFile(FontRef{record.familyName, (record.bold ? 1u : 0u) | (record.italic ? 2u : 0u)},
                                 FontFile{record.path, -1});
        }
    }
    static const char* const kStyleSuffixes[] = {"", " Bold", " Italic", " Bold Italic"};
    // Style 3 of "Arial" becomes "Arial Bold Italic", a form FindFaceForCharacter can take apart
    // again. Names are appended, so what the caller already had in the list stays.
    for (const auto& entry : *gFontNameMap)
        names.push_back(entry.first.family + kStyleSuffixes[entry.first.style & 3]);
}

void ReleaseFontNameMap()
{
    // If the scanned set outlived the map, its files would not be scanned again and their families
    // would end up marked missing.
    gFontNameMap.reset();
    gScannedFontFiles.reset();
}
}
