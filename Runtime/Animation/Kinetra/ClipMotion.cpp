/*
 * Works out how far a clip moves its character in one step of playback. Normalized times become
 * clip times, seven-slot groups of curves are read at those times as transforms, and the previous
 * and current transforms are combined, through the clip's start and stop values when cycle ends
 * lie between them, into a delta that is stored as velocities. Motion curves are preferred;
 * without them the root curves stand in, reduced to their heading and then offset and locked.
 * Sampling shares one ClipCache, so times are best read in playing order. The humanoid path here
 * only samples the previous references.
 */
#include <cmath>
#include <cstdlib>
#include <utility>
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/ClipMotionMath.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"

namespace kinetra
{
namespace
{
// Slots hold curve indices, with -1 for unbound, so one bound lane out of seven is enough to count
// the whole transform as present.
bool AnySlotBound(const ClipConstant& clip, int32_t firstSlot)
{
    for (int32_t slot = firstSlot; slot < firstSlot + kTransformCurveCount; ++slot)
        if (clip.curveIndex[slot] != -1)
            return true;
    return false;
}

// The seven slots from firstSlot as a transform, each bound one read by readCurve(curve index).
template<class ReadCurve>
xform TransformOfSlots(const ClipConstant& clip, int32_t firstSlot, ReadCurve readCurve)
{
    // An unbound lane keeps its identity value: 0 for translation and for the rotation's x, y and
    // z, 1 for its w. A clip with only a height curve therefore still gives a valid rotation.
    float lanes[kTransformCurveCount] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    for (int32_t lane = 0; lane < kTransformCurveCount; ++lane)
    {
        const int32_t curve = clip.curveIndex[firstSlot + lane];
        if (curve != -1)
            lanes[lane] = readCurve(static_cast<uint32_t>(curve));
    }
    xform x;
    x.t = float4(lanes[0], lanes[1], lanes[2], 0.0f);
    // The four rotation lanes come from independent curves or defaults, so together they need not
    // have unit length.
    x.q = QuatNormalize(float4(lanes[3], lanes[4], lanes[5], lanes[6]));
    return x;
}

// A time earlier than the cache's makes the key stream rescan from its first frame. The seven
// reads share one time, so at most the first of them moves the cache.
xform SampleSlots(const ClipConstant& clip, ClipCache& cache, int32_t firstSlot, float time)
{
    const ClipData& data = *clip.clip;
    return TransformOfSlots(clip, firstSlot, [&](uint32_t curve) { return SampleClipCurve(data, time, cache, curve); });
}

xform StartOrStopOfSlots(const ClipConstant& clip, int32_t firstSlot, bool stop)
{
    // The deltas are indexed by curve, not by slot, which is why the slot is resolved to its curve
    // index first. The cache is not involved.
    const ValueDelta* deltas = clip.valueDeltas.Get();
    return TransformOfSlots(clip, firstSlot, [&](uint32_t curve) { return stop ? deltas[curve].stop : deltas[curve].start; });
}

} // namespace

ClipConstant::ClipConstant()
{
    for (int32_t& curve : curveIndex)
        curve = -1;
}

bool HasMotionCurves(const ClipConstant& clip) { return AnySlotBound(clip, kMotionCurveSlot); }
bool HasRootCurves(const ClipConstant& clip) { return AnySlotBound(clip, kRootCurveSlot); }

// Looping example: time 2.25 with offset 0.5 gives 2.75, so 2 cycles and fraction 0.75; a clip
// from 1 s to 3 s is then read at 2.5 s. For a negative current time 1 is added: -0.25 with no
// offset gives fraction 0.75. Without looping the offset does not move the fraction, which is
// clamped to 0…1. A negative speed mirrors the fraction, so 0.75 reads at 0.25.
ClipTime ComputeClipTime(bool loopTime, bool currentNegative, float normalizedTime, float startTime, float stopTime,
                         float offset, float speed)
{
    const float shifted = normalizedTime + offset;
    // Truncation goes toward zero, so a negative time leaves a negative remainder, which
    // currentNegative then lifts by one cycle.
    const float cycles = std::trunc(shifted);
    float f = loopTime ? shifted - cycles + (currentNegative ? 1.0f : 0.0f) : std::fmin(std::fmax(normalizedTime, 0.0f), 1.0f);
    if (speed < 0.0f)
        f = 1.0f - f;
    const float length = stopTime - startTime;
    return {startTime + length * f, f, cycles, length};
}

xform SampleMotionX(const ClipConstant& clip, ClipCache& cache, float time) { return SampleSlots(clip, cache, kMotionCurveSlot, time); }
xform SampleRootX(const ClipConstant& clip, ClipCache& cache, float time) { return SampleSlots(clip, cache, kRootCurveSlot, time); }
xform SampleGoalX(const ClipConstant& clip, ClipCache& cache, int32_t goal, float time)
{
    return SampleSlots(clip, cache, kGoalCurveSlot + kTransformCurveCount * goal, time);
}
xform MotionStartX(const ClipConstant& clip) { return StartOrStopOfSlots(clip, kMotionCurveSlot, false); }
xform MotionStopX(const ClipConstant& clip) { return StartOrStopOfSlots(clip, kMotionCurveSlot, true); }
xform RootStartX(const ClipConstant& clip) { return StartOrStopOfSlots(clip, kRootCurveSlot, false); }
xform RootStopX(const ClipConstant& clip) { return StartOrStopOfSlots(clip, kRootCurveSlot, true); }

// Each set bit of n multiplies in the matching power: n = 5 is binary 101, so the result is x
// once, then x four times. A count below 1 gives the identity, which DeltaAcrossCycles relies on
// when just one cycle end is crossed.
xform RepeatX(const xform& x, int32_t n)
{
    if (n < 1)
        return xform();
    // x composed with itself n times, by squaring: a long jump costs a few compositions.
    xform power = x;
    // Then keeps the scale of its second operand, so x's own scale would otherwise carry into the
    // result.
    power.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    xform result;
    for (uint32_t remaining = static_cast<uint32_t>(n); remaining != 0; remaining >>= 1)
    {
        if ((remaining & 1u) != 0)
            result = Then(result, power);
        power = Then(power, power);
    }
    return result;
}

int32_t CyclesCrossed(float currentCycles, float previousCycles)
{
    // Bounded so any pair of times converts; a step of millions of cycles is as good as 2^24.
    const float crossed = currentCycles - previousCycles;
    // Two infinite times of the same sign differ by NaN. Without this test fmax would drop the NaN
    // and return the lower bound, giving a jump of -16777216 cycles.
    if (std::isnan(crossed))
        return 0;
    return static_cast<int32_t>(std::fmin(std::fmax(crossed, -16777216.0f), 16777216.0f));
}

// Along one axis without rotation, with start 0, stop 10, previous 9 and current 2, one crossing
// gives (10 - 9) + (2 - 0) = 3, and n = 3 adds two whole cycles for 23. n is a magnitude; for
// backward motion the caller swaps start and stop instead of passing a negative count.
xform DeltaAcrossCycles(const xform& current, const xform& previous, const xform& start, const xform& stop, int32_t n)
{
    xform delta;
    if (n == 0)
        delta = Relative(previous, current);
    else
    {
        // The rest of the previous cycle, the whole cycles between, the new cycle up to now.
        const xform whole = RepeatX(Relative(start, stop), n - 1);
        delta = Then(Then(Relative(previous, stop), whole), Relative(start, current));
    }
    delta.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    return delta;
}

// Fills the motion output for a clip driven by motion or root curves. The velocities and m_MotionX
// are cleared before the early return, so a clip with neither leaves no movement from an earlier
// evaluation in them.
void EvaluateGenericRootMotion(const ClipConstant& clip, const ClipInput& input, MotionOutput& motion, ClipCache& cache)
{
    const bool hasMotion = HasMotionCurves(clip);
    const bool hasRoot = HasRootCurves(clip);
    motion.m_Velocity = float4();
    motion.m_AngularVelocity = float4();
    motion.m_MotionX = xform();
    if (!hasMotion && !hasRoot)
        return;

    // The sign of the current time is used for the previous one too, so that both fractions are
    // wrapped by the same rule and can be compared.
    const bool currentNegative = input.time < 0.0f;
    const float offset = clip.cycleOffset + input.cycleOffset;
    const ClipTime previousTime =
        ComputeClipTime(clip.loopTime, currentNegative, input.previousTime, clip.startTime, clip.stopTime, offset, input.speed);
    const ClipTime currentTime =
        ComputeClipTime(clip.loopTime, currentNegative, input.time, clip.startTime, clip.stopTime, offset, input.speed);

    xform start, stop, previous, current;
    if (hasMotion)
    {
        start = MotionStartX(clip);
        stop = MotionStopX(clip);
        // Previous is sampled before current: in forward play within a cycle the cache then only
        // moves ahead, while the reverse order would force a rescan.
        previous = SampleMotionX(clip, cache, previousTime.time);
        current = SampleMotionX(clip, cache, currentTime.time);
    }
    else
    {
        // The body's curves as motion: its heading only, offset and locked as the clip says.
        start = RootStartX(clip);
        stop = RootStopX(clip);
        previous = SampleRootX(clip, cache, previousTime.time);
        current = SampleRootX(clip, cache, currentTime.time);
        // Reduced to heading before the offsets are applied, because those may cancel start's
        // rotation, and tilt left in it would then turn the other references off the vertical
        // axis.
        for (xform* x : {&start, &stop, &previous, &current})
            x->q = Heading(x->q);
        ApplyRootOffsetsAndLocks(clip, start, {&stop, &previous, &current});
    }
    motion.m_MotionX = current;
    motion.m_MotionStartX = start;
    motion.m_MotionStopX = stop;

    const xform delta = StepDelta(clip, input, hasMotion, previousTime, currentTime, previous, current, start, stop);
    motion.m_DeltaTime = ClipTimeStep(clip, input);
    motion.SetVelocity(delta.t);
    motion.SetAngularVelocity(delta.q);
}

// The correction is derived from start before start is moved. With relativeHeight, a start height
// of 1.2 and a level of 0.1 give a shift of -1.1, so start lands on 0.1 and the others keep their
// distance from it. The rotation turns only the orientations; positions are shifted, not turned.
void ApplyRootOffsetsAndLocks(const ClipConstant& clip, xform& start, std::initializer_list<xform*> others)
{
    float4 rotation = OffsetRotation(clip.orientationOffset);
    if (clip.relativeRotation)
        rotation = QuatNormalize(QuatMul(rotation, QuatConj(start.q)));
    float4 translation(0.0f, clip.level, 0.0f, 0.0f);
    if (clip.relativeHeight)
        translation.y -= start.t.y;
    if (clip.relativePlanar)
    {
        translation.x -= start.t.x;
        translation.z -= start.t.z;
    }
    auto offset = [&](xform& x) {
        x.t = x.t + translation;
        x.q = QuatNormalize(QuatMul(rotation, x.q));
    };
    // Start has to be offset before the loop, since the locks copy its final values into the other
    // references.
    offset(start);
    for (xform* x : others)
    {
        offset(*x);
        if (clip.lockRotation)
            x->q = start.q;
        if (clip.lockHeight)
            x->t.y = start.t.y;
        if (clip.lockPlanar)
        {
            x->t.x = start.t.x;
            x->t.z = start.t.z;
        }
    }
}

// Start and stop are taken by value because they may be swapped here. Playing backward over a
// cycle end with start 0, stop 10, previous 1 and current 9, the swap gives (0 - 1) + (9 - 10) =
// -2. With no crossing the swap has no effect, as DeltaAcrossCycles then ignores both.
xform StepDelta(const ClipConstant& clip, const ClipInput& input, bool hasMotion, const ClipTime& previousTime,
                const ClipTime& currentTime, const xform& previous, const xform& current, xform start, xform stop)
{
    xform delta;
    if (clip.loopTime)
    {
        const int32_t crossed = CyclesCrossed(currentTime.cycles, previousTime.cycles);
        // A crossing against the playing direction runs the cycle the other way.
        if ((crossed < 0) != (input.speed < 0.0f))
            std::swap(start, stop);
        delta = DeltaAcrossCycles(current, previous, start, stop, std::abs(crossed));
    }
    else if (input.time != input.previousTime)
        delta = Relative(previous, current);

    // With w scaled to 1, clearing x and z leaves a pure turn about +Y, and clearing y as well
    // leaves the identity; normalizing afterwards restores unit length with w positive.
    float4 step = TangentsOverW(delta.q);
    if (!hasMotion)
    {
        step.x = 0.0f;
        step.z = 0.0f;
        if (clip.lockHeight)
            delta.t.y = 0.0f;
        if (clip.lockPlanar)
        {
            delta.t.x = 0.0f;
            delta.t.z = 0.0f;
        }
        if (clip.lockRotation)
            step.y = 0.0f;
    }
    delta.q = QuatNormalize(step);
    return delta;
}

// Going from 0.5 to 0.75 in a clip of 2 seconds at speed -2 gives 0.25 · 2 / 2 = 0.25. The sign
// follows the direction of time, not of the speed, and the zero test keeps the division defined.
float ClipTimeStep(const ClipConstant& clip, const ClipInput& input)
{
    if (input.speed == 0.0f)
        return 0.0f;
    return (input.time - input.previousTime) * (clip.stopTime - clip.startTime) / std::fabs(input.speed);
}

// Uses the same time rule as EvaluateGenericRootMotion, including the current time's sign for the
// previous time. The four transforms are read at one time, so the cache advances at most once.
void SampleHumanoidPreviousX(const ClipConstant& clip, const ClipInput& input, MotionOutput& motion, ClipCache& cache)
{
    const float time = ComputeClipTime(clip.loopTime, input.time < 0.0f, input.previousTime, clip.startTime, clip.stopTime,
                                       clip.cycleOffset + input.cycleOffset, input.speed)
                           .time;
    motion.m_PrevMotionX = SampleMotionX(clip, cache, time);
    motion.m_RootX = SampleRootX(clip, cache, time);
    motion.m_LeftFootGoalX = SampleGoalX(clip, cache, kLeftFootGoal, time);
    motion.m_RightFootGoalX = SampleGoalX(clip, cache, kRightFootGoal, time);
}
} // namespace kinetra
