#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/JointAxes.h"
#include "Runtime/Animation/Kinetra/KinetraMath.h"
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"

namespace kinetra
{
struct SkeletonNode
{
    int32_t parentIndex = -1; // -1 for a root
    int32_t axesIndex = -1;   // into the skeleton's axes; -1 without a joint frame
};

// A hierarchy as a flat array in which every parent comes before its children; node 0 is the root.
struct Skeleton
{
    uint32_t nodeCount = 0;
    OffsetPtr<SkeletonNode> nodes;
    OffsetPtr<uint32_t> nodeIDs; // the hash of each node's transform path
    uint32_t axesCount = 0;
    OffsetPtr<JointAxes> axes;

    // The first node with the identifier; -1 when none.
    static int32_t FindNodeByID(const Skeleton& skeleton, uint32_t id);
    // The node's joint frame, or null when it has none.
    const JointAxes* AxesOf(int32_t node) const
    {
        const int32_t index = nodes[node].axesIndex;
        return index >= 0 ? &axes[index] : nullptr;
    }
};

// One transform per node of a skeleton, local or global as its owner uses it.
struct SkeletonPose
{
    uint32_t count = 0;
    OffsetPtr<xform> transforms;

    xform& operator[](int32_t node) { return transforms[node]; }
    const xform& operator[](int32_t node) const { return transforms[node]; }
};

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
// The first min(source, destination) transforms.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
// destination[indexArray[i]] = source[i] for i below count; an unmapped node (-1) is skipped.
void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* indexArray);

// output[i] = the node of b with the identifier of a's node i (-1 when b has none); a.nodeCount entries.
void BuildSkeletonNodeMap(int32_t* output, const Skeleton& a, const Skeleton& b);
// output[map[i]] = i for every mapped i; the rest -1 (a later i wins over an earlier one).
void InvertNodeMap(int32_t* output, const int32_t* map, uint32_t mapCount, uint32_t outputCount);

// The nodes from node up its parents (node first) to stopNode, with it when withStop, or to the
// root when stopNode is not above node. A list rather than recursion, as a stored skeleton can be
// thousands of levels deep; at most nodeCount nodes, so a parent table that loops ends it.
void CollectChainUp(const Skeleton& skeleton, int32_t node, int32_t stopNode, bool withStop, dynamic_array<int32_t>& chain);

// The whole pose in one forward pass; the skeleton has at least one node.
void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose);
// The globals from stopNode down to node, the global of stopNode's parent taken as current.
void SkeletonPoseLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose,
                                    int32_t node, int32_t stopNode);
void SkeletonRotationLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose,
                                        int32_t node, int32_t stopNode);
// The locals from node up to stopNode (or the root), out of the globals.
void SkeletonPoseGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& globalPose, SkeletonPose& localPose,
                                    int32_t node, int32_t stopNode);
void SkeletonRotationGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& globalPose, SkeletonPose& localPose,
                                        int32_t node, int32_t stopNode);
} // namespace kinetra
