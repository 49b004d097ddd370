#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/Animation/Kinetra/ClipValidation.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
namespace
{
constexpr const char* kOutOfMemory = "out of memory";

// Really allocates from the caller's allocator, so a build can run against it, and adds up a size
// that holds everything the build asked for at any alignment; frees it all when done. Out of
// memory it hands out null like any allocator, and the build gives up.
class MeasuringAllocator final : public memory::Allocator
{
public:
    explicit MeasuringAllocator(memory::Allocator& backing) : m_Backing(backing) {}
    ~MeasuringAllocator() override
    {
        for (void* block : m_Blocks)
            m_Backing.Deallocate(block);
    }
    void* Allocate(size_t size, size_t alignment) override
    {
        m_Total += size + alignment;
        void* block = m_Backing.Allocate(size, alignment);
        if (block != nullptr)
            m_Blocks.push_back(block);
        return block;
    }
    void Deallocate(void*) override {}
    size_t Total() const { return m_Total; }

private:
    memory::Allocator& m_Backing;
    std::vector<void*> m_Blocks;
    size_t m_Total = 0;
};

// Runs build once to measure, then again inside one block of the caller's allocator; the root the
// build makes first sits at the block's start. A build returns null when an allocation failed.
template<class Root, class Build>
Root* BuildInOneBlock(memory::Allocator& allocator, Build build)
{
    size_t size = 0;
    {
        MeasuringAllocator measuring(allocator);
        if (build(measuring) == nullptr)
            return nullptr;
        size = measuring.Total();
    }
    void* block = allocator.Allocate(size, 16);
    if (block == nullptr)
        return nullptr;
    memory::InPlaceAllocator arena(block, size);
    Root* root = build(arena);
    if (root == nullptr)
        allocator.Deallocate(block);
    return root;
}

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

// The counts the runtime records are sized by that no stored list bounds. A motion set is what a
// layer plays of its state machine, so a state machine has no more of them than layers naming it
// (one when none does): together no more than the layers and state machines stored. Every other
// count is a list's length. Null when the counts are sound.
const char* CountFault(const ControllerDescription& description)
{
    std::vector<uint32_t> players(description.stateMachines.size(), 0);
    for (const LayerDescription& layer : description.layers)
        if (layer.stateMachine < players.size())
            ++players[layer.stateMachine];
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

BlendTreeData* BuildBlendTree(const BlendTreeDescription& description, uint32_t clipCount, memory::Allocator& allocator,
                              const char** fault)
{
    BlendTreeData* tree =
        BuildInOneBlock<BlendTreeData>(allocator, [&](memory::Allocator& a) { return BuildTreeInto(a, description); });
    if (tree == nullptr)
        return Refuse<BlendTreeData>(kOutOfMemory, fault, nullptr, allocator);
    if (const char* reason = ValidateBlendTree(*tree, clipCount))
        return Refuse(reason, fault, tree, allocator);
    return tree;
}

ControllerConstant* BuildControllerConstant(const ControllerDescription& description, uint32_t clipCount,
                                            memory::Allocator& allocator, const char** fault)
{
    if (const char* reason = CountFault(description))
        return Refuse<ControllerConstant>(reason, fault, nullptr, allocator);
    ControllerConstant* controller = BuildInOneBlock<ControllerConstant>(allocator, [&](memory::Allocator& a) {
        ControllerConstant* built = a.New<ControllerConstant>(16);
        if (built == nullptr ||
            !LinkArray(a, description.layers.size(), built->m_LayerCount, built->m_LayerArray,
                       [&](size_t i) { return BuildLayer(a, description.layers[i]); }) ||
            !LinkArray(a, description.stateMachines.size(), built->m_StateMachineCount, built->m_StateMachineArray,
                       [&](size_t i) { return BuildStateMachine(a, description.stateMachines[i]); }) ||
            !BuildParameters(a, description.parameters, *built))
            return static_cast<ControllerConstant*>(nullptr);
        return built;
    });
    if (controller == nullptr)
        return Refuse<ControllerConstant>(kOutOfMemory, fault, nullptr, allocator);
    if (const char* reason = ValidateControllerConstant(*controller, clipCount))
        return Refuse(reason, fault, controller, allocator);
    return controller;
}

void DestroyBuiltConstant(void* constant, memory::Allocator& allocator) { allocator.Deallocate(constant); }
} // namespace kinetra
