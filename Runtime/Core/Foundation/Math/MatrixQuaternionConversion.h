#pragma once

#include "Runtime/Core/Foundation/Math/Matrix3x3.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"

// The rotation matrix of a unit quaternion. The 4x4 form has translation 0 and bottom row (0, 0, 0, 1).
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out);

// The (normalised) quaternion of a rotation matrix, by the trace method.
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);
Quaternionf Matrix4x4ToQuaternion(const Matrix4x4f& m);

// The rotation whose columns are (right, up′, forward) with forward along view and up′ as close
// to up as the view allows. A view shorter than 0.00001 or parallel to up writes the identity and
// returns false; a result that would not be orthonormal returns false and leaves out untouched.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out);
// LookRotationToMatrix, then MatrixToQuaternion; out is untouched when the look rotation fails.
bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out);
