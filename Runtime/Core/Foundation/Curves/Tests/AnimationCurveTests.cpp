/*
 * Holds the cached path of AnimationCurve against the uncached one and both against hand-worked
 * values. MakeCurve and MakeSmoothStep build most of the curves; tables of rows then drive the
 * same checks over modes, times and hints. What the cache holds is read through
 * GetEvaluationCache: its index and range show which segment the last rebuild chose, and a start
 * of +∞ shows that it was dropped. Evaluate changes that state, so the order of calls matters
 * within the cache tests.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "Runtime/Core/Foundation/Curves/AnimationCurve.h"

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();

AnimationCurve MakeCurve(std::vector<Keyframe> keys, int pre = kWrapClamp, int post = kWrapClamp)
{
    AnimationCurve curve;
    // Assign does not sort, so callers list the keys in time order. An empty list passes an empty
    // range and leaves the curve without keys.
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    return curve;
}

// Keys (0, 0) and (1, 1) with flat tangents: the smooth step 3s² - 2s³.
AnimationCurve MakeSmoothStep(int pre, int post)
{
    return MakeCurve({Keyframe(0, 0), Keyframe(1, 1)}, pre, post);
}

// The two quarter points differ, SmoothStep(0.25) = 0.15625 and SmoothStep(0.75) = 0.84375, so a
// reversed repetition is told apart from a forward one.
float SmoothStep(float s)
{
    return 3.0f * s * s - 2.0f * s * s * s;
}

const char* ModeName(int mode)
{
    switch (mode)
    {
        case kWrapPingPong: return "ping-pong";
        case kWrapRepeat: return "repeat";
        case kWrapClamp: return "clamp";
        default: return "other";
    }
}
} // namespace

TEST(AnimationCurve, SmoothStepAtAndBetweenKeysForEveryWrapMode)
{
    struct Row
    {
        int pre;
        int post;
        float time;
        float expected;
        // Marks a row whose expected value holds only for Evaluate; the uncached path is then
        // expected to give the last key's value, 1.
        bool cachedOnly = false;
    };
    const Row rows[] = {
        {kWrapClamp, kWrapClamp, 0.0f, 0.0f},
        {kWrapClamp, kWrapClamp, 1.0f, 1.0f},
        {kWrapClamp, kWrapClamp, 0.5f, 0.5f},
        {kWrapClamp, kWrapClamp, 0.25f, SmoothStep(0.25f)},
        {kWrapClamp, kWrapClamp, 5.0f, 1.0f},
        {kWrapClamp, kWrapClamp, -5.0f, 0.0f},
        {kWrapClamp, kWrapRepeat, 1.25f, SmoothStep(0.25f)},
        // Cached evaluation starts the next repetition at the last key; the uncached path still
        // sees the last key there.
        {kWrapClamp, kWrapRepeat, 1.0f, 0.0f, true},
        {kWrapClamp, kWrapRepeat, 7.5f, 0.5f},
        {kWrapRepeat, kWrapClamp, -0.75f, SmoothStep(0.25f)},
        {kWrapRepeat, kWrapClamp, -3.5f, 0.5f},
        {kWrapClamp, kWrapPingPong, 1.25f, SmoothStep(0.75f)},
        {kWrapClamp, kWrapPingPong, 2.25f, SmoothStep(0.25f)},
        {kWrapPingPong, kWrapClamp, -0.25f, SmoothStep(0.25f)},
        {kWrapPingPong, kWrapClamp, -1.25f, SmoothStep(0.75f)},
        {kWrapClamp, 7, 1.25f, SmoothStep(0.25f)},  // an unknown mode repeats
    };
    for (const Row& row : rows)
    {
        // A new curve per row, so no row starts from a segment cached by an earlier one.
        AnimationCurve curve = MakeSmoothStep(row.pre, row.post);
        const float uncachedExpected = row.cachedOnly ? 1.0f : row.expected;
        EXPECT_NEAR(uncachedExpected, curve.EvaluateWithoutCache(row.time), 1e-5f)
            << ModeName(row.pre) << "/" << ModeName(row.post) << " at " << row.time;
        EXPECT_NEAR(row.expected, curve.Evaluate(row.time), 1e-5f)
            << ModeName(row.pre) << "/" << ModeName(row.post) << " at " << row.time;
    }
}

TEST(AnimationCurve, CachedMatchesUncachedOnSweepsInBothDirections)
{
    // Uneven keys with slopes, swept forward and back through the range and three lengths
    // beyond it on each side, for every combination of wrap modes.
    const std::vector<Keyframe> keys = {
        Keyframe(-1.0f, 2.0f, 0.0f, 1.5f), Keyframe(-0.2f, -1.0f, -3.0f, 2.0f), Keyframe(0.1f, 0.5f, 4.0f, -1.0f),
        Keyframe(0.9f, 3.0f, 0.0f, 0.0f),  Keyframe(1.7f, 1.0f, -2.0f, kInf),   Keyframe(2.0f, 4.0f, 1.0f, 1.0f),
    };
    for (int pre : {kWrapPingPong, kWrapRepeat, kWrapClamp})
    {
        for (int post : {kWrapPingPong, kWrapRepeat, kWrapClamp})
        {
            // One curve serves both sweeps, so each Evaluate starts from the cache left by the one
            // before: rising times lead the search ahead of the hint, falling ones behind it,
            // until a wrap jumps across the range.
            AnimationCurve curve = MakeCurve(keys, pre, post);
            std::vector<float> times;
            for (float t = -10.0f; t <= 11.0f; t += 0.0137f)
                times.push_back(t);
            for (float t = 11.0f; t >= -10.0f; t -= 0.0291f)
                times.push_back(t);
            for (float t : times)
            {
                const float uncached = curve.EvaluateWithoutCache(t);
                // ASSERT ends the test at the first mismatch. The tolerance leaves room for
                // rounding, since the cached path subtracts a shifted segment start while the
                // uncached one wraps the time itself.
                ASSERT_NEAR(uncached, curve.Evaluate(t), 2e-3f)
                    << ModeName(pre) << "/" << ModeName(post) << " at " << t;
            }
        }
    }
}

TEST(AnimationCurve, TimeInsideTheCachedSegmentHitsTheCache)
{
    AnimationCurve curve = MakeCurve({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 0), Keyframe(3, 5)});
    // 1.2 lies between keys 1 and 2, so this call builds the segment covering [1, 2).
    curve.Evaluate(1.2f);
    const AnimationCurve::Cache first = curve.GetEvaluationCache();
    EXPECT_EQ(1, first.index);
    EXPECT_EQ(1.0f, first.time);
    EXPECT_EQ(2.0f, first.timeEnd);

    // 1.0 is the inclusive start and 1.999 lies just below the exclusive end, so all three are
    // hits.
    for (float t : {1.0f, 1.5f, 1.999f})
    {
        EXPECT_NEAR(curve.EvaluateWithoutCache(t), curve.Evaluate(t), 1e-6f) << t;
        const AnimationCurve::Cache& now = curve.GetEvaluationCache();
        EXPECT_EQ(first.index, now.index);
        EXPECT_EQ(first.time, now.time);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(first.coeff[c], now.coeff[c]);
    }

    // Leaving the segment moves the cache to the next one.
    EXPECT_NEAR(curve.EvaluateWithoutCache(2.5f), curve.Evaluate(2.5f), 1e-6f);
    // 2.5 is past timeEnd; from hint 1 the search finds key 3 as the first later key, so key 2 is
    // the left one.
    EXPECT_EQ(2, curve.GetEvaluationCache().index);
}

TEST(AnimationCurve, RepeatCacheCoversTheRepetitionItWasBuiltFor)
{
    AnimationCurve curve = MakeSmoothStep(kWrapClamp, kWrapRepeat);
    // 3.25 wraps to 0.25 with an offset of 3, so the cached segment covers [3, 4).
    EXPECT_NEAR(SmoothStep(0.25f), curve.Evaluate(3.25f), 1e-5f);
    const AnimationCurve::Cache& cache = curve.GetEvaluationCache();
    EXPECT_NEAR(3.0f, cache.time, 1e-6f);
    EXPECT_NEAR(4.0f, cache.timeEnd, 1e-6f);
    EXPECT_NEAR(SmoothStep(0.75f), curve.Evaluate(3.75f), 1e-5f);
}

TEST(AnimationCurve, ClampCachesAreFlat)
{
    AnimationCurve curve = MakeCurve({Keyframe(0, 2), Keyframe(1, 3)});
    // Past the end the cache is flat from the last key to +∞, so 1e30 below is a hit, while +∞
    // fails time < timeEnd and takes the clamp branch again.
    EXPECT_EQ(3.0f, curve.Evaluate(5.0f));
    EXPECT_EQ(1.0f, curve.GetEvaluationCache().time);
    EXPECT_EQ(kInf, curve.GetEvaluationCache().timeEnd);
    EXPECT_EQ(3.0f, curve.Evaluate(1e30f));
    EXPECT_EQ(3.0f, curve.Evaluate(kInf));

    EXPECT_EQ(2.0f, curve.Evaluate(-5.0f));
    EXPECT_EQ(-1005.0f, curve.GetEvaluationCache().time);
    EXPECT_EQ(0.0f, curve.GetEvaluationCache().timeEnd);
    // -∞ is below any finite start, so it misses and gets the first key's value straight from the
    // clamp branch.
    EXPECT_EQ(2.0f, curve.Evaluate(-kInf));
    EXPECT_EQ(2.0f, curve.Evaluate(-kInf));  // and again, now from the cache
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue)
{
    struct Row
    {
        float leftOut;
        float rightIn;
    };
    const Row rows[] = {{kInf, 0.0f}, {0.0f, kInf}, {-kInf, 0.0f}, {kInf, kInf}};
    for (const Row& row : rows)
    {
        AnimationCurve curve = MakeCurve({Keyframe(0, 4, 0, row.leftOut), Keyframe(1, 8, row.rightIn, 0)});
        for (float t : {0.0f, 0.3f, 0.999f})
        {
            EXPECT_EQ(4.0f, curve.EvaluateWithoutCache(t)) << row.leftOut << " " << row.rightIn << " at " << t;
            EXPECT_EQ(4.0f, curve.Evaluate(t)) << row.leftOut << " " << row.rightIn << " at " << t;
        }
        // The step ends at the right key: from time 1 on, the clamp gives that key's value.
        EXPECT_EQ(8.0f, curve.Evaluate(1.0f));
    }
}

TEST(AnimationCurve, ZeroLengthSegmentStaysFinite)
{
    // Keys 1 and 2 share a time: the cached cubic takes the length as 0.0001, the uncached
    // Hermite gives the left value.
    AnimationCurve curve = MakeCurve({Keyframe(0, 0), Keyframe(1, 10, 5, 5), Keyframe(1, 20, 5, 5), Keyframe(2, 30)});
    AnimationCurve::Cache cache = curve.GetEvaluationCache();
    // Called directly, since a search may pick the segment after the pair instead. With a rise of
    // 10 over 0.0001 the leading coefficient is about -2e13, large but finite.
    curve.CalculateCacheData(cache, 1, 2, 0.0f);
    for (float c : cache.coeff)
        EXPECT_TRUE(std::isfinite(c));
    EXPECT_EQ(10.0f, cache.coeff[3]);
    EXPECT_EQ(1.0f, cache.time);
    // Only the divisor is stretched; the cached range stays empty, so no time can hit it.
    EXPECT_EQ(1.0f, cache.timeEnd);

    // At 1.0 the search lands on key 2, the later of the pair, so both paths start from 20.
    for (float t : {0.5f, 1.0f, 1.5f})
    {
        EXPECT_TRUE(std::isfinite(curve.Evaluate(t))) << t;
        EXPECT_NEAR(curve.EvaluateWithoutCache(t), curve.Evaluate(t), 1e-4f) << t;
    }
}

TEST(AnimationCurve, AllKeysAtOneTimeWrapWithoutNaN)
{
    for (int mode : {kWrapPingPong, kWrapRepeat, kWrapClamp})
    {
        AnimationCurve curve = MakeCurve({Keyframe(1, 5), Keyframe(1, 7)}, mode, mode);
        for (float t : {-3.0f, 1.0f, 4.0f})
        {
            // Only NaN is ruled out, since the two keys give different values: under clamp,
            // Evaluate returns 5 before time 1 and 7 from it on.
            EXPECT_FALSE(std::isnan(curve.Evaluate(t))) << ModeName(mode) << " at " << t;
            EXPECT_FALSE(std::isnan(curve.EvaluateWithoutCache(t))) << ModeName(mode) << " at " << t;
        }
        EXPECT_EQ(1.0f, curve.WrapTime(-3.0f)) << ModeName(mode);
        EXPECT_EQ(1.0f, curve.WrapTime(4.0f)) << ModeName(mode);
    }
}

TEST(AnimationCurve, OneKeyOrNoKeyIgnoresTimeAndWrapModes)
{
    for (int mode : {kWrapPingPong, kWrapRepeat, kWrapClamp})
    {
        // The slope of 1 has no effect: with one key both paths return its value before any
        // wrapping or search.
        AnimationCurve single = MakeCurve({Keyframe(2, 6, 1, 1)}, mode, mode);
        AnimationCurve empty = MakeCurve({}, mode, mode);
        for (float t : {-100.0f, 0.0f, 2.0f, 3.5f, kInf})
        {
            EXPECT_EQ(6.0f, single.Evaluate(t));
            EXPECT_EQ(6.0f, single.EvaluateWithoutCache(t));
            EXPECT_EQ(0.0f, empty.Evaluate(t));
            EXPECT_EQ(0.0f, empty.EvaluateWithoutCache(t));
        }
    }
}

TEST(AnimationCurve, WrapTimeByMode)
{
    struct Row
    {
        int pre;
        int post;
        float time;
        float expected;
    };
    // Keys from 1 to 3 (length 2).
    const Row rows[] = {
        {kWrapClamp, kWrapClamp, 0.0f, 1.0f},      {kWrapClamp, kWrapClamp, 9.0f, 3.0f},
        {kWrapClamp, kWrapClamp, 2.5f, 2.5f},      {kWrapRepeat, kWrapRepeat, 3.5f, 1.5f},
        {kWrapRepeat, kWrapRepeat, 0.5f, 2.5f},    {kWrapRepeat, kWrapRepeat, -3.0f, 1.0f},
        {kWrapPingPong, kWrapPingPong, 3.5f, 2.5f}, {kWrapPingPong, kWrapPingPong, 5.5f, 1.5f},
        {kWrapPingPong, kWrapPingPong, 0.5f, 1.5f}, {kWrapPingPong, kWrapPingPong, -1.5f, 2.5f},
        {kWrapClamp, kWrapRepeat, 0.5f, 1.0f},     {kWrapRepeat, kWrapClamp, 3.5f, 3.0f},
        {kWrapClamp, kWrapClamp, 3.0f, 3.0f},
    };
    for (const Row& row : rows)
    {
        // Only the mode on the side of the time counts. Ping-pong at -1.5 shows the fold: offset
        // -2.5 becomes 1.5 within the period of 4, then 2 - |1.5 - 2| = 1.5, which gives 2.5.
        AnimationCurve curve = MakeCurve({Keyframe(1, 0), Keyframe(3, 1)}, row.pre, row.post);
        EXPECT_FLOAT_EQ(row.expected, curve.WrapTime(row.time))
            << ModeName(row.pre) << "/" << ModeName(row.post) << " at " << row.time;
    }
}

TEST(AnimationCurve, FindIndexForSamplingFromHintsAndWithout)
{
    AnimationCurve curve = MakeCurve({Keyframe(0, 0), Keyframe(1, 0), Keyframe(2, 0), Keyframe(3, 0), Keyframe(4, 0),
                                      Keyframe(5, 0), Keyframe(6, 0), Keyframe(7, 0)});
    struct Row
    {
        int hint;
        float time;
        int left;
        int right;
    };
    // Hint 0 reaches 2.5 with its third key ahead and hint 6 reaches 4.5 two keys back; 1.5 from
    // hint 6 is too far and goes to the binary search. Times outside the keys return the same end
    // key twice.
    const Row rows[] = {
        {-1, 3.5f, 3, 4}, {0, 2.5f, 2, 3}, {0, 5.5f, 5, 6},  // beyond three keys ahead: searched
        {6, 4.5f, 4, 5},  {6, 1.5f, 1, 2}, {2, 2.0f, 2, 3}, {5, 7.0f, 7, 7},
        {0, -1.0f, 0, 0}, {3, 100.0f, 7, 7}, {99, 3.5f, 3, 4}, // an out-of-range hint is ignored
    };
    for (const Row& row : rows)
    {
        AnimationCurve::Cache cache = curve.GetEvaluationCache();
        cache.index = row.hint;
        int left = -5;
        int right = -5;
        curve.FindIndexForSampling(cache, row.time, left, right);
        EXPECT_EQ(row.left, left) << "hint " << row.hint << " at " << row.time;
        EXPECT_EQ(row.right, right) << "hint " << row.hint << " at " << row.time;
    }
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesDuplicates)
{
    AnimationCurve curve;
    EXPECT_EQ(0, curve.AddKey(Keyframe(1, 10)));
    EXPECT_EQ(1, curve.AddKey(Keyframe(3, 30)));
    EXPECT_EQ(1, curve.AddKey(Keyframe(2, 20)));
    EXPECT_EQ(0, curve.AddKey(Keyframe(0, 0)));
    ASSERT_EQ(4, curve.GetKeyCount());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(float(i), curve.GetKey(i).time);

    curve.Evaluate(1.5f);
    // Confirms that the cache was filled; otherwise the check for +∞ after the refused key would
    // prove nothing.
    ASSERT_NE(kInf, curve.GetEvaluationCache().time);
    EXPECT_EQ(-1, curve.AddKey(Keyframe(2, 99)));
    EXPECT_EQ(4, curve.GetKeyCount());
    EXPECT_EQ(20.0f, curve.GetKey(2).value);
    EXPECT_EQ(kInf, curve.GetEvaluationCache().time); // invalidated all the same
    EXPECT_EQ(0, curve.GetEvaluationCache().index);
}

TEST(AnimationCurve, RemoveKeysErasesTheHalfOpenRange)
{
    AnimationCurve curve = MakeCurve({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 2), Keyframe(3, 3), Keyframe(4, 4)});
    // Caches index 3, which no longer exists once two keys are gone, so a kept cache would be
    // stale.
    curve.Evaluate(3.5f);
    curve.RemoveKeys(1, 3);
    ASSERT_EQ(3, curve.GetKeyCount());
    EXPECT_EQ(0.0f, curve.GetKey(0).time);
    EXPECT_EQ(3.0f, curve.GetKey(1).time);
    EXPECT_EQ(4.0f, curve.GetKey(2).time);
    EXPECT_EQ(kInf, curve.GetEvaluationCache().time);
    EXPECT_NEAR(curve.EvaluateWithoutCache(3.5f), curve.Evaluate(3.5f), 1e-6f);

    curve.RemoveKeys(2, 10); // an end past the keys stops at the last key
    EXPECT_EQ(2, curve.GetKeyCount());
    curve.RemoveKeys(1, 1);
    EXPECT_EQ(2, curve.GetKeyCount());
}

TEST(AnimationCurve, ScaleTimeStretchesKeysAndTangents)
{
    AnimationCurve original = MakeCurve({Keyframe(0, 0, 0, 2), Keyframe(1, 1, -1, 0), Keyframe(2, 0, 3, 3)});
    AnimationCurve scaled = original;
    scaled.Evaluate(0.5f);
    scaled.ScaleTime(4.0f);
    EXPECT_EQ(kInf, scaled.GetEvaluationCache().time);
    EXPECT_EQ(4.0f, scaled.GetKey(1).time);
    EXPECT_EQ(0.5f, scaled.GetKey(0).outSlope);
    EXPECT_EQ(-0.25f, scaled.GetKey(1).inSlope);
    // Stretching by 4 moves the value at t to 4t; at t = 2 the scaled curve is at its last key and
    // clamps to 0.
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f, 1.7f, 2.0f})
        EXPECT_NEAR(original.EvaluateWithoutCache(t), scaled.Evaluate(4.0f * t), 1e-5f) << t;
}

TEST(AnimationCurve, KeysLiveUnderTheAnimationLabel)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0, 1));
    // A dynamic_array made without a label would report kMemDynamicArray; the curve's constructor
    // passes kMemAnimation, and copying takes over the source's label.
    EXPECT_EQ(kMemAnimation, curve.GetKeys().get_label());
    const AnimationCurve copy = curve;
    EXPECT_EQ(kMemAnimation, copy.GetKeys().get_label());
    EXPECT_EQ(1.0f, copy.GetKey(0).value);
}
