#pragma once
#include <cmath>
#include "Runtime/Core/Foundation/Math/Quaternion.h"

// 2-D physics sees a rotation only by its twist about z. The angle of that twist, in radians
// (taken with a non-negative w, so a rotation and its negation agree); 0 when the rotation has no
// twist part at all.
inline float AngleAboutZ(const Quaternionf& rotation)
{
    const float sign = rotation.w < 0.0f ? -1.0f : 1.0f;
    return 2.0f * std::atan2(rotation.z * sign, rotation.w * sign);
}

inline Quaternionf RotationAboutZ(float radians) { return Quaternionf(0.0f, 0.0f, std::sin(radians * 0.5f), std::cos(radians * 0.5f)); }

// The rotation with its twist about z replaced by the angle: tilts about x and y remain.
inline Quaternionf WithAngleAboutZ(const Quaternionf& rotation, float radians)
{
    const Quaternionf swing = rotation * Conjugate(RotationAboutZ(AngleAboutZ(rotation)));
    return Normalize(swing * RotationAboutZ(radians));
}
