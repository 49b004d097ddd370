#pragma once

#include "Runtime/Core/Foundation/Math/Vector3.h"

// The points p with Dot(m_Normal, p) + m_Distance == 0. Scripts share this layout: the normal,
// then the distance.
struct Plane
{
    Vector3f m_Normal;
    float m_Distance = 0.0f;

    constexpr Plane() = default;
    constexpr Plane(const Vector3f& normal, float distance) : m_Normal(normal), m_Distance(distance) {}

    constexpr float GetDistanceToPoint(const Vector3f& p) const { return Dot(m_Normal, p) + m_Distance; }
};
