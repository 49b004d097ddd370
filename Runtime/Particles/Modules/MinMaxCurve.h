#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Curves/AnimationCurve.h"
#include "Runtime/Particles/Modules/Polynomials.h"

// How a MinMaxCurve gives its value: a constant, a curve over the normalised time, or a random
// pick between two curves or two constants (the first keys' values).
enum MinMaxCurveState : int16_t
{
    kMinMaxCurveConstant = 0,
    kMinMaxCurveCurve = 1,
    kMinMaxCurveTwoCurves = 2,
    kMinMaxCurveTwoConstants = 3,
};

// An animated float of a particle module. The polynomial forms are derived: rebuilt after every
// read and by the consistency checks that change the scalar. Evaluate writes the curves' segment
// caches: one thread at a time (a system's job).
struct MinMaxCurve
{
    MinMaxCurve();

    // At normalised time t with the random value r (0 … 1; 1 picks the max side).
    float Evaluate(float t, float r);
    // Both polynomial forms from the curves and the scalar; true when both could be built (the
    // min form is tried only after the max one).
    bool BuildPolynomials();
    bool CanBuildSegmented() const;
    void BuildSegmented(SegmentedPolynomial& maxOut, SegmentedPolynomial& minOut) const;
    bool UsesMinCurve() const { return minMaxState == kMinMaxCurveTwoCurves || minMaxState == kMinMaxCurveTwoConstants; }

    // (scalar × lowest, scalar × highest) of the max curve, and of the min one in states 2 and 3.
    PolynomialRange ValueRange() const;
    // Lowest and highest of the first and second integral over [0, 1], over both forms.
    PolynomialRange IntegralRange() const;
    PolynomialRange DoubleIntegralRange() const;

    TwoSegmentPolynomial polyMax;
    TwoSegmentPolynomial polyMin;
    float scalar = 1.0f;
    int16_t minMaxState = kMinMaxCurveConstant;
    bool isPolynomial = false;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};

// For a speed range (x low, y high): speed × scale + offset maps it onto [0, 1].
struct ScaleOffset
{
    float scale;
    float offset;
};
ScaleOffset RangeToScaleOffset(float low, float high);
