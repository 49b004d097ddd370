/*
 * Checks the state machine's decisions one at a time: whether a condition or exit time holds,
 * which transition is taken, where a selector leads, how a state is looked up and in what order
 * interruptions are considered. Each test describes a machine with plain structs and hands it to a
 * fixture that builds the constant, the memory and the workspace. The tests then write parameter
 * values or memory fields directly, call one function and read back what it returned or changed.
 * Calls on one fixture share that state, so later expectations in a test can depend on earlier
 * calls.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/StateMachine.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

using namespace kinetra;

namespace
{
// Conditions name a parameter by these identifiers, while its value sits in a slot counted per
// type. A trigger is stored with the bools, so on is bool slot 0 and jump is bool slot 1; speed
// and count are each slot 0 of their own array.
constexpr uint32_t kSpeed = 100, kCount = 101, kOn = 102, kJump = 103;

// Remembers the sub-state-machine messages and can lose its controller on a chosen one.
class RecordingHost final : public StateMachineMessageHost
{
public:
    bool IsValid() const override { return m_Valid; }
    void SendStateMachineMessage(uint32_t pathID, int32_t layer, uint32_t message) override
    {
        messages.push_back({pathID, layer, message});
        // The message is stored before the count is compared, so the one that makes the host
        // invalid is itself recorded. With invalidAfter at 0 the comparison cannot succeed,
        // because at least one message is present by now, and the host stays valid.
        if (messages.size() == invalidAfter)
            m_Valid = false;
    }
    struct Message
    {
        uint32_t pathID;
        int32_t layer;
        uint32_t message;
    };
    std::vector<Message> messages;
    size_t invalidAfter = 0;

private:
    bool m_Valid = true;
};

// One state machine of three states and its records, parameters speed (float), count (int), on
// (bool) and jump (trigger).
struct Machine
{
    KinetraTestAllocator allocator;
    ControllerConstant* controller = nullptr;
    ControllerMemory* memory = nullptr;
    ControllerWorkspace* workspace = nullptr;
    StateRequest request;
    StateMachineInput input;
    RecordingHost host;

    explicit Machine(const StateMachineDescription& description)
    {
        ControllerDescription d;
        d.parameters = {{kSpeed, kFloatType, 0}, {kCount, kIntType, 0}, {kOn, kBoolType, 0}, {kJump, kTriggerType, 0}};
        d.stateMachines = {description};
        d.layers.emplace_back();
        controller = BuildControllerConstant(d, 4, allocator);
        EXPECT_NE(controller, nullptr);
        memory = CreateControllerMemory(*controller, allocator);
        workspace = CreateControllerWorkspace(*controller, allocator);
        // TryTransitions receives the state machine's workspace but no value table, so the table
        // and the trigger flags reach it through these two pointers. They alias the controller's
        // own objects, which is why the tests can read the flags from workspace->m_TriggerFlags.
        Workspace().m_ValuesTable = controller->m_Values.Get();
        Workspace().m_TriggerFlags = workspace->m_TriggerFlags;
        input.m_Values = memory->m_Values.Get();
        // The input keeps the addresses of the request and host members, so a Machine has to stay
        // where it was constructed.
        input.m_StateRequest = &request;
        input.m_BehaviourHost = &host;
        // The selector test expects this 3 as the layer of the message it inspects, so the two
        // must change together.
        input.m_MainLayerIndex = 3;
    }
    ~Machine()
    {
        // The workspace points into the controller's value table, so it goes before the constant
        // that owns the table.
        DestroyControllerWorkspace(workspace, allocator);
        DestroyControllerMemory(memory, allocator);
        DestroyBuiltConstant(controller, allocator);
    }
    const StateMachineConstant& Constant() { return *controller->m_StateMachineArray[0]; }
    StateMachineMemory& Memory() { return *memory->m_StateMachineMemory[0]; }
    StateMachineWorkspace& Workspace() { return *workspace->m_StateMachineWorkspace[0]; }
    StateMachineOutput& Output() { return *workspace->m_StateMachineOutput[0]; }
    ValueArray& Values() { return *memory->m_Values; }
    const ValueTable& Table() { return *controller->m_Values; }
    // The later time comes before the earlier one. The source is the index of the state that owns
    // the list, or -1 for the any-state list, and a count below the list's length offers just its
    // first transitions.
    bool Try(const OffsetPtr<OffsetPtr<TransitionConstant>>& transitions, uint32_t count, float now, float previous, int32_t source,
             TransitionResult& result)
    {
        return TryTransitions(transitions, count, now, previous, result, Constant(), input, Output(), Memory(), Workspace(), source);
    }
};

StateMachineDescription ThreeStates()
{
    StateMachineDescription d;
    d.states.resize(3);
    for (uint32_t i = 0; i < 3; ++i)
    {
        // State 1, for example, answers to 11, 21 and 31. The three ranges stay apart until the
        // path ID of state 2 is replaced below.
        d.states[i].nameID = 10 + i;
        d.states[i].pathID = 20 + i;
        d.states[i].fullPathID = 30 + i;
    }
    d.states[2].pathID = 31; // shares an identifier with state 1's full path
    return d;
}

// No exit time is set here. With an empty condition list as well, a state's transition has nothing
// that lets it pass, so a caller has to add one or the other.
TransitionDescription To(uint32_t destination, std::vector<ConditionDescription> conditions = {})
{
    TransitionDescription t;
    t.destination = destination;
    t.conditions = std::move(conditions);
    return t;
}
} // namespace

TEST(StateMachine, ConditionsByModeAndType)
{
    Machine m(ThreeStates());
    m.Values().m_FloatValues[0] = 0.5f;
    m.Values().m_IntValues[0] = 2;
    m.Values().m_BoolValues[0] = 1;
    // Mode and type have to agree. A mismatch, an unknown mode or an identifier absent from the
    // table gives false rather than an error: kConditionGreater on the bool stays false although
    // its value 1 is above the threshold 0.
    const struct
    {
        uint32_t mode, parameter;
        float threshold;
        bool holds;
    } cases[] = {
        {kConditionIf, kOn, 0, true},          {kConditionIfNot, kOn, 0, false},      {kConditionIf, kJump, 0, false},
        {kConditionIfNot, kJump, 0, true},     {kConditionGreater, kSpeed, 0.25f, true}, {kConditionLess, kSpeed, 0.25f, false},
        {kConditionGreater, kCount, 1.5f, true}, {kConditionEquals, kCount, 2, true},  {kConditionNotEqual, kCount, 2, false},
        {kConditionEquals, kSpeed, 0.5f, false}, // equality is for ints
        {kConditionIf, kSpeed, 0, false},      {kConditionGreater, kOn, 0, false},    // wrong types
        {kConditionExitTime, kSpeed, 0, false}, {42, kSpeed, 0, false},              {kConditionIf, 999, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EvaluateCondition({c.mode, c.parameter, c.threshold}, m.Table(), m.Values()), c.holds)
            << "mode " << c.mode << " parameter " << c.parameter;
}

TEST(StateMachine, ExitTimesWithinAStepAndTheirOvershoot)
{
    // For exit times below 1 the fractional parts are compared, and a fraction that goes down
    // means the cycle's end was crossed: 0.9 to 1.1 becomes 0.9 to 0.1 and passes 0.05 by 0.05.
    // For 2.5, the step from 0.4 to 0.6 does not pass even though it covers the fraction 0.5.
    const struct
    {
        float exitTime, previous, now;
        bool passes;
        float overshoot;
    } cases[] = {
        {0.75f, 0.7f, 1.1f, true, 0.35f}, // wrapped
        {0.75f, 1.7f, 1.8f, true, 0.05f}, // the fractional parts, a cycle later
        {0.75f, 0.5f, 0.7f, false, 0},     {0.05f, 0.9f, 1.1f, true, 0.05f},
        {2.5f, 2.4f, 2.6f, true, 0.1f},   // above 1: the times themselves
        {2.5f, 0.4f, 0.6f, false, 0},      {0.75f, 0.75f, 0.8f, false, 0}, // the interval is open at the start
    };
    for (const auto& c : cases)
    {
        TransitionDescription description = To(1);
        description.hasExitTime = true;
        description.exitTime = c.exitTime;
        StateMachineDescription d = ThreeStates();
        d.states[0].transitions = {description};
        Machine machine(d);
        const TransitionConstant& transition = *machine.Constant().m_StateConstantArray[0]->m_TransitionConstantArray[0];
        // Swapping the two times would change the result: 0.5 to 0.7 would become 0.7 to 0.5, a
        // step that wraps and passes 0.75.
        const TransitionResult r = EvaluateTransition(transition, c.now, c.previous, machine.Table(), machine.Values());
        EXPECT_EQ(r.passes, c.passes) << c.exitTime << " over " << c.previous << " → " << c.now;
        if (c.passes)
        {
            EXPECT_NEAR(r.exitOvershoot, c.overshoot, 1e-5f);
        }
    }

    // Neither exit time nor condition: never.
    StateMachineDescription d = ThreeStates();
    d.states[0].transitions = {To(1)};
    Machine never(d);
    EXPECT_FALSE(EvaluateTransition(*never.Constant().m_StateConstantArray[0]->m_TransitionConstantArray[0], 1, 0, never.Table(),
                                    never.Values())
                     .passes);
}

TEST(StateMachine, TakingTransitions)
{
    StateMachineDescription d = ThreeStates();
    TransitionDescription self = To(0, {{kConditionIf, kOn, 0}});
    self.canTransitionToSelf = false;
    // With on and jump both set, the conditions of all three hold, so the choice rests on list
    // order and the self-transition rule. Index 0 is skipped, index 1 leads to state 2, and index
    // 2 is left untaken.
    d.states[0].transitions = {self, To(2, {{kConditionIf, kJump, 0}}), To(1, {{kConditionIf, kOn, 0}, {kConditionIf, kJump, 0}})};
    d.states[0].transitions[1].offset = 0.25f;
    d.states[0].transitions[1].duration = 0.5f;
    Machine m(d);
    m.Values().m_BoolValues[0] = 1; // on
    m.Values().m_BoolValues[1] = 1; // jump
    // The start time expected below is 0.5, the same as the time passed in, so it is not scaled by
    // this duration.
    m.Memory().m_CurrentStateDuration = 2.0f;
    const StateConstant& state = *m.Constant().m_StateConstantArray[0];
    TransitionResult result;
    ASSERT_TRUE(m.Try(state.m_TransitionConstantArray, 3, 0.5f, 0.4f, 0, result));
    // The self-transition is forbidden outside a transition; the second one wins before the third.
    EXPECT_EQ(m.Memory().m_TransitionIndex, 1u);
    EXPECT_EQ(m.Memory().m_NextStateIndex, 2u);
    EXPECT_EQ(m.Memory().m_TransitionSourceStateIndex, 0u);
    EXPECT_TRUE(m.Memory().m_InTransition);
    EXPECT_FALSE(m.Memory().m_InInterruptedTransition);
    EXPECT_TRUE(m.Memory().m_ActiveGotoState);
    EXPECT_EQ(m.Memory().m_TransitionDuration, 0.5f);
    EXPECT_EQ(m.Memory().m_TransitionStartTime, 0.5f) << "no exit time: the time it started";
    EXPECT_EQ(m.request.m_Offset, 0.25f);
    EXPECT_EQ(m.Output().m_NextStateMessageFlags, uint32_t(kStateMessagesEntering));
    // The trigger the taken transition used is flagged for the reset; the third one's is not used.
    EXPECT_EQ(m.workspace->m_TriggerFlags[1], 1);
    EXPECT_EQ(m.workspace->m_TriggerFlags[0], 0) << "a bool is never flagged";

    // Inside a transition the self-transition may run.
    ASSERT_TRUE(m.Try(state.m_TransitionConstantArray, 1, 0.6f, 0.5f, 0, result));
    // The count of 1 offered just the self-transition that was refused before. It passes now
    // because the first call left m_InTransition set, so these two calls cannot be reordered.
    EXPECT_EQ(m.Memory().m_NextStateIndex, 0u);
    EXPECT_TRUE(m.Memory().m_InInterruptedTransition);

    // An exit overshoot becomes the destination's time offset in seconds.
    StateMachineDescription timed = ThreeStates();
    TransitionDescription exit = To(1);
    exit.hasExitTime = true;
    exit.exitTime = 0.5f;
    timed.anyStateTransitions = {exit};
    Machine t(timed);
    // The step ends at 0.75, which is 0.25 past the exit time; 0.25 of a 4 second state is the 1.0
    // second offset. The start time is then the exit time 0.5, not the 0.75 at which the step
    // ended.
    t.Memory().m_CurrentStateDuration = 4.0f;
    ASSERT_TRUE(t.Try(t.Constant().m_AnyStateTransitionConstantArray, 1, 0.75f, 0.25f, -1, result));
    EXPECT_NEAR(t.request.m_TimeOffset, 1.0f, 1e-5f);
    EXPECT_EQ(t.Memory().m_TransitionStartTime, 0.5f);
    EXPECT_EQ(CurrentTransitionConstant(t.Constant(), t.Memory()), t.Constant().m_AnyStateTransitionConstantArray[0].Get())
        << "a source of -1 reads the any-state transitions";
}

TEST(StateMachine, SelectorsResolveThroughSubStateMachines)
{
    // A destination of kSelectorStateEncoding + n means selector n, and a smaller one is a state
    // index. The first transition whose conditions hold is followed, so the unconditional one has
    // to come last. Unlike in a state's list, an empty condition list passes here.
    StateMachineDescription d = ThreeStates();
    // Entry 0 leads to exit 1 when jumping, else to state 1; exit 1 leads to state 2.
    d.selectors = {{700, true, {{kSelectorStateEncoding + 1, {{kConditionIf, kJump, 0}}}, {1, {}}}},
                   {800, false, {{2, {}}}},
                   {900, true, {{kSelectorStateEncoding + 3, {}}}},
                   {901, true, {{kSelectorStateEncoding + 2, {}}}}};
    Machine m(d);
    // Jump is clear, so the walk goes from selector 0 straight to state 1 and a single message is
    // sent, carrying the selector's path ID.
    EXPECT_EQ(ResolveDestination(m.Constant(), m.Table(), m.Values(), kSelectorStateEncoding, m.input, m.Memory(), m.Workspace()), 1u);
    ASSERT_EQ(m.host.messages.size(), 1u);
    EXPECT_EQ(m.host.messages[0].pathID, 700u);
    EXPECT_EQ(m.host.messages[0].layer, 3);
    EXPECT_EQ(m.host.messages[0].message, uint32_t(kStateMachineMessageEnter));
    EXPECT_EQ(m.Memory().m_TransitionType, 1u | 2u);

    m.Values().m_BoolValues[1] = 1;
    // The host keeps appending, so the list is emptied to count one walk. This one enters 700,
    // leaves through 800 and ends in state 2, which makes two messages.
    m.host.messages.clear();
    EXPECT_EQ(ResolveDestination(m.Constant(), m.Table(), m.Values(), kSelectorStateEncoding, m.input, m.Memory(), m.Workspace()), 2u);
    ASSERT_EQ(m.host.messages.size(), 2u);
    EXPECT_EQ(m.host.messages[1].message, uint32_t(kStateMachineMessageExit));
    EXPECT_EQ(m.workspace->m_TriggerFlags[1], 1) << "the selector transition took the trigger";

    // Two selectors leading to each other: state 0, not a hang.
    EXPECT_EQ(ResolveDestination(m.Constant(), m.Table(), m.Values(), kSelectorStateEncoding + 2, m.input, m.Memory(), m.Workspace()),
              0u);
    // The host losing its controller during a message ends the walk.
    m.host.messages.clear();
    // The limit is compared with the list's size, so the list must be empty first. Jump is still
    // set and a full walk would send two messages and return 2; one message and a result of 0 show
    // that it stopped early.
    m.host.invalidAfter = 1;
    EXPECT_EQ(ResolveDestination(m.Constant(), m.Table(), m.Values(), kSelectorStateEncoding, m.input, m.Memory(), m.Workspace()), 0u);
    EXPECT_EQ(m.host.messages.size(), 1u);
    EXPECT_TRUE(ShouldStopLayerEvaluation(m.input));
    // Having no host differs from having one that turned invalid: evaluation goes on.
    StateMachineInput ownerless;
    EXPECT_FALSE(ShouldStopLayerEvaluation(ownerless));
}

TEST(StateMachine, LookupsAndInterruptionOrder)
{
    Machine m(ThreeStates());
    // Names, paths and full paths are all accepted. For 31, a search that tried the path IDs of
    // all states first would return 2, since state 1 matches by its full path.
    EXPECT_EQ(FindStateByID(m.Constant(), 11), 1);
    EXPECT_EQ(FindStateByID(m.Constant(), 12), 2);
    EXPECT_EQ(FindStateByID(m.Constant(), 20), 0);
    EXPECT_EQ(FindStateByID(m.Constant(), 31), 1) << "shared by two states: the lower index";
    EXPECT_EQ(FindStateByID(m.Constant(), 99), -1);
    EXPECT_EQ(CurrentTransitionConstant(m.Constant(), m.Memory()), nullptr);

    // Kind 0 stands for the any-state list, 1 for the current state's and 2 for the next state's,
    // as in TransitionCount below. The position is the place in the order, and -1 means the list
    // is not consulted; an unknown source such as 7 gives -1 for the next state's list.
    const struct
    {
        uint32_t source;
        int32_t kind, position;
    } orders[] = {{kInterruptionSource, 1, 1},       {kInterruptionSource, 2, -1}, {kInterruptionDestination, 1, -1},
                  {kInterruptionDestination, 2, 1}, {kInterruptionSourceThenDestination, 2, 2},
                  {kInterruptionDestinationThenSource, 1, 2}, {kInterruptionNone, 1, -1}, {7, 2, -1}, {kInterruptionSource, 0, 0}};
    for (const auto& o : orders)
        EXPECT_EQ(InterruptionOrder(o.source, o.kind), o.position) << o.source << "/" << o.kind;

    StateMachineDescription d = ThreeStates();
    d.states[1].transitions = {To(0, {{kConditionIf, kOn, 0}}), To(2, {{kConditionIf, kOn, 0}})};
    d.anyStateTransitions = {To(1, {{kConditionIf, kOn, 0}})};
    Machine counted(d);
    // The three lists hold 1, 2 and 0 transitions, so reading the wrong list changes the count.
    counted.Memory().m_CurrentStateIndex = 1;
    counted.Memory().m_NextStateIndex = 2;
    EXPECT_EQ(TransitionCount(0, counted.Constant(), counted.Memory()), 1u);
    EXPECT_EQ(TransitionCount(1, counted.Constant(), counted.Memory()), 2u);
    EXPECT_EQ(TransitionCount(2, counted.Constant(), counted.Memory()), 0u);
    EXPECT_EQ(GetStateBlendTree(*counted.Constant().m_StateConstantArray[0], 0), nullptr);
}
