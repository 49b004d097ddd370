#include "Runtime/Core/Foundation/Strings/Format.h"
#include <algorithm>
#include <cstdio>

std::string VFormat(const char* format, va_list args)
{
    // One fixed buffer: a longer result is cut to what it holds.
    constexpr size_t kFormatBufferSize = 10240;
    char buffer[kFormatBufferSize];
    const int length = vsnprintf(buffer, sizeof(buffer), format, args);
    if (length <= 0)
        return std::string();
    return std::string(buffer, std::min(static_cast<size_t>(length), kFormatBufferSize - 1));
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VFormat(format, args);
    va_end(args);
    return text;
}
