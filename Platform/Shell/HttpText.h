#pragma once
#include <string>
#include <string_view>

// HTTP's text rules: field names compared without ASCII case, values without their surrounding
// blanks and line ends.
namespace plat
{
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
std::string TrimHeaderValue(std::string_view value);
}
