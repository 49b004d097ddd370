#pragma once
#include <string>
#include <vector>

namespace plat
{
// One installed font as the font configuration describes it.
struct InstalledFont
{
    std::string postScriptName;
    std::string family;
    std::string style;
    std::string path; // the font file; empty when the font has none
    bool bold = false;
    bool italic = false;
};

// Every installed font, in the order the font configuration lists them (through fontconfig).
std::vector<InstalledFont> ListInstalledFonts();

// The best installed font of the family (compared without regard to case), preferring the weight
// and slant asked for; false when no installed font has that family.
bool MatchInstalledFont(const std::string& family, bool bold, bool italic, InstalledFont& font);
}
