#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Core/Foundation/Utilities/FNVHash.h"

namespace
{
uint32_t CRC32Of(const std::string& text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text.data(), text.size()));
}
}

TEST(CRC32, KnownValues)
{
    struct Row
    {
        const char* text;
        uint32_t expected;
    };
    const Row rows[] = {
        {"", 0x00000000u},
        {"123456789", 0xCBF43926u},
        {"a", 0xE8B7BE43u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, CRC32Of(row.text)) << row.text;
}

TEST(CRC32, UpdatingInPiecesEqualsOnePass)
{
    const std::string text = "123456789";
    uint32_t crc = CRC32Begin();
    crc = CRC32Update(crc, text.data(), 4);
    crc = CRC32Update(crc, text.data() + 4, 0);
    crc = CRC32Update(crc, text.data() + 4, 5);
    EXPECT_EQ(0xCBF43926u, CRC32End(crc));
}

TEST(FNVHash, KnownValues)
{
    struct Row
    {
        const char* text;
        uint32_t expected;
    };
    const Row rows[] = {
        {"", 0x5902879eu}, // the offset basis through the final mixing
        {"a", 0xd94aa0cfu},
        {"Horizontal", 0xf9ffccc3u},
        // Bytes above 0x7F enter sign-extended: 0x80 as 0xFFFFFF80 (unsigned it would give 0x0ed34376).
        {"\x80", 0x807f09f7u},
        {"\xc3\xa9", 0x4aca278eu},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, ComputeFNVHash(row.text)) << row.text;
}
