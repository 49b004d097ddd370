/*
 * Looks up installed fonts through fontconfig, either listing them all or finding the best one for
 * a family and style. Both entry points hold one lock for the whole lookup, including
 * initialisation, and turn fontconfig patterns into InstalledFont values. The exit handler takes
 * the same lock before releasing the library.
 */
#include "Platform/Shell/SystemFonts.h"
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <strings.h>

namespace plat
{
namespace
{
std::mutex g_FontconfigLock; // fontconfig's configuration is not safe to initialise concurrently

void ReleaseFontconfig()
{
    std::lock_guard<std::mutex> lock(g_FontconfigLock);
    FcFini();
}

// Initialises fontconfig (the caller holds the lock) and, the first time, has its configuration and font cache
// released when the process exits: a leak check then finds nothing of it, and a lookup after the
// release initialises it again.
bool InitialiseFontconfig()
{
    static bool releaseAtExit = false;
    if (!FcInit())
        return false;
    // If registering the handler fails, the flag stays false and the next lookup tries again.
    if (!releaseAtExit)
        releaseAtExit = std::atexit(ReleaseFontconfig) == 0;
    return true;
}

std::string PatternText(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr)
        return std::string();
    // The string belongs to the pattern; the returned copy outlives it.
    return reinterpret_cast<const char*>(value);
}

InstalledFont DescribeInstalledFont(FcPattern* pattern)
{
    InstalledFont font;
    font.postScriptName = PatternText(pattern, FC_POSTSCRIPT_NAME);
    font.family = PatternText(pattern, FC_FAMILY);
    font.style = PatternText(pattern, FC_STYLE);
    font.path = PatternText(pattern, FC_FILE);
    int weight = FC_WEIGHT_REGULAR;
    // Bold starts at FC_WEIGHT_BOLD (200): semibold at 180 does not count, black at 210 does.
    // Without an integer weight the flag keeps its default.
    if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch)
        font.bold = weight >= FC_WEIGHT_BOLD;
    int slant = FC_SLANT_ROMAN;
    // Oblique counts as italic too.
    if (FcPatternGetInteger(pattern, FC_SLANT, 0, &slant) == FcResultMatch)
        font.italic = slant != FC_SLANT_ROMAN;
    return font;
}

bool PatternHasFamily(FcPattern* pattern, const std::string& family)
{
    FcChar8* value = nullptr;
    // A font can carry several family names, such as localised ones, so each is compared, ignoring
    // case.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    {
        if (value != nullptr && strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0)
            return true;
    }
    return false;
}
}

std::vector<InstalledFont> ListInstalledFonts()
{
    std::lock_guard<std::mutex> lock(g_FontconfigLock);
    std::vector<InstalledFont> fonts;
    if (!InitialiseFontconfig())
        return fonts;
    FcPattern* pattern = FcPatternCreate();
    // Only the properties named here are present in the listed patterns, so a field added to
    // DescribeInstalledFont needs its property here too.
    FcObjectSet* objects = FcObjectSetBuild(FC_POSTSCRIPT_NAME, FC_FAMILY, FC_STYLE, FC_FILE, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set != nullptr)
    {
        for (int i = 0; i < set->nfont; ++i)
            fonts.push_back(DescribeInstalledFont(set->fonts[i]));
        // The set owns its patterns, so they are described before it is destroyed.
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return fonts;
}

bool MatchInstalledFont(const std::string& family, bool bold, bool italic, InstalledFont& font)
{
    std::lock_guard<std::mutex> lock(g_FontconfigLock);
    if (family.empty() || !InitialiseFontconfig())
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // FcFontMatch expects both substitutions to have been applied to the pattern first.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // fontconfig always finds some font: only one of the asked family counts as a match.
    bool found = false;
    // Asking for a family that is not installed yields some substitute, which the family check
    // rejects. A generic alias such as sans-serif fails likewise unless the chosen font itself
    // bears that name. On failure the caller's font is left untouched.
    if (match != nullptr && result == FcResultMatch && PatternHasFamily(match, family))
    {
        font = DescribeInstalledFont(match);
        found = true;
    }
    // The match is a separate pattern owned by the caller, so both are destroyed.
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return found;
}
}
