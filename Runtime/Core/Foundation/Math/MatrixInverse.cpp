#include <bit>
#include <cmath>
#include <utility>

#include "Runtime/Core/Foundation/Math/Float4.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

namespace
{
// One row of the augmented system [M | I]: the matrix half and the identity half, four lanes each.
// Lanes left of the column being eliminated are updated too; they are never read again.
struct EliminationRow
{
    Float4 left;
    Float4 right;
};

// rk -= (rk[column] / pivot[column]) · pivot. On the identity half only where the pivot row has a
// non-zero entry: subtracting +0 leaves any value unchanged, so selecting 0 there is the same as
// skipping the element, without a data-dependent branch.
// factor = rk[column] / pivot[column].
void EliminateBelow(EliminationRow& rk, const EliminationRow& pivot, float factor)
{
    const Float4 f = BroadcastFloat4(factor);
    rk.left -= f * pivot.left;
    const Int4 nonZero = pivot.right != BroadcastFloat4(0.0f);
    const Float4 product = f * pivot.right;
    rk.right -= std::bit_cast<Float4>(std::bit_cast<Int4>(product) & nonZero);
}

template <int column>
void SwapWhenLarger(EliminationRow& upper, EliminationRow& lower)
{
    if (std::fabs(lower.left[column]) > std::fabs(upper.left[column]))
        std::swap(upper, lower);
}

// The four columns of a column-major matrix become its four rows, in registers.
struct MatrixRows
{
    Float4 r0, r1, r2, r3;
};

MatrixRows TransposeToRows(Float4 c0, Float4 c1, Float4 c2, Float4 c3)
{
    const Float4 t0 = __builtin_shufflevector(c0, c1, 0, 4, 1, 5);
    const Float4 t1 = __builtin_shufflevector(c2, c3, 0, 4, 1, 5);
    const Float4 t2 = __builtin_shufflevector(c0, c1, 2, 6, 3, 7);
    const Float4 t3 = __builtin_shufflevector(c2, c3, 2, 6, 3, 7);
    return MatrixRows{__builtin_shufflevector(t0, t1, 0, 1, 4, 5), __builtin_shufflevector(t0, t1, 2, 3, 6, 7),
                      __builtin_shufflevector(t2, t3, 0, 1, 4, 5), __builtin_shufflevector(t2, t3, 2, 3, 6, 7)};
}

bool FailInversion(Matrix4x4f& destination)
{
    destination.SetZero();
    return false;
}
}

bool InvertMatrix4x4Full(const Matrix4x4f& source, Matrix4x4f& destination)
{
    // Working copy first, so destination may be the source. The rows of M are its transposed
    // columns.
    const MatrixRows rows = TransposeToRows(LoadFloat4(source.m_Data + 0), LoadFloat4(source.m_Data + 4),
                                            LoadFloat4(source.m_Data + 8), LoadFloat4(source.m_Data + 12));
    EliminationRow r0 = {rows.r0, Float4{1, 0, 0, 0}};
    EliminationRow r1 = {rows.r1, Float4{0, 1, 0, 0}};
    EliminationRow r2 = {rows.r2, Float4{0, 0, 1, 0}};
    EliminationRow r3 = {rows.r3, Float4{0, 0, 0, 1}};

    // Column 0: bubble the largest magnitude up to r0.
    SwapWhenLarger<0>(r2, r3);
    SwapWhenLarger<0>(r1, r2);
    SwapWhenLarger<0>(r0, r1);
    if (r0.left[0] == 0.0f)
        return FailInversion(destination);
    EliminateBelow(r1, r0, r1.left[0] / r0.left[0]);
    EliminateBelow(r2, r0, r2.left[0] / r0.left[0]);
    EliminateBelow(r3, r0, r3.left[0] / r0.left[0]);

    SwapWhenLarger<1>(r2, r3);
    SwapWhenLarger<1>(r1, r2);
    if (r1.left[1] == 0.0f)
        return FailInversion(destination);
    EliminateBelow(r2, r1, r2.left[1] / r1.left[1]);
    EliminateBelow(r3, r1, r3.left[1] / r1.left[1]);

    SwapWhenLarger<2>(r2, r3);
    if (r2.left[2] == 0.0f)
        return FailInversion(destination);
    EliminateBelow(r3, r2, r3.left[2] / r2.left[2]);

    if (r3.left[3] == 0.0f)
        return FailInversion(destination);

    // Back-substitution, bottom up; only the identity half is still needed.
    r3.right *= BroadcastFloat4(1.0f / r3.left[3]);
    r2.right = (r2.right - BroadcastFloat4(r2.left[3]) * r3.right) * BroadcastFloat4(1.0f / r2.left[2]);
    r1.right = (r1.right - BroadcastFloat4(r1.left[2]) * r2.right - BroadcastFloat4(r1.left[3]) * r3.right) *
               BroadcastFloat4(1.0f / r1.left[1]);
    r0.right = (r0.right - BroadcastFloat4(r0.left[1]) * r1.right - BroadcastFloat4(r0.left[2]) * r2.right -
                BroadcastFloat4(r0.left[3]) * r3.right) *
               BroadcastFloat4(1.0f / r0.left[0]);

    // destination (row i, column j) = ri[4 + j]: the rows, transposed, are the columns.
    const MatrixRows columns = TransposeToRows(r0.right, r1.right, r2.right, r3.right);
    StoreFloat4(destination.m_Data + 0, columns.r0);
    StoreFloat4(destination.m_Data + 4, columns.r1);
    StoreFloat4(destination.m_Data + 8, columns.r2);
    StoreFloat4(destination.m_Data + 12, columns.r3);
    return true;
}

bool InvertMatrix4x4General3D(const Matrix4x4f& source, Matrix4x4f& destination)
{
    auto m = [&source](int row, int column) { return source.Get(row, column); };

    // Summing the positive and the negative triple products separately keeps a near-singular
    // determinant from drowning in the rounding of alternating signs.
    float positive = 0.0f;
    float negative = 0.0f;
    auto accumulate = [&](float term) {
        if (term >= 0.0f)
            positive += term;
        else
            negative += term;
    };
    accumulate(m(0, 0) * m(1, 1) * m(2, 2));
    accumulate(m(1, 0) * m(2, 1) * m(0, 2));
    accumulate(m(2, 0) * m(0, 1) * m(1, 2));
    accumulate(-m(2, 0) * m(1, 1) * m(0, 2));
    accumulate(-m(1, 0) * m(0, 1) * m(2, 2));
    accumulate(-m(0, 0) * m(2, 1) * m(1, 2));
    const float determinant = positive + negative;

    const float determinantSquared = determinant * determinant;
    if (double(determinantSquared) < 1e-25)
        return FailInversion(destination);

    const float inv = 1.0f / determinant;
    float r[16];
    r[0 * 4 + 0] = (m(1, 1) * m(2, 2) - m(2, 1) * m(1, 2)) * inv;
    r[1 * 4 + 0] = -(m(0, 1) * m(2, 2) - m(2, 1) * m(0, 2)) * inv;
    r[2 * 4 + 0] = (m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2)) * inv;
    r[0 * 4 + 1] = -(m(1, 0) * m(2, 2) - m(2, 0) * m(1, 2)) * inv;
    r[1 * 4 + 1] = (m(0, 0) * m(2, 2) - m(2, 0) * m(0, 2)) * inv;
    r[2 * 4 + 1] = -(m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2)) * inv;
    r[0 * 4 + 2] = (m(1, 0) * m(2, 1) - m(2, 0) * m(1, 1)) * inv;
    r[1 * 4 + 2] = -(m(0, 0) * m(2, 1) - m(2, 0) * m(0, 1)) * inv;
    r[2 * 4 + 2] = (m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1)) * inv;

    const float tx = m(0, 3), ty = m(1, 3), tz = m(2, 3);
    for (int row = 0; row < 3; ++row)
        r[12 + row] = -(r[row] * tx + r[4 + row] * ty + r[8 + row] * tz);
    r[3] = r[7] = r[11] = 0.0f;
    r[15] = 1.0f;

    destination = Matrix4x4f(r);
    return true;
}
