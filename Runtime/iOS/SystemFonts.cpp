/*
 * Turns the platform layer's installed-font records into the engine's SystemFontInfo, for one
 * matched family or for the whole list.
 */
#include "Runtime/iOS/SystemFonts.h"
#include "Platform/Shell/SystemFonts.h"

namespace
{
// Font paths travel in a 256-byte buffer; a longer one cannot be passed and counts as none.
constexpr size_t kFontPathCapacity = 256;

SystemFontInfo DescribeInstalledSystemFont(const plat::InstalledFont& font)
{
    SystemFontInfo info;
    info.name = font.postScriptName;
    info.family = font.family;
    info.style = font.style;
    // One byte is left for the terminator: a 255-byte path is kept, a 256-byte one becomes empty
    // while the other fields stay filled.
    info.path = font.path.size() < kFontPathCapacity ? font.path : std::string();
    info.bold = font.bold;
    info.italic = font.italic;
    return info;
}
}

SystemFontInfo GetSystemFontByName(const std::string& family, bool bold, bool italic)
{
    plat::InstalledFont font;
    // No match returns a default record with empty strings and both flags false.
    if (!plat::MatchInstalledFont(family, bold, italic, font))
        return SystemFontInfo();
    return DescribeInstalledSystemFont(font);
}

std::vector<SystemFontInfo> GetAllSystemFonts()
{
    std::vector<SystemFontInfo> fonts;
    for (const plat::InstalledFont& font : plat::ListInstalledFonts())
        fonts.push_back(DescribeInstalledSystemFont(font));
    return fonts;
}
