/*
 * Builds matrices for tests and compares matrices, vectors and rotations within a tolerance. The
 * comparisons return a gtest AssertionResult, so a test wraps them in EXPECT_TRUE or ASSERT_TRUE
 * and a failure prints the values. The two matrix comparisons share one template, which differs
 * for them only in the dimension.
 */
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Core/Foundation/Math/Matrix3x3.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"

// Matrices from rows as written on paper, so test tables read naturally; stored column-major.
inline Matrix4x4f MatrixFromRows(std::initializer_list<float> rowMajor)
{
    // Give sixteen values: the index alone picks the place, so value 6 goes to row 1, column 2,
    // and a shorter list leaves the remaining elements unwritten.
    Matrix4x4f m;
    int i = 0;
    for (float value : rowMajor)
    {
        m.Get(i / 4, i % 4) = value;
        ++i;
    }
    return m;
}

// Element by element in storage (column-major) order; a failure names the first element off.
template <int Dimension, class Matrix>
::testing::AssertionResult ElementsNear(const Matrix& expected, const Matrix& actual, float tolerance)
{
    // Written as a negated <= so that a NaN on either side fails, where a plain > would let it
    // pass. In a 4x4 matrix, element 7 is reported as row 3, column 1.
    for (int i = 0; i < Dimension * Dimension; ++i)
        if (!(std::fabs(expected[i] - actual[i]) <= tolerance))
            return ::testing::AssertionFailure() << "element (row " << i % Dimension << ", column " << i / Dimension
                                                 << "): expected " << expected[i] << ", got " << actual[i];
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult MatricesNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float tolerance)
{
    return ElementsNear<4>(expected, actual, tolerance);
}

inline ::testing::AssertionResult Matrices3x3Near(const Matrix3x3f& expected, const Matrix3x3f& actual, float tolerance)
{
    return ElementsNear<3>(expected, actual, tolerance);
}

inline ::testing::AssertionResult VectorsNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    if (CompareApproximately(expected, actual, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << "), got ("
                                         << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// q and −q are the same rotation.
inline ::testing::AssertionResult SameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance)
{
    // With expected (0, 0, 0, 1), an actual (0, 0, 0, -1) fails the first comparison and passes
    // the second.
    if (CompareApproximately(expected, actual, tolerance) || CompareApproximately(-expected, actual, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w
                                         << "), got (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}
