#pragma once
#include <initializer_list>
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/KinetraMath.h"
#include "Runtime/Animation/Kinetra/KinetraTrig.h"

// The scale-free transform algebra of root motion, shared by the generic and humanoid clip
// evaluations.
namespace kinetra
{
// a · b: b taken out of a's frame, ignoring a's scale (b's scale kept).
inline xform Then(const xform& a, const xform& b)
{
    xform r;
    r.t = a.t + QuatRotate(a.q, b.t);
    r.q = QuatNormalize(QuatMul(a.q, b.q));
    r.s = b.s;
    return r;
}

// a⁻¹ · b: b seen from a's frame, scale 1.
inline xform Relative(const xform& a, const xform& b)
{
    xform r;
    r.t = QuatRotate(QuatConj(a.q), b.t - a.t);
    r.q = QuatNormalize(QuatMul(QuatConj(a.q), b.q));
    return r;
}

// The transform that composes with x to the identity.
inline xform Inverse(const xform& x) { return ComposeInverse(x, xform()); }

// q's rotation about +Y: q first turned by the shortest arc that brings its image of +Y back onto
// +Y, then only y and w kept. A q that turns +Y straight down has no defined heading; the result
// is still a unit rotation about +Y.
inline float4 Heading(const float4& q)
{
    const float4 up = QuatRotate(q, float4(0.0f, 1.0f, 0.0f, 0.0f));
    const float4 axis = Cross3(up, float4(0.0f, 1.0f, 0.0f, 0.0f));
    const float4 arc = QuatNormalize(float4(axis.x, axis.y, axis.z, up.y + 1.0f));
    const float4 turned = QuatMul(arc, q);
    return QuatNormalize(float4(0.0f, turned.y, 0.0f, turned.w));
}

// The rotation by degrees about +Y, its half angle held just inside a quarter turn.
inline float4 OffsetRotation(float degrees)
{
    return QuatNormalize(float4(0.0f, TanHalf(degrees * kDegreesToRadians, 1.5707954f), 0.0f, 1.0f));
}

// A rotation as tangents over w (w taken as 1e-06 when exactly 0), for clearing lanes before it is
// made a unit rotation again with w = 1.
inline float4 TangentsOverW(const float4& q)
{
    const float w = q.w == 0.0f ? 1e-06f : q.w;
    return float4(q.x / w, q.y / w, q.z / w, 1.0f);
}

// The references of a clip without motion curves turned and lifted by the clip's offsets, then
// locked to the (offset) start.
void ApplyRootOffsetsAndLocks(const ClipConstant& clip, xform& start, std::initializer_list<xform*> others);
// The motion of one step between the previous and current references: across the cycles crossed
// when looping, none for a paused clip, else previous to current. The step's rotation comes back
// canonical (w positive); without motion curves only its heading and the unlocked lanes remain.
xform StepDelta(const ClipConstant& clip, const ClipInput& input, bool hasMotion, const ClipTime& previousTime,
                const ClipTime& currentTime, const xform& previous, const xform& current, xform start, xform stop);
// Clip seconds the step covers at the playing speed; 0 for a speed of 0.
float ClipTimeStep(const ClipConstant& clip, const ClipInput& input);
} // namespace kinetra
