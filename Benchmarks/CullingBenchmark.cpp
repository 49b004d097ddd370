// Scene culling of 100,000 renderers against a plain loop of the same tests (layer, six box–plane
// tests, no layer distances): the culling jobs on one worker against the loop on one thread, and on
// all workers against the loop spread by oneTBB over as many threads.
#include "Benchmarks/Common/RatioReporter.h"
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include <atomic>
#include <cmath>
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <vector>

namespace
{
constexpr int kCulledNodeCount = 100000;

struct CullingScene
{
    CullingScene()
    {
        nodes.resize(kCulledNodeCount);
        bounds.resize(kCulledNodeCount);
        for (int i = 0; i < kCulledNodeCount; ++i)
        {
            nodes[i].renderer = reinterpret_cast<BaseRenderer*>(&placeholder);
            nodes[i].layer = static_cast<uint32_t>(i % 8);
            // A spiral through and around the view, so that about half the boxes survive.
            const float angle = static_cast<float>(i) * 0.01f;
            const float radius = 5.0f + static_cast<float>(i % 1000) * 0.2f;
            bounds[i] = AABB(Vector3f(radius * std::cos(angle), radius * std::sin(angle), static_cast<float>(i % 50) - 25.0f),
                             Vector3f(0.5f, 0.5f, 0.5f));
        }
        const Plane planes[6] = {Plane(Vector3f(0.7f, 0, 0.7f), 10),  Plane(Vector3f(-0.7f, 0, 0.7f), 10),
                                 Plane(Vector3f(0, 0.7f, 0.7f), 10),  Plane(Vector3f(0, -0.7f, 0.7f), 10),
                                 Plane(Vector3f(0, 0, 1), 30),        Plane(Vector3f(0, 0, -1), 20)};
        SetCullingPlanes(parameters, planes, 6);
        parameters.cullingMask = 0x7F;
        parameters.nodeLists[kDynamicNodeList] =
            NodeList{bounds.data(), nodes.data(), static_cast<uint32_t>(nodes.size())};
    }

    int placeholder = 0;
    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    CullingParameters parameters;
};

CullingScene& Scene()
{
    static CullingScene scene;
    return scene;
}

// Restarts the pool with the given number of workers (0 without the override: all processors).
void UseWorkers(int workers)
{
    DestroyWorkerPool();
    plat::SetProcessorCountOverride(workers > 0 ? workers + 1 : 0);
    CreateWorkerPool();
}

void CullWithJobs(benchmark::State& state, int workers)
{
    UseWorkers(workers);
    CullingScene& scene = Scene();
    size_t visible = 0;
    for (auto _ : state)
    {
        CullResults results;
        ScheduleSceneCullingJobs(results, scene.parameters);
        WaitForJobGroup(results.sceneCullingJobs);
        visible = results.visibleIndices[kDynamicNodeList].size;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCulledNodeCount);
    state.counters["visible"] = static_cast<double>(visible);
}

// The plain loop over [begin, end): survivors' indices from survivors[begin] on; their number.
size_t CullRange(const CullingScene& scene, int begin, int end, int32_t* survivors)
{
    const Plane* planes = scene.parameters.cullingPlanes;
    size_t count = 0;
    for (int i = begin; i < end; ++i)
    {
        const SceneNode& node = scene.nodes[i];
        if ((scene.parameters.cullingMask & (1u << node.layer)) == 0 || node.renderer == nullptr)
            continue;
        const AABB& box = scene.bounds[i];
        bool inside = true;
        for (int p = 0; p < 6 && inside; ++p)
        {
            const Vector3f& n = planes[p].m_Normal;
            inside = Dot(n, box.m_Center) + planes[p].m_Distance + std::fabs(n.x) * box.m_Extent.x +
                         std::fabs(n.y) * box.m_Extent.y + std::fabs(n.z) * box.m_Extent.z >=
                     0.0f;
        }
        if (inside)
            survivors[begin + static_cast<int>(count++)] = i;
    }
    return count;
}

void CullWithPlainLoop(benchmark::State& state)
{
    CullingScene& scene = Scene();
    std::vector<int32_t> survivors(kCulledNodeCount);
    for (auto _ : state)
    {
        size_t count = CullRange(scene, 0, kCulledNodeCount, survivors.data());
        benchmark::DoNotOptimize(survivors.data());
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCulledNodeCount);
}

// The same loop spread by oneTBB over as many threads as the engine's pool has with the main
// thread, in ranges of the engine's job size order.
void CullWithTbb(benchmark::State& state)
{
    UseWorkers(0);
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<size_t>(GetWorkerThreadCount() + 1));
    CullingScene& scene = Scene();
    std::vector<int32_t> survivors(kCulledNodeCount);
    for (auto _ : state)
    {
        std::atomic<size_t> count{0};
        tbb::parallel_for(tbb::blocked_range<int>(0, kCulledNodeCount, 4096), [&](const tbb::blocked_range<int>& range) {
            count.fetch_add(CullRange(scene, range.begin(), range.end(), survivors.data()), std::memory_order_relaxed);
        });
        benchmark::DoNotOptimize(survivors.data());
        benchmark::DoNotOptimize(count.load());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCulledNodeCount);
}

void CullOneWorkerOrlen(benchmark::State& state)
{
    CullWithJobs(state, 1);
}

void CullAllWorkersOrlen(benchmark::State& state)
{
    CullWithJobs(state, 0);
}
} // namespace

BENCHMARK(CullOneWorkerOrlen)->Name("SceneCull100k_OneWorker/Orlen");
BENCHMARK(CullWithPlainLoop)->Name("SceneCull100k_OneWorker/Peer:PlainLoop");
BENCHMARK(CullAllWorkersOrlen)->Name("SceneCull100k_AllWorkers/Orlen");
BENCHMARK(CullWithTbb)->Name("SceneCull100k_AllWorkers/Peer:PlainLoop on oneTBB");

ORLEN_BENCHMARK_MAIN();
