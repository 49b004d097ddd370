#include <gtest/gtest.h>
#include <algorithm>
#include <bit>
#include <string>
#include <vector>
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Animation/Director/Tests/RecordingPlayable.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Prepares the graph from root as the play state does: returns the topology hash.
uint64_t PrepareGraph(Playable* root, bool* allowsWorker = nullptr)
{
    PlayableVisitor visitor;
    visitor.callback = &Playable::CallPrepareFrame;
    visitor.visitZeroWeightPlaying = true;
    FrameData frameData;
    Playable::Traverse(visitor, frameData, root, nullptr, nullptr, 0, 0, 1.0f);
    if (allowsWorker != nullptr)
        *allowsWorker = visitor.allAllowWorker;
    return visitor.topologyHash;
}
} // namespace

TEST(PlayableConnections, InputsAppendAndGrowThroughTheSizeClasses)
{
    Playable root;
    std::vector<Playable*> children;
    const int32_t before = GetPlayableConnectionPool().GetInUseCount(4);
    // 4, 8, 16, 32 and 64 entries a class; past the largest the lists double in place.
    for (int i = 0; i < 100; ++i)
    {
        children.push_back(new Playable());
        ASSERT_TRUE(Playable::Connect(children.back(), &root, -1, -1));
    }
    ASSERT_EQ(root.GetInputs().size(), 100u);
    EXPECT_EQ(root.GetConnectionSizeClass(), 4);
    EXPECT_GE(root.GetInputs().capacity(), 128u);
    EXPECT_EQ(GetPlayableConnectionPool().GetInUseCount(4), before + 1) << "the smaller blocks went back to the pool";
    EXPECT_EQ(root.GetInputWeight(99), 1.0f);
    EXPECT_EQ(root.GetInputs()[42].node, children[42]);
    EXPECT_EQ(children[42]->GetOutputs()[0].node, &root);
    for (Playable* child : children)
        delete child;
}

TEST(PlayableConnections, PoolRestocksADryClassAtTheNextFrame)
{
    PlayableConnectionPool pool;
    PlayableConnections* first = pool.Acquire(2);
    EXPECT_EQ(pool.GetCreatedCount(2), 1);
    EXPECT_TRUE(pool.NeedsRefill());
    EXPECT_EQ(first->inputs.capacity(), 16u);
    pool.Refill();
    EXPECT_FALSE(pool.NeedsRefill());
    EXPECT_EQ(pool.GetCreatedCount(2), 2) << "one more block, as many as were made";
    PlayableConnections* second = pool.Acquire(2);
    EXPECT_EQ(pool.GetCreatedCount(2), 2) << "taken from the stock";
    EXPECT_FALSE(pool.NeedsRefill());
    EXPECT_EQ(pool.GetInUseCount(2), 2);
    pool.Release(first);
    pool.Release(second);
    EXPECT_EQ(pool.GetInUseCount(2), 0);
}

TEST(PlayableConnections, RefusalsAndTheirErrors)
{
    LogCapture capture;
    Playable a, b, c;
    ASSERT_TRUE(Playable::Connect(&a, &b, -1, -1));
    // a's output 0 is taken by b: connecting it to c logs, c keeps its new input all the same.
    EXPECT_FALSE(Playable::Connect(&a, &c, -1, -1));
    EXPECT_TRUE(capture.Contains(
        "Cannot connect output 0, it is already connected, the tree topology will be invalid. Disconnect it first"));
    EXPECT_EQ(c.GetInputs().size(), 1u);
    EXPECT_FALSE(a.SetOutputConnection(&c, 3));
    EXPECT_TRUE(capture.Contains("attempting to explicitely set an output connection to a non-existing port"));
    EXPECT_FALSE(a.SetOutputConnection(&c, -2));
    EXPECT_FALSE(b.SetInputConnection(&c, -2));
    EXPECT_FALSE(b.SetInputConnection(&c, 1));

    // The player's hold on an output cannot be replaced through the input side.
    Playable root;
    ASSERT_TRUE(root.SetInputConnection(kPlayerMarker, -1));
    EXPECT_FALSE(root.SetInputConnection(&a, 0));

    b.DisconnectInput(5);
    EXPECT_TRUE(capture.Contains("Attempt to disconnect invalid input (5)"));
    b.DisconnectInput(0);
    EXPECT_EQ(b.GetInputs().size(), 1u) << "the entry stays";
    EXPECT_EQ(b.GetInputs()[0].node, nullptr);
    EXPECT_EQ(a.GetOutputs()[0].node, nullptr);

    b.SetInputWeight(0, 0.25f);
    b.SetInputWeight(0, -0.5f);
    EXPECT_EQ(b.GetInputWeight(0), 0.25f);
    EXPECT_EQ(b.GetInputWeight(-1), -1.0f);
    EXPECT_EQ(b.GetInputWeight(1), -1.0f);
}

TEST(PlayableTraversal, WeightsDecideCallsAndIdentitiesTheHash)
{
    std::vector<std::string> calls;
    RecordingPlayable root("root", &calls), left("left", &calls), right("right", &calls), below("below", &calls);
    ASSERT_TRUE(Playable::Connect(&left, &root, -1, -1));
    ASSERT_TRUE(Playable::Connect(&right, &root, -1, -1));
    ASSERT_TRUE(Playable::Connect(&below, &right, -1, -1));

    bool allowsWorker = false;
    const uint64_t hash = PrepareGraph(&root, &allowsWorker);
    EXPECT_TRUE(allowsWorker);
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare root", "prepare left", "prepare right", "prepare below"}));

    // A playing input of weight 0 is walked (its input still counts) but not prepared.
    root.SetInputWeight(1, 0.0f);
    calls.clear();
    EXPECT_EQ(PrepareGraph(&root), hash) << "weights alone do not change the shape";
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare root", "prepare left"}));
    // Stopped, it is not entered at all: below's connection leaves the hash.
    right.SetPlayState(0);
    EXPECT_NE(PrepareGraph(&root), hash);
    right.SetPlayState(Playable::kPlaying);

    // Reordering the inputs or replacing a node changes the hash.
    Playable other;
    root.SetInputConnection(&right, 0);
    root.SetInputConnection(&left, 1);
    EXPECT_NE(PrepareGraph(&root), hash);
    root.SetInputConnection(&left, 0);
    root.SetInputConnection(&other, 1);
    EXPECT_NE(PrepareGraph(&root), hash);
    root.SetInputConnection(&right, 1);
    EXPECT_EQ(PrepareGraph(&root), hash);

    // Time reaches every node below.
    calls.clear();
    root.SetTime(3.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"time root 3", "time left 3", "time right 3", "time below 3"}));
}

namespace
{
// A node whose preparation must stay on the main thread (as a script node's does).
class MainThreadPlayable : public RecordingPlayable
{
public:
    using RecordingPlayable::RecordingPlayable;
    bool AllowsWorkerPrepare() const override { return false; }
};

// One input's share of the topology hash: its node's address times the multiplier, rotated by its
// position plus one.
uint64_t InputShare(const Playable* node, int index)
{
    return std::rotl(reinterpret_cast<uintptr_t>(node) * 0x106689D45497FDB5ull, (index + 1) % 64);
}
} // namespace

TEST(PlayableTraversal, TheHashFoldsTheInputsOfEveryVisitedNodeAndOneMainThreadNodeKeepsTheGraphThere)
{
    // root <- (inner <- (leaf, a disconnected input), tail); inner's second input is empty.
    std::vector<std::string> calls;
    RecordingPlayable root("root", &calls), inner("inner", &calls), leaf("leaf", &calls), tail("tail", &calls);
    MainThreadPlayable mainThreadLeaf("main", &calls);
    ASSERT_TRUE(Playable::Connect(&inner, &root, -1, -1));
    ASSERT_TRUE(Playable::Connect(&tail, &root, -1, -1));
    ASSERT_TRUE(Playable::Connect(&leaf, &inner, -1, -1));
    ASSERT_TRUE(Playable::Connect(&mainThreadLeaf, &inner, -1, -1));
    inner.DisconnectInput(1);

    bool allowsWorker = false;
    const uint64_t expected = InputShare(&inner, 0) ^ InputShare(&tail, 1) ^ InputShare(&leaf, 0) ^ InputShare(nullptr, 1);
    EXPECT_EQ(PrepareGraph(&root, &allowsWorker), expected);
    EXPECT_TRUE(allowsWorker);
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare root", "prepare inner", "prepare leaf", "prepare tail"}));

    // The node that needs the main thread, wherever it stands, keeps the whole graph there.
    struct Placement
    {
        Playable* parent;
        int32_t port;
    };
    for (const Placement placement : {Placement{&inner, 1}, Placement{&root, 1}, Placement{&leaf, -1}})
    {
        Playable* const replaced = placement.port >= 0 ? placement.parent->GetInputs()[placement.port].node : nullptr;
        if (placement.port >= 0)
            placement.parent->SetInputConnection(&mainThreadLeaf, placement.port);
        else
            ASSERT_TRUE(Playable::Connect(&mainThreadLeaf, placement.parent, -1, -1));
        calls.clear();
        PrepareGraph(&root, &allowsWorker);
        EXPECT_FALSE(allowsWorker) << "below " << placement.port;
        EXPECT_NE(std::find(calls.begin(), calls.end(), "prepare main"), calls.end());
        if (placement.port >= 0)
            placement.parent->SetInputConnection(replaced, placement.port);
        else
            leaf.DisconnectInput(0);
    }
}

TEST(PlayableConnections, SteadyEditsTakeNoNewBlocksOnceTheGraphHasGrown)
{
    PlayableConnectionPool& pool = GetPlayableConnectionPool();
    Playable root;
    std::vector<Playable*> children;
    for (int i = 0; i < 6; ++i)
    {
        children.push_back(new Playable());
        ASSERT_TRUE(Playable::Connect(children.back(), &root, -1, -1));
    }
    pool.Refill();
    int created[PlayableConnections::kSizeClassCount];
    for (int c = 0; c < PlayableConnections::kSizeClassCount; ++c)
        created[c] = pool.GetCreatedCount(c);
    const PlayableInput* storage = root.GetInputs().data();

    // Frame after frame: inputs rewired, reweighted, disconnected and reconnected in place.
    for (int frame = 0; frame < 50; ++frame)
    {
        const int i = frame % 6;
        root.DisconnectInput(i);
        ASSERT_TRUE(root.SetInputConnection(children[(i + 1) % 6], i));
        root.SetInputWeight(i, 0.1f * float(frame % 10));
        ASSERT_TRUE(root.SetInputConnection(children[i], i));
        pool.Refill();
    }
    for (int c = 0; c < PlayableConnections::kSizeClassCount; ++c)
        EXPECT_EQ(pool.GetCreatedCount(c), created[c]) << "size class " << c;
    EXPECT_EQ(root.GetInputs().data(), storage) << "the input list kept its buffer";
    EXPECT_FALSE(pool.NeedsRefill());
    for (Playable* child : children)
        delete child;
}
