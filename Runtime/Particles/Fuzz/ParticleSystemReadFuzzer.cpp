// Random and damaged stored particle systems read the way a serialised file is read (the matching
// read against the system's own layout, the linear reads in both byte orders), then stepped,
// simulated and drawn from. Reads stay inside the bytes, the consistency checks leave settings the
// update can use, and every later step stays inside the particle arrays.
// Input byte 1 bit 0 runs the first read's system at the particle bound instead: filled to it at once by its own
// emission and stepped one frame, so the largest system a file can ask for is met without each
// input taking seconds.
#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/Serialization/MatchingReadObject.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticlesClasses.h"
#include "Runtime/Particles/Rendering/ParticleRenderData.h"
#include "Runtime/Serialization/Transfer/MatchingRead/BasicTypeConversions.h"
#include "Runtime/Serialization/Transfer/MemoryCacheReader.h"
#include "Runtime/Testing/ObjectModel/ObjectModelTestEnvironment.h"

namespace
{
// What one input may emit and how fast it may run: the stored budget and speed are the file's to
// choose, this run's memory and time are not.
constexpr int kFuzzParticleBudget = 500;
constexpr float kFuzzFastestSpeed = 1000.0f;

int SwallowParticleReadConsole(int, const char*, va_list) { return 0; }

struct StoredSystemSample
{
    TypeTree tree;
    std::vector<uint8_t> stream;
};

std::vector<StoredSystemSample>& StoredSystemSamples()
{
    static std::vector<StoredSystemSample> samples;
    return samples;
}

ParticleSystem* NewSystem()
{
    return static_cast<ParticleSystem*>(CreateObjectOfClass(kClassParticleSystem, 2, kMemDefault, kCreateObjectFromNonMainThread));
}

// Curves with keys, so the polynomial forms and the key walks both have something to read.
void UseCurve(MinMaxCurve& curve, float value)
{
    const Keyframe keys[3] = {Keyframe(0.0f, 0.0f), Keyframe(0.4f, value), Keyframe(1.0f, 0.5f * value)};
    curve.minMaxState = kMinMaxCurveTwoCurves;
    curve.scalar = value;
    curve.maxCurve.Assign(keys, keys + 3);
    curve.minCurve.Assign(keys, keys + 2);
    curve.isPolynomial = curve.BuildPolynomials();
}

// A plain system, and one with every module in use, bursts, a box and curves.
void CollectStoredSystemSamples()
{
    for (int variant = 0; variant < 2; ++variant)
    {
        ParticleSystem* system = NewSystem();
        if (variant == 1)
        {
            system->GetSettings().prewarm = true;
            system->GetEmissionModule().m_BurstCount = 3;
            system->GetEmissionModule().burstTimes[1] = 0.5f;
            system->GetShapeModule().type = ShapeModule::kBox;
            UseCurve(system->GetInitialModule().startSpeed, 3.0f);
            UseCurve(system->GetEmissionModule().rate, 40.0f);
            for (ParticleSystemModule* module :
                 std::initializer_list<ParticleSystemModule*>{&system->GetSizeModule(), &system->GetRotationModule(), &system->GetColorModule(),
                                                              &system->GetUVModule(), &system->GetVelocityModule(), &system->GetForceModule(),
                                                              &system->GetClampVelocityModule(), &system->GetSizeBySpeedModule(),
                                                              &system->GetRotationBySpeedModule(), &system->GetColorBySpeedModule()})
                module->enabled = true;
            UseCurve(system->GetSizeModule().curve, 2.0f);
        }
        StoredSystemSample sample;
        BuildTypeTreeOfObject(*system, sample.tree, 0);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        SaveObjectToBytes(*system, bytes, 0);
        sample.stream.assign(bytes.begin(), bytes.end());
        DeleteUnregisteredObject(system);
        StoredSystemSamples().push_back(std::move(sample));
    }
}

template<class Kind>
void ReadSystemLinearly(Object& object, CacheReaderBase& reader, uint64_t size, uint32_t options, void (Object::*slot)(Kind&))
{
    Kind transfer(options, object.GetMemoryLabel());
    transfer.GetCursor().InitRead(reader, 0, size);
    (object.*slot)(transfer);
    transfer.GetCursor().EndRead();
}

// Uses what the read left: a few frames, a simulated catch-up, the render data and a second write.
// At the bound: the system filled to it, one frame, the render data and the write.
void ExerciseReadSystem(ParticleSystem& system, bool atBound)
{
    InitialModule& initial = system.GetInitialModule();
    initial.maxNumParticles = atBound ? InitialModule::kMaxParticleBudget : std::min(initial.maxNumParticles, kFuzzParticleBudget);
    // At the bound the frame is one step at speed 1: a stored speed would make it a thousand.
    const float fastest = atBound ? 1.0f : kFuzzFastestSpeed;
    system.GetSettings().speed = system.GetSettings().speed <= fastest ? system.GetSettings().speed : fastest;
    system.GetState().playing = true;
    if (atBound)
    {
        // One step: a frame of at most the longest step the update takes.
        const uint64_t bound = uint64_t(InitialModule::kMaxParticleBudget);
        system.EmitAtEmitter(system.GetParticles(), bound, bound, 0.0f, 0.03f, 0.0f);
        system.Update(system.GetParticles(), false, false, 0, 0.03f);
    }
    else
    {
        for (int frame = 0; frame < 4; ++frame)
            system.Update(system.GetParticles(), false, false, 0, 0.05f);
        system.UpdateImmediate(true, system.IsProcedural(), 0, 0.5f);
    }
    ParticleStorage& storage = system.GetParticles();
    const uint64_t count = storage.GetCount();
    std::vector<ColorRGBA32> colors(count);
    std::vector<float> sizes(count);
    ParticleRenderData data;
    data.colors = colors.data();
    data.sizes = sizes.data();
    data.capacity = count;
    system.PrepareRenderData(storage, data, 0, count);
    if (data.sheetPositions != nullptr)
        ORLEN_FREE(kMemTempAlloc, data.sheetPositions);
    system.Clear(true);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(system, bytes, 0);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterParticlesClasses();
    EnsureObjectModelTestEnvironment();
    SetConsoleHook(&SwallowParticleReadConsole);
    RegisterBasicTypeConversions();
    CollectStoredSystemSamples();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t mode = data[1];
    const StoredSystemSample& stored = StoredSystemSamples()[data[0] % StoredSystemSamples().size()];
    std::vector<uint8_t> stream = stored.stream;
    if (mode & 2)
        stream.assign(data + 2, data + size);
    else
    {
        for (size_t i = 2, k = 0; i < size && !stream.empty(); ++i, ++k)
            stream[(k * 29 + data[i]) % stream.size()] ^= data[i];
        if (mode & 4)
            stream.resize(stream.size() * (mode >> 4) / 16);
    }
    const uint32_t options = kTransferFromSerializedFile | ((mode & 8) ? kTransferSwapByteOrder : 0u);
    const bool atBound = (mode & 1) != 0;

    ParticleSystem* system = NewSystem();
    MemoryCacheReader reader(stream.data(), stream.size());
    ReadObjectWithMatchingRead(*system, stored.tree.Root(), reader, 0, stream.size(), options);
    ExerciseReadSystem(*system, atBound);
    // The bound once an input: the linear reads step the small system.
    ReadSystemLinearly<LinearRead>(*system, reader, stream.size(), options, &Object::RedirectTransferLinearRead);
    ExerciseReadSystem(*system, false);
    ReadSystemLinearly<LinearReadSwapped>(*system, reader, stream.size(), options, &Object::RedirectTransferLinearReadSwapped);
    ExerciseReadSystem(*system, false);
    DeleteUnregisteredObject(system);
    return 0;
}
