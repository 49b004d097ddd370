#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Animator/Tests/AnimatorTestScene.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Core/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"

// Stored controllers whose every index evaluation reads is set out of range or to the wrong kind,
// and stored controllers whose built records would be far larger than what is stored: each is
// refused when it is loaded, with its message, or (where the evaluation defines the answer) plays
// without harm.
namespace
{
using kinetra::BlendNodeDescription;
using kinetra::ControllerDescription;

uint32_t Hash(const char* name) { return AnimatorStringToHash(name); }

class StoredControllerFaultTest : public AnimatorScene
{
protected:
    // The controller read back from what source stores (the type-tolerant read), awakened as the
    // loader does.
    AnimatorController& ReadBack(AnimatorController& source)
    {
        AnimatorController& copy = Fresh<AnimatorController>();
        const StoredObject stored = StoreObject(source);
        ReadStoredObject(copy, stored.tree, stored.bytes);
        copy.AwakeAfterLoad(0);
        return copy;
    }

    // A stored controller of the description over the clips, as it is read back.
    AnimatorController& Load(const ControllerDescription& description, const std::vector<AnimationClip*>& clips, const char* name)
    {
        AnimatorController& source = Fresh<AnimatorController>();
        source.SetName(name);
        source.Build(description, clips);
        return ReadBack(source);
    }

    // Plays the controller on a fresh Animator for some frames, with its parameters moving and its
    // triggers set, so every state, transition and blend tree it reaches is evaluated.
    void PlaySomeFrames(AnimatorController& controller)
    {
        Animator& animator = MakeAnimator(MakeHero());
        animator.SetRuntimeAnimatorController(&controller);
        ASSERT_TRUE(animator.IsInitialized());
        AnimatorControllerPlayable* playable = animator.GetControllerPlayable();
        ASSERT_NE(playable, nullptr);
        for (int frame = 0; frame < 12; ++frame)
        {
            const float x = float(frame % 5) * 0.5f - 0.5f;
            for (const char* name : {"Speed", "Direction"})
                playable->SetFloat(Hash(name), name[0] == 'S' ? x : -x);
            playable->SetInteger(Hash("Count"), frame);
            playable->SetBool(Hash("On"), frame % 2 == 0);
            if (frame % 3 == 0)
                playable->SetTrigger(Hash("Go"));
            Frame(0.2f, {&animator});
        }
    }

    AnimationClip& AClip()
    {
        GenericClipDescription clip;
        clip.curves = {PositionX("Cube", {{0, 0}, {1, 1}})};
        clip.length = 1.0f;
        clip.loop = true;
        return MakeClip(clip);
    }
};

// Every kind of index the evaluation reads from a stored controller, each sound: float, int, bool
// and trigger parameters; "Idle" (clip 0) going to "Move" on the "Go" trigger; "Move", the default
// state, a 1-D node on "Speed" over a cartesian 2-D node, a direct node and a 1-D chain; "Strafe",
// a directional 2-D node; an any-state transition to "Strafe"; an entry selector to "Move"; and a
// second layer playing the second motion set of the one state machine.
ControllerDescription EveryIndex()
{
    ControllerDescription d;
    d.parameters = {{Hash("Speed"), kinetra::kFloatType, 0.5f}, {Hash("Direction"), kinetra::kFloatType, 0.0f},
                    {Hash("Count"), kinetra::kIntType, 1.0f}, {Hash("On"), kinetra::kBoolType, 0.0f},
                    {Hash("Go"), kinetra::kTriggerType, 0.0f}};
    kinetra::StateMachineDescription& machine = d.stateMachines.emplace_back();
    machine.motionSetCount = 2;
    machine.defaultState = 1;
    machine.states.resize(3);
    for (size_t s = 0; s < machine.states.size(); ++s)
    {
        const std::string name = s == 0 ? "Idle" : s == 1 ? "Move" : "Strafe";
        machine.states[s].nameID = Hash(name.c_str());
        machine.states[s].fullPathID = machine.states[s].pathID = Hash(("Base Layer." + name).c_str());
        machine.states[s].blendTreeIndices = {0, 0};
        machine.states[s].loop = true;
    }
    machine.states[0].blendTrees.emplace_back().Leaf(0);

    // Move: node 0 (1-D on Speed) over 1 (cartesian on Speed, Direction), 2 (direct) and 3 (1-D on
    // Direction over 1-D node 4 on Speed); leaves 5, 6 (clip 1) and 7.
    kinetra::BlendTreeDescription& move = machine.states[1].blendTrees.emplace_back();
    move.nodes.resize(5);
    const uint32_t a = move.Leaf(0), b = move.Leaf(1), c = move.Leaf(0, 0.5f);
    BlendNodeDescription* n = move.nodes.data();
    n[0].firstParameter = Hash("Speed");
    n[0].thresholds = {-1, 0, 1};
    n[0].children = {1, 2, 3};
    n[1].kind = kinetra::kCartesianGradient2D;
    n[1].firstParameter = Hash("Speed");
    n[1].secondParameter = Hash("Direction");
    n[1].positions = {{0, 0}, {1, 0}, {0, 1}};
    n[1].children = {a, b, c};
    n[2].kind = kinetra::kDirectWeights;
    n[2].directParameters = {Hash("Speed"), 0xFFFFFFFFu};
    n[2].children = {a, b};
    n[3].firstParameter = Hash("Direction");
    n[3].thresholds = {0, 1};
    n[3].children = {4, c};
    n[4].firstParameter = Hash("Speed");
    n[4].thresholds = {0, 1};
    n[4].children = {a, b};

    kinetra::BlendTreeDescription& strafe = machine.states[2].blendTrees.emplace_back();
    strafe.nodes.resize(1);
    const uint32_t left = strafe.Leaf(0), right = strafe.Leaf(1);
    strafe.nodes[0].kind = kinetra::kDirectional2D;
    strafe.nodes[0].firstParameter = Hash("Speed");
    strafe.nodes[0].secondParameter = Hash("Direction");
    strafe.nodes[0].positions = {{-1, 0}, {1, 0}};
    strafe.nodes[0].children = {left, right};

    kinetra::TransitionDescription go;
    go.destination = 1;
    go.conditions = {{kinetra::kConditionIf, Hash("Go"), 0.0f}};
    machine.states[0].transitions.push_back(go);
    kinetra::TransitionDescription back;
    back.destination = kinetra::kSelectorStateEncoding; // through the entry selector
    back.hasExitTime = true;
    back.exitTime = 0.5f;
    machine.states[2].transitions.push_back(back);
    kinetra::TransitionDescription fast;
    fast.destination = 2;
    fast.conditions = {{kinetra::kConditionGreater, Hash("Speed"), 0.75f}, {kinetra::kConditionEquals, Hash("Count"), 4.0f}};
    fast.canTransitionToSelf = false;
    machine.anyStateTransitions.push_back(fast);
    machine.selectors.emplace_back().transitions = {{1, {{kinetra::kConditionIf, Hash("On"), 0.0f}}}, {0, {}}};

    d.layers.resize(2);
    d.layers[1].motionSet = 1;
    d.layers[1].defaultWeight = 0.5f;
    d.layers[1].syncedLayerAffectsTiming = true;
    return d;
}

using Damage = std::function<void(ControllerDescription&)>;

kinetra::StateMachineDescription& Machine(ControllerDescription& d) { return d.stateMachines[0]; }
BlendNodeDescription& MoveNode(ControllerDescription& d, size_t i) { return d.stateMachines[0].states[1].blendTrees[0].nodes[i]; }
} // namespace

// One row per stored index evaluation reads, set out of range or to the wrong kind. A blend node
// reads its parameters as floats: one that names a trigger, a bool or an int (the sample's only
// parameter is a trigger, whose float array is null) is refused, whatever the node's kind, however
// deep. Were any loaded, playing it would read past its records (as it did, ending the player).
TEST_F(StoredControllerFaultTest, EachStoredIndexOutOfRangeOrOfTheWrongKindIsRefusedAtLoad)
{
    constexpr const char* kNotFloat = "a blend node's parameter is not a float parameter";
    constexpr const char* kNoState = "a transition leads to a state or selector the state machine does not have";
    constexpr const char* kChild = "a blend node's child does not follow it inside the tree";
    const struct
    {
        const char* what;
        const char* fault;
        Damage damage;
    } cases[] = {
        // The sample's controller has one parameter, a trigger: no float array at all.
        {"a 1-D node on the only parameter, a trigger", kNotFloat,
         [](ControllerDescription& d) {
             d.parameters = {{Hash("Go"), kinetra::kTriggerType, 0.0f}};
             MoveNode(d, 0).firstParameter = Hash("Go");
         }},
        {"a 1-D node on a trigger among floats", kNotFloat, [](ControllerDescription& d) { MoveNode(d, 0).firstParameter = Hash("Go"); }},
        // A bool's index past the floats: read past the float array.
        {"a 2-D node on a bool whose index is past the floats", kNotFloat,
         [](ControllerDescription& d) {
             for (const char* name : {"B1", "B2", "B3", "B4"})
                 d.parameters.push_back({Hash(name), kinetra::kBoolType, 1.0f});
             MoveNode(d, 1).secondParameter = Hash("B4");
         }},
        {"a 1-D node on a bool", kNotFloat, [](ControllerDescription& d) { MoveNode(d, 0).firstParameter = Hash("On"); }},
        {"a 1-D node on an int", kNotFloat, [](ControllerDescription& d) { MoveNode(d, 0).firstParameter = Hash("Count"); }},
        {"a cartesian node's first parameter a trigger", kNotFloat, [](ControllerDescription& d) { MoveNode(d, 1).firstParameter = Hash("Go"); }},
        {"a cartesian node's second parameter an int", kNotFloat, [](ControllerDescription& d) { MoveNode(d, 1).secondParameter = Hash("Count"); }},
        {"a polar node's second parameter a bool", kNotFloat,
         [](ControllerDescription& d) {
             MoveNode(d, 1).kind = kinetra::kPolarGradient2D;
             MoveNode(d, 1).secondParameter = Hash("On");
         }},
        {"a directional node on a trigger", kNotFloat,
         [](ControllerDescription& d) { Machine(d).states[2].blendTrees[0].nodes[0].secondParameter = Hash("Go"); }},
        {"a direct node's parameter a trigger", kNotFloat, [](ControllerDescription& d) { MoveNode(d, 2).directParameters[1] = Hash("Go"); }},
        {"a direct node's parameter an int", kNotFloat, [](ControllerDescription& d) { MoveNode(d, 2).directParameters[0] = Hash("Count"); }},
        {"a node deep in a chain on a trigger", kNotFloat, [](ControllerDescription& d) { MoveNode(d, 4).firstParameter = Hash("Go"); }},
        {"a wide 1-D node on a bool", kNotFloat,
         [](ControllerDescription& d) {
             kinetra::BlendTreeDescription& tree = Machine(d).states[0].blendTrees[0];
             tree.nodes[0] = BlendNodeDescription();
             tree.nodes[0].firstParameter = Hash("On");
             std::vector<uint32_t> leaves;
             for (uint32_t i = 0; i < 64; ++i)
             {
                 leaves.push_back(tree.Leaf(i % 2));
                 tree.nodes[0].thresholds.push_back(float(i));
             }
             tree.nodes[0].children = leaves;
         }},
        {"a state's transition to a state past the states", kNoState, [](ControllerDescription& d) { Machine(d).states[0].transitions[0].destination = 3; }},
        {"a state's transition to a selector past the selectors", kNoState,
         [](ControllerDescription& d) { Machine(d).states[2].transitions[0].destination = kinetra::kSelectorStateEncoding + 1; }},
        {"an any-state transition past the states", kNoState, [](ControllerDescription& d) { Machine(d).anyStateTransitions[0].destination = 29999; }},
        {"a selector's destination past the states", "a selector transition leads to a state or selector the state machine does not have",
         [](ControllerDescription& d) { Machine(d).selectors[0].transitions[1].first = 7; }},
        {"the default state past the states", "the default state is not one of the state machine's states",
         [](ControllerDescription& d) { Machine(d).defaultState = 3; }},
        {"a layer's state machine past the machines", "a layer names a state machine the controller does not have",
         [](ControllerDescription& d) { d.layers[1].stateMachine = 1; }},
        {"a layer's motion set past the machine's", "a layer names a motion set its state machine does not have",
         [](ControllerDescription& d) { d.layers[1].motionSet = 2; }},
        {"a machine's motion sets past its layers", "a state machine has more motion sets than layers playing it",
         [](ControllerDescription& d) { Machine(d).motionSetCount = 3; }},
        {"a motion set's blend tree past the state's", "a state's motion set names a blend tree the state does not have",
         [](ControllerDescription& d) { Machine(d).states[1].blendTreeIndices[1] = 1; }},
        {"a motion set's blend tree below none", "a state's motion set names a blend tree the state does not have",
         [](ControllerDescription& d) { Machine(d).states[2].blendTreeIndices[0] = -2; }},
        {"a blend child past the nodes", kChild, [](ControllerDescription& d) { MoveNode(d, 3).children[1] = 8; }},
        {"a blend child before its parent", kChild, [](ControllerDescription& d) { MoveNode(d, 3).children[0] = 2; }},
        {"a blend child its own parent", kChild, [](ControllerDescription& d) { MoveNode(d, 0).children[0] = 0; }},
        {"a leaf's clip past the clips", "a blend-tree leaf names a clip the controller does not have",
         [](ControllerDescription& d) { MoveNode(d, 6).clipIndex = 2; }},
        {"a blend node of no kind", "a blend node has an unknown blend kind", [](ControllerDescription& d) { MoveNode(d, 3).kind = 7; }},
        {"a 1-D node's thresholds short of its children", "a 1-D blend node's thresholds do not cover its children",
         [](ControllerDescription& d) { MoveNode(d, 0).thresholds.pop_back(); }},
        {"a 2-D node's positions short of its children", "a 2-D blend node's positions do not cover its children",
         [](ControllerDescription& d) { MoveNode(d, 1).positions.pop_back(); }},
        {"a direct node's parameters short of its children", "a direct blend node's parameters do not cover its children",
         [](ControllerDescription& d) { MoveNode(d, 2).directParameters.pop_back(); }},
        {"a parameter of no value type", "a parameter has no default value",
         [](ControllerDescription& d) { d.parameters.push_back({Hash("Where"), 6, 0.0f}); }},
    };
    {
        SCOPED_TRACE("the sound controller");
        LogCapture log;
        AnimatorController& sound = Load(EveryIndex(), {&AClip(), &AClip()}, "Sound");
        ASSERT_NE(sound.GetControllerConstant(), nullptr);
        EXPECT_EQ(log.Count("corrupt stored data"), 0);
        PlaySomeFrames(sound);
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ControllerDescription description = EveryIndex();
        c.damage(description);
        LogCapture log;
        AnimatorController& copy = Load(description, {&AClip(), &AClip()}, "Broken");
        EXPECT_EQ(copy.GetControllerConstant(), nullptr);
        EXPECT_EQ(copy.GetAnimationSetBindings(), nullptr);
        EXPECT_EQ(log.Count(std::string("AnimatorController 'Broken' has corrupt stored data (") + c.fault + "); it is left without states."), 1);
        // A controller that was let through is played as a player would.
        if (copy.GetControllerConstant() != nullptr)
            PlaySomeFrames(copy);
    }
}

// Where the evaluation defines what a stored value means, the controller loads and plays: a
// parameter ID the table lacks weighs a blend node's children nothing and fails a condition, a
// condition on a parameter of a type its mode does not take fails, a state's speed parameter of no
// float type leaves the speed as it is, and a condition mode or interruption source of no known
// kind never passes or interrupts.
TEST_F(StoredControllerFaultTest, StoredValuesTheEvaluationDefinesLoadAndPlay)
{
    const struct
    {
        const char* what;
        Damage damage;
    } cases[] = {
        {"a 1-D node on a parameter the table lacks", [](ControllerDescription& d) { MoveNode(d, 0).firstParameter = Hash("Gone"); }},
        {"a 2-D node on a parameter the table lacks", [](ControllerDescription& d) { MoveNode(d, 1).secondParameter = Hash("Gone"); }},
        {"a direct node on a parameter the table lacks", [](ControllerDescription& d) { MoveNode(d, 2).directParameters[0] = Hash("Gone"); }},
        {"a condition on a parameter the table lacks",
         [](ControllerDescription& d) { Machine(d).states[0].transitions[0].conditions[0].parameter = Hash("Gone"); }},
        {"an if on a float", [](ControllerDescription& d) { Machine(d).states[0].transitions[0].conditions[0].parameter = Hash("Speed"); }},
        {"a greater on a trigger", [](ControllerDescription& d) { Machine(d).anyStateTransitions[0].conditions[0].parameter = Hash("Go"); }},
        {"an equals on a float", [](ControllerDescription& d) { Machine(d).anyStateTransitions[0].conditions[1].parameter = Hash("Speed"); }},
        {"a condition of no mode", [](ControllerDescription& d) { Machine(d).selectors[0].transitions[0].second[0].mode = 99; }},
        {"a speed parameter that is an int, a mirror one a trigger, a cycle offset one lacking",
         [](ControllerDescription& d) {
             for (kinetra::StateDescription& state : Machine(d).states)
             {
                 state.speedParameter = Hash("Count");
                 state.mirrorParameter = Hash("Go");
                 state.cycleOffsetParameter = Hash("Gone");
             }
         }},
        {"an interruption source of no kind", [](ControllerDescription& d) { Machine(d).anyStateTransitions[0].interruptionSource = 9; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ControllerDescription description = EveryIndex();
        c.damage(description);
        LogCapture log;
        AnimatorController& copy = Load(description, {&AClip(), &AClip()}, "Odd");
        ASSERT_NE(copy.GetControllerConstant(), nullptr);
        EXPECT_EQ(log.Count("corrupt stored data"), 0);
        PlaySomeFrames(copy);
    }
}

namespace
{
// One state whose blend tree is a chain of cartesian 2-D nodes of 256 children each (the most a
// node may have): each the next node and leaves, the last only leaves, the 256 leaves shared.
// Each node keeps about 1 MB of built pair data and neighbour lists, from about 3 KB stored.
ControllerDescription Wide2DChain(uint32_t nodes)
{
    ControllerDescription d;
    d.parameters = {{Hash("Speed"), kinetra::kFloatType, 0.5f}, {Hash("Direction"), kinetra::kFloatType, 0.5f}};
    d.layers.emplace_back();
    kinetra::StateDescription& state = d.stateMachines.emplace_back().states.emplace_back();
    state.blendTreeIndices = {0};
    kinetra::BlendTreeDescription& tree = state.blendTrees.emplace_back();
    tree.nodes.resize(nodes);
    std::vector<uint32_t> leaves;
    for (uint32_t i = 0; i < 256; ++i)
        leaves.push_back(tree.Leaf(0));
    for (uint32_t i = 0; i < nodes; ++i)
    {
        BlendNodeDescription& node = tree.nodes[i];
        node.kind = kinetra::kCartesianGradient2D;
        node.firstParameter = Hash("Speed");
        node.secondParameter = Hash("Direction");
        node.children = leaves;
        if (i + 1 < nodes)
            node.children[0] = i + 1;
        for (uint32_t k = 0; k < 256; ++k)
            node.positions.push_back({float(k % 16), float(k / 16) + 1.0f});
    }
    return d;
}

BaseAllocator& AnimationMemory() { return *GetMemoryManager().GetAllocatorForLabel(kMemAnimation); }
} // namespace

// A stored controller's built records are bounded as a whole, not only per node: 512 valid 2-D
// nodes of 256 children (1.6 MB stored) once built 1.3 GB, held twice while measured. Sized from
// the stored counts before anything is built, it is refused with its message and nothing large is
// allocated; one just under the bound (kFit such nodes, about 66 MB) is built and plays, one node
// more is refused.
TEST_F(StoredControllerFaultTest, AControllerWhoseRecordsPassTheBoundIsRefusedBeforeTheyAreMade)
{
    constexpr uint32_t kFit = 63; // the most such nodes whose records keep within 64 MiB
    AnimationClip& clip = AClip();
    {
        // The stored form, made first: writing it builds nothing.
        AnimatorController& source = Fresh<AnimatorController>();
        source.SetName("Huge");
        const ControllerDescription huge = Wide2DChain(512);
        const size_t before = AnimationMemory().GetAllocatedMemorySize();
        const size_t peakBefore = AnimationMemory().GetPeakAllocatedMemorySize();
        EXPECT_FALSE(source.Build(huge, {&clip}));
        const StoredObject stored = StoreObject(source);
        AnimatorController& copy = Fresh<AnimatorController>();
        LogCapture log;
        ReadStoredObject(copy, stored.tree, stored.bytes);
        copy.AwakeAfterLoad(0);
        EXPECT_EQ(copy.GetControllerConstant(), nullptr);
        EXPECT_EQ(log.Count("AnimatorController 'Huge' has corrupt stored data (its runtime records would take more than 64 MiB); it is "
                            "left without states."),
                  1);
        // The stored description, its copies and the read itself are all that was allocated.
        const size_t limit = std::max(peakBefore, before + (size_t(32) << 20));
        EXPECT_LE(AnimationMemory().GetPeakAllocatedMemorySize(), limit) << "the records were built before the refusal";
    }
    {
        LogCapture log;
        AnimatorController& fits = Load(Wide2DChain(kFit), {&clip}, "Large");
        ASSERT_NE(fits.GetControllerConstant(), nullptr);
        EXPECT_EQ(log.Count("corrupt stored data"), 0);
        Animator& animator = MakeAnimator(MakeHero());
        animator.SetRuntimeAnimatorController(&fits);
        EXPECT_TRUE(animator.IsInitialized());
        for (int frame = 0; frame < 3; ++frame)
            Frame(0.1f, {&animator});
    }
    {
        LogCapture log;
        AnimatorController& past = Load(Wide2DChain(kFit + 1), {&clip}, "Larger");
        EXPECT_EQ(past.GetControllerConstant(), nullptr);
        EXPECT_EQ(log.Count("AnimatorController 'Larger' has corrupt stored data (its runtime records would take more than 64 MiB); it is "
                            "left without states."),
                  1);
    }
}
