#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Animation/Kinetra/Retargeting.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Tests/HumanBuilder.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestMath.h"

using namespace kinetra;

namespace
{
// A standing human with its three work poses.
struct Figure
{
    KinetraTestAllocator allocator;
    HumanBuilder builder{true};
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;

    Figure()
    {
        builder.StandUp();
        local = CreateSkeletonPose(builder.GetSkeleton(), allocator);
        global = CreateSkeletonPose(builder.GetSkeleton(), allocator);
    }
    ~Figure()
    {
        DestroySkeletonPose(global, allocator);
        DestroySkeletonPose(local, allocator);
    }
    const HumanConstant& Human() { return builder.Human(); }
    void Remove(int32_t bone) { builder.Human().boneIndex[bone] = -1; }
    // Retargets and returns the global form of the result.
    HumanMusclePose Retarget(const HumanMusclePose& pose, const HumanMusclePose* second = nullptr, const xform& avatar = xform())
    {
        HumanMusclePose out;
        RetargetMusclePoseToSkeleton(Human(), pose, second, avatar, out, *local, *global);
        SkeletonPoseLocalToGlobal(builder.GetSkeleton(), *local, *global);
        return out;
    }
};
} // namespace

TEST(Retargeting, BodyLandsOnThePoseRoot)
{
    Figure figure;
    HumanMusclePose pose;
    pose.rootTransform.t = float4(0.2f, 0.9f, -0.3f, 0);
    pose.rootTransform.q = QuatNormalize(AxisAngle(0, 1, 0, 0.7f) + 0.2f * AxisAngle(1, 0, 0, 0.4f));
    pose.muscles[18] = 0.4f; // left upper leg front-back
    pose.muscles[36] = -0.6f; // left arm down-up
    pose.muscles[0] = 0.3f;
    const HumanMusclePose out = figure.Retarget(pose);
    ExpectNear4(HumanConstant::CenterOfMass(figure.Human(), *figure.global), out.rootTransform.t, 1e-4f);
    ExpectSameRotation(HumanConstant::BodyRotation(figure.Human(), *figure.global), out.rootTransform.q, 1e-4f);
    // Human scale 1 and the avatar at the origin: the body where the pose puts it.
    ExpectNear4(out.rootTransform.t, pose.rootTransform.t, 1e-6f);

    // The avatar transform and the human scale carry the body with them.
    figure.builder.Human().scale = 2.0f;
    xform avatar;
    avatar.t = float4(5, 0, 0, 0);
    const HumanMusclePose moved = figure.Retarget(pose, nullptr, avatar);
    ExpectNear4(moved.rootTransform.t, float4(5.4f, 1.8f, -0.6f, 0), 1e-5f);
    ExpectNear4(HumanConstant::CenterOfMass(figure.Human(), *figure.global), moved.rootTransform.t, 1e-4f);
}

TEST(Retargeting, MissingBonesHandTheirMusclesOn)
{
    Figure figure;
    figure.Remove(kNeck);
    figure.Remove(kLeftShoulder);
    HumanMusclePose pose;
    pose.muscles[6] = 0.3f;  // neck nod
    pose.muscles[9] = 0.2f;  // head nod
    pose.muscles[35] = 1.0f; // left shoulder front-back
    pose.muscles[37] = 0.1f; // left arm front-back
    pose.muscles[3] = 0.5f;  // chest front-back: the chest is there, so it stays
    const HumanMusclePose out = figure.Retarget(pose);
    EXPECT_NEAR(out.muscles[9], 0.5f, 1e-6f);
    EXPECT_EQ(out.muscles[6], 0.0f);
    EXPECT_NEAR(out.muscles[37], 0.1f + 0.28125f, 1e-6f);
    EXPECT_EQ(out.muscles[35], 0.0f);
    EXPECT_EQ(out.muscles[3], 0.5f);

    Figure chestless;
    chestless.Remove(kChest);
    chestless.Remove(kRightShoulder);
    pose = HumanMusclePose();
    pose.muscles[4] = 0.25f;
    pose.muscles[1] = 0.5f;
    pose.muscles[43] = 1.0f;
    const HumanMusclePose folded = chestless.Retarget(pose);
    EXPECT_NEAR(folded.muscles[1], 0.75f, 1e-6f);
    EXPECT_NEAR(folded.muscles[45], 0.15f, 1e-6f);
}

TEST(Retargeting, GoalsSecondPoseAndTranslationOffsets)
{
    Figure figure;
    HumanMusclePose pose;
    pose.goals[kLeftFootGoal].transform.t = float4(-0.1f, 0.05f, 0.3f, 0);
    pose.goals[kRightHandGoal].transform.t = float4(0.5f, 1.4f, 0, 0);
    const HumanMusclePose out = figure.Retarget(pose);
    // The foot goal moves back along its own x by the foot's length.
    ExpectNear4(out.goals[kLeftFootGoal].transform.t, float4(-0.1f - 0.2f, 0.05f, 0.3f, 0), 1e-6f);
    ExpectNear4(out.goals[kRightHandGoal].transform.t, float4(0.5f, 1.4f, 0, 0), 1e-6f);

    // The body is placed from the first pose's muscles, the bones from the second's.
    HumanMusclePose second;
    second.muscles[18] = 0.8f;
    second.goals[kRightHandGoal].transform.t = float4(0, 2, 0, 0);
    pose.muscles[18] = -0.8f;
    const HumanMusclePose both = figure.Retarget(pose, &second);
    EXPECT_EQ(both.muscles[18], 0.8f);
    ExpectNear4(both.goals[kRightHandGoal].transform.t, float4(0, 2, 0, 0), 1e-6f);
    const float4 legRotation = (*figure.local)[figure.builder.Node(kLeftUpperLeg)].q;
    ExpectSameRotation(legRotation, MusclesToRotation(figure.builder.Axes(figure.builder.Node(kLeftUpperLeg)), float4(0, 0, 0.8f, 0)));

    // Offsets move their bones only when the human has translation DoFs.
    HumanMusclePose offset;
    offset.translationDoF[0] = float4(0, 0.05f, 0, 0); // the spine, in the hips' frame
    const float4 spine = (figure.Retarget(offset), (*figure.local)[figure.builder.Node(kSpine)].t);
    ExpectNear4(spine, float4(0, 0.1f, 0, 0));
    figure.builder.Human().hasTranslationDoF = true;
    figure.Retarget(offset);
    ExpectNear4((*figure.local)[figure.builder.Node(kSpine)].t, float4(0, 0.15f, 0, 0), 1e-5f);
}

TEST(Retargeting, MasslessHumanBalancesOnItsHips)
{
    Figure figure;
    for (float& mass : figure.builder.Human().boneMass)
        mass = 0.0f;
    figure.Retarget(HumanMusclePose());
    const float4 hips = (*figure.global)[figure.builder.Node(kHips)].t;
    ExpectNear4(HumanConstant::CenterOfMass(figure.Human(), *figure.global), hips);
    EXPECT_FALSE(std::isnan(hips.x));
}
