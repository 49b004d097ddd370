/*
 * These tests build a small controller description into a constant, create the memory, input and
 * workspace a player needs from it, and check their starting state and sizes. They also damage
 * descriptions and a finished constant to see the validator refuse them, and check which clips
 * receive a cache and how large it is. Each record goes back to the allocator that made it, and
 * live block counts confirm that a build uses one block and a refused build keeps none.
 */
#include <gtest/gtest.h>
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/ClipData.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

using namespace kinetra;

namespace
{
// Two layers on one state machine of two states (the second layer synced on motion set 1, weight
// 0), a blend tree of three nodes in state 1, and float, int, bool and trigger parameters.
ControllerDescription TwoLayers(bool withBools = true)
{
    ControllerDescription d;
    d.parameters = {{100, kFloatType, 0.5f}, {101, kIntType, 3.0f}};
    if (withBools)
        d.parameters.insert(d.parameters.end(), {{102, kBoolType, 1.0f}, {103, kTriggerType, 0.0f}});
    StateMachineDescription& machine = d.stateMachines.emplace_back();
    machine.motionSetCount = 2;
    machine.states.resize(2);
    // There is one tree index per motion set, and -1 means no tree. State 0 has none at all; state
    // 1 has a tree for set 0 only.
    machine.states[0].blendTreeIndices = {-1, -1};
    BlendTreeDescription& tree = machine.states[1].blendTrees.emplace_back();
    // The root must be added before the leaves so that it is node 0; the leaves then become nodes
    // 1 and 2.
    tree.nodes.emplace_back();
    const std::vector<uint32_t> leaves = {tree.Leaf(0), tree.Leaf(1)};
    // This reference is taken after the leaves are added because growing the node vector can move
    // its elements and leave an earlier reference dangling.
    BlendNodeDescription& root = tree.nodes[0];
    root.thresholds = {0, 1};
    root.firstParameter = 100;
    root.children = leaves;
    machine.states[1].blendTreeIndices = {0, -1};
    TransitionDescription& go = machine.states[0].transitions.emplace_back();
    go.destination = 1;
    go.conditions = {{kConditionGreater, 100, 0.25f}};
    d.layers = {LayerDescription{}, LayerDescription{}};
    d.layers[1].motionSet = 1;
    d.layers[1].defaultWeight = 0.0f;
    d.layers[1].syncedLayerAffectsTiming = true;
    return d;
}
} // namespace

TEST(ControllerRecords, MadeFromTheConstant)
{
    KinetraTestAllocator allocator;
    // The 2 is the number of clips available, which covers the leaves' clip indices 0 and 1.
    ControllerConstant* constant = BuildControllerConstant(TwoLayers(), 2, allocator);
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(allocator.LiveBlocks(), 1u) << "one block";

    ControllerMemory* memory = CreateControllerMemory(*constant, allocator);
    EXPECT_EQ(memory->m_LayerCount, 2u);
    EXPECT_EQ(memory->m_LayerWeights[0], 1.0f);
    EXPECT_EQ(memory->m_LayerWeights[1], 0.0f);
    EXPECT_EQ(memory->m_Values->m_FloatValues[0], 0.5f) << "parameters start at their defaults";
    EXPECT_EQ(memory->m_Values->m_IntValues[0], 3);
    EXPECT_EQ(memory->m_Values->m_BoolValues[0], 1);
    EXPECT_EQ(memory->m_FirstEval, 0u);
    // Both layers play the same state machine, so there is one state machine memory, with room for
    // two motion sets.
    const StateMachineMemory& machine = *memory->m_StateMachineMemory[0];
    EXPECT_EQ(machine.m_MotionSetCount, 2u);
    EXPECT_EQ(machine.m_TransitionIndex, StateMachineMemory::kNone);
    EXPECT_EQ(machine.m_TransitionType, 1u);

    ControllerInput* input = CreateControllerInput(*constant, allocator);
    EXPECT_EQ(input->m_Speed, 1.0f);
    ASSERT_NE(input->m_StateRequests, nullptr);
    // Entry 1 exists although the controller has a single state machine, so requests are not
    // counted per state machine.
    EXPECT_EQ(input->m_StateRequests[1].m_StateID, 0u);

    ControllerWorkspace* workspace = CreateControllerWorkspace(*constant, allocator);
    EXPECT_EQ(workspace->m_StateMachineCount, 1u);
    ASSERT_NE(workspace->m_TriggerFlags, nullptr);
    const StateMachineOutput& output = *workspace->m_StateMachineOutput[0];
    EXPECT_EQ(output.m_CurrentStateMessageFlags, 128u);
    const StateMachineWorkspace& machineWorkspace = *workspace->m_StateMachineWorkspace[0];
    EXPECT_EQ(machineWorkspace.m_MotionSetCount, 2u);
    // Motion set 1 has no tree in either state, yet its workspace still has room for the three
    // nodes of set 0's tree.
    EXPECT_EQ(machineWorkspace.m_BlendTreeWorkspaces[1]->nodeCount, 3u) << "sized by the largest tree";
    // Only two of the three nodes are leaves; the output's room follows the node count, not the
    // leaf count.
    EXPECT_EQ(machineWorkspace.m_BlendTreeOutputs[0]->leafCount, 3u);

    DestroyControllerWorkspace(workspace, allocator);
    DestroyControllerInput(input, allocator);
    DestroyControllerMemory(memory, allocator);
    DestroyBuiltConstant(constant, allocator);
    DestroyControllerMemory(nullptr, allocator);
    DestroyControllerWorkspace(nullptr, allocator);
    DestroyControllerInput(nullptr, allocator);

    ControllerConstant* plain = BuildControllerConstant(TwoLayers(false), 2, allocator);
    ControllerWorkspace* noTriggers = CreateControllerWorkspace(*plain, allocator);
    EXPECT_EQ(noTriggers->m_TriggerFlags, nullptr) << "no bool or trigger parameter, no flags";
    DestroyControllerWorkspace(noTriggers, allocator);
    DestroyBuiltConstant(plain, allocator);
}

TEST(ControllerRecords, ValidatorRefusesIndicesOutOfRange)
{
    KinetraTestAllocator allocator;
    // Each case breaks one index of an otherwise valid description. The fixture has one state
    // machine, two motion sets, two states, one tree and two clips, so state machine 1, motion set
    // 2, destination 2 and tree 1 are each the first index out of range.
    const struct
    {
        const char* what;
        void (*damage)(ControllerDescription&);
    } cases[] = {
        {"a layer's state machine", [](ControllerDescription& d) { d.layers[1].stateMachine = 1; }},
        {"a layer's motion set", [](ControllerDescription& d) { d.layers[1].motionSet = 2; }},
        {"a transition's destination", [](ControllerDescription& d) { d.stateMachines[0].states[0].transitions[0].destination = 2; }},
        {"a selector destination", [](ControllerDescription& d) {
             // Destinations offset by kSelectorStateEncoding name a selector instead of a state,
             // and the fixture defines no selectors.
             d.stateMachines[0].states[0].transitions[0].destination = kSelectorStateEncoding + 1;
         }},
        {"the default state", [](ControllerDescription& d) { d.stateMachines[0].defaultState = 5; }},
        {"a motion set's blend tree", [](ControllerDescription& d) { d.stateMachines[0].states[1].blendTreeIndices[1] = 1; }},
        {"a blend-tree clip", [](ControllerDescription& d) { d.stateMachines[0].states[1].blendTrees[0].nodes[2].clipIndex = 9; }},
        // No value array holds a parameter of no known type: refused, nothing written past one.
        {"a parameter's type", [](ControllerDescription& d) { d.parameters.insert(d.parameters.begin(), {77, 6, 1.0f}); }},
    };
    for (const auto& c : cases)
    {
        // The description is made anew for every case, so damage from one cannot cause the refusal
        // of the next.
        ControllerDescription description = TwoLayers();
        c.damage(description);
        const char* fault = nullptr;
        EXPECT_EQ(BuildControllerConstant(description, 2, allocator, &fault), nullptr) << c.what;
        EXPECT_NE(fault, nullptr) << c.what;
    }
    // A refused build has to give back whatever it allocated before the fault was found.
    EXPECT_EQ(allocator.LiveBlocks(), 0u);

    // An int parameter's default far outside the int range is held at its end.
    ControllerDescription wide = TwoLayers();
    // Parameters appended last take the last int slots in the same order, after the fixture's own
    // int, so they are read back from the end of the array.
    wide.parameters.push_back({78, kIntType, 1e30f});
    wide.parameters.push_back({79, kIntType, -1e30f});
    ControllerConstant* clamped = BuildControllerConstant(wide, 2, allocator);
    ASSERT_NE(clamped, nullptr);
    const ValueArray& defaults = *clamped->m_DefaultValues;
    ASSERT_GE(defaults.m_IntCount, 2u);
    // 2147483520 is 2^31 - 128, the largest float below 2^31. INT32_MAX itself rounds up to 2^31
    // as a float, which no int32_t can hold. The lower end, -2^31, is exact.
    EXPECT_EQ(defaults.m_IntValues[defaults.m_IntCount - 2], 2147483520);
    EXPECT_EQ(defaults.m_IntValues[defaults.m_IntCount - 1], INT32_MIN);
    DestroyBuiltConstant(clamped, allocator);

    // A damaged stored constant is caught the same way.
    ControllerConstant* constant = BuildControllerConstant(TwoLayers(), 2, allocator);
    // The constant must pass untouched first, so that the refusal below can come only from the
    // changed count.
    ASSERT_EQ(ValidateControllerConstant(*constant, 2), nullptr);
    // The fixture has no any-state transitions, so this count promises an entry that is not there.
    constant->m_StateMachineArray[0]->m_AnyStateTransitionConstantCount = 1;
    EXPECT_STREQ(ValidateControllerConstant(*constant, 2), "a transition is missing");
    DestroyBuiltConstant(constant, allocator);
}

TEST(ControllerRecords, ClipCachesForClipsWithCurves)
{
    KinetraTestAllocator allocator;
    ClipDescription description;
    // One streamed curve and three constants make four curves in all, which the cache sizes below
    // are worked out from.
    description.streamCurves = {{ClipCurveSegment::Constant(0, 1)}};
    description.constants = {1, 2, 3};
    ClipConstant* clip = BuildClipConstant(description, allocator);
    AnimationSetBindings* bindings = CreateAnimationSetBindingsCore(3, 1, 2, allocator);
    EXPECT_EQ(bindings->m_Indices[1], -1);
    EXPECT_EQ(bindings->m_Masks[0], nullptr);
    // Any address stands for the clip object: the runtime only asks whether there is one.
    const IAnimationClip* someClip = reinterpret_cast<const IAnimationClip*>(bindings);
    // The 2 is how many of the clip's curves the bindings keep. Slots 0 and 2 share one clip
    // constant.
    bindings->m_Clips[0] = {someClip, clip, 2, {}};
    bindings->m_Clips[1] = {someClip, nullptr, 0, {}}; // a clip without curves
    bindings->m_Clips[2] = {nullptr, clip, 2, {}};    // an empty slot

    // With false, the cache covers the clip's own curves, so all three constants get a place.
    ClipMemorySet* set = CreateClipMemorySet(*bindings, false, allocator);
    ASSERT_NE(set->m_ClipCaches[0], nullptr);
    EXPECT_EQ(set->m_ClipCaches[0]->constantValueCount, 3u) << "the clip's whole curve count";
    EXPECT_EQ(set->m_ClipCaches[1], nullptr);
    // Slot 2 has curve data but no clip object, and that alone is enough to leave it without a
    // cache.
    EXPECT_EQ(set->m_ClipCaches[2], nullptr);
    // The first set must be freed before its pointer is reused, or its caches would be lost.
    DestroyClipMemorySet(set, allocator);
    set = CreateClipMemorySet(*bindings, true, allocator);
    // Of the two curves kept, the streamed one comes first, which leaves 2 - 1 = 1 constant.
    EXPECT_EQ(set->m_ClipCaches[0]->constantValueCount, 1u) << "the bindings keep two curves";
    DestroyClipMemorySet(set, allocator);

    // The core owns each clip's index arrays.
    bindings->m_Clips[0].m_Bindings.floats = allocator.AllocateArray<int16_t>(4, 2, -1);
    DestroyAnimationSetBindingsCore(bindings, allocator);
    // The bindings only refer to the clip constant, from two slots at once, so it is freed here,
    // once, by the code that built it.
    DestroyClipConstant(clip, allocator);
    DestroyAnimationSetBindingsCore(nullptr, allocator);
    DestroyClipMemorySet(nullptr, allocator);
}
