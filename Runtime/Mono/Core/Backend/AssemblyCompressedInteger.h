#pragma once
#include <cstddef>
#include <cstdint>

// A compressed unsigned integer of the assembly format (ECMA-335 II.23.2), as blob lengths, user
// strings and signatures store them: one byte 0xxxxxxx, two 10xxxxxx ..., four 110xxxxx .... Reads
// at most `available` bytes from `at`; false for a value cut short or a first byte 111xxxxx.
inline bool DecodeCompressedUnsigned(const uint8_t* at, size_t available, uint32_t& value, size_t& length)
{
    if (available == 0)
        return false;
    const uint8_t first = at[0];
    if ((first & 0x80) == 0)
        length = 1;
    else if ((first & 0xC0) == 0x80)
        length = 2;
    else if ((first & 0xE0) == 0xC0)
        length = 4;
    else
        return false;
    if (length > available)
        return false;
    value = first & (length == 1 ? 0x7F : length == 2 ? 0x3F : 0x1F);
    for (size_t i = 1; i < length; ++i)
        value = value << 8 | at[i];
    return true;
}
