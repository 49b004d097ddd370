#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "Runtime/Core/Foundation/Math/Random.h"

TEST(GlobalRandom, SeedingChainsTheMultiplier)
{
    RandomState state;
    SeedRandomState(state, 5);
    EXPECT_EQ(5u, state.x);
    EXPECT_EQ(uint32_t(5u * 1812433253u + 1u), state.y);
    EXPECT_EQ(uint32_t(state.y * 1812433253u + 1u), state.z);
    EXPECT_EQ(uint32_t(state.z * 1812433253u + 1u), state.w);
}

TEST(GlobalRandom, XorShiftStep)
{
    RandomState state{1, 2, 3, 4};
    // s = 1 ^ (1 << 11) = 0x801; w = 4 ^ (4 >> 19) ^ 0x801 ^ (0x801 >> 8) = 4 ^ 0x801 ^ 0x8 = 0x80D.
    EXPECT_EQ(0x80Du, RandomStepUInt32(state));
    EXPECT_EQ(2u, state.x);
    EXPECT_EQ(3u, state.y);
    EXPECT_EQ(4u, state.z);
    EXPECT_EQ(0x80Du, state.w);
}

TEST(GlobalRandom, SameSeedSameSequence)
{
    // Two processes started within the same second seed from the same calendar second.
    RandomState a, b;
    SeedRandomState(a, 1700000000u);
    SeedRandomState(b, 1700000000u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(RandomStepUInt32(a), RandomStepUInt32(b));
}

TEST(GlobalRandom, FloatUsesLow23BitsAndReachesExactlyOne)
{
    struct Row
    {
        uint32_t raw;
        float expected;
    };
    const Row rows[] = {
        {0u, 0.0f},
        {0x007FFFFFu, 1.0f},
        {0xFF7FFFFFu, 1.0f}, // high bits ignored
        {0x00800000u, 0.0f},
        {0x00400000u, float(0x400000) * 1.1920930376e-7f},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, RandomBitsToFloat01(row.raw)) << std::hex << row.raw;
}

TEST(GlobalRandom, StartUpSeedsTheGlobalStateFromTheClock)
{
    // Nothing in this test executable draws from the global state, so it still holds the seed
    // that the start-up initialiser wrote from the calendar time.
    const RandomState& state = GetGlobalRandomState();
    const int64_t now = int64_t(uint32_t(std::time(nullptr)));
    EXPECT_LE(now - int64_t(state.x), 24 * 3600);
    EXPECT_GE(now - int64_t(state.x), 0);
    EXPECT_EQ(uint32_t(state.x * 1812433253u + 1u), state.y);
    EXPECT_EQ(uint32_t(state.z * 1812433253u + 1u), state.w);
}
