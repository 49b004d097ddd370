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
class IOSFontService
{
public:
    // The installed font of the family, bold and italic preferred; an empty path when none.
    virtual OSFontRecord FindFont(const std::string& family, bool bold, bool italic) = 0;
    virtual std::vector<OSFontRecord> EnumerateFonts() = 0;
    // The platform's own fallback family names, in order.
    virtual std::vector<std::string> FallbackFontNames() = 0;

protected:
    ~IOSFontService() = default;
};

IOSFontService* GetIOSFontService();
void SetIOSFontService(IOSFontService* service);

// A font service made of three plain functions, for providers that have nothing more.
class OSFontFunctions final : public IOSFontService
{
public:
    using FindFunction = OSFontRecord (*)(const std::string& family, bool bold, bool italic);
    using EnumerateFunction = std::vector<OSFontRecord> (*)();
    using FallbackFunction = std::vector<std::string> (*)();
    constexpr OSFontFunctions(FindFunction find, EnumerateFunction enumerate, FallbackFunction fallbacks)
        : m_Find(find), m_Enumerate(enumerate), m_Fallbacks(fallbacks)
    {
    }
    OSFontRecord FindFont(const std::string& family, bool bold, bool italic) override { return m_Find(family, bold, italic); }
    std::vector<OSFontRecord> EnumerateFonts() override { return m_Enumerate(); }
    std::vector<std::string> FallbackFontNames() override { return m_Fallbacks(); }

private:
    FindFunction m_Find;
    EnumerateFunction m_Enumerate;
    FallbackFunction m_Fallbacks;
};

OSFontRecord FindOSFont(const std::string& family, bool bold, bool italic);
std::vector<OSFontRecord> EnumerateOSFonts();
std::vector<std::string> GetPlatformFallbackFontNames();
}
