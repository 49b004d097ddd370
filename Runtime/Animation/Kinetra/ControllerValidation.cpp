/*
 * Checks a controller's constant once, so that evaluation can follow its pointers and indices
 * without testing them. The walk goes from the parameter table to the state machines, with their
 * states, blend trees, transitions and selectors, and ends with the layers. Each step relies on
 * the ones before it: slots are tested for presence before they are dereferenced, and a tree's
 * structure before its parameters. The first fault found ends the walk, and its fixed message is
 * passed up unchanged; null means that no check failed.
 */
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ClipValidation.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
namespace
{
// Every slot of a counted array of records present.
template<class T>
bool AllPresent(uint32_t count, const OffsetPtr<OffsetPtr<T>>& slots)
{
    // An empty array may have a null pointer, so the count is tested before the pointer.
    if (count == 0)
        return true;
    if (slots.IsNull())
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (slots[i].IsNull())
            return false;
    return true;
}

// A template because state transitions and selector transitions are unrelated types that name
// their condition count and array alike.
template<class Record>
bool ConditionsPresent(const Record& record)
{
    return AllPresent(record.m_ConditionConstantCount, record.m_ConditionConstantArray);
}

// Destinations share one number range: states below kSelectorStateEncoding, selectors from it
// upward. With 5 states and 2 selectors, 4 and 30001 pass while 5 and 30002 fail.
bool DestinationInRange(const StateMachineConstant& machine, uint32_t destination)
{
    // Must come before the range tests: 0xFFFFFFFF lies above kSelectorStateEncoding and would
    // otherwise be checked as a huge selector index.
    if (destination == 0xFFFFFFFFu)
        return true; // resolves to state 0
    if (destination < kSelectorStateEncoding)
        return destination < machine.m_StateConstantCount;
    return destination - kSelectorStateEncoding < machine.m_SelectorStateConstantCount;
}

// Serves both a state's own transitions and the machine's any-state transitions. All slots are
// tested first, so the loop can dereference each one.
const char* ValidateTransitions(const StateMachineConstant& machine, uint32_t count, const OffsetPtr<OffsetPtr<TransitionConstant>>& slots)
{
    if (!AllPresent(count, slots))
        return "a transition is missing";
    for (uint32_t t = 0; t < count; ++t)
    {
        const TransitionConstant& transition = *slots[t];
        if (!ConditionsPresent(transition))
            return "a transition's condition is missing";
        if (!DestinationInRange(machine, transition.m_DestinationState))
            return "a transition leads to a state or selector the state machine does not have";
    }
    return nullptr;
}

// Marks a child of a direct node that has no parameter. It is skipped without a table lookup.
constexpr uint32_t kNoDirectParameter = 0xFFFFFFFFu;

// A blend node reads its parameters as floats: an ID the table has must name a float parameter
// (its index below the floats the value arrays hold, which the table check has made sure of). An
// ID the table lacks is no fault: the node passes no weight on, as the evaluation defines.
bool NamesFloatOrNothing(const ValueTable& table, uint32_t id)
{
    const int32_t entry = ValueTable::FindValue(&table, id);
    return entry < 0 || table.entries[entry].type == kFloatType;
}

// The parameters every inner node of a sound tree (ValidateBlendTree) reads by its kind.
const char* ValidateBlendParameters(const BlendTreeData& tree, const ValueTable& table)
{
    constexpr const char* kNotFloat = "a blend node's parameter is not a float parameter";
    for (uint32_t i = 0; i < tree.nodeCount; ++i)
    {
        const BlendNode& node = *tree.nodes[i];
        // Leaves and childless nodes blend nothing, so their parameter IDs are not checked.
        if (node.clipIndex != BlendNode::kNoClip || node.childCount == 0)
            continue;
        // A direct node has one parameter per child in its own array. The first and second
        // parameter IDs are not looked at for this kind, hence the continue.
        if (node.kind == kDirectWeights)
        {
            for (uint32_t k = 0; k < node.childCount; ++k)
            {
                const uint32_t id = node.blendDirect->parameterIDs[k];
                if (id != kNoDirectParameter && !NamesFloatOrNothing(table, id))
                    return kNotFloat;
            }
            continue;
        }
        if (!NamesFloatOrNothing(table, node.firstParameterID))
            return kNotFloat;
        // A 1-D node blends along one parameter, so its second ID may hold anything. The kinds
        // left here besides it are positioned in two dimensions and need both to be floats.
        if (node.kind != kLinear1D && !NamesFloatOrNothing(table, node.secondParameterID))
            return kNotFloat;
    }
    return nullptr;
}

// Checks one state. The machine is passed along because transition destinations are ranged against
// its states and selectors, and the table because blend nodes look up their parameters in it.
const char* ValidateState(const StateMachineConstant& machine, const StateConstant& state, uint32_t clipCount, const ValueTable& table)
{
    if (const char* fault = ValidateTransitions(machine, state.m_TransitionConstantCount, state.m_TransitionConstantArray))
        return fault;
    if (!AllPresent(state.m_BlendTreeConstantCount, state.m_BlendTreeConstantArray))
        return "a state's blend tree is missing";
    if (state.m_BlendTreeConstantIndexCount > 0 && state.m_BlendTreeConstantIndexArray.IsNull())
        return "a state's blend-tree indices are missing";
    for (uint32_t m = 0; m < state.m_BlendTreeConstantIndexCount; ++m)
    {
        const int32_t index = state.m_BlendTreeConstantIndexArray[m];
        // The sign is tested before the cast, since -1 turned unsigned would look like an index
        // far out of range. With 2 trees, -1, 0 and 1 pass, while -2 and 2 are faults.
        if (index < -1 || (index >= 0 && uint32_t(index) >= state.m_BlendTreeConstantCount))
            return "a state's motion set names a blend tree the state does not have";
    }
    for (uint32_t b = 0; b < state.m_BlendTreeConstantCount; ++b)
    {
        const BlendTreeData& tree = *state.m_BlendTreeConstantArray[b];
        // The structure check must pass first: ValidateBlendParameters follows node pointers and
        // direct-parameter arrays without testing them.
        if (const char* fault = ValidateBlendTree(tree, clipCount))
            return fault;
        if (const char* fault = ValidateBlendParameters(tree, table))
            return fault;
    }
    return nullptr;
}

const char* ValidateStateMachine(const StateMachineConstant& machine, uint32_t clipCount, const ValueTable& table)
{
    if (!AllPresent(machine.m_StateConstantCount, machine.m_StateConstantArray))
        return "a state is missing";
    // A machine without states has no default to check, so any value is accepted there.
    if (machine.m_StateConstantCount > 0 && machine.m_DefaultState >= machine.m_StateConstantCount)
        return "the default state is not one of the state machine's states";
    for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        if (const char* fault = ValidateState(machine, *machine.m_StateConstantArray[s], clipCount, table))
            return fault;
    if (const char* fault =
            ValidateTransitions(machine, machine.m_AnyStateTransitionConstantCount, machine.m_AnyStateTransitionConstantArray))
        return fault;
    if (!AllPresent(machine.m_SelectorStateConstantCount, machine.m_SelectorStateConstantArray))
        return "a selector state is missing";
    // Selector transitions follow the same rules as state transitions, but have their own record
    // type and so their own loop.
    for (uint32_t s = 0; s < machine.m_SelectorStateConstantCount; ++s)
    {
        const SelectorStateConstant& selector = *machine.m_SelectorStateConstantArray[s];
        if (!AllPresent(selector.m_TransitionConstantCount, selector.m_TransitionConstantArray))
            return "a selector transition is missing";
        for (uint32_t t = 0; t < selector.m_TransitionConstantCount; ++t)
        {
            const SelectorTransitionConstant& transition = *selector.m_TransitionConstantArray[t];
            if (!ConditionsPresent(transition))
                return "a selector transition's condition is missing";
            if (!DestinationInRange(machine, transition.m_Destination))
                return "a selector transition leads to a state or selector the state machine does not have";
        }
    }
    return nullptr;
}

// The parameter table with a default value for each entry, and each entry's index inside the
// values of its type that a value array made from the table holds (CreateValueArray gives each type
// as many values as the table has entries of it), which is where the evaluation reads it.
const char* ValidateParameters(const ValueTable* table, const ValueArray* defaults)
{
    if (table == nullptr || defaults == nullptr)
        return "the controller's parameters are missing";
    // A controller without parameters is sound, and its entry array may then be null.
    if (table->count > 0 && table->entries.IsNull())
        return "the controller's parameters are missing";
    // Counts the entries of each type, adding 0 or 1 per comparison. Bools and triggers are
    // counted together because they share the bool values: two floats and one trigger give 2
    // floats and 1 bool.
    uint32_t floats = 0, ints = 0, bools = 0;
    for (uint32_t i = 0; i < table->count; ++i)
    {
        const uint32_t type = table->entries[i].type;
        floats += type == kFloatType;
        ints += type == kIntType;
        bools += type == kBoolType || type == kTriggerType;
    }
    for (uint32_t i = 0; i < table->count; ++i)
    {
        const ValueTableEntry& entry = table->entries[i];
        // An unknown type gets 0 available values, so every index of it fails the next test. That
        // is why the later choice of held can treat whatever is neither float nor int as a bool.
        const uint32_t available = entry.type == kFloatType                                ? defaults->m_FloatCount
                                   : entry.type == kIntType                                ? defaults->m_IntCount
                                   : entry.type == kBoolType || entry.type == kTriggerType ? defaults->m_BoolCount
                                                                                           : 0;
        if (entry.index >= available)
            return "a parameter has no default value";
        // The second bound is separate because the defaults may hold more values than the table
        // has entries. With 4 default floats but 2 float entries, index 3 has a default yet lies
        // past the 2 floats of an array made from the table.
        const uint32_t held = entry.type == kFloatType ? floats : entry.type == kIntType ? ints : bools;
        if (entry.index >= held)
            return "a parameter's value lies past the values of its type";
    }
    return nullptr;
}
} // namespace

const char* ValidateControllerConstant(const ControllerConstant& controller, uint32_t clipCount)
{
    // The parameters first: the blend trees' are checked against them.
    const ValueTable* table = controller.m_Values.Get();
    if (const char* fault = ValidateParameters(table, controller.m_DefaultValues.Get()))
        return fault;
    if (!AllPresent(controller.m_StateMachineCount, controller.m_StateMachineArray))
        return "a state machine is missing";
    // The table can be dereferenced here because ValidateParameters has already refused a null
    // one.
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i)
        if (const char* fault = ValidateStateMachine(*controller.m_StateMachineArray[i], clipCount, *table))
            return fault;
    if (!AllPresent(controller.m_LayerCount, controller.m_LayerArray))
        return "a layer is missing";
    // Layers come last because they index into the state machines, which by now are known to be
    // present.
    for (uint32_t i = 0; i < controller.m_LayerCount; ++i)
    {
        const LayerConstant& layer = *controller.m_LayerArray[i];
        // Must precede the motion-set test, which uses this index to reach the machine. In a
        // controller without state machines, any layer fails here.
        if (layer.m_StateMachineIndex >= controller.m_StateMachineCount)
            return "a layer names a state machine the controller does not have";
        if (layer.m_StateMachineMotionSetIndex >= controller.m_StateMachineArray[layer.m_StateMachineIndex]->m_MotionSetCount)
            return "a layer names a motion set its state machine does not have";
    }
    return nullptr;
}
} // namespace kinetra
