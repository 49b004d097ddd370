/*
 * Checks the inverse kinematics solver at two levels: whole figures solved through SolveHumanIK,
 * and the stretch, hint, look-at and twist steps called on their own. A figure is built standing
 * and posed by retargeting; a test then sets goals or weights in its pose, calls Solve and reads
 * the result back from the local or global pose. Edits go into local transforms, so the global
 * pose has to be recomputed from them before a position is read. No state passes from one test to
 * another.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Animation/Kinetra/HumanIK.h"
#include "Runtime/Animation/Kinetra/Retargeting.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Tests/HumanBuilder.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestMath.h"

using namespace kinetra;

namespace
{
// A standing human retargeted from a rest pose (elbows and knees slightly bent), ready for IK.
struct IKFigure
{
    // Has to outlive the three poses, which are created from it and handed back to it in the
    // destructor's body; members are destroyed only after that body has run.
    KinetraTestAllocator allocator;
    HumanBuilder builder{true};
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    SkeletonPose* scratch = nullptr;
    HumanMusclePose pose;

    IKFigure()
    {
        builder.StandUp();
        const Skeleton& skeleton = builder.GetSkeleton();
        local = CreateSkeletonPose(skeleton, allocator);
        global = CreateSkeletonPose(skeleton, allocator);
        scratch = CreateSkeletonPose(skeleton, allocator);
        pose.rootTransform.t = float4(0, 1, 0, 0);
        pose.muscles[39] = 0.3f; // left forearm stretch
        // The right arm's counterpart of muscle 39, as the arm muscles of the two sides lie nine
        // apart.
        pose.muscles[48] = 0.3f;
        pose.muscles[21] = 0.3f; // left lower leg stretch
        HumanMusclePose out;
        RetargetMusclePoseToSkeleton(builder.Human(), pose, nullptr, xform(), out, *local, *global);
        // At reads the global pose, so it is brought in line with the retargeted local pose before
        // a test measures a bone.
        SkeletonPoseLocalToGlobal(skeleton, *local, *global);
    }
    ~IKFigure()
    {
        DestroySkeletonPose(scratch, allocator);
        DestroySkeletonPose(global, allocator);
        DestroySkeletonPose(local, allocator);
    }
    const Skeleton& GetSkeleton() { return builder.GetSkeleton(); }
    float4 At(int32_t bone) { return (*global)[builder.Node(bone)].t; }
    void Solve()
    {
        SolveHumanIK(builder.Human(), pose, *local, *global, *scratch);
        // The result is taken from the local pose. Without this step At could give positions that
        // no longer match the solved rotations.
        SkeletonPoseLocalToGlobal(GetSkeleton(), *local, *global);
    }
    // A copy rather than a view, so a test can hold the state from before a solve and compare it
    // afterwards.
    std::vector<xform> Locals() { return std::vector<xform>(local->transforms.Get(), local->transforms.Get() + local->count); }
};

float Distance(const float4& a, const float4& b)
{
    const float4 d = a - b;
    return std::sqrt(Dot3(d, d));
}
} // namespace

TEST(HumanIK, NoWeightsChangeNothing)
{
    IKFigure figure;
    // Target and goal are moved while their weights keep the default of 0, so a solver that used a
    // position without its weight would turn a bone here.
    figure.pose.lookAtPosition = float4(3, 2, 1, 0);
    figure.pose.goals[kLeftHandGoal].transform.t = float4(-1, 0, 0, 0);
    const std::vector<xform> before = figure.Locals();
    figure.Solve();
    const std::vector<xform> after = figure.Locals();
    for (size_t i = 0; i < before.size(); ++i)
    {
        // Zero tolerance: an unweighted solve may not even rebuild a rotation with rounding.
        ExpectNear4(after[i].t, before[i].t, 0.0f);
        ExpectNear4(after[i].q, before[i].q, 0.0f);
    }
}

TEST(HumanIK, LimbsReachGoalsAndStraightenTowardsFarOnes)
{
    IKFigure figure;
    // Figures are all constructed the same way, so this position and the arm length below also
    // hold for the second figure.
    const float4 shoulder = figure.At(kLeftUpperArm);
    // The sum of both bone lengths is more than the distance from shoulder to hand while the elbow
    // is bent; only a straight arm puts the hand this far out.
    const float arm = Distance(figure.At(kLeftLowerArm), shoulder) + Distance(figure.At(kLeftHand), figure.At(kLeftLowerArm));
    LimbGoal& hand = figure.pose.goals[kLeftHandGoal];
    hand.positionWeight = 1.0f;
    // About 0.44 from the shoulder, the square root of 0.09 + 0.04 + 0.0625.
    hand.transform.t = shoulder + float4(-0.3f, -0.2f, 0.25f, 0);
    figure.Solve();
    EXPECT_LT(Distance(figure.At(kLeftHand), hand.transform.t), 2e-3f) << "a goal within reach is met";

    // Beyond reach: the arm straightens and points at the goal.
    IKFigure far;
    LimbGoal& reach = far.pose.goals[kLeftHandGoal];
    reach.positionWeight = 1.0f;
    reach.transform.t = shoulder + float4(-2.0f, 1.0f, 0.5f, 0);
    far.Solve();
    const float4 hand2 = far.At(kLeftHand);
    EXPECT_NEAR(Distance(hand2, shoulder), arm, 2e-3f);
    const float4 toGoal = reach.transform.t - shoulder;
    const float4 toHand = hand2 - shoulder;
    // The cosine between the directions to the goal and to the hand. Within 1e-4 of 1 means less
    // than about 0.8 degrees apart.
    EXPECT_NEAR(Dot3(toGoal, toHand) / std::sqrt(Dot3(toGoal, toGoal) * Dot3(toHand, toHand)), 1.0f, 1e-4f);

    // Half the weight moves the hand only part of the way.
    IKFigure half;
    const float4 rest = half.At(kLeftHand);
    // Copies the whole goal before lowering the weight, so the target is the first figure's. The
    // reference points into that figure's pose, which is still alive here.
    half.pose.goals[kLeftHandGoal] = hand;
    half.pose.goals[kLeftHandGoal].positionWeight = 0.5f;
    half.Solve();
    const float moved = Distance(half.At(kLeftHand), rest);
    EXPECT_GT(moved, 0.01f);
    EXPECT_LT(Distance(half.At(kLeftHand), hand.transform.t), Distance(rest, hand.transform.t));
}

TEST(HumanIK, StretchBandAndHintBands)
{
    // A straight three-node limb along +x, bones 1 long each, without joint frames.
    SkeletonBuilder limb({-1, 0, 1});
    // The poses only point at these vectors, so the vectors must not be resized while the poses
    // are in use.
    std::vector<xform> localStore(3), globalStore(3);
    SkeletonPose local{3, {}}, global{3, {}};
    local.transforms.Set(localStore.data());
    global.transforms.Set(globalStore.data());
    localStore[1].t = float4(1, 0, 0, 0);
    localStore[2].t = float4(1, 0, 0, 0);
    SkeletonPoseLocalToGlobal(limb, local, global);

    // The limb is 2 long and may stretch by 0.2. A target at 1.5 changes nothing and one at 3.0
    // uses the full allowance, 1.2. At 1.9, still within reach, the factor is already 1 + 0.2 *
    // 0.140625 = 1.028125, so the stretch sets in gradually.
    const struct
    {
        float target;
        float factor;
    } stretches[] = {{1.5f, 1.0f}, {1.9f, 1.0f + 0.2f * 0.375f * 0.375f}, {3.0f, 1.2f}};
    for (const auto& s : stretches)
    {
        // StretchLimb lengthens the bones in place, so each case starts again from length 1.
        localStore[1].t = localStore[2].t = float4(1, 0, 0, 0);
        StretchLimb(limb, 0, 1, 2, float4(s.target, 0, 0, 0), 0.2f, local, global);
        EXPECT_NEAR(localStore[1].t.x, s.factor, 1e-6f) << s.target;
        EXPECT_NEAR(localStore[2].t.x, s.factor, 1e-6f) << s.target;
    }
    localStore[1].t = localStore[2].t = float4(1, 0, 0, 0);
    StretchLimb(limb, 0, 1, 2, float4(3, 0, 0, 0), 0.0f, local, global);
    EXPECT_EQ(localStore[1].t.x, 1.0f) << "no allowance, no stretch";

    // Bent sideways by b: the hint swings only past 5 % of the length, fully past 10 %.
    const struct
    {
        float bend;
        bool swings;
        bool full;
    } bends[] = {{0.05f, false, false}, {0.15f, true, false}, {0.4f, true, true}};
    for (const auto& b : bends)
    {
        // The swing is written into the root's rotation, so the previous case's turn has to be
        // cleared.
        localStore[0] = xform();
        localStore[1].t = float4(1, b.bend, 0, 0);
        localStore[2].t = float4(1, -b.bend, 0, 0);
        SkeletonPoseLocalToGlobal(limb, local, global);
        // The hint lies off the limb's line along +z while the bend points along +y, which makes a
        // full swing a quarter turn about x.
        ApplyLimbHint(limb, 0, 1, 2, float4(1, 0, 1, 0), local, global, 1.0f);
        const float4 q = localStore[0].q;
        // A turn by a about x has x = sin(a / 2) and w = cos(a / 2). The absolute value makes the
        // check independent of the direction of the turn.
        const float angle = 2.0f * std::atan2(std::fabs(q.x), q.w);
        if (!b.swings)
            EXPECT_EQ(q, float4(0, 0, 0, 1)) << b.bend;
        else if (b.full)
            EXPECT_NEAR(angle, 1.5707964f, 1e-4f) << "the bend turns onto the hint";
        else
        {
            EXPECT_GT(angle, 0.0f);
            EXPECT_LT(angle, 1.5707964f - 0.01f) << "partly";
        }
    }
}

TEST(HumanIK, LookAtAndDefaultHints)
{
    // The bone at the origin looking down -y; a target on +x turns it a quarter about +z.
    const float4 turn = LookAtRotation(float4(), float4(), float4(0, 0, 0, 1), float4(0, 1, 0, 0), float4(2, 0, 0, 0), 1.0f);
    ExpectSameRotation(turn, AxisAngle(0, 0, 1, 1.5707964f));
    ExpectNear4(LookAtRotation(float4(), float4(), float4(0, 0, 0, 1), float4(0, 1, 0, 0), float4(2, 0, 0, 0), 0.0f),
                float4(0, 0, 0, 1));

    IKFigure figure;
    ExpectNear4(DefaultHintPosition(figure.builder.Human(), *figure.global, kLeftHandGoal), figure.At(kLeftLowerArm));
    const float4 knee = figure.At(kLeftLowerLeg);
    // In front of the knee: a quarter of the human scale along -y of the (bent) foot's frame.
    const float4 footUp = QuatRotate((*figure.global)[figure.builder.Node(kLeftFoot)].q, float4(0, 1, 0, 0));
    ExpectNear4(DefaultHintPosition(figure.builder.Human(), *figure.global, kLeftFootGoal), knee - 0.25f * footUp, 1e-5f);
    figure.builder.Human().scale = 2.0f;
    ExpectNear4(DefaultHintPosition(figure.builder.Human(), *figure.global, kLeftFootGoal), knee - 0.5f * footUp, 1e-5f);
    // Put back because the solve below uses the same human.
    figure.builder.Human().scale = 1.0f;

    // A head weight turns the head towards the target; the body weight the spine as well.
    figure.pose.lookAtPosition = figure.At(kHead) + float4(2, 0, 0, 0);
    figure.pose.lookAtWeights = float4(0, 1, 1, 0);
    const float4 spineBefore = (*figure.local)[figure.builder.Node(kSpine)].q;
    figure.Solve();
    EXPECT_GT(std::fabs(Dot(spineBefore, (*figure.local)[figure.builder.Node(kSpine)].q) - 1.0f), 1e-4f);
    // The head's look axis (-y of its frame) now points at the target.
    const float4 look = QuatRotate((*figure.global)[figure.builder.Node(kHead)].q, float4(0, -1, 0, 0));
    // The head's position is read again because turning the spine can move it. The bound of 0.9
    // allows about 26 degrees between look axis and target.
    const float4 toTarget = figure.pose.lookAtPosition - figure.At(kHead);
    EXPECT_GT(Dot3(look, toTarget) / std::sqrt(Dot3(toTarget, toTarget)), 0.9f);
}

TEST(HumanIK, GoalRotationAndSmallTwists)
{
    IKFigure figure;
    LimbGoal& hand = figure.pose.goals[kLeftHandGoal];
    hand.rotationWeight = 1.0f;
    hand.transform.q = AxisAngle(1, 0, 0, 0.6f);
    figure.Solve();
    const int32_t handNode = figure.builder.Node(kLeftHand);
    ExpectSameRotation((*figure.global)[handNode].q, hand.transform.q, 1e-4f);

    // A twist below 0.05 degrees is left where it is.
    IKFigure small;
    const int32_t lower = small.builder.Node(kLeftLowerArm), end = small.builder.Node(kLeftHand);
    (*small.local)[end].q = AxisAngle(1, 0, 0, 0.04f * 0.017453292f);
    const std::vector<xform> before = small.Locals();
    // The last argument is the threshold in degrees. The hand's twist is 0.04 degrees, about
    // 0.0007 radians, so both rotations must stay exactly as they were.
    TransferEndTwist(small.builder.Human(), *small.local, *small.scratch, lower, end, 1, 0.05f);
    ExpectNear4((*small.local)[lower].q, before[lower].q, 0.0f);
    ExpectNear4((*small.local)[end].q, before[end].q, 0.0f);
    // A larger one goes to the forearm, keeping the hand's orientation.
    (*small.local)[end].q = AxisAngle(1, 0, 0, 0.5f);
    // The transfer edits local rotations while the hand's orientation is compared in global space,
    // so the global pose is refreshed both before and after it.
    SkeletonPoseLocalToGlobal(small.GetSkeleton(), *small.local, *small.global);
    const float4 handBefore = (*small.global)[end].q;
    TransferEndTwist(small.builder.Human(), *small.local, *small.scratch, lower, end, 1, 0.05f);
    SkeletonPoseLocalToGlobal(small.GetSkeleton(), *small.local, *small.global);
    ExpectSameRotation((*small.global)[end].q, handBefore, 1e-4f);
    // Before the transfer x was sin(0.25), about 0.247.
    EXPECT_LT(std::fabs((*small.local)[end].q.x), 1e-3f) << "the twist left the hand";
}
