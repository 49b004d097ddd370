#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include <algorithm>
#include <string>

namespace
{
constexpr int kDefaultLongTextLineLength = 1023;

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }
}

// Console writers cut or choke on very long single writes (compiler logs of the graphics device),
// so the text goes out one line, or one piece of a line, at a time.
void PrintLongText(const char* text, int maximumLineLength)
{
    if (text == nullptr)
        return;
    // Any non-positive length would never advance: treat it like -1.
    const size_t pieceLength = static_cast<size_t>(maximumLineLength > 0 ? maximumLineLength : kDefaultLongTextLineLength);

    std::string piece;
    const char* cursor = text;
    while (IsLineBreak(*cursor))
        ++cursor;
    while (*cursor != '\0')
    {
        const char* lineEnd = cursor;
        while (*lineEnd != '\0' && !IsLineBreak(*lineEnd))
            ++lineEnd;
        while (cursor < lineEnd)
        {
            const size_t length = std::min(pieceLength, static_cast<size_t>(lineEnd - cursor));
            piece.assign(cursor, length);
            PrintfConsole("%s\n", piece.c_str());
            cursor += length;
        }
        while (IsLineBreak(*cursor))
            ++cursor;
    }
}
