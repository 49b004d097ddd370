// The UI library's vertex builder: 10,000 quads added to a builder and written to a mesh, as one
// graphic's rebuild does, against copying the same 40,000 60-byte vertex records with memcpy; the
// set-up refuses to run when the mesh does not end up with every vertex.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "Benchmarks/Common/ManagedLoop.h"
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingsRegistration.h"
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
constexpr int kQuads = 10000;
constexpr size_t kVertexBytes = 60;

ScriptingClassPtr VertexLoops()
{
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        // The bindings' internal calls must be registered before the runtime starts.
        RegisterPlayerLoopClasses();
        RegisterScriptBindingsInternalCallList();
        EnsureScriptingTestEnvironment();
        ScriptingImagePtr image = OpenScriptingAssemblyImage(GetScriptingDomain(), ORLEN_BENCHMARK_SCRIPTS_PATH);
        ScriptingClassPtr klass = image != nullptr ? GetScriptingClassFromName(image, "OrlenBenchmarks", "UIVertexLoops") : nullptr;
        if (klass == nullptr)
            return nullptr;
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr vertices = InvokeScriptingMethodNoConvert(FindScriptingMethod(klass, "SetUp", 0), nullptr, none, &thrown);
        if (thrown != nullptr || vertices == nullptr || *static_cast<int32_t*>(GetScriptingObjectUnboxedData(vertices)) != 4 * kQuads)
            return nullptr;
        return klass;
    }();
    return loops;
}

void BuildAndWrite(benchmark::State& state) { RunManagedLoop(state, VertexLoops(), "WriteQuads", 1); }

void CopyRecords(benchmark::State& state)
{
    std::vector<uint8_t> source(4 * kQuads * kVertexBytes, 1);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BuildAndWrite)->Name("UIVertexHelper10000Quads/Orlen");
BENCHMARK(CopyRecords)->Name("UIVertexHelper10000Quads/Peer:memcpy of the records");

ORLEN_BENCHMARK_MAIN()
