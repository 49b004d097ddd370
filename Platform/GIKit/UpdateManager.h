#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>
#include "Platform/GIKit/GpuTexture.h"
#include "Platform/GIKit/Solver.h"
#include "Platform/GIKit/ThreadGroup.h"
#include "Platform/GIKit/UpdateWorker.h"

namespace Enlighten
{
// The output images a system can be asked for; the solver writes kind 0 (irradiance).
enum SystemOutputKind : int32_t
{
    kIrradianceOutput = 0,
    kDirectionalIrradianceOutput = 1,
    kSystemOutputKindCount = 5,
};

// A system's albedo and emission as the engine renders them: RGBA8 images of the core's albedo
// size, read as [0, 1] (the two words and the range are the engine's framing, kept as sent).
struct SystemAlbedoData
{
    int32_t reserved[2] = {0, 0};
    const uint8_t* albedo = nullptr;
    const uint8_t* emissive = nullptr;
    float emissiveRange = 97.0f;
};

// What a solve leaves for the main thread: the worker replaces the values, the main thread takes
// each staging once.
template<class Value>
class StagedOutput
{
public:
    void Stage(std::vector<Value>& values)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Values.swap(values);
        m_Ready = true;
    }
    // publish(values) → bool with what was staged since the last take; false when nothing was.
    template<class Publish>
    bool Take(Publish&& publish)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Ready)
            return false;
        m_Ready = false;
        return publish(static_cast<const std::vector<Value>&>(m_Values));
    }

private:
    std::mutex m_Lock;
    std::vector<Value> m_Values;
    bool m_Ready = false;
};

// A system the update solves: its data, the number of bounces, and where its output goes.
// The solve runs on the worker's threads and leaves each result staged in the system; the main
// thread publishes it (PublishOutputs) into the output memory the system handed out, so nothing
// that reads that memory on the main thread races a solve.
class RadiositySystem : public BaseSystem
{
public:
    using BaseSystem::BaseSystem;
    ~RadiositySystem() override;

    // Where published texels of a kind go (asked once, when the system is added) and their row
    // pitch. The base hands out `output` for kind 0; subclasses place the output elsewhere.
    virtual uint8_t* GetOutputMemory(int32_t kind);
    virtual uint8_t* GetOutputPointer(int32_t kind) const;
    virtual int32_t GetOutputRowPitch(int32_t kind) const;
    virtual void SetOutputUpdated(int32_t kind, bool updated);
    // After the published texels were written: tells whoever reads the output memory.
    virtual void Publish() {}
    bool IsOutputUpdated(int32_t kind) const { return kind >= 0 && kind < kSystemOutputKindCount && m_Updated[kind]; }

    // Run by a set-parameter command: every point takes the albedo and emission of its texel.
    void SetAlbedoData(const SystemAlbedoData& albedo);

    // Worker side: the solve's encoded image (output width × 4 bytes a row) replaces the staged one.
    void StageOutput(std::vector<uint8_t>& texels);
    // Main thread: copies a staged image into the output memory; false when none was staged.
    bool PublishStagedOutput();

    SolveSystem data;
    int32_t bounces = 2;
    uint8_t* output = nullptr;
    int32_t rowPitch = 0;
    int32_t albedoWidth = 0;
    int32_t albedoHeight = 0;
    // Updates left before the system rests; -1 without limit.
    int32_t remainingUpdates = -1;
    // What the last update found (kept for queries and the probe sets).
    SolveResult lastResult;

private:
    StagedOutput<uint8_t> m_Staged;
    bool m_Updated[kSystemOutputKindCount] = {};
};

// A probe set: its weights over one system's points, and the records it writes (12 floats a
// probe), staged by the solve and published by the main thread like a system's output.
class RadiosityProbeSet : public BaseProbeSet
{
public:
    using BaseProbeSet::BaseProbeSet;
    void StageOutput(std::vector<float>& values);
    bool PublishStagedOutput();

    Geo::GeoGuid system;
    int32_t probeCount = 0;
    std::vector<ProbeWeight> weights;
    float* records = nullptr;
    int32_t remainingUpdates = -1;

private:
    StagedOutput<float> m_Staged;
};

struct UpdateManagerProperties
{
    IThreadGroup* threadGroup = nullptr;             // owned by the manager from here on
    IGpuTextureAllocator* gpuTextureAllocator = nullptr;
    ILimiter* limiter = nullptr;
    bool ownWorkerThread = false;
    // Updates queued and not finished beyond which the manager reports itself busy.
    int32_t maxPendingUpdates = 1;
};

// The worker's tuning. The engine sends version 2 once it applied its settings; the solver scales
// its bounces and its output by the two scales and keeps the other values as sent.
struct UpdateManagerWorkerProperties
{
    int32_t version = 1;
    float indirectOutputScale = 1.0f;
    float bounceScale = 0.9f;
    float reserved0 = 0.75f;
    float temporalCoherenceThreshold = 1.0f;
    float reserved1 = 0.0625f;
    float reserved2 = 1.0f; // must be positive
    uint8_t flags[6] = {0, 0, 1, 1, 1, 0};
};

// Where the worker copies a system's current input lighting: a new buffer of 3 floats a point
// (Geo::AlignedMalloc; the receiver frees it with Geo::AlignedFree), or null for an unknown system.
struct CopyInputLightingBufferInfo
{
    Geo::GeoGuid system;
    float** destination = nullptr;
};

// A light the engine gives the worker under its GUID, replacing an earlier one of that GUID.
struct LightUpdate
{
    Geo::GeoGuid guid;
    InputLight light;
};

// An environment by GUID: 6 faces of N × N linear RGBA texels (EnvironmentInput's order).
struct EnvironmentUpdate
{
    Geo::GeoGuid guid;
    int32_t resolution = 0;
    std::vector<float> texels;
};

// The update worker of the multithreaded manager: the lights, the environments, the tuning.
class UpdateWorker : public BaseWorker
{
public:
    using BaseWorker::BaseWorker;
    // The lights in GUID order (lights set as a list come after them, in their order).
    void SetLights(const std::vector<InputLight>& lights);
    void UpdateLight(const LightUpdate& update);
    void RemoveLight(const Geo::GeoGuid& guid);
    const std::vector<InputLight>& GetLights() const { return m_Lights; }

    void SetEnvironment(const std::vector<float>& texels); // the environment of the zero GUID
    void UpdateEnvironment(const EnvironmentUpdate& update);
    // Every system and probe set lit by the environment updates again, its data unchanged.
    void MarkEnvironmentForUpdate(const Geo::GeoGuid& guid);
    // The environment a system of that environment GUID sees; a black sky for an unknown one.
    EnvironmentInput GetEnvironment(const Geo::GeoGuid& guid = {}) const;

    void SetWorkerProperties(const UpdateManagerWorkerProperties& properties) { m_Properties = properties; }
    const UpdateManagerWorkerProperties& GetWorkerProperties() const { return m_Properties; }
    // Every system's, probe set's and cube map's counter (-1: update without limit).
    void SetAllRemainingUpdateCounters(const int32_t& value);

    // Run as a worker-function command, so that the copy sees the last finished update.
    void CopyInputLightingBuffer(const CopyInputLightingBufferInfo& info);
    // Systems and probe sets in GUID order, for the update's phases.
    std::vector<RadiositySystem*> CollectSystems();
    std::vector<RadiosityProbeSet*> CollectProbeSets();

private:
    void RebuildLights();

    std::map<Geo::GeoGuid, InputLight> m_LightsByGuid;
    std::vector<InputLight> m_ListedLights;
    std::vector<InputLight> m_Lights;
    std::map<Geo::GeoGuid, EnvironmentUpdate> m_Environments;
    // Neutral until the engine sends its own.
    UpdateManagerWorkerProperties m_Properties = NeutralWorkerProperties();
    static UpdateManagerWorkerProperties NeutralWorkerProperties()
    {
        UpdateManagerWorkerProperties properties;
        properties.bounceScale = 1.0f;
        return properties;
    }
};

// Owns the update worker and the thread group; each update solves every system on the group's
// threads in three phases ("Enlighten Input Lighting", "Enlighten Solvers", "Enlighten Dynamic
// Object Interpolation"), on the worker's thread when it has one. Main thread, apart from what
// the worker runs.
class MultithreadCpuUpdateManager
{
public:
    explicit MultithreadCpuUpdateManager(const UpdateManagerProperties& properties);
    virtual ~MultithreadCpuUpdateManager();
    MultithreadCpuUpdateManager(const MultithreadCpuUpdateManager&) = delete;
    MultithreadCpuUpdateManager& operator=(const MultithreadCpuUpdateManager&) = delete;

    // The factory of the systems the manager is asked to make; subclasses make their own kind.
    virtual RadiositySystem* AllocateSystem(const Geo::GeoGuid& guid);
    // A system from its precomputed data (GUID from the core), through the factory; null when the
    // data does not make a system. The caller adds it or releases it.
    RadiositySystem* AllocateSystem(const RadSystemCore& core, const InputWorkspace& workspace, const PrecomputedVisibilityData* visibility,
                                    int32_t bounces);
    // The worker takes the system and the system hands out its output memory; refused (false, the
    // system stays the caller's) when the GUID is already held.
    bool AddSystem(RadiositySystem* system);
    // Makes a system (through the factory) over caller-owned output, and the worker takes it.
    RadiositySystem* AddSystem(const Geo::GeoGuid& guid, const SolveSystem& data, uint8_t* output, int32_t rowPitch, int32_t bounces);
    void RemoveSystem(const Geo::GeoGuid& guid);
    static void ReleaseSystem(RadiositySystem* system) { delete system; }

    // A probe set from its core (GUIDs from the core), writing `coefficients` × 3 floats a probe
    // into records; null when the core holds no weights.
    RadiosityProbeSet* AllocateProbeSet(const RadProbeSetCore& core, float* records, int32_t coefficients);
    bool AddProbeSet(RadiosityProbeSet* probeSet);
    void AddProbeSet(std::unique_ptr<RadiosityProbeSet> probeSet);
    void RemoveProbeSet(const Geo::GeoGuid& guid);
    static void ReleaseProbeSet(RadiosityProbeSet* probeSet) { delete probeSet; }

    // Queued for the worker, in order with the other commands.
    void EnqueueSetEnvironment(const Geo::GeoGuid& system, const Geo::GeoGuid& environment);
    void EnqueueSetProbeSetEnvironment(const Geo::GeoGuid& probeSet, const Geo::GeoGuid& environment);
    void EnqueueUpdateLight(const Geo::GeoGuid& guid, const InputLight& light);
    void EnqueueRemoveLight(const Geo::GeoGuid& guid);
    void EnqueueUpdateEnvironment(const Geo::GeoGuid& guid, int32_t resolution, const float* texels);
    void EnqueueMarkEnvironmentForUpdate(const Geo::GeoGuid& guid);
    void EnqueueSetAllRemainingUpdateCounters(int32_t value);
    void EnqueueSetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    void EnqueueSetAlbedoData(const Geo::GeoGuid& system, const SystemAlbedoData& albedo);

    UpdateWorker& GetWorker() { return m_Worker; }
    const UpdateManagerProperties& GetProperties() const { return m_Properties; }
    // Queues an update (run at once without a worker thread); Flush waits for it.
    void Update();
    void Flush() { m_Worker.Flush(); }
    // Whether as many updates as allowed are queued and not finished.
    bool IsBusy() const;
    uint64_t GetUpdateCount() const { return m_Updates.load(); }
    // Main thread: every staged system output and probe record goes to its memory; the systems
    // that published are told (SetOutputUpdated, Publish). Answers how many did.
    int PublishOutputs();

private:
    void RunUpdate(UpdateWorker& worker);
    // On the worker's thread (or the caller's, without one): starts the group the first time.
    void StartGroupOnce();

    UpdateManagerProperties m_Properties;
    UpdateWorker m_Worker;
    std::atomic<uint64_t> m_Requested{0};
    std::atomic<uint64_t> m_Updates{0};
    bool m_GroupStarted = false;     // the worker's
    bool m_GroupStartAwaited = false; // the main thread's
    // What the main thread added, for publishing without the worker's lock.
    std::map<Geo::GeoGuid, RadiositySystem*> m_Systems;
    std::map<Geo::GeoGuid, RadiosityProbeSet*> m_ProbeSets;
};
} // namespace Enlighten
