#pragma once
// For the benchmarks that link the scripting test environment.
#include <benchmark/benchmark.h>
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"

// Each iteration is one call of a static managed method that runs its loop of loopLength steps,
// so a figure compares the loops, not the cost of entering managed code. A missing class or a
// managed exception ends the benchmark with an error instead of a figure.
inline void RunManagedLoop(benchmark::State& state, ScriptingClassPtr loops, const char* method, int loopLength)
{
    if (loops == nullptr)
    {
        state.SkipWithError("the benchmark scripts did not load");
        return;
    }
    ScriptingMethod loop = FindScriptingMethod(loops, method, 1);
    ScriptingArguments arguments;
    arguments.AddInt(loopLength);
    for (auto _ : state)
    {
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(loop, nullptr, arguments, &thrown);
        benchmark::DoNotOptimize(result);
        if (thrown != nullptr)
        {
            state.SkipWithError(GetScriptingExceptionMessage(thrown).c_str());
            return;
        }
    }
}
