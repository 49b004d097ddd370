#pragma once
#include <cstdint>

class AnimationCurve;

// The fast forms of a curve over a normalised time 0 … 1 that particles evaluate many times a
// step: cubic pieces in local time, P(u) = ((a·u + b)·u + c)·u + d, with their first and second
// integrals for the closed-form simulation and the bounds. Coefficients are (a, b, c, d).

// The real roots of a·x³ + b·x² + c·x + d = 0; answers how many (0 to 3) were written.
int SolveCubic(float a, float b, float c, float d, float roots[3]);

// Lowest and highest of a function over an interval.
struct PolynomialRange
{
    float lowest;
    float highest;
};

// The cubic of the curve's piece between keys `left` and `left + 1` (Hermite, a step for an
// infinite slope).
void CurveSegmentCubic(const AnimationCurve& curve, int left, float coefficients[4]);

// Two pieces split at `split`: the first in t, the second in t − split. A curve qualifies with 0
// or 1 keys, or 2 or 3 keys from time 0 to time 1 (within 1e-4).
struct TwoSegmentPolynomial
{
    float segment0[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float segment1[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float split = 1.0f;
    // Set by ToDoubleIntegral: the first piece's integral from 0 to split.
    float integralAtSplit = 0.0f;

    // False, leaving the form as it was, for a curve that does not qualify.
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const;

    // The pieces become their integrals (or double integrals) for the Evaluate… forms below.
    void ToIntegral();
    void ToDoubleIntegral();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    // Over [0, 1], on a form converted by ToIntegral or ToDoubleIntegral; both start at 0.
    PolynomialRange IntegralRange() const;
    PolynomialRange DoubleIntegralRange() const;
};

// Up to eight pieces; the last always ends at 1.01. A curve qualifies when its keys, plus a
// constant piece before a first key later than 0 and after a last key earlier than 1, make at most
// eight pieces.
struct SegmentedPolynomial
{
    static constexpr int kMaxSegments = 8;

    float coefficients[kMaxSegments][4] = {};
    float integralAtStart[kMaxSegments] = {};
    float doubleIntegralAtStart[kMaxSegments] = {};
    float segmentEnd[kMaxSegments] = {};
    int32_t segmentCount = 1;

    static bool Qualifies(const AnimationCurve& curve);
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const;

    void ToIntegral();
    void ToDoubleIntegral();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    PolynomialRange IntegralRange() const;
    PolynomialRange DoubleIntegralRange() const;

private:
    int FindSegment(float t) const;
    float SegmentStart(int index) const { return index == 0 ? 0.0f : segmentEnd[index - 1]; }
    void ComputeIntegralAtStart();
};

// The lowest and highest value of the curve between its first and last key, widened into
// `range` (which starts at [+inf, −inf]).
void WidenByCurveValueRange(const AnimationCurve& curve, PolynomialRange& range);
