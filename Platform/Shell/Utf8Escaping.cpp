/*
 * Copies text and turns each byte outside well-formed UTF-8 into a four-character escape.
 * EscapeIllFormedUtf8 asks WellFormedLength at each position: a whole sequence is copied at once,
 * while 0 escapes one byte and resumes at the next, so valid text after a bad byte survives.
 */
#include "Platform/Shell/Utf8Escaping.h"

namespace plat
{
namespace
{
// The length of the well-formed sequence that starts at text[at], or 0 when none does.
size_t WellFormedLength(std::string_view text, size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the bounds of the second byte
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms; they end in the
    // final else, as stray continuation bytes do.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below
        else if (lead == 0xED)
            high = 0x9F; // surrogates above
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // past U+10FFFF above
    }
    else
        return 0;
    // The caller keeps at below the size, so the subtraction cannot wrap.
    if (text.size() - at < length)
        return 0;
    for (size_t i = 1; i < length; ++i)
    {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}
} // namespace

std::string EscapeIllFormedUtf8(std::string_view text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t at = 0; at < text.size();)
    {
        if (const size_t length = WellFormedLength(text, at))
        {
            escaped.append(text.substr(at, length));
            at += length;
            continue;
        }
        // The bytes E2 82 41 fail as a three-byte sequence at 41, so E2 and then 82 are escaped
        // singly and 41 is kept as "A".
        const unsigned char byte = static_cast<unsigned char>(text[at++]);
        escaped += "\\x";
        escaped += kHex[byte >> 4];
        escaped += kHex[byte & 0xF];
    }
    return escaped;
}
}
