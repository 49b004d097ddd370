#pragma once
#include "Runtime/Particles/Modules/MinMaxCurve.h"

// A module curve's value for one particle at normalised age a with its random value r: the
// polynomial forms when the curve has them, else the keys (state 3 then takes the max curve
// alone, without a random pick).
inline float EvaluateOverLifetime(MinMaxCurve& curve, float a, float r)
{
    if (curve.minMaxState == kMinMaxCurveConstant)
        return curve.scalar;
    if (curve.isPolynomial)
    {
        if (curve.minMaxState == kMinMaxCurveCurve)
            return curve.polyMax.Evaluate(a);
        return (1.0f - r) * curve.polyMin.Evaluate(a) + r * curve.polyMax.Evaluate(a);
    }
    float value = curve.maxCurve.Evaluate(a) * curve.scalar;
    if (curve.minMaxState == kMinMaxCurveTwoCurves)
        value = r * value + (1.0f - r) * curve.minCurve.Evaluate(a) * curve.scalar;
    return value;
}
