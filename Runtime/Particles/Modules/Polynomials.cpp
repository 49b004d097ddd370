#include "Runtime/Particles/Modules/Polynomials.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Core/Foundation/Curves/AnimationCurve.h"

namespace
{
// How far the first and last keys may lie from 0 and 1 for the two-piece form.
constexpr float kKeyTimeTolerance = 1e-4f;
// Lies past 1, so that a time rounded slightly above 1 still falls within the last piece.
constexpr float kLastSegmentEnd = 1.01f;

// The highest power comes first and c[3] is the constant; u counts from the start of the piece,
// not from time 0.
float EvaluateCubic(const float c[4], float u) { return ((c[0] * u + c[1]) * u + c[2]) * u + c[3]; }
// u·(d + u·(c + u·(b + u·a))): a piece converted to its integral, from its start.
float EvaluateIntegralPiece(const float c[4], float u) { return u * (c[3] + u * (c[2] + u * (c[1] + u * c[0]))); }

// The factor u that integration adds is left to EvaluateIntegralPiece: 3u² has c[1] = 3, which
// becomes 1 and evaluates to u³.
void ToIntegralCoefficients(float c[4])
{
    c[0] /= 4.0f;
    c[1] /= 3.0f;
    c[2] /= 2.0f;
}

// Two integrations divide u³ by 4 × 5, u² by 3 × 4, u by 2 × 3 and the constant by 2. The
// evaluators supply the missing u².
void ToDoubleIntegralCoefficients(float c[4])
{
    c[0] /= 20.0f;
    c[1] /= 12.0f;
    c[2] /= 6.0f;
    c[3] /= 2.0f;
}

// The integral of an unconverted piece from its start over length u.
float IntegralOfPiece(const float c[4], float u) { return u * (c[3] + u * (c[2] / 2.0f + u * (c[1] / 3.0f + u * c[0] / 4.0f))); }

void Widen(PolynomialRange& range, float value)
{
    range.lowest = std::min(range.lowest, value);
    range.highest = std::max(range.highest, value);
}

// Where the integral of the piece [start, end) may turn: the roots of the piece's own cubic, which
// a piece converted by ToIntegral holds as (4a, 3b, 2c, d).
template<class EvaluateAt>
void WidenByIntegralPiece(const float converted[4], float start, float end, PolynomialRange& range, EvaluateAt integralAt)
{
    float roots[3];
    // The factors undo the division of ToIntegral, so the cubic solved is the curve itself: its
    // integral can turn only where the curve is zero.
    const int count = SolveCubic(4.0f * converted[0], 3.0f * converted[1], 2.0f * converted[2], converted[3], roots);
    for (int i = 0; i < count; ++i)
    {
        const float t = start + roots[i];
        // The roots count from the start of the piece, and one outside it belongs to a stretch
        // where another cubic holds.
        if (start <= t && t < end)
            Widen(range, integralAt(t));
    }
    // The end needs its own test because an integral without a turn has its extreme there. The
    // start needs none: it is time 0, where the integral is 0, or the end of the piece before.
    Widen(range, integralAt(end));
}

// Sampled at 0.05, 0.10, … 1.0, stepping in single precision.
template<class EvaluateAt>
PolynomialRange SampleDoubleIntegral(EvaluateAt doubleIntegralAt)
{
    // Starts at 0, the double integral at time 0, so the result contains 0 even when every sample
    // lies on one side.
    PolynomialRange range{0.0f, 0.0f};
    float t = 0.05f;
    for (int i = 0; i < 20; ++i, t += 0.05f)
        Widen(range, doubleIntegralAt(t));
    return range;
}
} // namespace

// Writes the real roots of a·x³ + b·x² + c·x + d and returns their number, 0 to 3; the entries
// after that stay unset. Leading coefficients near zero drop the equation to a quadratic or a
// linear one, which keeps the divisions away from tiny values. A constant gives 0 roots, even when
// it is zero itself. The roots are not sorted, and a double root is written twice in the quadratic
// case.
int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(a) < 1e-4f)
    {
        if (std::fabs(b) < 1e-5f)
        {
            if (std::fabs(c) > 1e-5f)
            {
                roots[0] = -d / c;
                return 1;
            }
            return 0;
        }
        // With b = 1, c = −3 and d = 2 the discriminant is 1 and the roots are 2 and 1.
        const float disc = c * c - 4.0f * b * d;
        if (disc < 0.0f)
            return 0;
        const float root = std::sqrt(disc);
        roots[0] = (root - c) / (2.0f * b);
        roots[1] = (-root - c) / (2.0f * b);
        return 2;
    }

    // Substituting x = y − f removes the square term and leaves y³ + 3g·y + 2q = 0. The sign of h
    // + q² then tells one real root from three.
    const double f = double(b) / (3.0 * a);
    const double g = double(c) / (3.0 * a) - f * f;
    const double h = g * g * g;
    const double q = double(d) / (2.0 * a) + f * f * f - (double(c) / a) * f / 2.0;
    double root0;
    if (h + q * q >= 0.0)
    {
        const double s = std::sqrt(h + q * q) - q;
        const double l = std::cbrt(s);
        root0 = l - f - g / l;
    }
    else
    {
        // Three real roots: here q² < −h, so −q / k lies between −1 and 1 as acos needs. For x³ −
        // 6x² + 11x − 6, f = −2, g = −1/3 and q = 0, so theta is 90° and root0 comes out at 3.
        const double k = std::sqrt(-h);
        const double theta = std::acos(-q / k);
        const double cubeRootK = std::cbrt(k);
        root0 = (cubeRootK - g / cubeRootK) * std::cos(theta / 3.0) - f;
    }
    roots[0] = static_cast<float>(root0);

    // Deflate by the first root; the quadratic left gives the other two.
    const float r = roots[0];
    // Continuing with the root 3 of x³ − 6x² + 11x − 6: bPrime = −3 and cPrime = 2, so x² − 3x + 2
    // is left, with the roots 2 and 1.
    const float bPrime = r * a + b;
    const float cPrime = r * b + c + r * r * a;
    const float disc = bPrime * bPrime - 4.0f * a * cPrime;
    if (disc < 0.0f)
        return 1;
    const float root = std::sqrt(disc);
    roots[1] = (root - bPrime) / (2.0f * a);
    roots[2] = (-root - bPrime) / (2.0f * a);
    return 3;
}

// Rewrites the Hermite segment between keys left and left + 1 as powers of the time since the left
// key, so left + 1 must be an existing key. Values 0 and 1 one time unit apart with flat slopes
// give −2u³ + 3u².
void CurveSegmentCubic(const AnimationCurve& curve, int left, float coefficients[4])
{
    const Keyframe& k0 = curve.GetKey(left);
    const Keyframe& k1 = curve.GetKey(left + 1);
    const float infinity = std::numeric_limits<float>::infinity();
    // An infinite slope marks a stepped segment, which holds the left value up to the next key.
    if (k0.outSlope == infinity || k1.inSlope == infinity)
    {
        coefficients[0] = coefficients[1] = coefficients[2] = 0.0f;
        coefficients[3] = k0.value;
        return;
    }
    // Keys at the same time would otherwise divide by zero below.
    const float delta = std::max(k1.time - k0.time, 1e-4f);
    const float diff = k1.value - k0.value;
    coefficients[0] = (delta * (k0.outSlope + k1.inSlope) - 2.0f * diff) / (delta * delta * delta);
    coefficients[1] = (3.0f * diff - delta * (2.0f * k0.outSlope + k1.inSlope)) / (delta * delta);
    coefficients[2] = k0.outSlope;
    coefficients[3] = k0.value;
}

// --- TwoSegmentPolynomial ---------------------------------------------------------------------

bool TwoSegmentPolynomial::Build(const AnimationCurve& curve, float scale)
{
    // Both refusals come before the first write, so a false result leaves the earlier form intact.
    // Three keys make two pieces, the most this form holds; a curve of one key is constant, so its
    // time does not matter.
    const int keys = curve.GetKeyCount();
    if (keys >= 4)
        return false;
    if (keys >= 2 && (std::fabs(curve.GetKey(0).time) > kKeyTimeTolerance || std::fabs(curve.GetKey(keys - 1).time - 1.0f) > kKeyTimeTolerance))
        return false;

    split = 1.0f;
    std::fill(segment0, segment0 + 4, 0.0f);
    std::fill(segment1, segment1 + 4, 0.0f);
    if (keys == 0)
        return true;
    if (keys == 1)
    {
        segment0[3] = segment1[3] = curve.GetKey(0).value * scale;
        return true;
    }
    CurveSegmentCubic(curve, 0, segment0);
    if (keys == 2)
    {
        // With the split at 1 the second piece takes no part for times up to 1.
        std::copy(segment0, segment0 + 4, segment1);
    }
    else
    {
        CurveSegmentCubic(curve, 1, segment1);
        split = curve.GetKey(1).time;
    }
    // Scaling the coefficients scales the value and both integrals alike, so the evaluators need
    // no factor.
    for (int i = 0; i < 4; ++i)
    {
        segment0[i] *= scale;
        segment1[i] *= scale;
    }
    return true;
}

float TwoSegmentPolynomial::Evaluate(float t) const
{
    // The split itself belongs to the first piece, whose local time is t because it starts at 0.
    return split < t ? EvaluateCubic(segment1, t - split) : EvaluateCubic(segment0, t);
}

void TwoSegmentPolynomial::ToIntegral()
{
    ToIntegralCoefficients(segment0);
    ToIntegralCoefficients(segment1);
}

void TwoSegmentPolynomial::ToDoubleIntegral()
{
    // Has to come before the conversion, since IntegralOfPiece expects the plain coefficients.
    integralAtSplit = IntegralOfPiece(segment0, split);
    ToDoubleIntegralCoefficients(segment0);
    ToDoubleIntegralCoefficients(segment1);
}

float TwoSegmentPolynomial::EvaluateIntegral(float t) const
{
    // The first term stops growing at the split and the second is 0 until then, so their sum needs
    // no branch.
    return EvaluateIntegralPiece(segment0, std::min(split, t)) + EvaluateIntegralPiece(segment1, std::max(t - split, 0.0f));
}

float TwoSegmentPolynomial::EvaluateDoubleIntegral(float t) const
{
    const float m = std::min(split, t);
    const float x = std::max(t - split, 0.0f);
    const float* a = segment0;
    const float* b = segment1;
    // Past the split, the integral reached there keeps adding in proportion to x. A constant 2
    // with the split at 0.5 has integralAtSplit 1, and at t = 1 gives 0.5 + 0.25 + 0.25 = 1, which
    // is t².
    return x * integralAtSplit + m * m * (a[3] + m * (a[2] + m * (a[1] + m * a[0]))) + x * x * (b[3] + x * (b[2] + x * (b[1] + x * b[0])));
}

PolynomialRange TwoSegmentPolynomial::IntegralRange() const
{
    PolynomialRange range{0.0f, 0.0f};
    const auto integralAt = [this](float t) { return EvaluateIntegral(t); };
    WidenByIntegralPiece(segment0, 0.0f, split, range, integralAt);
    WidenByIntegralPiece(segment1, split, 1.0f, range, integralAt);
    return range;
}

PolynomialRange TwoSegmentPolynomial::DoubleIntegralRange() const
{
    return SampleDoubleIntegral([this](float t) { return EvaluateDoubleIntegral(t); });
}

// --- SegmentedPolynomial ----------------------------------------------------------------------

bool SegmentedPolynomial::Qualifies(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    // Keys at 0.2 and 0.6 need three pieces: flat up to 0.2, the cubic, and flat up to 1. Build
    // makes the same exact comparisons with 0 and 1, so its pieces stay within this count.
    const int pieces = keys - (curve.GetKey(0).time == 0.0f ? 1 : 0) + (curve.GetKey(keys - 1).time != 1.0f ? 1 : 0);
    return pieces <= kMaxSegments;
}

bool SegmentedPolynomial::Build(const AnimationCurve& curve, float scale)
{
    if (!Qualifies(curve))
        return false;
    *this = SegmentedPolynomial();
    // One piece over the whole range serves a curve with no key or one key.
    segmentCount = 1;
    segmentEnd[0] = kLastSegmentEnd;
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    if (keys == 1)
    {
        coefficients[0][3] = curve.GetKey(0).value * scale;
        return true;
    }

    int piece = 0;
    // Holds the first value until the first key, as a clamped curve does.
    if (curve.GetKey(0).time != 0.0f)
    {
        coefficients[piece][3] = curve.GetKey(0).value;
        segmentEnd[piece++] = curve.GetKey(0).time;
    }
    for (int k = 0; k + 1 < keys; ++k)
    {
        CurveSegmentCubic(curve, k, coefficients[piece]);
        segmentEnd[piece++] = curve.GetKey(k + 1).time;
    }
    if (curve.GetKey(keys - 1).time != 1.0f)
    {
        coefficients[piece][3] = curve.GetKey(keys - 1).value;
        segmentEnd[piece++] = 1.0f;
    }
    segmentCount = piece;
    // Whichever piece came last is stretched past 1; keys at 0.2 and 0.6 end with the bounds 0.2,
    // 0.6 and 1.01.
    segmentEnd[segmentCount - 1] = kLastSegmentEnd;
    for (int i = 0; i < segmentCount; ++i)
        for (float& c : coefficients[i])
            c *= scale;
    return true;
}

int SegmentedPolynomial::FindSegment(float t) const
{
    // A time on a boundary goes to the earlier piece, and one beyond every end falls back to the
    // last.
    for (int i = 0; i < segmentCount; ++i)
        if (t <= segmentEnd[i])
            return i;
    return segmentCount - 1;
}

float SegmentedPolynomial::Evaluate(float t) const
{
    const int i = FindSegment(t);
    return EvaluateCubic(coefficients[i], t - SegmentStart(i));
}

void SegmentedPolynomial::ComputeIntegralAtStart()
{
    // A running sum over the plain coefficients, so it must precede any conversion. The last piece
    // adds nothing, which keeps its stretched end out of the sums.
    integralAtStart[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
        integralAtStart[i + 1] = integralAtStart[i] + IntegralOfPiece(coefficients[i], segmentEnd[i] - SegmentStart(i));
}

void SegmentedPolynomial::ToIntegral()
{
    ComputeIntegralAtStart();
    for (int i = 0; i < segmentCount; ++i)
        ToIntegralCoefficients(coefficients[i]);
}

void SegmentedPolynomial::ToDoubleIntegral()
{
    ComputeIntegralAtStart();
    for (int i = 0; i < segmentCount; ++i)
        ToDoubleIntegralCoefficients(coefficients[i]);
    // Reads the converted coefficients and the finished integralAtStart, so this loop has to
    // follow both steps above.
    doubleIntegralAtStart[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float delta = std::max(segmentEnd[i] - SegmentStart(i), 0.0f);
        const float* c = coefficients[i];
        doubleIntegralAtStart[i + 1] =
            doubleIntegralAtStart[i] + delta * integralAtStart[i] + delta * delta * (c[3] + delta * (c[2] + delta * (c[1] + delta * c[0])));
    }
}

float SegmentedPolynomial::EvaluateIntegral(float t) const
{
    const int i = FindSegment(t);
    return integralAtStart[i] + EvaluateIntegralPiece(coefficients[i], t - SegmentStart(i));
}

float SegmentedPolynomial::EvaluateDoubleIntegral(float t) const
{
    const int i = FindSegment(t);
    const float u = t - SegmentStart(i);
    const float* c = coefficients[i];
    // The three terms are the double integral up to this piece, the integral at its start carried
    // over u, and the piece's own share.
    return doubleIntegralAtStart[i] + u * integralAtStart[i] + u * u * (c[3] + u * (c[2] + u * (c[1] + u * c[0])));
}

PolynomialRange SegmentedPolynomial::IntegralRange() const
{
    PolynomialRange range{0.0f, 0.0f};
    const auto integralAt = [this](float t) { return EvaluateIntegral(t); };
    for (int i = 0; i < segmentCount; ++i)
        WidenByIntegralPiece(coefficients[i], SegmentStart(i), segmentEnd[i], range, integralAt);
    return range;
}

PolynomialRange SegmentedPolynomial::DoubleIntegralRange() const
{
    return SampleDoubleIntegral([this](float t) { return EvaluateDoubleIntegral(t); });
}

// --- Value range ------------------------------------------------------------------------------

void WidenByCurveValueRange(const AnimationCurve& curve, PolynomialRange& range)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    Widen(range, curve.GetKey(0).value);
    for (int k = 0; k + 1 < keys; ++k)
    {
        float c[4];
        CurveSegmentCubic(curve, k, c);
        const float start = curve.GetKey(k).time;
        const float end = curve.GetKey(k + 1).time;
        // Turning points: the roots of 3a·u² + 2b·u + c inside the piece.
        float roots[2];
        int count = 0;
        const float a3 = 3.0f * c[0];
        const float b2 = 2.0f * c[1];
        if (std::fabs(a3) < 1e-5f)
        {
            // The slope is linear here, so it has one zero: 4u − 4u² has b2 = −8 and turns at u =
            // 0.5, where the value 1 widens the range.
            if (std::fabs(b2) > 1e-5f)
                roots[count++] = -c[2] / b2;
        }
        else
        {
            const float disc = b2 * b2 - 4.0f * a3 * c[2];
            if (disc >= 0.0f)
            {
                const float root = std::sqrt(disc);
                roots[count++] = (root - b2) / (2.0f * a3);
                roots[count++] = (-root - b2) / (2.0f * a3);
            }
        }
        for (int i = 0; i < count; ++i)
            if (roots[i] >= 0.0f && start + roots[i] < end)
                Widen(range, EvaluateCubic(c, roots[i]));
        // A piece that rises or falls throughout has its extreme at an end. The start is covered
        // by the first key or by the step before.
        Widen(range, EvaluateCubic(c, end - start));
    }
}
