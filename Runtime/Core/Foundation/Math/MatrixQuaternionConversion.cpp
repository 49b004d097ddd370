/*
 * Converts between quaternions and rotation matrices, and builds a rotation from a view and an up
 * direction. One template writes the nine rotation elements for both matrix sizes, and the 4x4
 * function fills in the other seven. In the opposite direction everything ends in
 * MatrixToQuaternion: the 4x4 form first reduces to a 3x3, and the look rotation first builds its
 * matrix.
 */
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"

#include <cmath>

namespace
{
// Writes the rotation of q into a column-major matrix with the given column stride (3 or 4).
template <int Stride>
void WriteQuaternionRotation(const Quaternionf& q, float* m)
{
    // The formulas hold for a unit q only, and nothing here normalises it. A quarter turn about Z,
    // (0, 0, 0.7071, 0.7071), gives zz = wz = 1, so column 0 becomes (0, 1, 0): X turns to Y.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    auto at = [m](int row, int column) -> float& { return m[column * Stride + row]; };
    at(0, 0) = 1.0f - (yy + zz);
    at(1, 0) = xy + wz;
    at(2, 0) = xz - wy;
    at(0, 1) = xy - wz;
    at(1, 1) = 1.0f - (xx + zz);
    at(2, 1) = yz + wx;
    at(0, 2) = xz + wy;
    at(1, 2) = yz - wx;
    at(2, 2) = 1.0f - (xx + yy);
}
}

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    WriteQuaternionRotation<3>(q, out.m_Data);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    WriteQuaternionRotation<4>(q, out.m_Data);
    out[3] = out[7] = out[11] = 0.0f;
    out[12] = out[13] = out[14] = 0.0f;
    out[15] = 1.0f;
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    Quaternionf q;
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        // For a rotation the trace is 4w² − 1, so s is 2w here and 1 / (4w) after the
        // reassignment. Each difference below equals 4w times a component. A positive trace keeps
        // s above 1, so the division is well conditioned.
        float s = std::sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        s = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // Largest diagonal element picks the component computed from the square root, which keeps
        // the division well away from zero.
        static const int kNext[3] = {1, 2, 0};
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = kNext[i];
        const int k = kNext[j];
        // The cyclic order i, j, k keeps the sign of w right for every choice of i. A half turn
        // about X has the diagonal (1, −1, −1): i = 0, s = 2, and q becomes (1, 0, 0, 0).
        float s = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = s * 0.5f;
        s = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    return Normalize(q);
}

Quaternionf Matrix4x4ToQuaternion(const Matrix4x4f& m)
{
    return MatrixToQuaternion(Matrix3x3f(m));
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f& out)
{
    const float viewLength = Magnitude(view);
    if (viewLength < 0.00001f)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f forward = view / viewLength;

    // This length is |up| times the sine of the angle to forward, so up need not be unit length,
    // but a very short up fails the test below just as a parallel one does.
    Vector3f right = Cross(up, forward);
    const float rightLength = Magnitude(right);
    if (rightLength < 0.00001f)
    {
        out.SetIdentity();
        return false;
    }
    right /= rightLength;

    const Vector3f orthogonalUp = Cross(forward, right);
    if (std::fabs(SqrMagnitude(orthogonalUp) - 1.0f) > 0.000001f)
        return false;

    out.SetColumn(0, right);
    out.SetColumn(1, orthogonalUp);
    out.SetColumn(2, forward);
    return true;
}

bool LookRotationToQuaternion(const Vector3f& view, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    // A failed call may write the identity, but only into the local m.
    if (!LookRotationToMatrix(view, up, m))
        return false;
    out = MatrixToQuaternion(m);
    return true;
}
