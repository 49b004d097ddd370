/*
 * Holds the particle random generator to fixed outputs and to a second implementation, because a
 * particle's random picks are recomputed from its seed and an offset, so a changed bit would
 * change them.
 */
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include "Runtime/Particles/Modules/ParticleRandom.h"

namespace
{
// A plain xorshift128 written from the algorithm's definition, seeded by the same spreading.
struct ReferenceXorshift
{
    uint32_t s[4];
    explicit ReferenceXorshift(uint32_t seed)
    {
        s[0] = seed;
        // The 64-bit product is cut to its low 32 bits. Seed 0 gives 0, 1, 1812433254 (0x6C078966)
        // and so on.
        for (int i = 1; i < 4; ++i)
            s[i] = uint32_t(uint64_t(1812433253u) * s[i - 1] + 1u);
    }
    uint32_t Next()
    {
        uint32_t t = s[0] ^ (s[0] << 11);
        s[0] = s[1];
        s[1] = s[2];
        s[2] = s[3];
        s[3] = s[3] ^ (s[3] >> 19) ^ (t ^ (t >> 8));
        return s[3];
    }
};
} // namespace

TEST(XorshiftRandom, SeedZeroGivesTheKnownStateAndFirstOutputs)
{
    XorshiftRandom random;
    EXPECT_EQ(random.x, 0u);
    EXPECT_EQ(random.y, 1u);
    EXPECT_EQ(random.z, 0x6C078966u);
    EXPECT_EQ(random.w, 0x714ACB3Fu);
    // With x = 0 the mixed term vanishes, leaving w ^ (w >> 19) = 0x714ACB3F ^ 0xE29.
    EXPECT_EQ(random.Get(), 0x714AC516u);
    EXPECT_EQ(random.Get(), 0x714AC336u);
    EXPECT_EQ(random.Get(), 0x215638C0u);
}

TEST(XorshiftRandom, MatchesAnIndependentReferenceForManySeeds)
{
    for (uint32_t seed : {0u, 1u, 4920u, 0x80000000u, 0xFFFFFFFFu, 123456789u})
    {
        XorshiftRandom random(seed);
        ReferenceXorshift reference(seed);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(random.Get(), reference.Next()) << "seed " << seed << " output " << i;
        // A particle's pick is the first output of the generator seeded with seed + offset.
        for (uint32_t offset : {0u, uint32_t(kParticleRandomStartSpeed), uint32_t(kParticleRandomColorOverLifetime)})
            EXPECT_EQ(ParticleRandomOutput(seed, offset), ReferenceXorshift(seed + offset).Next()) << seed << " + " << offset;
    }
}

TEST(XorshiftRandom, FloatsSpanZeroToExactlyOneAndBytesTakeBits15To22)
{
    uint32_t bits;
    const float scale = XorshiftRandom::ToFloat(1);
    std::memcpy(&bits, &scale, sizeof(bits));
    // The scale is 1 / (2^23 - 1), one float step above 2^-23, so that 23 set bits give exactly 1.
    // Higher bits are ignored.
    EXPECT_EQ(bits, 0x34000001u);
    EXPECT_EQ(XorshiftRandom::ToFloat(0x7FFFFFu), 1.0f);
    EXPECT_EQ(XorshiftRandom::ToFloat(0xFF800000u), 0.0f);
    EXPECT_EQ(XorshiftRandom::ToByte(0x00FF8000u), 0xFFu);
    EXPECT_EQ(XorshiftRandom::ToByte(0x00007FFFu), 0u);
    EXPECT_FLOAT_EQ(ParticleRandom01(0, 0), 0.58413965f);
    // The output 0x714AC516 shifted right by 15 and cut to 8 bits is 149.
    EXPECT_EQ(ParticleRandomByte(0, 0), 149);
}
