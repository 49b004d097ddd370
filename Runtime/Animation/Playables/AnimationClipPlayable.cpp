/*
 * Plays one clip as a node of the graph: it steps a local time, finds the clip's bindings in the
 * evaluation constant, samples the clip into values, root motion and human poses, and reports the
 * time span played for its events. Bindings must exist before sampling, so ProcessAnimation
 * allocates them itself when that has not happened. Evaluation and event collection share the
 * previous and current local time and therefore work on the same span. The output mask links the
 * steps of an evaluation: sampling fills it, and the gravity weight, additive subtraction and loop
 * correction depend on it.
 */
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/ClipData.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace
{
using namespace kinetra;

// The root-motion node's values re-expressed relative to the motion transform placed at the root
// of the avatar's root-motion skeleton, so the motion the node carries is not applied twice.
void RootNodeValuesRelativeToMotion(const AnimationEvaluationConstant& constant, ValueArray& values, const xform& motion,
                                    memory::Allocator& temporary)
{
    // Builds the pose from the values, takes its global transforms, puts the motion at the root,
    // and converts only the last node back to local space against the moved parents. The last node
    // keeps its global place while its local values give up the motion's share.
    const AvatarConstant& avatar = *constant.avatar;
    const Skeleton& skeleton = *avatar.m_RootMotionSkeleton;
    const int32_t* nodeToSlot = avatar.m_RootMotionToAvatarIndices.Get();
    SkeletonPose* local = CreateSkeletonPose(skeleton, temporary);
    SkeletonPose* global = CreateSkeletonPose(skeleton, temporary);
    const int32_t last = int32_t(skeleton.nodeCount) - 1;
    SkeletonPoseFromValuesChain(skeleton, *avatar.m_AvatarSkeletonPose, values, constant.genericSkeletonBindings, nodeToSlot, *local,
                                last, 0);
    SkeletonPoseLocalToGlobal(skeleton, *local, *global);
    (*local)[0] = motion;
    // Stops at last - 1 on purpose: the last node must keep the global transform computed from the
    // original values, or the conversion below would just return its old local one.
    if (avatar.m_RootMotionBoneIndex >= 1)
        SkeletonPoseLocalToGlobalChain(skeleton, *local, *global, last - 1, 0);
    SkeletonPoseGlobalToLocalChain(skeleton, *global, *local, last, last);
    (*local)[0] = xform();
    // Node 0 is the identity again by now; otherwise the motion itself would be written into the
    // values as the root's own transform.
    ValuesFromSkeletonPoseChain(skeleton, *local, constant.genericSkeletonBindings, nodeToSlot, values, last, 0);
    DestroySkeletonPose(global, temporary);
    DestroySkeletonPose(local, temporary);
}

float ClipLength(const IAnimationClip* clip) { return clip != nullptr ? clip->GetLength() : 0.0f; }
} // namespace

AnimationClipPlayable::~AnimationClipPlayable() { FreeCache(); }

void AnimationClipPlayable::FreeCache()
{
    DestroyClipCache(m_ClipCache, m_Allocator);
    m_ClipCache = nullptr;
}

void AnimationClipPlayable::PrepareFrame(const FrameData& frameData)
{
    if (GetPlayState() == 0 || frameData.updateCounter == m_LastUpdateCounter)
        return; // paused, or already stepped this frame through another path of the walk
    // Subtracts in double and narrows only the difference, so small steps stay precise when the
    // clock is large. A step of 0.02 with m_TimeRate 0.5 moves the local time by 0.01.
    const float step = float(frameData.time - frameData.previousTime);
    m_PreviousLocalTime = m_LocalTime;
    m_LocalTime += m_TimeRate * step;
    m_LastUpdateCounter = frameData.updateCounter;
}

void AnimationClipPlayable::SetTime(double time)
{
    // The old time becomes the start of the span, so a jump from 1.0 to 1.5 counts as having
    // played 1.0 to 1.5. The update counter stays as it is, so PrepareFrame can still step in the
    // same frame.
    m_PreviousLocalTime = m_LocalTime;
    m_LocalTime = float(time);
}

void AnimationClipPlayable::ReleaseScriptHandle()
{
    FreeCache();
    AnimationPlayable::ReleaseScriptHandle();
}

void AnimationClipPlayable::ReleaseBindings()
{
    // The cache goes before the flag is cleared, because the next AllocateBindings overwrites
    // m_ClipCache without freeing it.
    FreeCache();
    m_BindingsAllocated = false;
}

void AnimationClipPlayable::AllocateBindings(const AnimationEvaluationConstant& constant)
{
    if (m_BindingsAllocated)
        return;
    // Entries match by clip pointer and the first match wins. m_BindingMap then points into
    // constant.clipEntries, so those entries must stay alive as long as the binding is used.
    for (uint32_t i = 0; i < constant.clipEntryCount && m_Clip != nullptr; ++i)
    {
        const AnimationSetClip& entry = constant.clipEntries[i];
        if (entry.m_Clip != m_Clip || m_Clip->GetClipConstant() == nullptr)
            continue;
        m_BindingMap = &entry.m_Bindings;
        m_ClipConstant = m_Clip->GetClipConstant();
        const uint32_t kept = constant.constantClipOptimization ? entry.m_TotalUsedOptimizedCurveCount : GetClipCurveCount(*m_ClipConstant);
        m_ClipCache = CreateClipCache(*m_ClipConstant->clip, kept, m_Allocator);
        break;
    }
    // Set even when no entry matched, so the search is not repeated on each evaluation. A node
    // that never bound a clip keeps a null m_ClipConstant, which sends ProcessAnimation to its
    // early return.
    m_BindingsAllocated = true;
}

void AnimationClipPlayable::ProcessAnimation(const AnimationEvaluationConstant& constant,
                                             const AnimationEvaluationWorkspace& workspace, AnimationNodeState& output)
{
    // A node the state machine made since the graph was last set up binds on its first evaluation.
    if (!m_BindingsAllocated)
        AllocateBindings(constant);
    const bool rootMotion = constant.rootMotion;
    const bool humanoid = constant.humanoid;
    if (m_ClipConstant == nullptr)
    {
        // Nothing to play: touch no value, or hold the values there were.
        if (m_WriteDefaultValues || workspace.currentValues == nullptr)
            ValueArrayMask::Fill(*output.m_Mask, false);
        else
        {
            // The mask is filled first because the masked copy takes only the values whose flag is
            // set.
            ValueArrayMask::Fill(*output.m_Mask, true);
            ValueArrayCopyMasked(*workspace.currentValues, *output.m_Values, *output.m_Mask);
        }
        ResetNodeStateMotion(constant, output);
        return;
    }

    const ClipConstant& clip = *m_ClipConstant;
    const float length = ClipLength(m_Clip);
    ClipInput input;
    // Times are handed on as fractions of the length: 1.5 s into a 2 s clip gives 0.75, and 3 s
    // gives 1.5. A clip of zero length stays at 0 instead of dividing by zero.
    input.time = length != 0.0f ? m_LocalTime / length : 0.0f;
    input.previousTime = length != 0.0f ? m_PreviousLocalTime / length : 0.0f;
    const AvatarInput* avatarInput = workspace.avatarInput;
    // Without avatar input the target is index 0 at time 1; an index outside 0 to 5 is pulled to
    // the nearer end.
    input.targetIndex = std::clamp(avatarInput != nullptr ? avatarInput->m_TargetIndex : 0, 0, 5);
    input.targetTime = avatarInput != nullptr ? avatarInput->m_TargetTime : 1.0f;
    input.speed = m_StateSpeed;
    input.mirror = m_Mirror;
    input.cycleOffset = m_CycleOffset;
    const ClipTime time = ComputeClipTime(clip.loopTime, input.time < 0.0f, input.time, clip.startTime, clip.stopTime,
                                          clip.cycleOffset + m_CycleOffset, m_StateSpeed);
    MotionOutput* motion = output.m_MotionOutput;
    // Humanoid takes precedence when both flags are set. Either call uses the same m_ClipCache as
    // the sampling at the current time further down.
    if (humanoid)
        SampleHumanoidPreviousX(clip, input, *motion, *m_ClipCache);
    else if (rootMotion)
        EvaluateGenericRootMotion(clip, input, *motion, *m_ClipCache);

    memory::KinetraAllocator temporary(kMemTempAlloc);
    ClipValueBuffer* samples = CreateClipValueBufferForClip(*clip.clip, temporary);
    SampleClipData(*clip.clip, time.time, *m_ClipCache, *samples);
    // Values the clip does not animate: the defaults, or the values there were when this node
    // holds them; a node that writes defaults leaves them unmarked for the blends to fill.
    const ValueArray& unanimated =
        m_WriteDefaultValues || workspace.currentValues == nullptr ? *constant.defaultValues : *workspace.currentValues;
    ValuesFromClipSamples(unanimated, samples->values, *m_BindingMap, constant.intTableStride, *output.m_Values, *output.m_Mask,
                          !m_WriteDefaultValues);

    const bool loopBlend = clip.loopTime && clip.loopBlend;
    ValueArray* start = nullptr;
    ValueArray* stop = nullptr;
    // An additive layer needs the start values as its reference, and loop blending needs both ends
    // of the clip. In the other cases both arrays stay null and are not touched.
    if (workspace.additive || loopBlend)
    {
        start = CreateValueArray(*constant.valueTable, temporary);
        stop = CreateValueArray(*constant.valueTable, temporary);
        // Has to follow ValuesFromClipSamples, which fills the mask passed here.
        ValuesFromClipValueDeltas(clip, *m_BindingMap, *output.m_Mask, *start, *stop);
    }

    if (rootMotion || humanoid)
    {
        const bool rootNode = constant.avatar != nullptr && constant.avatar->m_RootMotionBoneIndex != -1;
        if (humanoid)
        {
            HumanMusclePose& pose = *output.m_HumanPoses[0];
            EvaluateHumanoidClip(clip, input, samples->values, *motion, pose, *m_ClipCache);
            if (workspace.additive)
            {
                // The reference is the clip's pose at its start, mirrored when the clip is, so
                // that subtracting it leaves only the change since the start.
                HumanMusclePose reference;
                PoseFromClipStartValues(clip, clip.valueDeltas.Get(), reference);
                if (clip.mirror)
                    HumanMusclePose::Mirror(reference);
                // Folds the root motion into the pose's root before the motion is reset below;
                // otherwise that movement would be lost from the difference.
                pose.rootTransform = Compose(motion->m_MotionX, pose.rootTransform);
                HumanMusclePose::Subtract(pose, pose, reference);
                for (LimbGoal& goal : pose.goals)
                    goal.transform = xform();
                motion->Reset();
            }
            // Copied last, so for an additive layer the second pose also receives the difference
            // and not the full pose.
            if (output.m_HumanPoses[1] != nullptr)
                HumanMusclePose::Copy(*output.m_HumanPoses[1], pose, false);
        }
        else if (rootNode)
        {
            if (workspace.additive)
                motion->Reset();
            else
            {
                if (loopBlend)
                {
                    // Start and stop are each taken relative to their own motion, as the sampled
                    // values are below, so that the loop correction compares values in the same
                    // space.
                    RootNodeValuesRelativeToMotion(constant, *start, motion->m_MotionStartX, temporary);
                    RootNodeValuesRelativeToMotion(constant, *stop, motion->m_MotionStopX, temporary);
                }
                RootNodeValuesRelativeToMotion(constant, *output.m_Values, motion->m_MotionX, temporary);
            }
        }
        const int32_t gravity = constant.gravityWeightIndex;
        // A gravity curve counts only if its value is marked in the mask. It is read before the
        // additive subtraction, so the weight is the sampled one and not a difference from the
        // start.
        if (gravity != -1 && output.m_Mask->m_FloatValues[gravity] != 0)
            motion->m_GravityWeight = output.m_Values->m_FloatValues[gravity];
        else
            motion->m_GravityWeight = humanoid || rootNode ? m_Clip->GetAverageGravityWeight() : 1.0f;
        // Blended as displacements unless the Animator blends velocities.
        if (avatarInput == nullptr || !avatarInput->m_LinearVelocityBlending)
        {
            // A velocity of 3 over a frame of 0.02 becomes a displacement of 0.06.
            motion->m_Velocity = motion->m_DeltaTime * motion->m_Velocity;
            motion->m_AngularVelocity = motion->m_DeltaTime * motion->m_AngularVelocity;
        }
    }

    if (workspace.additive)
        ValueArraySubtractReference(*start, *output.m_Values, *output.m_Mask);
    // With a start value of 2 and a stop value of 10, a value of 10 at time.cycles 1 becomes 2, so
    // the end of one cycle meets the start of the next.
    if (loopBlend)
        ValueArrayLoopCorrection(*start, *stop, *output.m_Values, *output.m_Mask, time.cycles);
    DestroyValueArray(stop, temporary);
    DestroyValueArray(start, temporary);
    DestroyClipValueBuffer(samples, temporary);
}

void AnimationClipPlayable::CollectClips(dynamic_array<const IAnimationClip*>& clips)
{
    if (m_Clip != nullptr)
        clips.push_back(m_Clip);
    AnimationPlayable::CollectClips(clips);
}

void AnimationClipPlayable::CollectAnimationEvents(dynamic_array<AnimationEventInterval>& intervals, float weight)
{
    // The enter and exit bits count only when the flags as a whole differ from kStateMessageNone.
    const bool entering = (m_StateMessageFlags & kStateMessageEnter) != 0 && m_StateMessageFlags != kStateMessageNone;
    const bool exiting = (m_StateMessageFlags & kStateMessageExit) != 0 && m_StateMessageFlags != kStateMessageNone;
    // A clip of zero weight still reports its span while its state is being entered or left.
    if (m_Clip != nullptr && m_Clip->HasEvents() && m_ClipConstant != nullptr && (weight > 0.0f || entering || exiting))
    {
        const ClipConstant& clip = *m_ClipConstant;
        // A zero length is replaced by 1, so the local time itself serves as the fraction.
        const float length = m_Clip->GetLength() != 0.0f ? m_Clip->GetLength() : 1.0f;
        const float offset = clip.cycleOffset + m_CycleOffset;
        // Both ends of the span go through the same mapping and use the sign of the current local
        // time, even for the previous one.
        auto clipTime = [&](float normalized) {
            return ComputeClipTime(clip.loopTime, m_LocalTime < 0.0f, normalized, clip.startTime, clip.stopTime, offset, m_StateSpeed).time;
        };
        AnimationEventInterval interval;
        interval.clip = m_Clip;
        interval.to = clipTime(m_LocalTime / length);
        interval.from = clipTime(m_PreviousLocalTime / length);
        interval.stateInfo = m_StateInfo;
        interval.clipInstanceID = m_Clip->GetClipInstanceID();
        interval.weight = weight;
        // A looping clip can wrap within a frame, say from 0.95 to 0.05, so the order of from and
        // to does not tell the playing direction; the sign of this product does.
        interval.direction = m_StateSpeed * m_StateInfo.m_SpeedMultiplier;
        bool nudged = false;
        if (entering)
        {
            // Entering a state: an event at its very start or end fires on the first frame.
            nudged = true;
            // Moves from just outside the clip, so an event exactly at 0 or 1 lies inside the
            // span: 0 to 0.02 becomes -0.000001 to 0.02.
            if (interval.to == 0.0f || interval.from == 0.0f)
                interval.from = -0.000001f;
            else if (interval.to == 1.0f || interval.from == 1.0f)
                interval.from = 1.000001f;
            else
                nudged = false;
        }
        if (!nudged && exiting && clip.loopTime && m_StateMachineMemory != nullptr)
        {
            // Ends the span where the transition out of the state ends. A start mapped to 0.8 and
            // a duration of 0.1 give 0.9; with a stop time of 1, to becomes 0.9 and a from of 0.95
            // is pulled back to 0.9. An end past the stop time changes nothing.
            const float end = clipTime(m_StateMachineMemory->m_TransitionStartTime) + m_StateMachineMemory->m_TransitionDuration;
            if (end <= clip.stopTime)
            {
                interval.to = end;
                interval.from = std::min(interval.from, end);
            }
        }
        intervals.push_back(interval);
    }
    AnimationPlayable::CollectAnimationEvents(intervals, weight);
}
