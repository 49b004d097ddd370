#include "Platform/GIKit/UpdateManager.h"
#include <cstring>
#include <functional>
#include "Platform/GIKit/GeoMemory.h"
#include <memory>

namespace Enlighten
{
namespace
{
// Hands out the items of a phase one at a time to whichever thread asks.
class PhaseTasks final : public ITaskWorker
{
public:
    template<class Function>
    PhaseTasks(size_t count, Function function) : m_Count(count), m_Function(std::move(function))
    {
    }
    bool ExecuteTaskStep(int32_t) override
    {
        const size_t item = m_Next.fetch_add(1);
        if (item >= m_Count)
            return false;
        m_Function(item);
        return item + 1 < m_Count;
    }

private:
    size_t m_Count;
    std::function<void(size_t)> m_Function;
    std::atomic<size_t> m_Next{0};
};

void RunPhase(IThreadGroup* group, ILimiter* limiter, const char* name, PhaseTasks& tasks)
{
    if (group == nullptr)
    {
        TaskProcessor job{&tasks, limiter, 0};
        RunTaskLoop(job);
        return;
    }
    std::vector<TaskProcessor> jobs(static_cast<size_t>(group->GetNumThreads()));
    for (size_t i = 0; i < jobs.size(); ++i)
        jobs[i] = TaskProcessor{&tasks, limiter, int32_t(i)};
    group->Run(jobs.data(), name);
}

// Runs a function on the worker's own thread, in queue order.
class UpdateCommand final : public Command
{
public:
    explicit UpdateCommand(std::function<void(BaseWorker&)> function) : m_Function(std::move(function)) {}
    void Execute(BaseWorker& worker) const override { m_Function(worker); }
    std::unique_ptr<Command> Clone() const override { return std::make_unique<UpdateCommand>(*this); }

private:
    std::function<void(BaseWorker&)> m_Function;
};
} // namespace

void UpdateWorker::SetEnvironment(const std::vector<float>& texels)
{
    m_EnvironmentTexels = texels;
    int32_t n = 0;
    while (size_t(6) * size_t(n + 1) * size_t(n + 1) * 4 <= texels.size())
        ++n;
    m_EnvironmentResolution = size_t(6) * size_t(n) * size_t(n) * 4 == texels.size() ? n : 0;
}

std::vector<RadiositySystem*> UpdateWorker::CollectSystems()
{
    std::vector<RadiositySystem*> systems;
    for (const auto& [guid, system] : GetSystems())
        if (auto* radiosity = dynamic_cast<RadiositySystem*>(system.get()))
            systems.push_back(radiosity);
    return systems;
}

std::vector<RadiosityProbeSet*> UpdateWorker::CollectProbeSets()
{
    std::vector<RadiosityProbeSet*> probeSets;
    for (const auto& [guid, probeSet] : GetProbeSets())
        if (auto* radiosity = dynamic_cast<RadiosityProbeSet*>(probeSet.get()))
            probeSets.push_back(radiosity);
    return probeSets;
}

void UpdateWorker::CopyInputLightingBuffer(const CopyInputLightingBufferInfo& info)
{
    if (info.destination == nullptr)
        return;
    *info.destination = nullptr;
    const RadiositySystem* system = Find<RadiositySystem>(info.system);
    if (system == nullptr || system->lastResult.input.empty())
        return;
    const size_t bytes = system->lastResult.input.size() * sizeof(float);
    auto* buffer = static_cast<float*>(Geo::AlignedMalloc(bytes, 16));
    if (buffer != nullptr)
        std::memcpy(buffer, system->lastResult.input.data(), bytes);
    *info.destination = buffer;
}

EnvironmentInput UpdateWorker::GetEnvironment() const
{
    return EnvironmentInput{m_EnvironmentResolution, m_EnvironmentResolution > 0 ? m_EnvironmentTexels.data() : nullptr};
}

MultithreadCpuUpdateManager::MultithreadCpuUpdateManager(const UpdateManagerProperties& properties)
    : m_Properties(properties), m_Worker(properties.ownWorkerThread)
{
}

MultithreadCpuUpdateManager::~MultithreadCpuUpdateManager()
{
    // The group stops on the worker's thread, where it ran, then goes with the manager.
    if (m_Properties.threadGroup != nullptr)
    {
        m_Worker.EnqueueCommand(UpdateCommand([this](BaseWorker&) {
            if (m_GroupStarted)
                m_Properties.threadGroup->Stop();
            m_GroupStarted = false;
        }));
        m_Worker.Flush();
        m_Properties.threadGroup->Release();
        m_Properties.threadGroup = nullptr;
    }
}

RadiositySystem* MultithreadCpuUpdateManager::AllocateSystem(const Geo::GeoGuid& guid)
{
    return new RadiositySystem(guid);
}

RadiositySystem* MultithreadCpuUpdateManager::AddSystem(const Geo::GeoGuid& guid, const SolveSystem& data, uint8_t* output, int32_t rowPitch,
                                                         int32_t bounces)
{
    RadiositySystem* system = AllocateSystem(guid);
    if (system == nullptr)
        return nullptr;
    system->data = data;
    system->output = output;
    system->rowPitch = rowPitch;
    system->bounces = bounces;
    m_Worker.AddSystem(std::unique_ptr<BaseSystem>(system));
    return system;
}

void MultithreadCpuUpdateManager::AddProbeSet(std::unique_ptr<RadiosityProbeSet> probeSet)
{
    m_Worker.AddProbeSet(std::move(probeSet));
}

void MultithreadCpuUpdateManager::Update()
{
    m_Worker.EnqueueCommand(UpdateCommand([this](BaseWorker& worker) { RunUpdate(static_cast<UpdateWorker&>(worker)); }));
}

void MultithreadCpuUpdateManager::RunUpdate(UpdateWorker& worker)
{
    IThreadGroup* group = m_Properties.threadGroup;
    if (group != nullptr && !m_GroupStarted)
    {
        group->Start(0);
        m_GroupStarted = true;
    }
    const std::vector<RadiositySystem*> systems = worker.CollectSystems();
    const std::vector<InputLight>& lights = worker.GetLights();
    const EnvironmentInput environment = worker.GetEnvironment();
    std::vector<char> changed(systems.size(), 0);
    // The input lighting needs nothing from the other systems; the solve of a system only its own.
    PhaseTasks input(systems.size(), [&](size_t i) { changed[i] = systems[i]->GetChangeFlags() != 0; });
    RunPhase(group, m_Properties.limiter, "Enlighten Input Lighting", input);
    PhaseTasks solve(systems.size(), [&](size_t i) {
        RadiositySystem& system = *systems[i];
        system.lastResult = SolveRadiosity(system.data, lights.data(), int(lights.size()), environment, system.bounces);
        if (system.output != nullptr)
            WriteSystemOutput(system.data, system.lastResult, system.output, system.rowPitch);
        system.ClearChangeFlags();
    });
    RunPhase(group, m_Properties.limiter, "Enlighten Solvers", solve);
    const std::vector<RadiosityProbeSet*> probeSets = worker.CollectProbeSets();
    PhaseTasks probes(probeSets.size(), [&](size_t i) {
        RadiosityProbeSet& set = *probeSets[i];
        auto* system = worker.Find<RadiositySystem>(set.system);
        if (system != nullptr && set.records != nullptr)
            WriteProbeOutput(set.weights, set.probeCount, system->lastResult, set.records);
    });
    RunPhase(group, m_Properties.limiter, "Enlighten Dynamic Object Interpolation", probes);
    ++m_Updates;
}
} // namespace Enlighten
