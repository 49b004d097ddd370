/*
 * Runs a table of builders against allocators that fail on purpose. Each case is built once with
 * working memory to count its allocations, then once more for every one of them with that single
 * allocation failing, and must then report that nothing was built. BuiltController and a humanoid
 * avatar, held in allocators of their own, supply the finished constants that the record cases
 * read. A second test pins the controller build to a single allocation.
 */
#include <gtest/gtest.h>
#include <functional>
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/Tests/HumanBuilder.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/Tests/SkeletonBuilder.h"

using namespace kinetra;

namespace
{
// One layer playing a state with one clip.
ControllerDescription OneState()
{
    ControllerDescription d;
    d.layers.emplace_back();
    StateDescription& state = d.stateMachines.emplace_back().states.emplace_back();
    state.blendTreeIndices = {0};
    state.blendTrees.emplace_back().Leaf(0);
    return d;
}

// Every kind of record the controller build makes: parameters of each type, a synced layer with a
// skeleton mask, transitions with conditions, a selector, and 1-D, 2-D and direct blend nodes.
ControllerDescription EveryRecord()
{
    ControllerDescription d;
    d.parameters = {{100, kFloatType, 0.5f}, {101, kIntType, 3.0f}, {102, kBoolType, 1.0f}, {103, kTriggerType, 0.0f}};
    StateMachineDescription& machine = d.stateMachines.emplace_back();
    machine.motionSetCount = 2;
    // Both states are made before a reference into either is taken, since growing the vector later
    // would leave tree and go dangling.
    machine.states.resize(2);
    // A state lists one tree index per motion set, with -1 where it has none: state 0 plays
    // nothing, and state 1 has tree 0 in set 0 and nothing in set 1.
    machine.states[0].blendTreeIndices = {-1, -1};
    BlendTreeDescription& tree = machine.states[1].blendTrees.emplace_back();
    tree.nodes.resize(3);
    // The three branch nodes exist before the leaves are added, so node 0 can name nodes 1 and 2
    // as its children; those two then share the same pair of leaves.
    const std::vector<uint32_t> leaves = {tree.Leaf(0), tree.Leaf(0)};
    tree.nodes[0].thresholds = {0, 1};
    tree.nodes[0].firstParameter = 100;
    tree.nodes[0].children = {1, 2};
    tree.nodes[1].kind = kCartesianGradient2D;
    tree.nodes[1].firstParameter = tree.nodes[1].secondParameter = 100;
    tree.nodes[1].positions = {{0, 0}, {1, 1}};
    tree.nodes[1].children = leaves;
    tree.nodes[2].kind = kDirectWeights;
    tree.nodes[2].directParameters = {100, 100};
    tree.nodes[2].children = leaves;
    machine.states[1].blendTreeIndices = {0, -1};
    TransitionDescription& go = machine.states[0].transitions.emplace_back();
    go.destination = 1;
    go.conditions = {{kConditionGreater, 100, 0.25f}};
    // This takes a copy, so the transition must already have its destination and conditions.
    machine.anyStateTransitions.push_back(go);
    machine.selectors.emplace_back().transitions = {{0, {{kConditionIf, 102, 0.0f}}}};
    d.layers = {LayerDescription{}, LayerDescription{}};
    // Neither state has a tree in motion set 1, so this layer takes the build through the -1
    // indices.
    d.layers[1].motionSet = 1;
    d.layers[1].skeletonMask = {{7, 1.0f}};
    d.layers[1].syncedLayerAffectsTiming = true;
    return d;
}

ClipDescription OneCurve()
{
    ClipDescription d;
    d.streamCurves = {{ClipCurveSegment::Linear(0, 0, 1, 1), ClipCurveSegment::Constant(1, 1)}};
    d.stopTime = 1.0f;
    return d;
}

// A constant made in memory of its own, for the records a test builds from it.
struct BuiltController
{
    KinetraTestAllocator allocator;
    ControllerConstant* constant = nullptr;
    BuiltController()
    {
        const char* fault = nullptr;
        constant = BuildControllerConstant(EveryRecord(), 1, allocator, &fault);
        // ASSERT_NE returns from the enclosing function and cannot be used in a constructor, so a
        // failure is only recorded here and the test checks the constant again before using it.
        EXPECT_NE(constant, nullptr) << (fault != nullptr ? fault : "");
    }
    ~BuiltController() { DestroyBuiltConstant(constant, allocator); }
};
} // namespace

// Whatever allocation of a build fails, the build refuses what it was making, frees what it had
// made (the allocator checks) and reports it; it never writes through the null block.
TEST(BuilderAllocationFailure, EachFailedAllocationIsARefusal)
{
    SkeletonBuilder avatar({-1, 0, 1, 2});
    SkeletonBuilder rootChain({-1, 0});
    HumanBuilder human(true);
    BuiltController controller;
    ASSERT_NE(controller.constant, nullptr);
    const ControllerConstant& constant = *controller.constant;
    // The humanoid lives here for the whole test, apart from the allocators of the cases, so its
    // blocks do not enter their counts or meet a forced failure.
    KinetraTestAllocator avatarMemory;
    AvatarConstant* humanoid = CreateAvatarConstant(&avatar.Get(), nullptr, nullptr, &human.Human(), nullptr, -1, xform(), avatarMemory);
    ASSERT_NE(humanoid, nullptr);
    // Each build frees its own result with the allocator it was given, so a run leaves nothing
    // behind whichever way it ends. The destroy call comes before the result is compared with
    // null, which means a failed run passes it null.
    const struct
    {
        const char* what;
        bool reportsFault; // a builder that says why; the records only come back null
        std::function<bool(memory::Allocator&, const char**)> build; // true when something was built
    } cases[] = {
        {"controller block", true,
         [](memory::Allocator& a, const char** fault) {
             ControllerConstant* built = BuildControllerConstant(EveryRecord(), 1, a, fault);
             DestroyBuiltConstant(built, a);
             return built != nullptr;
         }},
        {"blend-tree block", true,
         [](memory::Allocator& a, const char** fault) {
             // The description is a temporary that lasts until the end of this statement, so the
             // tree built from it must not point back into it.
             BlendTreeData* built = BuildBlendTree(EveryRecord().stateMachines[0].states[1].blendTrees[0], 1, a, fault);
             DestroyBuiltConstant(built, a);
             return built != nullptr;
         }},
        {"one-state controller block", true,
         [](memory::Allocator& a, const char** fault) {
             ControllerConstant* built = BuildControllerConstant(OneState(), 1, a, fault);
             DestroyBuiltConstant(built, a);
             return built != nullptr;
         }},
        {"clip block", true,
         [](memory::Allocator& a, const char** fault) {
             ClipConstant* built = BuildClipConstant(OneCurve(), a, fault);
             DestroyClipConstant(built, a);
             return built != nullptr;
         }},
        {"generic avatar constant", false,
         [&](memory::Allocator& a, const char**) {
             AvatarConstant* built = CreateAvatarConstant(&avatar.Get(), nullptr, nullptr, nullptr, &rootChain.Get(), 1, xform(), a);
             DestroyAvatarConstant(built, a);
             return built != nullptr;
         }},
        {"human avatar constant", false,
         [&](memory::Allocator& a, const char**) {
             AvatarConstant* built = CreateAvatarConstant(&avatar.Get(), nullptr, nullptr, &human.Human(), nullptr, -1, xform(), a);
             DestroyAvatarConstant(built, a);
             return built != nullptr;
         }},
        {"controller input", false,
         [&](memory::Allocator& a, const char**) {
             ControllerInput* built = CreateControllerInput(constant, a);
             DestroyControllerInput(built, a);
             return built != nullptr;
         }},
        {"controller memory", false,
         [&](memory::Allocator& a, const char**) {
             ControllerMemory* built = CreateControllerMemory(constant, a);
             DestroyControllerMemory(built, a);
             return built != nullptr;
         }},
        {"controller workspace", false,
         [&](memory::Allocator& a, const char**) {
             ControllerWorkspace* built = CreateControllerWorkspace(constant, a);
             DestroyControllerWorkspace(built, a);
             return built != nullptr;
         }},
        {"avatar workspace", false,
         [&](memory::Allocator& a, const char**) {
             AvatarWorkspace* built = CreateAvatarWorkspace(*humanoid, a);
             DestroyAvatarWorkspace(built, a);
             return built != nullptr;
         }},
        {"avatar output", false,
         [&](memory::Allocator& a, const char**) {
             AvatarOutput* built = CreateAvatarOutput(*humanoid, false, true, a);
             DestroyAvatarOutput(built, a);
             return built != nullptr;
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        size_t allocations = 0;
        {
            // The inner scope ends this allocator, and with it its check on freed memory, before
            // the failing runs begin.
            KinetraTestAllocator sound;
            const char* fault = nullptr;
            EXPECT_TRUE(c.build(sound, &fault)) << (fault != nullptr ? fault : "") << ": the case builds when memory is there";
            allocations = sound.Allocations();
        }
        // Without this, a case that never allocated would skip the loop below and pass untested.
        ASSERT_GT(allocations, 0u);
        // Failures are numbered from 0, so a build with 3 allocations is run with 0, 1 and 2
        // failing in turn. This counts on a build making the same number of requests each time.
        for (size_t failing = 0; failing < allocations; ++failing)
        {
            SCOPED_TRACE(testing::Message() << "allocation " << failing << " of " << allocations);
            // A fresh allocator restarts the count, and a fresh fault keeps a message from the
            // last run from satisfying the check below.
            KinetraTestAllocator out;
            out.FailAllocation(failing);
            const char* fault = nullptr;
            EXPECT_FALSE(c.build(out, &fault));
            if (c.reportsFault)
            {
                EXPECT_STREQ(fault, "out of memory");
            }
        }
    }
    DestroyAvatarConstant(humanoid, avatarMemory);
}

// A one-block build is measured from the description's counts, not by building it once more: the
// caller's allocator is asked for the one block alone, so the engine's memory limit meets the whole
// build at once and nothing is held twice.
TEST(BuilderAllocationFailure, TheBuildAsksForItsOneBlockAlone)
{
    KinetraTestAllocator allocator;
    const char* fault = nullptr;
    ControllerConstant* built = BuildControllerConstant(EveryRecord(), 1, allocator, &fault);
    ASSERT_NE(built, nullptr) << (fault != nullptr ? fault : "");
    // Allocations counts what was ever asked for and LiveBlocks what is still held: a scratch
    // block taken and freed during the build would leave the second at 1 but raise the first to 2.
    EXPECT_EQ(allocator.Allocations(), 1u) << "no measuring pass allocates";
    EXPECT_EQ(allocator.LiveBlocks(), 1u);
    DestroyBuiltConstant(built, allocator);
}
