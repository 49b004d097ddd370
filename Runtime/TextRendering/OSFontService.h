#pragma once
#include <string>
#include <vector>

namespace TextRenderingPrivate
{
// One installed font as the platform's font service describes it.
struct OSFontRecord
{
    std::string fontName;
    std::string familyName;
    std::string styleName;
    std::string path; // at most 255 bytes; empty when the font has no file
    bool bold = false;
    bool italic = false;
};

// The platform's font service, which lies above the text code: the app shell's system fonts,
// installed by the player's composition. Without it no installed font is found.
struct OSFontService
{
    // The installed font of the family, bold and italic preferred; an empty path when none.
    OSFontRecord (*findFont)(const std::string& family, bool bold, bool italic) = nullptr;
    std::vector<OSFontRecord> (*enumerateFonts)() = nullptr;
    // The platform's own fallback family names, in order.
    std::vector<std::string> (*fallbackFontNames)() = nullptr;
};

void SetOSFontService(const OSFontService& service);
const OSFontService& GetOSFontService();

OSFontRecord FindOSFont(const std::string& family, bool bold, bool italic);
std::vector<OSFontRecord> EnumerateOSFonts();
std::vector<std::string> GetPlatformFallbackFontNames();
}
