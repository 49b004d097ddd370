/*
 * Provides the three-float value type that the direction helpers and transform loops work on, with
 * its arithmetic, products, lengths and comparisons. Operators return new values, while the
 * compound assignments change the vector in place. Normalising comes in a plain form and one with
 * a fallback for very short input.
 */
#pragma once

#include <cmath>

// Three-component float vector: positions, directions, scales, box centres and extents.
// Trivially copyable with fields in serialised order x, y, z; arrays of it are packed 12-byte
// records, which the transform kernels rely on.
struct Vector3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Reads three consecutive floats; explicit keeps a float pointer from silently turning into a
    // vector.
    explicit Vector3f(const float* xyz) : x(xyz[0]), y(xyz[1]), z(xyz[2]) {}

    // Treats the three fields as an array, so their order and adjacency matter; i must be 0 to 2.
    // NormalizeRobust depends on this to address components by computed index.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    constexpr Vector3f& operator+=(const Vector3f& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3f& operator-=(const Vector3f& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    // Exact, without tolerance: 0 equals -0 and a NaN component makes the vectors unequal.
    constexpr bool operator==(const Vector3f& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vector3f& o) const { return !(*this == o); }

    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
};

inline constexpr Vector3f Vector3f::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3f Vector3f::xAxis{1.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::yAxis{0.0f, 1.0f, 0.0f};
inline constexpr Vector3f Vector3f::zAxis{0.0f, 0.0f, 1.0f};

constexpr Vector3f operator+(const Vector3f& a, const Vector3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3f operator-(const Vector3f& a, const Vector3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3f operator-(const Vector3f& v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3f operator*(const Vector3f& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3f operator*(float s, const Vector3f& v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3f operator/(const Vector3f& v, float s) { return {v.x / s, v.y / s, v.z / s}; }

constexpr float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters, as swapping the arguments negates the result: xAxis with yAxis gives zAxis.
// Parallel inputs give a zero vector, which is why Slerp handles those cases before using this as
// an axis.
constexpr Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Avoids the square root when only comparing lengths, but squares the components, so values around
// 1e20 overflow to infinity.
constexpr float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }
// Divides by the length; a zero vector gives NaNs (callers that may pass one use NormalizeSafe
// or NormalizeRobust).
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& fallback = Vector3f::zero)
{
    float length = Magnitude(v);
    // A length of exactly 0.00001 already takes the fallback. A NaN length fails the comparison
    // and takes it too.
    return length > 0.00001f ? v / length : fallback;
}
// Multiplies axis by axis, unlike Dot, which sums the products.
constexpr Vector3f Scale(const Vector3f& a, const Vector3f& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vector3f Abs(const Vector3f& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}
// The result is the componentwise upper corner of the two, as for growing a box; a NaN operand is
// ignored in favour of the other.
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}

inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float tolerance = 0.00001f)
{
    // Each axis is tested separately, so the vectors may lie up to about 1.73 times the tolerance
    // apart and still match. Any NaN difference makes the result false.
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}
