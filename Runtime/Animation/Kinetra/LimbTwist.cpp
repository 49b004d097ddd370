/*
 * Passes a limb bone's rotation through muscle space and back, then compensates in the bone below
 * it so that one keeps its orientation. The limb table drives this segment by segment, and
 * localPose carries each result on to the next.
 */
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/JointAxes.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace kinetra
{
void ReprojectLimbSegment(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t upperBone,
                          int32_t lowerBone, float /*twistShare*/)
{
    const Skeleton& skeleton = *human.skeleton;
    const int32_t upper = human.boneIndex[upperBone];
    const int32_t lower = human.boneIndex[lowerBone];
    if (upper < 0 || lower < 0)
        return;
    const int32_t parent = skeleton.nodes[upper].parentIndex;
    // An identity parent makes the chain's rotations relative to the upper bone's parent.
    if (parent >= 0)
        globalPose[parent].q = float4(0.0f, 0.0f, 0.0f, 1.0f);
    SkeletonRotationLocalToGlobalChain(skeleton, localPose, globalPose, lower, upper);
    // Both rotations must be saved before the muscle round trip overwrites the upper bone's local
    // rotation.
    const float4 old = localPose[upper].q;
    const float4 kept = globalPose[lower].q;

    // Through muscle space and back, with the axis signs on both ways.
    JointAxes::MusclesToRotation(skeleton, localPose, JointAxes::RotationToMuscles(skeleton, localPose, upper), upper);
    AlignBoneDirection(skeleton, old, localPose[upper].q, upper);

    // The upper bone has changed, so its global rotation is rebuilt first; the lower bone's local
    // rotation is then derived from the kept one and absorbs the difference.
    SkeletonRotationLocalToGlobalChain(skeleton, localPose, globalPose, lower, upper);
    globalPose[lower].q = kept;
    SkeletonRotationGlobalToLocalChain(skeleton, globalPose, localPose, lower, lower);
}

void ReprojectLimbSegments(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    struct Segment
    {
        int32_t upper, lower;
        float share;
    };
    // The order matters: the upper-arm step rewrites the forearm's local rotation after the
    // forearm has had its own reprojection.
    const Segment segments[] = {
        {kLeftLowerArm, kLeftHand, human.forearmTwist},      {kLeftUpperArm, kLeftLowerArm, human.upperArmTwist},
        {kRightLowerArm, kRightHand, human.forearmTwist},    {kRightUpperArm, kRightLowerArm, human.upperArmTwist},
        {kLeftLowerLeg, kLeftFoot, human.lowerLegTwist},     {kLeftUpperLeg, kLeftLowerLeg, human.upperLegTwist},
        {kRightLowerLeg, kRightFoot, human.lowerLegTwist},   {kRightUpperLeg, kRightLowerLeg, human.upperLegTwist},
    };
    for (const Segment& segment : segments)
        ReprojectLimbSegment(human, localPose, globalPose, segment.upper, segment.lower, segment.share);
}
} // namespace kinetra
