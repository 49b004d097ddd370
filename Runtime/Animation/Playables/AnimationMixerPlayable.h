#pragma once
#include "Runtime/Animation/Playables/AnimationPlayable.h"

// Blends its inputs by their weights: one input of weight exactly 1 passes straight through,
// otherwise a weighted accumulation whose shortfall from 1 comes from the default values.
class AnimationMixerPlayable final : public AnimationPlayable
{
public:
    void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationWorkspace& workspace,
                          kinetra::AnimationNodeState& output) override;
};

// Holds one pose: captured from the graph's evaluation on request, then given out unchanged.
class AnimationPosePlayable final : public AnimationPlayable
{
public:
    ~AnimationPosePlayable() override;

    void ReleaseScriptHandle() override;
    void AllocateBindings(const AnimationEvaluationConstant& constant) override;
    void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationWorkspace& workspace,
                          kinetra::AnimationNodeState& output) override;
    void PrepareEvaluation(const AnimationEvaluationConstant& constant, kinetra::AnimationNodeState& state) override;

    // The next PrepareEvaluation stores the node state it is given.
    void RequestCapture() { m_PoseCaptureRequested = true; }
    const kinetra::AnimationNodeState* GetStoredState() const { return m_Stored; }

private:
    void FreeStored();

    kinetra::AnimationNodeState* m_Stored = nullptr;
};
