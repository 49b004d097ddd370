/*
 * Turns the sampled curve values of a humanoid clip into a muscle pose and the motion of the step.
 * Evaluation builds a motion reference at the clip's start and stop and at the previous, current
 * and target times, then expresses the body relative to it, so that travel goes into the motion
 * output and the rest stays in the pose. Loop correction comes next, then the step delta, and
 * mirroring last, since everything before it works in the clip's own unmirrored space. The motion
 * output is also an input: it must arrive holding the previous sample's root and feet, and the
 * previous motion transform if the clip has motion curves.
 */
#include <algorithm>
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
// Reads the muscle-pose slots through read(slot) → value (absent slots already defaulted).
template<class Read>
void PoseFromSlots(HumanMusclePose& pose, Read read)
{
    auto transform = [&](int32_t first) {
        xform x;
        x.t = float4(read(first), read(first + 1), read(first + 2), 0.0f);
        // The four lanes come from separate curves, so together they need not have unit length and
        // are normalised here.
        x.q = QuatNormalize(float4(read(first + 3), read(first + 4), read(first + 5), read(first + 6)));
        return x;
    };
    pose.rootTransform = transform(kRootCurveSlot);
    for (int32_t goal = 0; goal < kLimbGoalCount; ++goal)
        pose.goals[goal].transform = transform(kGoalCurveSlot + kTransformCurveCount * goal);
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        pose.muscles[muscle] = read(kBodyMuscleCurveSlot + muscle);
    for (int32_t muscle = 0; muscle < kFingerMuscleCount; ++muscle)
    {
        pose.leftFingers.muscles[muscle] = read(kLeftFingerCurveSlot + muscle);
        pose.rightFingers.muscles[muscle] = read(kRightFingerCurveSlot + muscle);
    }
    for (int32_t dof = 0; dof < kTranslationDoFCount; ++dof)
    {
        const int32_t first = kTranslationDoFCurveSlot + 3 * dof;
        pose.translationDoF[dof] = float4(read(first), read(first + 1), read(first + 2), 0.0f);
    }
}

// A slot without a curve reads 0, a rotation's w slot 1.
bool IsRotationW(int32_t slot)
{
    // A transform takes seven slots, three for the offset and four for the rotation, so w sits at
    // offsets 6, 13, 20 and so on from the motion slot. The first test keeps muscle slots from
    // matching the pattern.
    return slot < kBodyMuscleCurveSlot && (slot - kMotionCurveSlot) % kTransformCurveCount == kTransformCurveCount - 1;
}

template<class ValueOfCurve>
void PoseFromCurves(const ClipConstant& clip, HumanMusclePose& pose, ValueOfCurve valueOfCurve)
{
    PoseFromSlots(pose, [&](int32_t slot) {
        const int32_t curve = clip.curveIndex[slot];
        // With no curves a rotation thus reads (0, 0, 0, 1), the identity, instead of a zero
        // quaternion.
        return curve == -1 ? (IsRotationW(slot) ? 1.0f : 0.0f) : valueOfCurve(static_cast<uint32_t>(curve));
    });
}

// Only ever lowers the reference: feet above it leave its height unchanged.
void LowerToFeet(xform& reference, const xform& leftFoot, const xform& rightFoot)
{
    reference.t.y = std::min(reference.t.y, std::min(leftFoot.t.y, rightFoot.t.y));
}

// The goal index of a target-matching request, left and right exchanged when mirrored.
int32_t TargetGoal(const ClipConstant& clip, const ClipInput& input)
{
    // Target indices from 2 upwards name goals. Flipping the lowest bit swaps the sides: index 3
    // is goal 1, which becomes goal 0 when mirrored. Two mirror flags that are both set cancel
    // out.
    const int32_t goal = input.targetIndex - 2;
    return clip.mirror != input.mirror ? goal ^ 1 : goal;
}

void MirrorMotion(xform& x)
{
    x.t.x = -x.t.x;
    x.q.y = -x.q.y;
    x.q.z = -x.q.z;
}
} // namespace

void PoseFromClipValues(const ClipConstant& clip, const float* values, HumanMusclePose& pose)
{
    PoseFromCurves(clip, pose, [values](uint32_t curve) { return values[curve]; });
}

void PoseFromClipStartValues(const ClipConstant& clip, const ValueDelta* valueDeltas, HumanMusclePose& pose)
{
    PoseFromCurves(clip, pose, [valueDeltas](uint32_t curve) { return valueDeltas[curve].start; });
}

// The foot goals in motion arrive relative to the previous body, m_RootX, and leave relative to
// the previous motion reference, so they must be refilled before another call.
void EvaluateHumanoidClip(const ClipConstant& clip, const ClipInput& input, const float* values, MotionOutput& motion,
                          HumanMusclePose& pose, ClipCache& cache)
{
    const bool hasMotion = HasMotionCurves(clip);
    const bool mirrored = clip.mirror != input.mirror;
    const float offset = clip.cycleOffset + input.cycleOffset;
    auto clipTime = [&](float normalized, bool negative) {
        return ComputeClipTime(clip.loopTime, negative, normalized, clip.startTime, clip.stopTime, offset, input.speed);
    };
    const bool currentNegative = input.time < 0.0f;
    const ClipTime current = clipTime(input.time, currentNegative);
    // Uses the sign of the current time, so both ends of the step are converted to clip time in
    // the same way.
    const ClipTime previous = clipTime(input.previousTime, currentNegative);
    const ClipTime target = clipTime(input.targetTime, input.targetTime < 0.0f);

    PoseFromClipValues(clip, values, pose);
    // Copied before loop blending, which alters the pose's root along with the rest.
    const xform body = pose.rootTransform;

    // The motion references: the clip's motion curves, or else the body's heading.
    const xform bodyAtStop = Compose(clip.startX, Inverse(clip.deltaPose.rootTransform));
    xform start, stop, previousX, currentX;
    if (hasMotion)
    {
        start = MotionStartX(clip);
        stop = MotionStopX(clip);
        previousX = motion.m_PrevMotionX;
        currentX = SampleMotionX(clip, cache, current.time);
    }
    else
    {
        start = clip.startX;
        stop = bodyAtStop;
        previousX = motion.m_RootX;
        currentX = body;
        // Only the heading moves into the references; lean and tilt stay behind in the body's
        // relative transform and so in the pose.
        for (xform* x : {&start, &stop, &previousX, &currentX})
            x->q = Heading(x->q);
    }
    // Both feet are worked out before the stop is lowered further down, as a changed stop height
    // would shift them as well.
    const xform leftFootAtStop =
        Compose(Compose(stop, clip.leftFootStartX), Inverse(clip.deltaPose.goals[kLeftFootGoal].transform));
    const xform rightFootAtStop =
        Compose(Compose(stop, clip.rightFootStartX), Inverse(clip.deltaPose.goals[kRightFootGoal].transform));
    if (clip.heightFromFeet && !hasMotion)
    {
        // The same lowering is applied to start, previous, current and stop; treating one
        // differently would show up as vertical motion in the step or the cycle.
        LowerToFeet(start, Compose(clip.startX, clip.leftFootStartX), Compose(clip.startX, clip.rightFootStartX));
        LowerToFeet(previousX, Compose(motion.m_RootX, motion.m_LeftFootGoalX), Compose(motion.m_RootX, motion.m_RightFootGoalX));
        LowerToFeet(currentX, Compose(body, pose.goals[kLeftFootGoal].transform), Compose(body, pose.goals[kRightFootGoal].transform));
        LowerToFeet(stop, leftFootAtStop, rightFootAtStop);
    }

    // The target-matching reference: the stop itself at normalised time 1, else sampled there.
    xform targetX, bodyAtTarget, leftFootAtTarget, rightFootAtTarget;
    if (input.targetTime == 1.0f)
    {
        targetX = stop;
        bodyAtTarget = bodyAtStop;
        leftFootAtTarget = leftFootAtStop;
        rightFootAtTarget = rightFootAtStop;
    }
    else
    {
        bodyAtTarget = SampleRootX(clip, cache, target.time);
        if (hasMotion)
            targetX = SampleMotionX(clip, cache, target.time);
        else
        {
            targetX = bodyAtTarget;
            targetX.q = Heading(targetX.q);
        }
        leftFootAtTarget = Compose(bodyAtTarget, SampleGoalX(clip, cache, kLeftFootGoal, target.time));
        rightFootAtTarget = Compose(bodyAtTarget, SampleGoalX(clip, cache, kRightFootGoal, target.time));
    }
    if (clip.heightFromFeet)
        targetX.t.y = std::min(targetX.t.y, std::max(leftFootAtTarget.t.y, rightFootAtTarget.t.y));
    // An index of 0 targets the motion reference, 1 the body, and 2 or more a limb goal.
    const bool matchesGoal = input.targetIndex >= 2;
    const int32_t targetGoal = matchesGoal ? TargetGoal(clip, input) : 0;
    xform goalAtTarget = matchesGoal ? SampleGoalX(clip, cache, targetGoal, target.time) : xform();

    if (!hasMotion)
    {
        // Must run before the relative transforms below: whatever is taken out of a reference here
        // reappears in the pose. A body at height 1.0 over a reference at 0.8 leaves 0.2 in the
        // pose.
        ApplyRootOffsetsAndLocks(clip, start, {&stop, &previousX, &currentX, &targetX});
        motion.m_FootPivotWeight = clip.lockPlanar ? 0.0f : 1.0f;
    }

    // The body, now, before and at the target, each relative to its motion reference.
    xform bodyNow = Relative(currentX, body);
    xform bodyBefore = Relative(previousX, motion.m_RootX);
    xform bodyTargeted = Relative(targetX, bodyAtTarget);

    if (clip.loopTime && clip.loopBlend)
    {
        // Spread the pose change of one cycle over the cycle, so its end meets its start.
        HumanMusclePose correction;
        // With a muscle at 0.2 at the start and 0.5 at the stop the delta is -0.3: halfway through
        // the cycle adds -0.15, and the end adds all of it and lands on 0.2.
        HumanMusclePose::Scale(correction, clip.deltaPose, current.fraction);
        HumanMusclePose::Add(pose, pose, correction);
        // The previous feet came from an earlier moment in the cycle, so they are corrected by
        // that moment's fraction.
        motion.m_LeftFootGoalX = Compose(motion.m_LeftFootGoalX,
                                         ScaleTransform(clip.deltaPose.goals[kLeftFootGoal].transform, previous.fraction));
        motion.m_RightFootGoalX = Compose(motion.m_RightFootGoalX,
                                          ScaleTransform(clip.deltaPose.goals[kRightFootGoal].transform, previous.fraction));
        if (matchesGoal)
            goalAtTarget = Compose(goalAtTarget, ScaleTransform(clip.deltaPose.goals[targetGoal].transform, target.fraction));
        // The start's body offset seen from the stop's, the same direction as deltaPose. The body
        // is corrected through this drift because its offset depends on the references, which may
        // have been lowered or locked.
        const xform bodyDrift = Relative(Relative(stop, bodyAtStop), Relative(start, clip.startX));
        bodyNow = Compose(bodyNow, ScaleTransform(bodyDrift, current.fraction));
        bodyBefore = Compose(bodyBefore, ScaleTransform(bodyDrift, previous.fraction));
        bodyTargeted = Compose(bodyTargeted, ScaleTransform(bodyDrift, previous.fraction));
        const int32_t cyclesToTarget = CyclesCrossed(target.cycles, current.cycles);
        // Places the target in the right cycle: if a cycle advances 2 units and the target lies
        // 1.5 past the start, one cycle ahead puts it at 3.5.
        targetX = Then(Then(start, RepeatX(Relative(start, stop), cyclesToTarget)), Relative(start, targetX));
    }

    // Replaces the root that the loop correction changed. The goals were relative to the body and
    // are now carried into the motion reference's space, which needs the final bodyNow.
    pose.rootTransform = bodyNow;
    for (LimbGoal& goal : pose.goals)
        goal.transform = Then(bodyNow, goal.transform);
    motion.m_LeftFootGoalX = Then(bodyBefore, motion.m_LeftFootGoalX);
    motion.m_RightFootGoalX = Then(bodyBefore, motion.m_RightFootGoalX);

    xform delta = StepDelta(clip, input, hasMotion, previous, current, previousX, currentX, start, stop);

    // The target is expressed from the current reference, and for body and goal targets the body's
    // own offset is added, since a goal is stored relative to the body.
    xform targetRelative = Relative(currentX, targetX);
    if (input.targetIndex >= 1)
        targetRelative = Compose(targetRelative, bodyTargeted);
    if (mirrored)
    {
        HumanMusclePose::Mirror(pose);
        MirrorMotion(delta);
        // The feet trade places first, then each is mirrored in its new slot, as Mirror does for
        // the pose's goals.
        std::swap(motion.m_LeftFootGoalX, motion.m_RightFootGoalX);
        MirrorGoalTransform(motion.m_LeftFootGoalX, kLeftFootGoal);
        MirrorGoalTransform(motion.m_RightFootGoalX, kRightFootGoal);
        MirrorMotion(targetRelative);
        // targetGoal is the side that was sampled, so flipping its lowest bit gives the goal that
        // was asked for.
        if (matchesGoal)
            MirrorGoalTransform(goalAtTarget, targetGoal ^ 1);
    }
    motion.m_TargetX = matchesGoal ? Compose(targetRelative, goalAtTarget) : targetRelative;

    // Stored in the clip's own space even when the result is mirrored.
    motion.m_MotionX = currentX;
    motion.m_DeltaTime = ClipTimeStep(clip, input);
    motion.SetVelocity(delta.t);
    motion.SetAngularVelocity(delta.q);
}
} // namespace kinetra
