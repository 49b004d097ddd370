// A skeleton pose's local-to-global pass over 100 nodes (translation, rotation, scale per node,
// parents before children) against a plain chain of 3x4 matrix products over the same hierarchy.
#include "Benchmarks/Common/RatioReporter.h"
#include <cmath>
#include <vector>
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"

namespace
{
constexpr int kNodeCount = 100;

// A branching hierarchy: node i hangs under node (i - 1) / 2.
struct SkeletonBenchmarkData
{
    std::vector<kinetra::SkeletonNode> nodes = std::vector<kinetra::SkeletonNode>(kNodeCount);
    std::vector<uint32_t> ids = std::vector<uint32_t>(kNodeCount);
    std::vector<kinetra::xform> local = std::vector<kinetra::xform>(kNodeCount);
    std::vector<kinetra::xform> global = std::vector<kinetra::xform>(kNodeCount);
    std::vector<Matrix4x4f> localMatrices = std::vector<Matrix4x4f>(kNodeCount);
    std::vector<Matrix4x4f> globalMatrices = std::vector<Matrix4x4f>(kNodeCount);
    kinetra::Skeleton skeleton;
    kinetra::SkeletonPose localPose, globalPose;

    SkeletonBenchmarkData()
    {
        for (int i = 0; i < kNodeCount; ++i)
        {
            nodes[size_t(i)].parentIndex = i == 0 ? -1 : (i - 1) / 2;
            ids[size_t(i)] = uint32_t(i);
            const float angle = 0.1f * float(i);
            kinetra::xform& x = local[size_t(i)];
            x.t = kinetra::float4(std::sin(angle), 1.0f, std::cos(angle), 0.0f);
            x.q = kinetra::QuatNormalize(kinetra::float4(std::sin(angle * 0.5f), 0.2f, 0.1f, std::cos(angle * 0.5f)));
            x.s = kinetra::float4(1.01f, 1.01f, 1.01f, 1.0f);
            localMatrices[size_t(i)].SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w),
                                            Vector3f(x.s.x, x.s.y, x.s.z));
        }
        skeleton.nodeCount = kNodeCount;
        skeleton.nodes.Set(nodes.data());
        skeleton.nodeIDs.Set(ids.data());
        localPose.count = globalPose.count = kNodeCount;
        localPose.transforms.Set(local.data());
        globalPose.transforms.Set(global.data());
    }
};

SkeletonBenchmarkData& GetSkeletonBenchmarkData()
{
    static SkeletonBenchmarkData data;
    return data;
}

void SkeletonLocalToGlobalOrlen(benchmark::State& state)
{
    SkeletonBenchmarkData& data = GetSkeletonBenchmarkData();
    for (auto _ : state)
    {
        kinetra::SkeletonPoseLocalToGlobal(data.skeleton, data.localPose, data.globalPose);
        benchmark::DoNotOptimize(data.global.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodeCount);
}

void SkeletonLocalToGlobalMatrices(benchmark::State& state)
{
    SkeletonBenchmarkData& data = GetSkeletonBenchmarkData();
    for (auto _ : state)
    {
        data.globalMatrices[0] = data.localMatrices[0];
        for (int i = 1; i < kNodeCount; ++i)
            MultiplyMatrices3x4(data.globalMatrices[size_t(data.nodes[size_t(i)].parentIndex)], data.localMatrices[size_t(i)],
                                data.globalMatrices[size_t(i)]);
        benchmark::DoNotOptimize(data.globalMatrices.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNodeCount);
}
} // namespace

BENCHMARK(SkeletonLocalToGlobalOrlen)->Name("SkeletonLocalToGlobal100Nodes/Orlen");
BENCHMARK(SkeletonLocalToGlobalMatrices)->Name("SkeletonLocalToGlobal100Nodes/Peer:matrix chain");
ORLEN_BENCHMARK_MAIN()
