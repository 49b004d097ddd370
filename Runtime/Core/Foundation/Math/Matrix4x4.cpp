/*
 * Builds, combines, inspects and applies 4x4 transforms stored column by column, with translation
 * in elements 12–14. Setters replace the matrix or a named part of it, while Scale and Translate
 * multiply on the right, so their effect reaches a point before the existing transform does. The
 * whole-matrix functions load their inputs into registers or a local array before storing, which
 * lets the output be one of the inputs; operator*= relies on this. Some point functions and the
 * 3x4 product treat the bottom row as (0, 0, 0, 1), so projective matrices need the full versions.
 */
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Core/Foundation/Math/Float4.h"
#include "Runtime/Core/Foundation/Math/Matrix3x3.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"

const Matrix4x4f Matrix4x4f::identity;

Matrix4x4f::Matrix4x4f(const float data[16])
{
    for (int i = 0; i < 16; ++i)
        m_Data[i] = data[i];
}

// Both classes store columns first, so the nine elements pass through in index order and the
// constructor below pads them with zero translation and an affine bottom row.
Matrix4x4f::Matrix4x4f(const Matrix3x3f& other)
    : Matrix4x4f(other[0], other[1], other[2], other[3], other[4], other[5], other[6], other[7], other[8])
{
}

Matrix4x4f::Matrix4x4f(float m00, float m10, float m20, float m01, float m11, float m21, float m02, float m12, float m22)
    : m_Data{m00, m10, m20, 0.0f, m01, m11, m21, 0.0f, m02, m12, m22, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f}
{
}

void Matrix4x4f::SetColumn(int column, const Vector4f& v)
{
    for (int row = 0; row < 4; ++row)
        Get(row, column) = v[row];
}

void Matrix4x4f::SetRow(int row, const Vector4f& v)
{
    for (int column = 0; column < 4; ++column)
        Get(row, column) = v[column];
}

// Writes only the three translation elements; element 15 and the rotation part stay as they were.
void Matrix4x4f::SetPosition(const Vector3f& position)
{
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero();
    // The diagonal lies at multiples of 5, because element (i, i) has index 4i + i.
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& element : m_Data)
        element = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& axisX, const Vector3f& axisY, const Vector3f& axisZ)
{
    return SetPositionAndBasis(Vector3f::zero, axisX, axisY, axisZ);
}

// Puts the axes in rows rather than columns. For orthonormal axes this is the inverse of SetBasis:
// it takes a vector to its coordinates along the three axes.
Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& axisX, const Vector3f& axisY, const Vector3f& axisZ)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = axisX[column];
        Get(1, column) = axisY[column];
        Get(2, column) = axisZ[column];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndBasis(const Vector3f& origin, const Vector3f& axisX, const Vector3f& axisY, const Vector3f& axisZ)
{
    // The w values make the bottom row (0, 0, 0, 1): axes are directions and ignore translation,
    // while the origin is a point. All 16 elements are overwritten, so earlier contents don't
    // matter.
    SetColumn(0, Vector4f(axisX, 0.0f));
    SetColumn(1, Vector4f(axisY, 0.0f));
    SetColumn(2, Vector4f(axisZ, 0.0f));
    SetColumn(3, Vector4f(origin, 1.0f));
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    SetIdentity();
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    return *this;
}

// Equals M·S: each of the first three columns is scaled, bottom row included so that projective
// matrices stay right. The translation column is untouched, unlike with S·M.
Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    for (int row = 0; row < 4; ++row)
    {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    SetPosition(translation);
    return *this;
}

// Equals M·T, so the offset passes through the existing axes. With scale 2 and position (5, 0, 0),
// translating by (1, 0, 0) moves the position to 7, not 6. Updating in place works because only
// column 3 is written and the sums read columns 0–2 plus its old value.
Matrix4x4f& Matrix4x4f::Translate(const Vector3f& translation)
{
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += Get(row, 0) * translation.x + Get(row, 1) * translation.y + Get(row, 2) * translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(rotation, *this);
    SetPosition(position);
    return *this;
}

// Scaling the columns after the rotation is set gives T·R·S. With scale (2, 1, 1) and a quarter
// turn about z, the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), and then position is added.
Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    for (int row = 0; row < 3; ++row)
    {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    return *this;
}

// The inverse of T·R is R⁻¹·T(−position). Translate multiplies on the right, so the negated
// position gets rotated too: for position (10, 0, 0) and a quarter turn about z the translation
// column becomes (0, 10, 0). As the conjugate stands in for R⁻¹, rotation must be a unit
// quaternion.
Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    return Translate(-position);
}

// The counterpart of SetTR. Scale isn't returned, so a matrix made by SetTRS can't be rebuilt from
// these two values.
void Matrix4x4f::DecomposeTR(Vector3f& position, Quaternionf& rotation) const
{
    position = GetPosition();
    rotation = Matrix4x4ToQuaternion(*this);
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(Get(row, column), Get(column, row));
    return *this;
}

double Matrix4x4f::GetDeterminant() const
{
    // Widening to double makes each product of two floats exact, which limits the error when
    // nearly equal products cancel.
    auto m = [this](int row, int column) { return double(Get(row, column)); };
    // 2x2 minors of the bottom two rows, then expansion along the top two rows' cofactors.
    const double s0 = m(2, 0) * m(3, 1) - m(3, 0) * m(2, 1);
    // s0 to s5 belong to the column pairs 01, 02, 03, 12, 13 and 23.
    const double s1 = m(2, 0) * m(3, 2) - m(3, 0) * m(2, 2);
    const double s2 = m(2, 0) * m(3, 3) - m(3, 0) * m(2, 3);
    const double s3 = m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2);
    const double s4 = m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3);
    const double s5 = m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3);
    // c0 to c3 are the 3x3 determinants of rows 1–3 with that column left out; the signs alternate
    // in the final sum. For diag(2, 3, 4, 1), s5 = 4, c0 = 12 and the result is 24.
    const double c0 = m(1, 1) * s5 - m(1, 2) * s4 + m(1, 3) * s3;
    const double c1 = m(1, 0) * s5 - m(1, 2) * s2 + m(1, 3) * s1;
    const double c2 = m(1, 0) * s4 - m(1, 1) * s2 + m(1, 3) * s0;
    const double c3 = m(1, 0) * s3 - m(1, 1) * s1 + m(1, 2) * s0;
    return m(0, 0) * c0 - m(0, 1) * c1 + m(0, 2) * c2 - m(0, 3) * c3;
}

bool Matrix4x4f::IsIdentity(float tolerance) const
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            if (!(std::fabs(Get(row, column) - (row == column ? 1.0f : 0.0f)) <= tolerance))
                return false;
    return true;
}

// Assumes w = 1 and never reads the bottom row, so it gives the full answer only for affine
// matrices.
Vector3f Matrix4x4f::MultiplyPoint3(const Vector3f& v) const
{
    return {m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
            m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
            m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]};
}

Vector3f Matrix4x4f::MultiplyPoint(const Vector3f& v) const
{
    const Vector3f p = MultiplyPoint3(v);
    const float w = m_Data[3] * v.x + m_Data[7] * v.y + m_Data[11] * v.z + m_Data[15];
    // For an affine matrix w is 1 and the result matches MultiplyPoint3. A point whose w is 0 has
    // no finite image, and the division then yields non-finite components.
    const float invW = 1.0f / w;
    return p * invW;
}

// Leaves out elements 12–14, since moving an object doesn't change its directions.
Vector3f Matrix4x4f::MultiplyVector3(const Vector3f& v) const
{
    return {m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
            m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
            m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z};
}

void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination)
{
    const Float4 c0 = LoadFloat4(source.m_Data + 0);
    const Float4 c1 = LoadFloat4(source.m_Data + 4);
    const Float4 c2 = LoadFloat4(source.m_Data + 8);
    const Float4 c3 = LoadFloat4(source.m_Data + 12);
    // Interleave pairs of columns, then pairs of pairs: lane i of every column lands in row i.
    const Float4 t0 = __builtin_shufflevector(c0, c1, 0, 4, 1, 5);
    const Float4 t1 = __builtin_shufflevector(c2, c3, 0, 4, 1, 5);
    const Float4 t2 = __builtin_shufflevector(c0, c1, 2, 6, 3, 7);
    const Float4 t3 = __builtin_shufflevector(c2, c3, 2, 6, 3, 7);
    // Lanes 4–7 name the second operand. t0 holds (c0[0], c1[0], c0[1], c1[1]) and t1 the same for
    // c2 and c3, so their low halves join into lane 0 of the four columns, which is the source's
    // first row. With the loads finished, destination may be source.
    StoreFloat4(destination.m_Data + 0, __builtin_shufflevector(t0, t1, 0, 1, 4, 5));
    StoreFloat4(destination.m_Data + 4, __builtin_shufflevector(t0, t1, 2, 3, 6, 7));
    StoreFloat4(destination.m_Data + 8, __builtin_shufflevector(t2, t3, 0, 1, 4, 5));
    StoreFloat4(destination.m_Data + 12, __builtin_shufflevector(t2, t3, 2, 3, 6, 7));
}

void CopyMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination)
{
    const Float4 c0 = LoadFloat4(source.m_Data + 0);
    const Float4 c1 = LoadFloat4(source.m_Data + 4);
    const Float4 c2 = LoadFloat4(source.m_Data + 8);
    const Float4 c3 = LoadFloat4(source.m_Data + 12);
    StoreFloat4(destination.m_Data + 0, c0);
    StoreFloat4(destination.m_Data + 4, c1);
    StoreFloat4(destination.m_Data + 8, c2);
    StoreFloat4(destination.m_Data + 12, c3);
}

void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    const Float4 a0 = LoadFloat4(a.m_Data + 0);
    const Float4 a1 = LoadFloat4(a.m_Data + 4);
    const Float4 a2 = LoadFloat4(a.m_Data + 8);
    const Float4 a3 = LoadFloat4(a.m_Data + 12);
    // All of b is loaded before out is stored, so out may alias a or b.
    const Float4 b0 = LoadFloat4(b.m_Data + 0);
    const Float4 b1 = LoadFloat4(b.m_Data + 4);
    const Float4 b2 = LoadFloat4(b.m_Data + 8);
    const Float4 b3 = LoadFloat4(b.m_Data + 12);
    // Column i of the product is a applied to column i of b, so b acts first on a point.
    StoreFloat4(out.m_Data + 0, TransformFloat4(a0, a1, a2, a3, b0));
    StoreFloat4(out.m_Data + 4, TransformFloat4(a0, a1, a2, a3, b1));
    StoreFloat4(out.m_Data + 8, TransformFloat4(a0, a1, a2, a3, b2));
    StoreFloat4(out.m_Data + 12, TransformFloat4(a0, a1, a2, a3, b3));
}

// The affine product: both bottom rows are taken as (0, 0, 0, 1) and not read, which saves work
// but drops any projective part.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    float result[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            result[column * 4 + row] = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
    // Only column 3 of b carries the implied w of 1, so a's translation is added there alone. Two
    // pure translations of 1 and 2 along x give 2 + 1 = 3.
    for (int row = 0; row < 3; ++row)
        result[12 + row] += a.Get(row, 3);
    // The loops above skip row 3, so these four elements must be set before the array is copied
    // out.
    result[3] = result[7] = result[11] = 0.0f;
    result[15] = 1.0f;
    out = Matrix4x4f(result);
}

Matrix4x4f operator*(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(a, b, out);
    return out;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other)
{
    // Multiplies on the right: other now acts on a point before the old transform.
    MultiplyMatrices4x4(*this, other, *this);
    return *this;
}

// The tolerance is absolute and applies per element, so large translations are held to the same
// margin as rotation terms. A NaN on either side makes the result false.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        if (!(tolerance >= std::fabs(a[i] - b[i])))
            return false;
    return true;
}

// Returns 0 when the axis lengths are close to 1, 1 when they are close to each other, and 2
// otherwise. Only lengths are compared, so mirroring goes unnoticed: scale (−1, 1, 1) gives 0.
int ClassifyMatrixScale(const Matrix4x4f& matrix, float tolerance)
{
    const float lengthX = Magnitude(matrix.GetAxisX());
    const float lengthY = Magnitude(matrix.GetAxisY());
    const float lengthZ = Magnitude(matrix.GetAxisZ());
    const float minLength = std::min(lengthX, std::min(lengthY, lengthZ));
    const float maxLength = std::max(lengthX, std::max(lengthY, lengthZ));
    const double e = tolerance;
    if (double(minLength) >= 1.0 - e && double(maxLength) <= 1.0 + e)
        return 0;
    // Guards the division below. With a tolerance under 1, a matrix that flattens an axis counts
    // as non-uniform, even when all three lengths are 0.
    if (minLength == 0.0f)
        return 2;
    // Comparing the ratio makes the test independent of overall size. With tolerance 0.01, lengths
    // (2, 2, 2) give ratio 1 and class 1, while (1, 1, 2) give ratio 2 and class 2.
    const float ratio = maxLength / minLength;
    return double(ratio) < 1.0 + e ? 1 : 2;
}
