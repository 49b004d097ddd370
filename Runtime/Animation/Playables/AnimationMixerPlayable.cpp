/*
 * Blends the poses of several input nodes into one node state, and holds a captured pose for later
 * use. The mixer clears the accumulators inside the output, evaluates each input of positive
 * weight into one shared temporary state, adds it in, then finishes the sums. The pose node
 * allocates its store in AllocateBindings, fills it in PrepareEvaluation and reads it in
 * ProcessAnimation, so binding must come before a capture.
 */
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

using namespace kinetra;

void AnimationMixerPlayable::ProcessAnimation(const AnimationEvaluationConstant& constant,
                                              const AnimationEvaluationWorkspace& workspace, AnimationNodeState& output)
{
    const bool moves = constant.rootMotion || constant.humanoid;
    int32_t activeCount = 0, firstActive = -1;
    // The count rises only for a positive weight, so firstActive keeps the first such index:
    // weights 0, 0.3 and 0.7 give a count of 2 and index 1.
    ForEachInput([&](AnimationPlayable&, int32_t i) {
        if (GetInputWeight(i) > 0.0f && activeCount++ == 0)
            firstActive = i;
    });
    if (activeCount == 0)
    {
        ClearNodeStateOutput(constant, output);
        return;
    }
    if (activeCount == 1 && GetInputWeight(firstActive) == 1.0f)
    {
        InputNode(firstActive)->ProcessAnimation(constant, workspace, output);
        return;
    }

    ValueArrayMask::Clear(*output.m_Mask);
    if (moves)
        output.m_MotionOutput->ClearForAccumulation();
    if (constant.humanoid)
        for (HumanMusclePose* pose : output.m_HumanPoses)
            if (pose != nullptr)
                HumanMusclePose::ResetForAccumulation(*pose);
    memory::KinetraAllocator temporary(kMemTempAlloc);
    ValueArrayWeight* weights = CreateValueArrayWeight(*constant.valueTable, temporary);
    AnimationNodeState* input = CreateAnimationNodeState(*constant.valueTable, constant.rootMotion, constant.humanoid,
                                                         constant.singlePose, temporary);
    const MusclePoseMask& mask = workspace.bodyMask;
    float total = 0.0f;
    ForEachInput([&](AnimationPlayable& node, int32_t i) {
        const float w = GetInputWeight(i);
        // The negated comparison skips a NaN weight too, as the count above does.
        if (!(w > 0.0f))
            return;
        // The temporary state is reused, so its content must be added to the output before the
        // next input is evaluated into it.
        node.ProcessAnimation(constant, workspace, *input);
        ValueArrayAccumulate(*output.m_Values, *weights, *output.m_Mask, *input->m_Values, *input->m_Mask, w);
        if (moves)
            output.m_MotionOutput->Accumulate(*input->m_MotionOutput, constant.rootMotion, constant.humanoid, mask, w);
        if (constant.humanoid)
            for (int p = 0; p < 2; ++p)
                if (output.m_HumanPoses[p] != nullptr && input->m_HumanPoses[p] != nullptr)
                    HumanMusclePose::Accumulate(*output.m_HumanPoses[p], *input->m_HumanPoses[p], w);
        total += w;
    });
    // Values finish with the separate weights array, because an input's mask can leave some of
    // them out; motion and muscle poses use the one total, 0.75 for inputs of 0.25 and 0.5.
    ValueArrayFinishAccumulate(*output.m_Values, *output.m_Mask, *weights, constant.defaultValues);
    if (moves)
        output.m_MotionOutput->FinishAccumulation(constant.rootMotion, constant.humanoid, mask, total);
    if (constant.humanoid)
        for (HumanMusclePose* pose : output.m_HumanPoses)
            if (pose != nullptr)
                HumanMusclePose::FinishAccumulation(*pose, total);
    DestroyAnimationNodeState(input, temporary);
    DestroyValueArrayWeight(weights, temporary);
}

AnimationPosePlayable::~AnimationPosePlayable() { FreeStored(); }

void AnimationPosePlayable::FreeStored()
{
    DestroyAnimationNodeState(m_Stored, m_Allocator);
    // Nulling the pointer keeps the destructor from destroying the same state again after
    // ReleaseScriptHandle.
    m_Stored = nullptr;
}

void AnimationPosePlayable::ReleaseScriptHandle()
{
    FreeStored();
    AnimationPlayable::ReleaseScriptHandle();
}

void AnimationPosePlayable::AllocateBindings(const AnimationEvaluationConstant& constant)
{
    // A repeated call keeps the store and its pose. ReleaseScriptHandle clears the flag through
    // the base class, so a later binding allocates a new store.
    if (!m_BindingsAllocated)
        m_Stored = CreateAnimationNodeState(*constant.valueTable, constant.rootMotion, constant.humanoid, constant.singlePose,
                                            m_Allocator);
    m_BindingsAllocated = true;
}

void AnimationPosePlayable::ProcessAnimation(const AnimationEvaluationConstant& constant,
                                             const AnimationEvaluationWorkspace& workspace, AnimationNodeState& output)
{
    if (m_Stored != nullptr)
        CopyAnimationNodeState(*m_Stored, output, constant.rootMotion, constant.humanoid, workspace.bodyMask);
}

void AnimationPosePlayable::PrepareEvaluation(const AnimationEvaluationConstant& constant, AnimationNodeState& state)
{
    // A request made before binding stays pending until there is a store. The capture takes the
    // full muscle mask, since the workspace's mask is applied when the pose is given out.
    if (m_PoseCaptureRequested && m_Stored != nullptr)
    {
        CopyAnimationNodeState(state, *m_Stored, constant.rootMotion, constant.humanoid, MusclePoseMask::Full());
        m_PoseCaptureRequested = false;
    }
    AnimationPlayable::PrepareEvaluation(constant, state);
}
