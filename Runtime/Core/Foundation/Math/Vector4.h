/*
 * Provides the four-float counterpart of Vector3f, with conversions to and from it. Arithmetic,
 * products, lengths and comparisons treat w just like the other three components, so code that
 * gives w a special meaning has to handle it separately.
 */
#pragma once

#include <cmath>

#include "Runtime/Core/Foundation/Math/Vector3.h"

// Four-component float vector: homogeneous points, tangents (xyz direction, w handedness),
// shader parameters. Fields in serialised order x, y, z, w.
struct Vector4f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4f() = default;
    constexpr Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    // With the usual homogeneous convention, w is 1 for a point, which translation moves, and 0
    // for a direction, which it does not.
    constexpr Vector4f(const Vector3f& v, float inW) : x(v.x), y(v.y), z(v.z), w(inW) {}
    explicit Vector4f(const float* xyzw) : x(xyzw[0]), y(xyzw[1]), z(xyzw[2]), w(xyzw[3]) {}

    // Relies on the four fields being adjacent in this order; i must be 0 to 3.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    // Simply drops w; there is no perspective divide.
    constexpr Vector3f xyz() const { return {x, y, z}; }

    constexpr Vector4f& operator+=(const Vector4f& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4f& operator-=(const Vector4f& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4f& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }

    // Exact on all four components, so two tangents differing only in handedness are unequal.
    constexpr bool operator==(const Vector4f& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Vector4f& o) const { return !(*this == o); }

    static const Vector4f zero;
    static const Vector4f one;
};

inline constexpr Vector4f Vector4f::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4f Vector4f::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4f operator+(const Vector4f& a, const Vector4f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4f operator-(const Vector4f& a, const Vector4f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4f operator-(const Vector4f& v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4f operator*(const Vector4f& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
// Delegates to the other operand order, so both give identical results.
constexpr Vector4f operator*(float s, const Vector4f& v) { return v * s; }
constexpr Vector4f operator/(const Vector4f& v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }

constexpr float Dot(const Vector4f& a, const Vector4f& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Includes w: (1, 0, 0, 1) gives 2. For the length of the direction alone, take xyz() first.
constexpr float SqrMagnitude(const Vector4f& v) { return Dot(v, v); }
inline float Magnitude(const Vector4f& v) { return std::sqrt(SqrMagnitude(v)); }

inline bool CompareApproximately(const Vector4f& a, const Vector4f& b, float tolerance = 0.00001f)
{
    // The one tolerance applies to each component, inclusive, and a NaN anywhere yields false.
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance &&
           std::fabs(a.w - b.w) <= tolerance;
}
