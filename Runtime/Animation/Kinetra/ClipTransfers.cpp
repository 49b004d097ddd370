/*
 * Moves animation data between three layouts: a clip's flat array of sampled floats, typed value
 * arrays with masks, and skeleton poses. Binding maps give the first curve of each value, and node
 * triples give the value index of each transform component; -1 means unbound in both. Samples are
 * first gathered into values, which can then be written into a pose, or a pose can be read back
 * into values. The pose functions come in two forms, one that walks the nodes by index and one
 * that walks a single chain and finds its bindings through slots.
 */
#include "Runtime/Animation/Kinetra/ClipTransfers.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Animation/Kinetra/ClipConstant.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

namespace kinetra
{
namespace
{
// For each value j below count: map index i = -1 takes the default and the caller's flag, else
// read(i, j) and flag true.
template<class T, class Read>
void FillFromSamples(uint32_t count, const int16_t* map, const T* defaults, T* target, uint8_t* mask, bool unanimatedFlag,
                     Read read)
{
    // Every target value and its mask entry are written, so nothing from an earlier evaluation
    // survives. The reader also gets j, so that it can fall back to that value's own default.
    for (uint32_t j = 0; j < count; ++j)
    {
        const int32_t i = map[j];
        if (i == -1)
        {
            target[j] = defaults[j];
            mask[j] = unanimatedFlag;
        }
        else
        {
            target[j] = read(i, j);
            mask[j] = 1;
        }
    }
}

// The table is raw bytes whose entries lie stride apart, and the integer is the first four bytes
// of an entry. With 3 entries and a stride of 8, sample 1.9 reads entry 1 at byte 8, and 7.0 is
// held to entry 2 at byte 16. The count must be at least 1, because count - 1 is unsigned and
// would wrap; ValuesFromClipSamples checks that.
int32_t IntTableEntry(const ClipValueBindingMap& map, uint32_t stride, float sample)
{
    // The curves hold whole-number indices; a sample outside the table reads its nearest end.
    const float bounded = std::fmin(std::fmax(sample, 0.0f), float(map.intTableCount - 1));
    const uint32_t index = std::isnan(bounded) ? 0u : static_cast<uint32_t>(bounded);
    int32_t value;
    // Copied byte by byte because neither the table nor the stride promises int32_t alignment.
    std::memcpy(&value, map.intTable + size_t(index) * stride, sizeof value);
    return value;
}

// Each component falls back on its own: a node with only its position bound takes that from the
// values, and its rotation and scale from the fallback.
void WriteNode(const NodeBindingTriple& triple, const ValueArray& values, const xform& fallback, xform& target)
{
    target.t = triple.position != -1 ? values.m_PositionValues[triple.position] : fallback.t;
    target.q = triple.rotation != -1 ? values.m_QuaternionValues[triple.rotation] : fallback.q;
    target.s = triple.scale != -1 ? values.m_ScaleValues[triple.scale] : fallback.s;
}

// The reverse of WriteNode. An unbound component has no place in the array and is skipped, and
// masks are not updated.
void ReadNode(const NodeBindingTriple& triple, const xform& source, ValueArray& values)
{
    if (triple.position != -1)
        values.m_PositionValues[triple.position] = source.t;
    if (triple.rotation != -1)
        values.m_QuaternionValues[triple.rotation] = source.q;
    if (triple.scale != -1)
        values.m_ScaleValues[triple.scale] = source.s;
}

// visit(n) for the chain from just below stopNode down to node, ancestors first.
template<class Visit>
void ForChainDown(const Skeleton& skeleton, int32_t node, int32_t stopNode, Visit visit)
{
    dynamic_array<int32_t> chain(kMemTempAlloc);
    // The nodes are gathered from node upward, so the list is walked from its back to visit
    // ancestors first.
    CollectChainUp(skeleton, node, stopNode, false, chain);
    // The index is unsigned, so it is tested before it is decremented; an empty chain then visits
    // nothing instead of wrapping.
    for (size_t i = chain.size(); i-- > 0;)
        visit(chain[i]);
}
} // namespace

// A map entry names the first of several consecutive samples: position index 12 reads samples 12
// to 14, and a rotation at 12 reads 12 to 15. The counts come from target, so the defaults, the
// maps and the mask must cover at least as many values. Rotations are copied as sampled, without
// normalizing.
void ValuesFromClipSamples(const ValueArray& defaults, const float* s, const ClipValueBindingMap& map, uint32_t intTableStride,
                           ValueArray& target, ValueArrayMask& targetMask, bool unanimatedFlag)
{
    FillFromSamples(target.m_PositionCount, map.positions, defaults.m_PositionValues.Get(), target.m_PositionValues.Get(),
                    targetMask.m_PositionValues.Get(), unanimatedFlag, [s](int32_t i, uint32_t) { return float4(s[i], s[i + 1], s[i + 2], 0.0f); });
    FillFromSamples(target.m_QuaternionCount, map.rotations, defaults.m_QuaternionValues.Get(), target.m_QuaternionValues.Get(),
                    targetMask.m_QuaternionValues.Get(), unanimatedFlag,
                    [s](int32_t i, uint32_t) { return float4(s[i], s[i + 1], s[i + 2], s[i + 3]); });
    FillFromSamples(target.m_ScaleCount, map.scales, defaults.m_ScaleValues.Get(), target.m_ScaleValues.Get(),
                    targetMask.m_ScaleValues.Get(), unanimatedFlag, [s](int32_t i, uint32_t) { return float4(s[i], s[i + 1], s[i + 2], 1.0f); });
    FillFromSamples(target.m_FloatCount, map.floats, defaults.m_FloatValues.Get(), target.m_FloatValues.Get(),
                    targetMask.m_FloatValues.Get(), unanimatedFlag, [s](int32_t i, uint32_t) { return s[i]; });
    // Without a table to index, an animated int keeps its default.
    const int32_t* intDefaults = defaults.m_IntValues.Get();
    FillFromSamples(target.m_IntCount, map.ints, intDefaults, target.m_IntValues.Get(), targetMask.m_IntValues.Get(), unanimatedFlag,
                    [&](int32_t i, uint32_t j) {
                        return map.intTableCount != 0 ? IntTableEntry(map, intTableStride, s[i]) : intDefaults[j];
                    });
}

// Only values that are both masked and bound are written; the rest of start and stop stays as the
// caller left it, and ints are not touched. The counts come from start, so stop must be at least
// as large. Position index 12 takes its three lanes from deltas 12 to 14.
void ValuesFromClipValueDeltas(const ClipConstant& clip, const ClipValueBindingMap& map, const ValueArrayMask& mask,
                               ValueArray& start, ValueArray& stop)
{
    const ValueDelta* d = clip.valueDeltas.Get();
    // The mask alone is not enough: ValuesFromClipSamples can flag an unanimated value when its
    // unanimatedFlag is true, and such a value has index -1, which must not reach the delta table.
    auto each = [&](uint32_t count, const int16_t* indices, const uint8_t* flags, auto write) {
        for (uint32_t j = 0; j < count; ++j)
            if (flags[j] && indices[j] != -1)
                write(j, indices[j]);
    };
    each(start.m_PositionCount, map.positions, mask.m_PositionValues.Get(), [&](uint32_t j, int32_t i) {
        start.m_PositionValues[j] = float4(d[i].start, d[i + 1].start, d[i + 2].start, 0.0f);
        stop.m_PositionValues[j] = float4(d[i].stop, d[i + 1].stop, d[i + 2].stop, 0.0f);
    });
    each(start.m_QuaternionCount, map.rotations, mask.m_QuaternionValues.Get(), [&](uint32_t j, int32_t i) {
        start.m_QuaternionValues[j] = float4(d[i].start, d[i + 1].start, d[i + 2].start, d[i + 3].start);
        stop.m_QuaternionValues[j] = float4(d[i].stop, d[i + 1].stop, d[i + 2].stop, d[i + 3].stop);
    });
    each(start.m_ScaleCount, map.scales, mask.m_ScaleValues.Get(), [&](uint32_t j, int32_t i) {
        start.m_ScaleValues[j] = float4(d[i].start, d[i + 1].start, d[i + 2].start, 1.0f);
        stop.m_ScaleValues[j] = float4(d[i].stop, d[i + 1].stop, d[i + 2].stop, 1.0f);
    });
    each(start.m_FloatCount, map.floats, mask.m_FloatValues.Get(), [&](uint32_t j, int32_t i) {
        start.m_FloatValues[j] = d[i].start;
        stop.m_FloatValues[j] = d[i].stop;
    });
}

// Triples, default pose and target all share the node index here. A null humanNodeMap means no
// node is skipped, and nodes before firstNode or driven by the map keep what target held.
void SkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                            const NodeBindingTriple* nodeTriples, SkeletonPose& target, const int32_t* humanNodeMap,
                            int32_t firstNode)
{
    for (int32_t n = firstNode; n < static_cast<int32_t>(skeleton.nodeCount); ++n)
        if (humanNodeMap == nullptr || humanNodeMap[n] == -1)
            WriteNode(nodeTriples[n], values, defaultPose[n], target[n]);
}

// Target is indexed by node, but the triples and the default pose by slot, so defaultPose here is
// laid out differently from the one SkeletonPoseFromValues takes. Each node on the chain needs a
// valid slot, as the lookup is used without a check for -1.
void SkeletonPoseFromValuesChain(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                                 const NodeBindingTriple* slotTriples, const int32_t* nodeToSlot, SkeletonPose& target,
                                 int32_t node, int32_t stopNode)
{
    ForChainDown(skeleton, node, stopNode, [&](int32_t n) {
        const int32_t slot = nodeToSlot[n];
        WriteNode(slotTriples[slot], values, defaultPose[slot], target[n]);
    });
}

// Covers every node, including the first. Values that no node is bound to keep their contents.
void ValuesFromSkeletonPose(const Skeleton& skeleton, const SkeletonPose& pose, const NodeBindingTriple* nodeTriples, ValueArray& target)
{
    for (int32_t n = 0; n < static_cast<int32_t>(skeleton.nodeCount); ++n)
        ReadNode(nodeTriples[n], pose[n], target);
}

// As in SkeletonPoseFromValuesChain, the pose is read by node and the binding by slot; values
// bound only outside the chain are left alone.
void ValuesFromSkeletonPoseChain(const Skeleton& skeleton, const SkeletonPose& pose, const NodeBindingTriple* slotTriples,
                                 const int32_t* nodeToSlot, ValueArray& target, int32_t node, int32_t stopNode)
{
    ForChainDown(skeleton, node, stopNode, [&](int32_t n) { ReadNode(slotTriples[nodeToSlot[n]], pose[n], target); });
}
} // namespace kinetra
