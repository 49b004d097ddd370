// Image effects at 1136 x 640, each a frame of the app's C# effect on the embedded runtime with its
// blits through the engine on the OpenGL ES device: the optimised blur against a plain GLES loop
// drawing the same five passes with the same programs, taps and sizes; the bloom with lens flares
// against glBlitFramebuffer copies of the same total area; the tilt shift against its one pass drawn
// by plain GLES; the adaptive tone mapping (which also maps the frame) against the frame copied into
// its luminance square and reduced by glGenerateMipmap. Every frame ends with glFinish.
#include "Benchmarks/Common/RatioReporter.h"
#include <cstdio>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "Platform/Shell/GLContext.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/RenderLoops/ImageFilters.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptBindings/ScriptBindingsRegistration.h"
#include "Runtime/Player/Loop/PlayerLoopClasses.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Core/Pipeform/PipeformParser.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// One static world holds the GL context, the device and the scripting runtime, and the benchmarks
// share it. An effect is prepared once by class name and is known by a number from then on. Before
// it is timed, one frame is run under a blit observer, and the recorded draws must match what the
// peer assumes or the benchmark skips. The peers call GL directly in the same context, so they
// invalidate the device's cached state when they are done. The bloom's floor replays the draws
// that the bloom benchmark recorded, so it depends on that one having run earlier.
constexpr int kWidth = 1136;
constexpr int kHeight = 640;

// An image effect's shader, else one of the engine's.
std::string ReadShaderFile(const char* name)
{
    std::ifstream file(std::string(ORLEN_IMAGE_EFFECT_SHADER_DIR) + "/" + name);
    // A successful open clears the stream's failed state. When neither directory has the file the
    // result is an empty string, in which PassProgramTexts finds no programs.
    if (!file)
        file.open(std::string(ORLEN_BUILTIN_SHADER_DIR) + "/" + name);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The OpenGL ES 3 program texts of a shader file, one a pass (each pass holds it twice).
std::vector<std::string> PassProgramTexts(const std::string& shader)
{
    std::vector<std::string> programs;
    // The text of a program starts right after this marker's last quote and runs up to the next
    // quote followed by a space and a closing brace.
    const std::string open = "SubProgram \"gles3\" { \"";
    for (size_t at = shader.find(open); at != std::string::npos; at = shader.find(open, at + 1))
    {
        const size_t begin = at + open.size();
        const size_t end = shader.find("\" }", begin);
        programs.push_back(shader.substr(begin, end - begin));
    }
    std::vector<std::string> passes;
    // Taking every second text drops the repeats, so ten matches give five passes in the order of
    // the file. Callers index the result by pass number.
    for (size_t i = 0; i < programs.size(); i += 2)
        passes.push_back(programs[i]);
    return passes;
}

// The destination sizes of a frame's draws, as the blit observer reports them.
using FrameDraws = std::vector<std::pair<int, int>>;

// The observer's data pointer is the FrameDraws that RecordFrame passed in. A pass of -1 stands
// for all of the material's passes and adds one entry for each. A blit without a destination
// texture is counted at the full 1136 x 640.
void RecordDraw(const ImageFilters::BlitRecord& blit, void* data)
{
    const int passes = blit.pass == -1 ? blit.material->GetPassCount() : 1;
    const int width = blit.destination != nullptr ? blit.destination->GetWidth() : kWidth;
    const int height = blit.destination != nullptr ? blit.destination->GetHeight() : kHeight;
    for (int i = 0; i < passes; ++i)
        static_cast<FrameDraws*>(data)->push_back({width, height});
}

// The headless device, the pool, the plain copy's shader and the scripting runtime with the app
// scripts; ready when all of them are.
struct EffectBenchmarkWorld
{
    std::unique_ptr<plat::GLContext> context;
    GfxDeviceGLES* device = nullptr;
    ScriptingClassPtr loops = nullptr;
    // Stays false when the constructor returns early, and users of the world test it before they
    // touch the device or the scripts.
    bool ready = false;

    EffectBenchmarkWorld()
    {
        context.reset(plat::GLContext::Create(3));
        // The context has to be current before the device is created, because GL calls act on the
        // current context.
        if (context == nullptr || !context->MakeCurrent())
            return;
        RegisterPlayerLoopClasses();
        RegisterScriptBindingsInternalCallList();
        EnsureScriptingTestEnvironment();
        CreateCameraRegistry();
        // The table is created first, then the handler is registered, and only then is the table
        // built from what was registered.
        CreateMessageDispatchTable();
        MonoBehaviour::RegisterEngineMessageHandler();
        BuildMessageDispatchTable();
        TextureIdMap::Initialize();
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGLLevelES30));
        if (device == nullptr)
            return;
        // The device is installed before the pool, the shader and the script mapper are created.
        SetGfxDevice(device);
        // Called before the first shader text is parsed, since the texts read here carry GLES
        // programs.
        Pipeform::AcceptDeviceGLESProgramFragments();
        CreateTempTexturePool();
        auto* copy = static_cast<Shader*>(CreateObjectOfClass(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        copy->SetTextAndParse(ReadShaderFile("BlitCopy.shader"));
        auto* mapper = static_cast<ScriptMapper*>(CreateObjectOfClass(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Gives the parsed shader the name Hidden/BlitCopy, so that a lookup by that name through
        // the script mapper finds it without a built player's data.
        mapper->GetShaders().Assign({{copy->GetInstanceID(), "Hidden/BlitCopy"}});
        SetManagerInSlot(kScriptMapperSlot, mapper);
        ScriptingImagePtr image = OpenScriptingAssemblyImage(GetScriptingDomain(), ORLEN_BENCHMARK_SCRIPTS_PATH);
        loops = image != nullptr ? GetScriptingClassFromName(image, "OrlenBenchmarks", "ImageEffectLoops") : nullptr;
        // The copy's shader counts as well as the scripts, because a blit without a material of
        // its own needs it.
        ready = loops != nullptr && copy->IsSupported();
        if (!ready)
            std::fprintf(stderr, "The image-effect benchmark's world is not ready: %s\n",
                         loops == nullptr ? "no ImageEffectLoops in the benchmark scripts" : "the blit copy's shader is not supported");
    }

    // Puts the effect on its camera with its shaders; its number, negative when it could not be made.
    int PrepareEffect(const char* effectClass, const std::vector<std::pair<const char*, const char*>>& shaders)
    {
        if (!ready)
            return -1;
        // Two parallel arrays: texts[i] is the source of the shader meant for the field named in
        // fields[i]. For the blur there is one entry, separableShader with the text of its file.
        ScriptingArrayPtr fields = NewScriptingArray(GetCommonScriptingClasses().systemString, int(shaders.size()));
        ScriptingArrayPtr texts = NewScriptingArray(GetCommonScriptingClasses().systemString, int(shaders.size()));
        for (size_t i = 0; i < shaders.size(); ++i)
        {
            SetScriptingArrayStringElement(fields, int(i), NewScriptingString(shaders[i].first));
            SetScriptingArrayStringElement(texts, int(i), NewScriptingString(ReadShaderFile(shaders[i].second).c_str()));
        }
        ScriptingArguments arguments;
        // The order and number of the arguments must match the managed Prepare, which is looked up
        // by its five parameters.
        arguments.AddString(effectClass);
        arguments.AddArray(fields);
        arguments.AddArray(texts);
        arguments.AddInt(kWidth);
        arguments.AddInt(kHeight);
        ScriptingExceptionPtr thrown = nullptr;
        ScriptingObjectPtr answer = InvokeScriptingMethodNoConvert(FindScriptingMethod(loops, "Prepare", 5), nullptr, arguments, &thrown);
        // The answer is a boxed int and is unboxed only when nothing was thrown, as there is no
        // result to read after an exception.
        return thrown == nullptr ? *static_cast<int*>(GetScriptingObjectUnboxedData(answer)) : -1;
    }

    // Takes the number that PrepareEffect returned, so it can only follow a successful
    // preparation.
    void SetIntField(int effect, const char* field, int value)
    {
        ScriptingArguments arguments;
        arguments.AddInt(effect);
        arguments.AddString(field);
        arguments.AddInt(value);
        ScriptingExceptionPtr thrown = nullptr;
        InvokeScriptingMethodNoConvert(FindScriptingMethod(loops, "SetIntField", 3), nullptr, arguments, &thrown);
    }

    // One frame with its draws recorded.
    FrameDraws RecordFrame(int effect)
    {
        FrameDraws draws;
        // The observer holds the address of the local vector, so it is removed before the function
        // returns. That also keeps recording out of the timed frames.
        ImageFilters::SetBlitObserver(&RecordDraw, &draws);
        RenderFrame(effect);
        ImageFilters::SetBlitObserver(nullptr, nullptr);
        return draws;
    }

    // One frame of the prepared effect and the wait for the GPU; false after a managed exception.
    bool RenderFrame(int effect)
    {
        // Looked up on the first call and kept, which spares the timed frames the search by name.
        // The first call therefore needs a world that is ready.
        static const ScriptingMethod render = FindScriptingMethod(loops, "Render", 2);
        ScriptingArguments arguments;
        arguments.AddInt(effect);
        arguments.AddInt(1);
        ScriptingExceptionPtr thrown = nullptr;
        InvokeScriptingMethodNoConvert(render, nullptr, arguments, &thrown);
        // Waiting here puts the GPU's work inside the measured time instead of just the submission
        // of commands. The peers call glFinish for the same reason.
        device->FinishRendering();
        device->ResetFrameStats();
        return thrown == nullptr;
    }
};

EffectBenchmarkWorld& GetEffectWorld()
{
    // Built by whichever benchmark runs first, before its timed loop. A failed set-up is not tried
    // again, so the later benchmarks skip too.
    static EffectBenchmarkWorld world;
    return world;
}

// The timed frames of a prepared effect.
void RunEffectFrames(benchmark::State& state, EffectBenchmarkWorld& world, int effect)
{
    for (auto _ : state)
    {
        if (!world.RenderFrame(effect))
        {
            state.SkipWithError("the effect threw");
            return;
        }
    }
    // Items are pixels of the full frame, 1136 x 640 = 727,040 per iteration, whatever number of
    // passes was drawn. The peers count the same way, so the rates can be compared.
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

// A GL texture of the size with a framebuffer drawing into it, sampled bilinearly and clamped.
struct PlainTarget
{
    GLuint texture = 0;
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;

    // Leaves its texture and framebuffer bound without telling the device, so the caller has to
    // call InvalidateState once its targets are made. A framebuffer of 0 means that Make has not
    // run yet.
    void Make(ApiLayerGLES& api, int w, int h)
    {
        width = w;
        height = h;
        GLES_CALL(api, glGenTextures)(1, &texture);
        GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, texture);
        GLES_CALL(api, glTexStorage2D)(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GLES_CALL(api, glTexParameteri)(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        GLES_CALL(api, glGenFramebuffers)(1, &framebuffer);
        GLES_CALL(api, glBindFramebuffer)(GL_FRAMEBUFFER, framebuffer);
        GLES_CALL(api, glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
};

// The plain blur's programs (the shader's five passes and the copy), a quad and its targets.
struct PlainBlur
{
    // Held through pointers so that an output keeps its address when the vector grows, and lives
    // as long as the programs made with it.
    std::vector<std::unique_ptr<CreateGpuProgramOutput>> outputs;
    std::vector<GLuint> programs;
    GLuint copy = 0;
    GLuint quad = 0;
    PlainTarget source, halfA, halfB, destination;
    bool ready = false;

    // Returns 0 on failure, which GL never uses as the name of a program, so callers can test for
    // it. The tilt shift's peer compiles its program through this as well.
    GLuint Compile(GfxDeviceGLES& device, const std::string& text)
    {
        outputs.push_back(std::make_unique<CreateGpuProgramOutput>());
        GpuProgram* program = device.CreateGpuProgram(text, *outputs.back());
        return program != nullptr && program->IsSupported() ? static_cast<GlslGpuProgramGLES*>(program)->GetGLProgram() : 0;
    }

    explicit PlainBlur(GfxDeviceGLES& device)
    {
        ApiLayerGLES& api = device.GetApi();
        // The index into programs is the shader's pass number: 0 is the reduction, and 1 and 2 are
        // the two halves of a blur pair. A failed compile keeps its place as 0, so the numbers do
        // not shift.
        for (const std::string& text : PassProgramTexts(ReadShaderFile("ImageEffect-BlurOptimized.shader")))
            programs.push_back(Compile(device, text));
        const std::vector<std::string> copyPasses = PassProgramTexts(ReadShaderFile("BlitCopy.shader"));
        copy = copyPasses.empty() ? 0 : Compile(device, copyPasses[0]);
        // Position and texture coordinates of a strip over the 0..1 square the blits draw.
        const float vertices[] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1};
        GLES_CALL(api, glGenBuffers)(1, &quad);
        GLES_CALL(api, glBindBuffer)(GL_ARRAY_BUFFER, quad);
        // Four vertices of five floats, 80 bytes in all: x, y, z and then u, v.
        GLES_CALL(api, glBufferData)(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
        source.Make(api, kWidth, kHeight);
        halfA.Make(api, kWidth / 2, kHeight / 2);
        halfB.Make(api, kWidth / 2, kHeight / 2);
        destination.Make(api, kWidth, kHeight);
        // The compiles and target set-up above changed GL bindings directly, so the device must
        // not rely on the state it has cached.
        device.InvalidateState();
        ready = programs.size() == 5 && copy != 0;
        for (GLuint program : programs)
            ready = ready && program != 0;
    }

    // One full-target pass reading `from` into `to` with the pass parameters.
    void Pass(ApiLayerGLES& api, GLuint program, const PlainTarget& from, const PlainTarget& to, float step) const
    {
        // The blits' 0..1 orthographic set-up.
        static const float kOrtho[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        GLES_CALL(api, glBindFramebuffer)(GL_FRAMEBUFFER, to.framebuffer);
        GLES_CALL(api, glViewport)(0, 0, to.width, to.height);
        // The program is made current before its uniforms are set, because glUniform writes to the
        // program in use. GL ignores a uniform whose location is -1, so a program without
        // _PassParams can go through the same path.
        GLES_CALL(api, glUseProgram)(program);
        // The matrix is column-major and maps x to 2x - 1, and y likewise. The corner (0, 0) lands
        // on (-1, -1) and (1, 1) on (1, 1), so the quad covers the whole viewport.
        GLES_CALL(api, glUniformMatrix4fv)(GLES_CALL(api, glGetUniformLocation)(program, "glstate_matrix_mvp"), 1, GL_FALSE, kOrtho);
        // A step of 1.5 is passed as (1.5, -1.5, 0, 0).
        const float passParams[4] = {step, -step, 0.0f, 0.0f};
        GLES_CALL(api, glUniform4fv)(GLES_CALL(api, glGetUniformLocation)(program, "_PassParams"), 1, passParams);
        // Sampler value 0 means texture unit 0, the unit made active before the source texture is
        // bound.
        GLES_CALL(api, glUniform1i)(GLES_CALL(api, glGetUniformLocation)(program, "_MainTex"), 0);
        GLES_CALL(api, glActiveTexture)(GL_TEXTURE0);
        GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, from.texture);
        // With a buffer bound, the pointer arguments below are byte offsets into it: 0 for the
        // position and 12 for the texture coordinates, with 20 bytes from one vertex to the next.
        // The quad therefore has to be bound before they are set.
        GLES_CALL(api, glBindBuffer)(GL_ARRAY_BUFFER, quad);
        const GLint position = GLES_CALL(api, glGetAttribLocation)(program, "_glesVertex");
        const GLint uv = GLES_CALL(api, glGetAttribLocation)(program, "_glesMultiTexCoord0");
        GLES_CALL(api, glEnableVertexAttribArray)(GLuint(position));
        GLES_CALL(api, glVertexAttribPointer)(GLuint(position), 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
        GLES_CALL(api, glEnableVertexAttribArray)(GLuint(uv));
        GLES_CALL(api, glVertexAttribPointer)(GLuint(uv), 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
        GLES_CALL(api, glDrawArrays)(GL_TRIANGLE_STRIP, 0, 4);
    }
};

// The plain peers' programs and targets, made once.
PlainBlur& GetPlainBlur(GfxDeviceGLES& device)
{
    // Only the first call's device is used. Later calls return the same object whatever they pass.
    static PlainBlur blur(device);
    return blur;
}

void BlurFrameOrlen(benchmark::State& state)
{
    EffectBenchmarkWorld& world = GetEffectWorld();
    // The library may call this function several times while it settles on an iteration count. The
    // static prepares the effect once and keeps its number, or the failure.
    static const int blur = world.PrepareEffect("BlurOptimized", {{"separableShader", "ImageEffect-BlurOptimized.shader"}});
    if (blur < 0)
    {
        state.SkipWithError("the blur could not be made");
        return;
    }
    // The reduction, two pass pairs and the copy out, as the peer draws them.
    const FrameDraws expected = {{kWidth / 2, kHeight / 2}, {kWidth / 2, kHeight / 2}, {kWidth / 2, kHeight / 2},
                                 {kWidth / 2, kHeight / 2}, {kWidth / 2, kHeight / 2}, {kWidth, kHeight}};
    // The comparison covers the number, the order and the sizes of the draws: five of 568 x 320
    // and then one of 1136 x 640. It also renders one whole frame before timing starts.
    if (world.RecordFrame(blur) != expected)
    {
        state.SkipWithError("the effect did not draw the blur's six passes");
        return;
    }
    RunEffectFrames(state, world, blur);
}

void BlurFramePlainGLES(benchmark::State& state)
{
    EffectBenchmarkWorld& world = GetEffectWorld();
    // Tested before GetPlainBlur, which dereferences the device.
    if (!world.ready)
    {
        state.SkipWithError("no headless OpenGL ES device");
        return;
    }
    PlainBlur& blur = GetPlainBlur(*world.device);
    if (!blur.ready)
    {
        state.SkipWithError("the blur's programs did not compile");
        return;
    }
    ApiLayerGLES& api = world.device->GetApi();
    // Set once before the loop, as Pass does not change these. Any of them left on could blend,
    // reject or cull the quad and so change the work done.
    GLES_CALL(api, glDisable)(GL_BLEND);
    GLES_CALL(api, glDisable)(GL_DEPTH_TEST);
    GLES_CALL(api, glDisable)(GL_CULL_FACE);
    // The effect's defaults: half size, two pass pairs of 1.5 and 2.5 texels.
    for (auto _ : state)
    {
        // The image goes from source to halfA, then twice from halfA to halfB and back, and from
        // halfA to the destination. That is 1 + 2 x 2 + 1 = 6 draws, as many as the effect must
        // show.
        blur.Pass(api, blur.programs[0], blur.source, blur.halfA, 1.5f);
        for (const float step : {1.5f, 2.5f})
        {
            // Two half-size targets are needed because a pass may not sample the texture it is
            // drawing into. After each pair the result is in halfA again, ready for the next pair
            // or the copy.
            blur.Pass(api, blur.programs[1], blur.halfA, blur.halfB, step);
            blur.Pass(api, blur.programs[2], blur.halfB, blur.halfA, step);
        }
        blur.Pass(api, blur.copy, blur.halfA, blur.destination, 0.0f);
        GLES_CALL(api, glFinish)();
    }
    // The device shares this context and would otherwise trust cached bindings that the loop has
    // replaced.
    world.device->InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

// Filled by BloomFrameOrlen and read by BloomFrameBlitCopies. If only the second is selected to
// run, it finds this empty and skips.
FrameDraws gBloomDraws;

const std::vector<std::pair<const char*, const char*>> kBloomShaders = {
    {"compositeShader", "ImageEffect-BloomComposite.shader"},
    {"flareGhostShader", "ImageEffect-LensGhosts.shader"},
    {"blurFlareShader", "ImageEffect-BloomBlurAndFlares.shader"},
    {"brightFilterShader", "ImageEffect-BrightPass.shader"}};

void BloomFrameOrlen(benchmark::State& state)
{
    EffectBenchmarkWorld& world = GetEffectWorld();
    static const int bloom = world.PrepareEffect("Bloom", kBloomShaders);
    if (bloom < 0)
    {
        state.SkipWithError("the bloom could not be made");
        return;
    }
    // Recorded on the first call alone, so repeated calls of this function keep the same list for
    // the floor.
    if (gBloomDraws.empty())
        gBloomDraws = world.RecordFrame(bloom);
    // A lower limit and not an exact list: it rejects a bloom that fell back to a few plain
    // copies, which would time next to nothing.
    if (gBloomDraws.size() < 10)
    {
        state.SkipWithError("the bloom drew too little");
        return;
    }
    RunEffectFrames(state, world, bloom);
}

void BloomFrameBlitCopies(benchmark::State& state)
{
    EffectBenchmarkWorld& world = GetEffectWorld();
    if (!world.ready || gBloomDraws.empty())
    {
        state.SkipWithError("no bloom frame to match");
        return;
    }
    ApiLayerGLES& api = world.device->GetApi();
    static PlainTarget from, to;
    // The targets are static, and a framebuffer of 0 shows that they have not been made yet.
    if (from.framebuffer == 0)
    {
        from.Make(api, kWidth, kHeight);
        to.Make(api, kWidth, kHeight);
        world.device->InvalidateState();
    }
    for (auto _ : state)
    {
        GLES_CALL(api, glBindFramebuffer)(GL_READ_FRAMEBUFFER, from.framebuffer);
        GLES_CALL(api, glBindFramebuffer)(GL_DRAW_FRAMEBUFFER, to.framebuffer);
        // One copy per recorded draw, of the same size and without scaling. A draw of 568 x 320
        // becomes a copy of 181,760 pixels, so the total follows the bloom's own area.
        for (const auto& [width, height] : gBloomDraws)
            GLES_CALL(api, glBlitFramebuffer)(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        GLES_CALL(api, glFinish)();
    }
    world.device->InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
// The tilt shift's default pass (twelve disc taps and the centre, 5 pixels across the edges, a band
// of 1) drawn by its own program straight into the destination.
void TiltShiftFrameOrlen(benchmark::State& state)
{
    EffectBenchmarkWorld& world = GetEffectWorld();
    static const int tilt = world.PrepareEffect("TiltShift", {{"tiltShader", "ImageEffect-TiltShift.shader"}});
    if (tilt < 0)
    {
        state.SkipWithError("the tilt shift could not be made");
        return;
    }
    // Exactly one draw of the full size is accepted, because the peer draws just one pass.
    if (world.RecordFrame(tilt) != FrameDraws{{kWidth, kHeight}})
    {
        state.SkipWithError("the tilt shift did not draw its one pass");
        return;
    }
    RunEffectFrames(state, world, tilt);
}

void TiltShiftFramePlainGLES(benchmark::State& state)
{
    EffectBenchmarkWorld& world = GetEffectWorld();
    if (!world.ready)
    {
        state.SkipWithError("no headless OpenGL ES device");
        return;
    }
    // Borrowed for its compiler, its quad and its full-size source and destination. The blur's own
    // programs play no part here.
    PlainBlur& targets = GetPlainBlur(*world.device);
    static GLuint program = 0;
    if (program == 0)
    {
        const std::vector<std::string> passes = PassProgramTexts(ReadShaderFile("ImageEffect-TiltShift.shader"));
        // The file must yield seven passes before the third, index 2, is taken, so a change in
        // their number stops the benchmark instead of timing another pass.
        program = passes.size() == 7 ? targets.Compile(*world.device, passes[2]) : 0;
        world.device->InvalidateState();
    }
    if (program == 0)
    {
        state.SkipWithError("the tilt shift's program did not compile");
        return;
    }
    ApiLayerGLES& api = world.device->GetApi();
    GLES_CALL(api, glDisable)(GL_BLEND);
    GLES_CALL(api, glDisable)(GL_DEPTH_TEST);
    GLES_CALL(api, glDisable)(GL_CULL_FACE);
    GLES_CALL(api, glUseProgram)(program);
    // A program keeps its uniform values while it is not in use, and Pass does not write these
    // two, so setting them once before the loop is enough. The temporary array lives until the end
    // of the call, by which time GL has copied it.
    GLES_CALL(api, glUniform4fv)(GLES_CALL(api, glGetUniformLocation)(program, "_TiltBlurSize"), 1, std::array<float, 4>{5.0f, 0.0f, 0.0f, 0.0f}.data());
    GLES_CALL(api, glUniform4fv)(GLES_CALL(api, glGetUniformLocation)(program, "_FocusBand"), 1, std::array<float, 4>{1.0f, 0.0f, 0.0f, 0.0f}.data());
    for (auto _ : state)
    {
        // The step is 0 because this pass takes its sizes from the two uniforms set above.
        targets.Pass(api, program, targets.source, targets.destination, 0.0f);
        GLES_CALL(api, glFinish)();
    }
    world.device->InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

// The adaptive tone mapping's frame: the image into a 256 x 256 luminance square, reduced level by
// level to 1 x 1, the adapted value and the mapping of the frame.
void TonemappingFrameOrlen(benchmark::State& state)
{
    EffectBenchmarkWorld& world = GetEffectWorld();
    static const int tone = world.PrepareEffect("Tonemapping", {{"tonemapShader", "ImageEffect-Tonemapping.shader"}});
    if (tone < 0)
    {
        state.SkipWithError("the tone mapping could not be made");
        return;
    }
    // Set after the preparation and before the recorded frame, so the draw count below is checked
    // with this type in effect.
    world.SetIntField(tone, "tonemapType", 6);
    // The square, its first level, seven reductions, the adapted value and the mapped frame.
    if (world.RecordFrame(tone).size() != 11)
    {
        state.SkipWithError("the tone mapping did not reduce to 1 x 1");
        return;
    }
    RunEffectFrames(state, world, tone);
}

// The same square made from the frame and reduced to 1 x 1 by the driver.
void TonemappingFrameMipmaps(benchmark::State& state)
{
    EffectBenchmarkWorld& world = GetEffectWorld();
    if (!world.ready)
    {
        state.SkipWithError("no headless OpenGL ES device");
        return;
    }
    ApiLayerGLES& api = world.device->GetApi();
    static PlainTarget frame;
    static GLuint square = 0;
    static GLuint squareFramebuffer = 0;
    // Texture name 0 marks the first call, when the frame, the square and its framebuffer are made
    // together.
    if (square == 0)
    {
        frame.Make(api, kWidth, kHeight);
        GLES_CALL(api, glGenTextures)(1, &square);
        GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, square);
        // 256 is 2 to the 8th, so a full chain down to 1 x 1 has nine levels. Immutable storage
        // has to reserve them now, or glGenerateMipmap would have nowhere to write them.
        GLES_CALL(api, glTexStorage2D)(GL_TEXTURE_2D, 9, GL_RG16F, 256, 256);
        GLES_CALL(api, glGenFramebuffers)(1, &squareFramebuffer);
        GLES_CALL(api, glBindFramebuffer)(GL_FRAMEBUFFER, squareFramebuffer);
        GLES_CALL(api, glFramebufferTexture2D)(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, square, 0);
        world.device->InvalidateState();
    }
    for (auto _ : state)
    {
        GLES_CALL(api, glBindFramebuffer)(GL_READ_FRAMEBUFFER, frame.framebuffer);
        GLES_CALL(api, glBindFramebuffer)(GL_DRAW_FRAMEBUFFER, squareFramebuffer);
        // Scales the frame into level 0 of the square, the level attached to the draw framebuffer.
        // The sizes differ, so the filter is linear.
        GLES_CALL(api, glBlitFramebuffer)(0, 0, kWidth, kHeight, 0, 0, 256, 256, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // glGenerateMipmap works on the bound texture, so the square is bound first. The call then
        // fills levels 1 to 8 from level 0.
        GLES_CALL(api, glBindTexture)(GL_TEXTURE_2D, square);
        GLES_CALL(api, glGenerateMipmap)(GL_TEXTURE_2D);
        GLES_CALL(api, glFinish)();
    }
    world.device->InvalidateState();
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
} // namespace

BENCHMARK(TiltShiftFrameOrlen)->Name("TiltShift1136x640/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(TiltShiftFramePlainGLES)->Name("TiltShift1136x640/Peer:one plain GLES pass of as many taps")->Unit(benchmark::kMillisecond);
BENCHMARK(TonemappingFrameOrlen)->Name("AdaptiveTonemapping1136x640/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(TonemappingFrameMipmaps)->Name("AdaptiveTonemapping1136x640/Floor:glGenerateMipmap of the square")->Unit(benchmark::kMillisecond);
BENCHMARK(BlurFrameOrlen)->Name("BlurOptimized1136x640/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(BlurFramePlainGLES)->Name("BlurOptimized1136x640/Peer:plain GLES passes")->Unit(benchmark::kMillisecond);
// Registered before the blit copies because benchmarks run in the order of registration by
// default, and the copies need the draws recorded here.
BENCHMARK(BloomFrameOrlen)->Name("Bloom1136x640/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(BloomFrameBlitCopies)->Name("Bloom1136x640/Floor:glBlitFramebuffer of equal area")->Unit(benchmark::kMillisecond);
ORLEN_BENCHMARK_MAIN()
