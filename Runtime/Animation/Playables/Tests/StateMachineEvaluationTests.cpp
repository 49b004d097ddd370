/*
 * Steps a single state machine by hand and checks its transitions, the inputs of its state mixer
 * and the clip times that result. The fixture takes the controller's place: it creates the
 * constant, memory and workspace, wires them into the evaluation input and keeps the clips and the
 * mixer. A test writes parameters straight into the memory's values, sets m_FirstEval itself and
 * evaluates with a chosen time step. Input 0 of the mixer holds the current state's motion and
 * input 1 the next state's.
 */
#include <gtest/gtest.h>
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/StateMachineEvaluation.h"
#include "Runtime/Animation/Playables/Tests/TestAnimationClip.h"

using namespace kinetra;

namespace
{
constexpr uint32_t kGo = 100;

// Two states each playing one clip through a one-leaf blend tree; state 0 goes to state 1 when
// the bool "go" holds, in 0.25 of state 0's length.
ControllerDescription TwoStates()
{
    ControllerDescription d;
    d.parameters = {{kGo, kBoolType, 0}};
    StateMachineDescription& machine = d.stateMachines.emplace_back();
    machine.states.resize(2);
    for (uint32_t s = 0; s < 2; ++s)
    {
        StateDescription& state = machine.states[s];
        state.nameID = 500 + s;
        state.blendTreeIndices = {0};
        // The leaf's number is an index into the clip list, so state 0 plays clipA and state 1
        // plays clipB.
        state.blendTrees.emplace_back().Leaf(s);
    }
    TransitionDescription go;
    go.destination = 1;
    // State 0 has length 1 with the fixture's clips, so a step of 0.1 advances this transition by
    // 0.1 / 0.25 = 0.4.
    go.duration = 0.25f;
    go.conditions = {{kConditionIf, kGo, 0}};
    machine.states[0].transitions = {go};
    d.layers.emplace_back();
    return d;
}

// The controller's records with one state mixer of two empty inputs, as the controller builds it.
struct Layer
{
    memory::KinetraAllocator allocator{kMemAnimation};
    TestAnimationClip clipA{1, 1, false, 1}, clipB{2, 2, false, 2};
    ControllerConstant* controller = nullptr;
    ControllerMemory* memory = nullptr;
    ControllerWorkspace* workspace = nullptr;
    AnimationMixerPlayable* stateMixer = nullptr;
    AnimationMixerPlayable* mixers[1] = {};
    LayerTableEntry entry;
    AnimationSetClip clips[2];
    StateRequest request;
    StateMachineEvaluationInput input;

    explicit Layer(const ControllerDescription& description = TwoStates())
    {
        controller = BuildControllerConstant(description, 2, allocator);
        memory = CreateControllerMemory(*controller, allocator);
        workspace = CreateControllerWorkspace(*controller, allocator);
        stateMixer = AnimationPlayable::Create<AnimationMixerPlayable>(allocator);
        // Both inputs have to exist before the first evaluation, 0 for the current state and 1 for
        // the next, even though they start empty.
        stateMixer->SetInputConnection(nullptr, -1);
        stateMixer->SetInputConnection(nullptr, -1);
        mixers[0] = stateMixer;
        entry = {mixers, 1};
        Output().m_LayerTableEntry = &entry;
        Workspace().m_ValuesTable = controller->m_Values.Get();
        Workspace().m_TriggerFlags = workspace->m_TriggerFlags;
        clips[0] = {&clipA, clipA.GetClipConstant(), 1, {}};
        clips[1] = {&clipB, clipB.GetClipConstant(), 1, {}};
        // Static because only its address goes into the input, which is still read long after the
        // constructor has returned.
        static const float kFullWeight = 1.0f;
        // Conditions are tested against the controller memory's own values, so a parameter that a
        // test writes there counts from the next evaluation on.
        input.machine.m_Values = memory->m_Values.Get();
        input.machine.m_MotionSetWeights = &kFullWeight;
        input.machine.m_StateRequest = &request;
        input.clips = clips;
        input.clipCount = 2;
        input.allocator = &allocator;
    }
    ~Layer()
    {
        ReleaseAndDestroySubtree(stateMixer, allocator);
        DestroyControllerWorkspace(workspace, allocator);
        DestroyControllerMemory(memory, allocator);
        DestroyBuiltConstant(controller, allocator);
    }
    StateMachineMemory& Memory() { return *memory->m_StateMachineMemory[0]; }
    StateMachineWorkspace& Workspace() { return *workspace->m_StateMachineWorkspace[0]; }
    StateMachineOutput& Output() { return *workspace->m_StateMachineOutput[0]; }
    // Sets only the time step. m_FirstEval keeps what the test last put there, as no controller
    // advances it here.
    void Evaluate(float delta)
    {
        input.machine.m_DeltaTime = delta;
        EvaluateStateMachine(*controller->m_StateMachineArray[0], input, Output(), Memory(), Workspace());
    }
    // The clip node playing in state mixer input i, or null.
    AnimationClipPlayable* Playing(int32_t i)
    {
        // The path runs from the state mixer to the motion node to its clip node. The cast holds
        // for one-leaf motions; after an interruption input 0 is a pose node, so that case must
        // not be looked up this way.
        AnimationPlayable* motion = stateMixer->InputNode(i);
        return motion != nullptr ? static_cast<AnimationClipPlayable*>(motion->InputNode(0)) : nullptr;
    }
};
} // namespace

// The bool is set before the first step, yet the transition starts only on the second, once
// m_FirstEval is 1. Its progress then reads 0, 0.4, 0.8 and 1.2, and reaching 1 ends it.
TEST(StateMachineEvaluation, TransitionRunsAndFinishes)
{
    Layer layer;
    layer.memory->m_Values->m_BoolValues[0] = 1;
    layer.Evaluate(0.1f);
    ASSERT_NE(layer.Playing(0), nullptr) << "the current state's motion is built";
    EXPECT_EQ(layer.Playing(0)->GetClip(), &layer.clipA);
    EXPECT_NEAR(layer.Memory().m_CurrentStatePreviousTime, 0.1f, 1e-6f);
    EXPECT_FALSE(layer.Memory().m_InTransition) << "nothing is tested before the controller has advanced";
    EXPECT_EQ(layer.Output().m_CurrentStateMessageFlags, uint32_t(kStateMessagesUpdating));

    layer.input.machine.m_FirstEval = 1;
    layer.Evaluate(0.1f);
    ASSERT_TRUE(layer.Memory().m_InTransition);
    EXPECT_EQ(layer.Memory().m_NextStateIndex, 1u);
    ASSERT_NE(layer.Playing(1), nullptr) << "the next state's motion in input 1";
    EXPECT_EQ(layer.Playing(1)->GetClip(), &layer.clipB);
    EXPECT_EQ(layer.Output().m_NextStateMessageFlags, uint32_t(kStateMessagesEntering));
    EXPECT_EQ(layer.Memory().m_TransitionTime, 0.0f) << "the step that took it counts no progress";
    EXPECT_EQ(layer.stateMixer->GetInputWeight(1), 0.0f);

    layer.input.machine.m_FirstEval = 2;
    layer.Evaluate(0.1f);
    EXPECT_NEAR(layer.Memory().m_TransitionTime, 0.4f, 1e-5f);
    EXPECT_NEAR(layer.stateMixer->GetInputWeight(1), 0.4f, 1e-5f);
    EXPECT_NEAR(layer.stateMixer->GetInputWeight(0), 0.6f, 1e-5f);
    layer.Evaluate(0.1f);
    layer.Evaluate(0.1f);
    EXPECT_FALSE(layer.Memory().m_InTransition) << "time 1.2: finished";
    EXPECT_EQ(layer.Memory().m_CurrentStateIndex, 1u);
    EXPECT_EQ(layer.Memory().m_ExitStateIndex, 0u);
    // State 1 is already the current one here, while its motion still sits in input 1. The flag
    // records that the move to input 0 is due, and the next evaluation carries it out.
    EXPECT_TRUE(layer.Memory().m_FinishPending);
    EXPECT_EQ(layer.Output().m_CurrentStateMessageFlags, uint32_t(kStateMessagesExiting));

    // The next evaluation moves the next state's motion into input 0.
    layer.Evaluate(0.1f);
    EXPECT_FALSE(layer.Memory().m_FinishPending);
    ASSERT_NE(layer.Playing(0), nullptr);
    EXPECT_EQ(layer.Playing(0)->GetClip(), &layer.clipB);
    EXPECT_EQ(layer.stateMixer->InputNode(1), nullptr);
}

TEST(StateMachineEvaluation, JumpRequestsAndClipTimes)
{
    Layer layer;
    layer.input.machine.m_FirstEval = 1;
    layer.Evaluate(0.25f);
    EXPECT_NEAR(layer.Playing(0)->GetLocalTime(), 0.25f, 1e-6f) << "the clip's time follows the state's";
    EXPECT_NEAR(layer.Playing(0)->GetPreviousLocalTime(), 0.0f, 1e-6f);

    // A script's request to play state 501 (by its name's hash) from half-way, over 0.5.
    layer.request.m_StateID = 501;
    layer.request.m_Offset = 0.5f;
    layer.request.m_Duration = 0.5f;
    // This flag puts the request into effect. State 0's own transition can't be what starts,
    // because its bool is still false.
    layer.Memory().m_ActiveGotoState = true;
    layer.Evaluate(0.1f);
    EXPECT_TRUE(layer.Memory().m_InTransition);
    EXPECT_TRUE(layer.Memory().m_InDynamicTransition);
    EXPECT_EQ(layer.Memory().m_NextStateIndex, 1u);
    // Half of state 1's length of 1 is 0.5. The step that takes the request adds none of its 0.1,
    // or this would be 0.6.
    EXPECT_NEAR(layer.Memory().m_NextStatePreviousTime, 0.5f, 1e-5f);
    EXPECT_NEAR(layer.Playing(1)->GetLocalTime(), 0.5f, 1e-5f);
}

namespace
{
constexpr uint32_t kA = 200, kB = 201, kC = 202;

// Three states; state 0 leads to 1 on "a" and to 2 on "b", in the given order, over a long
// transition from its own list that the source may interrupt, in order; "c" leads anywhere to 2.
ControllerDescription Interruptible(bool aFirst, uint32_t interruptionSource)
{
    ControllerDescription d = TwoStates();
    // Removes the bool that state 0's transition from TwoStates tests, so that state's transition
    // list has to be replaced too, as is done below.
    d.parameters = {{kA, kBoolType, 0}, {kB, kBoolType, 0}, {kC, kBoolType, 0}};
    StateMachineDescription& machine = d.stateMachines[0];
    machine.states.resize(3);
    machine.states[2].nameID = 502;
    machine.states[2].blendTreeIndices = {0};
    machine.states[2].blendTrees.emplace_back().Leaf(1);
    TransitionDescription toA, toB, toC;
    toA.destination = 1;
    toA.conditions = {{kConditionIf, kA, 0}};
    // Ten lengths of state 0: a step of 0.1 covers only 0.01 of it, so the transition is still
    // running when the next parameter is raised.
    toA.duration = 10.0f;
    toA.interruptionSource = interruptionSource;
    toA.orderedInterruption = true;
    toB.destination = 2;
    toB.conditions = {{kConditionIf, kB, 0}};
    toC.destination = 2;
    toC.conditions = {{kConditionIf, kC, 0}};
    machine.states[0].transitions = aFirst ? std::vector<TransitionDescription>{toA, toB} : std::vector<TransitionDescription>{toB, toA};
    machine.anyStateTransitions = {toC};
    return d;
}
} // namespace

// Where b comes first in the list, a's transition is still the one taken at the start, because b
// is false then. The first two cases differ only in that order, and it decides whether b may break
// in. The any-state transition isn't bound by the order, but it too needs a source that allows
// interruption.
TEST(StateMachineEvaluation, InterruptionsFollowTheSourceAndTheOrder)
{
    const struct
    {
        const char* what;
        bool aFirst;
        uint32_t source;
        uint32_t raise; // the parameter set once the transition to state 1 runs
        uint32_t next;  // the next state after that
    } cases[] = {
        {"a later transition of the source waits", true, kInterruptionSource, kB, 1},
        {"an earlier one interrupts", false, kInterruptionSource, kB, 2},
        {"an any-state transition interrupts", true, kInterruptionSource, kC, 2},
        {"nothing interrupts without a source", false, kInterruptionNone, kC, 1},
    };
    for (const auto& c : cases)
    {
        Layer layer(Interruptible(c.aFirst, c.source));
        ValueArray& values = *layer.memory->m_Values;
        layer.input.machine.m_FirstEval = 1;
        values.m_BoolValues[0] = 1; // a
        layer.Evaluate(0.1f);
        ASSERT_TRUE(layer.Memory().m_InTransition) << c.what;
        ASSERT_EQ(layer.Memory().m_NextStateIndex, 1u) << c.what;
        // Clearing "a" doesn't stop the transition it started; the cases that stay at state 1 show
        // that.
        values.m_BoolValues[0] = 0;
        // Bools are stored in the order of the parameter list: a is 0, b is 1 and c is 2.
        values.m_BoolValues[c.raise == kB ? 1 : 2] = 1;
        layer.Evaluate(0.1f);
        EXPECT_EQ(layer.Memory().m_NextStateIndex, c.next) << c.what;
        EXPECT_EQ(layer.Output().m_Interrupted, c.next == 2) << c.what;
        if (c.next == 2)
        {
            EXPECT_TRUE(layer.Memory().m_InInterruptedTransition) << c.what;
            // The blend so far is frozen in a pose node at input 0.
            EXPECT_NE(dynamic_cast<AnimationPosePlayable*>(layer.stateMixer->InputNode(0)), nullptr) << c.what;
        }
    }
}
