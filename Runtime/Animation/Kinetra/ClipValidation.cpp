/*
 * Checks clip and blend-tree data for the sizes, pointers and indices that evaluation depends on,
 * without changing it. Each check returns null when it finds nothing wrong, or a fixed message for
 * the first fault it meets. Later checks lean on earlier ones: a pointer is tested before it is
 * followed, and a count before it bounds a loop. A clip's curve blocks are checked before the
 * slots that index them, and a blend node's child list before the data of its blend kind.
 */
#include "Runtime/Animation/Kinetra/ClipValidation.h"
#include <cmath>
#include <cstring>
#include "Runtime/Animation/Kinetra/BlendTree.h"
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/ClipData.h"

namespace kinetra
{
namespace
{

// Walks the frames in stream order as far as the terminator; words after it are not examined.
// Without key-stream curves the stream is not needed and may be absent.
const char* ValidateKeyStream(const KeyStreamBlock& block)
{
    if (block.curveCount == 0)
        return nullptr;
    const uint32_t* stream = block.keyStream.Get();
    if (stream == nullptr)
        return "the key stream is missing";
    // Positions are kept in 64 bits because a key count read from the data can be large enough for
    // 5 · keyCount to wrap in 32.
    uint64_t word = 0;
    while (word < block.streamLength)
    {
        // The sampler stops at the first frame whose time no sample time passes: the terminator.
        const float time = KeyStreamBlock::FloatOfWord(stream[word]);
        if (std::isnan(time) || time == INFINITY)
            return nullptr;
        // The loop condition guarantees only the time word, and the key count is the one after it.
        // This test follows the terminator test, so a last frame may consist of its time alone.
        if (word + 2 > block.streamLength)
            return "a key frame runs past the end of the key stream";
        const uint64_t keyCount = stream[word + 1];
        // A frame takes 2 words plus 5 for each key: one with 2 keys at word 0 needs 12 words, and
        // the next frame starts at word 12.
        if (word + 2 + 5 * keyCount > block.streamLength)
            return "a key frame runs past the end of the key stream";
        for (uint64_t k = 0; k < keyCount; ++k)
            if (stream[word + 2 + 5 * k] >= block.curveCount)
                return "a key's curve index is not below the key-stream curve count";
        word += 2 + 5 * keyCount;
    }
    return "the key stream has no terminating frame";
}

// The frame count is signed and is tested first, so a negative one never reaches the conversion to
// unsigned below. Ten frames of 4 curves need at least 40 samples.
const char* ValidateSampleTable(const SampleTableBlock& block)
{
    if (block.curveCount == 0)
        return nullptr;
    if (block.frameCount < 1)
        return "a sample table with curves has no frame";
    if (block.samples.IsNull() || uint64_t(block.frameCount) * block.curveCount > block.sampleCount)
        return "the sample table is shorter than its frames";
    return nullptr;
}

bool IsLeaf(const BlendNode& node) { return node.clipIndex != BlendNode::kNoClip; }

// Directional blends need only one position per child. The gradient kinds also need a magnitude
// and a neighbour list per child, and tables of n · n entries for pairs, so 4 children need 16.
const char* Validate2D(const BlendNode& node)
{
    const Blend2DData* data = node.blend2D.Get();
    if (data == nullptr)
        return "a 2-D blend node has no 2-D data";
    // Widened so that n · n cannot wrap: 65536 children squared would be 0 in 32 bits and pass any
    // size test.
    const uint64_t n = node.childCount;
    if (data->childCount != n || data->positions.IsNull() || data->positionCount < n)
        return "a 2-D blend node's positions do not cover its children";
    if (node.kind == kDirectional2D)
        return nullptr;
    if (data->magnitudes.IsNull() || data->magnitudeCount < n || data->pairVectors.IsNull() || data->pairVectorCount < n * n ||
        data->pairScales.IsNull() || data->pairScaleCount < n * n || data->neighbours.IsNull() || data->neighbourListCount < n)
        return "a gradient-band blend node's pair data does not cover its children";
    for (uint64_t i = 0; i < n; ++i)
    {
        const BlendNeighbours& list = data->neighbours[i];
        // An empty neighbour list may have no array, since nothing reads it.
        if (list.count > 0 && list.children.IsNull())
            return "a gradient-band neighbour list is missing";
        for (uint32_t k = 0; k < list.count; ++k)
            if (list.children[k] >= n)
                return "a gradient-band neighbour is not one of the node's children";
    }
    return nullptr;
}

// Each kind is checked only for the data it uses. The null tests come first in each condition, so
// the counts behind them are read only through a valid pointer.
const char* ValidateInnerNode(const BlendNode& node)
{
    switch (node.kind)
    {
        case kLinear1D:
            if (node.blend1D.IsNull() || node.blend1D->thresholds.IsNull() || node.blend1D->thresholdCount < node.childCount)
                return "a 1-D blend node's thresholds do not cover its children";
            return nullptr;
        case kDirectional2D:
        case kPolarGradient2D:
        case kCartesianGradient2D: return Validate2D(node);
        case kDirectWeights:
            if (node.blendDirect.IsNull() || node.blendDirect->parameterIDs.IsNull() || node.blendDirect->count < node.childCount)
                return "a direct blend node's parameters do not cover its children";
            return nullptr;
        default: return "a blend node has an unknown blend kind";
    }
}
} // namespace

const char* ValidateClipData(const ClipData& clip)
{
    if (const char* fault = ValidateKeyStream(clip.keyStream))
        return fault;
    if (const char* fault = ValidateSampleTable(clip.sampleTable))
        return fault;
    if (clip.constants.curveCount > 0 && clip.constants.values.IsNull())
        return "the constant values are missing";
    return nullptr;
}

const char* ValidateClipConstant(const ClipConstant& clip)
{
    const ClipData* data = clip.clip.Get();
    if (data == nullptr)
        return "the clip has no curves";
    if (const char* fault = ValidateClipData(*data))
        return fault;
    // Added in 64 bits because ClipData::CurveCount sums in 32 and could wrap to a small number.
    const uint64_t curveCount = uint64_t(data->keyStream.curveCount) + data->sampleTable.curveCount + data->constants.curveCount;
    bool anySlot = false;
    for (int32_t curve : clip.curveIndex)
    {
        if (curve == -1)
            continue;
        if (curve < 0 || uint64_t(curve) >= curveCount)
            return "a muscle-clip slot names a curve the clip does not have";
        anySlot = true;
    }
    // Start and stop values are looked up by curve index, so the table must reach over all curves
    // and not just the bound ones. A clip with no bound slot may leave it out.
    if (anySlot && (clip.valueDeltas.IsNull() || clip.valueDeltaCount < curveCount))
        return "the clip's start and stop values do not cover its curves";
    return nullptr;
}

// Nodes are checked in index order. An empty tree passes, and so does an inner node without
// children, whose blend data is then not looked at.
const char* ValidateBlendTree(const BlendTreeData& tree, uint32_t clipCount)
{
    if (tree.nodeCount > 0 && tree.nodes.IsNull())
        return "the blend tree's nodes are missing";
    for (uint32_t i = 0; i < tree.nodeCount; ++i)
    {
        const BlendNode* node = tree.nodes[i].Get();
        if (node == nullptr)
            return "a blend-tree node is missing";
        if (IsLeaf(*node))
        {
            if (node->clipIndex >= clipCount)
                return "a blend-tree leaf names a clip the controller does not have";
            continue;
        }
        if (node->childCount == 0)
            continue;
        // A node cannot be its own child, so even the largest child list has to be shorter than
        // the tree.
        if (node->childCount >= tree.nodeCount || node->children.IsNull())
            return "a blend node's children are missing";
        // Children must come after their parent: node 2 may name 5, but not 0 or 2. Indices then
        // grow along every path, so no cycle is possible and a walk down the tree ends.
        for (uint32_t k = 0; k < node->childCount; ++k)
            if (node->children[k] <= i || node->children[k] >= tree.nodeCount)
                return "a blend node's child does not follow it inside the tree";
        if (const char* fault = ValidateInnerNode(*node))
            return fault;
    }
    return nullptr;
}
} // namespace kinetra
