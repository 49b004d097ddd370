// Scripts reading bulk data through the bindings: Mesh.vertices and Texture2D.GetPixels32 of 65,000
// elements, each read once per iteration (a new managed array filled from the native data),
// against memcpy of the same bytes into a buffer of the same size. An unchanged TextGenerator.Populate
// (answered from its last layout) and an event's Invoke with one listener, 1,000 a step, against a
// direct call of the listener's delegate; the set-up refuses them when their loops allocate.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Benchmarks/Common/CopyBytesPeer.h"
#include "Benchmarks/Common/ManagedLoop.h"
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingsRegistration.h"
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
constexpr int kElementCount = 65000;
constexpr size_t kVertexBytes = 12;
constexpr size_t kPixelBytes = 4;

int CallCount(ScriptingClassPtr klass, const char* method)
{
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr boxed = InvokeScriptingMethodNoConvert(FindScriptingMethod(klass, method, 0), nullptr, none, &thrown);
    return thrown == nullptr && boxed != nullptr ? *static_cast<int*>(GetScriptingObjectUnboxedData(boxed)) : -1;
}

// The BindingLoops class with its mesh and texture made; null when the runtime is missing or the
// reads do not give every element.
ScriptingClassPtr BindingLoops()
{
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        // The bindings' internal calls must be registered before the runtime starts.
        RegisterPlayerLoopClasses();
        RegisterScriptBindingsInternalCallList();
        EnsureScriptingTestEnvironment();
        ScriptingImagePtr image = OpenScriptingAssemblyImage(GetScriptingDomain(), ORLEN_BENCHMARK_SCRIPTS_PATH);
        ScriptingClassPtr klass = image != nullptr ? GetScriptingClassFromName(image, "OrlenBenchmarks", "BindingLoops") : nullptr;
        if (klass == nullptr)
            return nullptr;
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        InvokeScriptingMethodNoConvert(FindScriptingMethod(klass, "SetUp", 0), nullptr, none, &thrown);
        if (thrown != nullptr || CallCount(klass, "MeshVertexCount") != kElementCount ||
            CallCount(klass, "TexturePixelCount") != kElementCount)
            return nullptr;
        return klass;
    }();
    return loops;
}

// The generator and the event of the text and event loops, made once; null when the runtime is
// missing or the loops allocate managed memory.
ScriptingClassPtr TextAndEventLoops()
{
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        ScriptingClassPtr klass = BindingLoops();
        if (klass == nullptr)
            return nullptr;
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr allocated = InvokeScriptingMethodNoConvert(FindScriptingMethod(klass, "SetUpTextAndEvents", 0), nullptr, none, &thrown);
        if (thrown != nullptr || allocated == nullptr || *static_cast<int64_t*>(GetScriptingObjectUnboxedData(allocated)) != 0)
            return nullptr;
        return klass;
    }();
    return loops;
}

constexpr int kCallsPerStep = 1000;

void UnchangedPopulate(benchmark::State& state) { RunManagedLoop(state, TextAndEventLoops(), "UnchangedPopulate", kCallsPerStep); }
void EventInvoke(benchmark::State& state) { RunManagedLoop(state, TextAndEventLoops(), "EventInvoke", kCallsPerStep); }
void DirectDelegate(benchmark::State& state) { RunManagedLoop(state, TextAndEventLoops(), "DirectDelegate", kCallsPerStep); }

void MeshVertices(benchmark::State& state)
{
    RunManagedLoop(state, BindingLoops(), "MeshVertices", 1);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kElementCount * kVertexBytes));
}
void MeshVerticesPeer(benchmark::State& state) { CopyBytesPeer(state, std::vector<uint8_t>(kElementCount * kVertexBytes, 1)); }
void Pixels32(benchmark::State& state)
{
    RunManagedLoop(state, BindingLoops(), "TexturePixels32", 1);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kElementCount * kPixelBytes));
}
void Pixels32Peer(benchmark::State& state) { CopyBytesPeer(state, std::vector<uint8_t>(kElementCount * kPixelBytes, 1)); }
} // namespace

BENCHMARK(MeshVertices)->Name("MeshVertices65000/Orlen");
BENCHMARK(MeshVerticesPeer)->Name("MeshVertices65000/Floor:memcpy");
BENCHMARK(Pixels32)->Name("GetPixels32_65000/Orlen");
BENCHMARK(Pixels32Peer)->Name("GetPixels32_65000/Floor:memcpy");
BENCHMARK(UnchangedPopulate)->Name("TextGeneratorUnchangedPopulate1000/Orlen");
BENCHMARK(DirectDelegate)->Name("TextGeneratorUnchangedPopulate1000/Floor:delegate call");
BENCHMARK(EventInvoke)->Name("EventInvoke1000/Orlen");
BENCHMARK(DirectDelegate)->Name("EventInvoke1000/Floor:delegate call");

ORLEN_BENCHMARK_MAIN()
