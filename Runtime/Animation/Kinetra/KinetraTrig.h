#pragma once
#include <algorithm>
#include <cmath>

// The fixed polynomials the animation runtime uses for the sine, cosine, arc-sine and arc-cosine
// of rotation angles: every platform turns a clip into the same pose bit for bit.
namespace kinetra
{
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kInverseTwoPi = 0.15915494f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;

// sin(2π u) for u within a quarter turn of 0.
inline float SineOfTurn(float u) { return u * (6.2831855f - 41.283184f * u * u + 76.03546f * u * u * u * u); }
// cos(2π h) and sin(2π h) for any h, in turns (nearest integer: ties to even).
inline float CosineOfTurns(float h) { return SineOfTurn(0.25f - std::fabs(h - std::nearbyint(h))); }
inline float SineOfTurns(float h) { return CosineOfTurns(h - 0.25f); }

// The angle brought into one turn around 0, with the angle's sign.
inline float WrapAngle(float angle)
{
    const float a = std::fabs(angle) + kPi;
    const float wrapped = a - std::trunc(a / kTwoPi) * kTwoPi - kPi;
    return std::signbit(angle) ? -wrapped : wrapped;
}

// tan(angle / 2), the angle first wrapped and its half clamped to ±halfLimit; a cosine of no size
// is taken as 1e-06, so a half turn still makes a finite tangent.
inline float TanHalf(float angle, float halfLimit = kHalfPi)
{
    const float half = std::clamp(WrapAngle(angle) * 0.5f, -halfLimit, halfLimit);
    const float turns = half * kInverseTwoPi;
    const float cosine = CosineOfTurns(turns);
    const float safeCosine = std::fabs(cosine) < 1e-06f ? 1e-06f : cosine;
    return SineOfTurns(turns) / safeCosine;
}

// asin(s) for s in [0, 1] (a value a rounding step past 1 reads 1).
inline float ArcSineOfUnit(float s)
{
    const float x = std::min(s, 1.0f);
    return 1.57046f - std::sqrt(1.0f - x) * (1.57046f - 0.202755f * x + 0.0472596f * x * x);
}
// acos(x) for x in [-1, 1].
inline float ArcCosine(float x)
{
    const float a = std::min(std::fabs(x), 1.0f);
    return kHalfPi - std::copysign(ArcSineOfUnit(a), x);
}
} // namespace kinetra
