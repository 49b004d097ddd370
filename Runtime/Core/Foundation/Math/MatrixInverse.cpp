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
void EliminateBelow(EliminationRow& rk, const EliminationRow& pivot, int column)
{
    const float factor = rk.left[column] / pivot.left[column];
    const Float4 f = BroadcastFloat4(factor);
    rk.left -= f * pivot.left;
    const Int4 nonZero = pivot.right != BroadcastFloat4(0.0f);
    const Float4 product = f * pivot.right;
    rk.right -= std::bit_cast<Float4>(std::bit_cast<Int4>(product) & nonZero);
}

void SwapWhenLarger(EliminationRow& upper, EliminationRow& lower, int column)
{
    if (std::fabs(lower.left[column]) > std::fabs(upper.left[column]))
        std::swap(upper, lower);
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
    Matrix4x4f rowsOfSource;
    TransposeMatrix4x4(source, rowsOfSource);
    EliminationRow r0 = {LoadFloat4(rowsOfSource.m_Data + 0), Float4{1, 0, 0, 0}};
    EliminationRow r1 = {LoadFloat4(rowsOfSource.m_Data + 4), Float4{0, 1, 0, 0}};
    EliminationRow r2 = {LoadFloat4(rowsOfSource.m_Data + 8), Float4{0, 0, 1, 0}};
    EliminationRow r3 = {LoadFloat4(rowsOfSource.m_Data + 12), Float4{0, 0, 0, 1}};

    // Column 0: bubble the largest magnitude up to r0.
    SwapWhenLarger(r2, r3, 0);
    SwapWhenLarger(r1, r2, 0);
    SwapWhenLarger(r0, r1, 0);
    if (r0.left[0] == 0.0f)
        return FailInversion(destination);
    EliminateBelow(r1, r0, 0);
    EliminateBelow(r2, r0, 0);
    EliminateBelow(r3, r0, 0);

    SwapWhenLarger(r2, r3, 1);
    SwapWhenLarger(r1, r2, 1);
    if (r1.left[1] == 0.0f)
        return FailInversion(destination);
    EliminateBelow(r2, r1, 1);
    EliminateBelow(r3, r1, 1);

    SwapWhenLarger(r2, r3, 2);
    if (r2.left[2] == 0.0f)
        return FailInversion(destination);
    EliminateBelow(r3, r2, 2);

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

    // destination (row i, column j) = ri[4 + j]: the rows are written as columns, then transposed.
    Matrix4x4f inverseRows;
    StoreFloat4(inverseRows.m_Data + 0, r0.right);
    StoreFloat4(inverseRows.m_Data + 4, r1.right);
    StoreFloat4(inverseRows.m_Data + 8, r2.right);
    StoreFloat4(inverseRows.m_Data + 12, r3.right);
    TransposeMatrix4x4(inverseRows, destination);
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
