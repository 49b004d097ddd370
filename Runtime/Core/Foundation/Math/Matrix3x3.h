#pragma once

#include "Runtime/Core/Foundation/Math/Vector3.h"

class Matrix4x4f;

// Rotation and scale without translation. Column-major: element (row r, column c) lives at
// index c·3 + r, and the matrix multiplies column vectors.
class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() { SetIdentity(); }
    // Nine floats in column-major order.
    Matrix3x3f(float m00, float m10, float m20, float m01, float m11, float m21, float m02, float m12, float m22);
    // Rows 0-2 of columns 0-2.
    explicit Matrix3x3f(const Matrix4x4f& other);

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    float Get(int row, int column) const { return m_Data[column * 3 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }

    Vector3f GetColumn(int column) const { return Vector3f(m_Data + column * 3); }
    void SetColumn(int column, const Vector3f& v);

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& SetScale(const Vector3f& scale);
    Matrix3x3f& Transpose();

    // Inverts in place through the general 4x4 inverse; on failure the matrix becomes all zeros
    // and the result is false.
    bool Invert();
    // Invert (even when it failed), then transpose: the normal matrix of a linear transform.
    bool InvertTranspose();

    // Rodrigues rotation about a unit axis by angle radians (right-hand rule).
    void SetAxisAngle(const Vector3f& axis, float angle);
    // The rotation R with R·from = to, for unit vectors.
    void SetFromToRotation(const Vector3f& from, const Vector3f& to);

    Vector3f MultiplyPoint3(const Vector3f& v) const;
    Vector3f MultiplyVector3(const Vector3f& v) const { return MultiplyPoint3(v); }
    void MultiplyPoints(const Vector3f* source, Vector3f* destination, int count) const;

    static const Matrix3x3f identity;
    static const Matrix3x3f zero;
};

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b);

// A Rodrigues rotation as a new matrix.
Matrix3x3f AxisAngleToMatrix3x3(const Vector3f& axis, float angle);
