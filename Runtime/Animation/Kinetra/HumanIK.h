#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/Human.h"

namespace kinetra
{
// The analytic IK pass over a retargeted human skeleton: the look-at sweep (spine, chest, neck,
// head, eyes), then per limb a reach-dependent stretch, a two-bone solve and the hint swing, then
// the end-bone rotations with their twist handed to the middle bone. On return localPose holds the
// result; globalPose is current only along the chains each step recomputed; scratchPose is the
// twist transfer's global pose.
void SolveHumanIK(const HumanConstant& human, const HumanMusclePose& pose, SkeletonPose& localPose, SkeletonPose& globalPose,
                  SkeletonPose& scratchPose);

// The rotation that turns a bone at bonePosition so the view (looking along -lookAxis of
// viewFrame from viewPosition) meets target, scaled towards the identity by weight.
float4 LookAtRotation(const float4& bonePosition, const float4& viewPosition, const float4& viewFrame, const float4& lookAxis,
                      const float4& target, float weight);
// Lengthens the limb's lower two bones when target lies beyond 1 - stretch of its reach.
void StretchLimb(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& target, float stretch,
                 SkeletonPose& localPose, const SkeletonPose& globalPose);
void SolveTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& goal, SkeletonPose& localPose,
                    SkeletonPose& globalPose, float weight);
// Swings the limb about its top-to-end line towards the hint, unless it is nearly straight.
void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& hintPosition,
                   SkeletonPose& localPose, SkeletonPose& globalPose, float weight, float fraction = 0.05f);
void SetGoalRotation(const HumanConstant& human, const float4& globalRotation, int32_t goal, SkeletonPose& localPose,
                     const SkeletonPose& globalPose, SkeletonPose& scratchPose);
// Hands the end bone's twist about its bone axis to the middle bone.
void TransferEndTwist(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t middle, int32_t end,
                      int32_t passes, float minimumDegrees);
// Where a limb's hint sits when nobody set one: in front of the knee, at the elbow.
float4 DefaultHintPosition(const HumanConstant& human, const SkeletonPose& globalPose, int32_t goal);

// The three bones of a goal's limb.
struct LimbChain
{
    int32_t top;
    int32_t middle;
    int32_t end;
};
LimbChain GoalChain(int32_t goal);
} // namespace kinetra
