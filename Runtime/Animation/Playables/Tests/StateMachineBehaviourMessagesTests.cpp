/*
 * Checks how state and state machine messages reach script behaviours, using a sender and a
 * behaviour map filled by hand. A key and a layer select a range of positions, the positions
 * select behaviours, and the scripts write to a shared log that the tests read back as text. The
 * same log decides whether the sender counts as valid, so emptying it resets that too. The last
 * test leaves the routing aside and checks which behaviours get Awake and OnEnable.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/StateMachineBehaviourMessages.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// An unknown name is reported with EXPECT, because ASSERT can't be used in a function that returns
// a value; the null then goes on to the caller.
ScriptingClassPtr TestClass(const char* name)
{
    ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", name);
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

std::string TakeStateLog()
{
    // Take returns the entries joined by "|" and empties the log, so a second read with nothing
    // logged in between gives an empty string.
    ScriptingInvocation take(TestClass("StateLog"), "Take");
    return ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(take.Invoke()));
}

// The controller's behaviours and map, valid until a behaviour logs "remove".
class TestSender final : public IStateMachineBehaviourSender
{
public:
    bool IsValid() const override
    {
        // Asks without emptying the log. Once a script has logged "remove" the sender stays
        // invalid until TakeStateLog clears the entry, and then it is valid again.
        ScriptingInvocation has(TestClass("StateLog"), "Has");
        has.arguments.AddString("remove");
        return !has.InvokeBool();
    }
    bool HasBehaviours() const override { return !behaviours.empty(); }
    const dynamic_array<int32_t>& GetBehaviours() const override { return behaviours; }
    const StateMachineBehaviourMap* GetBehaviourMap() const override { return &map; }

    dynamic_array<int32_t> behaviours{kMemTempAlloc};
    StateMachineBehaviourMap map;
};

class BehaviourMessagesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(GetTestScriptImage(), nullptr);
        // The log is kept on the script side and outlasts a test, so entries left by an earlier
        // one are dropped here.
        TakeStateLog();
        host.animator = CreateObjectOfClass(95, 0, kMemBaseObject, kCreateObjectDefault);
        host.sender = &sender;
    }
    void TearDown() override
    {
        for (int32_t id : sender.behaviours)
            DestroyObject(ResolveInstanceIDToObject(id));
        DestroyObject(host.animator);
        if (playable != nullptr)
            playable->DestroyGraph(allocator);
    }
    // A behaviour of the script class at the next index of the controller's behaviours.
    uint32_t Add(const char* script)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(CreateObjectOfClass(kClassMonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetScriptClass(TestClass(script), nullptr);
        sender.behaviours.push_back(behaviour->GetInstanceID());
        return uint32_t(sender.behaviours.size() - 1);
    }
    // The behaviours at these indices for (key, layer); entries must be added in key order.
    void Attach(uint32_t key, int32_t layer, std::vector<uint32_t> indices)
    {
        // An entry holds its first position and a count, so it has to be added before its
        // positions. With {0} attached for key 7, layer 0, and then {1, 2} for key 7, layer 2, the
        // second entry starts at 1 and counts 2.
        sender.map.entries.push_back({key, layer, uint32_t(sender.map.positions.size()), uint32_t(indices.size())});
        for (uint32_t index : indices)
            sender.map.positions.push_back(index);
    }
    AnimatorStateInfo State(uint32_t key)
    {
        // The full path is the key looked up in the map, and 0.5 is the time that shows up in the
        // log, as in "enter 0 0.5 True".
        AnimatorStateInfo info;
        info.m_FullPath = key;
        info.m_NormalizedTime = 0.5f;
        return info;
    }

    TestSender sender;
    StateMachineBehaviourHost host;
    kinetra::memory::KinetraAllocator allocator{kMemAnimation};
    AnimationPlayable* playable = nullptr;
};
} // namespace

// Sending returns true when at least one behaviour completed the message. It returns false when
// the key and layer have no entry, or when no behaviour found there implements the message.
// Behaviours run in the order of their positions, which the joined log shows.
TEST_F(BehaviourMessagesTest, StateMessagesReachTheStatesBehaviours)
{
    Attach(7, 0, {Add("EnterLogger")});
    Attach(7, 2, {Add("ControllerEnterLogger"), Add("EnterLogger")});
    Attach(9, 0, {0});
    EXPECT_TRUE(SendStateMessage(host, State(7), 0, kinetra::kStateMessageEnter));
    EXPECT_EQ(TakeStateLog(), "enter 0 0.5 True");
    EXPECT_TRUE(SendStateMessage(host, State(7), 2, kinetra::kStateMessageEnter));
    // Without a controller playable the longer form gets null as its last argument.
    EXPECT_EQ(TakeStateLog(), "enter with controller False|enter 2 0.5 True");
    EXPECT_TRUE(SendStateMessage(host, State(9), 0, kinetra::kStateMessageExit));
    EXPECT_EQ(TakeStateLog(), "exit 0");

    EXPECT_FALSE(SendStateMessage(host, State(8), 0, kinetra::kStateMessageEnter)) << "no entry";
    EXPECT_FALSE(SendStateMessage(host, State(7), 1, kinetra::kStateMessageEnter)) << "no entry for that layer";
    EXPECT_FALSE(SendStateMessage(host, State(9), 0, kinetra::kStateMessageUpdate)) << "not implemented";
    EXPECT_EQ(TakeStateLog(), "");
    EXPECT_EQ(FindBehaviourRange(host, {7, 2}), (std::pair<uint32_t, uint32_t>(1, 2)));
}

TEST_F(BehaviourMessagesTest, TheControllerPlayableIsTheLongFormsLastArgument)
{
    // Kept in the fixture's member so that TearDown destroys it.
    playable = AnimationPlayable::Create<AnimationMixerPlayable>(allocator);
    host.controllerPlayable = playable;
    Attach(3, 0, {Add("MachineLogger")});
    EXPECT_TRUE(SendStateMachineMessage(host, 3, 0, kinetra::kStateMachineMessageEnter));
    EXPECT_TRUE(SendStateMachineMessage(host, 3, 0, kinetra::kStateMachineMessageExit));
    // A native-only node has no managed object: the argument is null.
    EXPECT_EQ(TakeStateLog(), "machine enter 3|machine exit 3 False");
    // The state machine's own messages go through the host.
    host.SendStateMachineMessage(3, 0, kinetra::kStateMachineMessageEnter);
    EXPECT_EQ(TakeStateLog(), "machine enter 3");
}

TEST_F(BehaviourMessagesTest, FailuresStopOnlyWhatTheyShould)
{
    LogCapture capture;
    Attach(1, 0, {Add("ThrowingEnter"), Add("EnterLogger")});
    Attach(2, 0, {Add("ThrowingEnter")});
    // Index 1 is the EnterLogger added for key 1. For that key it runs even though ThrowingEnter
    // failed before it; here it doesn't, because RemovingEnter has made the sender invalid.
    Attach(4, 0, {Add("RemovingEnter"), 1});
    EXPECT_TRUE(SendStateMessage(host, State(1), 0, kinetra::kStateMessageEnter)) << "the second one completed";
    EXPECT_EQ(TakeStateLog(), "enter 0 0.5 True");
    EXPECT_FALSE(SendStateMessage(host, State(2), 0, kinetra::kStateMessageEnter)) << "only an exception";
    EXPECT_EQ(capture.CountContaining("entering"), 2) << "each exception logged once";

    EXPECT_TRUE(SendStateMessage(host, State(4), 0, kinetra::kStateMessageEnter));
    EXPECT_EQ(TakeStateLog(), "remove") << "the controller went: the rest are not called";

    // An unknown message is warned about once per behaviour that could receive it.
    SendStateMessage(host, State(1), 0, 0x80);
    EXPECT_EQ(capture.Count("Unknow Message ID: 80"), 2);
}

TEST_F(BehaviourMessagesTest, ControllerTemplatesRunNoLifeCycle)
{
    // A behaviour stored in the controller asset is a template for the Animators' copies: it gets
    // no Awake or OnEnable; a copy made at run time and a shared one do.
    const struct
    {
        const char* script;
        bool persistent;
        const char* log;
    } cases[] = {
        {"TemplateProbe", true, ""},
        {"TemplateProbe", false, "awake|enable"},
        {"SharedTemplateProbe", true, "shared awake|shared enable"},
    };
    for (const auto& c : cases)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(CreateObjectOfClass(kClassMonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetIsPersistent(c.persistent);
        behaviour->SetScriptClass(TestClass(c.script), nullptr);
        // Drops whatever creating this behaviour or destroying the previous one logged, so that
        // the comparison sees only what AwakeAfterLoad causes.
        TakeStateLog();
        EXPECT_EQ(behaviour->IsStateMachineTemplate(), c.persistent && std::string(c.script) == "TemplateProbe") << c.script;
        behaviour->AwakeAfterLoad(kAwakeDefault);
        EXPECT_EQ(TakeStateLog(), c.log) << c.script << (c.persistent ? " stored" : " made at run time");
        behaviour->SetIsPersistent(false);
        DestroyObject(behaviour);
    }
}
