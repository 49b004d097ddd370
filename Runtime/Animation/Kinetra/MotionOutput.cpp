/*
 * Combines the root motion of animation nodes and converts between velocities and per-step deltas.
 * Copy, Accumulate, FinishAccumulation and Blend share two helpers that decide from the
 * root-motion switch, the humanoid flag and the mask which members take part, so they agree on
 * what is touched. A weighted mix runs ClearForAccumulation, then Accumulate for each input, then
 * FinishAccumulation with the sum of the weights and the same switches. The delta functions all
 * depend on m_DeltaTime, which the combining functions leave alone.
 */
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Kinetra/KinetraTrig.h"

namespace kinetra
{
namespace
{
constexpr int32_t kLeftFootBit = MusclePoseMask::kFirstGoalBit + kLeftFootGoal;
constexpr int32_t kRightFootBit = MusclePoseMask::kFirstGoalBit + kRightFootGoal;

bool RootGroupTakesPart(int32_t rootMotion, bool humanoid, const MusclePoseMask& mask)
{
    // Only bit 0 counts here: a switch of 2 on a node that is not humanoid selects nothing, while
    // a humanoid whose mask drives the root takes part even with a switch of 0.
    return (rootMotion & 1) != 0 || (humanoid && mask.Test(MusclePoseMask::kRootBit));
}

// Calls visit(member of a, member of b) for each transform the switches and mask let take part.
template<class Record, class Other, class Visit>
void ForEachTakingTransform(Record& a, Other& b, int32_t rootMotion, bool humanoid, const MusclePoseMask& mask, Visit visit)
{
    // The extra test matters for a humanoid with a switch of 0: its velocities are combined but
    // its motion transforms stay as they were.
    if (RootGroupTakesPart(rootMotion, humanoid, mask) && rootMotion != 0)
    {
        visit(a.m_MotionX, b.m_MotionX);
        visit(a.m_MotionStartX, b.m_MotionStartX);
        visit(a.m_MotionStopX, b.m_MotionStopX);
    }
    if (!humanoid)
        return;
    if (mask.Test(MusclePoseMask::kRootBit))
    {
        visit(a.m_RootX, b.m_RootX);
        visit(a.m_TargetX, b.m_TargetX);
    }
    if (mask.Test(kLeftFootBit))
        visit(a.m_LeftFootGoalX, b.m_LeftFootGoalX);
    if (mask.Test(kRightFootBit))
        visit(a.m_RightFootGoalX, b.m_RightFootGoalX);
}

// Visits seven transforms regardless of mask and leaves out m_PrevMotionX. The visitor is a plain
// function pointer, so a lambda passed here cannot capture.
template<class Record>
void ForEachMotionTransform(Record& record, void (*visit)(xform&))
{
    for (xform* x : {&record.m_MotionX, &record.m_MotionStartX, &record.m_MotionStopX, &record.m_RootX, &record.m_LeftFootGoalX,
                     &record.m_RightFootGoalX, &record.m_TargetX})
        visit(*x);
}

} // namespace

void MotionOutput::Reset()
{
    m_DeltaTime = 0.0f;
    m_Velocity = float4();
    m_AngularVelocity = float4();
    ForEachMotionTransform(*this, [](xform& x) { x = xform(); });
    m_GravityWeight = 0.0f;
    m_FootPivotWeight = 0.0f;
}

void MotionOutput::ClearForAccumulation()
{
    m_Velocity = float4();
    m_AngularVelocity = float4();
    // Rotations start at zero, not identity, so the identity adds no share of its own to the sum.
    // Scale starts at one because Accumulate never adds to it.
    ForEachMotionTransform(*this, [](xform& x) {
        x.t = float4();
        x.q = float4();
        x.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    });
    m_GravityWeight = 0.0f;
    m_FootPivotWeight = 0.0f;
}

void MotionOutput::Copy(const MotionOutput& other, int32_t rootMotion, bool humanoid, const MusclePoseMask& mask)
{
    if (RootGroupTakesPart(rootMotion, humanoid, mask))
    {
        m_Velocity = other.m_Velocity;
        m_AngularVelocity = other.m_AngularVelocity;
        m_GravityWeight = other.m_GravityWeight;
    }
    ForEachTakingTransform(*this, other, rootMotion, humanoid, mask, [](xform& to, const xform& from) { to = from; });
    if (humanoid)
        m_FootPivotWeight = other.m_FootPivotWeight;
}

void MotionOutput::Accumulate(const MotionOutput& other, int32_t rootMotion, bool humanoid, const MusclePoseMask& mask, float weight)
{
    if (RootGroupTakesPart(rootMotion, humanoid, mask))
    {
        m_Velocity = m_Velocity + weight * other.m_Velocity;
        m_AngularVelocity = m_AngularVelocity + weight * other.m_AngularVelocity;
        m_GravityWeight += weight * other.m_GravityWeight;
    }
    ForEachTakingTransform(*this, other, rootMotion, humanoid, mask, [weight](xform& sum, const xform& x) {
        sum.t = sum.t + weight * x.t;
        // Against the all-zero start the dot product is 0 and the first rotation keeps its sign.
        sum.q = sum.q + (Dot(x.q, sum.q) < 0.0f ? -weight : weight) * x.q;
    });
    if (humanoid)
        m_FootPivotWeight += weight * other.m_FootPivotWeight;
}

// Velocities and translations remain plain weighted sums, while the two scalar weights become
// averages: gravity weights 1 and 0 at weight 0.25 each sum to 0.25, and 0.25 / 0.5 gives 0.5.
void MotionOutput::FinishAccumulation(int32_t rootMotion, bool humanoid, const MusclePoseMask& mask, float totalWeight)
{
    if (RootGroupTakesPart(rootMotion, humanoid, mask) && totalWeight > 0.0f)
        m_GravityWeight /= totalWeight;
    // With a total of 0.25 the identity gets 0.75. With a total of 0 the rotation sum is all zero
    // and the result is the identity, so there is no zero quaternion to normalise.
    const float missing = std::clamp(1.0f - totalWeight, 0.0f, 1.0f);
    ForEachTakingTransform(*this, *this, rootMotion, humanoid, mask,
                           [missing](xform& sum, const xform&) { sum.q = QuatNormalize(sum.q + float4(0.0f, 0.0f, 0.0f, missing)); });
    if (humanoid && totalWeight > 0.0f)
        m_FootPivotWeight /= totalWeight;
}

void MotionOutput::Blend(const MotionOutput& other, int32_t rootMotion, bool humanoid, const MusclePoseMask& mask, float weight)
{
    // At full weight the source is taken exactly, without rounding from interpolation or
    // renormalising. Weights below 0 are not clamped.
    if (weight >= 1.0f)
    {
        Copy(other, rootMotion, humanoid, mask);
        return;
    }
    if (RootGroupTakesPart(rootMotion, humanoid, mask))
    {
        m_Velocity = Lerp(m_Velocity, other.m_Velocity, weight);
        m_AngularVelocity = Lerp(m_AngularVelocity, other.m_AngularVelocity, weight);
        m_GravityWeight += weight * (other.m_GravityWeight - m_GravityWeight);
    }
    ForEachTakingTransform(*this, other, rootMotion, humanoid, mask, [weight](xform& a, const xform& b) {
        a.t = Lerp(a.t, b.t, weight);
        // The second rotation is aligned to the first before the lerp, since q and -q are the same
        // rotation and mixing opposite signs would cancel out. The lerp shortens the quaternion,
        // hence the normalise.
        a.q = QuatNormalize(Lerp(a.q, QuatAligned(a.q, b.q), weight));
        a.s = Lerp(a.s, b.s, weight);
    });
    if (humanoid)
        m_FootPivotWeight += weight * (other.m_FootPivotWeight - m_FootPivotWeight);
}

float4 MotionOutput::GetDeltaPosition() const { return m_DeltaTime * m_Velocity; }

// Treats velocity times step as a rotation vector. For a step of 0.5 and π about y the angle is
// π/2, h is 0.125 turns and the result is about (0, 0.707, 0, 0.707).
float4 MotionOutput::GetDeltaRotation() const
{
    const float4 v = m_DeltaTime * float4(m_AngularVelocity.x, m_AngularVelocity.y, m_AngularVelocity.z, 0.0f);
    const float angle = std::sqrt(Dot3(v, v));
    if (angle == 0.0f)
        return float4(0.0f, 0.0f, 0.0f, 1.0f);
    // The half angle in turns: angle / 2 / 2π.
    const float h = angle / (2.0f * kTwoPi);
    // Dividing by the angle here turns v into a unit axis scaled by the sine of the half angle;
    // the early return above keeps the angle from being zero.
    const float s = SineOfTurns(h) / angle;
    return float4(v.x * s, v.y * s, v.z * s, CosineOfTurns(h));
}

xform MotionOutput::GetDeltaX() const
{
    xform delta;
    delta.t = GetDeltaPosition();
    delta.q = GetDeltaRotation();
    return delta;
}

void MotionOutput::SetVelocity(const float4& deltaPosition)
{
    m_Velocity = m_DeltaTime != 0.0f ? (1.0f / m_DeltaTime) * deltaPosition : float4();
}

// Inverse of GetDeltaRotation for turns up to half a revolution. A zero vector part has no axis to
// divide by, so it yields zero velocity, as a zero step does.
void MotionOutput::SetAngularVelocity(const float4& deltaRotation)
{
    const float4 q = QuatNormalize(deltaRotation);
    const float4 v(q.x, q.y, q.z, 0.0f);
    const float s = std::sqrt(Dot3(v, v));
    if (s == 0.0f || m_DeltaTime == 0.0f)
    {
        m_AngularVelocity = float4();
        return;
    }
    // The angle from the vector part alone: w's sign is not consulted.
    const float angle = 2.0f * ArcSineOfUnit(s);
    m_AngularVelocity = (angle / (s * m_DeltaTime)) * v;
}

// m_DeltaTime must be set beforehand; changing it afterwards changes the delta these velocities
// stand for. The scale of the delta is ignored.
void MotionOutput::SetVelocities(const xform& delta)
{
    SetVelocity(delta.t);
    SetAngularVelocity(delta.q);
}
} // namespace kinetra
