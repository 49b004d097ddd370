/*
 * Checks the weights, durations and leaf records that EvaluateBlendTree writes, and that
 * ValidateBlendTree refuses damaged trees. A test builds a tree with BlendTreeBuilder, sets
 * parameters by identifier on a BlendFixture, and compares the summed weight of each clip with
 * values worked out by hand. The fixture's output is reused, so its duration and leaves describe
 * the latest evaluation only. Validation tests need no fixture: they check that a tree is
 * accepted, damage it, and check again.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/ClipValidation.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/Tests/BlendTreeBuilder.h"
#include "Runtime/Animation/Kinetra/Tests/KinetraTestAllocator.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

using namespace kinetra;

namespace
{
// Marks an output record that holds no leaf, and also serves as a parameter identifier that no
// table entry has.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// Float parameters 100, 101, ... and the records one evaluation needs, with clips of lengths 1, 2, 3, 4.
class BlendFixture
{
public:
    explicit BlendFixture(uint32_t parameters = 4)
    {
        table = CreateValueTable(kFloatType, parameters, allocator);
        // Identifier 100 + i belongs to float i, the mapping that Set relies on.
        for (uint32_t i = 0; i < parameters; ++i)
            table->entries[i].id = 100 + i;
        values = CreateValueArray(*table, allocator);
        input = CreateBlendTreeInput(allocator);
        // The input refers to the fixture's own table and values, so a later Set reaches the next
        // evaluation without further steps.
        input->valueTable = table;
        input->values = values;
        output = CreateBlendTreeOutput(8, allocator);
        workspace = CreateBlendTreeWorkspace(16, allocator);
        for (int i = 0; i < 4; ++i)
        {
            // Clip i lasts i + 1: clip 2 runs from 1 to 4, a length of 3. Starting at 1 instead of
            // 0 exposes a duration taken from the stop time alone.
            clips[i].startTime = 1.0f;
            clips[i].stopTime = 2.0f + float(i);
            clipList[i].m_ClipConstant = &clips[i];
        }
    }
    ~BlendFixture()
    {
        DestroyBlendTreeWorkspace(workspace, allocator);
        DestroyBlendTreeOutput(output, allocator);
        DestroyBlendTreeInput(input, allocator);
        DestroyValueArray(values, allocator);
        DestroyValueTable(table, allocator);
    }
    // The identifier must lie within the range the table was created with; anything below 100
    // would wrap around as an unsigned index.
    void Set(uint32_t parameter, float value) { values->m_FloatValues[parameter - 100] = value; }
    // clip index → weight of the records written.
    std::vector<float> Evaluate(const BlendTreeData& tree)
    {
        EvaluateBlendTree(tree, *input, *output, *workspace, clipList);
        std::vector<float> weights(4, 0.0f);
        // Records are packed from the front, so the first empty one ends the list. Adding up lets
        // several leaves share a clip.
        for (uint32_t j = 0; j < output->leafCount && output->leaves[j].clipIndex != kNone; ++j)
            weights[output->leaves[j].clipIndex] += output->leaves[j].weight;
        return weights;
    }

    KinetraTestAllocator allocator;
    ValueTable* table = nullptr;
    ValueArray* values = nullptr;
    BlendTreeInput* input = nullptr;
    BlendTreeOutput* output = nullptr;
    BlendTreeWorkspace* workspace = nullptr;
    ClipConstant clips[4];
    AnimationSetClip clipList[4];
};

void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
{
    // Only as many clips as expected values are compared, so a list of three leaves clip 3
    // unchecked.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << ", clip " << i;
}
} // namespace

TEST(BlendTree, OneLeafAndTheBlendedDuration)
{
    BlendFixture f;
    BlendTreeBuilder single;
    // Clip 2 has length 3, so the duration is |3 * -1.5| = 4.5. The sign survives in the leaf's
    // inverse factor, -1 / 1.5.
    single.Leaf(2, -1.5f, true, 7);
    ExpectWeights(f.Evaluate(single.Tree()), {0, 0, 1, 0}, "one leaf");
    EXPECT_NEAR(f.output->duration, 4.5f, 1e-6f) << "|length × duration factor|";
    const BlendLeafInfo& leaf = f.output->leaves[0];
    EXPECT_NEAR(leaf.inverseDurationFactor, -1.0f / 1.5f, 1e-6f);
    EXPECT_TRUE(leaf.mirror);
    EXPECT_EQ(leaf.cycleOffset, 7u);
    EXPECT_EQ(f.output->leaves[1].clipIndex, kNone);

    BlendTreeBuilder empty;
    // A tree without nodes still yields a usable duration of 1.
    f.Evaluate(empty.Tree());
    EXPECT_EQ(f.output->duration, 1.0f);

    // Direct weights of 0.25 and 0.25: the durations add up to a quarter each, then double.
    BlendTreeBuilder half;
    // The third child's parameter matches no table entry, so that leaf gets no weight and no
    // record, and it adds nothing to the duration.
    const uint32_t root = half.Direct({100, 101, kNone}, false);
    half.Children(root, {half.Leaf(0), half.Leaf(1), half.Leaf(3, 0.0f)});
    f.Set(100, 0.25f);
    f.Set(101, 0.25f);
    ExpectWeights(f.Evaluate(half.Tree()), {0.25f, 0.25f, 0, 0}, "half the weight");
    // The weighted lengths add up to 0.75, and dividing by the total weight of 0.5 gives 1.5.
    EXPECT_NEAR(f.output->duration, (0.25f * 1 + 0.25f * 2) / 0.5f, 1e-5f);
    EXPECT_EQ(f.output->leaves[1].leafOrdinal, 1);
    EXPECT_EQ(f.output->leaves[2].clipIndex, kNone) << "a weightless leaf makes no record";

    // With a total weight of zero there is nothing to divide by, so the duration falls back to 1.
    f.Set(100, 0.0f);
    f.Set(101, 0.0f);
    f.Evaluate(half.Tree());
    EXPECT_EQ(f.output->duration, 1.0f) << "no weight at all: duration 1";
}

TEST(BlendTree, Linear1DThresholds)
{
    BlendFixture f;
    BlendTreeBuilder tree;
    const uint32_t root = tree.Linear1D(100, {-1, 0, 2});
    tree.Children(root, {tree.Leaf(0), tree.Leaf(1), tree.Leaf(2)});
    // Outside the thresholds the nearest end child takes everything. Between them the share is
    // linear: 1.5 lies three quarters of the way from 0 to 2, giving 0.25 and 0.75.
    const struct
    {
        float x;
        std::vector<float> weights;
    } cases[] = {
        {-5, {1, 0, 0}}, {-1, {1, 0, 0}}, {-0.5f, {0.5f, 0.5f, 0}}, {0, {0, 1, 0}},
        {1.5f, {0, 0.25f, 0.75f}}, {2, {0, 0, 1}}, {9, {0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        f.Set(100, c.x);
        ExpectWeights(f.Evaluate(tree.Tree()), c.weights, "1-D");
    }
    // A second leaf after a zero-weight one still carries its ordinal among all leaves.
    f.Set(100, 2.0f);
    f.Evaluate(tree.Tree());
    // The only record sits in slot 0 but names leaf 2, so slot and ordinal must not be confused.
    EXPECT_EQ(f.output->leaves[0].leafOrdinal, 2);

    // A parameter the controller lacks passes no weight on.
    tree.Node(root).firstParameterID = 999;
    ExpectWeights(f.Evaluate(tree.Tree()), {0, 0, 0}, "absent parameter");
}

TEST(BlendTree, Directional2DInsideAndOutsideTheTriangle)
{
    BlendFixture f;
    BlendTreeBuilder tree;
    // The child at the origin is the centre; it takes whatever weight the two children around the
    // point leave over.
    const uint32_t root = tree.Blend2D(kDirectional2D, 100, 101, {{0, 0}, {1, 0}, {0, 1}});
    tree.Children(root, {tree.Leaf(0), tree.Leaf(1), tree.Leaf(2)});
    // At (0.25, 0.25) the outer children take 0.25 each and the centre keeps 0.5. At (1, 1) they
    // would take 1 each, so they are rescaled by their sum of 2 and the centre gets nothing.
    const struct
    {
        float x, y;
        std::vector<float> weights;
    } cases[] = {
        {0, 0, {1, 0, 0}},           // at the centre child
        {0.25f, 0.25f, {0.5f, 0.25f, 0.25f}},
        {1, 1, {0, 0.5f, 0.5f}},     // outside: the centre gives up its share, the two rescale
        {0.5f, 0.25f, {0.25f, 0.5f, 0.25f}},
    };
    for (const auto& c : cases)
    {
        f.Set(100, c.x);
        f.Set(101, c.y);
        ExpectWeights(f.Evaluate(tree.Tree()), c.weights, "directional");
    }

    // Without a centre child the rest is shared by all; at the origin all share evenly.
    BlendTreeBuilder ring;
    const uint32_t node = ring.Blend2D(kDirectional2D, 100, 101, {{1, 0}, {0, 1}, {-1, -1}});
    ring.Children(node, {ring.Leaf(0), ring.Leaf(1), ring.Leaf(2)});
    f.Set(100, 0.0f);
    f.Set(101, 0.0f);
    ExpectWeights(f.Evaluate(ring.Tree()), {1 / 3.0f, 1 / 3.0f, 1 / 3.0f}, "origin without a centre");
    f.Set(100, 0.25f);
    f.Set(101, 0.25f);
    // The point lies between the first two children, which take 0.25 each. The remaining 0.5 is
    // split three ways, giving about 0.417, 0.417 and 0.167.
    ExpectWeights(f.Evaluate(ring.Tree()), {0.25f + 0.5f / 3, 0.25f + 0.5f / 3, 0.5f / 3}, "rest shared");
}

TEST(BlendTree, GradientBandsWeighTheChildUnderThePoint)
{
    for (uint32_t kind : {kPolarGradient2D, kCartesianGradient2D})
    {
        BlendFixture f;
        BlendTreeBuilder tree;
        // The first two children mirror each other across the diagonal while the third points away
        // from it, so a point on the diagonal must weigh the first two alike and the third less.
        const uint32_t root = tree.Blend2D(kind, 100, 101, {{1, 0}, {0, 1}, {-1, 0}});
        tree.Children(root, {tree.Leaf(0), tree.Leaf(1), tree.Leaf(2)});
        f.Set(100, 0.0f);
        f.Set(101, 1.0f);
        ExpectWeights(f.Evaluate(tree.Tree()), {0, 1, 0}, kind == kPolarGradient2D ? "polar" : "cartesian");
        f.Set(100, 0.7f);
        f.Set(101, 0.7f);
        const std::vector<float> between = f.Evaluate(tree.Tree());
        EXPECT_NEAR(between[0] + between[1] + between[2], 1.0f, 1e-5f);
        EXPECT_NEAR(between[0], between[1], 1e-4f) << "the point on the diagonal weighs both its neighbours alike";
        EXPECT_LT(between[2], between[0]);
    }
}

TEST(BlendTree, DirectWeightsNormaliseOnlyWhenAsked)
{
    BlendFixture f;
    for (bool normalize : {true, false})
    {
        BlendTreeBuilder tree;
        const uint32_t root = tree.Direct({100, 101, 102}, normalize);
        tree.Children(root, {tree.Leaf(0), tree.Leaf(1), tree.Leaf(2)});
        f.Set(100, 0.75f);
        f.Set(101, 0.75f);
        f.Set(102, 0.0f);
        // Normalising divides by the sum: 0.75 / 1.5 = 0.5.
        ExpectWeights(f.Evaluate(tree.Tree()), normalize ? std::vector<float>{0.5f, 0.5f, 0} : std::vector<float>{0.75f, 0.75f, 0},
                      "two at 0.75");
        // A negative value weighs its child nothing but counts against the total.
        f.Set(102, -0.5f);
        // The total is 0.75 + 0.75 - 0.5 = 1, so dividing by it changes nothing and both modes
        // expect the same weights.
        ExpectWeights(f.Evaluate(tree.Tree()), normalize ? std::vector<float>{0.75f, 0.75f, 0} : std::vector<float>{0.75f, 0.75f, 0},
                      "a negative third");
        f.Set(102, 0.5f);
        // Here the total is 2, so normalising halves each weight.
        ExpectWeights(f.Evaluate(tree.Tree()), normalize ? std::vector<float>{0.375f, 0.375f, 0.25f} : std::vector<float>{0.75f, 0.75f, 0.5f},
                      "a positive third");
    }
}

TEST(BlendTree, NestedNodesMultiplyTheirWeights)
{
    BlendFixture f;
    BlendTreeBuilder tree;
    const uint32_t root = tree.Linear1D(100, {0, 1});
    const uint32_t inner = tree.Linear1D(101, {0, 1});
    tree.Children(root, {tree.Leaf(0), inner});
    tree.Children(inner, {tree.Leaf(1), tree.Leaf(2)});
    f.Set(100, 0.5f);
    f.Set(101, 0.25f);
    // The root gives each side 0.5. The inner node splits its half at 0.25, so clip 1 gets 0.5 *
    // 0.75 and clip 2 gets 0.5 * 0.25.
    ExpectWeights(f.Evaluate(tree.Tree()), {0.5f, 0.375f, 0.125f}, "nested");
    EXPECT_NEAR(f.output->duration, 0.5f * 1 + 0.375f * 2 + 0.125f * 3, 1e-5f);
}

TEST(BlendTreeValidation, MalformedTreesAreRefused)
{
    // Node 0 is the root and nodes 1 and 2 are its leaves, because a braced list is evaluated from
    // left to right. With four clips, index 4 is the first one out of range.
    const struct
    {
        const char* what;
        void (*damage)(BlendTreeBuilder&);
    } cases[] = {
        {"a child that is its own parent", [](BlendTreeBuilder& b) { b.Node(0).children.Get()[0] = 0; }},
        {"a child outside the tree", [](BlendTreeBuilder& b) { b.Node(0).children.Get()[1] = 40; }},
        {"a clip the controller lacks", [](BlendTreeBuilder& b) { b.Node(1).clipIndex = 4; }},
        {"too few thresholds", [](BlendTreeBuilder& b) { b.Node(0).blend1D->thresholdCount = 1; }},
        {"no 1-D data", [](BlendTreeBuilder& b) { b.Node(0).blend1D.Set(nullptr); }},
        {"an unknown kind", [](BlendTreeBuilder& b) { b.Node(0).kind = 9; }},
    };
    for (const auto& c : cases)
    {
        BlendTreeBuilder tree;
        const uint32_t root = tree.Linear1D(100, {0, 1});
        tree.Children(root, {tree.Leaf(0), tree.Leaf(1)});
        // A null result means the tree is accepted. Checking this before the damage shows that the
        // damage alone causes the refusal, and a new tree per case keeps damages from adding up.
        EXPECT_EQ(ValidateBlendTree(tree.Tree(), 4), nullptr);
        c.damage(tree);
        EXPECT_NE(ValidateBlendTree(tree.Tree(), 4), nullptr) << c.what;
    }
    BlendTreeBuilder band;
    const uint32_t root = band.Blend2D(kPolarGradient2D, 100, 101, {{1, 0}, {0, 1}});
    band.Children(root, {band.Leaf(0), band.Leaf(1)});
    EXPECT_EQ(ValidateBlendTree(band.Tree(), 4), nullptr);
    band.Node(root).blend2D->neighbours.Get()[0].children.Get()[0] = 5;
    EXPECT_NE(ValidateBlendTree(band.Tree(), 4), nullptr) << "a neighbour outside the node's children";
    // The valid neighbour is put back first, so the next refusal can come only from the pair
    // count, 3 where two children need 4.
    band.Node(root).blend2D->neighbours.Get()[0].children.Get()[0] = 1;
    band.Node(root).blend2D->pairScaleCount = 3;
    EXPECT_NE(ValidateBlendTree(band.Tree(), 4), nullptr) << "pair data short of n × n";
}
