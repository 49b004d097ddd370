// The scripts' most frequent engine calls against a no-op internal call of the same shape:
// transform.position read and written, and the typed GetComponent<T> fast path. One call into the
// runtime runs a loop of kLoopLength calls, so the figures compare the calls, not the cost of
// entering managed code. Before measuring, each loop's managed allocations are counted: any
// allocation fails that benchmark.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "Benchmarks/Common/ManagedLoop.h"
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
constexpr int kLoopLength = 1000;

void NoOpGetVector(ScriptingObjectPtr, Vector3f& value)
{
    value = Vector3f(0.0f, 0.0f, 0.0f);
}
void NoOpSetVector(ScriptingObjectPtr, const Vector3f&) {}
void NoOpFastPath(ScriptingObjectPtr, ScriptingObjectPtr, void* oneFurtherThanResult)
{
    static_cast<ScriptingObjectPtr*>(oneFurtherThanResult)[-1] = nullptr;
}

// The ObjectLoops class of the benchmark scripts, set up; null when the runtime is missing.
ScriptingClassPtr ObjectLoops()
{
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        EnableScriptingAllocationCounting();
        EnsureScriptingTestEnvironment();
        RegisterScriptingInternalCall("OrlenBenchmarks.ObjectLoops::NoOpGetVector", reinterpret_cast<const void*>(&NoOpGetVector));
        RegisterScriptingInternalCall("OrlenBenchmarks.ObjectLoops::NoOpSetVector", reinterpret_cast<const void*>(&NoOpSetVector));
        RegisterScriptingInternalCall("OrlenBenchmarks.ObjectLoops::NoOpFastPath", reinterpret_cast<const void*>(&NoOpFastPath));
        ScriptingImagePtr image = OpenScriptingAssemblyImage(GetScriptingDomain(), ORLEN_BENCHMARK_SCRIPTS_PATH);
        ScriptingClassPtr klass = image != nullptr ? GetScriptingClassFromName(image, "OrlenBenchmarks", "ObjectLoops") : nullptr;
        if (klass == nullptr)
            return nullptr;
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        InvokeScriptingMethodNoConvert(FindScriptingMethod(klass, "SetUp", 0), nullptr, none, &thrown);
        return thrown == nullptr ? klass : nullptr;
    }();
    return loops;
}

// The managed objects one run of the loop allocates beyond what the invocation itself does (its
// boxed result): runs of kLoopLength and of twice that must allocate the same.
int64_t AllocationsPerLoop(ScriptingClassPtr loops, const char* loop)
{
    ScriptingMethod method = FindScriptingMethod(loops, loop, 1);
    auto countRun = [&](int length) -> int64_t {
        ScriptingArguments arguments;
        arguments.AddInt(length);
        ScriptingExceptionPtr thrown = nullptr;
        const uint64_t before = GetScriptingAllocationCount();
        InvokeScriptingMethodNoConvert(method, nullptr, arguments, &thrown);
        return thrown == nullptr ? int64_t(GetScriptingAllocationCount() - before) : -1;
    };
    countRun(kLoopLength); // resolves the internal calls
    return countRun(2 * kLoopLength) - countRun(kLoopLength);
}

// The measured loops must allocate nothing; the peers are not checked.
void RunLoop(benchmark::State& state, const char* method, bool checkAllocations)
{
    ScriptingClassPtr loops = ObjectLoops();
    if (loops != nullptr && checkAllocations)
    {
        // The count must see an allocating loop, or a zero proves nothing.
        if (AllocationsPerLoop(loops, "Allocate") != kLoopLength)
        {
            state.SkipWithError("the managed allocation count does not see the allocating loop");
            return;
        }
        const int64_t allocations = AllocationsPerLoop(loops, method);
        if (allocations != 0)
        {
            state.SkipWithError(("managed allocations per loop: " + std::to_string(allocations)).c_str());
            return;
        }
    }
    RunManagedLoop(state, loops, method, kLoopLength);
}

void PositionGet(benchmark::State& state) { RunLoop(state, "GetPosition", true); }
void PositionGetPeer(benchmark::State& state) { RunLoop(state, "GetPositionPeer", false); }
void PositionSet(benchmark::State& state) { RunLoop(state, "SetPosition", true); }
void PositionSetPeer(benchmark::State& state) { RunLoop(state, "SetPositionPeer", false); }
void TypedGetComponent(benchmark::State& state) { RunLoop(state, "GetComponent", true); }
void TypedGetComponentPeer(benchmark::State& state) { RunLoop(state, "GetComponentPeer", false); }
} // namespace

BENCHMARK(PositionGet)->Name("TransformPositionGetLoop/Orlen");
BENCHMARK(PositionGetPeer)->Name("TransformPositionGetLoop/Floor:NoOpInternalCall");
BENCHMARK(PositionSet)->Name("TransformPositionSetLoop/Orlen");
BENCHMARK(PositionSetPeer)->Name("TransformPositionSetLoop/Floor:NoOpInternalCall");
BENCHMARK(TypedGetComponent)->Name("TypedGetComponentLoop/Orlen");
BENCHMARK(TypedGetComponentPeer)->Name("TypedGetComponentLoop/Peer:NoOpInternalCall");

ORLEN_BENCHMARK_MAIN()
