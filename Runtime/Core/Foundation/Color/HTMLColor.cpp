/*
 * Turns a colour string into four bytes: text starting with '#' is read as hex digits, other text
 * is looked up whole in a table of names. The output is first set to opaque white, which supplies
 * the alpha for hex forms without one and is what remains when parsing fails.
 */
#include "Runtime/Core/Foundation/Color/HTMLColor.h"

#include <cstddef>
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"

namespace
{
struct NamedColor
{
    const char* name;
    ColorRGBA32 color;
};

// Searched in this order; the first match wins (cyan and aqua, fuchsia and magenta are aliases).
constexpr NamedColor kNamedColors[] = {
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},      {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},        {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},  {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},    {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},       {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},      {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
};

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

char LowerASCII(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Lowers text alone, so name must already be lower case. Testing for name's terminator first keeps
// a longer text from reading past it; the last test rejects mere prefixes, such as "re" against
// "red".
bool EqualsIgnoringASCIICase(std::string_view text, const char* name)
{
    size_t i = 0;
    for (; i < text.size(); ++i)
    {
        if (name[i] == '\0' || LowerASCII(text[i]) != name[i])
            return false;
    }
    return name[i] == '\0';
}

bool ParseHexColor(std::string_view text, ColorRGBA32& color)
{
    if (text.size() > 9)
        return false;
    for (size_t i = 1; i < text.size(); ++i)
    {
        if (!IsHexDigit(text[i]))
            return false;
    }

    // Short forms double every digit ("#F08" reads as "#FF0088").
    char digits[8];
    size_t digitCount = 0;
    switch (text.size())
    {
        // Sizes count the '#': 4 and 5 are three or four digits, which doubling brings to at most
        // the eight that the buffer holds.
        case 4:
        case 5:
            for (size_t i = 1; i < text.size(); ++i)
            {
                digits[digitCount++] = text[i];
                digits[digitCount++] = text[i];
            }
            break;
        case 7:
        case 9:
            for (size_t i = 1; i < text.size(); ++i)
                digits[digitCount++] = text[i];
            break;
        default:
            return false;
    }

    // Seeded from color because six digits replace just the first three bytes: "#F08" gives 255,
    // 0, 136 and keeps alpha 255.
    uint8_t bytes[4] = {color.r, color.g, color.b, color.a};
    HexStringToBytes(digits, digitCount / 2, bytes);
    color = ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}
} // namespace

bool ParseHTMLColor(std::string_view text, ColorRGBA32& color)
{
    color = ColorRGBA32(255, 255, 255, 255);
    // The emptiness test guards text[0]; empty text falls through to the names and matches none.
    if (!text.empty() && text[0] == '#')
        return ParseHexColor(text, color);

    for (const NamedColor& named : kNamedColors)
    {
        if (EqualsIgnoringASCIICase(text, named.name))
        {
            color = named.color;
            return true;
        }
    }
    return false;
}
