/*
 * Compares vectors and rotations within a tolerance and builds quaternions from an axis and an
 * angle. The checks are non-fatal, so a test goes on after a mismatch.
 */
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Animation/Kinetra/KinetraMath.h"

inline void ExpectNear4(const kinetra::float4& actual, const kinetra::float4& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// A rotation of angle radians about the unit axis.
inline kinetra::float4 AxisAngle(float x, float y, float z, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return kinetra::float4(x * s, y * s, z * s, std::cos(angle * 0.5f));
}

// The same rotation whatever the sign.
inline void ExpectSameRotation(const kinetra::float4& a, const kinetra::float4& b, float tolerance = 1e-5f)
{
    // For unit quaternions the dot is 1 for q against q and -1 for q against -q.
    EXPECT_NEAR(std::fabs(kinetra::Dot(kinetra::QuatNormalize(a), kinetra::QuatNormalize(b))), 1.0f, tolerance);
}
