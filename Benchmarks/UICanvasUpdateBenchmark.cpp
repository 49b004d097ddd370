// The UI library at frame scale: one canvas update that rebuilds 1,000 dirty images and 200 dirty
// texts (in the built-in font's face, DejaVu Sans), and one rebuild of a horizontal layout group
// of 1,000 children, each against the 33.3 ms budget of a frame at 30 frames a second (the ratio
// is the share of the frame it takes); the set-up refuses to run when the texts drew no glyphs or
// the row left a child unplaced.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "Benchmarks/Common/ManagedLoop.h"
#include "Benchmarks/Common/RatioReporter.h"
#include "Platform/Shell/SystemFonts.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingsRegistration.h"
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/UI/Canvas.h"

namespace
{
constexpr int kLayoutChildren = 1000;
constexpr double kFrameBudgetSeconds = 1.0 / 30.0;

// A dynamic font whose only face is the installed DejaVu Sans, as the built-in "Arial.ttf" is.
Font* MakeBuiltinFont()
{
    plat::InstalledFont installed;
    if (!plat::MatchInstalledFont("DejaVu Sans", false, false, installed))
        return nullptr;
    std::ifstream file(installed.path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.empty())
        return nullptr;
    Font* font = Font::CreateDynamicFont({}, 16);
    font->SetName("Arial.ttf");
    font->SetFontData(data.data(), data.size());
    font->LoadFontData();
    font->ResetCachedTexture();
    return font;
}

ScriptingClassPtr CanvasLoops()
{
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        // The bindings' internal calls must be registered before the runtime starts.
        RegisterPlayerLoopClasses();
        RegisterScriptBindingsInternalCallList();
        EnsureScriptingTestEnvironment();
        UI::Canvas::InitializeClass();
        Font::InitializeClass();
        Font* font = MakeBuiltinFont();
        ScriptingImagePtr image = OpenScriptingAssemblyImage(GetScriptingDomain(), ORLEN_BENCHMARK_SCRIPTS_PATH);
        ScriptingClassPtr klass = image != nullptr ? GetScriptingClassFromName(image, "OrlenBenchmarks", "UICanvasUpdateLoops") : nullptr;
        if (klass == nullptr || font == nullptr)
            return nullptr;
        ScriptingArguments arguments;
        arguments.AddObject(GetOrCreateScriptingWrapper(font));
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr placed = InvokeScriptingMethodNoConvert(FindScriptingMethod(klass, "SetUp", 1), nullptr, arguments, &thrown);
        if (thrown != nullptr || placed == nullptr || *static_cast<int32_t*>(GetScriptingObjectUnboxedData(placed)) != kLayoutChildren)
            return nullptr;
        return klass;
    }();
    return loops;
}

void UpdateDirtyCanvas(benchmark::State& state) { RunManagedLoop(state, CanvasLoops(), "UpdateDirtyCanvas", 1); }
void RebuildLayout(benchmark::State& state) { RunManagedLoop(state, CanvasLoops(), "RebuildLayout", 1); }

// The frame the work has to fit in: every iteration counts as one 30 fps frame.
void FrameBudget(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(kFrameBudgetSeconds);
}
} // namespace

BENCHMARK(UpdateDirtyCanvas)->Name("UICanvasUpdate1000Images200Texts/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameBudget)->Name("UICanvasUpdate1000Images200Texts/Peer:33.3 ms frame budget at 30 fps")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildLayout)->Name("UILayoutGroup1000Children/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameBudget)->Name("UILayoutGroup1000Children/Peer:33.3 ms frame budget at 30 fps")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

ORLEN_BENCHMARK_MAIN()
