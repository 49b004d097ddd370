/*
 * Exercises the vector direction helpers and the bulk transforms with small tables of
 * hand-computed values. The normalising and slerp cases steer inputs into both the regular path
 * and the special branches for tiny, opposite or parallel vectors. The transform case checks the
 * strided loops against the matrix's own single-vector methods, so it tests the looping and
 * addressing rather than the matrix arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Testing/Foundation/MathTestHelpers.h"
#include "Runtime/Core/Foundation/Math/TransformPoints.h"
#include "Runtime/Core/Foundation/Math/VectorDirections.h"

TEST(NormalizeRobust, TinyAndZeroVectorsBecomeUp)
{
    // The last row is about 0.0000145 long, above the 0.00001 cutoff, yet it still becomes up,
    // because the cutoff applies to each component separately and includes the boundary value.
    const Vector3f rows[] = {Vector3f(0.000005f, 0, 0), Vector3f(0, 0, 0), Vector3f(-0.00001f, 0.00001f, 0.000003f)};
    for (const Vector3f& v : rows)
    {
        // Starts non-zero so that the check below proves the function wrote the 0.
        float invLength = 7;
        EXPECT_EQ(Vector3f(0, 1, 0), NormalizeRobust(v, invLength));
        EXPECT_EQ(0.0f, invLength);
    }
}

TEST(NormalizeRobust, NormalisesAndReportsInverseLength)
{
    struct Row
    {
        Vector3f input, expected;
        float invLength;
    };
    const Row rows[] = {
        {Vector3f(3, 4, 0), Vector3f(0.6f, 0.8f, 0), 0.2f},
        {Vector3f(0, 0, -2), Vector3f(0, 0, -1), 0.5f},
        {Vector3f(2e-5f, 0, 0), Vector3f(1, 0, 0), 50000.0f},
        {Vector3f(3e30f, -4e30f, 0), Vector3f(0.6f, -0.8f, 0), 2e-31f},  // would overflow a plain dot product
        {Vector3f(1, 1, 0.000001f), Vector3f(0.70710677f, 0.70710677f, 0), 0.70710677f}, // tiny z flushed
    };
    for (const Row& row : rows)
    {
        float invLength = 0;
        EXPECT_TRUE(VectorsNear(row.expected, NormalizeRobust(row.input, invLength), 1e-6f));
        // The tolerance scales with the expected value, since the rows range from 2e-31 to 50000
        // and no single absolute tolerance would suit both.
        EXPECT_NEAR(row.invLength, invLength, row.invLength * 1e-6f);
    }
}

TEST(OrthoNormalVector, IsUnitAndPerpendicular)
{
    // Rows one, four and five take the z-dominant branch, the other two the xy branch; the lengths
    // vary because the input need not be unit.
    const Vector3f rows[] = {Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 2, 3), Vector3f(-0.1f, 0.2f, -5)};
    for (const Vector3f& n : rows)
    {
        const Vector3f o = OrthoNormalVector(n);
        EXPECT_NEAR(1.0f, Magnitude(o), 1e-6f);
        EXPECT_NEAR(0.0f, Dot(o, n), 1e-5f);
    }
    // Pins the exact choice among the many perpendiculars: k is 1, giving (0, -1, 0).
    EXPECT_EQ(Vector3f(0, -1, 0), OrthoNormalVector(Vector3f(0, 0, 1)));
}

TEST(DirectionSlerp, InterpolatesAngleAndLength)
{
    const Vector3f from(2, 0, 0), to(0, 4, 0);
    EXPECT_TRUE(VectorsNear(from, Slerp(from, to, 0), 1e-6f));
    EXPECT_TRUE(VectorsNear(to, Slerp(from, to, 1), 1e-5f));
    // Halfway: 45° and length 3.
    EXPECT_TRUE(VectorsNear(Vector3f(3 * 0.70710677f, 3 * 0.70710677f, 0), Slerp(from, to, 0.5f), 1e-5f));
}

TEST(DirectionSlerp, OppositeDirectionsTurnAboutAPerpendicular)
{
    const Vector3f from(0, 0, 1), to(0, 0, -1);
    const Vector3f mid = Slerp(from, to, 0.5f);
    EXPECT_NEAR(1.0f, Magnitude(mid), 1e-6f);
    // Any half-turn axis perpendicular to the input is acceptable, so only perpendicularity is
    // asserted at the midpoint.
    EXPECT_NEAR(0.0f, Dot(mid, from), 1e-6f);
    EXPECT_TRUE(VectorsNear(to, Slerp(from, to, 1), 1e-6f));
}

TEST(DirectionSlerp, ParallelOrTinyVectorsInterpolateLinearly)
{
    EXPECT_TRUE(VectorsNear(Vector3f(2, 0, 0), Slerp(Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5f), 0));
    // A zero endpoint has no direction, so the result must come from the linear path.
    EXPECT_TRUE(VectorsNear(Vector3f(0.5f, 0, 0), Slerp(Vector3f(0, 0, 0), Vector3f(1, 0, 0), 0.5f), 0));
}

TEST(TransformPoints, DirectionsAndPointsWithStrides)
{
    Matrix4x4f m;
    // The translation makes points and directions give different results, so mixing up the two
    // functions would fail.
    m.SetTRS(Vector3f(10, 20, 30), EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f)), Vector3f(1, 2, 3));
    struct Vertex
    {
        Vector3f position;
        float padding;
    };
    const Vertex source[3] = {{Vector3f(1, 0, 0), -1}, {Vector3f(0, 1, 0), -1}, {Vector3f(1, 2, 3), -1}};
    // The padding of 5 differs from the source's -1, so both a copied and an overwritten padding
    // field would be noticed.
    Vertex points[3] = {{Vector3f(), 5}, {Vector3f(), 5}, {Vector3f(), 5}};
    Vector3f directions[3];
    TransformPointsStrided(m, source, sizeof(Vertex), points, sizeof(Vertex), 3);
    TransformDirectionsStrided(m, source, sizeof(Vertex), directions, sizeof(Vector3f), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(VectorsNear(m.MultiplyPoint3(source[i].position), points[i].position, 1e-5f));
        EXPECT_EQ(5.0f, points[i].padding);
        EXPECT_TRUE(VectorsNear(m.MultiplyVector3(source[i].position), directions[i], 1e-5f));
    }
    const Vector3f packed[2] = {Vector3f(1, 2, 3), Vector3f(-1, 0, 4)};
    Vector3f out[2] = {Vector3f(9, 9, 9), Vector3f(9, 9, 9)};
    // A count of 0 must leave the destination untouched.
    TransformDirections(m, packed, out, 0);
    EXPECT_EQ(Vector3f(9, 9, 9), out[0]);
    TransformDirections(m, packed, out, 2);
    EXPECT_TRUE(VectorsNear(m.MultiplyVector3(packed[1]), out[1], 1e-5f));
}
