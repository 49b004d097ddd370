/*
 * Tests gradient keys in two stages: RepairAfterLoad, which fixes key counts and short lists in
 * place, and BuildOptimizedGradient, which turns the keys into a table of samples at the sorted,
 * distinct key times. Colour and alpha keys are separate lists with their own times and counts,
 * but they share the m_Keys slots: rgb belongs to the colour list and a to the alpha list. Most
 * table tests start from a table filled with a marker value, so entries the builder did not write
 * can be recognised. Expected colours follow the builder's integer arithmetic, including its
 * truncation.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include "Runtime/Core/Foundation/Color/Gradient.h"

namespace
{
// Marker for words that must stay unwritten; no expected time, reciprocal or colour in these tests
// equals it.
constexpr uint32_t kUntouched = 0xA5A5A5A5u;

OptimizedGradient MakeUntouchedTable()
{
    OptimizedGradient table;
    // Treats the table as 49 packed 32-bit words, so a change to the layout of OptimizedGradient
    // has to be followed here and in the two-table test below.
    std::fill_n(reinterpret_cast<uint32_t*>(&table), 49, kUntouched);
    return table;
}

// A gradient with the given colour keys (r, g, b from each colour) and alpha keys.
struct KeyDescription
{
    uint16_t time;
    ColorRGBA32 color; // rgb for colour keys, a for alpha keys
};

// Writes the two lists independently into the shared slots: colour key i sets only r, g, b of slot
// i, and alpha key i sets only its a. Slots or channels that no key covers keep the values of a
// new gradient. The index is not checked, so a list may have at most kMaxNumKeys entries.
GradientNEW MakeGradient(std::initializer_list<KeyDescription> colorKeys, std::initializer_list<KeyDescription> alphaKeys)
{
    GradientNEW gradient;
    int i = 0;
    for (const KeyDescription& key : colorKeys)
    {
        gradient.m_Keys[i].r = key.color.r;
        gradient.m_Keys[i].g = key.color.g;
        gradient.m_Keys[i].b = key.color.b;
        gradient.m_ColorTimes[i] = key.time;
        ++i;
    }
    gradient.m_NumColorKeys = uint8_t(colorKeys.size());
    i = 0;
    for (const KeyDescription& key : alphaKeys)
    {
        gradient.m_Keys[i].a = key.color.a;
        gradient.m_AlphaTimes[i] = key.time;
        ++i;
    }
    gradient.m_NumAlphaKeys = uint8_t(alphaKeys.size());
    return gradient;
}
} // namespace

TEST(GradientNEW, NewGradientIsOpaqueWhiteToOpaqueWhite)
{
    const GradientNEW gradient;
    EXPECT_EQ(2, gradient.m_NumColorKeys);
    EXPECT_EQ(2, gradient.m_NumAlphaKeys);
    EXPECT_EQ(0xFFFFFFFFu, gradient.m_Keys[0].AsUInt32());
    EXPECT_EQ(0xFFFFFFFFu, gradient.m_Keys[1].AsUInt32());
    EXPECT_EQ(0, gradient.m_ColorTimes[0]);
    EXPECT_EQ(65535, gradient.m_ColorTimes[1]);
    EXPECT_EQ(0, gradient.m_AlphaTimes[0]);
    EXPECT_EQ(65535, gradient.m_AlphaTimes[1]);
    for (int i = 2; i < GradientNEW::kMaxNumKeys; ++i)
    {
        EXPECT_EQ(0u, gradient.m_Keys[i].AsUInt32());
        EXPECT_EQ(0, gradient.m_ColorTimes[i]);
        EXPECT_EQ(0, gradient.m_AlphaTimes[i]);
    }
}

// A list with fewer than two keys becomes two keys at times 0 and 65535, both with the value in
// slot 0. The lists are repaired separately: with one colour key and two alpha keys, slot 1 takes
// rgb 10, 20, 30 but keeps its own alpha 99, and the alpha times stay 300 and 400.
TEST(GradientNEW, RepairGivesShortListsTwoKeysOfTheirFirstValue)
{
    struct Row
    {
        const char* name;
        uint8_t colorKeys;
        uint8_t alphaKeys;
        ColorRGBA32 expectedKey1;
        uint16_t expectedColorTimes[2];
        uint16_t expectedAlphaTimes[2];
        uint8_t expectedColorCount;
        uint8_t expectedAlphaCount;
    };
    // Before repair every row has key0 (10, 20, 30, 40), key1 (1, 2, 3, 99), colour times
    // 100 / 200 and alpha times 300 / 400.
    const Row rows[] = {
        {"one colour key", 1, 2, {10, 20, 30, 99}, {0, 65535}, {300, 400}, 2, 2},
        {"no colour key", 0, 3, {10, 20, 30, 99}, {0, 65535}, {300, 400}, 2, 3},
        {"one alpha key", 2, 1, {1, 2, 3, 40}, {100, 200}, {0, 65535}, 2, 2},
        {"nothing", 0, 0, {10, 20, 30, 40}, {0, 65535}, {0, 65535}, 2, 2},
        {"valid lists untouched", 4, 5, {1, 2, 3, 99}, {100, 200}, {300, 400}, 4, 5},
        {"counts above eight clamped", 9, 255, {1, 2, 3, 99}, {100, 200}, {300, 400}, 8, 8},
    };
    for (const Row& row : rows)
    {
        GradientNEW gradient;
        gradient.m_Keys[0] = ColorRGBA32(10, 20, 30, 40);
        gradient.m_Keys[1] = ColorRGBA32(1, 2, 3, 99);
        gradient.m_ColorTimes[0] = 100;
        gradient.m_ColorTimes[1] = 200;
        gradient.m_AlphaTimes[0] = 300;
        gradient.m_AlphaTimes[1] = 400;
        gradient.m_NumColorKeys = row.colorKeys;
        gradient.m_NumAlphaKeys = row.alphaKeys;

        gradient.RepairAfterLoad();

        EXPECT_EQ(row.expectedKey1.AsUInt32(), gradient.m_Keys[1].AsUInt32()) << row.name;
        // Slot 0 is the source of the copied value, so no repair may alter it, not even when a
        // list was empty.
        EXPECT_EQ(ColorRGBA32(10, 20, 30, 40).AsUInt32(), gradient.m_Keys[0].AsUInt32()) << row.name;
        EXPECT_EQ(row.expectedColorTimes[0], gradient.m_ColorTimes[0]) << row.name;
        EXPECT_EQ(row.expectedColorTimes[1], gradient.m_ColorTimes[1]) << row.name;
        EXPECT_EQ(row.expectedAlphaTimes[0], gradient.m_AlphaTimes[0]) << row.name;
        EXPECT_EQ(row.expectedAlphaTimes[1], gradient.m_AlphaTimes[1]) << row.name;
        EXPECT_EQ(row.expectedColorCount, gradient.m_NumColorKeys) << row.name;
        EXPECT_EQ(row.expectedAlphaCount, gradient.m_NumAlphaKeys) << row.name;
    }
}

// Time i belongs to the bytes in slot i. Sorting the times alone would attach them to other key
// values, so repair must leave the order as it is.
TEST(GradientNEW, RepairKeepsUnsortedTimesInStoredOrder)
{
    GradientNEW gradient = MakeGradient({{50000, {1, 1, 1, 0}}, {1000, {2, 2, 2, 0}}, {30000, {3, 3, 3, 0}}},
                                        {{65535, {0, 0, 0, 7}}, {0, {0, 0, 0, 8}}});
    gradient.RepairAfterLoad();
    EXPECT_EQ(50000, gradient.m_ColorTimes[0]);
    EXPECT_EQ(1000, gradient.m_ColorTimes[1]);
    EXPECT_EQ(30000, gradient.m_ColorTimes[2]);
    EXPECT_EQ(65535, gradient.m_AlphaTimes[0]);
    EXPECT_EQ(0, gradient.m_AlphaTimes[1]);
}

TEST(OptimizedGradient, DefaultGradientHasTwoWhiteSamples)
{
    OptimizedGradient table = MakeUntouchedTable();
    BuildOptimizedGradient(GradientNEW(), table);
    EXPECT_EQ(2u, table.count);
    EXPECT_EQ(0u, table.times[0]);
    EXPECT_EQ(65535u, table.times[1]);
    EXPECT_EQ(0xFFFFFFFFu, table.colors[0]);
    EXPECT_EQ(0xFFFFFFFFu, table.colors[1]);
    EXPECT_EQ(257u, table.reciprocals[1]);  // 0x1000000 / 65535 + 1
    // Entry k of the reciprocals belongs to the interval from sample k - 1 to sample k. Sample 0
    // has no interval before it, so its entry is not written.
    EXPECT_EQ(kUntouched, table.reciprocals[0]);
    EXPECT_EQ(kUntouched, table.colors[2]);
    EXPECT_EQ(kUntouched, table.times[2]);
}

TEST(OptimizedGradient, SharedKeyTimesGiveOneSampleEach)
{
    const GradientNEW gradient =
        MakeGradient({{0, {0, 0, 0, 0}}, {30000, {100, 0, 0, 0}}, {65535, {200, 0, 0, 0}}},
                     {{0, {0, 0, 0, 255}}, {30000, {0, 0, 0, 128}}, {65535, {0, 0, 0, 0}}});
    OptimizedGradient table = MakeUntouchedTable();
    BuildOptimizedGradient(gradient, table);
    ASSERT_EQ(3u, table.count);
    const uint32_t times[] = {0, 30000, 65535};
    const uint32_t colors[] = {ColorRGBA32(0, 0, 0, 255).AsUInt32(), ColorRGBA32(100, 0, 0, 128).AsUInt32(),
                               ColorRGBA32(200, 0, 0, 0).AsUInt32()};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(times[k], table.times[k]) << k;
        EXPECT_EQ(colors[k], table.colors[k]) << k;
    }
    // The interval lengths are 30000 and 65535 - 30000 = 35535. The integer divisions give 559 and
    // 472, so the stored values are 560 and 473.
    EXPECT_EQ(0x1000000u / 30000 + 1, table.reciprocals[1]);
    EXPECT_EQ(0x1000000u / 35535 + 1, table.reciprocals[2]);
}

TEST(OptimizedGradient, SamplesTheUnionOfColourAndAlphaTimesInOrder)
{
    // Colour black to white over the whole range; alpha 255 → 0 → 255 with a key in the middle.
    const GradientNEW gradient = MakeGradient({{0, {0, 0, 0, 0}}, {65535, {255, 255, 255, 0}}},
                                              {{0, {0, 0, 0, 255}}, {32768, {0, 0, 0, 0}}, {65535, {0, 0, 0, 255}}});
    OptimizedGradient table = MakeUntouchedTable();
    BuildOptimizedGradient(gradient, table);
    ASSERT_EQ(3u, table.count);
    EXPECT_EQ(0u, table.times[0]);
    EXPECT_EQ(32768u, table.times[1]);
    EXPECT_EQ(65535u, table.times[2]);
    // At 32768 the colour fraction is ((32768 × 65536 / 65535) >> 8) = 128: 255 × 128 >> 8 = 127.
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255).AsUInt32(), table.colors[0]);
    // The alpha key lies exactly on this sample, so alpha is the key's own 0, while the colour is
    // interpolated between its two keys.
    EXPECT_EQ(ColorRGBA32(127, 127, 127, 0).AsUInt32(), table.colors[1]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255).AsUInt32(), table.colors[2]);
    // The intervals of 32768 and 32767 differ by one but both give 512 + 1 = 513 after truncation.
    EXPECT_EQ(0x1000000u / 32768 + 1, table.reciprocals[1]);
    EXPECT_EQ(0x1000000u / 32767 + 1, table.reciprocals[2]);
}

// Eight key times hold four distinct values: 20000 occurs three times, twice among the colour keys
// and once among the alpha keys, and the alpha list has 50000 ahead of 20000. Merging must
// therefore remove duplicates within a list as well as between lists. All key values are zero, so
// only the times matter here.
TEST(OptimizedGradient, DuplicateTimesAreRemovedAndTheRestSorted)
{
    const GradientNEW gradient = MakeGradient(
        {{0, {0, 0, 0, 0}}, {20000, {0, 0, 0, 0}}, {20000, {0, 0, 0, 0}}, {65535, {0, 0, 0, 0}}},
        {{0, {0, 0, 0, 0}}, {50000, {0, 0, 0, 0}}, {20000, {0, 0, 0, 0}}, {65535, {0, 0, 0, 0}}});
    OptimizedGradient table = MakeUntouchedTable();
    BuildOptimizedGradient(gradient, table);
    ASSERT_EQ(4u, table.count);
    const uint32_t expected[] = {0, 20000, 50000, 65535};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(expected[k], table.times[k]) << k;
}

TEST(OptimizedGradient, ColourInterpolationCarriesTheColourKeysAlphaWithoutAlphaKeys)
{
    // Fewer than two alpha keys: the alpha bytes of the colour slots are interpolated with the
    // colour times.
    GradientNEW gradient = MakeGradient({{0, {0, 100, 200, 0}}, {65535, {200, 100, 0, 0}}}, {});
    gradient.m_Keys[0].a = 0;
    gradient.m_Keys[1].a = 200;
    // One alpha key is too few to interpolate alpha, yet its time still becomes a sample. That is
    // why the table has three entries instead of two.
    gradient.m_AlphaTimes[0] = 16384;
    gradient.m_NumAlphaKeys = 1;
    OptimizedGradient table = MakeUntouchedTable();
    BuildOptimizedGradient(gradient, table);
    ASSERT_EQ(3u, table.count);
    EXPECT_EQ(16384u, table.times[1]);
    // fraction ((16384 × 65536 / 65535) >> 8) = 64: 200 × 64 >> 8 = 50, and the falling blue
    // lane 200 + (-200 × 64 >> 8) = 150.
    EXPECT_EQ(ColorRGBA32(50, 100, 150, 50).AsUInt32(), table.colors[1]);
}

TEST(OptimizedGradient, WithoutColourKeysEverySampleIsWhiteWithItsAlpha)
{
    GradientNEW gradient = MakeGradient({}, {{0, {0, 0, 0, 0}}, {65535, {0, 0, 0, 255}}});
    gradient.m_NumColorKeys = 1;
    // The single colour key's time coincides with the last alpha time, so it adds no third sample.
    // One colour key is treated like none: rgb is white and only alpha varies.
    gradient.m_ColorTimes[0] = 65535;
    OptimizedGradient table = MakeUntouchedTable();
    BuildOptimizedGradient(gradient, table);
    ASSERT_EQ(2u, table.count);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 0).AsUInt32(), table.colors[0]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255).AsUInt32(), table.colors[1]);
}

TEST(OptimizedGradient, CountsAboveEightUseOnlyTheEightKeySlots)
{
    GradientNEW gradient;
    // Colour times are 0, 9000, … 63000 and alpha times lie one above each, so the eight slots
    // give 16 distinct times, the most two lists of eight can produce. The key bytes stay in range
    // too: 7 × 30 = 210.
    for (int i = 0; i < GradientNEW::kMaxNumKeys; ++i)
    {
        gradient.m_Keys[i] = ColorRGBA32(uint8_t(i * 30), 0, 0, uint8_t(255 - i * 30));
        gradient.m_ColorTimes[i] = uint16_t(i * 9000);
        gradient.m_AlphaTimes[i] = uint16_t(i * 9000 + 1);
    }
    gradient.m_NumColorKeys = 200; // as a damaged file could store it, before any repair
    gradient.m_NumAlphaKeys = 9;
    // Two adjacent tables, so that a write past the end of the first lands in the second and shows
    // up as a lost marker.
    OptimizedGradient table[2];
    std::fill_n(reinterpret_cast<uint32_t*>(table), 2 * 49, kUntouched);
    BuildOptimizedGradient(gradient, table[0]);
    EXPECT_EQ(16u, table[0].count);
    EXPECT_EQ(0u, table[0].times[0]);
    EXPECT_EQ(7u * 9000 + 1, table[0].times[15]);
    // Strictly increasing times rule out duplicates as well as wrong order.
    for (int k = 1; k < 16; ++k)
        EXPECT_LT(table[0].times[k - 1], table[0].times[k]);
    // The neighbouring table is not written.
    EXPECT_EQ(kUntouched, table[1].colors[0]);
}

TEST(OptimizedGradient, UnsortedKeysStayBetweenTheirKeyValues)
{
    // Descending colour and alpha times: every sample must still be one of the key values or
    // between them, channel by channel, with no carry between the packed lanes.
    GradientNEW gradient = MakeGradient({{60000, {10, 250, 30, 0}}, {0, {250, 10, 200, 0}}, {30000, {90, 90, 90, 0}}},
                                        {{65535, {0, 0, 0, 20}}, {100, {0, 0, 0, 240}}});
    OptimizedGradient table = MakeUntouchedTable();
    BuildOptimizedGradient(gradient, table);
    ASSERT_GE(table.count, 2u);
    // The limits are the smallest and largest key value of each channel: red keys 10, 250 and 90
    // give 10 to 250, and alpha keys 20 and 240 give 20 to 240. Exact colours are left open for
    // descending times; a carry or borrow from a neighbouring lane could push a channel outside
    // its limits.
    for (uint32_t k = 0; k < table.count; ++k)
    {
        const ColorRGBA32 color = ColorRGBA32::FromUInt32(table.colors[k]);
        EXPECT_GE(color.r, 10);
        EXPECT_LE(color.r, 250);
        EXPECT_GE(color.g, 10);
        EXPECT_LE(color.g, 250);
        EXPECT_GE(color.b, 30);
        EXPECT_LE(color.b, 200);
        EXPECT_GE(color.a, 20);
        EXPECT_LE(color.a, 240);
    }
}
