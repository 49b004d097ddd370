#pragma once

#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"

class Matrix3x3f;

// 4x4 float matrix, column-major, multiplying column vectors: a point p becomes M·p, element
// (row r, column c) lives at index c·4 + r, the translation at indices 12-14 and the bottom row of
// an affine matrix is (0, 0, 0, 1). A·B applies B first. No alignment beyond float is assumed,
// since matrices also live inside script objects and vertex streams.
class Matrix4x4f
{
public:
    float m_Data[16];

    Matrix4x4f() { SetIdentity(); }
    explicit Matrix4x4f(const float data[16]);
    // Upper-left 3x3 from the source, translation 0, bottom row (0, 0, 0, 1).
    explicit Matrix4x4f(const Matrix3x3f& other);
    // Nine floats in column-major order, placed as with the 3x3 constructor.
    Matrix4x4f(float m00, float m10, float m20, float m01, float m11, float m21, float m02, float m12, float m22);

    float& Get(int row, int column) { return m_Data[column * 4 + row]; }
    float Get(int row, int column) const { return m_Data[column * 4 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }

    Vector4f GetColumn(int column) const { return Vector4f(m_Data + column * 4); }
    Vector4f GetRow(int row) const { return {m_Data[row], m_Data[row + 4], m_Data[row + 8], m_Data[row + 12]}; }
    void SetColumn(int column, const Vector4f& v);
    void SetRow(int row, const Vector4f& v);
    Vector3f GetAxisX() const { return Vector3f(m_Data + 0); }
    Vector3f GetAxisY() const { return Vector3f(m_Data + 4); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data + 8); }
    Vector3f GetPosition() const { return Vector3f(m_Data + 12); }
    void SetPosition(const Vector3f& position);

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetBasis(const Vector3f& axisX, const Vector3f& axisY, const Vector3f& axisZ);
    // Rows 0-2 of the 3x3 are the axes: the inverse rotation of SetBasis for orthonormal axes.
    Matrix4x4f& SetBasisTransposed(const Vector3f& axisX, const Vector3f& axisY, const Vector3f& axisZ);
    Matrix4x4f& SetPositionAndBasis(const Vector3f& origin, const Vector3f& axisX, const Vector3f& axisY, const Vector3f& axisZ);
    Matrix4x4f& SetScale(const Vector3f& scale);
    // M = M·S.
    Matrix4x4f& Scale(const Vector3f& scale);
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    // M = M·T(translation).
    Matrix4x4f& Translate(const Vector3f& translation);
    // M = T·R.
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    // M = T·R·S.
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // M = R⁻¹·T(−position): the inverse of SetTR for a unit rotation.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    // Reads back SetTR: the translation column and the rotation of the upper-left 3x3 (normalised,
    // so a uniform scale does not disturb it).
    void DecomposeTR(Vector3f& position, Quaternionf& rotation) const;
    Matrix4x4f& Transpose();

    // Full 4x4 determinant by cofactor expansion, each product formed in double precision.
    double GetDeterminant() const;
    // Every element within tolerance of the identity's.
    bool IsIdentity(float tolerance = 0.00001f) const;

    // Projections produce clip space with depth −1 (near) … +1 (far) for a camera looking down −Z.
    // None checks for degenerate extents. The frustum's vertical extent is given top first.
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float nearPlane, float farPlane);
    // Vertical field of view in degrees.
    Matrix4x4f& SetPerspective(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float nearPlane, float farPlane);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    // M·(v, 1) without the perspective divide (affine matrices).
    Vector3f MultiplyPoint3(const Vector3f& v) const;
    // M·(v, 1) divided by its w.
    Vector3f MultiplyPoint(const Vector3f& v) const;
    // The upper-left 3x3 times v.
    Vector3f MultiplyVector3(const Vector3f& v) const;

    Matrix4x4f& operator*=(const Matrix4x4f& other);

    static const Matrix4x4f identity;
};

Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b);

// destination = transpose of source.
void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination);
void CopyMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination);
// out = a·b. out may be a or b.
void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
// Affine product: the 3x3 parts multiplied, out translation = a translation + a 3x3 · b
// translation, bottom row (0, 0, 0, 1) whatever a and b hold there. out may be a or b.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

// General inverse by Gauss-Jordan elimination with partial pivoting. Refuses a singular matrix:
// returns false and sets all 16 destination elements to 0. source and destination may alias.
bool InvertMatrix4x4Full(const Matrix4x4f& source, Matrix4x4f& destination);
// Inverse of an affine matrix (bottom row (0, 0, 0, 1)) through the adjugate of its 3x3. Refuses
// (false, all zeros) when the squared 3x3 determinant is below 1e-25. source and destination may alias.
bool InvertMatrix4x4General3D(const Matrix4x4f& source, Matrix4x4f& destination);

// All 16 elements within tolerance.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = 0.00001f);

// Scale class of the first three columns: 0 no scale, 1 uniform, 2 non-uniform (or degenerate).
int ClassifyMatrixScale(const Matrix4x4f& matrix, float tolerance);
