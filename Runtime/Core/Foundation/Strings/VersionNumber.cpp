#include "Runtime/Core/Foundation/Strings/VersionNumber.h"

namespace
{
uint32_t ReleaseTypeCode(char letter)
{
    switch (letter)
    {
    case 'd': case 'D': return 2;
    case 'a': case 'A': return 4;
    case 'b': case 'B': return 6;
    case 'f': case 'F': case 'r': case 'R': return 8;
    case 'p': case 'P': return 10;
    default: return 0;
    }
}

// The decimal digit at `place` (1, 10, 100) of a value read from trusted text.
uint32_t DecimalDigit(int value, int place)
{
    int digit = (value / place) % 10;
    return static_cast<uint32_t>(digit) & 0xF;
}
}

uint32_t VersionStringToNumber(const char* version)
{
    if (version == nullptr || version[0] == '\0')
        return 0;

    const char* p = version;
    int major = *p++ - '0';
    // Only '0'-'8' count as a second major digit: the engine's own majors have one digit.
    if (*p >= '0' && *p <= '8')
        major = major * 10 + (*p++ - '0');

    int minor = 0;
    int fix = 0;
    char releaseType = 'r';
    int build = 0;

    auto parse = [&]() {
        if (*p == '.')
        {
            ++p;
            if (*p == '\0')
                return;
            minor = *p++ - '0';
        }
        if (*p == '.')
        {
            ++p;
            if (*p == '\0')
                return;
            fix = *p++ - '0';
        }
        if (*p == '\0')
            return;
        releaseType = *p++;
        for (int digits = 0; digits < 3 && *p != '\0'; ++digits)
            build = build * 10 + (*p++ - '0');
    };
    parse();

    return DecimalDigit(major, 10) << 28 | DecimalDigit(major, 1) << 24 | DecimalDigit(minor, 1) << 20 |
           DecimalDigit(fix, 1) << 16 | ReleaseTypeCode(releaseType) << 12 | DecimalDigit(build, 100) << 8 |
           DecimalDigit(build, 10) << 4 | DecimalDigit(build, 1);
}
