#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"

// The colour-and-alpha gradient shared by scripts, particle modules and serialised fields.
//
// Colour keys and alpha keys are two independent lists that share the eight key slots: slot i
// holds the r, g, b of colour key i and, separately, the a of alpha key i. Key times are 16-bit
// fixed point, 0 … 65535 for 0.0 … 1.0. Each list is expected in ascending time order; nothing
// here sorts it, but every user tolerates unsorted times without reading outside the key slots.
class GradientNEW
{
public:
    static constexpr int kMaxNumKeys = 8;
    static constexpr uint16_t kMaxKeyTime = 65535;

    // Opaque white to opaque white: two colour keys and two alpha keys at times 0 and 65535.
    GradientNEW();
    ~GradientNEW() {}

    // Run at the end of every read transfer: a list with fewer than two keys becomes two keys of
    // its first key's value at times 0 and 65535. Stored counts above 8 are clamped to 8, because
    // every user indexes the eight key slots with them.
    void RepairAfterLoad();

    ColorRGBA32 m_Keys[kMaxNumKeys];
    uint16_t m_ColorTimes[kMaxNumKeys];
    uint16_t m_AlphaTimes[kMaxNumKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

// The fast-evaluation table of one gradient: 49 words laid out back to back, because the particle
// system keeps two of them side by side and addresses them by word.
struct OptimizedGradient
{
    static constexpr int kMaxSampleTimes = 16;

    uint32_t colors[kMaxSampleTimes];      // packed ColorRGBA32 at each sample time
    uint32_t times[kMaxSampleTimes];       // ascending, 0 … 65535
    // For k >= 1: 0x1000000 / (times[k] - times[k - 1]) + 1 (a zero difference counts as 1), so an
    // offset into that segment times this word is its fraction with 24 fractional bits. Entry 0
    // is never written.
    uint32_t reciprocals[kMaxSampleTimes];
    uint32_t count;                        // number of sample times in use
};

static_assert(sizeof(OptimizedGradient) == 49 * sizeof(uint32_t), "OptimizedGradient is 49 packed words");

// c0 + ((c1 - c0) * f >> 8) for all four bytes of packed colours (f 0 … 256), two at a time on
// the (red, blue) and (green, alpha) lanes.
uint32_t LerpPackedColor(uint32_t c0, uint32_t c1, uint32_t fraction);
// A normalised time as a key time: 65535 above 1, else max(t, 0) × 65535 rounded.
uint32_t GradientTimeFromNormalized(float t);
// The packed colour at a key time: colour and alpha each from their own keys, white rgb or opaque
// alpha while a list has fewer than two keys.
uint32_t EvaluateGradientPacked(const GradientNEW& gradient, uint32_t time16);

// Samples the gradient at the union of its colour and alpha key times. Entries past `count` and
// reciprocals[0] are left as they were.
void BuildOptimizedGradient(const GradientNEW& gradient, OptimizedGradient& optimized);
