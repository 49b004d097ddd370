/*
 * Checks gradient colours against a slow reference that finds the keys and blends one channel at a
 * time in plain integers. Times are 16-bit, 0 to 65535 over the life, and blend fractions have 8
 * bits, so direct evaluation must match the reference exactly. Bake merges the colour and alpha
 * key times of a gradient into one table; table 0 comes from the max gradient and table 1 from the
 * min gradient. Values read between table entries may differ slightly, because they are rounded
 * over other spans.
 */
#include <algorithm>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Particles/Modules/MinMaxGradient.h"

namespace
{
// The alpha of color is ignored by MakeGradient; alpha comes from the separate list of pairs.
struct Key
{
    uint16_t time;
    ColorRGBA32 color;
};

// Colour keys take r, g, b of their slot, alpha keys the slot's a: the two lists are set apart.
GradientNEW MakeGradient(const std::vector<Key>& colorKeys, const std::vector<std::pair<uint16_t, uint8_t>>& alphaKeys)
{
    GradientNEW gradient;
    for (size_t i = 0; i < colorKeys.size(); ++i)
    {
        gradient.m_ColorTimes[i] = colorKeys[i].time;
        gradient.m_Keys[i].r = colorKeys[i].color.r;
        gradient.m_Keys[i].g = colorKeys[i].color.g;
        gradient.m_Keys[i].b = colorKeys[i].color.b;
    }
    for (size_t i = 0; i < alphaKeys.size(); ++i)
    {
        gradient.m_AlphaTimes[i] = alphaKeys[i].first;
        gradient.m_Keys[i].a = alphaKeys[i].second;
    }
    gradient.m_NumColorKeys = uint8_t(colorKeys.size());
    gradient.m_NumAlphaKeys = uint8_t(alphaKeys.size());
    return gradient;
}

// One channel between two keys, written out per channel with signed arithmetic.
int LerpChannel(int c0, int c1, int f) { return c0 + (((c1 - c0) * f) >> 8); }

// The key search of a gradient list at time t16, one channel at a time.
int ReferenceChannel(const uint16_t* times, int count, const GradientNEW& g, int channel, uint32_t t16)
{
    auto value = [&](int slot) {
        const ColorRGBA32 c = g.m_Keys[slot];
        return channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
    };
    // A list with a single key does not give that key's value: the channel is 255, as if white or
    // opaque.
    if (count < 2)
        return 255;
    // After this clamp a time before the first key gives that key, and one past the last gives the
    // last key exactly: the fraction becomes 65536 >> 8 = 256, and a blend by 256 / 256 lands on
    // the second value.
    t16 = std::clamp<uint32_t>(t16, times[0], times[count - 1]);
    int k = count - 2;
    for (int i = 0; i + 1 < count; ++i)
        if (times[i + 1] >= t16)
        {
            k = i;
            break;
        }
    // Two keys at one time would make the span 0. As 1 it divides a difference of 0, so the
    // fraction is 0 and the first key wins. The shift cannot overflow, since 65535 << 16 still
    // fits 32 bits.
    const uint32_t span = std::max<uint32_t>(times[k + 1] - times[k], 1u);
    const int f = int((((t16 - times[k]) << 16) / span) >> 8);
    return LerpChannel(value(k), value(k + 1), f);
}

ColorRGBA32 Reference(const GradientNEW& g, float t)
{
    // Rounds to the nearest step, so 0.5 becomes 32768. Times outside 0 to 1 are held at the ends
    // before the conversion, which would not be valid for a negative value.
    const uint32_t t16 = t > 1.0f ? 65535u : uint32_t(std::max(t, 0.0f) * 65535.0f + 0.5f);
    auto colour = [&](int channel) { return uint8_t(ReferenceChannel(g.m_ColorTimes, g.m_NumColorKeys, g, channel, t16)); };
    return ColorRGBA32(colour(0), colour(1), colour(2), uint8_t(ReferenceChannel(g.m_AlphaTimes, g.m_NumAlphaKeys, g, 3, t16)));
}

// A falling red, a rising green and blue, alpha keys at their own times.
GradientNEW Rainbow()
{
    return MakeGradient({{0, ColorRGBA32(250, 0, 10, 0)}, {16384, ColorRGBA32(40, 200, 90, 0)}, {65535, ColorRGBA32(0, 255, 240, 0)}},
                        {{0, 255}, {39321, 30}, {65535, 180}});
}

// The first and last times lie outside the life to exercise the clamps. 0.25 and 0.6 become 16384
// and 39321, exactly the inner key times of Rainbow.
const float kTimes[] = {-0.5f, 0.0f, 0.1f, 0.25f, 0.4f, 0.6f, 0.77f, 1.0f, 3.0f};
} // namespace

TEST(MinMaxGradient, EveryStateGivesItsColour)
{
    MinMaxGradient gradient;
    gradient.maxGradient = Rainbow();
    gradient.minGradient = MakeGradient({{0, ColorRGBA32(0, 0, 0, 0)}, {65535, ColorRGBA32(100, 100, 100, 0)}}, {{0, 0}, {65535, 0}});
    gradient.minColor = ColorRGBA32(10, 20, 30, 40);
    gradient.maxColor = ColorRGBA32(210, 120, 30, 240);
    for (float t : kTimes)
        for (uint8_t r8 : {uint8_t(0), uint8_t(77), uint8_t(255)})
        {
            SCOPED_TRACE(testing::Message() << "t " << t << " r8 " << int(r8));
            gradient.minMaxState = kMinMaxGradientConstantColor;
            EXPECT_EQ(gradient.Evaluate(t, r8), gradient.maxColor);
            gradient.minMaxState = kMinMaxGradientGradient;
            EXPECT_EQ(gradient.Evaluate(t, r8), Reference(gradient.maxGradient, t));
            gradient.minMaxState = kMinMaxGradientTwoColors;
            // A random byte of 255 does not quite reach the upper colour: red gives 10 + (200 ×
            // 255 >> 8) = 209, not 210.
            EXPECT_EQ(gradient.Evaluate(t, r8), ColorRGBA32(uint8_t(LerpChannel(10, 210, r8)), uint8_t(LerpChannel(20, 120, r8)), 30,
                                                             uint8_t(LerpChannel(40, 240, r8))));
            gradient.minMaxState = kMinMaxGradientTwoGradients;
            const ColorRGBA32 low = Reference(gradient.minGradient, t), high = Reference(gradient.maxGradient, t);
            EXPECT_EQ(gradient.Evaluate(t, r8), ColorRGBA32(uint8_t(LerpChannel(low.r, high.r, r8)), uint8_t(LerpChannel(low.g, high.g, r8)),
                                                             uint8_t(LerpChannel(low.b, high.b, r8)), uint8_t(LerpChannel(low.a, high.a, r8))));
        }
}

TEST(MinMaxGradient, FewKeysAndEqualTimesNeitherDivideByZeroNorReadPastTheKeys)
{
    // One colour key: white colour, alpha still from the alpha keys.
    const GradientNEW oneColour = MakeGradient({{30000, ColorRGBA32(10, 20, 30, 0)}}, {{0, 0}, {65535, 200}});
    MinMaxGradient gradient;
    gradient.maxGradient = oneColour;
    gradient.minMaxState = kMinMaxGradientGradient;
    // Time 0.5 gives the fraction 128, so alpha is 200 × 128 >> 8 = 100 although the colour list
    // is too short to blend.
    EXPECT_EQ(gradient.Evaluate(0.5f, 0), ColorRGBA32(255, 255, 255, uint8_t(LerpChannel(0, 200, 128))));

    // Two colour keys at one time: the span counts as 1, the first key below, the clamp above.
    gradient.maxGradient = MakeGradient({{30000, ColorRGBA32(10, 20, 30, 0)}, {30000, ColorRGBA32(200, 210, 220, 0)}}, {{0, 255}, {65535, 255}});
    for (float t : kTimes)
        EXPECT_EQ(gradient.Evaluate(t, 0), Reference(gradient.maxGradient, t)) << t;
    EXPECT_EQ(gradient.Evaluate(0.2f, 0), ColorRGBA32(10, 20, 30, 255));

    BakedGradientPair baked;
    gradient.Bake(baked);
    EXPECT_EQ(baked.tables[0].count, 3u) << "the times 0, 30000 and 65535 once each";
    EXPECT_EQ(EvaluateBaked(baked.tables[0], 0.2f), ColorRGBA32(10, 20, 30, 255));
}

TEST(MinMaxGradient, BakedTablesFollowTheGradient)
{
    MinMaxGradient gradient;
    gradient.maxGradient = Rainbow();
    gradient.minGradient = MakeGradient({{0, ColorRGBA32(0, 50, 0, 0)}, {65535, ColorRGBA32(100, 150, 100, 0)}}, {{0, 0}, {65535, 100}});
    gradient.minMaxState = kMinMaxGradientTwoGradients;
    BakedGradientPair baked;
    // Old contents in the table must not leak into the result: Bake has to replace them and set
    // the count.
    std::fill(std::begin(baked.tables[1].times), std::end(baked.tables[1].times), 7u);
    gradient.Bake(baked);
    ASSERT_EQ(baked.tables[0].count, 4u) << "times 0, 16384, 39321, 65535";
    ASSERT_EQ(baked.tables[1].count, 2u);
    // Dividing a stored time by 65535 and rounding it again in Reference gives the same 16-bit
    // time, so the entries themselves must match without tolerance.
    for (uint32_t k = 0; k < baked.tables[0].count; ++k)
        EXPECT_EQ(ColorRGBA32::FromUInt32(baked.tables[0].colors[k]), Reference(gradient.maxGradient, baked.tables[0].times[k] / 65535.0f));

    // Between entries the baked lerp and the key search agree to the rounding of the fractions.
    for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        for (uint8_t r8 : {uint8_t(0), uint8_t(128), uint8_t(255)})
        {
            const ColorRGBA32 direct = gradient.Evaluate(t, r8), fromTables = EvaluateTwoBaked(baked, t, r8);
            // The channels are read as four bytes in a row starting at r.
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR((&fromTables.r)[c], (&direct.r)[c], 2) << "t " << t << " channel " << c;
        }

    // Only state 3 bakes the min gradient.
    gradient.minMaxState = kMinMaxGradientGradient;
    BakedGradientPair single;
    // A marker count: it survives if Bake leaves the second table alone.
    single.tables[1].count = 99;
    gradient.Bake(single);
    EXPECT_EQ(single.tables[1].count, 99u);
}

TEST(MinMaxGradient, TablesOfOneEntryGiveOpaqueWhite)
{
    BakedGradientPair baked;
    baked.tables[0].count = 1;
    baked.tables[0].colors[0] = 0x00000000u;
    MinMaxGradient min;
    min.maxGradient = MakeGradient({{0, ColorRGBA32(0, 100, 200, 0)}, {65535, ColorRGBA32(0, 100, 200, 0)}}, {{0, 0}, {65535, 0}});
    min.Bake(baked);
    // Bake has filled table 0 from maxGradient. The swap moves it to table 1, where
    // EvaluateTwoBaked takes its lower end from.
    std::swap(baked.tables[0], baked.tables[1]);
    // One entry makes no span to blend over, so the table's stored colour is not used and white
    // stands in. The blend with 128 below then gives (127, 177, 227, 127).
    baked.tables[0].count = 1;
    EXPECT_EQ(EvaluateBaked(baked.tables[0], 0.5f), ColorRGBA32(255, 255, 255, 255));
    // The min colour blended towards white.
    EXPECT_EQ(EvaluateTwoBaked(baked, 0.5f, 128), ColorRGBA32(uint8_t(LerpChannel(0, 255, 128)), uint8_t(LerpChannel(100, 255, 128)),
                                                            uint8_t(LerpChannel(200, 255, 128)), uint8_t(LerpChannel(0, 255, 128))));
    // Fraction 0 must return the first colour unchanged, whether a channel falls, rises or stays
    // equal.
    EXPECT_EQ(Lerp8(ColorRGBA32(255, 0, 9, 200), ColorRGBA32(0, 255, 9, 100), 0), ColorRGBA32(255, 0, 9, 200));
}
