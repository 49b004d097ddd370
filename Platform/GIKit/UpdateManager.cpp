/*
 * Turns calls from the engine into commands for an update worker, solves the systems and probe
 * sets there, and hands the results back in two steps. An update stages its texels and records,
 * and PublishOutputs later copies them to the engine's memory on the caller's side. The worker
 * owns the systems and probe sets, while the manager keeps plain pointers by GUID for publishing
 * and look-ups. Lights, environments and counters are changed by commands, in queue order with the
 * updates, so a running solve doesn't see them change. Two counters, updates requested and updates
 * finished, tell how much work is pending.
 */
#include "Platform/GIKit/UpdateManager.h"
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include "Platform/GIKit/GeoMemory.h"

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
        // The atomic step gives each item to exactly one thread. Threads that come late push the
        // counter past m_Count, which is harmless because the result is compared before use.
        const size_t item = m_Next.fetch_add(1);
        if (item >= m_Count)
            return false;
        m_Function(item);
        // The thread that takes the last item is told at once that none is left, so with three
        // items the call for item 2 returns false. Other threads may still be working on theirs,
        // so false doesn't mean the phase is complete.
        return item + 1 < m_Count;
    }

private:
    size_t m_Count;
    // Called from several threads at once with different items, so it may write only to what
    // belongs to its own item.
    std::function<void(size_t)> m_Function;
    std::atomic<size_t> m_Next{0};
};

// The tasks and the job array live on the caller's stack, which works because Run returns only
// when every job has finished. If the limiter asks to stop, items not yet handed out are left
// undone.
void RunPhase(IThreadGroup* group, ILimiter* limiter, const char* name, PhaseTasks& tasks, size_t count)
{
    // A phase with nothing to do wakes no thread.
    if (count == 0)
        return;
    // Without a group the calling thread works through all the items itself as thread 0.
    if (group == nullptr)
    {
        TaskProcessor job{&tasks, limiter, 0};
        RunTaskLoop(job);
        return;
    }
    std::vector<TaskProcessor> jobs(static_cast<size_t>(group->GetNumThreads()));
    // All jobs point to the same tasks, so threads share the items as they become free instead of
    // getting fixed portions.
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

// The albedo and emission of a system, copied when queued so that the engine may refill its
// images while the command waits.
class SetAlbedoCommand final : public Command
{
public:
    // The images are held by shared pointers, so cloning the command for the queue copies two
    // pointers and not the pixels.
    SetAlbedoCommand(const Geo::GeoGuid& system, std::shared_ptr<const std::vector<uint8_t>> albedo,
                     std::shared_ptr<const std::vector<uint8_t>> emissive, float emissiveRange)
        : m_System(system), m_Albedo(std::move(albedo)), m_Emissive(std::move(emissive)), m_EmissiveRange(emissiveRange)
    {
    }
    void Execute(BaseWorker& worker) const override
    {
        // The system is looked up when the command runs, since it may have been removed while the
        // command waited.
        RadiositySystem* system = worker.Find<RadiositySystem>(m_System);
        if (system == nullptr)
            return;
        SystemAlbedoData data;
        // An empty vector stands for an image that was not given. Passing null makes SetAlbedoData
        // leave that property of the points as it is.
        data.albedo = m_Albedo->empty() ? nullptr : m_Albedo->data();
        data.emissive = m_Emissive->empty() ? nullptr : m_Emissive->data();
        data.emissiveRange = m_EmissiveRange;
        system->SetAlbedoData(data);
    }
    std::unique_ptr<Command> Clone() const override { return std::make_unique<SetAlbedoCommand>(*this); }

private:
    Geo::GeoGuid m_System;
    std::shared_ptr<const std::vector<uint8_t>> m_Albedo;
    std::shared_ptr<const std::vector<uint8_t>> m_Emissive;
    float m_EmissiveRange;
};

// The albedo texel of a point: where the first output texel whose weight names it lies, at the
// same place in the albedo image (scaled when the albedo size differs from the output's).
int64_t AlbedoTexelOfPoint(const SolveSystem& data, int32_t albedoWidth, int32_t albedoHeight, int32_t point, const std::vector<int32_t>& texelOf)
{
    // A value of -1 means that no texel weight names the point, so it has no place in the image.
    const int32_t texel = texelOf[size_t(point)];
    if (texel < 0 || data.outputWidth <= 0 || data.outputHeight <= 0)
        return -1;
    // Multiplying before dividing keeps the fraction, and 64 bits keep the product from
    // overflowing. With an output of 4 × 3 and an albedo image of 8 × 6, texel 6 at column 2, row
    // 1 goes to column 4, row 2, which is texel 20.
    const int64_t x = int64_t(texel % data.outputWidth) * albedoWidth / data.outputWidth;
    const int64_t y = int64_t(texel / data.outputWidth) * albedoHeight / data.outputHeight;
    return y * albedoWidth + x;
}
} // namespace

RadiositySystem::~RadiositySystem() = default;

uint8_t* RadiositySystem::GetOutputMemory(int32_t kind)
{
    return kind == kIrradianceOutput ? output : nullptr;
}

uint8_t* RadiositySystem::GetOutputPointer(int32_t kind) const
{
    return kind == kIrradianceOutput ? output : nullptr;
}

int32_t RadiositySystem::GetOutputRowPitch(int32_t kind) const
{
    return kind == kIrradianceOutput ? rowPitch : 0;
}

void RadiositySystem::SetOutputUpdated(int32_t kind, bool updated)
{
    // Kinds outside the array are ignored, so a wrong kind cannot write beyond it.
    if (kind >= 0 && kind < kSystemOutputKindCount)
        m_Updated[kind] = updated;
}

// Rewrites the points' own colours, which the solver reads. It must therefore not run during a
// solve of the same system; the queued command keeps to this by running in turn with the updates.
void RadiositySystem::SetAlbedoData(const SystemAlbedoData& albedo)
{
    // Without an albedo size there is no texel to read, and the system isn't marked as changed.
    if (albedoWidth <= 0 || albedoHeight <= 0)
        return;
    std::vector<int32_t> texelOf(data.points.size(), -1);
    // The first weight that names a point wins, so the order of the weights decides which texel
    // colours a point shared by several. Building the table once saves a search through all the
    // weights for each point.
    for (const TexelWeight& weight : data.texelWeights)
        if (weight.point >= 0 && size_t(weight.point) < texelOf.size() && texelOf[size_t(weight.point)] < 0)
            texelOf[size_t(weight.point)] = weight.texel;
    for (size_t i = 0; i < data.points.size(); ++i)
    {
        const int64_t texel = AlbedoTexelOfPoint(data, albedoWidth, albedoHeight, int32_t(i), texelOf);
        // Points without a texel keep the colours they had.
        if (texel < 0)
            continue;
        InputPoint& point = data.points[i];
        for (int c = 0; c < 3; ++c)
        {
            // Bytes from 0 to 255 become 0 to 1. The fourth byte of a texel is skipped.
            if (albedo.albedo != nullptr)
                point.albedo[c] = float(albedo.albedo[size_t(texel) * 4 + size_t(c)]) / 255.0f;
            if (albedo.emissive != nullptr)
                point.emission[c] = float(albedo.emissive[size_t(texel) * 4 + size_t(c)]) / 255.0f;
        }
    }
    MarkChanged(kSystemAlbedoChanged);
}

// The vector is passed as a changeable reference, so a caller should not count on its contents
// afterwards.
void RadiositySystem::StageOutput(std::vector<uint8_t>& texels)
{
    m_Staged.Stage(texels);
}

bool RadiositySystem::PublishStagedOutput()
{
    uint8_t* destination = GetOutputPointer(kIrradianceOutput);
    const int32_t pitch = GetOutputRowPitch(kIrradianceOutput);
    // The copy runs inside Take, which hands over the staged texels; the return value says whether
    // they reached their destination.
    return m_Staged.Take([&](const std::vector<uint8_t>& staged) {
        const size_t rowBytes = size_t(std::max(data.outputWidth, 0)) * 4;
        // A missing destination or a staged buffer too short for every row ends the copy before a
        // byte is written, so the output is not left half updated.
        if (destination == nullptr || staged.size() < rowBytes * size_t(std::max(data.outputHeight, 0)))
            return false;
        // Staged rows lie close together while the destination's rows are a pitch apart, so they
        // are copied one by one. A width of 2 gives 8 bytes per row whatever the pitch.
        for (int32_t y = 0; y < data.outputHeight; ++y)
            std::memcpy(destination + size_t(y) * size_t(pitch), staged.data() + size_t(y) * rowBytes, rowBytes);
        return true;
    });
}

void RadiosityProbeSet::StageOutput(std::vector<float>& values)
{
    m_Staged.Stage(values);
}

bool RadiosityProbeSet::PublishStagedOutput()
{
    // With nowhere to write, the staged values are not taken at all.
    if (records == nullptr)
        return false;
    return m_Staged.Take([&](const std::vector<float>& staged) {
        // Every staged value is copied, so the records need room for 12 floats per probe.
        std::copy(staged.begin(), staged.end(), records);
        return true;
    });
}

// The list is kept apart from the lights known by GUID: setting it replaces the earlier list and
// leaves those lights alone.
void UpdateWorker::SetLights(const std::vector<InputLight>& lights)
{
    m_ListedLights = lights;
    RebuildLights();
}

void UpdateWorker::UpdateLight(const LightUpdate& update)
{
    // Adds the light or replaces the one held under the same GUID.
    m_LightsByGuid[update.guid] = update.light;
    RebuildLights();
}

void UpdateWorker::RemoveLight(const Geo::GeoGuid& guid)
{
    // An unknown GUID changes nothing, so the systems aren't marked for it.
    if (m_LightsByGuid.erase(guid) != 0)
        RebuildLights();
}

// Puts the two sources of lights into one flat array for the solver, those with a GUID first. The
// solver gets a pointer into this array, so a rebuild must not happen during an update; both run
// as commands, one after the other.
void UpdateWorker::RebuildLights()
{
    m_Lights.clear();
    for (const auto& [guid, light] : m_LightsByGuid)
        m_Lights.push_back(light);
    m_Lights.insert(m_Lights.end(), m_ListedLights.begin(), m_ListedLights.end());
    // Any light may reach any system, so all of them are marked.
    for (RadiositySystem* system : CollectSystems())
        system->MarkLightingChanged();
}

void UpdateWorker::SetEnvironment(const std::vector<float>& texels)
{
    int32_t n = 0;
    // Finds the largest face size whose six faces of four-float texels fit in the data. 96 floats
    // give n = 2, since 6 × 2 × 2 × 4 = 96, while 100 floats also stop at 2 but don't match
    // exactly and are stored with resolution 0.
    while (size_t(6) * size_t(n + 1) * size_t(n + 1) * 4 <= texels.size())
        ++n;
    UpdateEnvironment(EnvironmentUpdate{Geo::GeoGuid{}, size_t(6) * size_t(n) * size_t(n) * 4 == texels.size() ? n : 0, texels});
}

void UpdateWorker::UpdateEnvironment(const EnvironmentUpdate& update)
{
    EnvironmentUpdate& stored = m_Environments[update.guid];
    stored = update;
    // A size that doesn't match its resolution is turned into resolution 0, which GetEnvironment
    // reports as no environment. The solver thus never gets a pointer to fewer texels than it
    // expects.
    if (stored.resolution < 0 || stored.texels.size() != size_t(6) * size_t(stored.resolution) * size_t(stored.resolution) * 4)
        stored.resolution = 0;
    MarkEnvironmentForUpdate(update.guid);
}

// Only systems that name this environment depend on it, so the others keep their flags.
void UpdateWorker::MarkEnvironmentForUpdate(const Geo::GeoGuid& guid)
{
    for (RadiositySystem* system : CollectSystems())
        if (system->GetEnvironmentGuid() == guid)
            system->MarkLightingChanged();
}

EnvironmentInput UpdateWorker::GetEnvironment(const Geo::GeoGuid& guid) const
{
    auto found = m_Environments.find(guid);
    if (found == m_Environments.end() || found->second.resolution <= 0)
        return EnvironmentInput{};
    // The result points into the stored texels and stays good only until that environment is
    // updated again.
    return EnvironmentInput{found->second.resolution, found->second.texels.data()};
}

// Zero rests a system or probe set, a positive value allows that many more solves, and a negative
// one sets no limit.
void UpdateWorker::SetAllRemainingUpdateCounters(const int32_t& value)
{
    for (RadiositySystem* system : CollectSystems())
        system->remainingUpdates = value;
    for (RadiosityProbeSet* probeSet : CollectProbeSets())
        probeSet->remainingUpdates = value;
}


// Builds a new list at each call, in the order of the worker's systems, and leaves out those of
// another type. The pointers are borrowed and hold only while the worker keeps the systems.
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
    // The destination is cleared before anything can fail, so a caller reads null when the system
    // is unknown, has not been solved yet or memory runs out.
    if (info.destination == nullptr)
        return;
    *info.destination = nullptr;
    const RadiositySystem* system = Find<RadiositySystem>(info.system);
    if (system == nullptr || system->lastResult.input.empty())
        return;
    const size_t bytes = system->lastResult.input.size() * sizeof(float);
    // The caller receives a buffer of its own from the Geo allocator and has to free it in the
    // matching way; later solves don't touch it.
    auto* buffer = static_cast<float*>(Geo::AlignedMalloc(bytes, 16));
    if (buffer != nullptr)
        std::memcpy(buffer, system->lastResult.input.data(), bytes);
    *info.destination = buffer;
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
        // The command captures the manager, so the Flush after it is needed: it must have run
        // before the manager's members go, and before the group is released.
        m_Worker.EnqueueCommand(UpdateCommand([this](BaseWorker&) {
            // A manager that never updated has not started the group, so there is nothing to stop.
            if (m_GroupStarted)
                m_Properties.threadGroup->Stop();
            m_GroupStarted = false;
        }));
        m_Worker.Flush();
        m_Properties.threadGroup->Release();
        m_Properties.threadGroup = nullptr;
    }
}

// The caller owns the new system until AddSystem accepts it.
RadiositySystem* MultithreadCpuUpdateManager::AllocateSystem(const Geo::GeoGuid& guid)
{
    return new RadiositySystem(guid);
}

RadiositySystem* MultithreadCpuUpdateManager::AllocateSystem(const RadSystemCore& core, const InputWorkspace& workspace,
                                                              const PrecomputedVisibilityData* visibility, int32_t bounces)
{
    (void)visibility; // the transfers carry the visibility baked in
    SolveSystem data;
    // Reading comes before the allocation, so unreadable data returns null with nothing to clean
    // up.
    if (!ReadSolveSystem(workspace, core, data))
        return nullptr;
    RadiositySystem* system = AllocateSystem(GetSystemCoreGuid(core));
    if (system == nullptr)
        return nullptr;
    system->data = std::move(data);
    system->bounces = bounces;
    // EnqueueSetAlbedoData takes its byte count from this size. The output pointer and pitch are
    // not set here and are left to the caller.
    GetTextureAlbedoSize(core, system->albedoWidth, system->albedoHeight);
    return system;
}

// On true the system belongs to the worker; on false, for null or a GUID already held, it stays
// with the caller.
bool MultithreadCpuUpdateManager::AddSystem(RadiositySystem* system)
{
    if (system == nullptr || m_Systems.count(system->GetGuid()) != 0)
        return false;
    system->GetOutputMemory(kIrradianceOutput);
    m_Systems[system->GetGuid()] = system;
    m_Worker.AddSystem(std::unique_ptr<BaseSystem>(system));
    return true;
}

RadiositySystem* MultithreadCpuUpdateManager::AddSystem(const Geo::GeoGuid& guid, const SolveSystem& data, uint8_t* output, int32_t rowPitch,
                                                         int32_t bounces)
{
    RadiositySystem* system = AllocateSystem(guid);
    if (system == nullptr)
        return nullptr;
    // The solve data is copied, whereas the output memory is only pointed to and must stay in
    // place while results may be published.
    system->data = data;
    system->output = output;
    system->rowPitch = rowPitch;
    system->bounces = bounces;
    if (!AddSystem(system))
    {
        // A refused system was made here and nobody else knows it, so it is released here.
        ReleaseSystem(system);
        return nullptr;
    }
    return system;
}

void MultithreadCpuUpdateManager::RemoveSystem(const Geo::GeoGuid& guid)
{
    // The manager's plain pointer goes first, so that PublishOutputs cannot follow it once the
    // worker drops the system.
    m_Systems.erase(guid);
    m_Worker.RemoveSystem(guid);
}

RadiosityProbeSet* MultithreadCpuUpdateManager::AllocateProbeSet(const RadProbeSetCore& core, float* records, int32_t coefficients)
{
    auto probeSet = std::make_unique<RadiosityProbeSet>(GetProbeSetCoreGuid(core));
    // Only four coefficients per colour are accepted, which matches the 12 floats per probe that
    // an update writes. The smart pointer frees the set on each early return.
    if (coefficients != 4 || !ReadProbeWeights(core, probeSet->probeCount, probeSet->weights) || probeSet->probeCount < 0)
        return nullptr;
    // Each weight must name a probe within the count, because the records are sized by that count.
    for (const ProbeWeight& weight : probeSet->weights)
        if (weight.probe < 0 || weight.probe >= probeSet->probeCount)
            return nullptr;
    probeSet->system = GetProbeSetCoreSystemGuid(core);
    // The records stay the engine's memory. Null is possible, in which case nothing is published
    // for this set.
    probeSet->records = records;
    return probeSet.release();
}

bool MultithreadCpuUpdateManager::AddProbeSet(RadiosityProbeSet* probeSet)
{
    if (probeSet == nullptr || m_ProbeSets.count(probeSet->GetGuid()) != 0)
        return false;
    m_ProbeSets[probeSet->GetGuid()] = probeSet;
    m_Worker.AddProbeSet(std::unique_ptr<BaseProbeSet>(probeSet));
    return true;
}

void MultithreadCpuUpdateManager::AddProbeSet(std::unique_ptr<RadiosityProbeSet> probeSet)
{
    // The other overload takes ownership only when it returns true, so the smart pointer lets go
    // only then. Otherwise it destroys the refused set at the end of the call.
    if (AddProbeSet(probeSet.get()))
        probeSet.release();
}

void MultithreadCpuUpdateManager::RemoveProbeSet(const Geo::GeoGuid& guid)
{
    m_ProbeSets.erase(guid);
    m_Worker.RemoveProbeSet(guid);
}

void MultithreadCpuUpdateManager::EnqueueSetEnvironment(const Geo::GeoGuid& system, const Geo::GeoGuid& environment)
{
    m_Worker.EnqueueCommand(SetParameterCommand<BaseSystem, Geo::GeoGuid>(system, &BaseSystem::SetEnvironmentGuid, environment));
}

void MultithreadCpuUpdateManager::EnqueueSetProbeSetEnvironment(const Geo::GeoGuid& probeSet, const Geo::GeoGuid& environment)
{
    m_Worker.EnqueueCommand(SetParameterCommand<BaseProbeSet, Geo::GeoGuid>(probeSet, &BaseProbeSet::SetEnvironmentGuid, environment));
}

void MultithreadCpuUpdateManager::EnqueueUpdateLight(const Geo::GeoGuid& guid, const InputLight& light)
{
    // The light is copied into the command, but its falloff table is still only pointed to, so the
    // table must outlive the light's use by the worker.
    m_Worker.EnqueueCommand(WorkerFunctionParameterCommand<LightUpdate, UpdateWorker>(&UpdateWorker::UpdateLight, LightUpdate{guid, light}));
}

void MultithreadCpuUpdateManager::EnqueueRemoveLight(const Geo::GeoGuid& guid)
{
    m_Worker.EnqueueCommand(WorkerFunctionParameterCommand<Geo::GeoGuid, UpdateWorker>(&UpdateWorker::RemoveLight, guid));
}

void MultithreadCpuUpdateManager::EnqueueUpdateEnvironment(const Geo::GeoGuid& guid, int32_t resolution, const float* texels)
{
    EnvironmentUpdate update{guid, resolution, {}};
    // The texels are copied now, so the caller may reuse its buffer at once. Resolution 8 means 6
    // × 8 × 8 × 4 = 1536 floats, and the caller must supply that many.
    if (texels != nullptr && resolution > 0)
        update.texels.assign(texels, texels + size_t(6) * size_t(resolution) * size_t(resolution) * 4);
    else
        update.resolution = 0;
    m_Worker.EnqueueCommand(WorkerFunctionParameterCommand<EnvironmentUpdate, UpdateWorker>(&UpdateWorker::UpdateEnvironment, update));
}

void MultithreadCpuUpdateManager::EnqueueMarkEnvironmentForUpdate(const Geo::GeoGuid& guid)
{
    m_Worker.EnqueueCommand(WorkerFunctionParameterCommand<Geo::GeoGuid, UpdateWorker>(&UpdateWorker::MarkEnvironmentForUpdate, guid));
}

void MultithreadCpuUpdateManager::EnqueueSetAllRemainingUpdateCounters(int32_t value)
{
    m_Worker.EnqueueCommand(WorkerFunctionParameterCommand<int32_t, UpdateWorker>(&UpdateWorker::SetAllRemainingUpdateCounters, value));
}

void MultithreadCpuUpdateManager::EnqueueSetWorkerProperties(const UpdateManagerWorkerProperties& properties)
{
    m_Worker.EnqueueCommand(
        WorkerFunctionParameterCommand<UpdateManagerWorkerProperties, UpdateWorker>(&UpdateWorker::SetWorkerProperties, properties));
}

void MultithreadCpuUpdateManager::EnqueueSetAlbedoData(const Geo::GeoGuid& guid, const SystemAlbedoData& albedo)
{
    // The size must be known before copying, so the system is looked up on the caller's side, and
    // images for an unknown GUID are dropped here.
    auto found = m_Systems.find(guid);
    if (found == m_Systems.end())
        return;
    const size_t bytes = size_t(std::max(found->second->albedoWidth, 0)) * size_t(std::max(found->second->albedoHeight, 0)) * 4;
    // A missing image becomes an empty vector, which the command turns back into null. Both images
    // must hold the full byte count, for example 8 bytes at 2 × 1.
    auto copy = [bytes](const uint8_t* image) {
        return std::make_shared<const std::vector<uint8_t>>(image != nullptr ? std::vector<uint8_t>(image, image + bytes) : std::vector<uint8_t>());
    };
    m_Worker.EnqueueCommand(SetAlbedoCommand(guid, copy(albedo.albedo), copy(albedo.emissive), albedo.emissiveRange));
}

void MultithreadCpuUpdateManager::Update()
{
    // The group starts on the worker's thread, where it runs. The first update waits for that
    // start, so the workers' start-up lines stand before whatever the caller prints next rather
    // than wherever a busy machine gets round to the worker.
    if (m_Properties.threadGroup != nullptr && !m_GroupStartAwaited)
    {
        // This flag belongs to the caller's side and m_GroupStarted to the worker's, so neither
        // thread reads the other's.
        m_GroupStartAwaited = true;
        m_Worker.EnqueueCommand(UpdateCommand([this](BaseWorker&) { StartGroupOnce(); }));
        m_Worker.Flush();
    }
    // Counted before queueing, so the finished count cannot overtake it. The difference in IsBusy
    // is unsigned and would otherwise wrap to a huge number.
    ++m_Requested;
    m_Worker.EnqueueCommand(UpdateCommand([this](BaseWorker& worker) { RunUpdate(static_cast<UpdateWorker&>(worker)); }));
}

bool MultithreadCpuUpdateManager::IsBusy() const
{
    // A limit of zero or less is treated as 1, or the manager would count as busy with nothing
    // queued. With a limit of 2 it becomes busy at the second unfinished update.
    return m_Requested.load() - m_Updates.load() >= uint64_t(std::max(m_Properties.maxPendingUpdates, 1));
}

// Counts systems and probe sets together. Those with nothing newly staged are passed over, so
// calling it more often than updates finish costs little.
int MultithreadCpuUpdateManager::PublishOutputs()
{
    int published = 0;
    for (const auto& [guid, system] : m_Systems)
        if (system->PublishStagedOutput())
        {
            // The flag is set only after the texels are in place, so whoever acts on it finds the
            // new output.
            system->SetOutputUpdated(kIrradianceOutput, true);
            system->Publish();
            ++published;
        }
    for (const auto& [guid, probeSet] : m_ProbeSets)
        if (probeSet->PublishStagedOutput())
            ++published;
    return published;
}

// Both Update and RunUpdate lead here, always on the worker's thread, and the flag turns the later
// calls into nothing.
void MultithreadCpuUpdateManager::StartGroupOnce()
{
    if (m_Properties.threadGroup != nullptr && !m_GroupStarted)
    {
        m_Properties.threadGroup->Start(0);
        m_GroupStarted = true;
    }
}

// Runs the phases one after another on the worker's thread, each spread over the group. The order
// matters: the probes read the results the solvers leave in lastResult.
void MultithreadCpuUpdateManager::RunUpdate(UpdateWorker& worker)
{
    StartGroupOnce();
    IThreadGroup* group = m_Properties.threadGroup;
    std::vector<RadiositySystem*> systems;
    for (RadiositySystem* system : worker.CollectSystems())
        if (system->remainingUpdates != 0)
            systems.push_back(system);
    const std::vector<InputLight>& lights = worker.GetLights();
    // The properties are copied once, so all systems and probe sets of this update use the same
    // scales.
    const UpdateManagerWorkerProperties properties = worker.GetWorkerProperties();
    std::vector<char> changed(systems.size(), 0);
    // The input lighting needs nothing from the other systems; the solve of a system only its own.
    PhaseTasks input(systems.size(), [&](size_t i) { changed[i] = systems[i]->GetChangeFlags() != 0; });
    RunPhase(group, m_Properties.limiter, "Enlighten Input Lighting", input, systems.size());
    PhaseTasks solve(systems.size(), [&](size_t i) {
        RadiositySystem& system = *systems[i];
        const EnvironmentInput environment = worker.GetEnvironment(system.GetEnvironmentGuid());
        // The result is kept unscaled, since the probe phase and CopyInputLightingBuffer read it
        // later.
        system.lastResult = SolveRadiosity(system.data, lights.data(), int(lights.size()), environment, system.bounces, properties.bounceScale);
        // Scaling works on a copy; scaling lastResult itself would make the probes apply the
        // factor on top of it.
        SolveResult scaled = system.lastResult;
        for (float& value : scaled.indirect)
            value *= properties.indirectOutputScale;
        // Staged rows have no padding; the destination's pitch comes in only when publishing.
        const int32_t rowBytes = std::max(system.data.outputWidth, 0) * 4;
        std::vector<uint8_t> texels(size_t(rowBytes) * size_t(std::max(system.data.outputHeight, 0)), 0);
        WriteSystemOutput(system.data, scaled, texels.data(), rowBytes);
        system.StageOutput(texels);
        // A system the limiter kept from being solved doesn't get here, so it keeps both its flags
        // and its remaining updates.
        system.ClearChangeFlags();
        if (system.remainingUpdates > 0)
            --system.remainingUpdates;
    });
    RunPhase(group, m_Properties.limiter, "Enlighten Solvers", solve, systems.size());
    std::vector<RadiosityProbeSet*> probeSets;
    for (RadiosityProbeSet* probeSet : worker.CollectProbeSets())
        if (probeSet->remainingUpdates != 0)
            probeSets.push_back(probeSet);
    PhaseTasks probes(probeSets.size(), [&](size_t i) {
        RadiosityProbeSet& set = *probeSets[i];
        auto* system = worker.Find<RadiositySystem>(set.system);
        // A probe set whose system is absent stages nothing and keeps its counter, so it can still
        // be served once the system is added.
        if (system == nullptr)
            return;
        // Several probe sets may read the same system at once, so each scales its own copy. Probes
        // gather light leaving the points, which is why outgoing is scaled here and not indirect.
        SolveResult scaled = system->lastResult;
        for (float& value : scaled.outgoing)
            value *= properties.indirectOutputScale;
        // Three colours with four coefficients each make 12 floats per probe.
        std::vector<float> records(size_t(std::max(set.probeCount, 0)) * 12, 0.0f);
        WriteProbeOutput(set.weights, set.probeCount, scaled, records.data());
        set.StageOutput(records);
        if (set.remainingUpdates > 0)
            --set.remainingUpdates;
    });
    RunPhase(group, m_Properties.limiter, "Enlighten Dynamic Object Interpolation", probes, probeSets.size());
    // Raised last, so that once the update counts as finished its results are already staged for
    // publishing.
    ++m_Updates;
}
} // namespace Enlighten
