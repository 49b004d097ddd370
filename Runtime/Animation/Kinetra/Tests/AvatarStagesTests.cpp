#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/AvatarStages.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Tests/HumanBuilder.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestMath.h"

using namespace kinetra;

namespace
{
// A humanoid avatar over the standing human's own skeleton, with every record the stages use.
struct Avatar
{
    KinetraTestAllocator allocator;
    HumanBuilder human{true};
    AvatarConstant* constant = nullptr;
    AvatarInput* input = nullptr;
    AvatarMemory* memory = nullptr;
    AvatarWorkspace* workspace = nullptr;
    AvatarOutput* output = nullptr;

    explicit Avatar(bool humanoid = true)
    {
        human.StandUp();
        human.Human().feetSpacing = 0.1f;
        const Skeleton& skeleton = human.GetSkeleton();
        constant = CreateAvatarConstant(&skeleton, &human.DefaultPose(), &human.DefaultPose(), humanoid ? &human.Human() : nullptr,
                                        nullptr, -1, xform(), allocator);
        input = CreateAvatarInput(*constant, allocator);
        memory = CreateAvatarMemory(*constant, allocator);
        workspace = CreateAvatarWorkspace(*constant, allocator);
        output = CreateAvatarOutput(*constant, true, true, allocator);
    }
    ~Avatar()
    {
        DestroyAvatarOutput(output, allocator);
        DestroyAvatarWorkspace(workspace, allocator);
        DestroyAvatarMemory(memory, allocator);
        DestroyAvatarInput(input, allocator);
        DestroyAvatarConstant(constant, allocator);
    }
    MotionOutput& Motion() { return *output->m_MotionOutput; }
    HumanMusclePose& Pose() { return *output->m_HumanPoses[1]; }
};
} // namespace

TEST(AvatarStages, GenericRootMotionMovesTheAvatarInItsOwnFrame)
{
    Avatar avatar(false);
    avatar.memory->m_AvatarX.t = float4(1, 0, 0, 0);
    avatar.memory->m_AvatarX.q = AxisAngle(0, 1, 0, 1.5707964f);
    avatar.memory->m_AvatarX.s = float4(2, 2, 2, 1);
    avatar.Motion().m_Velocity = float4(0, 0, 1, 0);
    IntegrateGenericRootMotion(*avatar.constant, *avatar.input, *avatar.output, *avatar.memory, *avatar.workspace);
    // A zero time step keeps the avatar where it is.
    ExpectNear4(avatar.memory->m_AvatarX.t, float4(1, 0, 0, 0));

    avatar.Motion().m_DeltaTime = 0.5f;
    avatar.Motion().m_AngularVelocity = float4(0, 1, 0, 0);
    IntegrateGenericRootMotion(*avatar.constant, *avatar.input, *avatar.output, *avatar.memory, *avatar.workspace);
    // Forward (+z) half a unit, scaled by 2, turned a quarter about y: +x.
    ExpectNear4(avatar.memory->m_AvatarX.t, float4(2, 0, 0, 0), 1e-5f);
    ExpectSameRotation(avatar.memory->m_AvatarX.q, AxisAngle(0, 1, 0, 1.5707964f + 0.5f), 1e-3f);
}

TEST(AvatarStages, HumanNextTransformAndTheFootPivot)
{
    Avatar avatar;
    MotionOutput& motion = avatar.Motion();
    motion.m_DeltaTime = 0.5f;
    motion.m_Velocity = float4(0, 0, 2, 0);
    motion.m_FootPivotWeight = 1.0f;
    motion.m_LeftFootGoalX.t = float4(-0.1f, 0, 0, 0);
    motion.m_RightFootGoalX.t = float4(0.1f, 0, 0, 0);
    // The left foot stays where the step carries it back to; the right one moves.
    avatar.Pose().goals[kLeftFootGoal].transform.t = float4(-0.1f, 0, -1, 0);
    avatar.Pose().goals[kRightFootGoal].transform.t = float4(0.1f, 0, 0, 0);
    avatar.memory->m_Pivot = float4(5, 5, 5, 0);
    ComputeHumanNextAvatarX(*avatar.constant, *avatar.input, *avatar.memory, *avatar.workspace, *avatar.output);
    // The first evaluation applies no pivot correction.
    ExpectNear4(motion.m_Velocity, float4(0, 0, 2, 0));
    EXPECT_NEAR(avatar.memory->m_PivotWeight, 0.0f, 1e-5f) << "the pivot follows the planted left foot";
    ExpectNear4(avatar.memory->m_Pivot, float4(-0.1f, 0, -1, 0), 1e-5f);
    ExpectNear4(avatar.workspace->m_NextAvatarX.t, float4(0, 0, 1, 0), 1e-5f);

    // Both feet still: the pivot half-way between them; after the first evaluation the step is
    // corrected by the pivot's horizontal drift.
    avatar.memory->m_FirstEval = false;
    avatar.memory->m_Pivot = float4(0, 3, 0.5f, 0);
    avatar.memory->m_PivotWeight = 0.5f;
    motion.m_Velocity = float4();
    avatar.Pose().goals[kLeftFootGoal].transform.t = float4(-0.1f, 0, 0, 0);
    ComputeHumanNextAvatarX(*avatar.constant, *avatar.input, *avatar.memory, *avatar.workspace, *avatar.output);
    EXPECT_EQ(avatar.memory->m_PivotWeight, 0.5f);
    ExpectNear4(avatar.memory->m_Pivot, float4(0, 0, 0, 0), 1e-6f);
    // 0.5 of drift over half a second, height ignored.
    ExpectNear4(motion.m_Velocity, float4(0, 0, 1, 0), 1e-5f);
}

TEST(AvatarStages, PoseStagePreparesFootGoalsAndTheIKStageClearsWeights)
{
    Avatar avatar;
    avatar.input->m_IKPass = true;
    avatar.memory->m_AvatarX.s = float4(2, 2, 2, 1);
    HumanMusclePose& graph = avatar.Pose();
    graph.rootTransform.t = float4(0, 1, 0, 0);
    graph.goals[kLeftFootGoal].transform.t = float4(-0.1f, 0.1f, 0, 0);
    graph.goals[kRightFootGoal].transform.t = float4(0.1f, 0.1f, 0, 0);
    graph.goals[kLeftHandGoal].hintWeight = 1.0f;
    graph.lookAtWeights = float4(1, 1, 1, 1);
    EvaluateHumanPoseStage(*avatar.constant, *avatar.input, *avatar.output, *avatar.memory, *avatar.workspace, true);
    const HumanMusclePose& pose = avatar.Pose();
    EXPECT_EQ(pose.goals[kLeftHandGoal].hintWeight, 0.0f);
    EXPECT_EQ(pose.lookAtWeights, float4());
    EXPECT_EQ(pose.goals[kLeftFootGoal].positionWeight, 1.0f);
    EXPECT_EQ(pose.goals[kRightFootGoal].rotationWeight, 1.0f);
    // Goals in avatar space (its scale 2), back by the foot's length (0.2, scaled) along x, then
    // sideways by the feet spacing (0.1: -z left, +z right), scaled by the avatar.
    ExpectNear4(pose.goals[kLeftFootGoal].transform.t, float4(-0.2f - 0.4f, 0.2f, -0.2f, 0), 1e-5f);
    ExpectNear4(pose.goals[kRightFootGoal].transform.t, float4(0.2f - 0.4f, 0.2f, 0.2f, 0), 1e-5f);

    // Nothing to solve: the feet are remembered, the local pose keeps everything but its root.
    const SkeletonPose& local = *avatar.workspace->m_WorkPoses[0];
    const float4 knee = local[avatar.human.Node(kLeftLowerLeg)].q;
    HumanMusclePose& solved = avatar.Pose();
    solved.goals[kLeftFootGoal].positionWeight = 0.0f;
    solved.goals[kLeftFootGoal].rotationWeight = 0.0f;
    solved.goals[kRightFootGoal].positionWeight = 0.0f;
    solved.goals[kRightFootGoal].rotationWeight = 0.0f;
    ApplyHumanIKStage(*avatar.constant, *avatar.input, *avatar.output, *avatar.memory, *avatar.workspace, false);
    EXPECT_EQ(local[avatar.human.Node(kLeftLowerLeg)].q, knee);
    ExpectNear4(avatar.memory->m_LeftFootX.t, solved.goals[kLeftFootGoal].transform.t, 0.0f);
    ExpectNear4(local[0].t, solved.rootTransform.t, 0.0f);

    // With weights the stage solves, then clears them.
    solved.goals[kLeftHandGoal].positionWeight = 1.0f;
    solved.goals[kLeftHandGoal].transform.t = float4(-1, 2.5f, 0, 0);
    ApplyHumanIKStage(*avatar.constant, *avatar.input, *avatar.output, *avatar.memory, *avatar.workspace, true);
    EXPECT_EQ(solved.goals[kLeftHandGoal].positionWeight, 0.0f);
    EXPECT_NE(solved.goals[kLeftHandGoal].hintPosition, float4()) << "default hints were computed";
}

TEST(AvatarStages, WriteBackPlacesTheHumanUnderTheAvatar)
{
    Avatar avatar;
    avatar.memory->m_AvatarX.t = float4(3, 0, 0, 0);
    avatar.Pose().rootTransform.t = float4(0, 1, 0, 0);
    avatar.Pose().muscles[18] = 0.5f;
    EvaluateHumanPoseStage(*avatar.constant, *avatar.input, *avatar.output, *avatar.memory, *avatar.workspace, true);
    ApplyHumanIKStage(*avatar.constant, *avatar.input, *avatar.output, *avatar.memory, *avatar.workspace, false);
    WriteHumanPoseToAvatarPose(*avatar.constant, *avatar.input, *avatar.output, *avatar.memory, *avatar.workspace);
    const SkeletonPose& pose = *avatar.output->m_SkeletonPose;
    // The avatar's root is its transform.
    ExpectNear4(pose[0].t, float4(3, 0, 0, 0));
    // The avatar's pose, made global, puts the hips where the human's retargeted pose has them.
    SkeletonPose* global = CreateSkeletonPose(avatar.human.GetSkeleton(), avatar.allocator);
    SkeletonPoseLocalToGlobal(avatar.human.GetSkeleton(), pose, *global);
    SkeletonPose* humanGlobal = CreateSkeletonPose(avatar.human.GetSkeleton(), avatar.allocator);
    SkeletonPoseLocalToGlobal(avatar.human.GetSkeleton(), *avatar.workspace->m_WorkPoses[0], *humanGlobal);
    const int32_t knee = avatar.human.Node(kLeftLowerLeg);
    ExpectNear4((*global)[knee].t - (*global)[avatar.human.Node(kHips)].t,
                (*humanGlobal)[knee].t - (*humanGlobal)[avatar.human.Node(kHips)].t, 1e-4f);
    ExpectSameRotation((*global)[knee].q, (*humanGlobal)[knee].q, 1e-4f);
    DestroySkeletonPose(humanGlobal, avatar.allocator);
    DestroySkeletonPose(global, avatar.allocator);
}
