/*
 * Works out which clips of a blend tree play, with what weights, and how long the blend lasts.
 * EvaluateBlendTree walks the nodes from the root, turns a node's parameters into child weights by
 * the rule of its kind, and multiplies them down to the leaves. Leaves with a positive weight are
 * packed into the output. The workspace is scratch shared by the nodes: node weights last for the
 * whole walk, while child weights and pairs are overwritten by the next node. Its arrays must be
 * sized for at least the tree's node count.
 */
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Kinetra/KinetraTrig.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
namespace
{
// Marks a child of a direct node that has no parameter; it weighs 0.
constexpr uint32_t kNoParameter = 0xFFFFFFFFu;

struct Point
{
    float x, y;
};

// Points are stored flat as x, y, x, y, so point 3 is at entries 6 and 7.
Point PointAt(const float* pairs, uint32_t i) { return {pairs[2 * i], pairs[2 * i + 1]}; }
bool AtOrigin(const Point& p) { return p.x == 0.0f && p.y == 0.0f; }
float LengthOf(const Point& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

// The float parameter with the ID: true and its value, or false when the table lacks it.
bool FindParameter(const BlendTreeInput& input, uint32_t id, float& value)
{
    const int32_t entry = ValueTable::FindValue(input.valueTable, id);
    if (entry < 0)
        return false;
    // Two steps: entry is the place in the table, and the index stored there is the place among
    // the float values.
    value = input.values->m_FloatValues[input.valueTable->entries[entry].index];
    return true;
}

float ClipLength(const AnimationSetClip* clips, uint32_t clipIndex)
{
    // A missing clip set or clip counts as length 0, so such a leaf can still carry weight but
    // adds nothing to the duration.
    const ClipConstant* clip = clips != nullptr ? clips[clipIndex].m_ClipConstant : nullptr;
    return clip != nullptr ? clip->stopTime - clip->startTime : 0.0f;
}

void DirectWeights(const BlendNode& node, const BlendTreeInput& input, float* weights)
{
    const BlendDirectData& data = *node.blendDirect;
    float total = 0.0f;
    for (uint32_t k = 0; k < node.childCount; ++k)
    {
        float value = 0.0f;
        const uint32_t id = data.parameterIDs[k];
        if (id == kNoParameter || !FindParameter(input, id, value))
            value = 0.0f;
        // A negative value weighs its child nothing but still counts against the others.
        weights[k] = std::max(value, 0.0f);
        total += value;
    }
    // Weights are only ever scaled down, never up to a sum of 1. Values 2, 1 and -1 total 2 and
    // give 1, 0.5 and 0; values 0.25 and 0.25 stay as they are.
    if (total > 1.0f && data.normalize)
        for (uint32_t k = 0; k < node.childCount; ++k)
            weights[k] /= total;
}

// Tells how far the point still belongs to child i on the way to child j: 1 at i, 0 at j. It
// projects the point's offset from i onto the pair's offset, with angle and distance as the two
// axes. With e = 0, f = 1, s = 1 and a distance offset g of 0.5, the weight is 1 - 0.5 / 1 = 0.5.
float PolarPairWeight(const Blend2DData& data, const float* items, uint32_t i, uint32_t j, bool pointAtOrigin)
{
    const uint32_t n = data.childCount;
    const Point pair = PointAt(data.pairVectors.Get(), i + j * n);
    float e = pair.x;
    const float f = pair.y;
    const float s = data.pairScales[i + j * n];
    float l = items[2 * i];
    const float g = items[2 * i + 1];
    // A child at the origin has no direction, so the stored pair angle is replaced by the point's
    // angle to the other child. When the point is at the origin, the last case counts the angular
    // part in full instead.
    if (AtOrigin(PointAt(data.positions.Get(), i)))
        e = items[2 * j];
    else if (AtOrigin(PointAt(data.positions.Get(), j)))
        e = items[2 * i];
    else if (e == 0.0f || pointAtOrigin)
        l = e;
    return 1.0f - (f * g * s + e * l) / (f * f + e * e);
}

// Each child's weight divided by the sum; when nothing is positive, an even share each.
void Normalize(float* weights, uint32_t n, bool evenWhenEmpty)
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        sum += weights[i];
    // The test also guards the division. Without evenWhenEmpty a zero sum leaves the weights at
    // zero.
    if (sum > 0.0f)
    {
        const float scale = 1.0f / sum;
        for (uint32_t i = 0; i < n; ++i)
            weights[i] *= scale;
    }
    else if (evenWhenEmpty)
        std::fill_n(weights, n, 1.0f / float(n));
}
} // namespace

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator)
{
    return allocator.New<BlendTreeInput>(8);
}

// Frees the record alone; the table and values it points to are not touched.
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator) { allocator.Deallocate(input); }

BlendLeafInfo* CreateBlendLeafInfos(uint32_t count, memory::Allocator& allocator)
{
    return allocator.AllocateArray(count, alignof(float), BlendLeafInfo());
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCount, memory::Allocator& allocator)
{
    BlendTreeOutput* output = allocator.New<BlendTreeOutput>(8);
    if (output == nullptr)
        return nullptr;
    output->leafCount = leafCount;
    output->leaves = CreateBlendLeafInfos(leafCount, allocator);
    // A tree without leaves may have a null array, so the check needs the count as well as the
    // pointer.
    if (memory::Missing(output->leaves, leafCount))
    {
        DestroyBlendTreeOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    allocator.Deallocate(output->leaves);
    allocator.Deallocate(output);
}

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, memory::Allocator& allocator)
{
    BlendTreeWorkspace* workspace = allocator.New<BlendTreeWorkspace>(8);
    if (workspace == nullptr)
        return nullptr;
    workspace->nodeCount = nodeCount;
    if (nodeCount > 0)
    {
        workspace->nodeWeights = allocator.AllocateArray(nodeCount, alignof(float), 0.0f);
        // One node's children at a time use this array, so the tree's node count is room enough as
        // long as a node lists no child twice.
        workspace->childWeights = allocator.AllocateArray(nodeCount, alignof(float), 0.0f);
        workspace->nodeInts = allocator.AllocateArray(nodeCount, alignof(int32_t), int32_t(0));
        // Two floats per node, 80 bytes for 10 nodes. They are not initialized: the gradient
        // methods write the pairs of all children before reading any.
        workspace->nodePairs = static_cast<float*>(allocator.Allocate(2 * sizeof(float) * nodeCount, alignof(float)));
    }
    using memory::Missing;
    if (Missing(workspace->nodeWeights, nodeCount) || Missing(workspace->childWeights, nodeCount) ||
        Missing(workspace->nodeInts, nodeCount) || Missing(workspace->nodePairs, nodeCount))
    {
        DestroyBlendTreeWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Also run on a half-built workspace, whose arrays may partly be missing.
    allocator.Deallocate(workspace->nodeWeights);
    allocator.Deallocate(workspace->childWeights);
    allocator.Deallocate(workspace->nodeInts);
    allocator.Deallocate(workspace->nodePairs);
    allocator.Deallocate(workspace);
}

void Linear1DWeights(const Blend1DData& data, uint32_t childCount, float* weights, float x)
{
    const float* t = data.thresholds.Get();
    // Needs at least one child, or this would wrap around; EvaluateBlendTree skips nodes without
    // children. The thresholds must be in ascending order.
    const uint32_t last = childCount - 1;
    // Outside the range the end child takes the full weight.
    x = std::clamp(x, t[0], t[last]);
    for (uint32_t i = 0; i < childCount; ++i)
    {
        float w;
        if (x >= t[i])
        {
            if (i == last || t[i] == t[i + 1])
                w = 1.0f;
            else
                w = x > t[i + 1] ? 0.0f : (x - t[i + 1]) / (t[i] - t[i + 1]);
        }
        else if (i == 0 || t[i - 1] == t[i])
            w = 1.0f;
        else
            w = x < t[i - 1] ? 0.0f : (x - t[i - 1]) / (t[i] - t[i - 1]);
        weights[i] = w;
    }
}

void Directional2DWeights(const Blend2DData& data, float* weights, float x, float y)
{
    const uint32_t n = data.childCount;
    const float* positions = data.positions.Get();
    std::fill_n(weights, n, 0.0f);
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    // The origin has no direction to compare. A child sitting there takes everything, and without
    // one all children share evenly.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n; ++i)
            if (AtOrigin(PointAt(positions, i)))
            {
                weights[i] = 1.0f;
                return;
            }
        std::fill_n(weights, n, 1.0f / float(n));
        return;
    }
    int32_t centre = -1, left = -1, right = -1;
    float bestLeft = -100000.0f, bestRight = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        const Point p = PointAt(positions, i);
        if (AtOrigin(p))
        {
            // Two children at the origin cannot be told apart, so the whole set weighs nothing.
            if (centre != -1)
            {
                std::fill_n(weights, n, 0.0f);
                return;
            }
            centre = static_cast<int32_t>(i);
            continue;
        }
        const float length = LengthOf(p);
        const Point u{p.x / length, p.y / length};
        // The sign of c tells on which side of the child's direction the point lies, and a grows
        // as the two directions line up. The best aligned child on each side is kept; c = 0 falls
        // to the second side.
        const float a = u.x * x + u.y * y;
        const float c = u.x * y - u.y * x;
        if (c > 0.0f)
        {
            if (a > bestLeft)
            {
                bestLeft = a;
                left = static_cast<int32_t>(i);
            }
        }
        else if (a > bestRight)
        {
            bestRight = a;
            right = static_cast<int32_t>(i);
        }
    }
    float rest = 1.0f;
    if (left != -1 && right != -1)
    {
        const Point l = PointAt(positions, uint32_t(left));
        const Point r = PointAt(positions, uint32_t(right));
        // Solves point = v * l + w * r. For l = (1, 0), r = (0, 1) and the point (0.25, 0.5), v is
        // 0.25, w is 0.5 and rest is 0.25.
        const float det = l.x * r.y - l.y * r.x;
        float v = (r.y * x - r.x * y) / det;
        float w = (l.x * y - l.y * x) / det;
        rest = 1.0f - v - w;
        // The point lies beyond the line between the two children, so they share everything in
        // proportion. The point (1, 1) in the example above gives v = w = 1 and ends as 0.5 each.
        if (rest < 0.0f)
        {
            const float sum = v + w;
            v /= sum;
            w /= sum;
            rest = 0.0f;
        }
        else if (rest > 1.0f)
        {
            rest = 1.0f;
            v = w = 0.0f;
        }
        weights[left] = v;
        weights[right] = w;
    }
    // The remainder goes to the centre child, or is spread over all children, the two chosen ones
    // included. It is still 1 when one side had no child.
    if (centre != -1)
        weights[centre] = rest;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += rest / float(n);
}

void PolarGradient2DWeights(const Blend2DData& data, float* weights, float* items, float x, float y)
{
    const uint32_t n = data.childCount;
    const Point p{x, y};
    const float distance = LengthOf(p);
    const bool pointAtOrigin = AtOrigin(p);
    for (uint32_t i = 0; i < n; ++i)
    {
        const Point position = PointAt(data.positions.Get(), i);
        float angle = 0.0f;
        if (!AtOrigin(position) && !pointAtOrigin)
        {
            const float cosine = (position.x * x + position.y * y) / (LengthOf(position) * distance);
            // Rounding can push the cosine just past 1 or -1, where acos would give NaN. Since
            // acos has no sign, the cross product below supplies it.
            angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
            if (position.x * y - position.y * x < 0.0f)
                angle = -angle;
        }
        items[2 * i] = angle;
        items[2 * i + 1] = distance - data.magnitudes[i];
    }
    // A second pass, because a pair weight also reads the angle stored for the other child.
    for (uint32_t i = 0; i < n; ++i)
    {
        // The angle alone caps the weight: a child a quarter turn from the point starts at 0.5,
        // one straight opposite at 0. Each listed neighbour can only lower it.
        float w = 1.0f - std::fabs(items[2 * i]) / kPi;
        const BlendNeighbours& list = data.neighbours[i];
        for (uint32_t k = 0; k < list.count; ++k)
        {
            const float pair = PolarPairWeight(data, items, i, list.children[k], pointAtOrigin);
            // A neighbour that rules the child out settles it, so the rest of the list is skipped.
            if (pair <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            w = std::min(w, pair);
        }
        weights[i] = w;
    }
    Normalize(weights, n, true);
}

void CartesianGradient2DWeights(const Blend2DData& data, float* weights, float* items, float x, float y)
{
    const uint32_t n = data.childCount;
    for (uint32_t i = 0; i < n; ++i)
    {
        const Point position = PointAt(data.positions.Get(), i);
        items[2 * i] = x - position.x;
        items[2 * i + 1] = y - position.y;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f;
        const BlendNeighbours& list = data.neighbours[i];
        for (uint32_t k = 0; k < list.count; ++k)
        {
            const uint32_t j = list.children[k];
            if (j == i)
                continue;
            const Point v = PointAt(data.pairVectors.Get(), i + j * n);
            // Projects the point's offset from child i onto the vector to child j. With the offset
            // (0.5, 0), pair vector (2, 0) and pair scale 0.25 the weight is 0.75. The lowest one
            // over the listed neighbours counts.
            w = std::min(w, 1.0f - (items[2 * i] * v.x + items[2 * i + 1] * v.y) * data.pairScales[i + j * n]);
        }
        weights[i] = std::max(w, 0.0f);
    }
    // Unlike the polar kind, no even share is given: if all weights are 0 they stay 0.
    Normalize(weights, n, false);
}

void ComputeChildWeights(const BlendNode& node, BlendTreeWorkspace& workspace, float* childWeights, float x, float y)
{
    switch (node.kind)
    {
        // The 1D kind ignores y, and just the two gradient kinds need the pair scratch.
        case kLinear1D: Linear1DWeights(*node.blend1D, node.childCount, childWeights, x); break;
        case kDirectional2D: Directional2DWeights(*node.blend2D, childWeights, x, y); break;
        case kPolarGradient2D: PolarGradient2DWeights(*node.blend2D, childWeights, workspace.nodePairs, x, y); break;
        case kCartesianGradient2D: CartesianGradient2DWeights(*node.blend2D, childWeights, workspace.nodePairs, x, y); break;
        default: break;
    }
}

void EvaluateBlendTree(const BlendTreeData& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace& workspace, const AnimationSetClip* clips)
{
    // Marks all records as unused; the other fields may still hold older values, so readers must
    // go by the clip index.
    for (uint32_t j = 0; j < output.leafCount; ++j)
        output.leaves[j].clipIndex = BlendNode::kNoClip;
    output.duration = 0.0f;
    if (tree.nodeCount == 0)
    {
        output.duration = 1.0f;
        return;
    }
    float* nodeWeights = workspace.nodeWeights;
    float* childWeights = workspace.childWeights;
    nodeWeights[0] = 1.0f;
    float weightSum = 0.0f;
    float duration = 0.0f;
    uint32_t record = 0;
    int32_t ordinal = 0;
    // Relies on a parent standing before its children in the list, because a node's weight is
    // written while its parent is visited.
    for (uint32_t i = 0; i < tree.nodeCount; ++i)
    {
        const BlendNode& node = *tree.nodes[i];
        const float weight = nodeWeights[i];
        if (node.clipIndex != BlendNode::kNoClip)
        {
            // Leaves without weight take no record, and leaves beyond the output's capacity are
            // dropped from the duration as well.
            if (weight > 0.0f && record < output.leafCount)
            {
                BlendLeafInfo& leaf = output.leaves[record++];
                leaf.weight = weight;
                leaf.clipIndex = node.clipIndex;
                leaf.inverseDurationFactor = node.durationFactor != 0.0f ? 1.0f / node.durationFactor : 1.0f;
                leaf.mirror = node.mirror;
                leaf.cycleOffset = node.cycleOffset;
                leaf.leafOrdinal = ordinal;
                // A negative duration factor still gives a positive length. Clips of 2 s and 1 s
                // with weights 0.75 and 0.25 add up to 1.75 s.
                duration += std::fabs(ClipLength(clips, node.clipIndex) * node.durationFactor) * weight;
                weightSum += weight;
            }
            // Counts every leaf, played or not. With leaf weights 0.5, 0 and 0.5 the two records
            // have the ordinals 0 and 2.
            ++ordinal;
            continue;
        }
        if (node.childCount == 0)
            continue;
        if (node.kind == kDirectWeights)
            DirectWeights(node, input, childWeights);
        else
        {
            float x = 0.0f, y = 0.0f;
            // The second parameter is looked up only for the 2D kinds, so a 1D node works without
            // one.
            const bool found = FindParameter(input, node.firstParameterID, x) &&
                               (node.kind == kLinear1D || FindParameter(input, node.secondParameterID, y));
            if (found)
                ComputeChildWeights(node, workspace, childWeights, x, y);
            else
                // Without its parameters a node passes on nothing, not the last node's weights.
                std::fill_n(childWeights, node.childCount, 0.0f);
        }
        for (uint32_t k = 0; k < node.childCount; ++k)
            nodeWeights[node.children[k]] = childWeights[k] * weight;
    }
    // With nothing playing the duration is 1. A partial sum is averaged out: two 1 s clips at 0.25
    // each give 0.5 / 0.5 = 1 s, not half a second.
    if (weightSum == 0.0f)
        duration = 1.0f;
    else if (weightSum < 1.0f)
        duration /= weightSum;
    output.duration = duration;
}
} // namespace kinetra
