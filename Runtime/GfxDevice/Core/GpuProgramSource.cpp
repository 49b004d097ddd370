/*
 * Splits shader source into the bodies of one keyword's #ifdef blocks and the text around them. A
 * single forward pass finds an opening, walks nested conditionals to its #endif, then adds the
 * body to the result and the gap before it to rest.
 */
#include <string>
#include "Runtime/GfxDevice/Core/GpuProgram.h"

namespace
{
bool IsIfdefTerminator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// substr throws when from is past the end, as when the source ends exactly at an #endif with no
// line break to skip.
std::string SubstringFrom(const std::string& text, size_t from, size_t count = std::string::npos)
{
    return from < text.size() ? text.substr(from, count) : std::string();
}
}

std::string ExtractIfdefBlocks(const std::string& keyword, const std::string& source, std::string* rest)
{
    static const std::string kEndif = "#endif";
    const std::string opening = "#ifdef " + keyword;
    std::string result;
    if (rest != nullptr)
        rest->clear();

    bool foundBlock = false;
    size_t previousEndif = 0;
    size_t position = 0;
    for (;;)
    {
        const size_t start = source.find(opening, position);
        if (start == std::string::npos)
            break;
        const size_t body = start + opening.size();
        // A match followed by anything but white space belongs to a longer name.
        if (body >= source.size() || !IsIfdefTerminator(source[body]))
        {
            position = body;
            continue;
        }
        size_t endif = std::string::npos;
        int depth = 1;
        for (size_t cursor = body;;)
        {
            const size_t nextIf = source.find("#if", cursor);
            const size_t nextEndif = source.find(kEndif, cursor);
            if (nextEndif == std::string::npos)
                break;
            // "#if" also matches #ifdef and #ifndef, so a nested conditional adds a level that its
            // own #endif takes off.
            if (nextIf != std::string::npos && nextIf < nextEndif)
            {
                ++depth;
                cursor = nextIf + 3;
                continue;
            }
            if (--depth == 0)
            {
                endif = nextEndif;
                break;
            }
            cursor = nextEndif + kEndif.size();
        }
        if (endif == std::string::npos)
            break;

        result += source.substr(body, endif - body);
        if (rest != nullptr)
        {
            // The character after each #endif (as a rule its line break) is dropped from the rest.
            const size_t restStart = foundBlock ? previousEndif + kEndif.size() + 1 : 0;
            // An opening directly after an #endif puts restStart one past start, and the unsigned
            // length would wrap.
            if (restStart < start)
                *rest += source.substr(restStart, start - restStart);
        }
        foundBlock = true;
        previousEndif = endif;
        position = endif + 1;
    }

    if (rest != nullptr)
    {
        // A taken body holds at least the white space after the keyword, so an empty result means
        // no block was found.
        if (result.empty())
            *rest = source;
        if (foundBlock)
            *rest += SubstringFrom(source, previousEndif + kEndif.size() + 1);
    }
    return result;
}
