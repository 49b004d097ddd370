/*
 * Turns a module's scalar, curves and state into one float, and gives the ranges of that float and
 * of its first two integrals. Evaluate takes the two-piece polynomials when isPolynomial is set
 * and the curves times the scalar otherwise. The polynomials already hold the scalar, so
 * BuildPolynomials has to run again after a change to the scalar, the state or a curve. The
 * integral ranges convert copies, because a conversion overwrites the coefficients.
 */
#include "Runtime/Particles/Modules/MinMaxCurve.h"
#include <algorithm>
#include <limits>

namespace
{
// Keys (0, value) and (1, value), flat, clamped on both sides.
void MakeFlatCurve(AnimationCurve& curve, float value)
{
    const Keyframe keys[2] = {Keyframe(0.0f, value, 0.0f, 0.0f), Keyframe(1.0f, value, 0.0f, 0.0f)};
    curve.Assign(keys, keys + 2);
    curve.SetPreInfinity(kWrapClamp);
    curve.SetPostInfinity(kWrapClamp);
}

float FirstKeyValue(const AnimationCurve& curve) { return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f; }

// Lowest lies above highest, so the first value widened in sets both ends.
PolynomialRange EmptyRange() { return {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}; }

PolynomialRange Union(const PolynomialRange& a, const PolynomialRange& b)
{
    return {std::min(a.lowest, b.lowest), std::max(a.highest, b.highest)};
}
} // namespace

MinMaxCurve::MinMaxCurve()
{
    MakeFlatCurve(maxCurve, 1.0f);
    MakeFlatCurve(minCurve, 0.0f);
    polyMax.Build(maxCurve, 1.0f);
    polyMin.Build(minCurve, 1.0f);
}

float MinMaxCurve::Evaluate(float t, float r)
{
    switch (minMaxState)
    {
        case kMinMaxCurveConstant:
            return scalar;
        case kMinMaxCurveTwoConstants:
            // Time plays no part here: first keys 1 (min) and 3 (max) with scalar 2 and r 0.25
            // give 0.75 × 2 + 0.25 × 6 = 3.
            return (1.0f - r) * scalar * FirstKeyValue(minCurve) + r * scalar * FirstKeyValue(maxCurve);
        case kMinMaxCurveCurve:
            // In this state BuildPolynomials makes polyMin from the max curve too, so r cancels
            // out. The scalar is already in the coefficients and must not be applied again.
            if (isPolynomial)
                return (1.0f - r) * polyMin.Evaluate(t) + r * polyMax.Evaluate(t);
            return scalar * maxCurve.Evaluate(t);
        case kMinMaxCurveTwoCurves:
            if (isPolynomial)
                return (1.0f - r) * polyMin.Evaluate(t) + r * polyMax.Evaluate(t);
            return (1.0f - r) * scalar * minCurve.Evaluate(t) + r * scalar * maxCurve.Evaluate(t);
        default:
            return scalar;
    }
}

bool MinMaxCurve::BuildPolynomials()
{
    // A failed max form returns early and leaves polyMin as it was, so the pair belongs together
    // only after true.
    if (!polyMax.Build(maxCurve, scalar))
        return false;
    return polyMin.Build(UsesMinCurve() ? minCurve : maxCurve, scalar);
}

bool MinMaxCurve::CanBuildSegmented() const
{
    return SegmentedPolynomial::Qualifies(maxCurve) && (!UsesMinCurve() || SegmentedPolynomial::Qualifies(minCurve));
}

void MinMaxCurve::BuildSegmented(SegmentedPolynomial& maxOut, SegmentedPolynomial& minOut) const
{
    // The results of Build are dropped, so CanBuildSegmented has to hold before this call.
    maxOut.Build(maxCurve, scalar);
    minOut.Build(UsesMinCurve() ? minCurve : maxCurve, scalar);
}

PolynomialRange MinMaxCurve::ValueRange() const
{
    PolynomialRange range = EmptyRange();
    WidenByCurveValueRange(maxCurve, range);
    if (UsesMinCurve())
        WidenByCurveValueRange(minCurve, range);
    return {scalar * range.lowest, scalar * range.highest};
}

PolynomialRange MinMaxCurve::IntegralRange() const
{
    if (isPolynomial)
    {
        TwoSegmentPolynomial maxForm = polyMax;
        TwoSegmentPolynomial minForm = polyMin;
        maxForm.ToIntegral();
        minForm.ToIntegral();
        return Union(maxForm.IntegralRange(), minForm.IntegralRange());
    }
    SegmentedPolynomial maxForm;
    SegmentedPolynomial minForm;
    BuildSegmented(maxForm, minForm);
    maxForm.ToIntegral();
    minForm.ToIntegral();
    return Union(maxForm.IntegralRange(), minForm.IntegralRange());
}

PolynomialRange MinMaxCurve::DoubleIntegralRange() const
{
    if (isPolynomial)
    {
        TwoSegmentPolynomial maxForm = polyMax;
        TwoSegmentPolynomial minForm = polyMin;
        maxForm.ToDoubleIntegral();
        minForm.ToDoubleIntegral();
        return Union(maxForm.DoubleIntegralRange(), minForm.DoubleIntegralRange());
    }
    SegmentedPolynomial maxForm;
    SegmentedPolynomial minForm;
    BuildSegmented(maxForm, minForm);
    maxForm.ToDoubleIntegral();
    minForm.ToDoubleIntegral();
    return Union(maxForm.DoubleIntegralRange(), minForm.DoubleIntegralRange());
}

ScaleOffset RangeToScaleOffset(float low, float high)
{
    // From 2 to 6 the scale is 0.25 and the offset −0.5, so a speed of 4 maps to 0.5.
    const float scale = 1.0f / (high - low);
    return {scale, -low * scale};
}
