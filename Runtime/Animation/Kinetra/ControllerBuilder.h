#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
// What a blend tree is made of before it becomes one relocatable block: nodes parent first, each
// an inner node of one blend kind with its children, or a leaf playing a clip. 2-D nodes get their
// pair data and neighbour lists (every other child) computed when built.
struct BlendNodeDescription
{
    uint32_t kind = kLinear1D;
    uint32_t firstParameter = 0;
    uint32_t secondParameter = 0;
    std::vector<uint32_t> children;
    std::vector<float> thresholds;                    // 1-D: one per child
    std::vector<std::pair<float, float>> positions;   // 2-D: one per child
    std::vector<uint32_t> directParameters;           // direct: one per child, 0xFFFFFFFF for none
    bool normalize = false;
    uint32_t clipIndex = BlendNode::kNoClip;
    float durationFactor = 1.0f;
    uint32_t cycleOffset = 0;
    bool mirror = false;
};

struct BlendTreeDescription
{
    std::vector<BlendNodeDescription> nodes;

    uint32_t Leaf(uint32_t clip, float durationFactor = 1.0f)
    {
        BlendNodeDescription& node = nodes.emplace_back();
        node.clipIndex = clip;
        node.durationFactor = durationFactor;
        return static_cast<uint32_t>(nodes.size()) - 1;
    }
};

struct ConditionDescription
{
    uint32_t mode = kConditionIf;
    uint32_t parameter = 0;
    float threshold = 0.0f;
};

struct TransitionDescription
{
    std::vector<ConditionDescription> conditions;
    uint32_t destination = 0; // a state index, or kSelectorStateEncoding + a selector index
    float duration = 0.25f;
    float offset = 0.0f;
    float exitTime = 0.75f;
    bool hasExitTime = false;
    bool hasFixedDuration = false;
    uint32_t interruptionSource = kInterruptionNone;
    bool orderedInterruption = true;
    bool canTransitionToSelf = true;
};

struct StateDescription
{
    uint32_t nameID = 0, pathID = 0, fullPathID = 0, tagID = 0;
    std::vector<TransitionDescription> transitions;
    std::vector<int32_t> blendTreeIndices; // per motion set, -1 for none
    std::vector<BlendTreeDescription> blendTrees;
    uint32_t speedParameter = 0, mirrorParameter = 0, cycleOffsetParameter = 0;
    float speed = 1.0f;
    float cycleOffset = 0.0f;
    bool footIK = false;
    bool writeDefaultValues = true;
    bool loop = false;
    bool mirror = false;
};

struct SelectorDescription
{
    uint32_t fullPathID = 0;
    bool isEntry = true;
    std::vector<std::pair<uint32_t, std::vector<ConditionDescription>>> transitions; // destination, conditions
};

struct StateMachineDescription
{
    std::vector<StateDescription> states;
    std::vector<TransitionDescription> anyStateTransitions;
    std::vector<SelectorDescription> selectors;
    uint32_t defaultState = 0;
    uint32_t motionSetCount = 1;
};

struct LayerDescription
{
    uint32_t stateMachine = 0;
    uint32_t motionSet = 0;
    MusclePoseMask bodyMask = MusclePoseMask::Full();
    std::vector<std::pair<uint32_t, float>> skeletonMask; // path hash, weight; empty: no mask
    uint32_t blendingMode = kLayerBlendingOverride;
    float defaultWeight = 1.0f;
    bool ikPass = false;
    bool syncedLayerAffectsTiming = false;
};

// A parameter: its hash, type (kFloatType, kIntType, kBoolType, kTriggerType) and default value.
struct ParameterDescription
{
    uint32_t id = 0;
    uint32_t type = kFloatType;
    float defaultValue = 0.0f; // ints and bools take it converted
};

struct ControllerDescription
{
    std::vector<ParameterDescription> parameters;
    std::vector<LayerDescription> layers;
    std::vector<StateMachineDescription> stateMachines;
};

// The gradient bands' pair data of n 2-D child positions (x, y pairs): pair (i, j) at i + j·n, a
// vector (two floats) and a scale each; the cartesian kind takes the difference of the positions,
// the polar kinds the angle between them and the magnitude step over their mean magnitude.
void ComputeBlend2DPairData(uint32_t kind, const float* positions, uint32_t n, float* pairVectors, float* pairScales);

// The bytes of a controller's runtime records, from the description's counts alone (nothing is
// built or allocated): its constant's one block, and the records each Animator playing it makes
// (the controller's input, memory and workspace with a blend-tree workspace per motion set, and
// the playable's state-mixer table). A 2-D blend node of n children alone keeps about 12 n² bytes
// of pair data and 4 n² of neighbour lists, so a stored controller of a few megabytes could ask
// for gigabytes: past kMaxControllerRecordBytes together a build refuses it before allocating.
struct ControllerRecordSize
{
    uint64_t constant = 0;
    uint64_t perPlayer = 0;
    uint64_t Total() const { return constant + perPlayer; }
};
constexpr uint64_t kMaxControllerRecordBytes = uint64_t(64) << 20;
ControllerRecordSize MeasureControllerRecords(const ControllerDescription& description);

// Each a single block from the allocator, of the size measured from the description beforehand,
// freed with one Deallocate (or the matching Destroy); null, with the reason in fault, when the
// result would not pass its validator, when a controller's motion-set count is more than the
// records of its layers may be sized by, when its records (or the tree's block) would take more
// than kMaxControllerRecordBytes, or when the allocator has no block ("out of memory").
BlendTreeData* BuildBlendTree(const BlendTreeDescription& description, uint32_t clipCount, memory::Allocator& allocator,
                              const char** fault = nullptr);
ControllerConstant* BuildControllerConstant(const ControllerDescription& description, uint32_t clipCount,
                                            memory::Allocator& allocator, const char** fault = nullptr);
void DestroyBuiltConstant(void* constant, memory::Allocator& allocator);
} // namespace kinetra
