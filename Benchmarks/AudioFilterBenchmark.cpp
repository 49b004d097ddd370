// One 1024-frame stereo block through a script filter whose OnAudioFilterRead does nothing: the
// filter's read callback copies the block into the pooled managed array, calls the script and
// copies the array to the output. The peer copies the same samples with memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Common/RatioReporter.h"
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Filters/AudioCustomFilter.h"
#include "Runtime/Audio/Filters/CustomFilterBuffers.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
constexpr unsigned int kBlock = 1024;
constexpr int kChannels = 2;

struct FilterSetUp
{
    FMOD::DSP* dsp = nullptr;
    std::vector<float> in = std::vector<float>(size_t(kBlock) * kChannels);
    std::vector<float> out = std::vector<float>(size_t(kBlock) * kChannels);
};

// The audio manager on the kit's silent output with the audio module installed, and a game object
// with the no-op filter script;
// null DSP when any of it is missing.
FilterSetUp& SetUpFilter()
{
    static FilterSetUp setUp = [] {
        FilterSetUp made;
        RegisterAudioClasses();
        EnsureScriptingTestEnvironment();
        SceneTestEnvironment::BuildDispatchTable({});
        FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
        auto* manager = ObjectCast<AudioManager>(CreateObjectOfClass(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kAudioManagerSlot, manager);
        manager->AwakeAfterLoad(0);
        InitializeAudioModule(); // the engine's IAudio, through which the behaviour makes its filter
        manager->GetCustomFilterBuffers().Reallocate();
        ScriptingImagePtr image = OpenScriptingAssemblyImage(GetScriptingDomain(), ORLEN_BENCHMARK_SCRIPTS_PATH);
        ScriptingClassPtr klass = image != nullptr ? GetScriptingClassFromName(image, "OrlenBenchmarks", "NoOpAudioFilter") : nullptr;
        if (klass == nullptr || manager->GetFMODSystem() == nullptr)
            return made;
        static SceneBuilder scene;
        GameObject& gameObject = scene.Create("Filter");
        SceneBuilder::Activate(gameObject);
        LabelledString error;
        auto* behaviour = static_cast<MonoBehaviour*>(AddComponentWithRequirements(gameObject, kClassMonoBehaviour, klass, &error));
        if (behaviour != nullptr)
            made.dsp = reinterpret_cast<FMOD::DSP*>(behaviour->GetOrCreateAudioFilterDSP());
        for (size_t i = 0; i < made.in.size(); ++i)
            made.in[i] = float(i % 64) / 64.0f - 0.5f;
        return made;
    }();
    return setUp;
}

void ScriptFilterBlock(benchmark::State& state)
{
    FilterSetUp& setUp = SetUpFilter();
    if (setUp.dsp == nullptr)
    {
        state.SkipWithError("the filter script did not load");
        return;
    }
    FMOD_DSP_STATE dspState{setUp.dsp, nullptr, 0};
    for (auto _ : state)
    {
        AudioCustomFilter::ReadCallback(&dspState, setUp.in.data(), setUp.out.data(), kBlock, kChannels, kChannels);
        benchmark::DoNotOptimize(setUp.out.data());
    }
    if (setUp.out != setUp.in)
        state.SkipWithError("the filter did not pass its samples through");
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
}

void MemcpyBlock(benchmark::State& state)
{
    std::vector<float> in(size_t(kBlock) * kChannels, 0.25f);
    std::vector<float> out(in.size());
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), in.size() * sizeof(float));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlock);
}
} // namespace

BENCHMARK(ScriptFilterBlock)->Name("ScriptFilterBlock1024Stereo/Orlen");
BENCHMARK(MemcpyBlock)->Name("ScriptFilterBlock1024Stereo/Floor:memcpy");
ORLEN_BENCHMARK_MAIN()
