#pragma once

#include <cmath>

#include "Runtime/Core/Foundation/Math/Vector3.h"

// Rotation quaternion (x, y, z, w); unit length when it stands for a rotation. q1 * q2 is the
// rotation that applies q2 first, matching the matrix product convention.
struct Quaternionf
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternionf() = default;
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    constexpr bool operator==(const Quaternionf& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    constexpr bool operator!=(const Quaternionf& o) const { return !(*this == o); }

    static const Quaternionf identity;
};

inline constexpr Quaternionf Quaternionf::identity{0.0f, 0.0f, 0.0f, 1.0f};

constexpr Quaternionf operator+(const Quaternionf& a, const Quaternionf& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Quaternionf operator-(const Quaternionf& a, const Quaternionf& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Quaternionf operator-(const Quaternionf& q) { return {-q.x, -q.y, -q.z, -q.w}; }
constexpr Quaternionf operator*(const Quaternionf& q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
constexpr Quaternionf operator*(float s, const Quaternionf& q) { return q * s; }
constexpr Quaternionf operator/(const Quaternionf& q, float s) { return {q.x / s, q.y / s, q.z / s, q.w / s}; }

// Hamilton product.
constexpr Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

constexpr float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
constexpr float SqrMagnitude(const Quaternionf& q) { return Dot(q, q); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(SqrMagnitude(q)); }
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
constexpr Quaternionf Conjugate(const Quaternionf& q) { return {-q.x, -q.y, -q.z, q.w}; }
// The inverse of a unit quaternion is its conjugate; for any other it is conjugate / |q|².
constexpr Quaternionf Inverse(const Quaternionf& q) { return Conjugate(q) / SqrMagnitude(q); }

// Rotates v by the unit quaternion q (q·v·q*), expanded to avoid two full products.
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);

// Unit axis, angle in radians, right-hand rule.
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle);

// The rotation of q as an axis and an angle in radians (2·acos(w)). A q shorter than 0.00001
// counts as the identity, any other is normalised first; an angle within 0.000001 of 0 gives the
// axis (1, 0, 0), since any axis describes it.
void QuaternionToAxisAngle(const Quaternionf& q, Vector3f& axis, float& angle);

// Euler angles in radians to q = qY·qX·qZ: the Z rotation acts first, then X, then Y.
Quaternionf EulerToQuaternion(const Vector3f& angles);

// Spherical interpolation along the shorter arc (b is negated when the dot product is negative).
// Close quaternions (dot ≥ 0.95) take a normalised linear interpolation, where acos and the
// division by sin θ lose precision.
Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t);

bool CompareApproximately(const Quaternionf& a, const Quaternionf& b, float tolerance = 0.00001f);
