#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"

class AnimationMixerPlayable;
class AnimationPlayable;

// One state machine's state mixers in the controller's tree, one per motion set: input 0 the
// current state's motion, input 1 the next state's during a transition.
struct LayerTableEntry
{
    AnimationMixerPlayable** stateMixers = nullptr;
    uint32_t motionSetCount = 0;
};

// A clip the controller's override asset puts in place of another (by the original's instance ID).
struct AnimationClipOverride
{
    int32_t originalInstanceID = 0;
    const IAnimationClip* replacement = nullptr;
};

// What one state machine's evaluation reads: the runtime's input, the clips of the animation set
// with their overrides, and the allocator the motions it builds come from.
struct StateMachineEvaluationInput
{
    kinetra::StateMachineInput machine;
    const AnimationClipOverride* overrides = nullptr;
    uint32_t overrideCount = 0;
    const kinetra::AnimationSetClip* clips = nullptr;
    uint32_t clipCount = 0;
    kinetra::memory::Allocator* allocator = nullptr;
};

// Advances the current state, tests the transitions in their order, starts one (or a requested
// jump), advances the next state, sets the state mixers' weights and finishes a transition whose
// time reached 1; builds and replaces the motions below the state mixers as it goes.
void EvaluateStateMachine(const kinetra::StateMachineConstant& constant, StateMachineEvaluationInput& input,
                          kinetra::StateMachineOutput& output, kinetra::StateMachineMemory& memory,
                          kinetra::StateMachineWorkspace& workspace);

// The motion of one motion set of a state: a mixer of one clip node per leaf of its blend tree.
AnimationMixerPlayable* BuildStateMotion(const kinetra::StateConstant& state, uint32_t motionSet, const StateMachineEvaluationInput& input);
// Releases every node of a subtree (inputs before their node) and destroys it.
void ReleaseAndDestroySubtree(AnimationPlayable* node, kinetra::memory::Allocator& allocator);
// Disconnects the node at parent's input and releases and destroys its subtree; an empty input
// stays as it is.
void DestroyInputSubtree(AnimationPlayable& parent, int32_t index, kinetra::memory::Allocator& allocator);
