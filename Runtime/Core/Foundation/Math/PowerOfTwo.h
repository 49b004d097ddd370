#pragma once

// 1, 2, 4, ...: positive with one bit set.
constexpr bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
