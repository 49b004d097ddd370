/*
 * Pins the zero default, the text form and the way appended values chain into one hash.
 */
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Core/Foundation/Hashes/SpookyHash.h"
#include <gtest/gtest.h>

TEST(Hash128, ConstructedValueIsZero)
{
    Hash128 hash;
    EXPECT_EQ(hash.u64[0], 0u);
    EXPECT_EQ(hash.u64[1], 0u);
    EXPECT_FALSE(hash.IsValid());
    EXPECT_EQ(Hash128ToString(hash), "00000000000000000000000000000000");
}

TEST(Hash128, TextIsLowerCaseHexInByteOrder)
{
    Hash128 hash;
    // Multiplying by 17 repeats a digit in both nibbles, 5 giving 0x55, so each pair of output
    // digits names its byte index.
    for (int i = 0; i < 16; ++i)
        hash.bytes[i] = static_cast<uint8_t>(i * 17);
    EXPECT_EQ(Hash128ToString(hash), "00112233445566778899aabbccddeeff");
    // Byte order, not word order: on little-endian the low byte of word 0 comes first.
    Hash128 word(0x00000000000000abULL, 0xcd00000000000000ULL);
    EXPECT_EQ(Hash128ToString(word), "ab0000000000000000000000000000cd");
}

TEST(Hash128, AppendFoldsWithRunningValueAsSeed)
{
    const int first = 42;
    const float second = 1.5f;
    Hash128 running;
    running.AppendValue(first);
    running.AppendValue(second);

    // Rebuilds the chain by hand: the words left by the first call seed the second.
    uint64_t word0 = 0, word1 = 0;
    SpookyHash::Hash128(&first, sizeof(first), &word0, &word1);
    SpookyHash::Hash128(&second, sizeof(second), &word0, &word1);
    EXPECT_EQ(running, Hash128(word0, word1));

    // Order matters, since the second value is hashed under the first one's result.
    Hash128 swapped;
    swapped.AppendValue(second);
    swapped.AppendValue(first);
    EXPECT_NE(running, swapped);
}
