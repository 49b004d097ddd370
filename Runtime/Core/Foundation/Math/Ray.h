#pragma once

#include "Runtime/Core/Foundation/Math/Vector3.h"

// A half-line from an origin along a direction (unit length where callers normalise it). Scripts
// share this layout: origin, then direction.
struct Ray
{
    Vector3f m_Origin;
    Vector3f m_Direction;

    constexpr Ray() = default;
    constexpr Ray(const Vector3f& origin, const Vector3f& direction) : m_Origin(origin), m_Direction(direction) {}

    constexpr Vector3f GetPoint(float distance) const { return m_Origin + m_Direction * distance; }
};
