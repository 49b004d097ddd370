/*
 * Rotates vectors by quaternions, converts to and from angle forms, interpolates and compares. The
 * conversions work with half angles, because a unit quaternion holds the sine and cosine of half
 * its rotation. Only QuaternionToAxisAngle normalises its input; the others use the values as
 * given.
 */
#include "Runtime/Core/Foundation/Math/Quaternion.h"

#include <algorithm>

Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    // v' = v + 2w(u × v) + 2u × (u × v) with u = q.xyz.
    const Vector3f u(q.x, q.y, q.z);
    // For a quarter turn about Z and v = (1, 0, 0), t is (0, 1.4142, 0), and the sum below is (1,
    // 0, 0) + (0, 1, 0) + (−1, 0, 0) = (0, 1, 0).
    const Vector3f t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle)
{
    const float half = angle * 0.5f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

void QuaternionToAxisAngle(const Quaternionf& q, Vector3f& axis, float& angle)
{
    const float length = Magnitude(q);
    const Quaternionf unit = length < 0.00001f ? Quaternionf::identity : q / length;
    // Normalising can leave w a rounding step beyond 1, where acos has no value.
    angle = 2.0f * std::acos(std::clamp(unit.w, -1.0f, 1.0f));
    if (std::fabs(angle) <= 0.000001f)
    {
        axis = Vector3f::xAxis;
        return;
    }
    axis = Vector3f(unit.x, unit.y, unit.z) * (1.0f / std::sqrt(1.0f - unit.w * unit.w));
}

Quaternionf EulerToQuaternion(const Vector3f& angles)
{
    const Quaternionf qX(std::sin(angles.x * 0.5f), 0.0f, 0.0f, std::cos(angles.x * 0.5f));
    const Quaternionf qY(0.0f, std::sin(angles.y * 0.5f), 0.0f, std::cos(angles.y * 0.5f));
    const Quaternionf qZ(0.0f, 0.0f, std::sin(angles.z * 0.5f), std::cos(angles.z * 0.5f));
    return qY * qX * qZ;
}

Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    float dot = Dot(a, b);
    Quaternionf target = b;
    if (dot < 0.0f)
    {
        dot = -dot;
        target = -b;
    }

    // For unit inputs dot is now at least 0, so sinAngle stays above 0.31. With dot 0.5 and t 0.5
    // both weights are 0.577, and the result already has length 1.
    if (dot < 0.95f)
    {
        const float angle = std::acos(dot);
        const float sinAngle = std::sin(angle);
        return (a * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) / sinAngle;
    }
    return Normalize(a + (target - a) * t);
}

bool CompareApproximately(const Quaternionf& a, const Quaternionf& b, float tolerance)
{
    // Compares components, not rotations: q and −q turn vectors identically yet differ here.
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance &&
           std::fabs(a.w - b.w) <= tolerance;
}
