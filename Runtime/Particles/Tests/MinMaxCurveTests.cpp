/*
 * Checks curve evaluation and its polynomial forms against the keyed curve itself, numeric
 * integration and hand-worked values. A form is built from a curve and a scale, which becomes part
 * of its coefficients; it can then be evaluated, or first be turned into its single or double
 * integral and evaluated as that. The two-segment form takes few keys that span 0 to 1, the
 * segmented form takes more pieces and constant ends. Value and integral ranges are compared with
 * dense samples, and the cubic solver with polynomials of known roots.
 */
#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Particles/Modules/MinMaxCurve.h"

namespace
{
AnimationCurve MakeCurve(std::vector<Keyframe> keys)
{
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    // Clamping holds the end values outside the keys, which gives curves with keys inside (0, 1)
    // their constant pieces.
    curve.SetPreInfinity(kWrapClamp);
    curve.SetPostInfinity(kWrapClamp);
    return curve;
}

// Simpson's rule over [0, t] with many panels.
template<class F>
double Integrate(F f, double t, int panels = 2000)
{
    // panels must be even, because the inner weights run 4, 2, …, 4. With t = 0 the step is 0 and
    // so is the result.
    const double h = t / panels;
    double sum = f(0.0) + f(t);
    for (int i = 1; i < panels; ++i)
        sum += f(i * h) * (i % 2 == 1 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

// Keys of a bumpy curve with two or three keys from 0 to 1, and of one with eight keys inside.
const std::vector<std::vector<Keyframe>> kCurves = {
    {Keyframe(0.0f, 0.0f, 2.0f, 2.0f), Keyframe(1.0f, 2.0f, 2.0f, 2.0f)},
    {Keyframe(0.0f, 1.0f, 0.0f, -3.0f), Keyframe(0.3f, -0.5f, 1.0f, 1.0f), Keyframe(1.0f, 2.0f, 4.0f, 0.0f)},
    {Keyframe(0.0f, 0.5f, 0.0f, 0.0f), Keyframe(1.0f, 0.5f, 0.0f, 0.0f)},
};
} // namespace

TEST(MinMaxCurve, ADefaultCurveIsTheConstantOneWithoutPolynomialForms)
{
    MinMaxCurve curve;
    EXPECT_FALSE(curve.isPolynomial);
    EXPECT_EQ(curve.Evaluate(0.3f, 0.7f), 1.0f);
    EXPECT_EQ(curve.polyMax.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve.polyMin.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(curve.maxCurve.GetKeyCount(), 2);
    EXPECT_EQ(curve.minCurve.GetKey(1).value, 0.0f);
    EXPECT_EQ(curve.maxCurve.GetPostInfinity(), kWrapClamp);
}

TEST(MinMaxCurve, EveryStateGivesItsValueWithAndWithoutPolynomials)
{
    MinMaxCurve curve;
    curve.scalar = 2.0f;
    curve.maxCurve = MakeCurve({Keyframe(0.0f, 1.0f, 1.0f, 1.0f), Keyframe(1.0f, 2.0f, 1.0f, 1.0f)});
    curve.minCurve = MakeCurve({Keyframe(0.0f, -1.0f, 0.0f, 0.0f), Keyframe(1.0f, -1.0f, 0.0f, 0.0f)});
    struct Case
    {
        int16_t state;
        float t, r;
        float expected;
    };
    // r is the weight of the upper end. At t = 0.5 the max curve gives 1.5 × 2 = 3 and the min
    // curve −1 × 2 = −2, so r = 0.25 yields −0.75. With two constants the upper end is the scalar
    // itself, not the max curve: −1.5 + 0.5 = −1 at any t.
    for (const Case& c : {Case{kMinMaxCurveConstant, 0.5f, 0.2f, 2.0f}, Case{kMinMaxCurveCurve, 0.5f, 0.0f, 3.0f},
                          Case{kMinMaxCurveTwoCurves, 0.5f, 0.25f, 0.75f * -2.0f + 0.25f * 3.0f},
                          Case{kMinMaxCurveTwoConstants, 0.9f, 0.25f, 0.75f * -2.0f + 0.25f * 2.0f}})
    {
        curve.minMaxState = c.state;
        for (bool polynomial : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "state " << c.state << (polynomial ? " polynomial" : " curves"));
            // The flag has to be set by hand from the result of the build; Evaluate must give the
            // same value either way.
            curve.isPolynomial = polynomial && curve.BuildPolynomials();
            EXPECT_EQ(curve.isPolynomial, polynomial);
            EXPECT_NEAR(curve.Evaluate(c.t, c.r), c.expected, 1e-5f);
        }
    }
}

TEST(TwoSegmentPolynomial, MatchesTheCurveOnBothSidesOfTheSplit)
{
    for (const auto& keys : kCurves)
    {
        AnimationCurve curve = MakeCurve(keys);
        TwoSegmentPolynomial form;
        ASSERT_TRUE(form.Build(curve, 3.0f));
        // The split sits on the middle key, here 0.3. With two keys there is nothing to divide and
        // it stays at the end of the life.
        EXPECT_EQ(form.split, keys.size() == 3 ? keys[1].time : 1.0f);
        for (float t = 0.0f; t <= 1.0f; t += 0.05f)
            EXPECT_NEAR(form.Evaluate(t), 3.0f * curve.EvaluateWithoutCache(t), 1e-4f) << "t " << t;
    }
    // Two keys: the second piece is a copy of the first.
    TwoSegmentPolynomial two;
    ASSERT_TRUE(two.Build(MakeCurve(kCurves[0]), 1.0f));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(two.segment1[i], two.segment0[i]);
    EXPECT_FLOAT_EQ(two.Evaluate(0.5f), 1.0f);
}

TEST(TwoSegmentPolynomial, OnlyCurvesOfAtMostThreeKeysFromZeroToOneQualify)
{
    struct Case
    {
        std::vector<Keyframe> keys;
        bool qualifies;
    };
    // An empty curve and a single key count as constants, wherever the key lies. Otherwise the
    // first key may miss 0 by a small tolerance, which lies between 0.00009 and 0.0002, the last
    // must reach 1, and four keys are too many.
    const Case cases[] = {
        {{}, true},
        {{Keyframe(0.4f, 2.0f)}, true},
        {{Keyframe(0.00009f, 0.0f), Keyframe(1.0f, 1.0f)}, true},
        {{Keyframe(0.0002f, 0.0f), Keyframe(1.0f, 1.0f)}, false},
        {{Keyframe(0.0f, 0.0f), Keyframe(0.9f, 1.0f)}, false},
        {{Keyframe(0.0f, 0.0f), Keyframe(0.3f, 1.0f), Keyframe(0.6f, 1.0f), Keyframe(1.0f, 1.0f)}, false},
    };
    for (const Case& c : cases)
    {
        TwoSegmentPolynomial form;
        // A marker value: a build that refuses its curve must return before it writes this
        // coefficient.
        form.segment0[3] = 42.0f;
        EXPECT_EQ(form.Build(MakeCurve(c.keys), 1.0f), c.qualifies) << c.keys.size() << " keys";
        if (!c.qualifies)
        {
            EXPECT_EQ(form.segment0[3], 42.0f) << "a refused curve leaves the form";
        }
    }
    TwoSegmentPolynomial single;
    single.Build(MakeCurve({Keyframe(0.4f, 2.0f)}), 1.5f);
    EXPECT_EQ(single.Evaluate(0.1f), 3.0f);
    EXPECT_EQ(single.Evaluate(0.9f), 3.0f);
}

TEST(SegmentedPolynomial, UpToEightPiecesQualifyIncludingTheConstantEnds)
{
    std::vector<Keyframe> nine;
    for (int i = 0; i <= 8; ++i)
        nine.push_back(Keyframe(i / 8.0f, float(i % 3), 0.5f, -0.5f));
    EXPECT_TRUE(SegmentedPolynomial::Qualifies(MakeCurve(nine)));
    std::vector<Keyframe> ten = nine;
    // Nine keys from 0 to 1 make eight pieces. Moving the last one to 0.95 and adding one at 1
    // makes nine, one too many; 0.95 still lies after 0.875, so the keys stay in order.
    ten.back().time = 0.95f;
    ten.push_back(Keyframe(1.0f, 1.0f));
    EXPECT_FALSE(SegmentedPolynomial::Qualifies(MakeCurve(ten)));
    // Keys inside (0, 1): a constant piece before and after.
    const AnimationCurve inside = MakeCurve({Keyframe(0.2f, 1.0f, 0.0f, 2.0f), Keyframe(0.7f, 2.0f, 1.0f, 0.0f)});
    SegmentedPolynomial form;
    ASSERT_TRUE(form.Build(inside, 2.0f));
    // The pieces are the constant 1 up to 0.2, the cubic up to 0.7 and the constant 2 after it.
    // The last end lies a little past 1, so t = 1 still falls inside a piece.
    EXPECT_EQ(form.segmentCount, 3);
    EXPECT_EQ(form.segmentEnd[2], 1.01f);
    for (float t = 0.0f; t <= 1.0f; t += 0.05f)
        EXPECT_NEAR(form.Evaluate(t), 2.0f * inside.EvaluateWithoutCache(t), 1e-4f) << "t " << t;
}

TEST(Polynomials, IntegralsAgreeWithNumericIntegration)
{
    const AnimationCurve inside = MakeCurve({Keyframe(0.2f, 1.0f, 0.0f, 2.0f), Keyframe(0.7f, 2.0f, 1.0f, 0.0f)});
    std::vector<AnimationCurve> curves = {inside};
    for (const auto& keys : kCurves)
        curves.push_back(MakeCurve(keys));
    for (size_t c = 0; c < curves.size(); ++c)
    {
        SCOPED_TRACE(c);
        const AnimationCurve& curve = curves[c];
        const auto value = [&](double t) { return double(curve.EvaluateWithoutCache(float(t))); };
        SegmentedPolynomial single;
        SegmentedPolynomial dbl;
        ASSERT_TRUE(single.Build(curve, 1.0f) && dbl.Build(curve, 1.0f));
        single.ToIntegral();
        dbl.ToDoubleIntegral();
        TwoSegmentPolynomial twoSingle;
        TwoSegmentPolynomial twoDouble;
        // The two-segment form refuses the first curve, whose keys start at 0.2 and end at 0.7;
        // that curve is checked with the segmented form alone.
        const bool hasTwoSegment = twoSingle.Build(curve, 1.0f) && twoDouble.Build(curve, 1.0f);
        if (hasTwoSegment)
        {
            twoSingle.ToIntegral();
            twoDouble.ToDoubleIntegral();
        }
        for (double t : {0.1, 0.25, 0.3, 0.5, 0.8, 1.0})
        {
            const double integral = Integrate(value, t);
            // The inner integral runs once for each outer point, about 200 × 200 evaluations,
            // hence fewer panels than above.
            const double doubleIntegral = Integrate([&](double s) { return Integrate(value, s, 200); }, t, 200);
            EXPECT_NEAR(single.EvaluateIntegral(float(t)), integral, 1e-3) << "t " << t;
            EXPECT_NEAR(dbl.EvaluateDoubleIntegral(float(t)), doubleIntegral, 1e-3) << "t " << t;
            if (hasTwoSegment)
            {
                EXPECT_NEAR(twoSingle.EvaluateIntegral(float(t)), integral, 1e-3) << "t " << t;
                EXPECT_NEAR(twoDouble.EvaluateDoubleIntegral(float(t)), doubleIntegral, 1e-3) << "t " << t;
            }
        }
        // The ranges hold every sampled value of the integral (and start from 0).
        const PolynomialRange range = single.IntegralRange();
        for (double t = 0.0; t <= 1.0; t += 0.01)
        {
            const float sampled = single.EvaluateIntegral(float(t));
            EXPECT_LE(range.lowest, sampled + 1e-4f);
            EXPECT_GE(range.highest, sampled - 1e-4f);
        }
        // The integral is 0 at t = 0, so its range must contain 0 even if the curve has one sign
        // throughout.
        EXPECT_LE(range.lowest, 0.0f);
        EXPECT_GE(range.highest, 0.0f);
    }
}

TEST(MinMaxCurve, RangesCoverBothCurvesAndANegativeScalarReversesThem)
{
    MinMaxCurve curve;
    curve.maxCurve = MakeCurve(kCurves[1]);
    curve.minCurve = MakeCurve({Keyframe(0.0f, 3.0f), Keyframe(1.0f, 3.0f)});
    curve.minMaxState = kMinMaxCurveCurve;
    // The curve enters its key at 0.3 with slope 1 and so dips below that key's −0.5 just before
    // it. The range must find such turning points between keys; key values alone would miss this
    // one. No forms have been built here.
    PolynomialRange range = curve.ValueRange();
    float lowest = 1e9f, highest = -1e9f;
    for (float t = 0.0f; t <= 1.0f; t += 0.001f)
    {
        lowest = std::min(lowest, curve.maxCurve.EvaluateWithoutCache(t));
        highest = std::max(highest, curve.maxCurve.EvaluateWithoutCache(t));
    }
    EXPECT_NEAR(range.lowest, lowest, 1e-3f);
    EXPECT_NEAR(range.highest, highest, 1e-3f);
    curve.minMaxState = kMinMaxCurveTwoCurves;
    EXPECT_EQ(curve.ValueRange().highest, 3.0f);
    curve.scalar = -2.0f;
    range = curve.ValueRange();
    // The scalar multiplies both ends without swapping them: 3 × −2 = −6 stays in highest, while
    // lowest becomes about 1. Code that reads a range must not rely on lowest ≤ highest.
    EXPECT_EQ(range.highest, -6.0f);
    EXPECT_GT(range.lowest, range.highest);

    // The integral range of the constant 2 over [0, 1] is [0, 2], the double integral's [0, 1].
    MinMaxCurve flat;
    flat.scalar = 2.0f;
    flat.isPolynomial = flat.BuildPolynomials();
    EXPECT_NEAR(flat.IntegralRange().highest, 2.0f, 1e-5f);
    EXPECT_NEAR(flat.DoubleIntegralRange().highest, 1.0f, 1e-5f);
    EXPECT_EQ(flat.IntegralRange().lowest, 0.0f);
}

TEST(SolveCubic, FindsTheRealRootsOfCubicsQuadraticsAndLines)
{
    struct Case
    {
        float a, b, c, d;
        std::vector<float> roots;
    };
    // With a = 0 the solver falls back to the quadratic, with b = 0 as well to the line. A
    // constant has no roots, even though nothing is left to divide by. The first case is (x − 1)(x
    // − 2)(x − 3); the second, x(x² + 1), has one real root.
    const Case cases[] = {
        {1.0f, -6.0f, 11.0f, -6.0f, {1.0f, 2.0f, 3.0f}},
        {1.0f, 0.0f, 1.0f, 0.0f, {0.0f}},
        {2.0f, 0.0f, 0.0f, -16.0f, {2.0f}},
        {0.0f, 1.0f, -3.0f, 2.0f, {1.0f, 2.0f}},
        {0.0f, 1.0f, 0.0f, 1.0f, {}},
        {0.0f, 0.0f, 2.0f, -1.0f, {0.5f}},
        {0.0f, 0.0f, 0.0f, 1.0f, {}},
    };
    for (const Case& c : cases)
    {
        float roots[3];
        const int count = SolveCubic(c.a, c.b, c.c, c.d, roots);
        // The first count entries are valid, and no order is assumed, so they are sorted before
        // the comparison.
        std::vector<float> found(roots, roots + count);
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found.size(), c.roots.size()) << c.a << " " << c.b << " " << c.c << " " << c.d;
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], c.roots[i], 1e-3f);
    }
}

TEST(MinMaxCurve, RangeToScaleOffsetMapsTheSpeedRangeOntoZeroToOne)
{
    // The two conditions fix the result: scale 1 / (6 − 2) = 0.25 and offset −0.5.
    const ScaleOffset mapping = RangeToScaleOffset(2.0f, 6.0f);
    EXPECT_FLOAT_EQ(2.0f * mapping.scale + mapping.offset, 0.0f);
    EXPECT_FLOAT_EQ(6.0f * mapping.scale + mapping.offset, 1.0f);
}
