#include "Runtime/TextRendering/OSFontService.h"

namespace TextRenderingPrivate
{
namespace
{
OSFontService g_OSFontService;
}

void SetOSFontService(const OSFontService& service) { g_OSFontService = service; }
const OSFontService& GetOSFontService() { return g_OSFontService; }

OSFontRecord FindOSFont(const std::string& family, bool bold, bool italic)
{
    return g_OSFontService.findFont != nullptr ? g_OSFontService.findFont(family, bold, italic) : OSFontRecord();
}

std::vector<OSFontRecord> EnumerateOSFonts()
{
    return g_OSFontService.enumerateFonts != nullptr ? g_OSFontService.enumerateFonts() : std::vector<OSFontRecord>();
}

std::vector<std::string> GetPlatformFallbackFontNames()
{
    return g_OSFontService.fallbackFontNames != nullptr ? g_OSFontService.fallbackFontNames() : std::vector<std::string>();
}
}
