#include "Runtime/Core/Foundation/Utilities/GUID.h"
#include "Platform/Shell/Uuid.h"

void GenerateGUID(uint8_t out[16])
{
    plat::GenerateUuid(out);
}

std::string GUIDToString(const uint32_t words[4])
{
    static const char kHexDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int word = 0; word < 4; ++word)
    {
        uint32_t value = words[word];
        for (int digit = 0; digit < 8; ++digit)
        {
            text[static_cast<size_t>(word * 8 + digit)] = kHexDigits[value & 0xFu];
            value >>= 4;
        }
    }
    return text;
}
