// The Metal device. DrawBuffers1000: a frame of 1,000 indexed draws through GfxDeviceMetal's
// DrawBuffers in steady state (one cached pipeline, bound programs with constant blocks, the
// same vertex and index buffers), against a frame of 1,000 bare draw records on the stand-in's
// encoder; both open, end and commit their command buffer the same way.
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplayGlue.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
constexpr int kDraws = 1000;

// The benchmark library may call this function several times while it settles on an iteration
// count. Each call therefore sets up the global device from nothing and takes it down again at the
// end.
void DrawBuffersMetal(benchmark::State& state)
{
    TextureIdMap::Initialize();
    MetalDisplayGlue glue(256, 256);
    InstallGfxDeviceMetal();
    {
        // The capture ends with this block, so it covers only the messages logged during device
        // initialisation.
        LogCapture quiet;
        InitializeGfxDevice(4);
    }
    GfxDeviceMetal& device = *GetGfxDeviceMetal();
    CreateGpuProgramOutput output;
    GpuProgram* vertex = device.CreateGpuProgram("metal_vs\nvertex float4 xlatMtlMain() { return 0; }\n", output);
    GpuProgram* fragment = device.CreateGpuProgram("metal_fs\nfragment half4 xlatMtlMain() { return 1; }\n", output);
    GpuProgramParameters vertexParameters, fragmentParameters;
    // The vertex block of 128 bytes has room for the 4x4 matrix, which takes 64 bytes as floats.
    vertexParameters.AddConstantBuffer("VGlobals", 128, 0);
    vertexParameters.AddMatrixParam(0, 0, "glstate_matrix_mvp", 4, 4, 0, nullptr);
    fragmentParameters.AddConstantBuffer("FGlobals", 32, 0);
    ShaderStagePrograms stages;
    // The stages hold plain pointers to the programs and to the local parameter objects, so all of
    // them must stay alive until the last frame has been recorded.
    stages.programs[kShaderVertex] = vertex;
    stages.programs[kShaderFragment] = fragment;
    stages.parameters[kShaderVertex] = &vertexParameters;
    stages.parameters[kShaderFragment] = &fragmentParameters;

    VertexBuffer* vertices = device.CreateVertexBuffer();
    // At the 24-byte stride this is room for 1,000 vertices, although each draw covers only 24 of
    // them. No source data is passed.
    device.UpdateVertexBuffer(vertices, 0, 0, 24 * 1000, nullptr, 0);
    IndexBuffer* indices = device.CreateIndexBuffer();
    // 72 bytes hold exactly the 36 two-byte indices that one draw reads.
    device.UpdateIndexBuffer(indices, 0, 0, 2 * 36, nullptr, 0);
    VertexChannelLayout layout{};
    // Position at 0 and normal at 12, three floats each, fill the 24-byte stride given to the
    // stream below. The layout and the stride must change together.
    layout.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    VertexDeclaration* declaration = device.GetVertexDeclaration(layout.channels);
    ChannelBindingMap channels;
    channels.Bind(kShaderChannelVertex, 12);
    channels.Bind(kShaderChannelNormal, 13);
    VertexStreamSource stream{vertices, 24};
    DrawBuffersRange range;
    range.indexCount = 36;
    range.vertexCount = 24;

    for (auto _ : state)
    {
        // The glue opens the frame before the device begins it and commits only after the device
        // has presented and ended it, so all the draws are recorded before the commit.
        glue.StartFrame();
        device.BeginFrame();
        // States and programs are set once a frame, so their cost is spread over 1,000 draws and
        // the figure is mainly that of DrawBuffers.
        device.SetDepthState(device.CreateDepthState(GfxDepthState()));
        device.SetRasterState(device.CreateRasterState(GfxRasterState()));
        device.SetBlendState(device.CreateBlendState(GfxBlendState()));
        device.SetShadersThreadable(stages, nullptr);
        for (int draw = 0; draw < kDraws; ++draw)
            device.DrawBuffers(indices, &stream, 1, &range, 1, declaration, &channels);
        device.PresentFrame();
        device.EndFrame();
        glue.CommitFrame();
    }
    // Waits for the last frame before the buffers and programs it uses are deleted. This relies on
    // at least one frame having been committed.
    glue.GetLastCommittedBuffer()->WaitUntilCompleted();
    device.DeleteVertexBuffer(vertices);
    device.DeleteIndexBuffer(indices);
    device.DestroyGpuProgram(vertex);
    device.DestroyGpuProgram(fragment);
    // Comes after the deletes, which still need the device. Resetting the Metal context and the
    // capabilities keeps this run's global state from leaking into the next.
    ShutdownGfxDevice();
    ResetMetalContext();
    gGraphicsCaps.ResetToDefaults();
}

// Records the same number of indexed draws with no pipeline, vertex buffer or constants bound, so
// it leaves little beyond the encoder's own cost per draw.
void BareDrawRecords(benchmark::State& state)
{
    mtl::DeviceRef device = mtl::CreateSystemDefaultDevice();
    mtl::CommandQueueRef queue = device->NewCommandQueue();
    mtl::TextureRef target = device->NewTextureWithDescriptor(mtl::TextureDescriptor::Texture2D(mtl::PixelFormatBGRA8Unorm, 256, 256, false));
    mtl::BufferRef indices = device->NewBufferWithLength(2 * 36, 0);
    mtl::CommandBufferRef last;
    for (auto _ : state)
    {
        mtl::CommandBufferRef buffer = queue->NewCommandBuffer();
        mtl::RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = target;
        pass.colorAttachments[0].loadAction = mtl::LoadActionClear;
        pass.colorAttachments[0].storeAction = mtl::StoreActionStore;
        mtl::RenderCommandEncoderRef encoder = buffer->RenderCommandEncoderWithDescriptor(pass);
        for (int draw = 0; draw < kDraws; ++draw)
            encoder->DrawIndexedPrimitives(mtl::PrimitiveTypeTriangle, 36, mtl::IndexTypeUInt16, indices, 0);
        encoder->EndEncoding();
        buffer->Commit();
        // Keeps only the newest command buffer, so that there is something to wait for after the
        // loop. It stays null if the loop never ran, hence the test below.
        last = std::move(buffer);
    }
    if (last != nullptr)
        last->WaitUntilCompleted();
}
} // namespace

// The time is for a whole frame: 50 microseconds would mean 50 nanoseconds a draw, with the
// frame's opening and commit included.
BENCHMARK(DrawBuffersMetal)->Name("DrawBuffers1000/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareDrawRecords)->Name("DrawBuffers1000/Floor:the stand-in's bare draw records")->Unit(benchmark::kMicrosecond);
ORLEN_BENCHMARK_MAIN()
