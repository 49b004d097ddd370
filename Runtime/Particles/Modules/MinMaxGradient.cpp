/*
 * Picks a module's colour by the gradient's state, either straight from the gradients or from
 * tables baked beforehand. Bake has to run before EvaluateBakedByState, with the same state for
 * both, because the state decides whether the second table is filled and which tables are read.
 * The blends work on packed 32-bit colours.
 */
#include "Runtime/Particles/Modules/MinMaxGradient.h"
#include <algorithm>

namespace
{
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

uint32_t EvaluateBakedPacked(const BakedGradient& table, float t)
{
    const uint32_t count = table.count;
    if (count < 2)
        return kOpaqueWhite;
    // The clamp keeps the unsigned subtraction below from wrapping for a time before the first
    // entry, and lets the last interval match at the latest.
    const uint32_t t16 = std::clamp(GradientTimeFromNormalized(t), table.times[0], table.times[count - 1]);
    uint32_t k = count - 2;
    for (uint32_t i = 0; i + 1 < count; ++i)
    {
        if (table.times[i + 1] >= t16)
        {
            k = i;
            break;
        }
    }
    // The reciprocal at k + 1 goes with the interval that ends at entry k + 1; the shift leaves
    // the blend factor.
    const uint32_t f = ((t16 - table.times[k]) * table.reciprocals[k + 1]) >> 16;
    return LerpPackedColor(table.colors[k], table.colors[k + 1], f);
}
} // namespace

// A channel going from 0 to 255 gives 127 at f 128 and 254 at f 255, just short of c1.
ColorRGBA32 Lerp8(ColorRGBA32 c0, ColorRGBA32 c1, uint32_t f) { return ColorRGBA32::FromUInt32(LerpPackedColor(c0.AsUInt32(), c1.AsUInt32(), f)); }

ColorRGBA32 MinMaxGradient::Evaluate(float t, uint8_t r8) const
{
    switch (minMaxState)
    {
        case kMinMaxGradientGradient:
            return ColorRGBA32::FromUInt32(EvaluateGradientPacked(maxGradient, GradientTimeFromNormalized(t)));
        case kMinMaxGradientTwoColors:
            return Lerp8(minColor, maxColor, r8);
        case kMinMaxGradientTwoGradients:
        {
            const uint32_t time16 = GradientTimeFromNormalized(t);
            const uint32_t low = EvaluateGradientPacked(minGradient, time16);
            const uint32_t high = EvaluateGradientPacked(maxGradient, time16);
            return ColorRGBA32::FromUInt32(LerpPackedColor(low, high, r8));
        }
        default:
            return maxColor;
    }
}

void MinMaxGradient::Bake(BakedGradientPair& baked) const
{
    BuildOptimizedGradient(maxGradient, baked.tables[0]);
    // In the other states the second table is left as it was, and EvaluateBakedByState does not
    // read it there.
    if (minMaxState == kMinMaxGradientTwoGradients)
        BuildOptimizedGradient(minGradient, baked.tables[1]);
}

ColorRGBA32 EvaluateBaked(const BakedGradient& table, float t) { return ColorRGBA32::FromUInt32(EvaluateBakedPacked(table, t)); }

ColorRGBA32 EvaluateTwoBaked(const BakedGradientPair& baked, float t, uint8_t r8)
{
    const uint32_t low = EvaluateBakedPacked(baked.tables[1], t);
    const uint32_t high = EvaluateBakedPacked(baked.tables[0], t);
    return ColorRGBA32::FromUInt32(LerpPackedColor(low, high, r8));
}

ColorRGBA32 EvaluateBakedByState(const MinMaxGradient& gradient, const BakedGradientPair& baked, float t, uint8_t r8)
{
    switch (gradient.minMaxState)
    {
        case kMinMaxGradientGradient:
            return EvaluateBaked(baked.tables[0], t);
        case kMinMaxGradientTwoColors:
            return Lerp8(gradient.minColor, gradient.maxColor, r8);
        case kMinMaxGradientTwoGradients:
            return EvaluateTwoBaked(baked, t, r8);
        default:
            return gradient.maxColor;
    }
}
