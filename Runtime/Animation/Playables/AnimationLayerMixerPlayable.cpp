/*
 * Evaluates its inputs as layers, in input order, and blends each over the result of those before
 * it. Each layer can have its own value mask, body mask, additive mode and root motion switch. The
 * node states the layers write into are either kept between evaluations, one per input, or
 * replaced by one temporary state that the layers share in turn. During blending the output mask
 * marks values not yet written, and it is inverted at the end to mark the written ones.
 */
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

using namespace kinetra;

AnimationLayerMixerPlayable::AnimationLayerMixerPlayable() = default;
AnimationLayerMixerPlayable::~AnimationLayerMixerPlayable() { FreeLayerStates(); }

void AnimationLayerMixerPlayable::FreeLayerStates()
{
    for (AnimationNodeState* state : m_LayerStates)
        DestroyAnimationNodeState(state, m_Allocator);
    m_LayerStates.clear();
}

void AnimationLayerMixerPlayable::ReleaseScriptHandle()
{
    if (m_BindingsAllocated)
        FreeLayerStates();
    AnimationPlayable::ReleaseScriptHandle();
}

// Keeps one layer record per input; added records start with the defaults of LayerMixerLayer.
bool AnimationLayerMixerPlayable::SetInputConnection(Playable* node, int32_t index)
{
    const bool connected = AnimationPlayable::SetInputConnection(node, index);
    if (connected)
        m_Layers.resize_initialized(GetInputs().size(), LayerMixerLayer());
    return connected;
}

void AnimationLayerMixerPlayable::AllocateBindings(const AnimationEvaluationConstant& constant)
{
    if (!m_KeepLayerStates || m_BindingsAllocated)
        return;
    // States are rebuilt only when their number no longer matches the inputs. Their values are
    // reset to the defaults below in either case, so reused states carry nothing over.
    if (m_LayerStates.size() != GetInputs().size())
    {
        FreeLayerStates();
        for (size_t i = 0; i < GetInputs().size(); ++i)
            m_LayerStates.push_back(
                CreateAnimationNodeState(*constant.valueTable, constant.rootMotion, constant.humanoid, constant.singlePose, m_Allocator));
    }
    for (AnimationNodeState* state : m_LayerStates)
        ValueArrayCopy(*constant.defaultValues, *state->m_Values);
    m_BindingsAllocated = true;
}

const LayerMixerLayer& AnimationLayerMixerPlayable::LayerAt(int32_t index) const
{
    static const LayerMixerLayer kPlainLayer;
    // The cast turns a negative index into a huge one, so it gets the plain layer just like an
    // index past the end.
    return size_t(index) < m_Layers.size() ? m_Layers[size_t(index)] : kPlainLayer;
}

AnimationEvaluationWorkspace AnimationLayerMixerPlayable::LayerWorkspace(const AnimationEvaluationWorkspace& workspace,
                                                                         const LayerMixerLayer& layer) const
{
    AnimationEvaluationWorkspace layered = workspace;
    layered.additive = layer.additive;
    if (layer.bodyMask != nullptr)
        layered.bodyMask = *layer.bodyMask;
    // Null when states are not kept; a clip playable given this workspace then takes unanimated
    // values from the defaults.
    layered.currentValues = m_KeepLayerStates && !m_LayerStates.empty() ? m_LayerStates[0]->m_Values : nullptr;
    return layered;
}

void AnimationLayerMixerPlayable::ProcessAnimation(const AnimationEvaluationConstant& constant,
                                                   const AnimationEvaluationWorkspace& workspace, AnimationNodeState& output)
{
    const bool rootMotion = constant.rootMotion;
    const bool humanoid = constant.humanoid;
    // The count is checked again because an input may have been connected since the states were
    // allocated; on a mismatch the shared temporary state is used.
    const bool keep = m_KeepLayerStates && m_LayerStates.size() == GetInputs().size();
    // A single input writes straight into the output, and its weight is not read. Its mask already
    // marks written values, so this path returns before the inversion at the end.
    if (GetInputs().size() == 1)
    {
        AnimationPlayable* node = InputNode(0);
        if (node == nullptr)
            return;
        const LayerMixerLayer& layer = LayerAt(0);
        const AnimationEvaluationWorkspace layered = LayerWorkspace(workspace, layer);
        node->ProcessAnimation(constant, layered, output);
        if (layer.valueMask != nullptr)
            ValueArrayMask::And(*output.m_Mask, *layer.valueMask);
        if (humanoid && output.m_HumanPoses[0] != nullptr)
            HumanMusclePose::ClearUnmasked(*output.m_HumanPoses[0], layered.bodyMask);
        // Keeps the result so that the next evaluation can offer it as the current values.
        if (keep)
            CopyAnimationNodeState(output, *m_LayerStates[0], rootMotion, humanoid, layered.bodyMask);
        return;
    }

    // Every value is pending until a layer writes it.
    ValueArrayMask::Fill(*output.m_Mask, true);
    ResetNodeStateMotion(constant, output);
    memory::KinetraAllocator temporary(kMemTempAlloc);
    // One state is enough for all layers because each is blended into the output before the next
    // one overwrites it.
    AnimationNodeState* shared =
        keep ? nullptr : CreateAnimationNodeState(*constant.valueTable, rootMotion, humanoid, constant.singlePose, temporary);
    const HumanConstant* human = constant.avatar != nullptr && constant.avatar->HasHuman() ? constant.avatar->m_Human.Get() : nullptr;
    ForEachInput([&](AnimationPlayable& node, int32_t i) {
        const float w = GetInputWeight(i);
        // Written as a negated comparison so that a NaN weight is skipped along with zero and
        // negative ones.
        if (!(w > 0.0f))
            return;
        const LayerMixerLayer& layer = LayerAt(i);
        AnimationNodeState& state = keep ? *m_LayerStates[size_t(i)] : *shared;
        const AnimationEvaluationWorkspace layered = LayerWorkspace(workspace, layer);
        node.ProcessAnimation(constant, layered, state);
        // The layer's mask must be applied before the blend, which would otherwise write values
        // the layer is meant to leave alone and clear their pending flags.
        if (layer.valueMask != nullptr)
            ValueArrayMask::And(*state.m_Mask, *layer.valueMask);
        ValueArrayBlendLayer(*constant.defaultValues, *state.m_Values, *state.m_Mask, layer.additive, *output.m_Values, *output.m_Mask, w);
        // Additive layers add no motion here, in line with the clip playable, which resets its
        // motion for them.
        if (!layer.additive && (rootMotion || humanoid) && output.m_MotionOutput != nullptr && state.m_MotionOutput != nullptr)
            output.m_MotionOutput->Blend(*state.m_MotionOutput, rootMotion && layer.rootMotion ? 1 : 0, humanoid, layered.bodyMask, w);
        if (!humanoid)
            return;
        // Fingers blend only on hands the avatar has.
        MusclePoseMask mask = layered.bodyMask;
        mask.Set(MusclePoseMask::kLeftFingersBit, mask.Test(MusclePoseMask::kLeftFingersBit) && human != nullptr && human->hasLeftHand);
        mask.Set(MusclePoseMask::kRightFingersBit, mask.Test(MusclePoseMask::kRightFingersBit) && human != nullptr && human->hasRightHand);
        auto blend = layer.additive ? &HumanMusclePose::BlendAdditive : &HumanMusclePose::BlendOverride;
        blend(*output.m_HumanPoses[0], *state.m_HumanPoses[0], mask, w);
        // The second pose is blended only when the layer's body mask includes the root.
        if (output.m_HumanPoses[1] != nullptr && state.m_HumanPoses[1] != nullptr && mask.Test(MusclePoseMask::kRootBit))
            blend(*output.m_HumanPoses[1], *state.m_HumanPoses[1], mask, w);
    });
    DestroyAnimationNodeState(shared, temporary);
    // From pending to written: the mask now marks the values some layer wrote.
    ValueArrayMask::Invert(*output.m_Mask);
}
