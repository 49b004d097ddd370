// Drawing: a frame of 1,000 small indexed draws through the OpenGL ES device (vertex set-up, state
// and statistics per draw) against a plain GLES loop issuing the same draws on the same headless
// context, in the same run. Both frames end with glFinish, so the rasteriser's work is in both.
#include "Benchmarks/Common/RatioReporter.h"
#include <memory>
#include <vector>
#include "Platform/Shell/GLContext.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

namespace
{
// The quads are laid out in 32 columns, so up to 32 * 32 = 1024 of them fit in the target.
constexpr int kDrawsPerFrame = 1000;
constexpr int kTargetSize = 64;

// One source holds both stages, told apart by the VERTEX and FRAGMENT defines. The vertex stage
// applies no matrix, so the positions must already be in clip space.
const char* const kBenchmarkProgram =
    "!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\nout lowp vec4 c;\n"
    "void main() { gl_Position = vec4(_glesVertex.xyz, 1.0); c = _glesColor; }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nin lowp vec4 c;\nout lowp vec4 o;\nvoid main() { o = c; }\n#endif\n";

// Three floats at offset 0 and four at offset 12, 28 bytes in all. The channel layout and the
// plain GLES loop both write the offset 12 out, so a change of the members must be made there too.
struct BenchVertex
{
    float position[3];
    float color[4];
};

// One device on a headless context with a target, a program and 1,000 quads of two pixels each.
struct DrawBenchmarkScene
{
    std::unique_ptr<plat::GLContext> context;
    GfxDeviceGLES* device = nullptr;
    RenderSurfaceBase* target = nullptr;
    GpuProgram* program = nullptr;
    CreateGpuProgramOutput output;
    std::vector<uint8_t> values;
    VertexBuffer* vertexBuffer = nullptr;
    IndexBuffer* indexBuffer = nullptr;
    VertexDeclaration* declaration = nullptr;
    // Set at the very end of the constructor, so it stays false after any early return; both
    // benchmarks test it before touching the other members.
    bool ready = false;

    // The order matters: the context must be current before the device is created, and the target
    // must exist before ApplyState binds it. A step that fails returns early and leaves ready
    // false.
    DrawBenchmarkScene()
    {
        context.reset(plat::GLContext::Create(3));
        if (context == nullptr || !context->MakeCurrent())
            return;
        TextureIdMap::Initialize();
        device = static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES(kGLLevelES30));
        if (device == nullptr)
            return;
        SetGfxDevice(device);
        target = device->CreateRenderColorSurface(device->CreateTextureID(), kTargetSize, kTargetSize, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
        ApplyState();
        program = device->CreateGpuProgram(kBenchmarkProgram, output);
        if (program == nullptr || !program->IsSupported())
            return;
        // Sized after the program is created, because the size comes from the parameters in its
        // output.
        values.assign(size_t(output.GetOrCreateParameters().GetValueBufferSize()) + 16, 0);

        std::vector<BenchVertex> vertices;
        for (int quad = 0; quad < kDrawsPerFrame; ++quad)
        {
            // Columns and rows lie 2/32 = 0.0625 apart in clip space, which is two pixels of the
            // 64-pixel target. Quad 33 is in column 1 of row 1, with its first corner at (-0.9375,
            // -0.9375).
            const float x = -1.0f + 2.0f * float(quad % 32) / 32.0f;
            const float y = -1.0f + 2.0f * float(quad / 32) / 32.0f;
            // One pixel in clip space: 2 / 64 = 0.03125.
            const float d = 2.0f / float(kTargetSize);
            for (const auto& corner : {std::pair{0.0f, 0.0f}, std::pair{d, 0.0f}, std::pair{d, d}, std::pair{0.0f, d}})
                vertices.push_back({{x + corner.first, y + corner.second, 0.0f}, {1.0f, float(quad % 7) / 7.0f, 0.5f, 1.0f}});
        }
        // Two triangles over four corners. All the quads share these six indices, and the base
        // vertex of a draw picks its quad.
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        vertexBuffer = device->CreateVertexBuffer();
        indexBuffer = device->CreateIndexBuffer();
        device->UpdateVertexBuffer(vertexBuffer, 0, 0, vertices.size() * sizeof(BenchVertex), vertices.data(), 0);
        device->UpdateIndexBuffer(indexBuffer, 0, 0, sizeof(indices), indices, 0);
        VertexChannelLayout layout;
        layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        // The colour follows the three position floats, 3 * 4 = 12 bytes in.
        layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kChannelFormatFloat, 4};
        declaration = device->GetVertexDeclaration(layout.channels);
        ready = true;
    }
    // The target, its viewport and no culling: what both loops draw with. A state reset (the
    // device's culling back to its default) is followed by this again.
    void ApplyState()
    {
        device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(target, nullptr));
        device->SetViewport(RectInt(0, 0, kTargetSize, kTargetSize));
        GfxRasterState raster;
        raster.cullMode = kCullOff;
        device->SetRasterState(device->CreateRasterState(raster));
    }
    // The body runs before the members are destroyed, so the GL context still exists while the
    // device's objects are deleted. The target is unbound, by going back to the back buffer,
    // before it is destroyed, and the device goes last, since it destroys the others.
    ~DrawBenchmarkScene()
    {
        if (device != nullptr)
        {
            device->DeleteVertexBuffer(vertexBuffer);
            device->DeleteIndexBuffer(indexBuffer);
            device->DestroyGpuProgram(program);
            device->SetRenderTargets(FramebufferGLES::SetupForSurfaces(device->GetBackBufferColorSurface(), device->GetBackBufferDepthSurface()));
            device->DestroyRenderSurface(target);
            SetGfxDevice(nullptr);
            ORLEN_DELETE(device, kMemGfxDevice);
        }
        TextureIdMap::Clear();
    }
};

// Built on first use, when RunBenchmarksWithRatios has already set up the test environment. Both
// benchmarks share the one scene, so each must leave its state fit for the other.
DrawBenchmarkScene& GetDrawBenchmarkScene()
{
    static DrawBenchmarkScene scene;
    return scene;
}

// Each iteration is one frame: the program and its values are set once, then each quad gets a
// DrawBuffers call of its own, so the device's work per draw is repeated 1,000 times.
void DrawThroughDevice(benchmark::State& state)
{
    DrawBenchmarkScene& scene = GetDrawBenchmarkScene();
    if (!scene.ready)
    {
        state.SkipWithError("no headless OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.device;
    GpuProgramParameters& parameters = *scene.output.parameters;
    for (auto _ : state)
    {
        parameters.PrepareValues(nullptr, nullptr, scene.values.data(), scene.values.data(), nullptr, nullptr);
        ShaderStagePrograms programs;
        // The single program carries both stages and is set in the fragment slot alone. The first
        // two entries of stageValues point to the same block of values.
        programs.programs[kShaderFragment] = scene.program;
        programs.parameters[kShaderFragment] = &parameters;
        const uint8_t* stageValues[kShaderStageCount] = {scene.values.data(), scene.values.data()};
        device.SetShadersThreadable(programs, stageValues);
        VertexStreamSource stream{scene.vertexBuffer, sizeof(BenchVertex)};
        DrawBuffersRange range;
        range.indexCount = 6;
        range.vertexCount = 4;
        for (int draw = 0; draw < kDrawsPerFrame; ++draw)
        {
            // Four vertices per quad: draw 2 starts at vertex 8, so its indices 0 to 3 read
            // vertices 8 to 11. Nothing else in the range changes between draws.
            range.baseVertex = 4 * draw;
            device.DrawBuffers(scene.indexBuffer, &stream, 1, &range, 1, scene.declaration, scene.output.channels);
        }
        device.FinishRendering();
        device.ResetFrameStats();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kDrawsPerFrame);
}

// Uses the device's own buffers and linked program by their GL names, fetched before the loop, so
// that what is timed is the GL calls alone.
void DrawThroughPlainGLES(benchmark::State& state)
{
    DrawBenchmarkScene& scene = GetDrawBenchmarkScene();
    if (!scene.ready)
    {
        state.SkipWithError("no headless OpenGL ES device");
        return;
    }
    GfxDeviceGLES& device = *scene.device;
    ApiLayerGLES& api = device.GetApi();
    // The loop below binds no framebuffer, so it relies on this call for drawing into the scene's
    // target.
    device.BeforeDrawCall(); // the target is bound
    const GLuint vertexName = static_cast<VertexBufferGLES*>(scene.vertexBuffer)->GetDataBuffer()->GetName();
    const GLuint indexName = static_cast<IndexBufferGLES*>(scene.indexBuffer)->GetDataBuffer()->GetName();
    const GLuint linked = static_cast<GlslGpuProgramGLES*>(scene.program)->GetGLProgram();
    for (auto _ : state)
    {
        // Set once per frame, not per draw: GL keeps the program, buffers and attributes across
        // the draws.
        GLES_CALL(api, glUseProgram)(linked);
        GLES_CALL(api, glBindBuffer)(GL_ARRAY_BUFFER, vertexName);
        GLES_CALL(api, glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, indexName);
        GLES_CALL(api, glEnableVertexAttribArray)(0);
        GLES_CALL(api, glEnableVertexAttribArray)(1);
        // Attributes 0 and 1 must be the locations of _glesVertex and _glesColor in the linked
        // program. The last argument is an offset into the buffer bound to GL_ARRAY_BUFFER, so
        // that binding has to come first.
        GLES_CALL(api, glVertexAttribPointer)(0, 3, GL_FLOAT, GL_FALSE, sizeof(BenchVertex), nullptr);
        GLES_CALL(api, glVertexAttribPointer)(1, 4, GL_FLOAT, GL_TRUE, sizeof(BenchVertex), reinterpret_cast<const void*>(12));
        // The null pointer means offset 0 in the bound index buffer. The base vertex is added to
        // each index, as in the device's loop.
        for (int draw = 0; draw < kDrawsPerFrame; ++draw)
            GLES_CALL(api, glDrawElementsBaseVertex)(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, 4 * draw);
        GLES_CALL(api, glFinish)();
    }
    // The device's state cache no longer knows what GL holds. The reset culls back faces again, so
    // the scene's state goes back on: a later run of either loop must not cull the quads away.
    device.InvalidateState();
    scene.ApplyState();
    // Counted in draws, as on the device's side, so the items per second of the two compare
    // directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * kDrawsPerFrame);
}

// Runs during static initialisation, so both benchmarks are registered before main starts them;
// the bool merely gives the lambda something to initialise. Microseconds affect the usual table
// alone, as RatioReporter converts to nanoseconds.
const bool s_Registered = [] {
    benchmark::RegisterBenchmark("Draw1000SmallDraws/Orlen", DrawThroughDevice)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Draw1000SmallDraws/Peer:PlainGLES", DrawThroughPlainGLES)->Unit(benchmark::kMicrosecond);
    return true;
}();
}

ORLEN_BENCHMARK_MAIN();
