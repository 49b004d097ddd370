/*
 * Allocates, copies and remaps poses, and converts them between parent-relative (local) and global
 * transforms. The whole-pose conversion is one forward loop that relies on parents being stored
 * before their children. The chain conversions refresh only the nodes between node and stopNode:
 * local to global runs parent first through DownTheChain, global to local runs child first through
 * UpTheChain. Their rotation variants write only q and leave the rest of each transform as it was.
 */
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include <algorithm>

namespace kinetra
{
int32_t Skeleton::FindNodeByID(const Skeleton& skeleton, uint32_t id)
{
    const uint32_t* ids = skeleton.nodeIDs.Get();
    for (uint32_t i = 0; i < skeleton.nodeCount; ++i)
        if (ids[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    SkeletonPose* pose = allocator.New<SkeletonPose>(alignof(SkeletonPose));
    if (pose == nullptr)
        return nullptr;
    pose->count = skeleton.nodeCount;
    pose->transforms.Set(allocator.AllocateArray(skeleton.nodeCount, 16, xform()));
    if (memory::Missing(pose->transforms.Get(), pose->count))
    {
        // The transforms pointer is still null here, so the destroy function frees only the pose
        // record.
        DestroySkeletonPose(pose, allocator);
        return nullptr;
    }
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
    // The array goes first, because its pointer is read out of the pose that is freed next.
    if (!pose->transforms.IsNull())
        allocator.Deallocate(pose->transforms.Get());
    allocator.Deallocate(pose);
}

void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = std::min(source.count, destination.count);
    std::copy_n(source.transforms.Get(), count, destination.transforms.Get());
}

void ScatterSkeletonPose(const SkeletonPose& source, SkeletonPose& destination, uint32_t count, const int32_t* indexArray)
{
    // With indexArray {2, -1, 0}, source 0 lands in destination 2 and source 2 in destination 0;
    // destination 1 keeps its old transform.
    for (uint32_t i = 0; i < count; ++i)
        if (indexArray[i] >= 0)
            destination[indexArray[i]] = source[static_cast<int32_t>(i)];
}

void BuildSkeletonNodeMap(int32_t* output, const Skeleton& a, const Skeleton& b)
{
    for (uint32_t i = 0; i < a.nodeCount; ++i)
        output[i] = Skeleton::FindNodeByID(b, a.nodeIDs[i]);
}

void InvertNodeMap(int32_t* output, const int32_t* map, uint32_t mapCount, uint32_t outputCount)
{
    // Filling first leaves -1 in the outputs no node maps to: map {2, -1, 0} with outputCount 4
    // gives {2, -1, 0, -1}. Only -1 is skipped below, so other entries must be valid output
    // indices.
    std::fill_n(output, outputCount, -1);
    for (uint32_t i = 0; i < mapCount; ++i)
        if (map[i] != -1)
            output[map[i]] = static_cast<int32_t>(i);
}

void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const SkeletonNode* nodes = skeleton.nodes.Get();
    const xform* local = localPose.transforms.Get();
    xform* global = globalPose.transforms.Get();
    // The root has no parent to compose with; each later node finds its parent's global already
    // finished.
    global[0] = local[0];
    for (uint32_t i = 1; i < skeleton.nodeCount; ++i)
        global[i] = Compose(global[nodes[i].parentIndex], local[i]);
}

namespace
{
// Runs step(node, parent) from stopNode (or the root, when stopNode is not above node) down to
// node, each node after its parent; a root gets parent -1.
template<class Step>
void DownTheChain(const Skeleton& skeleton, int32_t node, int32_t stopNode, Step step)
{
    dynamic_array<int32_t> chain(kMemTempAlloc);
    CollectChainUp(skeleton, node, stopNode, true, chain);
    // The list was gathered child first, so it is read backwards to reach parents first.
    for (size_t i = chain.size(); i-- > 0;)
        step(chain[i], skeleton.nodes[chain[i]].parentIndex);
}

// Runs step(node, parent) from node up to stopNode, or up to the root.
template<class Step>
void UpTheChain(const Skeleton& skeleton, int32_t node, int32_t stopNode, Step step)
{
    for (int32_t current = node;;)
    {
        // Read before any test, so node must be a valid index.
        const int32_t parent = skeleton.nodes[current].parentIndex;
        step(current, parent);
        if (parent < 0 || current == stopNode)
            return;
        current = parent;
    }
}
} // namespace

void CollectChainUp(const Skeleton& skeleton, int32_t node, int32_t stopNode, bool withStop, dynamic_array<int32_t>& chain)
{
    // Entries already in chain count towards the limit, so callers pass an empty list. A negative
    // node adds nothing.
    for (int32_t current = node; current >= 0 && chain.size() < skeleton.nodeCount; current = skeleton.nodes[current].parentIndex)
    {
        if (current == stopNode && !withStop)
            return;
        chain.push_back(current);
        if (current == stopNode)
            return;
    }
}

void SkeletonPoseLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose,
                                    int32_t node, int32_t stopNode)
{
    // Starting below the root reads the global of stopNode's parent, which must already be up to
    // date.
    DownTheChain(skeleton, node, stopNode, [&](int32_t current, int32_t parent) {
        globalPose[current] = parent < 0 ? localPose[current] : Compose(globalPose[parent], localPose[current]);
    });
}

void SkeletonRotationLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose,
                                        int32_t node, int32_t stopNode)
{
    DownTheChain(skeleton, node, stopNode, [&](int32_t current, int32_t parent) {
        // Normalising at each joint keeps rounding errors from building up along a long chain.
        globalPose[current].q =
            parent < 0 ? localPose[current].q : QuatNormalize(QuatMul(globalPose[parent].q, localPose[current].q));
    });
}

void SkeletonPoseGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& globalPose, SkeletonPose& localPose,
                                    int32_t node, int32_t stopNode)
{
    // A node is converted before its parent, so the parent's global is still intact even if both
    // poses are the same object.
    UpTheChain(skeleton, node, stopNode, [&](int32_t current, int32_t parent) {
        localPose[current] = parent < 0 ? globalPose[current] : ComposeInverse(globalPose[parent], globalPose[current]);
    });
}

void SkeletonRotationGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& globalPose, SkeletonPose& localPose,
                                        int32_t node, int32_t stopNode)
{
    UpTheChain(skeleton, node, stopNode, [&](int32_t current, int32_t parent) {
        // The conjugate stands in for the inverse, which holds only for unit quaternions.
        localPose[current].q =
            parent < 0 ? globalPose[current].q : QuatNormalize(QuatMul(QuatConj(globalPose[parent].q), globalPose[current].q));
    });
}
} // namespace kinetra
