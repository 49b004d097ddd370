#pragma once
#include <cstdint>
#include <cstring>
#include <string>

// Reads a web-stream container forward: big-endian 32-bit words and zero-terminated strings.
// Every read fails, leaving the cursor where it was, rather than pass `end`.
struct ContainerCursor
{
    const uint8_t* position;
    const uint8_t* end;

    bool ReadWord(uint32_t& value)
    {
        if (end - position < 4)
            return false;
        value = (uint32_t(position[0]) << 24) | (uint32_t(position[1]) << 16) | (uint32_t(position[2]) << 8) |
                uint32_t(position[3]);
        position += 4;
        return true;
    }

    bool ReadString(std::string& text)
    {
        const void* zero = std::memchr(position, 0, size_t(end - position));
        if (zero == nullptr)
            return false;
        const uint8_t* terminator = static_cast<const uint8_t*>(zero);
        text.assign(reinterpret_cast<const char*>(position), size_t(terminator - position));
        position = terminator + 1;
        return true;
    }
};
