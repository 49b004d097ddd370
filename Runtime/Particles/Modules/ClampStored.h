#pragma once

// std::clamp for values read from files: a NaN becomes the lower bound instead of staying NaN,
// so the counts and times computed from it later stay finite.
inline float ClampStored(float value, float low, float high) { return !(value >= low) ? low : value > high ? high : value; }
