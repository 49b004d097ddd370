/*
 * Runs one evaluation of an animation state machine and keeps the playable tree below its state
 * mixers in step with it. EvaluateStateMachine bundles constants, input, output and memory in an
 * Evaluation that the local helpers share; control then goes from tidying up the last transition,
 * through advancing the current state and starting a jump or a tested transition, to advancing the
 * next state and weighting the two. State times, durations and transition progress persist between
 * evaluations in StateMachineMemory. Order matters: blend-tree weights decide which inputs count
 * as active, and a finished transition is recorded in memory one evaluation before the mixers are
 * rearranged.
 */
#include "Runtime/Animation/Playables/StateMachineEvaluation.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"

using namespace kinetra;

namespace
{
constexpr uint32_t kNone = StateMachineMemory::kNone;
// The two values are used in arithmetic: Motion reads mixer input 1 - which, so 1 selects input 0
// and 0 selects input 1.
constexpr int32_t kCurrent = 1;
constexpr int32_t kNext = 0;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One evaluation's records together.
struct Evaluation
{
    // Most members are references to the caller's objects, so an Evaluation must not outlive the
    // call that built it.
    const StateMachineConstant& constant;
    StateMachineEvaluationInput& input;
    StateMachineOutput& output;
    StateMachineMemory& memory;
    StateMachineWorkspace& workspace;
    const ValueTable& table;
    const ValueArray& values;

    const StateConstant& State(uint32_t index) const { return *constant.m_StateConstantArray[index]; }
    AnimationMixerPlayable* StateMixer(uint32_t motionSet) const { return output.m_LayerTableEntry->stateMixers[motionSet]; }
    uint32_t MotionSets() const { return output.m_LayerTableEntry->motionSetCount; }
    // The motion of the current (which 1) or next (which 0) state in motion set i, or null.
    AnimationPlayable* Motion(uint32_t motionSet, int32_t which) const
    {
        AnimationMixerPlayable* mixer = StateMixer(motionSet);
        return mixer != nullptr ? mixer->InputNode(1 - which) : nullptr;
    }
    // A machine without a host does not count as gone; only a host that exists and reports itself
    // invalid does.
    bool HostGone() const { return input.machine.m_BehaviourHost != nullptr && !input.machine.m_BehaviourHost->IsValid(); }
};

// A parameter's float (or bool as 0/1) by ID; false when the table lacks it.
bool FindFloat(const Evaluation& e, uint32_t id, float& value)
{
    // On false, value is left unwritten, so callers can keep their default. A parameter of a type
    // other than float, bool or trigger gives false too.
    const int32_t entry = ValueTable::FindValue(&e.table, id);
    if (entry < 0)
        return false;
    const ValueTableEntry& found = e.table.entries[entry];
    if (found.type == kFloatType)
        value = e.values.m_FloatValues[found.index];
    else if (found.type == kBoolType || found.type == kTriggerType)
        value = e.values.m_BoolValues[found.index] != 0 ? 1.0f : 0.0f;
    else
        return false;
    return true;
}

// A non-null GetClip is the test that makes the downcast valid. A null node, or one without a
// clip, gives null, and callers skip it.
AnimationClipPlayable* ClipNodeOf(AnimationPlayable* node)
{
    return node != nullptr && node->GetClip() != nullptr ? static_cast<AnimationClipPlayable*>(node) : nullptr;
}

// Applies to the clips of one state in every motion set. A clip whose weight is not above zero
// gets no flags at all, whatever was asked for, so its weight must be up to date before the call.
void SetStateMessageFlags(const Evaluation& e, int32_t flags, int32_t which)
{
    for (uint32_t i = 0; i < e.MotionSets(); ++i)
    {
        AnimationPlayable* motion = e.Motion(i, which);
        if (motion == nullptr)
            continue;
        for (size_t k = 0; k < motion->GetInputs().size(); ++k)
            if (AnimationClipPlayable* clip = ClipNodeOf(motion->InputNode(int32_t(k))))
                clip->SetStateMessageFlags(motion->GetInputWeight(int32_t(k)) > 0.0f ? flags : int32_t(kStateMessageNone));
    }
}

// Tells whether a state has anything to show in a motion set; callers just compare the result with
// 0.
uint32_t CountActiveInputs(const Evaluation& e, uint32_t motionSet, int32_t which)
{
    // In an interrupted transition the current side counts as active without its inputs being
    // looked at.
    if (which == kCurrent && e.memory.m_InInterruptedTransition)
        return 1;
    AnimationPlayable* motion = e.Motion(motionSet, which);
    if (motion == nullptr)
        return 0;
    uint32_t count = 0;
    for (size_t k = 0; k < motion->GetInputs().size(); ++k)
        if (motion->GetInputWeight(int32_t(k)) != 0.0f)
            ++count;
    return count;
}

// Rebuilds one state's motions from the state index in memory, so that index must be set first.
// The old subtree is destroyed before the new one takes its port.
void ConnectStateMotions(const Evaluation& e, int32_t which)
{
    const StateConstant& state = e.State(which == kCurrent ? e.memory.m_CurrentStateIndex : e.memory.m_NextStateIndex);
    for (uint32_t i = 0; i < e.MotionSets(); ++i)
    {
        AnimationMixerPlayable* mixer = e.StateMixer(i);
        if (mixer == nullptr)
            continue;
        const int32_t port = which == kCurrent ? 0 : 1;
        DestroyInputSubtree(*mixer, port, *e.input.allocator);
        AnimationPlayable::Connect(BuildStateMotion(state, i, e.input), mixer, 0, port);
    }
}

// Completes in the tree what memory already recorded: the destination's motion moves from input 1
// to input 0. It must run before anything treats input 0 as the current state, because the current
// index already names the destination.
void FinishTransition(const Evaluation& e)
{
    for (uint32_t i = 0; i < e.MotionSets(); ++i)
    {
        AnimationMixerPlayable* mixer = e.StateMixer(i);
        if (mixer == nullptr || mixer->GetInputs().size() <= 1)
            continue;
        DestroyInputSubtree(*mixer, 0, *e.input.allocator);
        if (AnimationPlayable* next = mixer->InputNode(1))
        {
            // The node is taken off port 1 first, so that it never hangs on two ports and port 1
            // is left empty, which later makes the next state's motion get built.
            mixer->DisconnectAnimationInput(1);
            AnimationPlayable::Connect(next, mixer, 0, 0);
        }
    }
    e.memory.m_FinishPending = false;
}

// A frozen copy of the blend so far takes the place of input 0: the source of the new transition.
void FreezeCurrentPose(const Evaluation& e)
{
    for (uint32_t i = 0; i < e.MotionSets(); ++i)
    {
        AnimationMixerPlayable* mixer = e.StateMixer(i);
        if (mixer == nullptr)
            continue;
        // Only input 0 is replaced here. Input 1 still holds the old destination until
        // ConnectStateMotions swaps in the new one.
        DestroyInputSubtree(*mixer, 0, *e.input.allocator);
        AnimationPosePlayable* pose = AnimationPlayable::Create<AnimationPosePlayable>(*e.input.allocator);
        AnimationPlayable::Connect(pose, mixer, 0, 0);
        pose->RequestCapture();
    }
}

// Blend-tree weights of the state's motions; the weighted duration of one length of the state.
float MotionSetWeights(const Evaluation& e, const StateConstant& state, int32_t which)
{
    bool mirror = state.m_Mirror;
    float cycleOffset = state.m_CycleOffset;
    float parameter = 0.0f;
    // An ID of 0 means that no parameter drives the value. When the parameter cannot be found, the
    // state's constant stays in force.
    if (state.m_MirrorParamID != 0 && FindFloat(e, state.m_MirrorParamID, parameter))
        mirror = parameter != 0.0f;
    if (state.m_CycleOffsetParamID != 0 && FindFloat(e, state.m_CycleOffsetParamID, parameter))
        cycleOffset = parameter;
    const float* setWeights = e.input.machine.m_MotionSetWeights;
    float sum = 0.0f;
    for (uint32_t i = 0; i < e.MotionSets(); ++i)
    {
        const BlendTreeData* tree = GetStateBlendTree(state, i);
        AnimationPlayable* motion = e.Motion(i, which);
        if (tree == nullptr || motion == nullptr)
            continue;
        // Weights are cleared first because the leaf list below may name just some of the inputs;
        // the others must not keep the weights of an earlier evaluation.
        for (size_t k = 0; k < motion->GetInputs().size(); ++k)
            motion->SetInputWeight(int32_t(k), 0.0f);
        BlendTreeInput& treeInput = *e.workspace.m_BlendTreeInputs[i];
        treeInput.valueTable = &e.table;
        treeInput.values = &e.values;
        BlendTreeOutput& treeOutput = *e.workspace.m_BlendTreeOutputs[i];
        EvaluateBlendTree(*tree, treeInput, treeOutput, *e.workspace.m_BlendTreeWorkspaces[i], e.input.clips);
        // The list ends at leafCount or at the first leaf without a clip, whichever comes first.
        for (uint32_t j = 0; j < treeOutput.leafCount && treeOutput.leaves[j].clipIndex != BlendNode::kNoClip; ++j)
        {
            const BlendLeafInfo& leaf = treeOutput.leaves[j];
            motion->SetInputWeight(leaf.leafOrdinal, leaf.weight);
            AnimationClipPlayable* clip = ClipNodeOf(motion->InputNode(leaf.leafOrdinal));
            if (clip == nullptr)
                continue;
            // Two mirrors cancel out: a mirrored leaf in a mirrored state plays unmirrored.
            const bool mirrored = mirror != leaf.mirror;
            // The sign of the state's speed survives here, whereas UpdateStateTime uses its
            // magnitude to advance the state's time.
            clip->m_StateSpeed = state.m_Speed * leaf.inverseDurationFactor;
            clip->m_Mirror = mirrored;
            // Mirroring shifts the clip by half a cycle. Only the state's offset is clamped, so
            // the sum can pass 1: mirrored with an offset of 1.4 gives 0.5 + 1.0 plus the leaf's
            // own offset, which is stored as the raw bits of a float.
            clip->m_CycleOffset = (mirrored ? 0.5f : 0.0f) + std::clamp(cycleOffset, 0.0f, 1.0f) + std::bit_cast<float>(leaf.cycleOffset);
            clip->m_StateInfo.m_Name = state.m_NameID;
            clip->m_StateInfo.m_Path = state.m_PathID;
            clip->m_StateInfo.m_FullPath = state.m_FullPathID;
            clip->m_StateInfo.m_Tag = state.m_TagID;
            clip->m_StateInfo.m_Loop = state.m_Loop ? 1 : 0;
        }
        // Higher motion sets take their share of this one's time first.
        float share = 1.0f;
        // Each higher set that has a tree in this state leaves 1 - weight of what remains. With
        // weights 1 and 0.5 and durations 2 and 4, set 0 adds 0.5 * 2 * 1 and set 1 adds 1 * 4 *
        // 0.5, a total of 3.
        for (uint32_t o = e.MotionSets(); o-- > i + 1;)
            if (GetStateBlendTree(state, o) != nullptr)
                share -= share * setWeights[o];
        sum += share * (treeOutput.duration * setWeights[i]);
    }
    return sum;
}

// Moves one state forward in normalized time, where 1 is one full length, and hands the interval
// from previous to new time to its clips. The references below pick the current or the next
// state's fields, so the same code serves both.
void UpdateStateTime(const Evaluation& e, int32_t which, bool startFromRequest)
{
    StateMachineMemory& m = e.memory;
    const StateConstant& state = e.State(which == kCurrent ? m.m_CurrentStateIndex : m.m_NextStateIndex);
    float& stored = which == kCurrent ? m.m_CurrentStatePreviousTime : m.m_NextStatePreviousTime;
    float& storedDuration = which == kCurrent ? m.m_CurrentStateDuration : m.m_NextStateDuration;
    float& storedModifier = which == kCurrent ? m.m_CurrentStateSpeedModifier : m.m_NextStateSpeedModifier;
    uint32_t& flags = which == kCurrent ? e.output.m_CurrentStateMessageFlags : e.output.m_NextStateMessageFlags;
    StateRequest* request = e.input.machine.m_StateRequest;

    float weighted = MotionSetWeights(e, state, which);
    // No motion contributed a duration; 1 keeps the divisions below defined and lets an empty
    // state still advance in time.
    if (weighted == 0.0f)
        weighted = 1.0f;
    float modifier = 1.0f;
    if (state.m_SpeedParamID != 0 && !FindFloat(e, state.m_SpeedParamID, modifier))
        modifier = 1.0f;
    // With a weighted length of 2, a speed of 1 and a modifier of 2, h is 2, the duration 1, and a
    // delta of 0.25 gives a step of 0.25. When h is 0 the state stands still: the step is 0 and
    // the duration infinite, so a time offset divided by it adds nothing.
    const float h = modifier * std::fabs(state.m_Speed) * e.input.machine.m_Speed;
    const float duration = h == 0.0f ? kInfinity : weighted / std::fabs(h);
    const float step = h * e.input.machine.m_DeltaTime / weighted;
    float time;
    // A request with state ID 0 carries just a start position, not a jump target. With an offset
    // of 0.25, a time offset of 1 and a duration of 2, the state starts at 0.75. Clearing the flag
    // and the time offset keeps the start from being applied again in the next evaluation.
    if (m.m_ActiveGotoState && request != nullptr && request->m_StateID == 0)
    {
        // A transition has just started: the destination begins at its offset.
        time = request->m_Offset + request->m_TimeOffset / duration;
        // Setting the previous time one step back gives the clips an interval of normal length
        // although the state was not playing before.
        stored = time - step;
        m.m_ActiveGotoState = false;
        request->m_TimeOffset = 0.0f;
    }
    else if (startFromRequest && request != nullptr)
    {
        // The jump has already put its start position in m_NextStatePreviousTime; the time offset
        // could not be added until the duration was known.
        time = m.m_NextStatePreviousTime + request->m_TimeOffset / duration;
        stored = time - step;
        request->m_TimeOffset = 0.0f;
    }
    else
        time = stored + step;
    storedDuration = duration;
    storedModifier = modifier;

    const bool first = e.input.machine.m_FirstEval == 1;
    for (uint32_t i = 0; i < e.MotionSets(); ++i)
    {
        AnimationPlayable* motion = e.Motion(i, which);
        if (motion == nullptr)
            continue;
        if (GetStateBlendTree(state, i) != nullptr && !motion->GetInputs().empty())
        {
            for (size_t k = 0; k < motion->GetInputs().size(); ++k)
            {
                AnimationClipPlayable* clip = ClipNodeOf(motion->InputNode(int32_t(k)));
                if (clip == nullptr)
                    continue;
                // Flags set earlier in this evaluation, such as those for entering, are kept; only
                // a weighted clip that has none gets the default.
                if (clip->GetStateMessageFlags() == int32_t(kStateMessageNone) && motion->GetInputWeight(int32_t(k)) > 0.0f)
                    clip->SetStateMessageFlags(first ? kStateMessagesEntering : kStateMessagesUpdating);
                const float length = clip->GetClip()->GetLength();
                // Normalized time is scaled by each clip's own length, which keeps clips of
                // different lengths in phase: at 0.5, a clip of length 1 is at 0.5 and one of
                // length 2 at 1.0.
                clip->SetLocalTimes(stored * length, time * length);
                clip->m_StateMachineMemory = &m;
                clip->m_WriteDefaultValues = state.m_WriteDefaultValues;
                clip->m_StateInfo.m_NormalizedTime = time;
                clip->m_StateInfo.m_Length = duration;
                clip->m_StateInfo.m_Speed = state.m_Speed;
                clip->m_StateInfo.m_SpeedMultiplier = modifier;
            }
        }
        else if (motion->GetInputs().empty() && !state.m_WriteDefaultValues)
        {
            // The state holds the last pose instead of the defaults.
            AnimationPosePlayable* pose = AnimationPlayable::Create<AnimationPosePlayable>(*e.input.allocator);
            AnimationPlayable::Connect(pose, static_cast<AnimationPlayable*>(motion), 0, -1);
            pose->RequestCapture();
        }
    }
    if (flags == kStateMessageNone)
        flags = first ? kStateMessagesEntering : kStateMessagesUpdating;
    // Must stay after the loop, which still needs the old value as the start of the clips'
    // interval.
    stored = time;
}

// Which transition set the j-th test of a running transition looks at: 0 any-state, 1 the
// current (source) state's, 2 the next (destination) state's.
int32_t SetOfTest(const TransitionConstant* running, uint32_t j)
{
    if (j == 0)
        return 0;
    // With no transition running, the any-state transitions come first and then those of the
    // current state.
    if (running == nullptr)
        return 1;
    switch (running->m_InterruptionSource)
    {
        case kInterruptionSource: return 1;
        case kInterruptionDestination: return 2;
        case kInterruptionSourceThenDestination: return j == 1 ? 1 : 2;
        case kInterruptionDestinationThenSource: return j == 1 ? 2 : 1;
        default: return 1;
    }
}

// Uses the set numbers that SetOfTest returns. Set 2 reads the next state's index, so it makes
// sense only during a transition.
const OffsetPtr<OffsetPtr<TransitionConstant>>& TransitionsOfSet(const Evaluation& e, int32_t set)
{
    if (set == 0)
        return e.constant.m_AnyStateTransitionConstantArray;
    return e.State(set == 1 ? e.memory.m_CurrentStateIndex : e.memory.m_NextStateIndex).m_TransitionConstantArray;
}
} // namespace

void ReleaseAndDestroySubtree(AnimationPlayable* node, memory::Allocator& allocator)
{
    if (node == nullptr)
        return;
    // Script handles are released while all nodes still exist, in a pass of their own;
    // DestroyGraph then takes the whole subtree. The lambda receives itself as a parameter in
    // order to recurse.
    auto release = [](AnimationPlayable* n, auto& self) -> void {
        for (size_t k = 0; k < n->GetInputs().size(); ++k)
            if (AnimationPlayable* input = n->InputNode(int32_t(k)))
                self(input, self);
        n->ReleaseScriptHandle();
    };
    release(node, release);
    node->DestroyGraph(allocator);
}

void DestroyInputSubtree(AnimationPlayable& parent, int32_t index, memory::Allocator& allocator)
{
    if (AnimationPlayable* node = parent.InputNode(index))
    {
        // Disconnecting first keeps the parent from pointing at a destroyed node.
        parent.DisconnectAnimationInput(index);
        ReleaseAndDestroySubtree(node, allocator);
    }
}

// MotionSetWeights addresses the inputs by leafOrdinal, so the order in which the nodes are walked
// here is part of the contract between the two.
AnimationMixerPlayable* BuildStateMotion(const StateConstant& state, uint32_t motionSet, const StateMachineEvaluationInput& input)
{
    memory::Allocator& allocator = *input.allocator;
    AnimationMixerPlayable* motion = AnimationPlayable::Create<AnimationMixerPlayable>(allocator);
    const BlendTreeData* tree = GetStateBlendTree(state, motionSet);
    // A state without a tree gets an empty mixer rather than null. UpdateStateTime can then give
    // it a held pose, and CountActiveInputs reports 0 for it while it stays empty.
    if (tree == nullptr)
        return motion;
    for (uint32_t n = 0; n < tree->nodeCount; ++n)
    {
        const BlendNode& node = *tree->nodes[n];
        if (node.clipIndex == BlendNode::kNoClip || node.clipIndex >= input.clipCount)
            continue;
        const IAnimationClip* clip = input.clips[node.clipIndex].m_Clip;
        if (clip == nullptr)
            continue;
        // An override entry without a replacement leaves the clip as it is.
        for (uint32_t o = 0; o < input.overrideCount; ++o)
            if (input.overrides[o].originalInstanceID == clip->GetClipInstanceID() && input.overrides[o].replacement != nullptr)
                clip = input.overrides[o].replacement;
        AnimationClipPlayable* player = AnimationPlayable::Create<AnimationClipPlayable>(allocator);
        player->SetClip(clip);
        player->SetPlayState(0); // the state machine sets its times
        AnimationPlayable::Connect(player, motion, 0, -1);
    }
    return motion;
}

void EvaluateStateMachine(const StateMachineConstant& constant, StateMachineEvaluationInput& input, StateMachineOutput& output,
                          StateMachineMemory& memory, StateMachineWorkspace& workspace)
{
    output.m_Interrupted = false;
    float* autoWeights = memory.m_MotionSetAutoWeightArray.Get();
    // A machine without states contributes nothing, and no state index may be followed, so this
    // comes before any helper runs.
    if (constant.m_StateConstantCount == 0)
    {
        std::fill_n(autoWeights, memory.m_MotionSetCount, 0.0f);
        return;
    }
    Evaluation e{constant, input, output, memory, workspace, *workspace.m_ValuesTable, *input.machine.m_Values};

    // All flags start from none, so that a later comparison with none means that this evaluation
    // has not chosen any yet.
    output.m_CurrentStateMessageFlags = output.m_NextStateMessageFlags = kStateMessageNone;
    SetStateMessageFlags(e, kStateMessageNone, kCurrent);
    SetStateMessageFlags(e, kStateMessageNone, kNext);
    if (memory.m_FinishPending)
        FinishTransition(e);
    // The first motion set stands for all: if its mixer has no current motion, the motions of
    // every set are built.
    AnimationMixerPlayable* first = e.MotionSets() > 0 ? e.StateMixer(0) : nullptr;
    if (first != nullptr && (first->GetInputs().empty() || first->InputNode(0) == nullptr))
        ConnectStateMotions(e, kCurrent);
    // Full weight for the current state is the default; the transition code at the end overrides
    // it.
    for (uint32_t i = 0; i < e.MotionSets(); ++i)
        if (AnimationMixerPlayable* mixer = e.StateMixer(i); mixer != nullptr && !mixer->GetInputs().empty())
            mixer->SetInputWeight(0, 1.0f);

    // Saved before UpdateStateTime overwrites it, because transitions are tested against the
    // interval from this time to the new one. In an interrupted transition the current state does
    // not advance, and both ends are equal.
    const float previousCurrentTime = memory.m_CurrentStatePreviousTime;
    if (!memory.m_InInterruptedTransition)
        UpdateStateTime(e, kCurrent, false);
    output.m_FootIK = e.State(memory.m_CurrentStateIndex).m_IKOnFeet;
    if (input.machine.m_FirstEval == 0)
        return; // nothing is tested before the controller has advanced once

    const bool wasInTransition = memory.m_InTransition;
    // A set in which the current state shows nothing starts at 0, as do the sets beyond those of
    // this layer entry.
    for (uint32_t i = 0; i < memory.m_MotionSetCount; ++i)
        autoWeights[i] = i < e.MotionSets() && CountActiveInputs(e, i, kCurrent) != 0 ? 1.0f : 0.0f;

    bool started = false;
    StateRequest* request = input.machine.m_StateRequest;
    if (memory.m_ActiveGotoState && request != nullptr)
    {
        // If the requested state is not found, the request stays active and the evaluation goes on
        // as if there were none.
        const int32_t target = FindStateByID(constant, request->m_StateID);
        if (target >= 0)
        {
            memory.m_ActiveGotoState = false;
            // A jump belongs to no state's transition list, so both the source and the transition
            // index are cleared.
            memory.m_TransitionSourceStateIndex = kNone;
            memory.m_NextStateIndex = uint32_t(target);
            memory.m_InTransition = true;
            memory.m_InDynamicTransition = true;
            memory.m_TransitionIndex = kNone;
            memory.m_TransitionDuration = request->m_Duration;
            memory.m_TransitionOffset = request->m_Offset;
            memory.m_TransitionTime = request->m_Time;
            memory.m_FixedTransition = request->m_Fixed;
            memory.m_NextStatePreviousTime = request->m_Offset + request->m_Time;
            // A jump made during a transition counts as an interruption of it.
            memory.m_InInterruptedTransition = wasInTransition;
            output.m_Interrupted = wasInTransition;
            output.m_NextStateMessageFlags = kStateMessagesEntering;
            started = true;
        }
    }

    const TransitionConstant* running = CurrentTransitionConstant(constant, memory);
    static constexpr uint32_t kSetCounts[5] = {0, 2, 2, 3, 3};
    // The first entry is 0: a running transition with that interruption source cannot be
    // interrupted by any set, not even by any-state transitions. Values above 4 are treated the
    // same way.
    const uint32_t setCount = running == nullptr ? 2 : running->m_InterruptionSource <= 4 ? kSetCounts[running->m_InterruptionSource] : 0;
    // Numbers the list that the running transition came from in the same way as SetOfTest: 0
    // any-state, 1 current state, 2 next state.
    const int32_t runningKind = memory.m_TransitionSourceStateIndex == kNone                 ? 0
                                : memory.m_TransitionSourceStateIndex == memory.m_CurrentStateIndex ? 1
                                                                                               : 2;
    const int32_t position = running != nullptr ? InterruptionOrder(running->m_InterruptionSource, runningKind) : 0;
    const float scaledDelta = input.machine.m_DeltaTime * input.machine.m_Speed;
    TransitionResult result;
    bool tested = false;
    // Nothing is tested while a jump is running or after one has started in this evaluation, so a
    // transition cannot interrupt a jump.
    if (setCount != 0 && !memory.m_InDynamicTransition && !started)
    {
        for (uint32_t j = 0; j < setCount && !started; ++j)
        {
            const int32_t set = SetOfTest(running, j);
            uint32_t count = TransitionCount(set, constant, memory);
            // Ordered interruption lets only transitions of higher priority cut in. If transition
            // 3 of the current state is running at position 1, all any-state transitions are
            // tested, then the current state's 0 to 2, and the sets after that not at all.
            if (wasInTransition && running != nullptr && running->m_OrderedInterruption)
            {
                // Compared unsigned: a position of -1 never limits the set.
                if (uint32_t(position) < j)
                    count = 0;
                else if (uint32_t(position) == j && runningKind != 2)
                    count = memory.m_TransitionIndex;
            }
            float now, previous;
            int32_t source;
            if (set == 2)
            {
                // The next state has not been advanced yet, so its time is the one the last
                // evaluation left. The start of its interval is not stored and is worked out from
                // the delta.
                now = memory.m_NextStatePreviousTime;
                previous = now - scaledDelta / memory.m_NextStateDuration;
                source = int32_t(memory.m_NextStateIndex);
            }
            else
            {
                now = memory.m_CurrentStatePreviousTime;
                previous = previousCurrentTime;
                source = set == 1 ? int32_t(memory.m_CurrentStateIndex) : -1;
            }
            started = TryTransitions(TransitionsOfSet(e, set), count, now, previous, result, constant, input.machine, output, memory,
                                     workspace, source);
            tested = tested || count > 0;
            // The host can lose its controller during the tests. In that case the evaluation stops
            // at once and leaves the mixers alone.
            if (e.HostGone())
                return;
            output.m_Interrupted = wasInTransition && started;
            if (output.m_Interrupted)
                FreezeCurrentPose(e);
        }
    }
    if (!memory.m_InTransition)
        return;

    AnimationMixerPlayable* mixer0 = e.MotionSets() > 0 ? e.StateMixer(0) : nullptr;
    // Motions are also built when a transition is already running but the first mixer has nothing
    // on input 1.
    if (started || (mixer0 != nullptr && (mixer0->GetInputs().size() < 2 || mixer0->InputNode(1) == nullptr)))
    {
        ConnectStateMotions(e, kNext);
        SetStateMessageFlags(e, kStateMessagesEntering, kNext);
    }

    const bool fixed = memory.m_FixedTransition || (running != nullptr && running->m_HasFixedDuration);
    const float currentDuration = memory.m_CurrentStateDuration;
    // Fixed durations are measured in time, others in lengths of the source state. A delta of 0.1
    // in a state lasting 2 is a step of 0.05, which moves a non-fixed transition of 0.25 on by
    // 0.2. A transition that has just passed its test takes no step; its progress comes from the
    // overshoot instead.
    const float step = tested && result.passes ? 0.0f : scaledDelta / (fixed ? 1.0f : (currentDuration == 0.0f ? 1.0f : currentDuration));
    // The overshoot is converted to time for a fixed transition: 0.1 of a state lasting 2 is 0.2,
    // or 0.4 of a transition of 0.5. An infinite duration is replaced by 1, since 0 times infinity
    // would turn the progress into NaN.
    const float scale = fixed ? (std::isinf(currentDuration) ? 1.0f : currentDuration) : 1.0f;
    // A transition of zero duration gets a progress of 1 and so finishes in this evaluation.
    const float progress = memory.m_TransitionDuration != 0.0f ? (step + result.exitOvershoot * scale) / memory.m_TransitionDuration : 1.0f;
    memory.m_TransitionTime += progress;
    const float w = std::clamp(memory.m_TransitionTime, 0.0f, 1.0f);

    // Must come before the weighting below, which counts the next state's active inputs and needs
    // its blend-tree weights.
    UpdateStateTime(e, kNext, started && memory.m_InDynamicTransition);
    output.m_FootIK = output.m_FootIK || e.State(memory.m_NextStateIndex).m_IKOnFeet;

    for (uint32_t i = 0; i < e.MotionSets(); ++i)
    {
        AnimationMixerPlayable* mixer = e.StateMixer(i);
        const bool currentActive = CountActiveInputs(e, i, kCurrent) != 0;
        const bool nextActive = CountActiveInputs(e, i, kNext) != 0;
        float nextWeight = w;
        // When just one side has motion in this set, the set itself fades and the mixer shows that
        // side in full. At w = 0.3, a set with only the next state gets weight 0.3, and one with
        // only the current state 0.7. With both active, the mixer blends them 0.7 to 0.3.
        if (!currentActive && nextActive)
        {
            autoWeights[i] = w;
            nextWeight = 1.0f;
        }
        else if (!nextActive && currentActive)
        {
            autoWeights[i] = 1.0f - w;
            nextWeight = 0.0f;
        }
        if (mixer != nullptr && mixer->GetInputs().size() >= 2)
        {
            mixer->SetInputWeight(0, 1.0f - nextWeight);
            mixer->SetInputWeight(1, nextWeight);
        }
    }

    if (memory.m_TransitionTime >= 1.0f)
    {
        // The state being left is saved before the next state's values overwrite the current ones
        // further down.
        memory.m_ExitStateIndex = memory.m_CurrentStateIndex;
        memory.m_ExitStateDuration = memory.m_CurrentStateDuration;
        output.m_CurrentStateMessageFlags = kStateMessagesExiting;
        // The mixers have not been rearranged yet, so kCurrent still reaches the motions of the
        // state being left.
        SetStateMessageFlags(e, kStateMessagesExiting, kCurrent);
        memory.m_InTransition = memory.m_InInterruptedTransition = memory.m_InDynamicTransition = false;
        memory.m_TransitionTime = 0.0f;
        memory.m_TransitionOffset = 0.0f;
        memory.m_TransitionIndex = kNone;
        memory.m_TransitionSourceStateIndex = kNone;
        memory.m_CurrentStateIndex = memory.m_NextStateIndex;
        memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
        memory.m_CurrentStateDuration = memory.m_NextStateDuration;
        memory.m_CurrentStateSpeedModifier = memory.m_NextStateSpeedModifier;
        // The tree keeps both motions until the next evaluation starts, so the clips of the state
        // being left still carry their exit flags after this call.
        memory.m_FinishPending = true;
    }
}
