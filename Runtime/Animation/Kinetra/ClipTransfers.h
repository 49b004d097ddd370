#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/KinetraMath.h"

namespace kinetra
{
struct ClipConstant;
struct Skeleton;
struct SkeletonPose;
struct ValueArray;
struct ValueArrayMask;

// Where each value of a target value array finds its first curve among one clip's samples (-1:
// the clip does not animate it), per type; int curves hold whole-number indices into intTable,
// intTableCount entries of the caller's stride.
struct ClipValueBindingMap
{
    const int16_t* positions = nullptr;
    const int16_t* rotations = nullptr;
    const int16_t* scales = nullptr;
    const int16_t* floats = nullptr;
    const int16_t* ints = nullptr;
    const uint8_t* intTable = nullptr;
    uint32_t intTableCount = 0;
};

// A node's (or binding slot's) position, rotation and scale index in a value array; -1 unbound.
struct NodeBindingTriple
{
    int32_t position = -1;
    int32_t rotation = -1;
    int32_t scale = -1;
};

// Clip samples into values: an unanimated value takes its default and the given mask flag, an
// animated one its samples and flag true. An int sample picks its table entry by truncation,
// clamped to the table.
void ValuesFromClipSamples(const ValueArray& defaults, const float* samples, const ClipValueBindingMap& map,
                           uint32_t intTableStride, ValueArray& target, ValueArrayMask& targetMask, bool unanimatedFlag);
// The clip's start and stop values of every masked position, rotation, scale and float.
void ValuesFromClipValueDeltas(const ClipConstant& clip, const ClipValueBindingMap& map, const ValueArrayMask& mask,
                               ValueArray& start, ValueArray& stop);

// Nodes from firstNode on, each bound component from the values, unbound ones from the default
// pose; nodes the human node map drives (entry not -1) are skipped.
void SkeletonPoseFromValues(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                            const NodeBindingTriple* nodeTriples, SkeletonPose& target, const int32_t* humanNodeMap,
                            int32_t firstNode);
// The chain from below stopNode down to node, ancestors first, through node→slot bindings.
void SkeletonPoseFromValuesChain(const Skeleton& skeleton, const SkeletonPose& defaultPose, const ValueArray& values,
                                 const NodeBindingTriple* slotTriples, const int32_t* nodeToSlot, SkeletonPose& target,
                                 int32_t node, int32_t stopNode);
void ValuesFromSkeletonPose(const Skeleton& skeleton, const SkeletonPose& pose, const NodeBindingTriple* nodeTriples,
                            ValueArray& target);
void ValuesFromSkeletonPoseChain(const Skeleton& skeleton, const SkeletonPose& pose, const NodeBindingTriple* slotTriples,
                                 const int32_t* nodeToSlot, ValueArray& target, int32_t node, int32_t stopNode);
} // namespace kinetra
