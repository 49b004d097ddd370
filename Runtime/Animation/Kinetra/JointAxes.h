#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/KinetraMath.h"

namespace kinetra
{
struct Skeleton;
struct SkeletonPose;
struct HumanConstant;

// How a joint's three axis angles combine into one rotation.
enum JointAxesKind : int32_t
{
    kJointIndependent = 0,
    kJointSwingTwistCoupled = 1,
    kJointSwingTwistCoupledReversed = 2,
    kJointEuler = 3,
};

// A bone's joint frame: the frame relative to its parent, the bone's own frame (its x axis is the
// twist axis), a sign per axis and the angle limits a muscle value of -1 and +1 stand for.
struct alignas(16) JointAxes
{
    float4 preRotation = float4(0.0f, 0.0f, 0.0f, 1.0f);
    float4 postRotation = float4(0.0f, 0.0f, 0.0f, 1.0f);
    float4 sign = float4(1.0f, 1.0f, 1.0f, 1.0f);
    float4 limitMin = float4(0.0f, 0.0f, 0.0f, 0.0f);
    float4 limitMax = float4(0.0f, 0.0f, 0.0f, 0.0f);
    float length = 0.0f;
    int32_t kind = kJointIndependent;

    // Writes the node's local rotation from its muscle vector (x twist, y and z swing).
    static void MusclesToRotation(const Skeleton& skeleton, SkeletonPose& localPose, const float4& muscles, int32_t node);
    // The muscle vector of the node's local rotation (w lane 0).
    static float4 RotationToMuscles(const Skeleton& skeleton, const SkeletonPose& localPose, int32_t node);
};

// Muscle vector <-> rotation through one set of axes.
float4 MusclesToRotation(const JointAxes& axes, const float4& muscles);
float4 RotationToMuscles(const JointAxes& axes, const float4& rotation);
// Per lane: the angle a muscle value stands for within the limits, and back.
float4 MuscleToAngle(const JointAxes& axes, const float4& muscles);
float4 AngleToMuscle(const JointAxes& axes, const float4& angles);
// tan(angle / 2) per lane, the angle first wrapped into one turn around 0.
float4 TanHalfAngle(const float4& angles);

// Turns rotation by the shortest arc that brings its bone axis onto the bone axis of the reference,
// so only its twist about the bone survives; nodes without a joint frame are left as they are.
void AlignBoneDirection(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node);

// Re-expresses the upper bone's local rotation through its joint axes (dropping rotation about
// axes its limits close) and re-aims its bone, keeping the lower bone's orientation relative to the
// upper bone's parent. globalPose is scratch. The twist share is carried, not yet used.
void ReprojectLimbSegment(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t upperBone,
                          int32_t lowerBone, float twistShare);
// The four limbs, forearm and lower leg first on each side.
void ReprojectLimbSegments(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose);
} // namespace kinetra
