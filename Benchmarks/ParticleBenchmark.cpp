// Particles: one system of 100,000 particles stepped a frame (the initial module's gravity, the
// ageing that kills the oldest, the integration and the emission that replaces them, with the cone
// shape), against a plain loop over parallel arrays doing the same arithmetic; and 64 systems of
// 5,000 updated by the manager's jobs on every worker, against the same jobs on one. Then the
// draw side: camera-facing quads for 100,000 particles against a memcpy of the same bytes, and the
// sort by plane distance against std::sort of the same 8-byte records. And collision: the voxel
// cache's inserts and lookups against std::unordered_map with the same keys, and the plane test of
// 100,000 particles against a plain loop of the same tests.
#include "Benchmarks/Common/RatioReporter.h"
#include <algorithm>
#include <cstring>
#include <random>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/Modules/CollisionVoxelCache.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/ParticlesClasses.h"
#include "Runtime/Particles/Rendering/ParticleQuads.h"
#include "Runtime/Particles/Rendering/ParticleRenderData.h"
#include "Runtime/Particles/Rendering/ParticleSorting.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Particles/SharedParticleBudget.h"
#include "Runtime/Testing/Foundation/WorkerPoolScope.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"

namespace
{
constexpr float kFrame = 0.02f;
constexpr float kLifetime = 5.0f;
constexpr uint64_t kBigSystem = 100000;
constexpr int kSystems = 64;
constexpr uint64_t kSmallSystem = 5000;

// Emits `steady` particles' worth per lifetime: once warm, as many are born as die each frame.
void ConfigureSteadySystem(ParticleSystem& system, uint64_t steady)
{
    system.GetInitialModule().startLifetime.scalar = kLifetime;
    system.GetInitialModule().startSpeed.scalar = 5.0f;
    system.GetInitialModule().gravityModifier = 1.0f;
    system.GetInitialModule().maxNumParticles = int(steady * 2);
    system.GetEmissionModule().rate.scalar = float(steady) / kLifetime;
    system.GetSettings().randomSeed = 7;
    system.GetInitialModule().Reseed(system.GetSettings());
    system.GetShapeModule().Reseed(system.GetSettings());
}

struct ParticleBench
{
    ParticleBench()
    {
        RegisterParticlesClasses();
        EnsureObjectModelTestEnvironment();
        SceneTestEnvironment::BuildDispatchTable({}, &ParticleSystem::RegisterMessageHandlers);
        CreateParticleSystemManager();
        // The big system, the 64 small ones and the plane scene's side by side: more than the
        // player's systems may hold together.
        GetSharedParticleBudget().SetLimitForTesting(kBigSystem * 2 + uint64_t(kSystems) * kSmallSystem * 2 + kBigSystem);
        big = static_cast<ParticleSystem*>(CreateObjectOfClass(kClassParticleSystem, 0, kMemDefault, kCreateObjectDefault));
        ConfigureSteadySystem(*big, kBigSystem);
        big->GetState().playing = true;
        for (float warm = 0.0f; warm < kLifetime + 1.0f; warm += kFrame)
            big->Update(big->GetParticles(), false, false, 0, kFrame);

        scene = std::make_unique<SceneBuilder>();
        time = std::make_unique<SteppedTimeManager>();
        for (int s = 0; s < kSystems; ++s)
        {
            GameObject& gameObject = scene->Create("Emitter");
            SceneBuilder::Activate(gameObject);
            LabelledString error;
            auto* system = static_cast<ParticleSystem*>(AddComponentWithRequirements(gameObject, kClassParticleSystem, nullptr, &error));
            ConfigureSteadySystem(*system, kSmallSystem);
            small.push_back(system);
        }
        for (float warm = 0.0f; warm < kLifetime + 1.0f; warm += kFrame)
            ManagerFrame();
    }

    void ManagerFrame()
    {
        time->Frame(kFrame);
        GetParticleSystemManagerPtr()->BeginUpdate();
        GetParticleSystemManagerPtr()->EndUpdate();
    }

    bool SmallSystemsAreSteady() const
    {
        return std::all_of(small.begin(), small.end(), [](const ParticleSystem* system) {
            return system->GetParticleCount() > kSmallSystem * 9 / 10 && system->GetParticleCount() < kSmallSystem * 11 / 10;
        });
    }

    ParticleSystem* big = nullptr;
    std::unique_ptr<SceneBuilder> scene;
    std::unique_ptr<SteppedTimeManager> time;
    std::vector<ParticleSystem*> small;
};

ParticleBench& Bench()
{
    static ParticleBench bench;
    return bench;
}

void UpdateBigSystem(benchmark::State& state)
{
    ParticleSystem& system = *Bench().big;
    for (auto _ : state)
    {
        system.Update(system.GetParticles(), false, false, 0, kFrame);
        benchmark::DoNotOptimize(system.GetParticles().position.data());
    }
    const uint64_t count = system.GetParticleCount();
    if (count < kBigSystem * 9 / 10 || count > kBigSystem * 11 / 10)
        state.SkipWithError("the system is not at its steady count");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}

// The same frame written as one would by hand over parallel arrays: gravity, ageing with the swap
// of the last particle into a dead one's slot, the move, and the newborn particles' start values.
struct PlainParticles
{
    std::vector<Vector3f> position, velocity, animatedVelocity;
    std::vector<float> age, invLifetime;
    uint64_t count = 0;

    explicit PlainParticles(uint64_t capacity)
        : position(capacity), velocity(capacity), animatedVelocity(capacity), age(capacity), invLifetime(capacity)
    {
        // Ages spread evenly, as the engine's warm system has them.
        for (count = 0; count < kBigSystem; ++count)
        {
            age[count] = 100.0f * float(count) / float(kBigSystem);
            invLifetime[count] = 1.0f / kLifetime;
            velocity[count] = Vector3f(0.0f, 0.0f, 5.0f);
        }
    }

    void Frame(float step, uint64_t born)
    {
        const Vector3f change = Vector3f(0.0f, -9.81f, 0.0f) * step;
        for (uint64_t i = 0; i < count; ++i)
        {
            velocity[i] = velocity[i] + change;
            animatedVelocity[i] = Vector3f();
        }
        for (uint64_t i = 0; i < count;)
        {
            age[i] += step * 100.0f * invLifetime[i];
            if (age[i] > 100.0f)
            {
                --count;
                position[i] = position[count];
                velocity[i] = velocity[count];
                animatedVelocity[i] = animatedVelocity[count];
                age[i] = age[count];
                invLifetime[i] = invLifetime[count];
            }
            else
                ++i;
        }
        for (uint64_t i = 0; i < count; ++i)
            position[i] = position[i] + (velocity[i] + animatedVelocity[i]) * step;
        for (uint64_t b = 0; b < born && count < position.size(); ++b, ++count)
        {
            position[count] = Vector3f();
            velocity[count] = Vector3f(0.0f, 0.0f, 5.0f);
            animatedVelocity[count] = Vector3f();
            age[count] = 0.0f;
            invLifetime[count] = 1.0f / kLifetime;
        }
    }
};

void UpdatePlainArrays(benchmark::State& state)
{
    PlainParticles particles(kBigSystem * 2);
    const uint64_t born = uint64_t(float(kBigSystem) / kLifetime * kFrame);
    for (auto _ : state)
    {
        particles.Frame(kFrame, born);
        benchmark::DoNotOptimize(particles.position.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(particles.count));
}

void UpdateSystemsOn(benchmark::State& state, int processors)
{
    ParticleBench& bench = Bench();
    WorkerPoolScope pool(processors);
    for (auto _ : state)
        bench.ManagerFrame();
    if (!bench.SmallSystemsAreSteady())
        state.SkipWithError("the systems are not at their steady count");
    state.SetItemsProcessed(int64_t(state.iterations()) * kSystems * int64_t(kSmallSystem));
}

void UpdateSystemsOnEveryWorker(benchmark::State& state)
{
    UpdateSystemsOn(state, int(std::max(2u, std::thread::hardware_concurrency())));
}

void UpdateSystemsOnOneWorker(benchmark::State& state)
{
    UpdateSystemsOn(state, 1);
}
// 100,000 particles scattered in a 20-unit box in front of the camera, each with its own colour,
// size and rotation, as the pass hands them to the quad writer.
struct DrawnParticles
{
    explicit DrawnParticles(uint64_t count) : colors(count), sizes(count)
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        storage.Resize(count);
        for (uint64_t i = 0; i < count; ++i)
        {
            storage.position[i] = Vector3f(unit(random) * 10.0f, unit(random) * 10.0f, 20.0f + unit(random) * 10.0f);
            storage.rotation[i] = unit(random) * 3.0f;
            storage.age[i] = 50.0f + unit(random) * 50.0f;
            colors[i] = ColorRGBA32(uint8_t(i), uint8_t(i >> 8), 200, 255);
            sizes[i] = 0.5f + 0.25f * unit(random);
        }
        data.colors = colors.data();
        data.sizes = sizes.data();
        data.capacity = count;
    }

    ParticleStorage storage;
    std::vector<ColorRGBA32> colors;
    std::vector<float> sizes;
    ParticleRenderData data;
};

void WriteBillboards(benchmark::State& state)
{
    DrawnParticles particles(kBigSystem);
    ParticleRenderParams params; // the camera at the origin looking down +z
    std::vector<ParticleQuadVertex> buffer(kBigSystem * 4);
    for (auto _ : state)
    {
        WriteQuads(params, particles.storage, particles.data, buffer.data(), 0, kBigSystem, kParticleRenderFacingCamera);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size() * sizeof(ParticleQuadVertex)));
}

void CopyBillboardBytes(benchmark::State& state)
{
    const std::vector<ParticleQuadVertex> source(kBigSystem * 4);
    std::vector<ParticleQuadVertex> buffer(kBigSystem * 4);
    for (auto _ : state)
    {
        std::memcpy(buffer.data(), source.data(), buffer.size() * sizeof(ParticleQuadVertex));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(buffer.size() * sizeof(ParticleQuadVertex)));
}

// Both sides sort the same scattered particles afresh every iteration; the copy back is untimed.
void SortByPlaneDistance(benchmark::State& state)
{
    const DrawnParticles scattered(kBigSystem);
    DrawnParticles particles(kBigSystem);
    Matrix4x4f view; // looking down +z: the plane distance of a particle ahead is minus its depth
    view[10] = -1.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        particles.storage = scattered.storage;
        state.ResumeTiming();
        SortParticles(view, particles.storage, kParticleSortByPlaneDistance, &particles.data);
        benchmark::DoNotOptimize(particles.storage.position.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBigSystem));
}

void SortPlainRecords(benchmark::State& state)
{
    struct Record
    {
        uint32_t key;
        uint32_t index;
    };
    const DrawnParticles scattered(kBigSystem);
    std::vector<Record> unsorted(kBigSystem);
    for (uint64_t i = 0; i < kBigSystem; ++i)
    {
        const float depth = -scattered.storage.position[i].z;
        std::memcpy(&unsorted[i].key, &depth, sizeof depth);
        unsorted[i].index = uint32_t(i);
    }
    std::vector<Record> records;
    for (auto _ : state)
    {
        state.PauseTiming();
        records = unsorted;
        state.ResumeTiming();
        std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.key > b.key; });
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBigSystem));
}
// 100,000 steps starting in a 50-unit cube, each heading one of the six ways, half of them twice.
struct CacheKeys
{
    CacheKeys() : starts(kBigSystem), directions(kBigSystem)
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> unit(-25.0f, 25.0f);
        for (uint64_t i = 0; i < kBigSystem; ++i)
        {
            starts[i] = Vector3f(unit(random), unit(random), unit(random));
            directions[i] = Vector3f(unit(random), unit(random) * 0.1f, unit(random) * 0.1f);
        }
    }
    std::vector<Vector3f> starts, directions;
};

constexpr float kVoxelSize = 0.5f;

void FillAndReadVoxelCache(benchmark::State& state)
{
    const CacheKeys keys;
    const CollisionPlane plane{Vector3f(0.0f, 1.0f, 0.0f), 0.0f};
    int64_t found = 0;
    for (auto _ : state)
    {
        CollisionVoxelCache cache;
        for (uint64_t i = 0; i < kBigSystem; i += 2)
            cache.Insert(keys.starts[i], keys.directions[i], plane, int32_t(i), int32_t(i), kVoxelSize);
        CollisionPlane out;
        int32_t collider, body;
        for (uint64_t i = 0; i < kBigSystem; ++i)
            found += cache.Lookup(keys.starts[i], keys.directions[i], out, collider, body, kVoxelSize) ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBigSystem * 3 / 2));
}

void FillAndReadUnorderedMap(benchmark::State& state)
{
    const CacheKeys keys;
    const CachedPlane value{{Vector3f(0.0f, 1.0f, 0.0f), 0.0f}, 0, 0};
    int64_t found = 0;
    for (auto _ : state)
    {
        std::unordered_map<uint64_t, CachedPlane> cache;
        for (uint64_t i = 0; i < kBigSystem; i += 2)
            cache[CollisionVoxelCache::ComputeKey(keys.starts[i], keys.directions[i], kVoxelSize)] = value;
        for (uint64_t i = 0; i < kBigSystem; ++i)
            found += cache.count(CollisionVoxelCache::ComputeKey(keys.starts[i], keys.directions[i], kVoxelSize));
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBigSystem * 3 / 2));
}

// 100,000 particles over a floor and a wall, one in a hundred just behind the floor: the plane
// detection of a step, with no particle moved (the colliding ones are put back above the floor
// between iterations by their zero speed: a particle at rest is no collision).
struct PlaneScene
{
    PlaneScene()
    {
        system = static_cast<ParticleSystem*>(CreateObjectOfClass(kClassParticleSystem, 0, kMemDefault, kCreateObjectDefault));
        system->GetSettings().moveWithTransform = false;
        CollisionModule& collision = system->GetCollisionModule();
        collision.enabled = true;
        ParticleStorage& particles = system->GetParticles();
        system->GetInitialModule().maxNumParticles = int(kBigSystem);
        system->AddParticles(particles, kBigSystem);
        std::mt19937 random(3);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (uint64_t i = 0; i < kBigSystem; ++i)
        {
            particles.position[i] = Vector3f(unit(random) * 10.0f - 5.0f, i % 100 == 0 ? -0.5f : 0.5f + unit(random) * 10.0f, unit(random));
            particles.velocity[i] = particles.animatedVelocity[i] = Vector3f();
            particles.age[i] = 10.0f;
            particles.invStartLifetime[i] = 1.0f;
        }
        planes = {{Vector3f(0.0f, 1.0f, 0.0f), 0.0f}, {Vector3f(-1.0f, 0.0f, 0.0f), 20.0f}};
        for (const CollisionPlane& plane : planes)
            system->GetState().collisionPlanes.push_back(plane);
    }
    // Its particles go back to the shared budget for the next run's scene.
    ~PlaneScene() { DestroyObject(system); }
    PlaneScene(const PlaneScene&) = delete;
    PlaneScene& operator=(const PlaneScene&) = delete;
    ParticleSystem* system;
    std::vector<CollisionPlane> planes;
};

void CollideWithPlanes(benchmark::State& state)
{
    Bench();
    PlaneScene scene;
    ParticleSystem& system = *scene.system;
    for (auto _ : state)
    {
        system.GetCollisionModule().Apply(system, system.GetSettings(), system.GetState(), system.GetParticles(), 0, kFrame);
        benchmark::DoNotOptimize(system.GetParticles().position.data());
    }
    if (system.GetParticleCount() != kBigSystem)
        state.SkipWithError("particles were lost");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBigSystem));
}

void PlainPlaneLoop(benchmark::State& state)
{
    Bench();
    PlaneScene scene;
    const ParticleStorage& particles = scene.system->GetParticles();
    const float radius = scene.system->GetCollisionModule().particleRadius;
    struct Hit
    {
        Vector3f normal;
        float distance;
    };
    std::vector<Hit> hits(kBigSystem);
    for (auto _ : state)
    {
        for (uint64_t i = 0; i < kBigSystem; ++i)
        {
            hits[i] = {Vector3f(), 3.4028235e38f};
            for (const CollisionPlane& plane : scene.planes)
                if (plane.distance + Dot(plane.normal, particles.position[i]) <= radius)
                {
                    hits[i] = {plane.normal, plane.distance};
                    break;
                }
        }
        benchmark::DoNotOptimize(hits.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBigSystem));
}
} // namespace

BENCHMARK(UpdateBigSystem)->Name("ParticleUpdate100000/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdatePlainArrays)->Name("ParticleUpdate100000/Peer:plain loop over parallel arrays")->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateSystemsOnEveryWorker)->Name("ParticleJobs64x5000/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(UpdateSystemsOnOneWorker)->Name("ParticleJobs64x5000/Peer:the same jobs on one worker")->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteBillboards)->Name("ParticleBillboards100000/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyBillboardBytes)->Name("ParticleBillboards100000/Floor:memcpy of the same bytes")->Unit(benchmark::kMicrosecond);
BENCHMARK(SortByPlaneDistance)->Name("SortParticles100000/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(SortPlainRecords)->Name("SortParticles100000/Floor:std::sort of the same 8-byte records")->Unit(benchmark::kMicrosecond);
BENCHMARK(FillAndReadVoxelCache)->Name("VoxelCache50000x3/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(FillAndReadUnorderedMap)->Name("VoxelCache50000x3/Peer:std::unordered_map with the same keys")->Unit(benchmark::kMicrosecond);
BENCHMARK(CollideWithPlanes)->Name("PlaneCollision100000/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainPlaneLoop)->Name("PlaneCollision100000/Peer:plain loop of the same plane tests")->Unit(benchmark::kMicrosecond);
ORLEN_BENCHMARK_MAIN()
