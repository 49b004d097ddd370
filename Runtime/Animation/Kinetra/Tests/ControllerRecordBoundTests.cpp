#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"

using namespace kinetra;

namespace
{
// Hands out real blocks and keeps every size and alignment asked for, so a test sees what a build
// or a record asks of the allocator, and when.
class RecordingAllocator final : public memory::Allocator
{
public:
    ~RecordingAllocator() override { EXPECT_TRUE(m_Live.empty()) << m_Live.size() << " block(s) never freed"; }
    void* Allocate(size_t size, size_t alignment) override
    {
        m_Asked.push_back({size, alignment});
        void* block = std::aligned_alloc(alignment < 16 ? 16 : alignment, (size + 15) & ~size_t(15));
        m_Live[block] = size;
        m_InUse += size;
        m_Peak = std::max(m_Peak, m_InUse);
        return block;
    }
    void Deallocate(void* block) override
    {
        if (block == nullptr)
            return;
        auto found = m_Live.find(block);
        ASSERT_NE(found, m_Live.end());
        m_InUse -= found->second;
        m_Live.erase(found);
        std::free(block);
    }
    struct Request
    {
        size_t size, alignment;
    };
    const std::vector<Request>& Asked() const { return m_Asked; }
    // Every request's size and alignment added up: what a measure that holds any alignment covers.
    uint64_t AskedWithAlignment() const
    {
        uint64_t total = 0;
        for (const Request& r : m_Asked)
            total += r.size + r.alignment;
        return total;
    }
    size_t Peak() const { return m_Peak; }

private:
    std::vector<Request> m_Asked;
    std::unordered_map<void*, size_t> m_Live;
    size_t m_InUse = 0, m_Peak = 0;
};

// A 2-D node of n children on parameters 100 and 101 over n leaves of clip 0, as a state's tree.
BlendTreeDescription Wide2D(uint32_t kind, uint32_t n)
{
    BlendTreeDescription tree;
    BlendNodeDescription& root = tree.nodes.emplace_back();
    root.kind = kind;
    root.firstParameter = 100;
    root.secondParameter = 101;
    for (uint32_t i = 0; i < n; ++i)
        root.positions.push_back({float(i % 16), float(i / 16) + 1.0f});
    std::vector<uint32_t> leaves;
    for (uint32_t i = 0; i < n; ++i)
        leaves.push_back(tree.Leaf(0));
    tree.nodes[0].children = leaves;
    return tree;
}

// One layer over one state machine of a state per tree (state 0 the first), on float parameters
// 100 and 101.
ControllerDescription StatesOf(std::vector<BlendTreeDescription> trees)
{
    ControllerDescription d;
    d.parameters = {{100, kFloatType, 0.5f}, {101, kFloatType, 0.25f}};
    d.layers.emplace_back();
    StateMachineDescription& machine = d.stateMachines.emplace_back();
    for (BlendTreeDescription& tree : trees)
    {
        StateDescription& state = machine.states.emplace_back();
        state.blendTreeIndices = {0};
        state.blendTrees.push_back(std::move(tree));
    }
    return d;
}

// Every kind of record a build makes, some of each: parameters of every type (positions and an
// unknown type among them, which the validator refuses after the build), masks, transitions with
// conditions, selectors, motion sets, and blend nodes of every kind and size, leaves and empty ones.
std::vector<ControllerDescription> Shapes()
{
    std::vector<ControllerDescription> shapes;
    shapes.push_back(StatesOf({}));
    shapes.back().stateMachines[0].states.emplace_back();
    for (uint32_t kind : {kDirectional2D, kPolarGradient2D, kCartesianGradient2D})
        for (uint32_t n : {0u, 1u, 2u, 3u, 17u, 64u})
            shapes.push_back(StatesOf({Wide2D(kind, n), Wide2D(kind, n / 2 + 1)}));
    ControllerDescription& every = shapes.emplace_back(StatesOf({Wide2D(kCartesianGradient2D, 5)}));
    every.parameters.insert(every.parameters.end(),
                            {{102, kIntType, 3}, {103, kBoolType, 1}, {104, kTriggerType, 0}, {105, 6, 1}, {106, 8, 0}, {107, 2, 0}});
    StateMachineDescription& machine = every.stateMachines[0];
    machine.motionSetCount = 2;
    machine.states[0].blendTreeIndices = {0, 1};
    BlendTreeDescription& mixed = machine.states[0].blendTrees.emplace_back();
    mixed.nodes.resize(3);
    const uint32_t a = mixed.Leaf(0), b = mixed.Leaf(0, 2.0f);
    mixed.nodes[0].thresholds = {0, 1};
    mixed.nodes[0].firstParameter = 100;
    mixed.nodes[0].children = {1, 2};
    mixed.nodes[1].kind = kDirectWeights;
    mixed.nodes[1].directParameters = {100, 0xFFFFFFFFu};
    mixed.nodes[1].children = {a, b};
    mixed.nodes[2].kind = kPolarGradient2D;
    mixed.nodes[2].positions = {{0, 1}, {1, 0}};
    mixed.nodes[2].children = {a, b};
    mixed.nodes.emplace_back(); // an inner node without children
    TransitionDescription& go = machine.states[0].transitions.emplace_back();
    go.conditions = {{kConditionGreater, 100, 0.25f}, {kConditionIf, 104, 0}};
    machine.anyStateTransitions = {go, go};
    machine.selectors.resize(2);
    machine.selectors[0].transitions = {{0, {{kConditionIf, 103, 0.0f}}}, {kSelectorStateEncoding + 1, {}}};
    every.layers.resize(3);
    every.layers[1].motionSet = 1;
    every.layers[1].skeletonMask = {{7, 1.0f}, {8, 0.5f}, {9, 0.0f}};
    every.layers[2].skeletonMask = {{7, 1.0f}};
    // The same with only the parameters a value array holds: built, and played.
    ControllerDescription sound = every;
    sound.parameters.resize(5);
    shapes.push_back(sound);
    return shapes;
}
} // namespace

// The size a build's block is measured at, from the counts alone, holds everything the build puts
// in it; the build asks for that one block and nothing else (no measuring pass holding the records
// a second time).
TEST(ControllerRecordBound, TheBlockIsMeasuredBeforeTheBuildAndHoldsIt)
{
    for (const ControllerDescription& shape : Shapes())
    {
        const ControllerRecordSize size = MeasureControllerRecords(shape);
        RecordingAllocator allocator;
        const char* fault = nullptr;
        ControllerConstant* built = BuildControllerConstant(shape, 1, allocator, &fault);
        // The shape with parameters of no value array is refused by the validator after the build.
        if (built == nullptr)
        {
            EXPECT_STREQ(fault, "a parameter has no default value");
        }
        ASSERT_EQ(allocator.Asked().size(), 1u) << "one block, nothing measured by allocating";
        EXPECT_EQ(allocator.Asked()[0].size, size.constant);
        EXPECT_EQ(allocator.Peak(), size.constant);
        DestroyBuiltConstant(built, allocator);

        if (built == nullptr)
            continue;
        // What an Animator playing it makes stays within the measure of the records per player,
        // and near it (the playable's state-mixer table is measured there too, and made elsewhere).
        RecordingAllocator pieces, player;
        ControllerConstant* constant = BuildControllerConstant(shape, 1, pieces, &fault);
        ASSERT_NE(constant, nullptr);
        ControllerInput* input = CreateControllerInput(*constant, player);
        ControllerMemory* memory = CreateControllerMemory(*constant, player);
        ControllerWorkspace* workspace = CreateControllerWorkspace(*constant, player);
        uint64_t sets = 0;
        for (const StateMachineDescription& machine : shape.stateMachines)
            sets += machine.motionSetCount;
        EXPECT_LE(player.AskedWithAlignment(), size.perPlayer);
        EXPECT_LE(size.perPlayer, player.AskedWithAlignment() + 64 * (sets + shape.stateMachines.size()) + 64);
        DestroyControllerWorkspace(workspace, player);
        DestroyControllerMemory(memory, player);
        DestroyControllerInput(input, player);
        DestroyBuiltConstant(constant, pieces);
    }
}

// A blend tree built on its own is measured the same way.
TEST(ControllerRecordBound, ABlendTreeIsOneMeasuredBlock)
{
    RecordingAllocator allocator;
    const char* fault = nullptr;
    BlendTreeData* tree = BuildBlendTree(Wide2D(kPolarGradient2D, 40), 1, allocator, &fault);
    ASSERT_NE(tree, nullptr) << fault;
    ASSERT_EQ(allocator.Asked().size(), 1u);
    // 40 × 40 pairs of two floats and a scale, and 40 lists of 39 others, at the least.
    EXPECT_GE(allocator.Asked()[0].size, 40u * 40u * 12u + 40u * 39u * 4u);
    DestroyBuiltConstant(tree, allocator);
}

// 2-D nodes of 256 children build about a megabyte each: sixty of them fit the bound and are
// built; past it (as the 512 and 2,048 of a damaged store that asked for 1.3 and 2.2 GB) the
// controller is refused before anything is allocated, and so is a lone tree too large to build.
TEST(ControllerRecordBound, RecordsPastTheBoundAreRefusedBeforeAnyAllocation)
{
    const ControllerRecordSize one = MeasureControllerRecords(StatesOf({Wide2D(kCartesianGradient2D, 256)}));
    EXPECT_GT(one.constant, 12u * 256u * 256u);
    EXPECT_LT(one.constant, 2u * 12u * 256u * 256u);
    const struct
    {
        uint32_t states;
        bool accepted;
    } cases[] = {{60, true}, {uint32_t(kMaxControllerRecordBytes / one.constant), true}, {uint32_t(kMaxControllerRecordBytes / one.constant) + 1, false},
                 {512, false}, {2048, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.states << " states of a 256-child 2-D node");
        const ControllerDescription d = StatesOf(std::vector<BlendTreeDescription>(c.states, Wide2D(kCartesianGradient2D, 256)));
        const ControllerRecordSize size = MeasureControllerRecords(d);
        EXPECT_EQ(size.Total() <= kMaxControllerRecordBytes, c.accepted) << size.Total();
        RecordingAllocator allocator;
        const char* fault = nullptr;
        ControllerConstant* built = BuildControllerConstant(d, 1, allocator, &fault);
        EXPECT_EQ(built != nullptr, c.accepted) << (fault != nullptr ? fault : "");
        if (c.accepted)
        {
            EXPECT_EQ(allocator.Peak(), size.constant) << "built once, in one block";
        }
        else
        {
            EXPECT_STREQ(fault, "its runtime records would take more than 64 MiB");
            EXPECT_TRUE(allocator.Asked().empty()) << "refused before allocating";
        }
        DestroyBuiltConstant(built, allocator);
    }
    // One tree of a chain of such nodes sharing their 256 leaves (the Animator's stored-controller
    // test): 63 of them fit, 64 do not.
    const auto chain = [](uint32_t nodes) {
        ControllerDescription d = StatesOf({Wide2D(kCartesianGradient2D, 256)});
        BlendTreeDescription& tree = d.stateMachines[0].states[0].blendTrees[0];
        tree.nodes.insert(tree.nodes.begin(), nodes - 1, tree.nodes[0]);
        for (uint32_t i = 0; i < nodes; ++i)
            for (uint32_t k = 0; k < 256; ++k)
                tree.nodes[i].children[k] = nodes + k;
        for (uint32_t i = 0; i + 1 < nodes; ++i)
            tree.nodes[i].children[0] = i + 1;
        return d;
    };
    EXPECT_LE(MeasureControllerRecords(chain(63)).Total(), kMaxControllerRecordBytes);
    EXPECT_GT(MeasureControllerRecords(chain(64)).Total(), kMaxControllerRecordBytes);
    RecordingAllocator chained;
    ControllerConstant* built = BuildControllerConstant(chain(63), 1, chained);
    EXPECT_NE(built, nullptr);
    DestroyBuiltConstant(built, chained);

    // A node too wide for its pair data's counts is refused, not built with counts that wrapped.
    RecordingAllocator allocator;
    const char* fault = nullptr;
    EXPECT_EQ(BuildBlendTree(Wide2D(kCartesianGradient2D, 50000), 1, allocator, &fault), nullptr);
    EXPECT_STREQ(fault, "its runtime records would take more than 64 MiB");
    EXPECT_TRUE(allocator.Asked().empty());
}

// The records an Animator makes to play a controller grow as motion sets times the largest tree's
// nodes: many layers playing one state machine with a large tree are as much a bomb as wide
// nodes, and are bounded with them.
TEST(ControllerRecordBound, PlayersRecordsCountAgainstTheBound)
{
    const auto manyLayers = [](uint32_t layers, uint32_t leaves) {
        ControllerDescription d = StatesOf({});
        d.layers.resize(layers);
        StateMachineDescription& machine = d.stateMachines[0];
        machine.motionSetCount = layers;
        for (uint32_t l = 0; l < layers; ++l)
            d.layers[l].motionSet = l;
        StateDescription& state = machine.states.emplace_back();
        state.blendTreeIndices.assign(layers, 0);
        BlendTreeDescription& tree = state.blendTrees.emplace_back();
        tree.nodes.emplace_back().kind = kDirectWeights;
        std::vector<uint32_t> children;
        for (uint32_t i = 0; i < leaves; ++i)
            children.push_back(tree.Leaf(0));
        tree.nodes[0].children = children;
        tree.nodes[0].directParameters.assign(leaves, 100);
        return d;
    };
    const ControllerDescription small = manyLayers(16, 64);
    RecordingAllocator allocator;
    ControllerConstant* built = BuildControllerConstant(small, 1, allocator);
    ASSERT_NE(built, nullptr);
    DestroyBuiltConstant(built, allocator);

    // 4,000 layers over a tree of 4,000 leaves: a stored controller of well under a megabyte whose
    // player would make 4,000 workspaces of 4,001 nodes each, about 770 MB.
    const ControllerDescription bomb = manyLayers(4000, 4000);
    const ControllerRecordSize size = MeasureControllerRecords(bomb);
    EXPECT_LT(size.constant, kMaxControllerRecordBytes);
    EXPECT_GT(size.perPlayer, kMaxControllerRecordBytes);
    RecordingAllocator refused;
    const char* fault = nullptr;
    EXPECT_EQ(BuildControllerConstant(bomb, 1, refused, &fault), nullptr);
    EXPECT_STREQ(fault, "its runtime records would take more than 64 MiB");
    EXPECT_TRUE(refused.Asked().empty());
}
