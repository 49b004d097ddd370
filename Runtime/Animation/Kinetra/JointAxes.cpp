/*
 * Converts a joint's local rotation to a muscle vector and back, and re-aims a bone onto a
 * reference direction. Going to a rotation, muscles are scaled by the limits, signed per axis,
 * combined in axis space as the joint's kind says, then placed between preRotation and the
 * conjugate of postRotation. The way back undoes those steps in reverse order, so a change to one
 * direction needs its match in the other. Nodes without axes use x, y and z directly as half-angle
 * tangents.
 */
#include "Runtime/Animation/Kinetra/JointAxes.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Kinetra/KinetraTrig.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"

namespace kinetra
{
namespace
{
// The w a decomposition divides by when the rotation's w is exactly 0.
constexpr float kSmallestW = 1e-06f;

float LaneMuscleToAngle(float muscle, float min, float max)
{
    // The sign of the muscle picks the limit: with min -0.7, a muscle of -0.5 gives 0.7 * -0.5 =
    // -0.35. A limit of 0 closes that side and gives 0; a limit on the wrong side of 0 passes the
    // value through unscaled.
    if (muscle < 0.0f)
        return min < 0.0f ? -min * muscle : (min > 0.0f ? muscle : 0.0f);
    return max > 0.0f ? max * muscle : (max < 0.0f ? muscle : 0.0f);
}

float LaneAngleToMuscle(float angle, float min, float max)
{
    // Mirrors LaneMuscleToAngle: -0.35 with min -0.7 gives -0.5. The zero-limit case returns
    // before any division by 0.
    if (angle < 0.0f)
        return min < 0.0f ? -angle / min : (min > 0.0f ? angle : 0.0f);
    return max > 0.0f ? angle / max : (max < 0.0f ? angle : 0.0f);
}

// Applying this twice restores the input, so both directions share it. The test reads the sign
// bit, so a sign of -0 flips too.
float4 NegateSigned(const JointAxes& axes, float4 v)
{
    if (std::signbit(axes.sign.x))
        v.x = -v.x;
    if (std::signbit(axes.sign.y))
        v.y = -v.y;
    if (std::signbit(axes.sign.z))
        v.z = -v.z;
    return v;
}

// The axis-space rotation of three half-angle tangents, coupled as the kind says.
float4 Combine(int32_t kind, const float4& t)
{
    switch (kind)
    {
        case kJointSwingTwistCoupled: return float4(t.x, t.y + t.z * t.x, t.z - t.y * t.x, 1.0f);
        case kJointSwingTwistCoupledReversed: return float4(t.x, t.y - t.z * t.x, t.z + t.y * t.x, 1.0f);
        default: return float4(t.x, t.y, t.z, 1.0f);
    }
}

float4 Uncouple(int32_t kind, const float4& t)
{
    // Solves Combine's two equations for y and z, whose determinant is 1 + x². Tangents (1, 0.5,
    // 0.25) couple to y 0.75 and z -0.25; back, (0.75 + 0.25) / 2 = 0.5 and (-0.25 + 0.75) / 2 =
    // 0.25.
    const float inverse = 1.0f / (1.0f + t.x * t.x);
    switch (kind)
    {
        case kJointSwingTwistCoupled: return float4(t.x, (t.y - t.x * t.z) * inverse, (t.z + t.x * t.y) * inverse, 0.0f);
        case kJointSwingTwistCoupledReversed: return float4(t.x, (t.y + t.x * t.z) * inverse, (t.z - t.x * t.y) * inverse, 0.0f);
        default: return float4(t.x, t.y, t.z, 0.0f);
    }
}

// x, y, z over w (w taken as 1e-06 when it is exactly 0).
float4 TangentsOf(const float4& q)
{
    // Dividing by w also makes q and -q give the same tangents.
    const float w = q.w == 0.0f ? kSmallestW : q.w;
    return float4(q.x / w, q.y / w, q.z / w, 0.0f);
}

// The Euler form: the three angles as rotations about x, then y, then z, and back.
float4 EulerToRotation(const float4& angles)
{
    const float4 rx(std::sin(angles.x * 0.5f), 0.0f, 0.0f, std::cos(angles.x * 0.5f));
    const float4 ry(0.0f, std::sin(angles.y * 0.5f), 0.0f, std::cos(angles.y * 0.5f));
    const float4 rz(0.0f, 0.0f, std::sin(angles.z * 0.5f), std::cos(angles.z * 0.5f));
    return QuatNormalize(QuatMul(rz, QuatMul(ry, rx)));
}

float4 RotationToEuler(const float4& q)
{
    // Pole term of the z-y-x decomposition; near ±0.5 the rotation about x and z share one axis.
    const float pole = q.w * q.y - q.z * q.x;
    // Only the combined x and z turn can be recovered here, so x takes it all and z is 0. Handling
    // both poles first also keeps the asin argument below within ±1.
    if (pole > 0.499999f)
        return float4(2.0f * std::atan2(q.x, q.w), kHalfPi, 0.0f, 0.0f);
    if (pole < -0.499999f)
        return float4(2.0f * std::atan2(q.x, q.w), -kHalfPi, 0.0f, 0.0f);
    const float x = std::atan2(2.0f * (q.w * q.x + q.y * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    const float y = std::asin(2.0f * pole);
    const float z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    return float4(x, y, z, 0.0f);
}

float4 BoneAxis(const float4& rotation, const float4& postRotation)
{
    return 2.0f * QuatRotate(QuatNormalize(QuatMul(rotation, postRotation)), float4(1.0f, 0.0f, 0.0f, 0.0f));
}
} // namespace

float4 MuscleToAngle(const JointAxes& axes, const float4& m)
{
    return float4(LaneMuscleToAngle(m.x, axes.limitMin.x, axes.limitMax.x), LaneMuscleToAngle(m.y, axes.limitMin.y, axes.limitMax.y),
                  LaneMuscleToAngle(m.z, axes.limitMin.z, axes.limitMax.z), 0.0f);
}

float4 AngleToMuscle(const JointAxes& axes, const float4& a)
{
    return float4(LaneAngleToMuscle(a.x, axes.limitMin.x, axes.limitMax.x), LaneAngleToMuscle(a.y, axes.limitMin.y, axes.limitMax.y),
                  LaneAngleToMuscle(a.z, axes.limitMin.z, axes.limitMax.z), 0.0f);
}

float4 TanHalfAngle(const float4& a) { return float4(TanHalf(a.x), TanHalf(a.y), TanHalf(a.z), 0.0f); }

float4 MusclesToRotation(const JointAxes& axes, const float4& muscles)
{
    // The Euler form's angles are signed like the other kinds', then combined as three rotations.
    const float4 angles = NegateSigned(axes, MuscleToAngle(axes, muscles));
    // Combine leaves w at 1, so its result has to be normalised before it is used as a rotation.
    const float4 inAxisSpace = axes.kind == kJointEuler ? EulerToRotation(angles)
                                                        : QuatNormalize(Combine(axes.kind, TanHalfAngle(angles)));
    return QuatNormalize(QuatMul(QuatMul(axes.preRotation, inAxisSpace), QuatConj(axes.postRotation)));
}

float4 RotationToMuscles(const JointAxes& axes, const float4& rotation)
{
    const float4 inAxisSpace = QuatNormalize(QuatMul(QuatMul(QuatConj(axes.preRotation), rotation), axes.postRotation));
    float4 angles;
    if (axes.kind == kJointEuler)
        angles = RotationToEuler(inAxisSpace);
    else
    {
        // The tangents must be uncoupled before atan, since Combine mixed x into y and z.
        const float4 t = Uncouple(axes.kind, TangentsOf(inAxisSpace));
        angles = float4(2.0f * std::atan(t.x), 2.0f * std::atan(t.y), 2.0f * std::atan(t.z), 0.0f);
    }
    return AngleToMuscle(axes, NegateSigned(axes, angles));
}

void JointAxes::MusclesToRotation(const Skeleton& skeleton, SkeletonPose& localPose, const float4& muscles, int32_t node)
{
    const JointAxes* axes = skeleton.AxesOf(node);
    // The kinetra:: qualifier is needed: the member of the same name hides the free function here.
    localPose[node].q = axes != nullptr ? kinetra::MusclesToRotation(*axes, muscles)
                                        : QuatNormalize(float4(muscles.x, muscles.y, muscles.z, 1.0f));
}

float4 JointAxes::RotationToMuscles(const Skeleton& skeleton, const SkeletonPose& localPose, int32_t node)
{
    const JointAxes* axes = skeleton.AxesOf(node);
    const float4& q = localPose[node].q;
    return axes != nullptr ? kinetra::RotationToMuscles(*axes, q) : TangentsOf(q);
}

void AlignBoneDirection(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node)
{
    const JointAxes* axes = skeleton.AxesOf(node);
    if (axes == nullptr)
        return;
    const float4 v = BoneAxis(rotation, axes->postRotation);
    const float4 u = BoneAxis(reference, axes->postRotation);
    const float4 axis = Cross3(v, u);
    // Cross product and dot plus lengths give the half-angle quaternion without trigonometry. At
    // 90 degrees the axes of length 2 give a cross of length 4 and w = 0 + 4, which normalises to
    // a 45 degree half angle; the factor 2 cancels.
    const float4 arc = QuatNormalize(float4(axis.x, axis.y, axis.z, Dot3(u, v) + std::sqrt(Dot3(u, u) * Dot3(v, v))));
    rotation = QuatNormalize(QuatMul(arc, rotation));
}
} // namespace kinetra
