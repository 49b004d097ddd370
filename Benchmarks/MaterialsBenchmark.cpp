// Materials: SetPass of an unchanged material against the device calls it ends in, and the variant
// lookup of a program against a std::unordered_map keyed by the whole 128-bit keyword set.
#include "Benchmarks/Common/RatioReporter.h"
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/MaterialsClasses.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Pipeform/ShaderProgram.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The null device, remembering the programs bound last so the peer can bind the same.
class BenchmarkDevice : public NullGfxDevice
{
public:
    // Copies the program set before forwarding it, so that after a SetPass `bound` holds what the
    // material gave the device. The peer's calls go through this override too, so both figures pay
    // for the copy.
    void SetShadersThreadable(const ShaderStagePrograms& programs, const uint8_t* const* values) override
    {
        bound = programs;
        NullGfxDevice::SetShadersThreadable(programs, values);
    }
    ShaderStagePrograms bound;
};

// Fixture shared by the material benchmarks. The device is a member and is installed globally by
// address, so the fixture must outlive every use of the graphics device.
struct MaterialsBench
{
    BenchmarkDevice device;
    Shader* shader = nullptr;
    Orlen::Material* material = nullptr;

    // The order matters: classes are registered before NewShader creates objects by class ID, and
    // the device is installed before SetPass needs somewhere to bind.
    MaterialsBench()
    {
        RegisterMaterialsClasses();
        EnsurePersistenceTestEnvironment();
        SetGfxDevice(&device);
        const std::string programs = "Program \"vp\" { SubProgram { \"!!GLESvp\" } } Program \"fp\" { SubProgram { \"!!GLESfp\" } }";
        Shader* error = NewShader("Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { " + programs + " } } }");
        Shader::SetErrorShader(error);
        shader = NewShader("Shader \"Bench\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) _Cut (\"f\", Float) = 0.5 } "
                           "SubShader { Pass { Blend SrcAlpha OneMinusSrcAlpha ZWrite Off " + programs + " } } }");
        material = Orlen::Material::CreateMaterial(shader, 0);
        material->SetShaderKeywords("BENCH_A BENCH_B");
        // Applies the pass once outside any timing. The timed SetPass calls then find the material
        // already applied, and DeviceCallsOfThePass can read the programs and states back from the
        // device.
        material->SetPass(0);
    }
    static Shader* NewShader(const std::string& text)
    {
        Shader* created = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        created->SetTextAndParse(text);
        return created;
    }
};

// Builds the fixture on the first call and never deletes it, so the device pointer given to
// SetGfxDevice stays valid until the process ends. Callers fetch it before their timed loop to
// keep the setup out of the figure.
MaterialsBench& Bench()
{
    static MaterialsBench* bench = new MaterialsBench();
    return *bench;
}

void ApplyUnchangedMaterial(benchmark::State& state)
{
    MaterialsBench& bench = Bench();
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.material->SetPass(0));
}

// What the pass ends in on the device: the programs with their values, the four state objects and
// the set-pass count.
void DeviceCallsOfThePass(benchmark::State& state)
{
    MaterialsBench& bench = Bench();
    BenchmarkDevice& device = bench.device;
    // Taken by value because the loop's SetShadersThreadable writes device.bound again; passing
    // that member itself would turn the recording into a self-assignment.
    const ShaderStagePrograms programs = device.bound;
    // These four are the states left by the fixture's SetPass, so the loop rebinds exactly what
    // the material's pass uses.
    const DeviceBlendState* blend = device.GetCurrentBlendState();
    const DeviceDepthState* depth = device.GetCurrentDepthState();
    const DeviceRasterState* raster = device.GetCurrentRasterState();
    const DeviceStencilState* stencil = device.GetCurrentStencilState();
    std::vector<uint8_t> values(64, 0);
    const uint8_t* streams[kShaderStageCount] = {values.data(), values.data()};
    for (auto _ : state)
    {
        device.AddSetPassStat();
        device.SetShadersThreadable(programs, streams);
        device.SetBlendState(blend);
        device.SetDepthState(depth);
        device.SetRasterState(raster);
        device.SetStencilState(stencil, 0);
        // Makes the compiler treat memory as read here, so stores made by inlined device calls
        // cannot be dropped.
        benchmark::ClobberMemory();
    }
}

constexpr int kWantedSets = 64;

// Builds the same 64 distinct sets for both lookups. The second word alone keeps them apart, as i
// << 3 differs for each i: set 0 is {1, 0} and set 1 is {0x9E3779B97F4A7C15, 8}. The | 1 gives
// every set bit 0, so each contains the keyword of variant 0 in VariantLookup.
std::vector<ShaderKeywordSet> WantedSets()
{
    std::vector<ShaderKeywordSet> sets;
    for (int i = 0; i < kWantedSets; ++i)
    {
        ShaderKeywordSet set;
        set.words[0] = (uint64_t(i) * 0x9E3779B97F4A7C15ull) | 1;
        set.words[1] = uint64_t(i) << 3;
        sets.push_back(set);
    }
    return sets;
}

void VariantLookup(benchmark::State& state)
{
    Bench();
    Pipeform::Program program(1);
    for (int i = 0; i < 8; ++i)
    {
        auto* variant = new Pipeform::SubProgram("!!GLESv" + std::to_string(i), "Bench");
        ShaderKeywordSet set;
        // Variant i carries the single keyword bit i, so variant 3 has words[0] = 8 and the eight
        // variants never share a keyword.
        set.words[0] = uint64_t(1) << i;
        variant->SetKeywords(set);
        program.AddSubProgram(variant);
    }
    const std::vector<ShaderKeywordSet> wanted = WantedSets();
    ShaderKeywordSet matched;
    int status = 0;
    // Looks up each wanted set once before timing, so whatever the program does only on the first
    // sight of a set stays out of the loop.
    for (const ShaderKeywordSet& set : wanted)
        program.GetMatchingSubProgram(set, matched, status);
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(program.GetMatchingSubProgram(wanted[next], matched, status));
        next = (next + 1) % wanted.size();
    }
}

// Hashes both words. The multiplication keeps equal words from cancelling: with a plain XOR, {5,
// 5} would hash to 0, just like {0, 0}.
struct WholeSetHash
{
    size_t operator()(const ShaderKeywordSet& set) const
    {
        return std::hash<uint64_t>()(set.words[0]) ^ (std::hash<uint64_t>()(set.words[1]) * 0x9E3779B97F4A7C15ull);
    }
};

void UnorderedMapLookup(benchmark::State& state)
{
    const std::vector<ShaderKeywordSet> wanted = WantedSets();
    // Filled with every wanted set, so each timed find is a hit. The values 0 to 7 mirror the
    // eight variants of VariantLookup.
    std::unordered_map<ShaderKeywordSet, int, WholeSetHash> map;
    for (size_t i = 0; i < wanted.size(); ++i)
        map[wanted[i]] = static_cast<int>(i % 8);
    size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.find(wanted[next]));
        next = (next + 1) % wanted.size();
    }
}

// The flag exists to run the lambda during static initialisation, before main. Registering only
// stores names and functions; the fixture is built later, when a benchmark first calls Bench().
// The two figures of a pair share the text before the slash.
const bool s_Registered = [] {
    benchmark::RegisterBenchmark("ApplyPassUnchangedMaterial/Orlen", ApplyUnchangedMaterial);
    benchmark::RegisterBenchmark("ApplyPassUnchangedMaterial/Floor:TheDeviceCallsAlone", DeviceCallsOfThePass);
    benchmark::RegisterBenchmark("VariantLookup/Orlen", VariantLookup);
    benchmark::RegisterBenchmark("VariantLookup/Peer:StdUnorderedMapOn128Bits", UnorderedMapLookup);
    return true;
}();
}

ORLEN_BENCHMARK_MAIN();
