/*
 * Builds perspective and orthographic projection matrices in place. Each setter depends on the
 * initial SetZero, because only the non-zero elements are written afterwards. The perspective
 * forms put −1 at (3, 2), so clip w is −z and the later divide shrinks distant points; the
 * orthographic form keeps w at 1.
 */
#include <cmath>
#include <numbers>

#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float nearPlane, float farPlane)
{
    SetZero();
    Get(0, 0) = 2.0f * nearPlane / (right - left);
    Get(0, 2) = (right + left) / (right - left);
    Get(1, 1) = 2.0f * nearPlane / (top - bottom);
    Get(1, 2) = (top + bottom) / (top - bottom);
    // With near 1 and far 3 this row is (−2, −3): z = −1 gives −1 / 1 = −1, and z = −3 gives 3 / 3
    // = 1.
    Get(2, 2) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    Get(2, 3) = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane)
{
    const float halfAngle = ((fieldOfViewDegrees * 0.5f) / 360.0f) * 2.0f * std::numbers::pi_v<float>;
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, nearPlane, farPlane);
    // Must follow the call, which clears the matrix and writes the unscaled cotangent here. At 90
    // degrees and aspect 2, x gets 0.5 and y keeps 1.
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float nearPlane, float farPlane)
{
    SetZero();
    const float depthRange = nearPlane - farPlane;
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (nearPlane + farPlane) / depthRange;
    Get(2, 3) = 2.0f * nearPlane * farPlane / depthRange;
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    SetZero();
    Get(0, 0) = 2.0f / (right - left);
    Get(0, 3) = -(left + right) / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    Get(1, 3) = -(bottom + top) / (top - bottom);
    Get(2, 2) = -2.0f / (farPlane - nearPlane);
    Get(2, 3) = -(nearPlane + farPlane) / (farPlane - nearPlane);
    Get(3, 3) = 1.0f;
    return *this;
}
