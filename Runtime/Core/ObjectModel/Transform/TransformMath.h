#pragma once
#include <cmath>
#include "Runtime/Core/Foundation/Math/Matrix3x3.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"

// Small pose helpers shared by the transform's files.

// Unit length; a quaternion shorter than 1e-5 (a zeroed or degenerate input) becomes the identity
// instead of NaNs.
inline Quaternionf NormalizeRotationSafe(const Quaternionf& rotation)
{
    const float length = Magnitude(rotation);
    if (!(length >= 1e-5f))
        return Quaternionf::identity;
    return rotation / length;
}

// 1/s per component, 0 for a component of magnitude 1e-5 or less: a flattened axis maps every
// point onto its plane instead of to infinity.
inline float InverseScaleComponentSafe(float s)
{
    return std::fabs(s) > 1e-5f ? 1.0f / s : 0.0f;
}
inline Vector3f InverseScaleSafe(const Vector3f& scale)
{
    return Vector3f(InverseScaleComponentSafe(scale.x), InverseScaleComponentSafe(scale.y), InverseScaleComponentSafe(scale.z));
}

// R(rotation) · diag(scale).
inline Matrix3x3f RotationAndScaleMatrix(const Quaternionf& rotation, const Vector3f& scale)
{
    Matrix3x3f matrix;
    QuaternionToMatrix3x3(rotation, matrix);
    for (int row = 0; row < 3; ++row)
    {
        matrix.Get(row, 0) *= scale.x;
        matrix.Get(row, 1) *= scale.y;
        matrix.Get(row, 2) *= scale.z;
    }
    return matrix;
}
