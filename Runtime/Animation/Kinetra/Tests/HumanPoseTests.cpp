/*
 * Exercises the muscle pose type, its part mask and its name and bone tables, then the steps that
 * turn finger muscles and limb twists into skeleton rotations. The same seed gives the same filled
 * pose, so a test can change one copy and build another to stand for the untouched state. Masked
 * copies and blends act on chosen parts, while arithmetic and mirroring take the whole pose.
 * Accumulation has a fixed order: reset, add the weighted poses, then finish with the total
 * weight. The last two tests work on a built human skeleton instead, with poses from a local
 * allocator.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Tests/HumanBuilder.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestMath.h"

using namespace kinetra;

namespace
{
// A pose with every part set to something distinct.
HumanMusclePose Sample(float seed)
{
    // Depends on the seed alone. Look-at values, hints and rotation weights keep their defaults.
    HumanMusclePose pose;
    pose.rootTransform.t = float4(seed, 2 * seed, -seed, 0);
    pose.rootTransform.q = AxisAngle(0, 1, 0, seed);
    for (int32_t g = 0; g < kLimbGoalCount; ++g)
    {
        pose.goals[g].transform.t = float4(seed + g, -g, seed * g, 0);
        pose.goals[g].transform.q = AxisAngle(1, 0, 0, 0.1f * (g + 1) + seed);
        // The weight differs from goal to goal, so a swap between goals would show.
        pose.goals[g].positionWeight = 0.25f * g;
    }
    // Muscle i gets seed * 0.01 * (i + 1): with seed 0.2, muscle 7 is 0.016.
    for (int32_t i = 0; i < kMuscleCount; ++i)
        pose.muscles[i] = seed * 0.01f * float(i + 1);
    for (int32_t i = 0; i < kFingerMuscleCount; ++i)
    {
        pose.leftFingers.muscles[i] = seed * 0.02f * float(i + 1);
        // The opposite sign and another factor than on the left, so mixing up the hands cannot
        // pass unnoticed.
        pose.rightFingers.muscles[i] = -seed * 0.03f * float(i + 1);
    }
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
        pose.translationDoF[i] = float4(seed * i, 1, -seed, 0);
    return pose;
}

// Covers translations and rotations of root and goals, body and finger muscles and translation
// slots. Goal weights, hints, look-at values and scales are not compared, so a match says nothing
// about them.
void ExpectSamePose(const HumanMusclePose& a, const HumanMusclePose& b, float tolerance = 1e-5f)
{
    ExpectNear4(a.rootTransform.t, b.rootTransform.t, tolerance);
    // The root rotation is compared lane by lane and must agree in sign too, whereas the goals
    // below are compared as rotations.
    ExpectNear4(a.rootTransform.q, b.rootTransform.q, tolerance);
    for (int32_t g = 0; g < kLimbGoalCount; ++g)
    {
        ExpectNear4(a.goals[g].transform.t, b.goals[g].transform.t, tolerance);
        ExpectSameRotation(a.goals[g].transform.q, b.goals[g].transform.q, std::max(tolerance, 1e-6f)); // dot of unit rotations rounds
    }
    for (int32_t i = 0; i < kMuscleCount; ++i)
        EXPECT_NEAR(a.muscles[i], b.muscles[i], tolerance) << "muscle " << i;
    for (int32_t i = 0; i < kFingerMuscleCount; ++i)
    {
        EXPECT_NEAR(a.leftFingers.muscles[i], b.leftFingers.muscles[i], tolerance);
        EXPECT_NEAR(a.rightFingers.muscles[i], b.rightFingers.muscles[i], tolerance);
    }
    for (int32_t i = 0; i < kTranslationDoFCount; ++i)
        ExpectNear4(a.translationDoF[i], b.translationDoF[i], tolerance);
}

// An exact test: (0, 0, 0, -1) is the same orientation but does not count as identity here, nor
// does a rotation that is off by rounding.
bool IsIdentity(const xform& x) { return x.t == float4() && x.q == float4(0, 0, 0, 1) && x.s == float4(1, 1, 1, 1); }
} // namespace

TEST(HumanMusclePose, ConstructedPoseIsRestAndResetKeepsIt)
{
    HumanMusclePose pose;
    HumanMusclePose::Reset(pose);
    EXPECT_TRUE(IsIdentity(pose.rootTransform));
    EXPECT_TRUE(IsIdentity(pose.leftFingers.grabTransform));
    for (const LimbGoal& goal : pose.goals)
    {
        EXPECT_TRUE(IsIdentity(goal.transform));
        EXPECT_EQ(goal.positionWeight + goal.rotationWeight + goal.hintWeight, 0.0f);
        EXPECT_EQ(goal.hintPosition, float4());
    }
    for (float muscle : pose.muscles)
        EXPECT_EQ(muscle, 0.0f);
    EXPECT_EQ(pose.lookAtWeights, float4());
    // Index 6 is the last translation slot; 7 no longer maps to a bone.
    EXPECT_EQ(pose.translationDoF[6], float4());
}

TEST(HumanNames, TablesAndTranslationBones)
{
    // Names are also picked from the middle and end of the tables, where a left-out or doubled
    // entry would shift them.
    EXPECT_STREQ(GetFingerName(0), "Thumb");
    EXPECT_STREQ(GetFingerName(4), "Little");
    EXPECT_STREQ(GetPhalanxName(1), "Intermediate");
    EXPECT_STREQ(GetFingerMuscleName(1), "Spread");
    EXPECT_STREQ(GetFingerMuscleName(3), "3 Stretched");
    EXPECT_STREQ(GetHumanBoneName(kHips), "Hips");
    EXPECT_STREQ(GetHumanBoneName(kRightToes), "RightToes");
    EXPECT_STREQ(GetHumanBoneName(kJaw), "Jaw");
    EXPECT_STREQ(GetMuscleName(0), "Spine Front-Back");
    EXPECT_STREQ(GetMuscleName(26), "Right Upper Leg Front-Back");
    EXPECT_STREQ(GetMuscleName(43), "Right Shoulder Down-Up");
    EXPECT_STREQ(GetMuscleName(51), "Right Hand In-Out");
    const int32_t expected[] = {kSpine, kChest, kNeck, kLeftUpperLeg, kRightUpperLeg, kLeftShoulder, kRightShoulder};
    for (int32_t dof = 0; dof < kTranslationDoFCount; ++dof)
        EXPECT_EQ(TranslationDoFBone(dof), expected[dof]);
    EXPECT_EQ(TranslationDoFBone(7), -1);
    EXPECT_EQ(TranslationDoFBone(-1), -1);
    // Each muscle drives exactly one axis of one bone.
    int32_t uses[kMuscleCount] = {};
    // Negative entries mark an axis without a muscle. Counting the uses finds both a muscle that
    // drives nothing, with 0, and one that drives two axes, with 2.
    for (const auto& bone : kBoneMuscles)
        for (int32_t muscle : bone)
            if (muscle >= 0)
                ++uses[muscle];
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        EXPECT_EQ(uses[muscle], 1) << GetMuscleName(muscle);
}

TEST(MusclePoseMask, FullAndPartialCopies)
{
    const MusclePoseMask full = MusclePoseMask::Full();
    EXPECT_TRUE(full.IsFull());
    EXPECT_TRUE(full.Test(65));
    EXPECT_FALSE(full.Test(66));
    MusclePoseMask feet;
    feet.Set(MusclePoseMask::kFirstGoalBit + kRightFootGoal, true);
    EXPECT_TRUE(MusclePoseMask::HasRightFootGoal(feet));
    EXPECT_FALSE(MusclePoseMask::HasLeftFootGoal(feet));
    EXPECT_TRUE(MusclePoseMask::HasLeftFootGoal(full));

    const HumanMusclePose source = Sample(0.7f);
    // A bit above 65 makes the mask not full; the part-by-part copy gives the same 66 parts.
    MusclePoseMask extra = full;
    extra.words[2] |= 1u << 5;
    EXPECT_FALSE(extra.IsFull());
    // Starts from another seed than the source, so a part that the copy misses cannot match by
    // chance.
    HumanMusclePose viaParts = Sample(0.1f);
    HumanMusclePose::CopyMasked(viaParts, source, extra);
    HumanMusclePose whole = Sample(0.1f);
    HumanMusclePose::CopyMasked(whole, source, full);
    ExpectSamePose(viaParts, source);
    ExpectSamePose(whole, source);
    EXPECT_EQ(whole.goals[1].positionWeight, Sample(0.1f).goals[1].positionWeight) << "goal weights are not copied";

    // Only muscle 3 and the left fingers: the rest is reset, not kept.
    MusclePoseMask some;
    some.Set(MusclePoseMask::kFirstMuscleBit + 3, true);
    some.Set(MusclePoseMask::kLeftFingersBit, true);
    // Muscle 3 goes from 0.2 * 0.04 = 0.008 to the source's 0.7 * 0.04 = 0.028, while the unmasked
    // muscle 4 drops from 0.01 to 0.
    HumanMusclePose partial = Sample(0.2f);
    HumanMusclePose::CopyMasked(partial, source, some);
    EXPECT_EQ(partial.muscles[3], source.muscles[3]);
    EXPECT_EQ(partial.muscles[4], 0.0f);
    EXPECT_EQ(partial.leftFingers.muscles[7], source.leftFingers.muscles[7]);
    EXPECT_EQ(partial.rightFingers.muscles[7], 0.0f);
    EXPECT_TRUE(IsIdentity(partial.rootTransform));
    EXPECT_TRUE(IsIdentity(partial.goals[2].transform));
    EXPECT_EQ(partial.translationDoF[0], float4());

    HumanMusclePose cleared = Sample(0.2f);
    // There is no source here: masked parts keep the pose's own values, so muscle 3 stays at
    // 0.008, and the others go back to rest.
    HumanMusclePose::ClearUnmasked(cleared, some);
    EXPECT_EQ(cleared.muscles[3], Sample(0.2f).muscles[3]);
    EXPECT_EQ(cleared.muscles[4], 0.0f);
    EXPECT_TRUE(IsIdentity(cleared.rootTransform));

    HumanMusclePose musclesOnly = Sample(0.3f);
    // The last argument limits the copy. Muscles and translation slots come from the source, while
    // the root and the goals keep the destination's values.
    HumanMusclePose::Copy(musclesOnly, source, true);
    EXPECT_EQ(musclesOnly.rootTransform.t, Sample(0.3f).rootTransform.t);
    EXPECT_EQ(musclesOnly.goals[0].transform.t, Sample(0.3f).goals[0].transform.t);
    EXPECT_EQ(musclesOnly.muscles[10], source.muscles[10]);
    EXPECT_EQ(musclesOnly.translationDoF[2], source.translationDoF[2]);
}

TEST(HumanMusclePose, ArithmeticAddSubtractScale)
{
    const HumanMusclePose a = Sample(0.4f);
    const HumanMusclePose b = Sample(-0.9f);
    HumanMusclePose sum;
    HumanMusclePose::Add(sum, a, b);
    // With these seeds 0.084 + -0.189 gives -0.105.
    EXPECT_NEAR(sum.muscles[20], a.muscles[20] + b.muscles[20], 1e-6f);
    HumanMusclePose difference;
    HumanMusclePose::Subtract(difference, sum, a);
    // Taking a out of the sum must leave b in the transforms as well as in the muscles. The
    // tolerance is wider than the default because the rotations have passed through two
    // operations, each with its own rounding.
    ExpectSamePose(difference, b, 1e-4f);

    HumanMusclePose zero;
    // Scaling by 0 gives the rest pose and not zeros throughout: rotations become identity and the
    // scale stays 1, since four zero lanes are not a rotation.
    HumanMusclePose::Scale(zero, a, 0.0f);
    for (const xform* x : {&zero.rootTransform, &zero.goals[3].transform})
    {
        ExpectNear4(x->t, float4(), 1e-7f);
        ExpectNear4(x->q, float4(0, 0, 0, 1), 1e-6f);
        EXPECT_EQ(x->s, float4(1, 1, 1, 1));
    }
    EXPECT_EQ(zero.muscles[5], 0.0f);
    EXPECT_EQ(zero.translationDoF[1], float4());
    HumanMusclePose half;
    HumanMusclePose::Scale(half, a, 0.5f);
    EXPECT_NEAR(half.leftFingers.muscles[3], 0.5f * a.leftFingers.muscles[3], 1e-7f);
    // Half of a rotation is what QuatWeighted returns. Multiplying its four lanes by 0.5 would not
    // leave a unit rotation.
    ExpectNear4(half.rootTransform.q, QuatWeighted(a.rootTransform.q, 0.5f));
}

TEST(HumanMusclePose, WeightedAccumulation)
{
    const HumanMusclePose a = Sample(0.6f);
    struct Case { float weight, total; float4 expected; };
    const float4 q = a.rootTransform.q;
    // Both cases add the pose with weight 0.4 and differ in the total given at the end. With a
    // total of 0.4 the missing 0.6 goes to the identity rotation before normalising; with 1.3
    // nothing is missing and the sum is only normalised.
    for (const Case& c : {Case{0.4f, 0.4f, QuatNormalize(0.4f * q + float4(0, 0, 0, 0.6f))}, Case{0.4f, 1.3f, QuatNormalize(q)}})
    {
        HumanMusclePose sum;
        HumanMusclePose::ResetForAccumulation(sum);
        // Rotations begin with zero in all four lanes, as a sum begun at identity would pull the
        // result towards rest.
        EXPECT_EQ(sum.rootTransform.q, float4());
        HumanMusclePose::Accumulate(sum, a, c.weight);
        HumanMusclePose::FinishAccumulation(sum, c.total);
        ExpectNear4(sum.rootTransform.q, c.expected);
        // Muscles are plain weighted sums, neither filled up nor divided by the total: 0.4 * 0.06
        // = 0.024 in both cases.
        EXPECT_NEAR(sum.muscles[9], 0.4f * a.muscles[9], 1e-6f);
        ExpectNear4(sum.goals[1].transform.t, 0.4f * a.goals[1].transform.t);
    }
    // q then -q with equal weights add up, not cancel.
    HumanMusclePose flipped = a;
    flipped.rootTransform.q = -q;
    HumanMusclePose sum;
    HumanMusclePose::ResetForAccumulation(sum);
    HumanMusclePose::Accumulate(sum, a, 0.5f);
    // Added as it stands, -q would give 0.5 * q - 0.5 * q = 0, which cannot be normalised. Its
    // sign has to be matched to the running sum first, which is allowed because q and -q are the
    // same rotation.
    HumanMusclePose::Accumulate(sum, flipped, 0.5f);
    HumanMusclePose::FinishAccumulation(sum, 1.0f);
    ExpectNear4(sum.rootTransform.q, q);
}

TEST(HumanMusclePose, OverrideAndAdditiveBlends)
{
    const HumanMusclePose other = Sample(0.8f);
    const MusclePoseMask full = MusclePoseMask::Full();
    // Without a positive weight both blends leave the pose alone; a negative one neither
    // extrapolates nor subtracts.
    for (float weight : {0.0f, -1.0f})
    {
        HumanMusclePose pose = Sample(0.2f);
        HumanMusclePose::BlendOverride(pose, other, full, weight);
        HumanMusclePose::BlendAdditive(pose, other, full, weight);
        ExpectSamePose(pose, Sample(0.2f), 1e-7f);
    }
    HumanMusclePose copied = Sample(0.2f);
    // A weight of 1.5 acts as a full copy and does not overshoot: muscle 7 lands on 0.064, where
    // extrapolating from 0.016 would give 0.088.
    HumanMusclePose::BlendOverride(copied, other, full, 1.5f);
    ExpectSamePose(copied, other, 1e-7f);

    MusclePoseMask rootAndMuscle;
    rootAndMuscle.Set(MusclePoseMask::kRootBit, true);
    rootAndMuscle.Set(MusclePoseMask::kFirstMuscleBit + 7, true);
    rootAndMuscle.Set(MusclePoseMask::kFirstTranslationDoFBit + 2, true);
    HumanMusclePose half = Sample(0.2f);
    const HumanMusclePose base = Sample(0.2f);
    // Muscle 7 becomes 0.75 * 0.016 + 0.25 * 0.064 = 0.028.
    HumanMusclePose::BlendOverride(half, other, rootAndMuscle, 0.25f);
    EXPECT_NEAR(half.muscles[7], 0.75f * base.muscles[7] + 0.25f * other.muscles[7], 1e-6f);
    EXPECT_EQ(half.muscles[8], base.muscles[8]) << "unmasked parts are kept";
    ExpectNear4(half.rootTransform.t, base.rootTransform.t + 0.25f * (other.rootTransform.t - base.rootTransform.t));
    ExpectNear4(half.translationDoF[2], base.translationDoF[2] + 0.25f * (other.translationDoF[2] - base.translationDoF[2]));
    EXPECT_EQ(half.goals[0].transform.t, base.goals[0].transform.t);

    HumanMusclePose added = Sample(0.2f);
    // The base keeps its full share here, so muscle 7 becomes 0.016 + 0.5 * 0.064 = 0.048.
    HumanMusclePose::BlendAdditive(added, other, rootAndMuscle, 0.5f);
    EXPECT_NEAR(added.muscles[7], base.muscles[7] + 0.5f * other.muscles[7], 1e-6f);
    // The added offset is given in the root's own frame and is turned by the base rotation from
    // before the blend. Using the already blended rotation would send it in another direction.
    ExpectNear4(added.rootTransform.t,
                base.rootTransform.t + QuatRotate(base.rootTransform.q, 0.5f * other.rootTransform.t));
    // The weighted rotation is multiplied on the right, so it too acts in the root's own frame.
    ExpectNear4(added.rootTransform.q, QuatNormalize(QuatMul(base.rootTransform.q, QuatWeighted(other.rootTransform.q, 0.5f))));
}

TEST(HumanMusclePose, MirrorSwapsSidesAndTwiceRestores)
{
    const HumanMusclePose original = Sample(0.5f);
    HumanMusclePose mirrored = original;
    HumanMusclePose::Mirror(mirrored);
    // Muscles 0 and 1 stay in their places, the second with its sign turned. Paired limb muscles
    // change places and keep their sign, such as 34 with 43 and 18 with 26.
    EXPECT_EQ(mirrored.muscles[0], original.muscles[0]);
    EXPECT_EQ(mirrored.muscles[1], -original.muscles[1]);
    EXPECT_EQ(mirrored.muscles[12], original.muscles[12]) << "an eye's muscles stay on that eye";
    EXPECT_EQ(mirrored.muscles[13], -original.muscles[13]);
    EXPECT_EQ(mirrored.muscles[34], original.muscles[43]);
    EXPECT_EQ(mirrored.muscles[26], original.muscles[18]);
    EXPECT_EQ(mirrored.leftFingers.muscles[2], original.rightFingers.muscles[2]);
    // Slots 3 and 4 belong to the left and right upper leg. They change places, and x is negated
    // because it runs across the mirror plane.
    EXPECT_EQ(mirrored.translationDoF[3].x, -original.translationDoF[4].x);
    EXPECT_EQ(mirrored.rootTransform.t.x, -original.rootTransform.t.x);
    EXPECT_EQ(mirrored.goals[0].transform.t.x, -original.goals[1].transform.t.x);
    EXPECT_EQ(mirrored.goals[0].positionWeight, original.goals[0].positionWeight) << "weights stay with their goal";
    // Reflected, then a half turn about y for a foot and about z for a hand.
    auto reflect = [](const float4& q) { return float4(q.x, -q.y, -q.z, q.w); };
    // Reflecting in the plane x = 0 keeps x and w of a rotation and negates y and z. The factor
    // (0, 1, 0, 0) is the half turn about y.
    ExpectNear4(mirrored.goals[0].transform.q, QuatMul(reflect(original.goals[1].transform.q), float4(0, 1, 0, 0)));
    ExpectNear4(mirrored.goals[3].transform.q, QuatMul(reflect(original.goals[2].transform.q), float4(0, 0, 1, 0)));

    // The second pass reflects the first half turn as well, and the two cancel: for a foot (0, -1,
    // 0, 0) times (0, 1, 0, 0) has w = 1 and zeros elsewhere.
    HumanMusclePose twice = mirrored;
    HumanMusclePose::Mirror(twice);
    ExpectSamePose(twice, original);
}

TEST(HumanMusclePose, GoalOffsetRotations)
{
    // The feet share one offset, a third of a turn about (1, -1, 1), since w = 0.5 is the cosine
    // of 60 degrees. The hands differ: w = 0 makes the left one a half turn about the diagonal
    // between x and z, and the right one is a quarter turn about y.
    EXPECT_EQ(GoalOffsetRotation(kLeftFootGoal), float4(0.5f, -0.5f, 0.5f, 0.5f));
    EXPECT_EQ(GoalOffsetRotation(kRightFootGoal), float4(0.5f, -0.5f, 0.5f, 0.5f));
    EXPECT_EQ(GoalOffsetRotation(kLeftHandGoal), float4(0.707107f, 0, 0.707107f, 0));
    EXPECT_EQ(GoalOffsetRotation(kRightHandGoal), float4(0, 0.707107f, 0, 0.707107f));
}

TEST(HumanConstant, FingersAndPostRotations)
{
    KinetraTestAllocator allocator;
    HumanBuilder builder;
    // Phalanx nodes follow one another finger by finger, so finger 2, phalanx 1 lies 2 *
    // kPhalanxCount + 1 after the first.
    const int32_t missing = HumanBuilder::kFirstPhalanxNode + 2 * kPhalanxCount + 1; // middle intermediate
    // An index of -1 marks the phalanx as missing in the hand. Its node still exists in the
    // skeleton, so the test can tell whether something writes to it.
    builder.LeftHand().fingerBoneIndex[2 * kPhalanxCount + 1] = -1;
    SkeletonPose* pose = CreateSkeletonPose(builder.GetSkeleton(), allocator);
    (*pose)[missing].q = AxisAngle(0, 1, 0, 0.3f);
    FingerPose fingers;
    // Each muscle gets its own value, so one taken from the wrong slot shows up below.
    for (int32_t i = 0; i < kFingerMuscleCount; ++i)
        fingers.muscles[i] = 0.05f * float(i + 1);
    ApplyFingerMusclesToSkeleton(builder.LeftHand(), builder.GetSkeleton(), fingers, *pose);

    const float* middle = fingers.muscles + 2 * kMusclesPerFinger;
    const int32_t proximal = HumanBuilder::kFirstPhalanxNode + 2 * kPhalanxCount;
    // Reads the pose back into muscles. On the first phalanx the spread, muscle 1, lies on y and
    // the first stretch, muscle 0, on z. The later phalanges take a single stretch value on z.
    ExpectNear4(JointAxes::RotationToMuscles(builder.GetSkeleton(), *pose, proximal), float4(0, middle[1], middle[0], 0), 1e-3f);
    ExpectNear4(JointAxes::RotationToMuscles(builder.GetSkeleton(), *pose, proximal + 2), float4(0, 0, middle[3], 0), 1e-3f);
    EXPECT_EQ((*pose)[missing].q, AxisAngle(0, 1, 0, 0.3f)) << "a missing phalanx's node is left alone";
    const int32_t thumbIntermediate = HumanBuilder::kFirstPhalanxNode + 1;
    // The thumb is finger 0, so its second phalanx takes muscle 2, which is 0.05 * 3 = 0.15.
    ExpectNear4(JointAxes::RotationToMuscles(builder.GetSkeleton(), *pose, thumbIntermediate), float4(0, 0, fingers.muscles[2], 0), 1e-3f);

    builder.Axes(kLeftHand).postRotation = AxisAngle(0, 0, 1, 0.8f);
    const float4 q = AxisAngle(1, 0, 0, 0.4f);
    // The post rotation is multiplied on the right, and removing it has to give back the same q,
    // so that going there and back leaves a rotation unchanged.
    const float4 applied = HumanConstant::ApplyPostRotation(builder.Human(), kLeftHand, q);
    ExpectNear4(applied, QuatMul(q, AxisAngle(0, 0, 1, 0.8f)));
    ExpectNear4(HumanConstant::RemovePostRotation(builder.Human(), kLeftHand, applied), q);
    DestroySkeletonPose(pose, allocator);
}

TEST(LimbTwist, ReprojectionDropsLockedTwistAndKeepsTheLowerBone)
{
    KinetraTestAllocator allocator;
    HumanBuilder builder;
    // The left forearm cannot twist.
    builder.Axes(kLeftLowerArm).limitMin.x = 0.0f;
    // With both x limits at 0, a twist muscle of either sign maps to an angle of 0.
    builder.Axes(kLeftLowerArm).limitMax.x = 0.0f;
    // Bone numbers are used directly as node indices in this test.
    SkeletonPose* local = CreateSkeletonPose(builder.GetSkeleton(), allocator);
    SkeletonPose* scratch = CreateSkeletonPose(builder.GetSkeleton(), allocator);
    (*local)[kLeftLowerArm].q = AxisAngle(1, 0, 0, 0.5f);
    (*local)[kLeftHand].q = AxisAngle(0, 0, 1, 0.3f);
    (*local)[kRightLowerArm].q = AxisAngle(0, 1, 0, 0.4f);
    // The hand's orientation as seen from the upper arm. The lock takes the turn of 0.5 about x
    // out of the forearm, so the hand's local rotation has to take it up for this product to stay
    // the same.
    const float4 handUnderElbow = QuatMul((*local)[kLeftLowerArm].q, (*local)[kLeftHand].q);

    ReprojectLimbSegments(builder.Human(), *local, *scratch);
    ExpectSameRotation((*local)[kLeftLowerArm].q, float4(0, 0, 0, 1), 1e-5f);
    ExpectSameRotation(QuatMul((*local)[kLeftLowerArm].q, (*local)[kLeftHand].q), handUnderElbow, 1e-5f);
    // Within the limits, a rotation comes back as it was.
    ExpectSameRotation((*local)[kRightLowerArm].q, AxisAngle(0, 1, 0, 0.4f), 1e-4f);
    DestroySkeletonPose(scratch, allocator);
    DestroySkeletonPose(local, allocator);
}
