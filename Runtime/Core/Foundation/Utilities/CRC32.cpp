#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include <array>

namespace
{
constexpr std::array<uint32_t, 256> MakeCRC32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < 256; ++byte)
    {
        uint32_t value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[byte] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCRC32Table = MakeCRC32Table();
}

uint32_t CRC32Update(uint32_t crc, const void* bytes, size_t length)
{
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    for (size_t index = 0; index < length; ++index)
        crc = kCRC32Table[(crc ^ data[index]) & 0xFFu] ^ (crc >> 8);
    return crc;
}
