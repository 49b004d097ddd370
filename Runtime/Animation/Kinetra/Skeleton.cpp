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
    SkeletonPose* pose = new (allocator.Allocate(sizeof(SkeletonPose), alignof(SkeletonPose))) SkeletonPose();
    pose->count = skeleton.nodeCount;
    pose->transforms.Set(allocator.AllocateArray(skeleton.nodeCount, 16, xform()));
    return pose;
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    if (pose == nullptr)
        return;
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
    for (uint32_t i = 0; i < count; ++i)
        destination[indexArray[i]] = source[static_cast<int32_t>(i)];
}

void BuildSkeletonNodeMap(int32_t* output, const Skeleton& a, const Skeleton& b)
{
    for (uint32_t i = 0; i < a.nodeCount; ++i)
        output[i] = Skeleton::FindNodeByID(b, a.nodeIDs[i]);
}

void InvertNodeMap(int32_t* output, const int32_t* map, uint32_t mapCount, uint32_t outputCount)
{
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
    global[0] = local[0];
    for (uint32_t i = 1; i < skeleton.nodeCount; ++i)
        global[i] = Compose(global[nodes[i].parentIndex], local[i]);
}

void SkeletonPoseLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose,
                                    int32_t node, int32_t stopNode)
{
    const int32_t parent = skeleton.nodes[node].parentIndex;
    if (parent < 0)
    {
        globalPose[node] = localPose[node];
        return;
    }
    if (node != stopNode)
        SkeletonPoseLocalToGlobalChain(skeleton, localPose, globalPose, parent, stopNode);
    globalPose[node] = Compose(globalPose[parent], localPose[node]);
}

void SkeletonRotationLocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose,
                                        int32_t node, int32_t stopNode)
{
    const int32_t parent = skeleton.nodes[node].parentIndex;
    if (parent < 0)
    {
        globalPose[node].q = localPose[node].q;
        return;
    }
    if (node != stopNode)
        SkeletonRotationLocalToGlobalChain(skeleton, localPose, globalPose, parent, stopNode);
    globalPose[node].q = QuatNormalize(QuatMul(globalPose[parent].q, localPose[node].q));
}

void SkeletonPoseGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& globalPose, SkeletonPose& localPose,
                                    int32_t node, int32_t stopNode)
{
    for (int32_t current = node;;)
    {
        const int32_t parent = skeleton.nodes[current].parentIndex;
        if (parent < 0)
        {
            localPose[current] = globalPose[current];
            return;
        }
        localPose[current] = ComposeInverse(globalPose[parent], globalPose[current]);
        if (current == stopNode)
            return;
        current = parent;
    }
}

void SkeletonRotationGlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& globalPose, SkeletonPose& localPose,
                                        int32_t node, int32_t stopNode)
{
    for (int32_t current = node;;)
    {
        const int32_t parent = skeleton.nodes[current].parentIndex;
        if (parent < 0)
        {
            localPose[current].q = globalPose[current].q;
            return;
        }
        localPose[current].q = QuatNormalize(QuatMul(QuatConj(globalPose[parent].q), globalPose[current].q));
        if (current == stopNode)
            return;
        current = parent;
    }
}
} // namespace kinetra
