#pragma once
#include <cstdint>
#include <cstring>

// Message words as the hashes read them. Through memcpy, since a message is a byte buffer with no
// alignment promise; the words are little-endian by definition, which on the engine's targets is
// the native order.
inline uint64_t LoadLittleEndian64(const uint8_t* p)
{
    uint64_t value;
    std::memcpy(&value, p, 8);
    return value;
}

inline uint32_t LoadLittleEndian32(const uint8_t* p)
{
    uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
}
