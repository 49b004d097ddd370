/*
 * Linear algebra on 3x3 matrices: construction, inversion, rotation building and products.
 * Elements sit column by column, and the product a * b applies b first. Inversion borrows the 4x4
 * routine by widening and narrowing again, and the normal matrix is built on top of that. The
 * rotation builders write the elements directly and expect unit vectors, which they don't check.
 */
#include "Runtime/Core/Foundation/Math/Matrix3x3.h"

#include <cmath>
#include <utility>

#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

const Matrix3x3f Matrix3x3f::identity(1, 0, 0, 0, 1, 0, 0, 0, 1);
const Matrix3x3f Matrix3x3f::zero(0, 0, 0, 0, 0, 0, 0, 0, 0);

Matrix3x3f::Matrix3x3f(float m00, float m10, float m20, float m01, float m11, float m21, float m02, float m12, float m22)
    : m_Data{m00, m10, m20, m01, m11, m21, m02, m12, m22}
{
}

// Translation and the bottom row are dropped, so only the linear part survives.
Matrix3x3f::Matrix3x3f(const Matrix4x4f& other)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = other.Get(row, column);
}

void Matrix3x3f::SetColumn(int column, const Vector3f& v)
{
    Get(0, column) = v.x;
    Get(1, column) = v.y;
    Get(2, column) = v.z;
}

// Built from literals rather than copied from the static identity. The default constructor calls
// this, so matrices created during static initialisation elsewhere don't depend on that constant
// being ready.
Matrix3x3f& Matrix3x3f::SetIdentity()
{
    *this = Matrix3x3f(1, 0, 0, 0, 1, 0, 0, 0, 1);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& element : m_Data)
        element = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    *this = Matrix3x3f(scale.x, 0, 0, 0, scale.y, 0, 0, 0, scale.z);
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

bool Matrix3x3f::Invert()
{
    // Widening adds a zero translation and the bottom row (0, 0, 0, 1), so the upper-left 3x3 of
    // the 4x4 inverse is exactly the inverse wanted here.
    Matrix4x4f widened(*this);
    const bool inverted = InvertMatrix4x4Full(widened, widened);
    // A failed inversion leaves the 4x4 all zeros, so the copy back gives the zero 3x3.
    *this = Matrix3x3f(widened);
    return inverted;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool inverted = Invert();
    // Transposing after a failure is harmless, as the zero matrix is its own transpose. For scale
    // (2, 1, 1) the result is scale (0.5, 1, 1), which keeps normals perpendicular to the
    // stretched surface.
    Transpose();
    return inverted;
}

void Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The elements are c·I + t·axis·axisᵀ plus s times the cross-product matrix of axis. For the z
    // axis and a quarter turn, c = 0 and s = 1, so Get(1, 0) = 1 and x goes to y. An axis that
    // isn't unit length would add scaling.
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    Get(0, 0) = t * x * x + c;
    Get(1, 1) = t * y * y + c;
    Get(2, 2) = t * z * z + c;
    Get(1, 0) = t * x * y + s * z;
    Get(0, 1) = t * x * y - s * z;
    Get(2, 0) = t * x * z - s * y;
    Get(0, 2) = t * x * z + s * y;
    Get(2, 1) = t * y * z + s * x;
    Get(1, 2) = t * y * z - s * x;
}

Matrix3x3f AxisAngleToMatrix3x3(const Vector3f& axis, float angle)
{
    Matrix3x3f m;
    m.SetAxisAngle(axis, angle);
    return m;
}

void Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    const float e = Dot(from, to);
    // For unit vectors e is the cosine of the angle between them, so this catches angles below
    // about 0.08°. For parallel vectors the cross product further down vanishes and h would be
    // 0/0.
    if (double(e) > 0.999999)
    {
        SetIdentity();
        return;
    }

    if (double(e) < -0.999999)
    {
        // Opposite directions: a half turn about any axis u perpendicular to from. With the
        // orthonormal frame (a, u, from) that turn is u·uᵀ − from·fromᵀ − a·aᵀ.
        Vector3f a = Cross(from, Vector3f::xAxis);
        // A vector along x has no usable cross product with the x axis, so y is tried. For from =
        // (1, 0, 0) this gives a = (0, 0, 1) and u = (0, 1, 0), and the matrix is diag(−1, 1, −1),
        // which sends x to −x.
        if (SqrMagnitude(a) < 1e-6f)
            a = Cross(from, Vector3f::yAxis);
        a = Normalize(a);
        const Vector3f u = Cross(a, from);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                Get(row, column) = u[row] * u[column] - from[row] * from[column] - a[row] * a[column];
        return;
    }

    const Vector3f v = Cross(from, to);
    // Dot(v, v) is sin², so h equals 1 / (1 + e) and the matrix is e·I + h·v·vᵀ plus the
    // cross-product matrix of v, without trigonometry. From x to y: e = 0, v = (0, 0, 1), h = 1,
    // giving Get(1, 0) = 1 and Get(0, 1) = −1.
    const float h = (1.0f - e) / Dot(v, v);
    const float hvx = h * v.x;
    const float hvz = h * v.z;
    const float hvxy = hvx * v.y;
    const float hvxz = hvx * v.z;
    const float hvyz = hvz * v.y;
    Get(0, 0) = e + hvx * v.x;
    Get(1, 1) = e + h * v.y * v.y;
    Get(2, 2) = e + hvz * v.z;
    Get(0, 1) = hvxy - v.z;
    Get(1, 0) = hvxy + v.z;
    Get(0, 2) = hvxz + v.y;
    Get(2, 0) = hvxz - v.y;
    Get(1, 2) = hvyz - v.x;
    Get(2, 1) = hvyz + v.x;
}

Vector3f Matrix3x3f::MultiplyPoint3(const Vector3f& v) const
{
    return {m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
            m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
            m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z};
}

// Each result is complete before it is stored, so source and destination may be the same array.
void Matrix3x3f::MultiplyPoints(const Vector3f* source, Vector3f* destination, int count) const
{
    for (int i = 0; i < count; ++i)
        destination[i] = MultiplyPoint3(source[i]);
}

Matrix3x3f operator*(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f out;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out.Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
    return out;
}
