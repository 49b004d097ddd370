#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/Animation/Kinetra/ClipValidation.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/Memories.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
namespace
{
constexpr const char* kOutOfMemory = "out of memory";

// A build outgrowing the size measured for it is a fault of the measure, never of the input.
constexpr const char* kOutgrewMeasure = "the build outgrew the size measured for it";

// Builds inside one block of the caller's allocator, of the size measured beforehand from the
// description's counts (BlockMeasure, at most kMaxControllerRecordBytes), so nothing is held
// twice; the root the build makes first sits at the block's start. A build returns null when an
// allocation failed.
template<class Root, class Build>
Root* BuildInOneBlock(memory::Allocator& allocator, uint64_t size, Build build, const char** reason)
{
    void* block = allocator.Allocate(size_t(size), 16);
    if (block == nullptr)
    {
        *reason = kOutOfMemory;
        return nullptr;
    }
    memory::InPlaceAllocator arena(block, size_t(size));
    Root* root = build(arena);
    if (root == nullptr)
    {
        allocator.Deallocate(block);
        *reason = kOutgrewMeasure;
    }
    return root;
}

// Adds up, from the counts of a description alone, a size that holds every allocation its build
// makes at any alignment: each the size and the alignment asked for, as the builders below ask
// (an empty array asks for nothing). Saturates instead of wrapping round.
class BlockMeasure
{
public:
    void Add(uint64_t size, uint64_t alignment)
    {
        if (size != 0)
            m_Total = Sum(Sum(m_Total, size), alignment);
    }
    template<class T>
    void Record(size_t alignment)
    {
        Add(sizeof(T), alignment);
    }
    // An array as Array<T> makes it.
    template<class T>
    void Items(uint64_t count)
    {
        Add(Product(sizeof(T), count), alignof(T));
    }
    uint64_t Total() const { return m_Total; }

    static uint64_t Sum(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }
    static uint64_t Product(uint64_t a, uint64_t b) { return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b; }

private:
    uint64_t m_Total = 0;
};

template<class T>
T* Array(memory::Allocator& a, size_t count)
{
    return a.AllocateArray<T>(static_cast<uint32_t>(count), alignof(T), T());
}

// count records made by make(i), reached through an array of self-relative slots; false when an
// allocation failed.
template<class T, class Make>
bool LinkArray(memory::Allocator& a, size_t count, uint32_t& countField, OffsetPtr<OffsetPtr<T>>& slotsField, Make make)
{
    OffsetPtr<T>* slots = Array<OffsetPtr<T>>(a, count);
    if (memory::Missing(slots, static_cast<uint32_t>(count)))
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        T* made = make(i);
        if (made == nullptr)
            return false;
        slots[i].Set(made);
    }
    countField = static_cast<uint32_t>(count);
    slotsField.Set(slots);
    return true;
}

// A copy of the values in target; false when its allocation failed.
template<class T>
bool CopyInto(memory::Allocator& a, const std::vector<T>& values, OffsetPtr<T>& target)
{
    T* copy = Array<T>(a, values.size());
    if (memory::Missing(copy, static_cast<uint32_t>(values.size())))
        return false;
    for (size_t i = 0; i < values.size(); ++i)
        copy[i] = values[i];
    target.Set(copy);
    return true;
}

Blend2DData* Build2D(memory::Allocator& a, const BlendNodeDescription& d)
{
    const uint32_t n = static_cast<uint32_t>(d.positions.size());
    Blend2DData* data = a.New<Blend2DData>(8);
    float* points = Array<float>(a, 2 * n);
    float* magnitudes = Array<float>(a, n);
    float* pairs = Array<float>(a, 2 * n * n);
    float* scales = Array<float>(a, n * n);
    BlendNeighbours* lists = Array<BlendNeighbours>(a, n);
    using memory::Missing;
    if (data == nullptr || Missing(points, 2 * n) || Missing(magnitudes, n) || Missing(pairs, 2 * n * n) || Missing(scales, n * n) ||
        Missing(lists, n))
        return nullptr;
    for (uint32_t i = 0; i < n; ++i)
    {
        points[2 * i] = d.positions[i].first;
        points[2 * i + 1] = d.positions[i].second;
        magnitudes[i] = std::hypot(points[2 * i], points[2 * i + 1]);
    }
    ComputeBlend2DPairData(d.kind, points, n, pairs, scales);
    for (uint32_t i = 0; i < n; ++i)
    {
        uint32_t* others = Array<uint32_t>(a, n - 1);
        if (Missing(others, n - 1))
            return nullptr;
        uint32_t count = 0;
        for (uint32_t j = 0; j < n; ++j)
            if (j != i)
                others[count++] = j;
        lists[i].count = count;
        lists[i].children.Set(count > 0 ? others : nullptr);
    }
    data->childCount = n;
    data->positionCount = data->magnitudeCount = data->neighbourListCount = n;
    data->positions.Set(points);
    data->magnitudes.Set(magnitudes);
    data->pairVectorCount = data->pairScaleCount = n * n;
    data->pairVectors.Set(pairs);
    data->pairScales.Set(scales);
    data->neighbours.Set(lists);
    return data;
}

BlendNode* BuildNode(memory::Allocator& a, const BlendNodeDescription& d)
{
    BlendNode* node = a.New<BlendNode>(8);
    if (node == nullptr || !CopyInto(a, d.children, node->children))
        return nullptr;
    node->kind = d.kind;
    node->firstParameterID = d.firstParameter;
    node->secondParameterID = d.secondParameter;
    node->childCount = static_cast<uint32_t>(d.children.size());
    node->clipIndex = d.clipIndex;
    node->durationFactor = d.durationFactor;
    node->cycleOffset = d.cycleOffset;
    node->mirror = d.mirror;
    if (d.clipIndex != BlendNode::kNoClip || d.children.empty())
        return node;
    switch (d.kind)
    {
        case kLinear1D:
        {
            Blend1DData* data = a.New<Blend1DData>(8);
            if (data == nullptr || !CopyInto(a, d.thresholds, data->thresholds))
                return nullptr;
            data->thresholdCount = static_cast<uint32_t>(d.thresholds.size());
            node->blend1D.Set(data);
            break;
        }
        case kDirectWeights:
        {
            BlendDirectData* data = a.New<BlendDirectData>(8);
            if (data == nullptr || !CopyInto(a, d.directParameters, data->parameterIDs))
                return nullptr;
            data->count = static_cast<uint32_t>(d.directParameters.size());
            data->normalize = d.normalize;
            node->blendDirect.Set(data);
            break;
        }
        default:
        {
            Blend2DData* data = Build2D(a, d);
            if (data == nullptr)
                return nullptr;
            node->blend2D.Set(data);
            break;
        }
    }
    return node;
}

BlendTreeData* BuildTreeInto(memory::Allocator& a, const BlendTreeDescription& d)
{
    BlendTreeData* tree = a.New<BlendTreeData>(8);
    if (tree == nullptr || !LinkArray(a, d.nodes.size(), tree->nodeCount, tree->nodes, [&](size_t i) { return BuildNode(a, d.nodes[i]); }))
        return nullptr;
    return tree;
}

ConditionConstant* BuildCondition(memory::Allocator& a, const ConditionDescription& d)
{
    ConditionConstant* condition = a.New<ConditionConstant>(4);
    if (condition == nullptr)
        return nullptr;
    condition->m_ConditionMode = d.mode;
    condition->m_EventID = d.parameter;
    condition->m_EventThreshold = d.threshold;
    return condition;
}

template<class Record>
bool BuildConditions(memory::Allocator& a, const std::vector<ConditionDescription>& conditions, Record& record)
{
    return LinkArray(a, conditions.size(), record.m_ConditionConstantCount, record.m_ConditionConstantArray,
              [&](size_t i) { return BuildCondition(a, conditions[i]); });
}

TransitionConstant* BuildTransition(memory::Allocator& a, const TransitionDescription& d)
{
    TransitionConstant* transition = a.New<TransitionConstant>(8);
    if (transition == nullptr || !BuildConditions(a, d.conditions, *transition))
        return nullptr;
    transition->m_DestinationState = d.destination;
    transition->m_TransitionDuration = d.duration;
    transition->m_TransitionOffset = d.offset;
    transition->m_ExitTime = d.exitTime;
    transition->m_HasExitTime = d.hasExitTime;
    transition->m_HasFixedDuration = d.hasFixedDuration;
    transition->m_InterruptionSource = d.interruptionSource;
    transition->m_OrderedInterruption = d.orderedInterruption;
    transition->m_CanTransitionToSelf = d.canTransitionToSelf;
    return transition;
}

StateConstant* BuildState(memory::Allocator& a, const StateDescription& d)
{
    StateConstant* state = a.New<StateConstant>(8);
    if (state == nullptr ||
        !LinkArray(a, d.transitions.size(), state->m_TransitionConstantCount, state->m_TransitionConstantArray,
                   [&](size_t i) { return BuildTransition(a, d.transitions[i]); }) ||
        !CopyInto(a, d.blendTreeIndices, state->m_BlendTreeConstantIndexArray) ||
        !LinkArray(a, d.blendTrees.size(), state->m_BlendTreeConstantCount, state->m_BlendTreeConstantArray,
                   [&](size_t i) { return BuildTreeInto(a, d.blendTrees[i]); }))
        return nullptr;
    state->m_BlendTreeConstantIndexCount = static_cast<uint32_t>(d.blendTreeIndices.size());
    state->m_NameID = d.nameID;
    state->m_PathID = d.pathID;
    state->m_FullPathID = d.fullPathID;
    state->m_TagID = d.tagID;
    state->m_SpeedParamID = d.speedParameter;
    state->m_MirrorParamID = d.mirrorParameter;
    state->m_CycleOffsetParamID = d.cycleOffsetParameter;
    state->m_Speed = d.speed;
    state->m_CycleOffset = d.cycleOffset;
    state->m_IKOnFeet = d.footIK;
    state->m_WriteDefaultValues = d.writeDefaultValues;
    state->m_Loop = d.loop;
    state->m_Mirror = d.mirror;
    return state;
}

SelectorStateConstant* BuildSelector(memory::Allocator& a, const SelectorDescription& d)
{
    SelectorStateConstant* selector = a.New<SelectorStateConstant>(8);
    if (selector == nullptr ||
        !LinkArray(a, d.transitions.size(), selector->m_TransitionConstantCount, selector->m_TransitionConstantArray, [&](size_t i) {
            SelectorTransitionConstant* transition = a.New<SelectorTransitionConstant>(8);
            if (transition == nullptr || !BuildConditions(a, d.transitions[i].second, *transition))
                return static_cast<SelectorTransitionConstant*>(nullptr);
            transition->m_Destination = d.transitions[i].first;
            return transition;
        }))
        return nullptr;
    selector->m_FullPathID = d.fullPathID;
    selector->m_IsEntry = d.isEntry;
    return selector;
}

StateMachineConstant* BuildStateMachine(memory::Allocator& a, const StateMachineDescription& d)
{
    StateMachineConstant* machine = a.New<StateMachineConstant>(8);
    if (machine == nullptr ||
        !LinkArray(a, d.states.size(), machine->m_StateConstantCount, machine->m_StateConstantArray,
                   [&](size_t i) { return BuildState(a, d.states[i]); }) ||
        !LinkArray(a, d.anyStateTransitions.size(), machine->m_AnyStateTransitionConstantCount,
                   machine->m_AnyStateTransitionConstantArray, [&](size_t i) { return BuildTransition(a, d.anyStateTransitions[i]); }) ||
        !LinkArray(a, d.selectors.size(), machine->m_SelectorStateConstantCount, machine->m_SelectorStateConstantArray,
                   [&](size_t i) { return BuildSelector(a, d.selectors[i]); }))
        return nullptr;
    machine->m_DefaultState = d.defaultState;
    machine->m_MotionSetCount = d.motionSetCount;
    return machine;
}

LayerConstant* BuildLayer(memory::Allocator& a, const LayerDescription& d)
{
    LayerConstant* layer = a.New<LayerConstant>(8);
    if (layer == nullptr)
        return nullptr;
    layer->m_StateMachineIndex = d.stateMachine;
    layer->m_StateMachineMotionSetIndex = d.motionSet;
    layer->m_BodyMask = d.bodyMask;
    if (!d.skeletonMask.empty())
    {
        SkeletonMask* mask = a.New<SkeletonMask>(8);
        SkeletonMaskElement* elements = Array<SkeletonMaskElement>(a, d.skeletonMask.size());
        if (mask == nullptr || elements == nullptr)
            return nullptr;
        for (size_t i = 0; i < d.skeletonMask.size(); ++i)
            elements[i] = {d.skeletonMask[i].first, d.skeletonMask[i].second};
        mask->m_Count = static_cast<uint32_t>(d.skeletonMask.size());
        mask->m_Data.Set(elements);
        layer->m_SkeletonMask.Set(mask);
    }
    layer->m_LayerBlendingMode = d.blendingMode;
    layer->m_DefaultWeight = d.defaultWeight;
    layer->m_IKPass = d.ikPass;
    layer->m_SyncedLayerAffectsTiming = d.syncedLayerAffectsTiming;
    return layer;
}

// The nearest int, 0 for NaN: a float outside the int range has no defined conversion.
int32_t IntOf(float value)
{
    if (!(value == value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0f, 2147483520.0f));
}

// The parameter table, each type's values numbered in order (triggers share the bools), with the
// defaults in a value array. False when an allocation failed.
bool BuildParameters(memory::Allocator& a, const std::vector<ParameterDescription>& parameters, ControllerConstant& controller)
{
    const uint32_t count = static_cast<uint32_t>(parameters.size());
    ValueTable* table = CreateValueTable(kFloatType, count, a);
    if (table == nullptr)
        return false;
    uint32_t floats = 0, ints = 0, bools = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ParameterDescription& p = parameters[i];
        const bool isBool = p.type == kBoolType || p.type == kTriggerType;
        const uint32_t index = isBool ? bools++ : p.type == kIntType ? ints++ : p.type == kFloatType ? floats++ : 0;
        table->entries[i] = {p.id, 0, p.type, index};
    }
    ValueArray* defaults = CreateValueArray(*table, a);
    if (defaults == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const ParameterDescription& p = parameters[i];
        const uint32_t index = table->entries[i].index;
        // A parameter of no known type has no value array to write to: the validator refuses it.
        if (p.type == kBoolType || p.type == kTriggerType)
            defaults->m_BoolValues[index] = p.defaultValue != 0.0f;
        else if (p.type == kIntType)
            defaults->m_IntValues[index] = IntOf(p.defaultValue);
        else if (p.type == kFloatType)
            defaults->m_FloatValues[index] = p.defaultValue;
    }
    controller.m_Values.Set(table);
    controller.m_DefaultValues.Set(defaults);
    return true;
}

// What each builder above asks of its allocator, measured from the description's counts.
void MeasureNode(BlockMeasure& m, const BlendNodeDescription& d)
{
    m.Record<BlendNode>(8);
    m.Items<uint32_t>(d.children.size());
    if (d.clipIndex != BlendNode::kNoClip || d.children.empty())
        return;
    switch (d.kind)
    {
        case kLinear1D:
            m.Record<Blend1DData>(8);
            m.Items<float>(d.thresholds.size());
            break;
        case kDirectWeights:
            m.Record<BlendDirectData>(8);
            m.Items<uint32_t>(d.directParameters.size());
            break;
        default:
        {
            // Build2D: positions, magnitudes, the pair data of every pair and a list of the other
            // children for each child.
            const uint64_t n = d.positions.size();
            m.Record<Blend2DData>(8);
            m.Items<float>(BlockMeasure::Product(2, n));
            m.Items<float>(n);
            m.Items<float>(BlockMeasure::Product(2, BlockMeasure::Product(n, n)));
            m.Items<float>(BlockMeasure::Product(n, n));
            m.Items<BlendNeighbours>(n);
            if (n > 1)
                m.Add(BlockMeasure::Product(n, BlockMeasure::Sum(BlockMeasure::Product(sizeof(uint32_t), n - 1), alignof(uint32_t))), 0);
            break;
        }
    }
}

void MeasureTree(BlockMeasure& m, const BlendTreeDescription& d)
{
    m.Record<BlendTreeData>(8);
    m.Items<OffsetPtr<BlendNode>>(d.nodes.size());
    for (const BlendNodeDescription& node : d.nodes)
        MeasureNode(m, node);
}

void MeasureConditions(BlockMeasure& m, const std::vector<ConditionDescription>& conditions)
{
    m.Items<OffsetPtr<ConditionConstant>>(conditions.size());
    for (size_t i = 0; i < conditions.size(); ++i)
        m.Record<ConditionConstant>(4);
}

void MeasureTransitions(BlockMeasure& m, const std::vector<TransitionDescription>& transitions)
{
    m.Items<OffsetPtr<TransitionConstant>>(transitions.size());
    for (const TransitionDescription& transition : transitions)
    {
        m.Record<TransitionConstant>(8);
        MeasureConditions(m, transition.conditions);
    }
}

void MeasureStateMachine(BlockMeasure& m, const StateMachineDescription& d)
{
    m.Record<StateMachineConstant>(8);
    m.Items<OffsetPtr<StateConstant>>(d.states.size());
    for (const StateDescription& state : d.states)
    {
        m.Record<StateConstant>(8);
        MeasureTransitions(m, state.transitions);
        m.Items<int32_t>(state.blendTreeIndices.size());
        m.Items<OffsetPtr<BlendTreeData>>(state.blendTrees.size());
        for (const BlendTreeDescription& tree : state.blendTrees)
            MeasureTree(m, tree);
    }
    MeasureTransitions(m, d.anyStateTransitions);
    m.Items<OffsetPtr<SelectorStateConstant>>(d.selectors.size());
    for (const SelectorDescription& selector : d.selectors)
    {
        m.Record<SelectorStateConstant>(8);
        m.Items<OffsetPtr<SelectorTransitionConstant>>(selector.transitions.size());
        for (const auto& transition : selector.transitions)
        {
            m.Record<SelectorTransitionConstant>(8);
            MeasureConditions(m, transition.second);
        }
    }
}

// CreateValueArray over a table of the parameters' types (CountTypes), at its alignments.
void MeasureValueArray(BlockMeasure& m, const std::vector<ParameterDescription>& parameters)
{
    uint64_t bools = 0, ints = 0, floats = 0, vectors = 0;
    for (const ParameterDescription& p : parameters)
    {
        bools += p.type == kBoolType || p.type == kTriggerType;
        ints += p.type == kIntType;
        floats += p.type == kFloatType;
        vectors += p.type == kPositionType || p.type == kQuaternionType || p.type == kScaleType;
    }
    m.Record<ValueArray>(8);
    m.Add(bools, 1);
    m.Add(BlockMeasure::Product(sizeof(int32_t), ints), 4);
    m.Add(BlockMeasure::Product(sizeof(float), floats), 4);
    // Positions, quaternions and scales: at most three arrays of float4 at 16.
    m.Add(BlockMeasure::Product(sizeof(float4), vectors), 16 * 3);
}

void MeasureParameters(BlockMeasure& m, const std::vector<ParameterDescription>& parameters)
{
    m.Record<ValueTable>(8);
    m.Add(BlockMeasure::Product(sizeof(ValueTableEntry), parameters.size()), 4);
    MeasureValueArray(m, parameters);
}

uint64_t MeasureConstant(const ControllerDescription& d)
{
    BlockMeasure m;
    m.Record<ControllerConstant>(16);
    m.Items<OffsetPtr<LayerConstant>>(d.layers.size());
    for (const LayerDescription& layer : d.layers)
    {
        m.Record<LayerConstant>(8);
        if (!layer.skeletonMask.empty())
        {
            m.Record<SkeletonMask>(8);
            m.Items<SkeletonMaskElement>(layer.skeletonMask.size());
        }
    }
    m.Items<OffsetPtr<StateMachineConstant>>(d.stateMachines.size());
    for (const StateMachineDescription& machine : d.stateMachines)
        MeasureStateMachine(m, machine);
    MeasureParameters(m, d.parameters);
    return m.Total();
}

// The records an Animator playing the controller makes (ControllerRecords.cpp, StateMachine.cpp,
// BlendTree.cpp, and the controller playable's table of state mixers), each in its own
// allocation: per state machine a blend-tree input, output and workspace for each motion set,
// sized by the machine's largest tree. With many motion sets over a large tree these grow as
// their product, so they are bounded with the constant.
uint64_t MeasurePlayRecords(const ControllerDescription& d)
{
    using M = BlockMeasure;
    BlockMeasure m;
    const uint64_t layers = d.layers.size(), machines = d.stateMachines.size();
    // Input: the record and a state request per layer.
    m.Record<ControllerInput>(8);
    m.Add(M::Product(sizeof(StateRequest), layers), 4);
    // Memory: the record, a slot per machine, a weight per layer, the parameter values.
    m.Record<ControllerMemory>(8);
    m.Add(M::Product(sizeof(OffsetPtr<StateMachineMemory>), machines), 8);
    m.Add(M::Product(sizeof(float), layers), 4);
    MeasureValueArray(m, d.parameters);
    // Workspace: the record, two slots per machine, the motion-set weights and trigger flags.
    m.Record<ControllerWorkspace>(8);
    m.Add(M::Product(2 * sizeof(void*), machines), 16);
    uint64_t mostSets = 0;
    for (const StateMachineDescription& machine : d.stateMachines)
    {
        const uint64_t sets = machine.motionSetCount;
        mostSets = std::max(mostSets, sets);
        uint64_t nodes = 0;
        for (const StateDescription& state : machine.states)
            for (const BlendTreeDescription& tree : state.blendTrees)
                nodes = std::max<uint64_t>(nodes, tree.nodes.size());
        m.Record<StateMachineMemory>(8);
        m.Add(M::Product(sizeof(float), sets), 4);
        m.Record<StateMachineWorkspace>(8);
        m.Add(M::Product(3 * sizeof(void*), sets), 24);
        m.Record<StateMachineOutput>(8);
        // Per motion set: an input, an output with a leaf record per node, a workspace of four
        // arrays per node (three of 4 bytes, one of 8), each allocation with its alignment.
        uint64_t perSet = sizeof(BlendTreeInput) + 8 + sizeof(BlendTreeOutput) + 8 + sizeof(BlendTreeWorkspace) + 8;
        if (nodes > 0)
            perSet = M::Sum(perSet, M::Sum(M::Product(sizeof(BlendLeafInfo) + 20, nodes), 4 * 5));
        m.Add(M::Product(perSet, sets), 0);
        // The controller playable's state mixers of the machine: a pointer per motion set.
        m.Add(M::Product(sizeof(void*), sets), 8);
    }
    m.Add(M::Product(sizeof(float), mostSets), 4);
    m.Add(d.parameters.size(), 1);
    return m.Total();
}

// A controller whose records would take more than the bound is refused before anything is built.
static_assert(kMaxControllerRecordBytes == 64u << 20, "the refusal below names the bound");
constexpr const char* kTooLarge = "its runtime records would take more than 64 MiB";

// The counts the runtime records are sized by that no stored list bounds. A motion set is what a
// layer plays of its state machine, so a state machine has no more of them than layers naming it
// (one when none does): together no more than the layers and state machines stored. Every other
// count is a list's length. Null when the counts are sound.
const char* CountFault(const ControllerDescription& description)
{
    std::vector<uint32_t> players(description.stateMachines.size(), 0);
    for (const LayerDescription& layer : description.layers)
    {
        // What the validator would say of it, said before the counts it throws out.
        if (layer.stateMachine >= players.size())
            return "a layer names a state machine the controller does not have";
        ++players[layer.stateMachine];
    }
    for (size_t i = 0; i < players.size(); ++i)
        if (description.stateMachines[i].motionSetCount > std::max(players[i], 1u))
            return "a state machine has more motion sets than layers playing it";
    return nullptr;
}

template<class Root>
Root* Refuse(const char* reason, const char** fault, Root* built, memory::Allocator& allocator)
{
    if (fault != nullptr)
        *fault = reason;
    if (built != nullptr)
        allocator.Deallocate(built);
    return nullptr;
}
} // namespace

void ComputeBlend2DPairData(uint32_t kind, const float* p, uint32_t n, float* pairs, float* scales)
{
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j)
        {
            if (j == i)
                continue;
            const uint32_t pair = i + j * n;
            const float dx = p[2 * j] - p[2 * i], dy = p[2 * j + 1] - p[2 * i + 1];
            if (kind == kCartesianGradient2D)
            {
                pairs[2 * pair] = dx;
                pairs[2 * pair + 1] = dy;
                scales[pair] = 1.0f / (dx * dx + dy * dy);
                continue;
            }
            const float mi = std::hypot(p[2 * i], p[2 * i + 1]), mj = std::hypot(p[2 * j], p[2 * j + 1]);
            const float scale = 2.0f / (mi + mj);
            pairs[2 * pair] = std::atan2(p[2 * i] * p[2 * j + 1] - p[2 * i + 1] * p[2 * j], p[2 * i] * p[2 * j] + p[2 * i + 1] * p[2 * j + 1]);
            pairs[2 * pair + 1] = (mj - mi) * scale;
            scales[pair] = scale;
        }
}

ControllerRecordSize MeasureControllerRecords(const ControllerDescription& description)
{
    return {MeasureConstant(description), MeasurePlayRecords(description)};
}

BlendTreeData* BuildBlendTree(const BlendTreeDescription& description, uint32_t clipCount, memory::Allocator& allocator,
                              const char** fault)
{
    BlockMeasure measure;
    MeasureTree(measure, description);
    if (measure.Total() > kMaxControllerRecordBytes)
        return Refuse<BlendTreeData>(kTooLarge, fault, nullptr, allocator);
    const char* reason = nullptr;
    BlendTreeData* tree = BuildInOneBlock<BlendTreeData>(
        allocator, measure.Total(), [&](memory::Allocator& a) { return BuildTreeInto(a, description); }, &reason);
    if (tree == nullptr)
        return Refuse<BlendTreeData>(reason, fault, nullptr, allocator);
    if (const char* invalid = ValidateBlendTree(*tree, clipCount))
        return Refuse(invalid, fault, tree, allocator);
    return tree;
}

ControllerConstant* BuildControllerConstant(const ControllerDescription& description, uint32_t clipCount,
                                            memory::Allocator& allocator, const char** fault)
{
    if (const char* reason = CountFault(description))
        return Refuse<ControllerConstant>(reason, fault, nullptr, allocator);
    const ControllerRecordSize size = MeasureControllerRecords(description);
    if (size.Total() > kMaxControllerRecordBytes)
        return Refuse<ControllerConstant>(kTooLarge, fault, nullptr, allocator);
    const char* reason = nullptr;
    ControllerConstant* controller = BuildInOneBlock<ControllerConstant>(
        allocator, size.constant,
        [&](memory::Allocator& a) {
            ControllerConstant* built = a.New<ControllerConstant>(16);
            if (built == nullptr ||
                !LinkArray(a, description.layers.size(), built->m_LayerCount, built->m_LayerArray,
                           [&](size_t i) { return BuildLayer(a, description.layers[i]); }) ||
                !LinkArray(a, description.stateMachines.size(), built->m_StateMachineCount, built->m_StateMachineArray,
                           [&](size_t i) { return BuildStateMachine(a, description.stateMachines[i]); }) ||
                !BuildParameters(a, description.parameters, *built))
                return static_cast<ControllerConstant*>(nullptr);
            return built;
        },
        &reason);
    if (controller == nullptr)
        return Refuse<ControllerConstant>(reason, fault, nullptr, allocator);
    if (const char* invalid = ValidateControllerConstant(*controller, clipCount))
        return Refuse(invalid, fault, controller, allocator);
    return controller;
}

void DestroyBuiltConstant(void* constant, memory::Allocator& allocator) { allocator.Deallocate(constant); }
} // namespace kinetra
