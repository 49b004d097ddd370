/*
 * Moves an avatar by its root motion and turns muscle poses into a pose of the avatar's skeleton.
 * Data passes between the stages in the shared records: retargeting fills the workspace's poses
 * and the second muscle pose, the IK stage adjusts them, and the write-back reads the result. The
 * memory carries the avatar transform, the pivot and the foot transforms to later calls. For a
 * humanoid the pose stage must run before the IK stage, and that before the write-back.
 */
#include "Runtime/Animation/Kinetra/AvatarStages.h"
#include <cmath>
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/HumanIK.h"
#include "Runtime/Animation/Kinetra/JointAxes.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/Retargeting.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace kinetra
{
namespace
{
float Length3(const float4& v) { return std::sqrt(Dot3(v, v)); }

// The avatar transform moved by a delta whose translation is scaled by scale.
xform MovedBy(const xform& avatar, const xform& delta, float scale)
{
    xform moved;
    // The step is scaled by the avatar's scale and by scale, then turned into the avatar's frame.
    // A step of 1 with avatar scale 2 and scale 0.5 moves it by 1.
    moved.t = avatar.t + QuatRotate(avatar.q, scale * (delta.t * avatar.s));
    // Normalized because the result is fed back as the next start, where rounding errors would add
    // up.
    moved.q = QuatNormalize(QuatMul(avatar.q, delta.q));
    moved.s = avatar.s * delta.s;
    return moved;
}

// How fast a foot moved over the step, seen from where it was.
float FootSpeed(const xform& delta, const xform& previous, const float4& current, float deltaTime)
{
    // The current position is carried through the step before the old one is subtracted, so a
    // planted foot comes out still. If the body moves 1 forward while the foot goes from 0.5 to
    // -0.5, the result is 1 - 0.5 - 0.5 = 0. The caller must rule out a zero deltaTime.
    const float4 moved = delta.t + QuatRotate(delta.q, current * delta.s) - previous.t;
    const float4 local = ReciprocalOrZero(previous.s) * QuatRotate(QuatConj(previous.q), moved);
    return Length3(local) / deltaTime;
}

void ClearGoalAndLookAtWeights(HumanMusclePose& pose)
{
    // Only weights are cleared. The goal transforms and hint positions stay readable.
    for (LimbGoal& goal : pose.goals)
    {
        goal.positionWeight = 0.0f;
        goal.rotationWeight = 0.0f;
        goal.hintWeight = 0.0f;
    }
    pose.lookAtWeights = float4();
}

bool NeedsIK(const HumanMusclePose& pose)
{
    const float4& look = pose.lookAtWeights;
    if (look.x > 0.0f || look.y > 0.0f || look.z > 0.0f || look.w > 0.0f)
        return true;
    for (const LimbGoal& goal : pose.goals)
        if (goal.positionWeight > 0.0f || goal.rotationWeight > 0.0f || goal.hintWeight > 0.0f)
            return true;
    return false;
}
} // namespace

void IntegrateGenericRootMotion(const AvatarConstant& constant, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                                AvatarWorkspace&)
{
    const xform delta = output.m_MotionOutput->GetDeltaX();
    const float scale = constant.HasHuman() ? constant.m_Human->scale : 1.0f;
    // Changes the avatar transform in place, whereas the humanoid stage below leaves it alone and
    // puts its result in m_NextAvatarX.
    memory.m_AvatarX = MovedBy(memory.m_AvatarX, delta, scale);
}

void ComputeHumanNextAvatarX(const AvatarConstant& constant, const AvatarInput&, AvatarMemory& memory, AvatarWorkspace& workspace,
                             AvatarOutput& output)
{
    if (!constant.HasHuman())
        return;
    MotionOutput& motion = *output.m_MotionOutput;
    xform delta = motion.GetDeltaX();
    const xform& leftBefore = motion.m_LeftFootGoalX;
    const xform& rightBefore = motion.m_RightFootGoalX;
    const float4 leftNow = output.m_HumanPoses[1]->goals[kLeftFootGoal].transform.t;
    const float4 rightNow = output.m_HumanPoses[1]->goals[kRightFootGoal].transform.t;

    float leftSpeed = 0.0f, rightSpeed = 0.0f;
    if (motion.m_DeltaTime != 0.0f)
    {
        leftSpeed = FootSpeed(delta, leftBefore, leftNow, motion.m_DeltaTime);
        rightSpeed = FootSpeed(delta, rightBefore, rightNow, motion.m_DeltaTime);
    }
    // On the first evaluation there is no stored pivot to hold on to, so the step is taken as it
    // is.
    if (!memory.m_FirstEval)
    {
        // Keep last frame's pivot where it was on the ground: the step moves by the pivot's drift.
        const float4 pivot = leftBefore.t + memory.m_PivotWeight * (rightBefore.t - leftBefore.t);
        float4 correction = delta.s * (memory.m_Pivot - pivot);
        // Only the horizontal drift is corrected; the height of the step stays as animated.
        correction.y = 0.0f;
        delta.t = delta.t + QuatRotate(delta.q, correction);
        // The motion output is given the corrected step, so it does not keep the one that slides.
        motion.SetVelocity(delta.t);
    }
    const float speeds = leftSpeed + rightSpeed;
    if (speeds > 0.0f)
    {
        // The faster foot pushes the pivot towards the other one, as weight 0 is the left foot and
        // 1 the right. Speeds of 3 left and 1 right give a share of 0.75; a foot pivot weight of 1
        // keeps 0.75, 0.5 gives 0.625 and 0 holds the middle.
        const float share = std::fmax(leftSpeed / speeds, 0.0f);
        memory.m_PivotWeight = 0.5f + (share - 0.5f) * motion.m_FootPivotWeight;
    }
    else
        memory.m_PivotWeight = 0.5f;
    // Stored for the next call, so it must come after the correction above has used the old pivot
    // and weight.
    memory.m_Pivot = leftNow + memory.m_PivotWeight * (rightNow - leftNow);
    workspace.m_NextAvatarX = MovedBy(memory.m_AvatarX, delta, constant.m_Human->scale);
}

void EvaluateHumanPoseStage(const AvatarConstant& constant, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                            AvatarWorkspace& workspace, bool singlePose)
{
    if (!constant.HasHuman())
        return;
    HumanMusclePose& first = *output.m_HumanPoses[0];
    HumanMusclePose& second = *output.m_HumanPoses[1];
    HumanMusclePose preIK;
    const HumanMusclePose* preIKPose = nullptr;
    if (singlePose)
        HumanMusclePose::Copy(first, second, false);
    else
    {
        // A copy, because second itself is also handed to the retargeting below.
        preIK = second;
        preIKPose = &preIK;
    }
    RetargetMusclePoseToSkeleton(*constant.m_Human, first, preIKPose, memory.m_AvatarX, second, *workspace.m_WorkPoses[0],
                                 *workspace.m_WorkPoses[1]);
    // Must come before the foot goals are prepared, or their full weights would be wiped. Goals
    // that are not weighted after this point cause no IK.
    ClearGoalAndLookAtWeights(second);
    if (input.m_IKPass)
    {
        PrepareFootGoal(true, constant, input, memory, workspace, output);
        PrepareFootGoal(false, constant, input, memory, workspace, output);
    }
}

void PrepareFootGoal(bool left, const AvatarConstant& constant, const AvatarInput&, AvatarMemory& memory, AvatarWorkspace&,
                     AvatarOutput& output)
{
    const HumanConstant& human = *constant.m_Human;
    LimbGoal& goal = output.m_HumanPoses[1]->goals[left ? kLeftFootGoal : kRightFootGoal];
    goal.positionWeight = 1.0f;
    goal.rotationWeight = 1.0f;
    const float side = (left ? -1.0f : 1.0f) * human.scale * human.feetSpacing;
    float4 shift = QuatRotate(goal.transform.q, float4(0.0f, 0.0f, side, 0.0f));
    // Dropping the vertical part keeps the goal's height. A tilted foot therefore moves sideways
    // by less than the full spacing.
    shift.y = 0.0f;
    goal.transform.t = goal.transform.t + memory.m_AvatarX.s * shift;
}

void ApplyHumanIKStage(const AvatarConstant& constant, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                       AvatarWorkspace& workspace, bool computeDefaultHints)
{
    if (!constant.HasHuman())
        return;
    const HumanConstant& human = *constant.m_Human;
    HumanMusclePose& pose = *output.m_HumanPoses[1];
    SkeletonPose& local = *workspace.m_WorkPoses[0];
    SkeletonPose& global = *workspace.m_WorkPoses[1];
    const bool work = NeedsIK(pose);
    // Set even when there is nothing to solve, since the write-back starts from this pose.
    local[0] = pose.rootTransform;
    if (work || computeDefaultHints)
    {
        // Hints and solver both read global transforms, so the conversion is skipped only when
        // neither is wanted. Hints come first because the solver may use them.
        SkeletonPoseLocalToGlobal(*human.skeleton, local, global);
        if (computeDefaultHints)
            for (int32_t g = 0; g < kLimbGoalCount; ++g)
                pose.goals[g].hintPosition = DefaultHintPosition(human, global, g);
        if (work)
            SolveHumanIK(human, pose, local, global, *workspace.m_WorkPoses[2]);
    }
    // The foot transforms are remembered with or without IK. The weights are then cleared so that
    // a request lasts for one evaluation.
    memory.m_LeftFootX = pose.goals[kLeftFootGoal].transform;
    memory.m_RightFootX = pose.goals[kRightFootGoal].transform;
    ClearGoalAndLookAtWeights(pose);
}

void WriteHumanPoseToAvatarPose(const AvatarConstant& constant, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                                AvatarWorkspace& workspace)
{
    if (!constant.HasHuman())
        return;
    const HumanConstant& human = *constant.m_Human;
    const Skeleton& avatarSkeleton = *constant.m_AvatarSkeleton;
    const Skeleton& humanSkeleton = *human.skeleton;
    SkeletonPose& work = *workspace.m_WorkPoses[1];
    SkeletonPose& pose = *output.m_SkeletonPose;
    const int32_t* humanToAvatar = constant.m_HumanToAvatarIndices.Get();
    const int32_t rootNode = humanToAvatar[0];

    // Works on a copy, so the solved local pose in m_WorkPoses[0] is kept.
    CopySkeletonPose(*workspace.m_WorkPoses[0], work);
    ReprojectLimbSegments(human, work, *workspace.m_WorkPoses[2]);
    // Starts from the avatar's own pose so that nodes without a human counterpart still get a
    // value.
    CopySkeletonPose(*constant.m_AvatarSkeletonPose, pose);
    pose[0] = memory.m_AvatarX;
    // The human root is re-expressed under the avatar node it maps to: out to the avatar's space
    // and back into that node's parent.
    SkeletonPoseLocalToGlobalChain(avatarSkeleton, pose, pose, rootNode, 0);
    SkeletonPoseLocalToGlobalChain(humanSkeleton, work, work, 1, 1);
    // Swaps the human root for the avatar node's global transform while node 1 is global too.
    // Going back to local then gives node 1 an offset from its new parent and keeps it in place.
    work[0] = pose[rootNode];
    SkeletonPoseGlobalToLocalChain(avatarSkeleton, pose, pose, rootNode, 0);
    SkeletonPoseGlobalToLocalChain(humanSkeleton, work, work, 1, 1);
    // By now the avatar node is local again, so the scatter below writes this node's own value
    // back to it.
    work[0] = pose[rootNode];
    ScatterSkeletonPose(work, pose, constant.m_HumanToAvatarIndicesCount, humanToAvatar);
}
} // namespace kinetra
