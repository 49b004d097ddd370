#pragma once
#include <string>
#include <string_view>

// Stream and resource paths compare after folding 'A'-'Z' to 'a'-'z' only: other bytes (UTF-8
// included) stay as they are, so the same path always folds the same way on every device.
inline std::string ToLowerASCII(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}
