#pragma once
#include <cstring>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Byte-string helpers shared by the whole engine. C strings are NUL-terminated; results are
// std::string, inputs std::string_view so that LabelledString text passes without a copy.
// None of them keeps state, so any thread may call them.

// True when `string` starts with every byte of `prefix`; an empty prefix always matches.
bool BeginsWith(const char* string, const char* prefix);

// Byte-wise comparison as unsigned characters: negative, 0 or positive.
int StringCompare(const char* a, const char* b);
// The same with 'A'-'Z' folded to 'a'-'z' (ASCII only: command-line options, file extensions).
int StringCompareIgnoreCase(const char* a, const char* b);

// The C library's decimal conversion: leading blanks and a sign allowed, 0 when there is no digit.
long StringToInt(const char* string);
std::string IntToString(int value);

// Sign, digits and an optional fraction; no exponent. `consumed`, when given, receives the number
// of characters read (sign and '.' included). The input is trusted: any character in the digit
// positions contributes its code minus '0'.
float StringToFloat(const char* string, int* consumed = nullptr);

// Bounded formatting into the caller's buffer (vsnprintf): the would-be length is returned.
int FormatToBuffer(char* buffer, size_t size, const char* format, va_list args);

std::string ConcatStrings(const char* a, const char* b);
std::string ConcatStrings(std::string_view a, const char* b);
// a, the separator only when both parts are non-empty, then b.
std::string JoinWithSeparator(std::string_view a, const char* separator, std::string_view b);

// The part between the first and the last character not in `characters`; empty when every
// character is in the set; the whole string when the set is empty.
std::string Trim(std::string_view string, const char* characters);

// Appends the non-empty pieces between separators to `parts` (which is not cleared). With
// maximumParts 1 the string is not split; with 2 the search stops after the first piece and the
// rest becomes one piece; 0 or less never stops the search.
void Split(std::string_view string, char separator, std::vector<std::string>& parts, int maximumParts = 0);

// 2 * count lower-case hex digits, high nibble first.
std::string BytesToHexString(const void* bytes, size_t count);
// count bytes from 2 * count hex digits, high nibble first; upper and lower case; no validation.
void HexStringToBytes(const char* text, size_t count, void* bytes);

// Orders C strings by their characters, for maps and sets keyed by string constants.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
