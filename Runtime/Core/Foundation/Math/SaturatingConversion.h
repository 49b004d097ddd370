#pragma once
// Float to integer conversions for values that come from files and scripts: a float outside the
// integer's range makes a plain cast undefined, so these saturate instead.
#include <cstdint>
#include <limits>

// Towards zero; the int32 range's ends beyond it; NaN is 0.
inline int32_t SaturatingTruncateToInt(float value)
{
    if (value != value)
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

inline int32_t SaturatingTruncateToInt(double value)
{
    if (value != value)
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
