/*
 * Provides a two-float value type with componentwise arithmetic and the free functions built on
 * it. Most of it is constexpr; the functions that call the maths library for roots, absolute
 * values or minima are plain inline. Lengths build on one another: Normalize uses Magnitude, which
 * uses SqrMagnitude, which uses Dot.
 */
#pragma once

#include <cmath>

// Two-component float vector (texture coordinates, screen positions). A plain value type:
// trivially copyable, fields in serialised order x, y.
struct Vector2f
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2f() = default;
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    // Index 0 is x and 1 is y; this relies on the fields staying adjacent and in this order, and i
    // must be 0 or 1.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    constexpr Vector2f& operator+=(const Vector2f& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2f& operator-=(const Vector2f& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2f& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2f& operator/=(float s) { x /= s; y /= s; return *this; }

    // Exact comparison: 0 equals -0, and a vector holding a NaN is unequal even to itself.
    // CompareApproximately allows for rounding.
    constexpr bool operator==(const Vector2f& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2f& o) const { return !(*this == o); }

    static const Vector2f zero;
    static const Vector2f one;
};

// Defined outside the struct because its type is still incomplete inside; inline lets several
// source files include the definition.
inline constexpr Vector2f Vector2f::zero{0.0f, 0.0f};
inline constexpr Vector2f Vector2f::one{1.0f, 1.0f};

constexpr Vector2f operator+(const Vector2f& a, const Vector2f& b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2f operator-(const Vector2f& a, const Vector2f& b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2f operator-(const Vector2f& v) { return {-v.x, -v.y}; }
constexpr Vector2f operator*(const Vector2f& v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2f operator*(float s, const Vector2f& v) { return {v.x * s, v.y * s}; }
constexpr Vector2f operator/(const Vector2f& v, float s) { return {v.x / s, v.y / s}; }

constexpr float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
constexpr float SqrMagnitude(const Vector2f& v) { return Dot(v, v); }
inline float Magnitude(const Vector2f& v) { return std::sqrt(SqrMagnitude(v)); }
constexpr Vector2f Scale(const Vector2f& a, const Vector2f& b) { return {a.x * b.x, a.y * b.y}; }
// Needs a non-zero length; (3, 4) has length 5 and gives (0.6, 0.8).
inline Vector2f Normalize(const Vector2f& v) { return v / Magnitude(v); }
inline Vector2f Abs(const Vector2f& v) { return {std::fabs(v.x), std::fabs(v.y)}; }
// Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2). If
// one operand is NaN, fmin returns the other.
inline Vector2f Min(const Vector2f& a, const Vector2f& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
inline Vector2f Max(const Vector2f& a, const Vector2f& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }

inline bool CompareApproximately(const Vector2f& a, const Vector2f& b, float tolerance = 0.00001f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}
