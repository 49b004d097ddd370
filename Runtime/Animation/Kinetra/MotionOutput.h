#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/KinetraMath.h"

namespace kinetra
{
// The root motion one animation node produced over its evaluated step: time step, linear and
// angular velocity, the motion and body references sampled from the clip, the feet and the
// target-matching transform, and two weights.
//
// Which parts an operation touches: the root group (velocities and gravity weight) when the
// root-motion switch has bit 0 set or the node is humanoid and the mask drives the root; its three
// motion transforms only with a nonzero root-motion switch. Humanoid nodes add the body and target
// transforms (mask bit 0), the feet (goal bits 53 and 54) and the foot-pivot weight.
struct alignas(16) MotionOutput
{
    float m_DeltaTime = 0.0f;
    float4 m_Velocity;
    float4 m_AngularVelocity;
    xform m_PrevMotionX; // written and read by the humanoid clip evaluation only
    xform m_MotionX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    xform m_RootX;
    xform m_LeftFootGoalX;
    xform m_RightFootGoalX;
    xform m_TargetX;
    float m_GravityWeight = 0.0f;
    float m_FootPivotWeight = 0.0f;

    MotionOutput() = default;

    // No motion; the previous motion transform stays.
    void Reset();
    // Zero sums (quaternions too) for a run of Accumulate calls; the time step stays.
    void ClearForAccumulation();
    void Copy(const MotionOutput& other, int32_t rootMotion, bool humanoid, const MusclePoseMask& mask);
    // this += weight × other; quaternions are sign-aligned with the sum so far.
    void Accumulate(const MotionOutput& other, int32_t rootMotion, bool humanoid, const MusclePoseMask& mask, float weight);
    // Normalises the sums of the Accumulate calls whose weights add up to totalWeight: what the
    // weights leave short of 1 goes to the identity rotation and to no displacement.
    void FinishAccumulation(int32_t rootMotion, bool humanoid, const MusclePoseMask& mask, float totalWeight);
    // From this towards other by weight; a weight of 1 or more copies.
    void Blend(const MotionOutput& other, int32_t rootMotion, bool humanoid, const MusclePoseMask& mask, float weight);

    float4 GetDeltaPosition() const;
    float4 GetDeltaRotation() const;
    xform GetDeltaX() const;
    // Velocities out of a delta over m_DeltaTime (zero for a zero time step).
    void SetVelocity(const float4& deltaPosition);
    void SetAngularVelocity(const float4& deltaRotation);
    void SetVelocities(const xform& delta);
};
} // namespace kinetra
