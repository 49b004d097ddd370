/*
 * Checks the conversion between muscle values and joint rotations in both directions, from single
 * limits up to nodes of a skeleton pose. Limits scale muscles into angles, the angles become a
 * rotation set between the joint's pre and post rotations, and reading back undoes these steps.
 * Round trips therefore carry much of the testing, with hand-worked values where a zero limit
 * loses information or a node has no joint frame. Bone alignment comes last and relies on the axis
 * that the post rotation defines.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Animation/Kinetra/JointAxes.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestMath.h"
#include "Runtime/Animation/Kinetra/Tests/SkeletonBuilder.h"

using namespace kinetra;

namespace
{
// Uneven limits and two unrelated frame rotations make a swapped limit or a wrong multiplication
// order change the result. Each of x, y and z has room on both sides of 0, which round trips need,
// because a limit of 0 turns values on its side into 0 for good.
JointAxes Limited(int32_t kind, float4 sign = float4(1, 1, 1, 1))
{
    JointAxes axes;
    axes.preRotation = AxisAngle(0, 0, 1, 0.4f);
    axes.postRotation = QuatNormalize(float4(0.1f, 0.3f, -0.2f, 0.9f));
    axes.sign = sign;
    axes.limitMin = float4(-1.0f, -0.6f, -1.3f, 0);
    axes.limitMax = float4(2.0f, 0.8f, 0.5f, 0);
    axes.kind = kind;
    return axes;
}
} // namespace

TEST(JointAxes, MusclesMapOntoTheLimits)
{
    JointAxes axes;
    axes.limitMin = float4(-1, 0, -1, 0);
    axes.limitMax = float4(2, 1, 0, 0);
    struct Case { float4 muscles, angles; };
    // Positive muscles scale with the maximum and negative ones with the size of the minimum. On
    // x, with limits -1 and 2, 0.5 gives 1 and -1 gives -1; on z, whose maximum is 0, 0.5 gives 0.
    for (const Case& c : {Case{float4(-1, -0.5f, 0.5f, 0), float4(-1, 0, 0, 0)},
                          Case{float4(0.5f, 0.5f, -0.5f, 0), float4(1, 0.5f, -0.5f, 0)},
                          Case{float4(1, 1, 1, 0), float4(2, 1, 0, 0)}})
        ExpectNear4(MuscleToAngle(axes, c.muscles), c.angles, 1e-6f);
    // Lanes whose limit on that side is 0 give 0.
    ExpectNear4(AngleToMuscle(axes, float4(1, -0.3f, 0.4f, 0)), float4(0.5f, 0, 0, 0), 1e-6f);
    // A limit on the wrong side of 0 passes the value straight through.
    axes.limitMin = float4(0.5f, 0, 0, 0);
    EXPECT_EQ(MuscleToAngle(axes, float4(-0.25f, 0, 0, 0)).x, -0.25f);
    EXPECT_EQ(AngleToMuscle(axes, float4(-0.25f, 0, 0, 0)).x, -0.25f);
}

TEST(JointAxes, HalfAngleTangentsWrapIntoOneTurn)
{
    for (float angle : {0.0f, 0.5f, -1.2f, 2.5f, 3.5f, -4.0f, 7.0f})
    {
        // The remainder is taken to the nearest whole turn, so 3.5 becomes about -2.783 and its
        // half-angle tangent about -5.52. Tangents grow steeply near a half turn, so the tolerance
        // below grows with them.
        const float wrapped = std::remainder(angle, 6.2831855f);
        EXPECT_NEAR(TanHalfAngle(float4(angle, 0, 0, 0)).x, std::tan(wrapped * 0.5f), 2e-3f * (1 + std::fabs(std::tan(wrapped * 0.5f))))
            << angle;
    }
    // A half turn stays finite, so it still normalises into a rotation.
    EXPECT_TRUE(std::isfinite(TanHalfAngle(float4(3.1415927f, 0, 0, 0)).x));
}

TEST(JointAxes, ZeroMusclesGiveTheReferenceRotation)
{
    for (int32_t kind : {kJointIndependent, kJointSwingTwistCoupled, kJointSwingTwistCoupledReversed, kJointEuler})
    {
        const JointAxes axes = Limited(kind);
        // Zero muscles add no turn of their own in any of the four kinds, which leaves the pre
        // rotation times the inverse of the post rotation.
        ExpectSameRotation(MusclesToRotation(axes, float4(0, 0, 0, 0)), QuatMul(axes.preRotation, QuatConj(axes.postRotation)));
    }
}

TEST(JointAxes, RotationsAndMusclesRoundTripForEveryKind)
{
    // The last sample lies on two limits: x maps to 1.0 * 2.0 = 2 radians and y to -1.0 * 0.6 =
    // -0.6.
    const float4 samples[] = {float4(0.3f, -0.2f, 0.7f, 0), float4(-0.9f, 0.5f, -0.4f, 0), float4(1.0f, -1.0f, 0.1f, 0)};
    for (int32_t kind : {kJointIndependent, kJointSwingTwistCoupled, kJointSwingTwistCoupledReversed, kJointEuler})
        for (const float4& sign : {float4(1, 1, 1, 1), float4(-1, 1, -1, 1)})
            for (const float4& muscles : samples)
            {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " sign " << sign.x);
                const JointAxes axes = Limited(kind, sign);
                ExpectNear4(RotationToMuscles(axes, MusclesToRotation(axes, muscles)), muscles, 2e-3f);
            }

    // Coupling matters: the same muscles give different rotations in kinds 0 and 1.
    const float4 muscles(0.8f, 0.6f, 0.4f, 0);
    // The absolute value is needed because q and -q are the same rotation and their dot product is
    // -1.
    EXPECT_LT(std::fabs(Dot(MusclesToRotation(Limited(0), muscles), MusclesToRotation(Limited(1), muscles))), 0.9999f);
}

TEST(JointAxes, NodesWriteTheirLocalRotation)
{
    KinetraTestAllocator allocator;
    SkeletonBuilder skeleton({-1, 0});
    skeleton.Axes(1, Limited(kJointSwingTwistCoupled));
    SkeletonPose* pose = CreateSkeletonPose(skeleton, allocator);

    // Without a joint frame the muscles are the rotation's tangents.
    JointAxes::MusclesToRotation(skeleton, *pose, float4(0.2f, 0, 0, 0), 0);
    // The muscle is put beside w = 1 and normalised; reading divides by w again and gets 0.2 back.
    ExpectNear4((*pose)[0].q, QuatNormalize(float4(0.2f, 0, 0, 1)));
    ExpectNear4(JointAxes::RotationToMuscles(skeleton, *pose, 0), float4(0.2f, 0, 0, 0));
    (*pose)[0].q = float4(1, 0, 0, 0);
    EXPECT_NEAR(JointAxes::RotationToMuscles(skeleton, *pose, 0).x, 1e6f, 1.0f) << "w of 0 divides by 1e-06";

    const float4 muscles(0.25f, -0.5f, 0.75f, 0);
    JointAxes::MusclesToRotation(skeleton, *pose, muscles, 1);
    ExpectNear4((*pose)[1].q, MusclesToRotation(Limited(kJointSwingTwistCoupled), muscles));
    ExpectNear4(JointAxes::RotationToMuscles(skeleton, *pose, 1), muscles, 2e-3f);
    DestroySkeletonPose(pose, allocator);
}

TEST(JointAxes, AlignBoneDirectionKeepsOnlyTheTwist)
{
    SkeletonBuilder skeleton({-1, 0});
    JointAxes axes;
    axes.postRotation = AxisAngle(0, 0, 1, 0.5f);
    skeleton.Axes(1, axes);
    const float4 reference = AxisAngle(0, 1, 0, 0.6f);
    // The bone's direction is the x axis turned first by the post rotation and then by q.
    auto boneAxis = [&](const float4& q) { return QuatRotate(QuatMul(q, axes.postRotation), float4(1, 0, 0, 0)); };
    // With q as identity this is (cos 0.5, sin 0.5, 0).
    const float4 twistAxis = boneAxis(float4(0, 0, 0, 1));

    // A rotation differing only by a twist about the bone's axis is already aligned.
    float4 twisted = QuatMul(reference, AxisAngle(twistAxis.x, twistAxis.y, twistAxis.z, 0.9f));
    // The twist stands to the right of the reference, so it acts first and leaves its own axis,
    // and with it the bone's direction, in place.
    const float4 before = twisted;
    AlignBoneDirection(skeleton, reference, twisted, 1);
    ExpectSameRotation(twisted, before);

    // Any other rotation is swung until its bone axis matches the reference's.
    float4 swung = QuatMul(AxisAngle(1, 0, 0, 1.0f), twisted);
    AlignBoneDirection(skeleton, reference, swung, 1);
    // Only the direction is compared, not the twist about it.
    ExpectNear4(boneAxis(swung), boneAxis(reference), 1e-4f);

    // A node without a joint frame is left alone.
    float4 untouched = AxisAngle(1, 0, 0, 1.0f);
    AlignBoneDirection(skeleton, reference, untouched, 0);
    EXPECT_EQ(untouched, AxisAngle(1, 0, 0, 1.0f));
}
