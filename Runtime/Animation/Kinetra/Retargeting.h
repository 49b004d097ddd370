#pragma once
#include "Runtime/Animation/Kinetra/Human.h"

namespace kinetra
{
// Poses the human skeleton from a muscle pose: bone rotations from the muscles through the joint
// axes, the hips placed so that the centre of mass and body rotation sit at the pose's body
// transform. secondPose, when given, supplies the goals and the muscles that finally pose the
// bones (pose still places the body). outPose receives the composed pose in avatar space;
// localPose the result; globalPose is scratch.
void RetargetMusclePoseToSkeleton(const HumanConstant& human, const HumanMusclePose& pose, const HumanMusclePose* secondPose,
                                  const xform& avatarTransform, HumanMusclePose& outPose, SkeletonPose& localPose,
                                  SkeletonPose& globalPose);
// Hands the muscles of a missing neck, chest or shoulder to the bone that stands in for it.
void FoldMissingBoneMuscles(const HumanConstant& human, HumanMusclePose& pose);
// Rotations of human bones 1-23 (and the fingers of the hands the human has) from the muscles.
void ApplyMusclesToSkeleton(const HumanConstant& human, const HumanMusclePose& pose, SkeletonPose& localPose);
} // namespace kinetra
