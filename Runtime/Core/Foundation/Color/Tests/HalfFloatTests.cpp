#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>
#include "Runtime/Core/Foundation/Color/HalfFloat.h"

namespace
{
// An independent decoder written from the IEEE 754 binary16 layout, to check the encoder against.
float DecodeHalf(uint16_t half)
{
    const uint32_t sign = (half >> 15) & 1;
    const uint32_t exponent = (half >> 10) & 0x1F;
    const uint32_t mantissa = half & 0x3FF;
    float magnitude;
    if (exponent == 0)
        magnitude = std::ldexp(float(mantissa), -24);
    else if (exponent == 31)
    {
        if (mantissa == 0)
            magnitude = std::numeric_limits<float>::infinity();
        else
        {
            // Same payload bits in the float's top mantissa bits.
            uint32_t bits = 0x7F800000u | (mantissa << 13);
            std::memcpy(&magnitude, &bits, sizeof bits);
        }
    }
    else
        magnitude = std::ldexp(float(1024 + mantissa), int(exponent) - 25);
    return sign ? -magnitude : magnitude;
}

float FloatFromBits(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint16_t ToHalf(float value)
{
    uint16_t half = 0xDEAD;
    FloatToHalfTable::Convert(value, half);
    return half;
}
} // namespace

TEST(FloatToHalf, KnownValuesTruncate)
{
    struct Row { float value; uint16_t half; };
    const Row rows[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {0.5f, 0x3800},
        {65504.0f, 0x7BFF},            // largest finite half
        {65520.0f, 0x7BFF},            // would round to infinity; truncation keeps it finite
        {65536.0f, 0x7C00},            // exponent too large: infinity
        {1.0e30f, 0x7C00},
        {-1.0e30f, 0xFC00},
        {1.0e-8f, 0x0000},             // below the smallest subnormal
        {-1.0e-8f, 0x8000},
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {std::ldexp(1.0f, -14), 0x0400},  // smallest normal
        {std::ldexp(1.0f, -15), 0x0200},  // subnormals
        {std::ldexp(1.0f, -24), 0x0001},  // smallest subnormal
        {std::ldexp(1.0f, -25), 0x0000},
        {std::ldexp(1.5f, -24), 0x0001},  // truncated, not rounded up to 2
        {1.0f + std::ldexp(1.0f, -10), 0x3C01},
        {1.0f + std::ldexp(1.0f, -10) - std::ldexp(1.0f, -20), 0x3C00},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.half, ToHalf(row.value)) << row.value;
}

TEST(FloatToHalf, EveryHalfValueRoundTripsThroughFloat)
{
    // Exact for all 65536 encodings: zeros, subnormals, normals, infinities and NaN payloads.
    for (uint32_t half = 0; half <= 0xFFFF; ++half)
        ASSERT_EQ(half, ToHalf(DecodeHalf(uint16_t(half)))) << std::hex << half;
}

TEST(FloatToHalf, NaNStaysNaN)
{
    const uint32_t nanBits[] = {
        0x7FC00000u, // quiet NaN
        0x7F800001u, // payload only in the bits that do not fit into a half
        0xFF800FFFu, // negative, low payload
        0x7FFFFFFFu,
    };
    for (uint32_t bits : nanBits)
    {
        const uint16_t half = ToHalf(FloatFromBits(bits));
        EXPECT_EQ(0x7C00, half & 0x7C00) << std::hex << bits;
        EXPECT_NE(0, half & 0x03FF) << std::hex << bits << " became infinity";
        EXPECT_EQ((bits >> 16) & 0x8000, half & 0x8000u) << std::hex << bits;
        EXPECT_TRUE(std::isnan(DecodeHalf(half)));
    }
    // Top payload bits are kept as they are.
    EXPECT_EQ(0x7E00, ToHalf(FloatFromBits(0x7FC00000u)));
}

TEST(FloatToHalf, TableBuiltTwiceIsIdentical)
{
    InitFloatToHalfTables();
    const FloatToHalfTable& shared = GetFloatToHalfTable();
    ASSERT_TRUE(shared.built.load());
    FloatToHalfTable rebuilt;
    rebuilt.Build();
    EXPECT_EQ(0, std::memcmp(shared.base, rebuilt.base, sizeof rebuilt.base));
    EXPECT_EQ(0, std::memcmp(shared.shift, rebuilt.shift, sizeof rebuilt.shift));
}

TEST(FloatToHalfConcurrent, FirstUseFromManyThreadsAgrees)
{
    // Run alone (as the thread-sanitizer job does), this is the first use of the table.
    constexpr int kThreads = 8;
    std::vector<uint16_t> results(kThreads * 3, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&results, t] {
            FloatToHalfTable::Convert(1.0f, results[t * 3 + 0]);
            FloatToHalfTable::Convert(-0.5f, results[t * 3 + 1]);
            FloatToHalfTable::Convert(std::ldexp(1.0f, -20), results[t * 3 + 2]);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
    {
        EXPECT_EQ(0x3C00, results[t * 3 + 0]);
        EXPECT_EQ(0xB800, results[t * 3 + 1]);
        EXPECT_EQ(0x0010, results[t * 3 + 2]);
    }
}

TEST(HalfToFloat, EveryKindOfHalfReadsExactly)
{
    struct Row
    {
        uint16_t half;
        float value;
    };
    const Row rows[] = {
        {0x0000, 0.0f},          {0x3C00, 1.0f},           {0xC000, -2.0f},         {0x3555, 0.333251953125f},
        {0x7BFF, 65504.0f},      {0x0400, 6.103515625e-05f}, {0x0001, 5.9604645e-08f}, {0x03FF, 6.0975552e-05f},
        {0x8001, -5.9604645e-08f}, {0x7C00, INFINITY},     {0xFC00, -INFINITY},
    };
    for (const Row& row : rows)
        EXPECT_EQ(HalfToFloat(row.half), row.value) << std::hex << row.half;
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8000)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7C01)));
    // Every finite half survives the way back through the float-to-half table.
    for (uint32_t bits = 0; bits < 0x10000; ++bits)
    {
        const uint16_t half = uint16_t(bits);
        if ((half & 0x7C00) == 0x7C00)
            continue;
        uint16_t back = 0;
        FloatToHalfTable::Convert(HalfToFloat(half), back);
        ASSERT_EQ(back, half) << std::hex << bits;
    }
}
