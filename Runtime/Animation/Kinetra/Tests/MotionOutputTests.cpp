/*
 * Checks how motion outputs are reset, copied, blended and summed by weight, and how velocities
 * and per-step deltas convert into each other. Summing has a fixed order: ClearForAccumulation,
 * one Accumulate per input, then FinishAccumulation with the total weight. The root-motion switch,
 * the humanoid switch and the mask decide together which parts take part. Moving supplies inputs
 * whose expected results can be worked out by hand.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestMath.h"

using namespace kinetra;

namespace
{
MusclePoseMask RootAndFeet()
{
    MusclePoseMask mask;
    mask.Set(MusclePoseMask::kRootBit, true);
    mask.Set(MusclePoseMask::kFirstGoalBit + kLeftFootGoal, true);
    mask.Set(MusclePoseMask::kFirstGoalBit + kRightFootGoal, true);
    return mask;
}

// Puts x into the velocities, positions and weights, so an expected result is x times the blend
// weight. The scale of 2 differs from the default of 1, which makes a skipped scale visible. The
// previous motion and target transforms keep their defaults.
MotionOutput Moving(float x, const float4& rotation)
{
    MotionOutput m;
    m.m_DeltaTime = 0.5f;
    m.m_Velocity = float4(x, 0, 0, 0);
    m.m_AngularVelocity = float4(0, x, 0, 0);
    m.m_MotionX.t = float4(x, 1, 0, 0);
    m.m_MotionX.q = rotation;
    m.m_MotionX.s = float4(2, 2, 2, 1);
    m.m_RootX.t = float4(0, x, 0, 0);
    m.m_RootX.q = rotation;
    m.m_LeftFootGoalX.q = rotation;
    m.m_RightFootGoalX.q = rotation;
    m.m_GravityWeight = x;
    m.m_FootPivotWeight = x;
    return m;
}
} // namespace

TEST(MotionOutput, ConstructionResetAndClearing)
{
    MotionOutput m = Moving(3.0f, AxisAngle(0, 1, 0, 0.5f));
    m.m_PrevMotionX.t = float4(7, 0, 0, 0);
    m.Reset();
    EXPECT_EQ(m.m_DeltaTime, 0.0f);
    EXPECT_EQ(m.m_MotionX.q, float4(0, 0, 0, 1));
    EXPECT_EQ(m.m_MotionX.s, float4(1, 1, 1, 1));
    EXPECT_EQ(m.m_PrevMotionX.t.x, 7.0f) << "Reset leaves the previous motion transform";
    EXPECT_EQ(m.m_GravityWeight, 0.0f);

    m = Moving(3.0f, AxisAngle(0, 1, 0, 0.5f));
    m.ClearForAccumulation();
    EXPECT_EQ(m.m_DeltaTime, 0.5f) << "the time step survives the clearing";
    // A sum has to start from the zero quaternion; the identity that Reset leaves would count as
    // an extra input of full weight.
    EXPECT_EQ(m.m_MotionX.q, float4(0, 0, 0, 0));
    EXPECT_EQ(m.m_TargetX.q, float4(0, 0, 0, 0));
    EXPECT_EQ(m.m_Velocity, float4());
}

TEST(MotionOutput, AccumulationAlignsSignsAndCompletesShortWeights)
{
    const float4 q = AxisAngle(0, 1, 0, 1.0f);
    // q and -q are one rotation: the second contribution is turned to agree with the first.
    MotionOutput sum;
    sum.ClearForAccumulation();
    sum.Accumulate(Moving(1.0f, q), 1, true, RootAndFeet(), 0.5f);
    // Added as it stands, this would cancel the first input: 0.5q - 0.5q = 0, which leaves nothing
    // to normalise.
    sum.Accumulate(Moving(1.0f, -q), 1, true, RootAndFeet(), 0.5f);
    sum.FinishAccumulation(1, true, RootAndFeet(), 1.0f);
    // Compared component by component, not up to sign, so the sum must also keep the sign of the
    // first input.
    ExpectNear4(sum.m_MotionX.q, q);
    ExpectNear4(sum.m_RootX.q, q);
    ExpectNear4(sum.m_LeftFootGoalX.q, q);
    EXPECT_NEAR(sum.m_GravityWeight, 1.0f, 1e-6f);

    // One input at weight 0.25: the rotation is finished against the identity, positions shrink.
    MotionOutput quarter;
    quarter.ClearForAccumulation();
    quarter.Accumulate(Moving(4.0f, q), 1, true, RootAndFeet(), 0.25f);
    quarter.FinishAccumulation(1, true, RootAndFeet(), 0.25f);
    // The missing weight, 1 - 0.25 = 0.75, goes to the identity before normalising, so a light
    // input gives a smaller turn.
    ExpectNear4(quarter.m_MotionX.q, QuatNormalize(0.25f * q + float4(0, 0, 0, 0.75f)));
    EXPECT_NEAR(quarter.m_MotionX.t.x, 1.0f, 1e-6f);
    // The sum 0.25 * 4 = 1 is divided by the total weight 0.25, which gives 4 again. The position
    // above is not divided and stays at 1.
    EXPECT_NEAR(quarter.m_GravityWeight, 4.0f, 1e-5f) << "the gravity weight is an average";
    EXPECT_NEAR(quarter.m_FootPivotWeight, 4.0f, 1e-5f);
}

TEST(MotionOutput, SwitchesAndMaskChooseTheParts)
{
    const MotionOutput other = Moving(2.0f, AxisAngle(1, 0, 0, 0.3f));
    // Root motion off and a non-humanoid node: nothing takes part.
    MotionOutput untouched;
    // The mask is full, so it is the two switches that keep everything out.
    untouched.Copy(other, 0, false, MusclePoseMask::Full());
    EXPECT_EQ(untouched.m_Velocity, float4());
    EXPECT_EQ(untouched.m_MotionX.t, float4());

    // Humanoid with the root bit but no root-motion switch: velocities yes, motion transforms no.
    MotionOutput humanoid;
    humanoid.Copy(other, 0, true, RootAndFeet());
    EXPECT_EQ(humanoid.m_Velocity, other.m_Velocity);
    EXPECT_EQ(humanoid.m_MotionX.t, float4());
    EXPECT_EQ(humanoid.m_RootX.t, other.m_RootX.t);
    EXPECT_EQ(humanoid.m_FootPivotWeight, 2.0f);

    // Blend at 1 copies exactly, scales included; non-humanoid leaves the humanoid parts alone.
    MotionOutput blended;
    // A marker that is neither the default nor the value in other, so overwriting and resetting
    // would both show.
    blended.m_RootX.t = float4(9, 9, 9, 0);
    blended.Blend(other, 1, false, MusclePoseMask::Full(), 1.0f);
    EXPECT_EQ(blended.m_MotionX.t, other.m_MotionX.t);
    EXPECT_EQ(blended.m_MotionX.s, other.m_MotionX.s);
    EXPECT_EQ(blended.m_Velocity, other.m_Velocity);
    EXPECT_EQ(blended.m_RootX.t, float4(9, 9, 9, 0));

    MotionOutput half;
    // The target starts from its defaults, so halfway to other the velocity is (0 + 2) / 2 = 1 and
    // the scale (1 + 2) / 2 = 1.5.
    half.Blend(other, 1, true, RootAndFeet(), 0.5f);
    EXPECT_NEAR(half.m_Velocity.x, 1.0f, 1e-6f);
    EXPECT_NEAR(half.m_MotionX.s.x, 1.5f, 1e-6f);
    ExpectSameRotation(half.m_MotionX.q, AxisAngle(1, 0, 0, 0.15f), 1e-4f);
    EXPECT_NEAR(half.m_FootPivotWeight, 1.0f, 1e-6f);
}

TEST(MotionOutput, VelocitiesAndDeltas)
{
    MotionOutput m;
    m.SetVelocity(float4(1, 2, 3, 0));
    EXPECT_EQ(m.m_Velocity, float4()) << "a zero time step stores no velocity, not infinities";
    m.SetAngularVelocity(AxisAngle(0, 1, 0, 1.0f));
    EXPECT_EQ(m.m_AngularVelocity, float4());
    EXPECT_EQ(m.GetDeltaRotation(), float4(0, 0, 0, 1));

    m.m_DeltaTime = 0.5f;
    xform delta;
    delta.t = float4(1, 0, 2, 0);
    delta.q = AxisAngle(0, 0, 1, 0.8f);
    m.SetVelocities(delta);
    // The delta divided by the time step: 1 / 0.5 = 2 and 2 / 0.5 = 4. In the same way the turn of
    // 0.8 becomes 1.6 per second.
    ExpectNear4(m.m_Velocity, float4(2, 0, 4, 0));
    EXPECT_NEAR(m.m_AngularVelocity.z, 1.6f, 5e-3f) << "the arc-sine polynomial is close, not exact";
    const xform back = m.GetDeltaX();
    ExpectNear4(back.t, delta.t);
    ExpectSameRotation(back.q, delta.q, 1e-5f);
    // The z part of a turn by 0.8 about z is sin(0.8 / 2). This check is stricter than the one
    // above, whose dot product barely moves for a small angle error.
    EXPECT_NEAR(back.q.z, std::sin(0.4f), 2e-3f);
    EXPECT_EQ(back.s, float4(1, 1, 1, 1));

    m.m_AngularVelocity = float4();
    EXPECT_EQ(m.GetDeltaRotation(), float4(0, 0, 0, 1)) << "no angular velocity, no rotation";
}
