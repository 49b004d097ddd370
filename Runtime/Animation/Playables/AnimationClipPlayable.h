/*
 * Declares a graph node that plays a single clip and keeps its own clock. Time comes in through
 * PrepareFrame, SetTime or SetLocalTimes, bindings through AllocateBindings, and ProcessAnimation
 * and CollectAnimationEvents then use both. The clip, its constant and its binding map are
 * borrowed; the clip cache is the one resource the node frees itself.
 */
#pragma once
#include <cstdint>
#include "Runtime/Animation/Playables/AnimationPlayable.h"

namespace kinetra
{
struct ClipCache;
struct ClipConstant;
struct ClipValueBindingMap;
struct StateMachineMemory;
}

// Plays one clip: its time advances once per frame by the director's clock (or is set by the state
// machine), and an evaluation samples the clip into values, root motion and muscle poses.
class AnimationClipPlayable final : public AnimationPlayable
{
public:
    AnimationClipPlayable() = default;
    ~AnimationClipPlayable() override;

    void PrepareFrame(const FrameData& frameData) override;
    void SetTime(double time) override;
    double GetTime() const override { return m_LocalTime; }
    void ReleaseScriptHandle() override;
    void AllocateBindings(const AnimationEvaluationConstant& constant) override;
    void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationWorkspace& workspace,
                          kinetra::AnimationNodeState& output) override;
    void CollectClips(dynamic_array<const IAnimationClip*>& clips) override;
    void CollectAnimationEvents(dynamic_array<AnimationEventInterval>& intervals, float weight) override;
    void ReleaseBindings() override;
    const IAnimationClip* GetClip() const override { return m_Clip; }
    void SetStateMessageFlags(int32_t flags) override { m_StateMessageFlags = flags; }

    // Only stores the pointer. Once bindings are allocated, a new clip takes effect after
    // ReleaseBindings and a fresh allocation.
    void SetClip(const IAnimationClip* clip) { m_Clip = clip; }
    int32_t GetStateMessageFlags() const { return m_StateMessageFlags; }
    const kinetra::ClipConstant* GetClipConstant() const { return m_ClipConstant; }
    float GetLocalTime() const { return m_LocalTime; }
    float GetPreviousLocalTime() const { return m_PreviousLocalTime; }
    // The state machine writes the times and the state's fields directly.
    void SetLocalTimes(float previous, float current)
    {
        m_PreviousLocalTime = previous;
        m_LocalTime = current;
    }

    // Used for the clip time and the event direction; it does not scale the step, which m_TimeRate
    // does.
    float m_StateSpeed = 1.0f;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
    bool m_WriteDefaultValues = true;
    kinetra::StateMachineMemory* m_StateMachineMemory = nullptr;
    AnimatorStateInfo m_StateInfo;
    float m_TimeRate = 1.0f;

private:
    void FreeCache();

    // Null until a matching clip entry is found, and tested as the sign that there is something to
    // play.
    const kinetra::ClipConstant* m_ClipConstant = nullptr;
    const kinetra::ClipValueBindingMap* m_BindingMap = nullptr;
    kinetra::ClipCache* m_ClipCache = nullptr;
    float m_LocalTime = 0.0f;
    float m_PreviousLocalTime = 0.0f;
    int32_t m_StateMessageFlags = 128;
    const IAnimationClip* m_Clip = nullptr;
    // Starts at -1 so that a first frame counted from 0 is not mistaken for one already stepped.
    int32_t m_LastUpdateCounter = -1;
};
