/*
 * Checks the quaternion, matrix, Euler, slerp, look-rotation and axis-angle functions against each
 * other and against hand-built expectations. Rotations are compared by turning a vector both ways
 * or by matching quaternions within small tolerances. A matrix does not record the sign of its
 * quaternion, since q and −q yield the same one, so round trips are judged as rotations and not
 * component by component. Outputs are often preset to values the call should not leave or should
 * not touch, which makes a missing or unwanted write visible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"
#include "Runtime/Testing/Foundation/MathTestHelpers.h"

namespace
{
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
}

TEST(Quaternion, ToMatrixRotatesLikeTheQuaternion)
{
    // For a unit quaternion the trace of the 3x3 rotation is 4w² − 1, so w decides the conversion
    // branch. Identity gives 3 and the quarter turn 1. The last row has squared length 0.9 before
    // normalising, so w² is about 0.044 and the trace about −0.82.
    const Quaternionf rows[] = {
        Quaternionf::identity,
        AxisAngleToQuaternion(Vector3f::zAxis, kHalfPi),
        Normalize(Quaternionf(0.2f, -0.4f, 0.1f, 0.9f)),
        Normalize(Quaternionf(-0.7f, 0.1f, 0.6f, -0.2f)),
    };
    const Vector3f v(1, 2, 3);
    for (const Quaternionf& q : rows)
    {
        Matrix4x4f m;
        QuaternionToMatrix4x4(q, m);
        EXPECT_TRUE(VectorsNear(RotateVectorByQuat(q, v), m.MultiplyPoint3(v), 1e-5f));
        EXPECT_EQ(Vector4f(0, 0, 0, 1), m.GetRow(3));
        EXPECT_EQ(Vector4f(0, 0, 0, 1), m.GetColumn(3));
        // Round trip through the trace method, including the branches with a negative trace.
        EXPECT_TRUE(SameRotation(q, Matrix4x4ToQuaternion(m), 1e-6f));
    }
}

TEST(Quaternion, MatrixToQuaternionCoversEveryLargestDiagonal)
{
    // Half turns have trace −1 and put the largest diagonal element on x, y and z in turn.
    const Vector3f axes[] = {Vector3f::xAxis, Vector3f::yAxis, Vector3f::zAxis, Normalize(Vector3f(1, 2, -2))};
    for (const Vector3f& axis : axes)
    {
        // With w near 0 the diagonal is 2a² − 1 for each axis component a. The x axis gives 1, −1,
        // −1; the skew axis (1, 2, −2)/3 gives −7/9, −1/9, −1/9, a tie between y and z that has to
        // convert correctly whichever is picked.
        const Quaternionf q = AxisAngleToQuaternion(axis, std::numbers::pi_v<float>);
        Matrix3x3f m;
        QuaternionToMatrix3x3(q, m);
        EXPECT_TRUE(SameRotation(q, MatrixToQuaternion(m), 1e-6f));
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY)
{
    const Vector3f angles(0.3f, -1.1f, 0.8f);
    const Quaternionf q = EulerToQuaternion(angles);
    const Vector3f v(1, -2, 0.5f);
    // The reference turns the vector about one fixed axis after another. Rotations about different
    // axes do not commute, so with three unequal non-zero angles a different order in
    // EulerToQuaternion would land elsewhere.
    Vector3f expected = RotateVectorByQuat(AxisAngleToQuaternion(Vector3f::zAxis, angles.z), v);
    expected = RotateVectorByQuat(AxisAngleToQuaternion(Vector3f::xAxis, angles.x), expected);
    expected = RotateVectorByQuat(AxisAngleToQuaternion(Vector3f::yAxis, angles.y), expected);
    EXPECT_TRUE(VectorsNear(expected, RotateVectorByQuat(q, v), 1e-5f));
}

TEST(Quaternion, SlerpEndpointsAndMidpoint)
{
    const Quaternionf a = Quaternionf::identity;
    const Quaternionf b = AxisAngleToQuaternion(Vector3f::yAxis, kHalfPi);
    EXPECT_TRUE(SameRotation(a, QuaternionSlerp(a, b, 0), 1e-6f));
    EXPECT_TRUE(SameRotation(b, QuaternionSlerp(a, b, 1), 1e-6f));
    EXPECT_TRUE(SameRotation(AxisAngleToQuaternion(Vector3f::yAxis, kHalfPi / 2), QuaternionSlerp(a, b, 0.5f), 1e-6f));
    // Constant angular speed: a quarter of the way is a quarter of the angle.
    EXPECT_TRUE(SameRotation(AxisAngleToQuaternion(Vector3f::yAxis, kHalfPi / 4), QuaternionSlerp(a, b, 0.25f), 1e-6f));
}

TEST(Quaternion, SlerpTakesTheShorterArc)
{
    const Quaternionf a = Quaternionf::identity;
    const Quaternionf b = -AxisAngleToQuaternion(Vector3f::xAxis, kHalfPi); // same rotation, other hemisphere
    // The dot product of a and b is about −0.707. Without a sign flip the path would be the long
    // one, 270° about −x, and its middle 135° about −x instead of 45° about +x.
    const Quaternionf mid = QuaternionSlerp(a, b, 0.5f);
    EXPECT_TRUE(SameRotation(AxisAngleToQuaternion(Vector3f::xAxis, kHalfPi / 2), mid, 1e-6f));
}

TEST(Quaternion, SlerpSwitchesToNormalisedLerpAtDotPointNineFive)
{
    // With a = identity the dot product is b.w exactly.
    struct Row
    {
        float dot;
        bool normalisedLerp;
    };
    // The switch is inclusive: 0.95f itself takes the normalised lerp, while 0.9499f still takes
    // the true slerp.
    const Row rows[] = {{0.95f, true}, {0.99f, true}, {0.9499f, false}, {0.5f, false}};
    const Quaternionf a = Quaternionf::identity;
    const float t = 0.3f;
    for (const Row& row : rows)
    {
        // The x component makes b unit length, for example about 0.312 for a dot of 0.95.
        const Quaternionf b(std::sqrt(1.0f - row.dot * row.dot), 0, 0, row.dot);
        ASSERT_EQ(row.dot, Dot(a, b));
        const float angle = std::acos(row.dot);
        const Quaternionf slerp = (a * std::sin((1 - t) * angle) + b * std::sin(t * angle)) / std::sin(angle);
        const Quaternionf nlerp = Normalize(a + (b - a) * t);
        // The two references must differ by more than 1e-6, or matching one within 1e-7 would not
        // show which path ran.
        ASSERT_FALSE(CompareApproximately(slerp, nlerp, 1e-6f)) << "paths must be distinguishable at dot " << row.dot;
        const Quaternionf result = QuaternionSlerp(a, b, t);
        EXPECT_TRUE(CompareApproximately(row.normalisedLerp ? nlerp : slerp, result, 1e-7f)) << row.dot;
    }
}

TEST(Quaternion, ConjugateIsTheInverseRotation)
{
    // The conjugate equals the inverse only at unit length; the raw components have squared length
    // 0.99, hence the Normalize.
    const Quaternionf q = Normalize(Quaternionf(0.3f, 0.1f, -0.5f, 0.8f));
    EXPECT_TRUE(SameRotation(Quaternionf::identity, q * Conjugate(q), 1e-6f));
    EXPECT_TRUE(SameRotation(Conjugate(q), Inverse(q), 1e-6f));
    const Vector3f v(3, -1, 2);
    EXPECT_TRUE(VectorsNear(v, RotateVectorByQuat(Conjugate(q), RotateVectorByQuat(q, v)), 1e-5f));
}

TEST(LookRotation, ForwardAlongZIsIdentity)
{
    Matrix3x3f m;
    // Zeroed first, so the identity found afterwards must have been written by the call.
    m.SetZero();
    EXPECT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 1), Vector3f(0, 1, 0), m));
    EXPECT_TRUE(Matrices3x3Near(Matrix3x3f::identity, m, 0));
}

TEST(LookRotation, DegenerateInputGivesIdentityAndFalse)
{
    struct Row
    {
        Vector3f view, up;
    };
    // With view parallel to up, their cross product is zero and gives no right axis. The matrix
    // function then still writes its output, the identity, along with returning false.
    const Row rows[] = {
        {Vector3f(0, 2, 0), Vector3f(0, 1, 0)}, // parallel to up
        {Vector3f(0, -1, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, 0.000001f), Vector3f(0, 1, 0)}, // too short
    };
    for (const Row& row : rows)
    {
        Matrix3x3f m;
        m.SetZero();
        EXPECT_FALSE(LookRotationToMatrix(row.view, row.up, m));
        EXPECT_TRUE(Matrices3x3Near(Matrix3x3f::identity, m, 0));
    }
}

TEST(LookRotation, MapsForwardToViewAndKeepsUpOnItsSide)
{
    const Vector3f view(1, 0.5f, -2);
    const Vector3f up(0, 1, 0);
    Quaternionf q(9, 9, 9, 9);
    ASSERT_TRUE(LookRotationToQuaternion(view, up, q));
    EXPECT_TRUE(VectorsNear(Normalize(view), RotateVectorByQuat(q, Vector3f::zAxis), 1e-5f));
    // The view is tilted towards up, so the rotated up cannot equal up. It only has to be
    // perpendicular to the view and lean to the same side.
    const Vector3f rotatedUp = RotateVectorByQuat(q, Vector3f::yAxis);
    EXPECT_GT(Dot(rotatedUp, up), 0.0f);
    EXPECT_NEAR(0.0f, Dot(rotatedUp, Normalize(view)), 1e-6f);
    // The right axis is up × forward: +X stays on the right.
    EXPECT_TRUE(VectorsNear(Normalize(Cross(up, view)), RotateVectorByQuat(q, Vector3f::xAxis), 1e-5f));
}

TEST(LookRotation, QuaternionIsUntouchedOnFailure)
{
    // Unlike the matrix function, this one leaves its output alone on failure, so a caller keeps
    // the previous rotation.
    Quaternionf q(9, 9, 9, 9);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 1, 0), Vector3f(0, 1, 0), q));
    EXPECT_EQ(Quaternionf(9, 9, 9, 9), q);
}

TEST(QuaternionAxisAngle, ReadsBackTheAxisAndAngleOfARotation)
{
    // The scaled row has w near 2.9 and the last one has w just above 1. An arc cosine of either,
    // taken without normalising, would be NaN, which EXPECT_NEAR rejects.
    const struct
    {
        Quaternionf q;
        Vector3f axis;
        float angle;
    } rows[] = {
        {AxisAngleToQuaternion(Vector3f(0, 1, 0), 1.0f), {0, 1, 0}, 1.0f},
        {AxisAngleToQuaternion(Normalize(Vector3f(1, 2, -2)), 2.5f), Normalize(Vector3f(1, 2, -2)), 2.5f},
        // Not of unit length: normalised first.
        {AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.5f) * 3.0f, {0, 0, 1}, 0.5f},
        // No rotation, and a quaternion too short to stand for one: angle 0 about x.
        {Quaternionf(0, 0, 0, 2), {1, 0, 0}, 0.0f},
        {Quaternionf(0, 0, 0, 0.000001f), {1, 0, 0}, 0.0f},
        {Quaternionf(0, 0, 0, 1.0000001f), {1, 0, 0}, 0.0f},
    };
    for (const auto& row : rows)
    {
        Vector3f axis;
        // No row expects a negative angle, so an output left unwritten fails.
        float angle = -1.0f;
        QuaternionToAxisAngle(row.q, axis, angle);
        EXPECT_NEAR(row.angle, angle, 1e-5f) << row.q.x << " " << row.q.y << " " << row.q.z << " " << row.q.w;
        EXPECT_TRUE(VectorsNear(row.axis, axis, 1e-5f)) << row.angle;
    }
}
