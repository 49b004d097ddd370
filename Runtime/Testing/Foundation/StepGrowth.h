#pragma once
#include <cstdint>
#include <gtest/gtest.h>

// The check of a size series: twice the input may cost about twice the steps (and a constant),
// where a walk up, a walk down or a search per element would cost four times as many. unit names
// the input's elements, counted what was counted.
inline void ExpectStepsGrowLinearly(uint64_t steps, uint64_t stepsAtTwice, int size, const char* unit,
                                    const char* counted = "steps")
{
    EXPECT_LE(stepsAtTwice, 5 * steps / 2 + 16) << size << " " << unit << ": " << steps << " " << counted << ", " << 2 * size
                                                << " " << unit << ": " << stepsAtTwice;
}
