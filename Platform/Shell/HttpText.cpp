/*
 * Compares and trims header text byte by byte with its own ASCII rules, so the process's locale
 * has no influence and bytes outside A to Z are compared as they are.
 */
#include "Platform/Shell/HttpText.h"

namespace plat
{
namespace
{
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool IsBlankOrLineEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

std::string TrimHeaderValue(std::string_view value)
{
    size_t begin = 0;
    size_t end = value.size();
    while (begin < end && IsBlankOrLineEnd(value[begin]))
        ++begin;
    // Stopping at begin makes a value of blanks alone come out empty; " 42\r\n" gives "42".
    while (end > begin && IsBlankOrLineEnd(value[end - 1]))
        --end;
    return std::string(value.substr(begin, end - begin));
}
}
