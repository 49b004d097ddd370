#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Kinetra/Memories.h"

// The controller playable's state mixers of one state machine (defined above this runtime).
struct LayerTableEntry;

namespace kinetra
{
struct BlendTreeInput;
struct BlendTreeOutput;
struct BlendTreeWorkspace;

// Messages a state's behaviours receive: enter, exit, update, each with move and IK.
enum StateMessage : uint32_t
{
    kStateMessageEnter = 1,
    kStateMessageExit = 2,
    kStateMessageUpdate = 4,
    kStateMessageMove = 8,
    kStateMessageIK = 16,
    kStateMachineMessageEnter = 32,
    kStateMachineMessageExit = 64,
    kStateMessageNone = 128,
    kStateMessagesEntering = kStateMessageEnter | kStateMessageMove | kStateMessageIK,
    kStateMessagesUpdating = kStateMessageUpdate | kStateMessageMove | kStateMessageIK,
    kStateMessagesExiting = kStateMessageExit | kStateMessageMove | kStateMessageIK,
};

// The owner of an evaluation, who delivers sub-state-machine messages to scripts and may lose its
// controller while doing so (then the evaluation stops at once).
class StateMachineMessageHost
{
public:
    virtual ~StateMachineMessageHost() = default;
    virtual bool IsValid() const = 0;
    virtual void SendStateMachineMessage(uint32_t pathID, int32_t layer, uint32_t message) = 0;
};

// A layer's request to play a state (by identifier) or, with identifier 0, how the transition
// just taken starts its destination.
struct StateRequest
{
    uint32_t m_StateID = 0;
    float m_Offset = 0.0f;
    float m_Duration = 0.0f;
    float m_Time = 0.0f;
    float m_TimeOffset = 0.0f; // seconds
    bool m_Fixed = false;
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    float m_Speed = 1.0f;
    const ValueArray* m_Values = nullptr;
    const float* m_MotionSetWeights = nullptr;
    StateRequest* m_StateRequest = nullptr; // the main layer's
    uint32_t m_FirstEval = 0;
    StateMachineMessageHost* m_BehaviourHost = nullptr;
    int32_t m_MainLayerIndex = 0;
};

struct StateMachineOutput
{
    bool m_FootIK = false;
    uint32_t m_CurrentStateMessageFlags = kStateMessageNone;
    uint32_t m_NextStateMessageFlags = kStateMessageNone;
    ::LayerTableEntry* m_LayerTableEntry = nullptr;
    bool m_Interrupted = false;
};

// Per motion set the blend-tree records, and the tables an evaluation reads and marks.
struct StateMachineWorkspace
{
    uint32_t m_MotionSetCount = 0;
    BlendTreeInput** m_BlendTreeInputs = nullptr;
    BlendTreeOutput** m_BlendTreeOutputs = nullptr;
    BlendTreeWorkspace** m_BlendTreeWorkspaces = nullptr;
    const ValueTable* m_ValuesTable = nullptr;
    uint8_t* m_TriggerFlags = nullptr; // one per bool or trigger parameter, in table order
};

// What a transition test found: whether it passes and how far past its exit time the step went.
struct TransitionResult
{
    bool passes = false;
    float exitOvershoot = 0.0f;
};

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
// Blend-tree records sized for the largest tree (in nodes and leaves) of the state machine.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCount,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);

// The largest node count among the blend trees of the state machine's states.
uint32_t LargestBlendTreeNodeCount(const StateMachineConstant& constant);

bool EvaluateCondition(const ConditionConstant& condition, const ValueTable& table, const ValueArray& values);
bool AllConditionsHold(const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions, uint32_t count, const ValueTable& table,
                       const ValueArray& values);
// A transition at normalised times previous → now of the state it leaves.
TransitionResult EvaluateTransition(const TransitionConstant& transition, float now, float previous, const ValueTable& table,
                                    const ValueArray& values);
// Where a transition set stands in the interruption order of the running transition: 1 or 2, or
// -1 when the running transition's source does not list it; 0 for the any-state set.
int32_t InterruptionOrder(uint32_t interruptionSource, int32_t setKind);
// Set 0 the any-state transitions, 1 the current state's, 2 the next state's.
uint32_t TransitionCount(int32_t set, const StateMachineConstant& constant, const StateMachineMemory& memory);
const BlendTreeData* GetStateBlendTree(const StateConstant& state, uint32_t motionSet);
// Flags every trigger an "if" condition of the list uses, for the reset after the update.
void ConsumeTriggers(const OffsetPtr<OffsetPtr<ConditionConstant>>& conditions, uint32_t count, const ValueTable& table,
                     StateMachineWorkspace& workspace);
// The state a destination leads to through entry and exit selectors, or 0 (no selector passing,
// the host gone, or more selector steps than there are selectors: a cycle).
uint32_t ResolveDestination(const StateMachineConstant& constant, const ValueTable& table, const ValueArray& values,
                            uint32_t destination, const StateMachineInput& input, StateMachineMemory& memory,
                            StateMachineWorkspace& workspace);
// Takes the first of the count transitions that passes (a forbidden self-transition is skipped).
bool TryTransitions(const OffsetPtr<OffsetPtr<TransitionConstant>>& transitions, uint32_t count, float now, float previous,
                    TransitionResult& result, const StateMachineConstant& constant, const StateMachineInput& input,
                    StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                    int32_t sourceIndex);

// The first state whose identifiers hold id; -1 when none.
int32_t FindStateByID(const StateMachineConstant& constant, uint32_t id);
// The transition the state machine is in, or null.
const TransitionConstant* CurrentTransitionConstant(const StateMachineConstant& constant, const StateMachineMemory& memory);
// True when the evaluation's owner lost its controller: the remaining layers wait a frame.
bool ShouldStopLayerEvaluation(const StateMachineInput& input);
} // namespace kinetra
