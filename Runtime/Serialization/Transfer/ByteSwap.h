#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

// Reverses the bytes of a value of 2, 4 or 8 bytes (8-byte values: each 32-bit half reversed and
// the halves exchanged, which is the same as reversing all eight). 1-byte values stay as they are.
template<class T>
inline T SwapBytes(T value)
{
    static_assert(std::is_trivially_copyable_v<T>, "only plain values are byte-swapped");
    if constexpr (sizeof(T) == 1)
    {
        return value;
    }
    else if constexpr (sizeof(T) == 2)
    {
        uint16_t bits;
        std::memcpy(&bits, &value, 2);
        bits = __builtin_bswap16(bits);
        std::memcpy(&value, &bits, 2);
        return value;
    }
    else if constexpr (sizeof(T) == 4)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        bits = __builtin_bswap32(bits);
        std::memcpy(&value, &bits, 4);
        return value;
    }
    else
    {
        static_assert(sizeof(T) == 8, "values are 1, 2, 4 or 8 bytes wide");
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        bits = __builtin_bswap64(bits);
        std::memcpy(&value, &bits, 8);
        return value;
    }
}
