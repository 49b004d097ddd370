/*
 * Tests float to int32 conversion that truncates towards zero, clamps values beyond the range and
 * maps NaN to 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Runtime/Core/Foundation/Math/SaturatingConversion.h"

TEST(SaturatingConversion, TruncatesInRangeAndSaturatesBeyondIt)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Floats just below 2^31 are 128 apart, hence 2147483520. −2^31 is itself a valid int32, so
    // only values below it are clamped. NaN fails every ordered comparison, so range checks alone
    // do not settle its result.
    const struct
    {
        float value;
        int32_t expected;
    } cases[] = {
        {0.0f, 0},        {2.9f, 2},         {-2.9f, -2},           {16777216.0f, 16777216},
        // The largest float below 2^31 converts; 2^31 itself is one past the range.
        {2147483520.0f, 2147483520}, {2147483648.0f, kMax}, {1e30f, kMax}, {kInfinity, kMax},
        {-2147483648.0f, kMin},      {-1e30f, kMin},        {-kInfinity, kMin},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& sample : cases)
        EXPECT_EQ(SaturatingTruncateToInt(sample.value), sample.expected) << sample.value;
}
