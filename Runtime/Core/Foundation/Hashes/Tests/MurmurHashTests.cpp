/*
 * Compares both hashes with plain reference versions over a range of lengths and seeds, and pins a
 * few results directly. The references assemble words from single bytes with shifts, so they do
 * not depend on the host's byte order, while the hashes under test load whole words. A mismatch
 * therefore points at block loading, tail handling or the finishing steps, and the streamed length
 * tells which.
 */
#include "Runtime/Core/Foundation/Hashes/MurmurHash.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace
{
// Plain byte-at-a-time versions of both hashes, to check the engine's word-wise ones.
uint64_t ReferenceMurmur64A(const uint8_t* p, int length, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ULL;
    uint64_t h = seed ^ (static_cast<uint64_t>(length) * m);
    int position = 0;
    for (; position + 8 <= length; position += 8)
    {
        uint64_t k = 0;
        for (int i = 0; i < 8; ++i)
            k |= static_cast<uint64_t>(p[position + i]) << (8 * i);
        k *= m;
        k ^= k >> 47;
        k *= m;
        h ^= k;
        h *= m;
    }
    int tail = length - position;
    if (tail > 0)
    {
        // Xors the leftover bytes into h one at a time; the multiply below runs once, and only
        // when there was a tail.
        for (int i = tail - 1; i >= 0; --i)
            h ^= static_cast<uint64_t>(p[position + i]) << (8 * i);
        h *= m;
    }
    h ^= h >> 47;
    h *= m;
    h ^= h >> 47;
    return h;
}

uint32_t ReferenceMix2A(uint32_t h, uint32_t k)
{
    const uint32_t m = 0x5bd1e995u;
    k *= m;
    k ^= k >> 24;
    k *= m;
    return (h * m) ^ k;
}

uint32_t ReferenceMurmur2A(const uint8_t* p, int length, uint32_t seed)
{
    uint32_t h = seed;
    int position = 0;
    // The top byte needs its cast because shifting a promoted int by 24 could reach the sign bit;
    // the lower three bytes cannot.
    for (; position + 4 <= length; position += 4)
        h = ReferenceMix2A(h, p[position] | (p[position + 1] << 8) | (p[position + 2] << 16) | (uint32_t(p[position + 3]) << 24));
    uint32_t tail = 0;
    for (int i = 0; position + i < length; ++i)
        tail |= static_cast<uint32_t>(p[position + i]) << (8 * i);
    h = ReferenceMix2A(h, tail);
    h = ReferenceMix2A(h, static_cast<uint32_t>(length));
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

std::vector<uint8_t> TestBytes(size_t length)
{
    std::vector<uint8_t> bytes(length);
    // The bytes run 11, 48, 85 and so on modulo 256. The odd factor keeps any 256 neighbours
    // distinct, so a misplaced byte changes the input words.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return bytes;
}
}

TEST(MurmurHash, Hash64AMatchesReferenceForEveryTailLength)
{
    std::vector<uint8_t> bytes = TestBytes(80);
    // Lengths 0 to 80 pair each tail of 0 to 7 bytes with up to nine whole blocks, and end on ten
    // blocks exactly.
    for (uint64_t seed : {0ULL, 1ULL, static_cast<unsigned long long>(kParticleCollisionCacheHashSeed)})
        for (int length = 0; length <= 80; ++length)
            EXPECT_EQ(MurmurHash64A(bytes.data(), length, seed), ReferenceMurmur64A(bytes.data(), length, seed))
                << "length " << length;
}

TEST(MurmurHash, Hash2AMatchesReferenceForEveryTailLength)
{
    std::vector<uint8_t> bytes = TestBytes(80);
    for (uint32_t seed : {0u, kScriptCacheHashSeed, kShaderKeywordSetHashSeed})
        for (int length = 0; length <= 80; ++length)
            EXPECT_EQ(MurmurHash2A(bytes.data(), length, seed), ReferenceMurmur2A(bytes.data(), length, seed))
                << "length " << length;
}

// Length 0 reads no bytes, so the null pointer is never dereferenced.
TEST(MurmurHash, EmptyKeywordSetHash)
{
    // The value the shader system stores for a set with no keywords: mixing a zero tail and a zero
    // length into the seed, then the final avalanche.
    EXPECT_EQ(MurmurHash2A(nullptr, 0, kShaderKeywordSetHashSeed), 0xe37c4f59u);
}

TEST(MurmurHash, EmptyInputWithZeroSeedIsZeroFor64A)
{
    // With no blocks and no tail every step keeps zero.
    EXPECT_EQ(MurmurHash64A(nullptr, 0, 0), 0u);
    // The finishing steps are reversible (xor-shifts and an odd multiplier), so a nonzero state
    // cannot turn into zero.
    EXPECT_NE(MurmurHash64A(nullptr, 0, kParticleCollisionCacheHashSeed), 0u);
}

TEST(MurmurHash, CellCoordinatesHashDiffersPerCell)
{
    // Twelve bytes make one 8-byte block and a 4-byte tail. The cells differ only in the third
    // coordinate, so the difference has to come through the tail.
    const int32_t cellA[3] = {1, 2, 3};
    const int32_t cellB[3] = {1, 2, 4};
    EXPECT_NE(MurmurHash64A(cellA, sizeof(cellA), kParticleCollisionCacheHashSeed),
              MurmurHash64A(cellB, sizeof(cellB), kParticleCollisionCacheHashSeed));
    EXPECT_EQ(MurmurHash64A(cellA, sizeof(cellA), kParticleCollisionCacheHashSeed),
              ReferenceMurmur64A(reinterpret_cast<const uint8_t*>(cellA), 12, kParticleCollisionCacheHashSeed));
}
