#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// A floating-point value as Int32, truncated toward zero: NaN gives 0 and values beyond the range
// give its nearest end, where a plain cast would be undefined.
inline int32_t TruncateToInt32Saturating(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
