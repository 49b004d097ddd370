/*
 * Checks the CRC-32 and FNV hash functions against fixed expected values, and the CRC also against
 * a slow bitwise version kept here as the reference. A CRC check runs Begin, Update and End in
 * that order: the running value passes from one Update to the next, and End turns it into the
 * finished checksum. Longer inputs come from a fixed-seed generator, so a failure repeats with the
 * same bytes on the next run.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Utilities/CRC32.h"
#include "Runtime/Core/Foundation/Utilities/FNVHash.h"

namespace
{
uint32_t CRC32Of(const std::string& text)
{
    return CRC32End(CRC32Update(CRC32Begin(), text.data(), text.size()));
}

// One bit per step straight from the polynomial: the definition the fast paths must match.
uint32_t CRC32BitByBit(const uint8_t* data, size_t length)
{
    // Starting from all ones and inverting at the end gives 0 for no bytes, the value KnownValues
    // expects for the empty text.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t index = 0; index < length; ++index)
    {
        // The byte enters the low eight bits because this form shifts right and consumes the
        // lowest bit first.
        crc ^= data[index];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

std::vector<uint8_t> PseudoRandomBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t state = 0x9E3779B9u;
    for (uint8_t& byte : bytes)
    {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat quickly: the
        // lowest one merely alternates.
        byte = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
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
    // The empty piece between the 4 and the 5 bytes must leave the running value unchanged.
    crc = CRC32Update(crc, text.data() + 4, 0);
    crc = CRC32Update(crc, text.data() + 4, 5);
    EXPECT_EQ(0xCBF43926u, CRC32End(crc));
}

// Every length around the 8-, 16- and 64-byte steps of the wide paths, at every misalignment.
TEST(CRC32, EveryLengthAndOffsetMatchesTheBitwiseDefinition)
{
    // 70000 bytes are just enough for the longest case below, offset 1 plus length 69999.
    const std::vector<uint8_t> bytes = PseudoRandomBytes(70000);
    for (size_t offset = 0; offset < 16; ++offset)
        for (size_t length = 0; length <= 300; ++length)
            ASSERT_EQ(CRC32BitByBit(bytes.data() + offset, length),
                      CRC32End(CRC32Update(CRC32Begin(), bytes.data() + offset, length)))
                << "offset " << offset << ", length " << length;
    for (size_t length : {size_t(4095), size_t(65536), size_t(65536 + 7), size_t(69999)})
        EXPECT_EQ(CRC32BitByBit(bytes.data() + 1, length), CRC32End(CRC32Update(CRC32Begin(), bytes.data() + 1, length)))
            << "length " << length;
}

TEST(CRC32, LongBufferInUnevenPiecesEqualsOnePass)
{
    const std::vector<uint8_t> bytes = PseudoRandomBytes(5000);
    uint32_t crc = CRC32Begin();
    size_t at = 0;
    for (size_t piece : {size_t(3), size_t(64), size_t(1000), size_t(17), size_t(129)})
    {
        crc = CRC32Update(crc, bytes.data() + at, piece);
        at += piece;
    }
    // The pieces above add up to 1213 bytes, so this call takes the remaining 3787.
    crc = CRC32Update(crc, bytes.data() + at, bytes.size() - at);
    EXPECT_EQ(CRC32BitByBit(bytes.data(), bytes.size()), CRC32End(crc));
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
