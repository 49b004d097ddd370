// The UI library's event dispatch: one press sent to each of 1,000 objects (their handlers
// collected from the objects' components, the record checked, each handler called) against
// calling the same 1,000 handlers through their interface; the set-up refuses to run when a warm
// dispatch allocates managed memory.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Benchmarks/Common/ManagedLoop.h"
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingsRegistration.h"
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// The loops with their 1,000 objects made; null when the runtime is missing, a press went
// missing or a warm loop allocated.
ScriptingClassPtr DispatchLoops()
{
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        // The bindings' internal calls must be registered before the runtime starts.
        RegisterPlayerLoopClasses();
        RegisterScriptBindingsInternalCallList();
        EnsureScriptingTestEnvironment();
        ScriptingImagePtr image = OpenScriptingAssemblyImage(GetScriptingDomain(), ORLEN_BENCHMARK_SCRIPTS_PATH);
        ScriptingClassPtr klass = image != nullptr ? GetScriptingClassFromName(image, "OrlenBenchmarks", "UIDispatchLoops") : nullptr;
        if (klass == nullptr)
            return nullptr;
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr allocated = InvokeScriptingMethodNoConvert(FindScriptingMethod(klass, "SetUp", 0), nullptr, none, &thrown);
        if (thrown != nullptr || allocated == nullptr || *static_cast<int64_t*>(GetScriptingObjectUnboxedData(allocated)) != 0)
            return nullptr;
        return klass;
    }();
    return loops;
}

void DispatchPress(benchmark::State& state) { RunManagedLoop(state, DispatchLoops(), "DispatchPress", 1); }
void DirectPress(benchmark::State& state) { RunManagedLoop(state, DispatchLoops(), "DirectPress", 1); }
} // namespace

BENCHMARK(DispatchPress)->Name("UIPressDispatch1000/Orlen");
BENCHMARK(DirectPress)->Name("UIPressDispatch1000/Floor:interface call");

ORLEN_BENCHMARK_MAIN()
