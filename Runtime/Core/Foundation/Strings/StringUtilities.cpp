#include "Runtime/Core/Foundation/Strings/StringUtilities.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool BeginsWith(const char* string, const char* prefix)
{
    for (; *prefix != '\0'; ++prefix, ++string)
    {
        if (*string != *prefix)
            return false;
    }
    return true;
}

int StringCompare(const char* a, const char* b)
{
    const unsigned char* left = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* right = reinterpret_cast<const unsigned char*>(b);
    while (*left != 0 && *left == *right)
    {
        ++left;
        ++right;
    }
    return static_cast<int>(*left) - static_cast<int>(*right);
}

namespace
{
inline unsigned char ToLowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c; }
}

int StringCompareIgnoreCase(const char* a, const char* b)
{
    const unsigned char* left = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* right = reinterpret_cast<const unsigned char*>(b);
    while (*left != 0 && ToLowerAscii(*left) == ToLowerAscii(*right))
    {
        ++left;
        ++right;
    }
    return static_cast<int>(ToLowerAscii(*left)) - static_cast<int>(ToLowerAscii(*right));
}

long StringToInt(const char* string) { return std::strtol(string, nullptr, 10); }

std::string IntToString(int value) { return Format("%i", value); }

float StringToFloat(const char* string, int* consumed)
{
    const char* p = string;
    bool negative = false;
    if (*p == '+' || *p == '-')
    {
        negative = *p == '-';
        ++p;
    }
    double value = 0.0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10.0 + (*p - '0');
        ++p;
    }
    if (*p == '.')
    {
        ++p;
        double weight = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            value += (*p - '0') * weight;
            weight *= 0.1;
            ++p;
        }
    }
    if (consumed != nullptr)
        *consumed = static_cast<int>(p - string);
    return static_cast<float>(negative ? -value : value);
}

int FormatToBuffer(char* buffer, size_t size, const char* format, va_list args)
{
    return std::vsnprintf(buffer, size, format, args);
}

std::string ConcatStrings(const char* a, const char* b)
{
    std::string result(a);
    result += b;
    return result;
}

std::string ConcatStrings(std::string_view a, const char* b)
{
    std::string result(a);
    result += b;
    return result;
}

std::string JoinWithSeparator(std::string_view a, const char* separator, std::string_view b)
{
    std::string result(a);
    if (!a.empty() && !b.empty())
        result += separator;
    result += b;
    return result;
}

std::string Trim(std::string_view string, const char* characters)
{
    if (*characters == '\0')
        return std::string(string);
    const size_t first = string.find_first_not_of(characters);
    if (first == std::string_view::npos)
        return std::string();
    const size_t last = string.find_last_not_of(characters);
    return std::string(string.substr(first, last - first + 1));
}

void Split(std::string_view string, char separator, std::vector<std::string>& parts, int maximumParts)
{
    size_t position = 0;
    if (maximumParts != 1)
    {
        for (;;)
        {
            const size_t found = string.find(separator, position);
            if (found == std::string_view::npos)
                break;
            if (found > position)
            {
                parts.emplace_back(string.substr(position, found - position));
                if (maximumParts == 2)
                {
                    position = found + 1;
                    break;
                }
                --maximumParts;
            }
            position = found + 1;
        }
    }
    if (position < string.size())
        parts.emplace_back(string.substr(position));
}

std::string BytesToHexString(const void* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* source = static_cast<const uint8_t*>(bytes);
    std::string text(2 * count, '0');
    for (size_t i = 0; i < count; ++i)
    {
        text[2 * i] = kDigits[source[i] >> 4];
        text[2 * i + 1] = kDigits[source[i] & 0xF];
    }
    return text;
}

namespace
{
inline int HexDigitValue(char c)
{
    if (c < ':')
        return c - '0';
    if (c <= 'Z')
        return c - 55;
    return c - 87;
}
}

void HexStringToBytes(const char* text, size_t count, void* bytes)
{
    uint8_t* destination = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        destination[i] = static_cast<uint8_t>((HexDigitValue(text[2 * i]) << 4) + HexDigitValue(text[2 * i + 1]));
}
