/*
 * Checks the hash against a table of literal results and against a separate reference
 * implementation. The table covers lengths 0 to 31 and so anchors the short path only; the block
 * path is held by the reference. Most tests give both sides the same seeds and message and compare
 * both output words, while the alignment test compares the hash with itself at shifted addresses.
 * Because the seed words are overwritten with the result, they are set again before each call.
 */
#include "Runtime/Core/Foundation/Hashes/SpookyHash.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace
{
// A second, deliberately plain SpookyHash V2: byte-wise loads, the mixing rounds written as loops
// over their rotation tables and the short tail read from a zero-padded copy. It shares no code
// with the engine's version, so a slip in either shows up as a mismatch.
uint64_t Rot(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Shifts bytes in from the top one down, so the value does not depend on the host's byte order:
// bytes 01 02 followed by zeros give 0x0201.
uint64_t ReadLittleEndian(const uint8_t* p)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

const uint64_t kSpookyConstant = 0xdeadbeefdeadbeefULL;

void ReferenceShortMix(uint64_t* h)
{
    static const int kRotations[12] = {50, 52, 30, 41, 54, 48, 38, 37, 62, 34, 5, 36};
    for (int i = 0; i < 12; ++i)
    {
        // x runs 2, 3, 0, 1 and repeats. Step 0 rotates h[2] by 50, adds h[3] to it and xors the
        // sum into h[0].
        int x = (i + 2) % 4;
        h[x] = Rot(h[x], kRotations[i]);
        h[x] += h[(x + 1) % 4];
        h[(x + 2) % 4] ^= h[x];
    }
}

void ReferenceShortEnd(uint64_t* h)
{
    static const int kRotations[11] = {15, 52, 26, 51, 28, 9, 47, 54, 32, 25, 63};
    for (int i = 0; i < 11; ++i)
    {
        // y is the word being updated and z the one before it: step 0 has y = 3 and z = 2, step 1
        // has y = 0 and z = 3. Eleven steps end on y = 1.
        int y = (i + 3) % 4;
        int z = (y + 3) % 4;
        h[y] ^= h[z];
        h[z] = Rot(h[z], kRotations[i]);
        h[y] += h[z];
    }
}

void ReferenceShort(const uint8_t* p, size_t length, uint64_t* seed1, uint64_t* seed2)
{
    uint64_t h[4] = {*seed1, *seed2, kSpookyConstant, kSpookyConstant};
    size_t position = 0;
    if (length >= 16)
    {
        for (; position + 32 <= length; position += 32)
        {
            h[2] += ReadLittleEndian(p + position);
            h[3] += ReadLittleEndian(p + position + 8);
            ReferenceShortMix(h);
            h[0] += ReadLittleEndian(p + position + 16);
            h[1] += ReadLittleEndian(p + position + 24);
        }
        if (length - position >= 16)
        {
            h[2] += ReadLittleEndian(p + position);
            h[3] += ReadLittleEndian(p + position + 8);
            ReferenceShortMix(h);
            position += 16;
        }
    }
    size_t remainder = length - position;
    h[3] += static_cast<uint64_t>(length) << 56;
    // An empty tail needs its own branch, because it adds the constant to both words where zero
    // padding would add nothing.
    if (remainder == 0)
    {
        h[2] += kSpookyConstant;
        h[3] += kSpookyConstant;
    }
    else
    {
        // At most 15 bytes are copied, so padded[15] stays zero and the length keeps the top byte
        // of h[3] to itself. Missing bytes add zero, which replaces a case per tail length.
        uint8_t padded[16] = {};
        std::memcpy(padded, p + position, remainder);
        h[2] += ReadLittleEndian(padded);
        h[3] += ReadLittleEndian(padded + 8);
    }
    ReferenceShortEnd(h);
    *seed1 = h[0];
    *seed2 = h[1];
}

void ReferenceMix(const uint64_t* data, uint64_t* s)
{
    static const int kRotations[12] = {11, 32, 43, 31, 17, 28, 39, 57, 55, 54, 22, 46};
    for (int i = 0; i < 12; ++i)
    {
        s[i] += data[i];
        // The offsets wrap modulo 12. For i = 0, s[10] is xored into s[2] and s[0] into s[11];
        // s[0] is then rotated by 11 and s[1] added to s[11].
        s[(i + 2) % 12] ^= s[(i + 10) % 12];
        s[(i + 11) % 12] ^= s[i];
        s[i] = Rot(s[i], kRotations[i]);
        s[(i + 11) % 12] += s[(i + 1) % 12];
    }
}

void ReferenceEndPartial(uint64_t* h)
{
    static const int kRotations[12] = {44, 15, 34, 21, 38, 33, 10, 13, 38, 53, 42, 54};
    for (int i = 0; i < 12; ++i)
    {
        // For i = 0 this adds h[1] to h[11], xors h[11] into h[2] and rotates h[1] by 44. The
        // rotation comes last, so the addition uses the old h[1].
        h[(i + 11) % 12] += h[(i + 1) % 12];
        h[(i + 2) % 12] ^= h[(i + 11) % 12];
        h[(i + 1) % 12] = Rot(h[(i + 1) % 12], kRotations[i]);
    }
}

void ReferenceHash128(const uint8_t* p, size_t length, uint64_t* seed1, uint64_t* seed2)
{
    // The sizes 192 and 96 are literals here, not the class's constants, so a change to those
    // constants shows up as a mismatch.
    if (length < 192)
    {
        ReferenceShort(p, length, seed1, seed2);
        return;
    }
    uint64_t s[12];
    for (int i = 0; i < 12; ++i)
        s[i] = i % 3 == 0 ? *seed1 : i % 3 == 1 ? *seed2 : kSpookyConstant;
    size_t position = 0;
    uint64_t words[12];
    for (; position + 96 <= length; position += 96)
    {
        for (int i = 0; i < 12; ++i)
            words[i] = ReadLittleEndian(p + position + 8 * i);
        ReferenceMix(words, s);
    }
    // Between 0 and 95 bytes are left, so index 95 is free for the count. When the length is a
    // multiple of 96, this block is all zeros and is still added.
    uint8_t last[96] = {};
    std::memcpy(last, p + position, length - position);
    last[95] = static_cast<uint8_t>(length - position);
    for (int i = 0; i < 12; ++i)
        s[i] += ReadLittleEndian(last + 8 * i);
    for (int round = 0; round < 3; ++round)
        ReferenceEndPartial(s);
    *seed1 = s[0];
    *seed2 = s[1];
}

// The published test message: byte i holds i + 128.
std::vector<uint8_t> PublishedTestMessage(size_t length)
{
    std::vector<uint8_t> message(length);
    // The sum wraps at 256: byte 127 is 255, byte 128 is 0, and the pattern repeats every 256
    // bytes.
    for (size_t i = 0; i < length; ++i)
        message[i] = static_cast<uint8_t>(i + 128);
    return message;
}
}

TEST(SpookyHash, MatchesPublishedV2ResultsForShortMessages)
{
    // The first 32 entries of the published V2 test table: the low 32 bits of word 1 with seed 0.
    static const uint32_t kPublished[32] = {
        0x6bf50919, 0x70de1d26, 0xa2b37298, 0x35bc5fbf, 0x8223b279, 0x5bcb315e, 0x53fe88a1, 0xf9f1a233,
        0xee193982, 0x54f86f29, 0xc8772d36, 0x9ed60886, 0x5f23d1da, 0x1ed9f474, 0xf2ef0c89, 0x83ec01f9,
        0xf274736c, 0x7e9ac0df, 0xc7aed250, 0xb1015811, 0xe23470f5, 0x48ac20c4, 0xe2ab3cd5, 0x608f8363,
        0xd0639e68, 0xc4e8e7ab, 0x863c7c5b, 0x4ea63579, 0x99ae8622, 0x170c658b, 0x149ba493, 0x027bca7c,
    };
    std::vector<uint8_t> message = PublishedTestMessage(32);
    // The table index is the message length, so entry 0 is the hash of an empty message. The cast
    // below keeps the low 32 bits of the first word, which is all the table holds.
    for (size_t length = 0; length < 32; ++length)
    {
        uint64_t hash1 = 0, hash2 = 0;
        SpookyHash::Hash128(message.data(), length, &hash1, &hash2);
        EXPECT_EQ(static_cast<uint32_t>(hash1), kPublished[length]) << "length " << length;
    }
}

TEST(SpookyHash, MatchesPlainReferenceAtBoundaryLengths)
{
    struct Seeds { uint64_t seed1, seed2; };
    const Seeds seeds[] = {{0, 0}, {1, 2}, {0x0123456789abcdefULL, 0xfedcba9876543210ULL}};
    // The lengths sit on both sides of the branches: 11 and 12 for the 4-byte tail load, 15 and 16
    // for the extra mix, 31 and 32 for the first full pass, 191 and 192 for the change of path.
    // 500 leaves a 20-byte tail after five blocks.
    const size_t lengths[] = {0, 1, 11, 12, 15, 16, 31, 32, 191, 192, 193, 500};
    std::vector<uint8_t> message = PublishedTestMessage(500);
    for (const Seeds& seed : seeds)
    {
        for (size_t length : lengths)
        {
            uint64_t expected1 = seed.seed1, expected2 = seed.seed2;
            ReferenceHash128(message.data(), length, &expected1, &expected2);
            uint64_t hash1 = seed.seed1, hash2 = seed.seed2;
            SpookyHash::Hash128(message.data(), length, &hash1, &hash2);
            EXPECT_EQ(hash1, expected1) << "length " << length << " seed " << seed.seed1;
            EXPECT_EQ(hash2, expected2) << "length " << length << " seed " << seed.seed1;
        }
    }
}

TEST(SpookyHash, EveryLengthUpToSixHundredMatchesReference)
{
    std::vector<uint8_t> message = PublishedTestMessage(600);
    // Lengths 192 to 287 alone already cover every partial block of 0 to 95 bytes. The two seeds
    // differ, so exchanging the words would be noticed, and the ASSERT checks stop at the first
    // length that fails.
    for (size_t length = 0; length <= 600; ++length)
    {
        uint64_t expected1 = 7, expected2 = 9;
        ReferenceHash128(message.data(), length, &expected1, &expected2);
        uint64_t hash1 = 7, hash2 = 9;
        SpookyHash::Hash128(message.data(), length, &hash1, &hash2);
        ASSERT_EQ(hash1, expected1) << "length " << length;
        ASSERT_EQ(hash2, expected2) << "length " << length;
    }
}

TEST(SpookyHash, BoundaryBetweenShortAndBlockPath)
{
    std::vector<uint8_t> message = PublishedTestMessage(192);
    // 191 bytes go through the short path, 192 through the block path.
    uint64_t viaHash1 = 0, viaHash2 = 0;
    SpookyHash::Hash128(message.data(), 191, &viaHash1, &viaHash2);
    uint64_t viaShort1 = 0, viaShort2 = 0;
    SpookyHash::Short(message.data(), 191, &viaShort1, &viaShort2);
    EXPECT_EQ(viaHash1, viaShort1);
    EXPECT_EQ(viaHash2, viaShort2);

    // The words now hold the 191-byte result and would act as seeds, so they go back to zero
    // first.
    viaHash1 = viaHash2 = 0;
    SpookyHash::Hash128(message.data(), 192, &viaHash1, &viaHash2);
    viaShort1 = viaShort2 = 0;
    // Short accepts 192 bytes as well, which gives the value Hash128 would return had it stayed on
    // the short path; the last check shows that it did not.
    SpookyHash::Short(message.data(), 192, &viaShort1, &viaShort2);
    uint64_t blockPath1 = 0, blockPath2 = 0;
    ReferenceHash128(message.data(), 192, &blockPath1, &blockPath2);
    EXPECT_EQ(viaHash1, blockPath1);
    EXPECT_EQ(viaHash2, blockPath2);
    EXPECT_NE(viaHash1, viaShort1);
}

TEST(SpookyHash, UnalignedInputGivesSameHash)
{
    // Eight spare bytes leave room for the largest offset, 7.
    std::vector<uint8_t> buffer(520 + 8);
    std::vector<uint8_t> message = PublishedTestMessage(520);
    for (size_t offset = 1; offset < 8; ++offset)
    {
        std::memcpy(buffer.data() + offset, message.data(), message.size());
        // 13 and 100 take the short path, 300 and 520 the block path. Each leaves a tail, so the
        // partial loads are tried at shifted addresses as well as the full ones.
        for (size_t length : {size_t(13), size_t(100), size_t(300), size_t(520)})
        {
            uint64_t aligned1 = 3, aligned2 = 4, unaligned1 = 3, unaligned2 = 4;
            SpookyHash::Hash128(message.data(), length, &aligned1, &aligned2);
            SpookyHash::Hash128(buffer.data() + offset, length, &unaligned1, &unaligned2);
            EXPECT_EQ(aligned1, unaligned1);
            EXPECT_EQ(aligned2, unaligned2);
        }
    }
}
