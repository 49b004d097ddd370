#pragma once
#include "Runtime/Animation/Playables/AnimationPlayable.h"

namespace kinetra
{
struct ValueArrayMask;
}

// How one input of a layer mixer applies: whether it moves the root-motion node, override or
// additive, and the masks that limit its values and its muscle pose (null: all, or the workspace's).
struct LayerMixerLayer
{
    bool rootMotion = false;
    bool additive = false;
    const kinetra::ValueArrayMask* valueMask = nullptr;
    const kinetra::MusclePoseMask* bodyMask = nullptr;
};

// Applies its inputs as layers in order, each over what the ones before produced, by its weight.
class AnimationLayerMixerPlayable final : public AnimationPlayable
{
public:
    AnimationLayerMixerPlayable();
    ~AnimationLayerMixerPlayable() override;

    void ReleaseScriptHandle() override;
    bool SetInputConnection(Playable* node, int32_t index) override;
    void AllocateBindings(const AnimationEvaluationConstant& constant) override;
    void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationWorkspace& workspace,
                          kinetra::AnimationNodeState& output) override;

    LayerMixerLayer& GetLayer(int32_t index) { return m_Layers[size_t(index)]; }
    // The state layer index evaluates into, kept between frames; null before binding.
    kinetra::AnimationNodeState* GetLayerState(int32_t index) const
    {
        return size_t(index) < m_LayerStates.size() ? m_LayerStates[size_t(index)] : nullptr;
    }
    size_t GetLayerCount() const { return m_Layers.size(); }
    // Each layer evaluates into a state of its own, kept between frames (else one shared scratch).
    bool m_KeepLayerStates = true;

private:
    void FreeLayerStates();
    // The input's layer settings (a plain override layer for an input connected behind our back).
    const LayerMixerLayer& LayerAt(int32_t index) const;
    AnimationEvaluationWorkspace LayerWorkspace(const AnimationEvaluationWorkspace& workspace, const LayerMixerLayer& layer) const;

    dynamic_array<kinetra::AnimationNodeState*> m_LayerStates{kMemDynamicArray};
    dynamic_array<LayerMixerLayer> m_Layers{kMemDynamicArray};
};
