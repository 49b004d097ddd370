#pragma once
#include <string>
#include <vector>

// One installed font as the engine's font code sees it.
struct SystemFontInfo
{
    std::string name;   // PostScript name
    std::string family;
    std::string style;
    std::string path;   // the font file, at most 255 bytes; empty when the font has none
    bool bold = false;
    bool italic = false;
};

// The best installed font of the family, bold and italic preferred, not required; an empty record
// when no installed font has the family.
SystemFontInfo GetSystemFontByName(const std::string& family, bool bold, bool italic);
std::vector<SystemFontInfo> GetAllSystemFonts();
