/*
 * Lower-casing and equality for LabelledString, independent of the locale; StringsDiffer negates
 * StringsEqual, so the two cannot disagree.
 */
#include "Runtime/Core/Foundation/Names/NameStringOperations.h"
#include <cstring>

LabelledString ToLower(const LabelledString& text)
{
    LabelledString lowered(text);
    for (char& c : lowered)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    }
    return lowered;
}

bool StringsEqual(const LabelledString& a, const LabelledString& b)
{
    // Checked first, so that one length bounds the comparison for both strings.
    if (a.size() != b.size())
        return false;
    return std::strncmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool StringsDiffer(const LabelledString& a, const LabelledString& b)
{
    return !StringsEqual(a, b);
}
