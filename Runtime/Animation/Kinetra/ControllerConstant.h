#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"

namespace kinetra
{
struct ValueArray;
struct ValueTable;

// Condition modes of a transition.
enum ConditionMode : uint32_t
{
    kConditionIf = 1,
    kConditionIfNot = 2,
    kConditionGreater = 3,
    kConditionLess = 4,
    kConditionExitTime = 5, // never holds as a condition: exit time is a transition field
    kConditionEquals = 6,
    kConditionNotEqual = 7,
};

// Which transitions may interrupt a running one, and in which order their sets are tested.
enum InterruptionSource : uint32_t
{
    kInterruptionNone = 0,
    kInterruptionSource = 1,
    kInterruptionDestination = 2,
    kInterruptionSourceThenDestination = 3,
    kInterruptionDestinationThenSource = 4,
};

// A destination at or above this names a selector state (entry or exit of a sub-state machine).
constexpr uint32_t kSelectorStateEncoding = 30000;

struct ConditionConstant
{
    uint32_t m_ConditionMode = kConditionIf;
    uint32_t m_EventID = 0; // the parameter
    float m_EventThreshold = 0.0f;
};

struct TransitionConstant
{
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState = 0; // a state index, or kSelectorStateEncoding + a selector index
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    float m_ExitTime = 0.0f;
    bool m_HasExitTime = false;
    bool m_HasFixedDuration = false;
    uint32_t m_InterruptionSource = kInterruptionNone;
    bool m_OrderedInterruption = false;
    bool m_CanTransitionToSelf = false;
};

struct StateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray;
    uint32_t m_BlendTreeConstantIndexCount = 0;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray; // per motion set, -1 for none
    uint32_t m_BlendTreeConstantCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeData>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_FullPathID = 0;
    uint32_t m_TagID = 0;
    uint32_t m_SpeedParamID = 0;      // 0: none
    uint32_t m_MirrorParamID = 0;
    uint32_t m_CycleOffsetParamID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = false;
    bool m_WriteDefaultValues = true;
    bool m_Loop = false;
    bool m_Mirror = false;
};

struct SelectorTransitionConstant
{
    uint32_t m_Destination = 0;
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
};

// The entry or exit of a sub-state machine: where its transitions lead, first passing one wins.
struct SelectorStateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<SelectorTransitionConstant>> m_TransitionConstantArray;
    uint32_t m_FullPathID = 0;
    bool m_IsEntry = true;
};

struct StateMachineConstant
{
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_SelectorStateConstantCount = 0;
    OffsetPtr<OffsetPtr<SelectorStateConstant>> m_SelectorStateConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 1;
};

// A weight per transform path, limiting which nodes a layer animates.
struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;
};

struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;
};

enum LayerBlendingMode : uint32_t
{
    kLayerBlendingOverride = 0,
    kLayerBlendingAdditive = 1,
};

// A layer: which state machine drives it (and which of that machine's motion sets it plays), its
// masks, blending and default weight.
struct LayerConstant
{
    uint32_t m_StateMachineIndex = 0;
    uint32_t m_StateMachineMotionSetIndex = 0;
    MusclePoseMask m_BodyMask = MusclePoseMask::Full();
    OffsetPtr<SkeletonMask> m_SkeletonMask; // null: every node
    uint32_t m_Binding = 0;
    uint32_t m_LayerBlendingMode = kLayerBlendingOverride;
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = false;
    bool m_SyncedLayerAffectsTiming = false;
};

struct ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueTable> m_Values;        // the parameters
    OffsetPtr<ValueArray> m_DefaultValues;
};

// Null when the controller is sound, else what is wrong with it: every array its count promises,
// layers naming state machines and motion sets they have, default states, transition and selector
// destinations and blend-tree indices in range, blend trees sound with clips below clipCount and
// every parameter a blend node reads a float one (or one the table lacks, which weighs nothing),
// and the parameter table with its default values, each entry's index inside the values of its
// type. Checked once when a controller is loaded or built, so that evaluation may trust every index.
const char* ValidateControllerConstant(const ControllerConstant& controller, uint32_t clipCount);
} // namespace kinetra
