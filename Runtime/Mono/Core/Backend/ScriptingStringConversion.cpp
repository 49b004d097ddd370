/*
 * Converts managed UTF-16 text to UTF-8 in two passes: the first rejects text with unpaired
 * surrogates, the second converts into a worst-case buffer and copies out the bytes written. Null,
 * empty, malformed and unconvertible input all give an empty string, so callers cannot tell these
 * cases apart by the result.
 */
#include "Runtime/Mono/Core/Backend/ScriptingStringConversion.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/UTF16Conversion.h"

namespace
{
bool IsHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Short strings, the usual case for names and messages, convert without a heap buffer.
constexpr int kStackBufferUnits = 128;
// An upper bound: one unit needs at most 3 bytes, and a surrogate pair 4 for its two units. 128
// units therefore fit the 512-byte stack buffer, and 129 go to the heap.
constexpr int kBytesPerUnit = 4;
}

bool IsWellFormedUTF16(const uint16_t* units, int unitCount)
{
    for (int i = 0; i < unitCount; ++i)
    {
        if (IsHighSurrogate(units[i]))
        {
            if (i + 1 >= unitCount || !IsLowSurrogate(units[i + 1]))
                return false;
            // Skips the low half just checked, which would otherwise be rejected as unpaired on
            // the next turn.
            ++i;
        }
        else if (IsLowSurrogate(units[i]))
        {
            return false;
        }
    }
    return true;
}

std::string ConvertScriptingUTF16ToUtf8(const uint16_t* units, int unitCount)
{
    if (units == nullptr || unitCount <= 0 || !IsWellFormedUTF16(units, unitCount))
        return std::string();

    char stackBuffer[kStackBufferUnits * kBytesPerUnit];
    const size_t capacity = static_cast<size_t>(unitCount) * kBytesPerUnit;
    char* buffer = unitCount <= kStackBufferUnits ? stackBuffer : static_cast<char*>(ORLEN_MALLOC(kMemString, capacity));

    int byteCount = 0;
    std::string result;
    if (ConvertUTF16ToUTF8(units, unitCount, buffer, buffer + capacity, &byteCount))
        result.assign(buffer, static_cast<size_t>(byteCount));

    if (buffer != stackBuffer)
        ORLEN_FREE(kMemString, buffer);
    return result;
}
