// The immediate-mode GUI at frame scale: one repaint of a behaviour whose OnGUI draws 200 labels
// of their own text (laid out in the built-in font's face, DejaVu Sans, through the text-generator
// cache), against the 33.3 ms budget of a frame at 30 frames a second (the ratio is the share of
// the frame it takes). The device is the null one, so the figure is the engine's and the scripts'
// side of the repaint: dispatch, clips, control state, text lookups and the draw calls.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Benchmarks/Common/RatioReporter.h"
#include "Platform/Shell/SystemFonts.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/IMGUI/Module/GUIClip.h"
#include "Runtime/IMGUI/Module/GUIStyleDrawing.h"
#include "Runtime/IMGUI/Module/IMGUIModule.h"
#include "Runtime/IMGUI/Module/OnGUIDispatcher.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingsRegistration.h"
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextGeneratorCache.h"
#include "Runtime/TextRendering/TextRenderingModule.h"

namespace
{
constexpr double kFrameBudgetSeconds = 1.0 / 30.0;
// One pass that draws what it is given, standing in for the GUI's clip shaders.
constexpr const char* kPlainShader = "Shader \"Bench/GUI\" { SubShader { Pass { } } }";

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

ScriptingObjectPtr SetUpLabels(ScriptingClassPtr klass, Font& font)
{
    ScriptingArguments arguments;
    arguments.AddObject(GetOrCreateScriptingWrapper(&font));
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(FindScriptingMethod(klass, "SetUp", 1), nullptr, arguments, &thrown);
    return thrown == nullptr ? result : nullptr;
}

// Set up once: the scripting runtime with the bindings, the text and GUI modules, and the labels'
// behaviour with a skin of the font; null when any of it failed or a warm repaint drew no text.
ScriptingClassPtr GUILoops()
{
    static NullGfxDevice device;
    static ScriptingClassPtr loops = []() -> ScriptingClassPtr {
        RegisterPlayerLoopClasses();
        RegisterScriptBindingsInternalCallList();
        EnsureScriptingTestEnvironment();
        if (!IsGfxDeviceCreated())
            SetGfxDevice(&device);
        Font::InitializeClass();
        InitializeTextRenderingModule();
        InitializeIMGUIModule();
        Font* font = MakeBuiltinFont();
        Orlen::Material* material = Orlen::Material::CreateMaterialWithShaderText(kPlainShader, 61);
        ScriptingImagePtr image = OpenScriptingAssemblyImage(GetScriptingDomain(), ORLEN_BENCHMARK_SCRIPTS_PATH);
        ScriptingClassPtr klass = image != nullptr ? GetScriptingClassFromName(image, "OrlenBenchmarks", "IMGUILoops") : nullptr;
        if (klass == nullptr || font == nullptr || material == nullptr || SetUpLabels(klass, *font) == nullptr)
            return nullptr;
        SetGUITextureClipMaterialOverrideForTesting(material);
        SetGUITextMaterialOverrideForTesting(material);
        GetOnGUIDispatcherPtr()->SendRepaint();
        if (GetTextGeneratorCount() < 200)
            return nullptr;
        return klass;
    }();
    return loops;
}

void Repaint200Labels(benchmark::State& state)
{
    ScriptingClassPtr loops = GUILoops();
    if (loops == nullptr)
    {
        state.SkipWithError("the GUI, its font or the benchmark scripts did not set up");
        return;
    }
    OnGUIDispatcher& dispatcher = *GetOnGUIDispatcherPtr();
    for (auto _ : state)
        dispatcher.SendRepaint();
}

// The frame the work has to fit in: every iteration counts as one 30 fps frame.
void FrameBudget(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(kFrameBudgetSeconds);
}
} // namespace

BENCHMARK(Repaint200Labels)->Name("IMGUIRepaint200Labels/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(FrameBudget)->Name("IMGUIRepaint200Labels/Budget:33.3 ms frame budget at 30 fps")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

ORLEN_BENCHMARK_MAIN()
