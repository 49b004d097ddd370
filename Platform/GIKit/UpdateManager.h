#pragma once
#include <atomic>
#include <cstdint>
#include <vector>
#include "Platform/GIKit/GpuTexture.h"
#include "Platform/GIKit/Solver.h"
#include "Platform/GIKit/ThreadGroup.h"
#include "Platform/GIKit/UpdateWorker.h"

namespace Enlighten
{
// A system the update solves: its data, the number of bounces, and where its output goes (RGBM
// texels at a row pitch, owned by the caller).
class RadiositySystem : public BaseSystem
{
public:
    using BaseSystem::BaseSystem;
    SolveSystem data;
    int32_t bounces = 2;
    uint8_t* output = nullptr;
    int32_t rowPitch = 0;
    // What the last update found (kept for queries and the probe sets).
    SolveResult lastResult;
};

// A probe set: its weights over one system's points, and the records it writes (12 floats a probe).
class RadiosityProbeSet : public BaseProbeSet
{
public:
    using BaseProbeSet::BaseProbeSet;
    Geo::GeoGuid system;
    int32_t probeCount = 0;
    std::vector<ProbeWeight> weights;
    float* records = nullptr;
};

struct UpdateManagerProperties
{
    IThreadGroup* threadGroup = nullptr;             // owned by the manager from here on
    IGpuTextureAllocator* gpuTextureAllocator = nullptr;
    ILimiter* limiter = nullptr;
    bool ownWorkerThread = false;
};

// Where the worker copies a system's current input lighting: a new buffer of 3 floats a point
// (Geo::AlignedMalloc; the receiver frees it with Geo::AlignedFree), or null for an unknown system.
struct CopyInputLightingBufferInfo
{
    Geo::GeoGuid system;
    float** destination = nullptr;
};

// The update worker of the multithreaded manager: the lights and the sky the systems are lit by.
class UpdateWorker : public BaseWorker
{
public:
    using BaseWorker::BaseWorker;
    void SetLights(const std::vector<InputLight>& lights) { m_Lights = lights; }
    void SetEnvironment(const std::vector<float>& texels);
    const std::vector<InputLight>& GetLights() const { return m_Lights; }
    // Run as a worker-function command, so that the copy sees the last finished update.
    void CopyInputLightingBuffer(const CopyInputLightingBufferInfo& info);
    EnvironmentInput GetEnvironment() const;
    // Systems and probe sets in GUID order, for the update's phases.
    std::vector<RadiositySystem*> CollectSystems();
    std::vector<RadiosityProbeSet*> CollectProbeSets();

private:
    std::vector<InputLight> m_Lights;
    std::vector<float> m_EnvironmentTexels;
    int32_t m_EnvironmentResolution = 0;
};

// Owns the update worker and the thread group; each update solves every system on the group's
// threads in three phases ("Enlighten Input Lighting", "Enlighten Solvers", "Enlighten Dynamic
// Object Interpolation"), on the worker's thread when it has one.
class MultithreadCpuUpdateManager
{
public:
    explicit MultithreadCpuUpdateManager(const UpdateManagerProperties& properties);
    virtual ~MultithreadCpuUpdateManager();
    MultithreadCpuUpdateManager(const MultithreadCpuUpdateManager&) = delete;
    MultithreadCpuUpdateManager& operator=(const MultithreadCpuUpdateManager&) = delete;

    // The factory of the systems the manager is asked to make; subclasses make their own kind.
    virtual RadiositySystem* AllocateSystem(const Geo::GeoGuid& guid);
    // Makes a system (through the factory), and the worker takes it.
    RadiositySystem* AddSystem(const Geo::GeoGuid& guid, const SolveSystem& data, uint8_t* output, int32_t rowPitch, int32_t bounces);
    void AddProbeSet(std::unique_ptr<RadiosityProbeSet> probeSet);

    UpdateWorker& GetWorker() { return m_Worker; }
    const UpdateManagerProperties& GetProperties() const { return m_Properties; }
    // Queues an update (run at once without a worker thread); Flush waits for it.
    void Update();
    void Flush() { m_Worker.Flush(); }
    uint64_t GetUpdateCount() const { return m_Updates.load(); }

private:
    void RunUpdate(UpdateWorker& worker);

    UpdateManagerProperties m_Properties;
    UpdateWorker m_Worker;
    std::atomic<uint64_t> m_Updates{0};
    bool m_GroupStarted = false;
};
} // namespace Enlighten
