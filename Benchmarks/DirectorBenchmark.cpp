// One director stage over 1,000 players of 10-node graphs (a root with nine inputs): every node
// prepared and processed, the topology hash checked, against a flat loop making the same calls on
// the same nodes.
#include "Benchmarks/Common/RatioReporter.h"
#include <memory>
#include <vector>
#include "Runtime/Animation/Director/DirectorClasses.h"
#include "Runtime/Animation/Director/DirectorManager.h"
#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Animation/Director/Playable.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
constexpr int kPlayerCount = 1000;
constexpr int kNodesPerGraph = 10;

class CountingPlayable : public Playable
{
public:
    void PrepareFrame(const FrameData&) override { ++prepared; }
    void ProcessFrame(DirectorPlayer*, const FrameData&, Playable*, int32_t) override { ++processed; }
    int prepared = 0;
    int processed = 0;
};

class BenchPlayer : public DirectorPlayer
{
public:
    BenchPlayer(MemoryLabel label, ObjectCreationMode mode) : DirectorPlayer(label, mode) {}
};

struct DirectorBenchmarkData
{
    std::vector<std::unique_ptr<CountingPlayable>> nodes;
    std::vector<BenchPlayer*> players;

    DirectorBenchmarkData()
    {
        RegisterDirectorClasses();
        EnsureObjectModelTestEnvironment();
        for (int p = 0; p < kPlayerCount; ++p)
        {
            CountingPlayable* root = nodes.emplace_back(std::make_unique<CountingPlayable>()).get();
            for (int n = 1; n < kNodesPerGraph; ++n)
                Playable::Connect(nodes.emplace_back(std::make_unique<CountingPlayable>()).get(), root, -1, -1);
            BenchPlayer* player = ORLEN_NEW(BenchPlayer, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
            Object::AllocateInstanceIDAndRegister(player);
            player->Play(root, nullptr);
            players.push_back(player);
        }
    }
};

DirectorBenchmarkData& GetDirectorBenchmarkData()
{
    static DirectorBenchmarkData data;
    return data;
}

void DirectorRunStageOrlen(benchmark::State& state)
{
    GetDirectorBenchmarkData();
    DirectorManager& manager = GetDirectorManager();
    for (auto _ : state)
        manager.RunStage(2);
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayerCount * kNodesPerGraph);
}

void DirectorRunStageFlatLoop(benchmark::State& state)
{
    DirectorBenchmarkData& data = GetDirectorBenchmarkData();
    // Through the base class, as the director makes them: called on the benchmark's own class, the
    // compiler sees the overriders and inlines the two counts, and no call is left to compare with.
    std::vector<Playable*> nodes;
    for (const std::unique_ptr<CountingPlayable>& node : data.nodes)
        nodes.push_back(node.get());
    benchmark::DoNotOptimize(nodes.data());
    FrameData frameData;
    for (auto _ : state)
    {
        for (Playable* node : nodes)
            node->PrepareFrame(frameData);
        for (Playable* node : nodes)
            node->ProcessFrame(nullptr, frameData, nullptr, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kPlayerCount * kNodesPerGraph);
}
} // namespace

BENCHMARK(DirectorRunStageOrlen)->Name("DirectorRunStage1000Graphs/Orlen");
BENCHMARK(DirectorRunStageFlatLoop)->Name("DirectorRunStage1000Graphs/Peer:flat loop");
ORLEN_BENCHMARK_MAIN()
