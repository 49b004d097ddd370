/*
 * Chooses and starts the transitions of a state machine, and creates and frees the records its
 * evaluation uses. TryTransitions drives the choice: EvaluateTransition tests exit time, then
 * conditions, and the first candidate to pass has its triggers flagged, its destination resolved
 * through selectors and its settings stored in StateMachineMemory. The constants are only read,
 * and triggers are only marked in the workspace, not reset. Sending a message can invalidate the
 * host, so validity is checked again after each send and a false result may mean a lost host.
 */
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
namespace
{
constexpr uint32_t kNone = StateMachineMemory::kNone;

// Keeps the sign of the time: 2.25 gives 0.25 and -0.25 stays -0.25, where floor would lead to
// 0.75.
float FractionTowardZero(float x) { return x - std::trunc(x); }

const StateConstant& StateAt(const StateMachineConstant& constant, uint32_t index) { return *constant.m_StateConstantArray[index]; }

// The interval test of an exit time e ≤ 1 over the fractional parts of previous → now.
bool CrossesExitTime(float e, float previous, float now, float& overshoot)
{
    // An exit time above 1 is compared with the unwrapped time, so it is not repeated in every
    // cycle: 2.5 passes on the step from 2.4 to 2.6, with an overshoot of 0.1.
    if (e > 1.0f)
    {
        if (previous < e && e <= now)
        {
            overshoot = now - e;
            return true;
        }
        return false;
    }
    const float a = FractionTowardZero(previous);
    const float b = FractionTowardZero(now);
    // For a step from 0.9 to 1.2, a is 0.9 and b is 0.2. An exit time of 0.1 passes the first
    // test, as -0.1 < 0.1 <= 0.2, with an overshoot of 0.1.
    if (a > b)
    {
        // The time wrapped: the end of the previous cycle or the start of this one.
        if (a - 1.0f < e && e <= b)
        {
            overshoot = b - e;
            return true;
        }
        // In that same step an exit time of 0.95 lies in the old cycle: 0.9 < 0.95 <= 1.2, and the
        // overshoot is 0.25. An exit time of exactly 1 also passes here, since b stays below 1.
        if (a < e && e <= b + 1.0f)
        {
            overshoot = b + 1.0f - e;
            return true;
        }
        return false;
    }
    // The start is excluded and the end included, so an exit time hit exactly at the end of one
    // step does not pass again at the start of the next.
    if (a < e && e <= b)
    {
        overshoot = b - e;
        return true;
    }
    return false;
}
} // namespace

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    StateMachineMemory* memory = allocator.New<StateMachineMemory>(8);
    if (memory == nullptr)
        return nullptr;
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray.Set(allocator.AllocateArray(constant.m_MotionSetCount, 4, 0.0f));
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    // The count is already stored, so a machine without motion sets can be told apart from a
    // failed allocation.
    if (memory::Missing(memory->m_MotionSetAutoWeightArray.Get(), memory->m_MotionSetCount))
    {
        DestroyStateMachineMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The array pointer lives inside the record, so the array is freed before it.
    allocator.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
    allocator.Delete(memory);
}

uint32_t LargestBlendTreeNodeCount(const StateMachineConstant& constant)
{
    // Stays 0 when no state has a blend tree.
    uint32_t largest = 0;
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant& state = StateAt(constant, s);
        for (uint32_t t = 0; t < state.m_BlendTreeConstantCount; ++t)
            largest = std::max(largest, state.m_BlendTreeConstantArray[t]->nodeCount);
    }
    return largest;
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCount,
                                                   memory::Allocator& allocator)
{
    StateMachineWorkspace* workspace = allocator.New<StateMachineWorkspace>(8);
    if (workspace == nullptr)
        return nullptr;
    const uint32_t sets = constant.m_MotionSetCount;
    // The records belong to motion sets, not states, so each must be able to hold the largest tree
    // of any state.
    const uint32_t nodes = LargestBlendTreeNodeCount(constant);
    // The slots start as null, so a build that stops halfway leaves null rather than stray
    // pointers for the destroy function to pass on.
    workspace->m_BlendTreeInputs = allocator.AllocateArray<BlendTreeInput*>(sets, 8, nullptr);
    workspace->m_BlendTreeOutputs = allocator.AllocateArray<BlendTreeOutput*>(sets, 8, nullptr);
    workspace->m_BlendTreeWorkspaces = allocator.AllocateArray<BlendTreeWorkspace*>(sets, 8, nullptr);
    using memory::Missing;
    bool missing = Missing(workspace->m_BlendTreeInputs, sets) || Missing(workspace->m_BlendTreeOutputs, sets) ||
                   Missing(workspace->m_BlendTreeWorkspaces, sets);
    // The records are counted only once their arrays are there, so a refusal frees what was made.
    if (!missing)
        workspace->m_MotionSetCount = sets;
    for (uint32_t i = 0; i < sets && !missing; ++i)
    {
        workspace->m_BlendTreeInputs[i] = CreateBlendTreeInput(allocator);
        workspace->m_BlendTreeOutputs[i] = CreateBlendTreeOutput(leafCount, allocator);
        workspace->m_BlendTreeWorkspaces[i] = CreateBlendTreeWorkspace(nodes, allocator);
        // One failure ends the loop; the sets after it keep their null slots.
        missing = workspace->m_BlendTreeInputs[i] == nullptr || workspace->m_BlendTreeOutputs[i] == nullptr ||
                  workspace->m_BlendTreeWorkspaces[i] == nullptr;
    }
    if (missing)
    {
        DestroyStateMachineWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // The count is still 0 when one of the three arrays could not be made, so no slot is read in
    // that case.
    for (uint32_t i = 0; i < workspace->m_MotionSetCount; ++i)
    {
        DestroyBlendTreeInput(workspace->m_BlendTreeInputs[i], allocator);
        DestroyBlendTreeOutput(workspace->m_BlendTreeOutputs[i], allocator);
        DestroyBlendTreeWorkspace(workspace->m_BlendTreeWorkspaces[i], allocator);
    }
    allocator.Deallocate(workspace->m_BlendTreeInputs);
    allocator.Deallocate(workspace->m_BlendTreeOutputs);
    allocator.Deallocate(workspace->m_BlendTreeWorkspaces);
    allocator.Delete(workspace);
}

StateMachineOutput* CreateStateMachineOutput(memory::Allocator& allocator) { return allocator.New<StateMachineOutput>(8); }
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator) { allocator.Delete(output); }

bool EvaluateCondition(const ConditionConstant& condition, const ValueTable& table, const ValueArray& values)
{
    // A condition on an unknown parameter fails in every mode, including "if not" and "not equal".
    const int32_t found = ValueTable::FindValue(&table, condition.m_EventID);
    if (found < 0)
        return false;
    const ValueTableEntry& entry = table.entries[found];
    // Triggers share the bool array, and entry.index counts within the array of the entry's own
    // type, not within the whole table.
    const bool isBool = entry.type == kBoolType || entry.type == kTriggerType;
    // Floats and ints compare as floats; equality only makes sense for ints.
    float number = 0.0f;
    if (entry.type == kFloatType)
        number = values.m_FloatValues[entry.index];
    else if (entry.type == kIntType)
        number = float(values.m_IntValues[entry.index]);
    const bool isNumber = entry.type == kFloatType || entry.type == kIntType;
    // A mode that does not fit the parameter's type gives false, so "if not" on a float fails
    // whatever the float holds.
    switch (condition.m_ConditionMode)
    {
        case kConditionIf: return isBool && values.m_BoolValues[entry.index] != 0;
        case kConditionIfNot: return isBool && values.m_BoolValues[entry.index] == 0;
        case kConditionGreater: return isNumber && number > condition.m_EventThreshold;
        case kConditionLess: return isNumber && number < condition.m_EventThreshold;
        case kConditionEquals: return entry.type == kIntType && number == condition.m_EventThreshold;
        case kConditionNotEqual: return entry.type == kIntType && number != condition.m_EventThreshold;
        default: return false;
    }
}

bool AllConditionsHold(const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions, uint32_t count, const ValueTable& table,
                       const ValueArray& values)
{
    // An empty list holds. EvaluateTransition therefore has to reject a transition with neither
    // conditions nor exit time itself.
    for (uint32_t i = 0; i < count; ++i)
        if (!EvaluateCondition(*conditions[i], table, values))
            return false;
    return true;
}

TransitionResult EvaluateTransition(const TransitionConstant& transition, float now, float previous, const ValueTable& table,
                                    const ValueArray& values)
{
    TransitionResult result;
    result.passes = transition.m_ConditionConstantCount != 0;
    if (transition.m_HasExitTime)
    {
        // The exit time is a gate ahead of the conditions. Once it is crossed, the overshoot stays
        // in the result even if a condition then fails; without an exit time it stays 0.
        result.passes = CrossesExitTime(transition.m_ExitTime, previous, now, result.exitOvershoot);
        if (!result.passes)
            return result;
    }
    else if (!result.passes)
        return result; // neither exit time nor condition: never
    // With an exit time and no conditions this is true, so the transition passes on time alone.
    result.passes = AllConditionsHold(transition.m_ConditionConstantArray, transition.m_ConditionConstantCount, table, values);
    return result;
}

int32_t InterruptionOrder(uint32_t interruptionSource, int32_t setKind)
{
    // The any-state set ranks first whatever the interruption source says.
    if (setKind == 0)
        return 0;
    const bool source = setKind == 1;
    // With destination then source, the next state's set (2) gets order 1 and the current state's
    // set (1) gets order 2. With source only, set 2 gets -1.
    switch (interruptionSource)
    {
        case kInterruptionSource: return source ? 1 : -1;
        case kInterruptionDestination: return source ? -1 : 1;
        case kInterruptionSourceThenDestination: return source ? 1 : 2;
        case kInterruptionDestinationThenSource: return source ? 2 : 1;
        default: return -1;
    }
}

uint32_t TransitionCount(int32_t set, const StateMachineConstant& constant, const StateMachineMemory& memory)
{
    // Any set other than 0 or 1 reads the next state, so m_NextStateIndex must be a valid state
    // index then.
    switch (set)
    {
        case 0: return constant.m_AnyStateTransitionConstantCount;
        case 1: return StateAt(constant, memory.m_CurrentStateIndex).m_TransitionConstantCount;
        default: return StateAt(constant, memory.m_NextStateIndex).m_TransitionConstantCount;
    }
}

const BlendTreeData* GetStateBlendTree(const StateConstant& state, uint32_t motionSet)
{
    // The lookup has two steps: the motion set gives an index, and the index gives the tree. A
    // motion set out of range or a negative index means the state has no tree for it.
    if (motionSet >= state.m_BlendTreeConstantIndexCount)
        return nullptr;
    const int32_t index = state.m_BlendTreeConstantIndexArray[motionSet];
    return index < 0 ? nullptr : state.m_BlendTreeConstantArray[uint32_t(index)].Get();
}

void ConsumeTriggers(const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions, uint32_t count, const ValueTable& table,
                     StateMachineWorkspace& workspace)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const ConditionConstant& condition = *conditions[i];
        // Only "if" uses up a trigger; an "if not" condition on one leaves it unmarked.
        if (condition.m_ConditionMode != kConditionIf)
            continue;
        const int32_t found = ValueTable::FindValue(&table, condition.m_EventID);
        // Only the flag is set. The trigger's value stays as it was, so conditions tested later
        // against the same values still see it.
        if (found >= 0 && table.entries[found].type == kTriggerType && workspace.m_TriggerFlags != nullptr)
            workspace.m_TriggerFlags[table.entries[found].index] = 1;
    }
}

uint32_t ResolveDestination(const StateMachineConstant& constant, const ValueTable& table, const ValueArray& values,
                            uint32_t destination, const StateMachineInput& input, StateMachineMemory& memory,
                            StateMachineWorkspace& workspace)
{
    StateMachineMessageHost* host = input.m_BehaviourHost;
    // Each step passes one selector; more steps than selectors means they lead round in a circle.
    for (uint32_t step = 0; step <= constant.m_SelectorStateConstantCount; ++step)
    {
        if ((host != nullptr && !host->IsValid()) || destination == kNone)
            return 0;
        // Values below kSelectorStateEncoding are plain state indices; from there up, subtracting
        // it gives the selector's index.
        if (destination < kSelectorStateEncoding)
            return destination;
        const SelectorStateConstant& selector = *constant.m_SelectorStateConstantArray[destination - kSelectorStateEncoding];
        // The bits add to the 1 set by TryTransitions: a path through an exit and then an entry
        // selector ends as 7.
        memory.m_TransitionType |= selector.m_IsEntry ? 2u : 4u;
        if (host != nullptr)
        {
            // The message goes out before the selector's transitions are tested, and for every
            // selector on the way, not just the last.
            host->SendStateMachineMessage(selector.m_FullPathID, input.m_MainLayerIndex,
                                          selector.m_IsEntry ? kStateMachineMessageEnter : kStateMachineMessageExit);
            if (!host->IsValid())
                return 0;
        }
        const SelectorTransitionConstant* taken = nullptr;
        // The first match wins. A transition without conditions always matches, so those listed
        // after it are not reached.
        for (uint32_t t = 0; t < selector.m_TransitionConstantCount && taken == nullptr; ++t)
        {
            const SelectorTransitionConstant& candidate = *selector.m_TransitionConstantArray[t];
            if (AllConditionsHold(candidate.m_ConditionConstantArray, candidate.m_ConditionConstantCount, table, values))
                taken = &candidate;
        }
        if (taken == nullptr)
            return 0;
        // Triggers are marked at each selector passed, even if a later one leads nowhere and the
        // result is 0.
        ConsumeTriggers(taken->m_ConditionConstantArray, taken->m_ConditionConstantCount, table, workspace);
        destination = taken->m_Destination;
    }
    return 0;
}

bool TryTransitions(const OffsetPtr<OffsetPtr<TransitionConstant>>& transitions, uint32_t count, float now, float previous,
                    TransitionResult& result, const StateMachineConstant& constant, const StateMachineInput& input,
                    StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                    int32_t sourceIndex)
{
    const ValueTable& table = *workspace.m_ValuesTable;
    const ValueArray& values = *input.m_Values;
    for (uint32_t i = 0; i < count; ++i)
    {
        const TransitionConstant& transition = *transitions[i];
        result = EvaluateTransition(transition, now, previous, table, values);
        if (!result.passes)
            continue;
        // This compares the stored destination, before selectors are resolved, and applies only
        // while no transition is running.
        if (!transition.m_CanTransitionToSelf && !memory.m_InTransition &&
            transition.m_DestinationState == memory.m_CurrentStateIndex)
        {
            // The caller sees result, so it must not keep a pass from a skipped candidate when
            // none follows.
            result.passes = false;
            continue;
        }
        ConsumeTriggers(transition.m_ConditionConstantArray, transition.m_ConditionConstantCount, table, workspace);
        // Reads the old m_InTransition, so it has to come before the flag is set: starting a
        // transition during another one marks an interruption.
        memory.m_InInterruptedTransition = memory.m_InTransition;
        memory.m_InTransition = true;
        // Reset before ResolveDestination, which only adds bits to it.
        memory.m_TransitionType = 1;
        memory.m_NextStateIndex = ResolveDestination(constant, table, values, transition.m_DestinationState, input, memory, workspace);
        // False here does not mean that nothing passed. ShouldStopLayerEvaluation tells the two
        // cases apart.
        if (input.m_BehaviourHost != nullptr && !input.m_BehaviourHost->IsValid())
            return false;
        // The index counts within one transition list, and the source state says which list.
        // CurrentTransitionConstant needs both to find the transition again.
        memory.m_TransitionIndex = i;
        memory.m_TransitionSourceStateIndex = static_cast<uint32_t>(sourceIndex);
        memory.m_TransitionDuration = transition.m_TransitionDuration;
        memory.m_TransitionOffset = transition.m_TransitionOffset;
        memory.m_TransitionTime = 0.0f;
        // With an exit time, the start is that time itself, not the slightly later time at which
        // the step noticed it.
        memory.m_TransitionStartTime = transition.m_HasExitTime ? transition.m_ExitTime : now;
        memory.m_ActiveGotoState = true;
        memory.m_FixedTransition = transition.m_HasFixedDuration;
        if (input.m_StateRequest != nullptr)
        {
            StateRequest& request = *input.m_StateRequest;
            // Identifier 0 marks the request as the start of a transition's destination rather
            // than a demand for a certain state.
            request.m_StateID = 0;
            request.m_Offset = transition.m_TransitionOffset;
            // The overshoot is a fraction of the current state, so its duration turns it into
            // seconds: 0.1 of a 2 second state is 0.2. An infinite duration is caught first, as 0
            // times infinity is not a number.
            request.m_TimeOffset = std::isinf(memory.m_CurrentStateDuration) ? 0.0f
                                                                              : result.exitOvershoot * memory.m_CurrentStateDuration;
        }
        output.m_NextStateMessageFlags = kStateMessagesEntering;
        return true;
    }
    return false;
}

int32_t FindStateByID(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant& state = StateAt(constant, s);
        // State order decides before the kind of identifier: an earlier state matching by name
        // wins over a later one matching by full path.
        if (state.m_FullPathID == id || state.m_PathID == id || state.m_NameID == id)
            return static_cast<int32_t>(s);
    }
    return -1;
}

const TransitionConstant* CurrentTransitionConstant(const StateMachineConstant& constant, const StateMachineMemory& memory)
{
    if (memory.m_TransitionIndex == kNone)
        return nullptr;
    // A source of kNone means the transition came from the any-state list, which belongs to no
    // state.
    if (memory.m_TransitionSourceStateIndex == kNone)
        return constant.m_AnyStateTransitionConstantArray[memory.m_TransitionIndex].Get();
    return StateAt(constant, memory.m_TransitionSourceStateIndex).m_TransitionConstantArray[memory.m_TransitionIndex].Get();
}

bool ShouldStopLayerEvaluation(const StateMachineInput& input)
{
    // Without a host there is nothing to lose, so evaluation goes on.
    return input.m_BehaviourHost != nullptr && !input.m_BehaviourHost->IsValid();
}
} // namespace kinetra
