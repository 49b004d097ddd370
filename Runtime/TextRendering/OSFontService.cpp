/*
 * Passes font queries on to the platform service installed at the time of the call. With none
 * installed they give an empty record or an empty list, so callers see "no font found" and need no
 * check of their own.
 */
#include "Runtime/TextRendering/OSFontService.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

namespace TextRenderingPrivate
{
ORLEN_DEFINE_INTERFACE_SLOT(IOSFontService)

OSFontRecord FindOSFont(const std::string& family, bool bold, bool italic)
{
    IOSFontService* service = GetIOSFontService();
    return service != nullptr ? service->FindFont(family, bold, italic) : OSFontRecord();
}

std::vector<OSFontRecord> EnumerateOSFonts()
{
    IOSFontService* service = GetIOSFontService();
    return service != nullptr ? service->EnumerateFonts() : std::vector<OSFontRecord>();
}

std::vector<std::string> GetPlatformFallbackFontNames()
{
    IOSFontService* service = GetIOSFontService();
    return service != nullptr ? service->FallbackFontNames() : std::vector<std::string>();
}
}
