// The threaded device. CommandRing1M: a million 16-byte commands (a number and three fields) from
// one thread to another through the device command stream (the 8 MiB threaded ring, submitted
// every 64 commands, released per command) against Boost.Lockfree's spsc_queue of 16-byte records
// with the same capacity; both readers add the fields up. Frame1000Draws: the calling thread's own
// time (its CPU time: what the frame costs the main thread) for a frame of 1,000 small draws
// through a threaded device client, whose worker draws them on its own thread, against the same
// frame on the OpenGL ES device directly, on one headless context. The client waits for the
// previous frame's present, so its wall time per frame follows the worker's.
#include "Benchmarks/Common/RatioReporter.h"
#include <atomic>
#include <boost/lockfree/spsc_queue.hpp>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>
#include "Platform/Shell/GLContext.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/threaded/GfxCommandCoding.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// More than the ring holds at once: 8 MiB of 16-byte commands is 524,288. The ring therefore wraps
// within an iteration, and the writer depends on the reader freeing space.
constexpr int kCommands = 1000000;
constexpr int kSubmitEvery = 64;

// Four 32-bit values, 16 bytes. The queue's capacity is computed from this size, so both
// transports hold the same number of commands.
struct CommandRecord
{
    uint32_t number;
    uint32_t fields[3];
};

void CommandRingThroughDeviceStream(benchmark::State& state)
{
    // One ring serves all iterations. The reader consumes exactly as many commands as are written,
    // so the next iteration starts with an empty ring.
    ThreadedRingStream ring;
    ring.Create(ThreadedRingStream::kModeThreaded, kGfxCommandQueueSize);
    for (auto _ : state)
    {
        std::atomic<uint64_t> sum{0};
        // The thread is started and joined inside the timed loop on both sides, so they carry the
        // same overhead.
        std::thread reader([&] {
            uint64_t total = 0;
            for (int i = 0; i < kCommands; ++i)
            {
                // The reference points into the ring itself. The fields must be added up before
                // ReleaseReadData, after which the writer may reuse the space.
                const CommandRecord& record = gfxstream::ReadRecord<CommandRecord>(ring);
                total += record.number + record.fields[0] + record.fields[1] + record.fields[2];
                ring.ReleaseReadData();
            }
            // The total is kept in a local and stored once, so the shared atomic costs nothing per
            // command. The writer reads it after the join.
            sum.store(total);
        });
        for (int i = 0; i < kCommands; ++i)
        {
            CommandRecord& record = gfxstream::WriteRecordInPlace<CommandRecord>(ring);
            record = {kGfxCmdSetWireframe, {uint32_t(i), 1u, 2u}};
            // True at i = 63, 127 and so on, so the cost of handing data to the reader is spread
            // over 64 commands.
            if (i % kSubmitEvery == kSubmitEvery - 1)
                ring.SubmitWriteData();
        }
        // Submits a last incomplete batch, without which the reader would wait forever. A million
        // is 15,625 full batches, so this matters once either constant changes.
        ring.SubmitWriteData();
        reader.join();
        benchmark::DoNotOptimize(sum.load());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCommands);
}

void CommandRingThroughSpscQueue(benchmark::State& state)
{
    // With a capacity fixed at compile time the queue keeps its elements inside the object, about
    // 8 MiB here, which is too much for a typical thread stack; hence the heap.
    auto queue = std::make_unique<boost::lockfree::spsc_queue<CommandRecord, boost::lockfree::capacity<kGfxCommandQueueSize / sizeof(CommandRecord)>>>();
    for (auto _ : state)
    {
        std::atomic<uint64_t> sum{0};
        std::thread reader([&] {
            uint64_t total = 0;
            CommandRecord record;
            for (int i = 0; i < kCommands; ++i)
            {
                // pop returns false while the queue is empty, so the reader spins without
                // sleeping. The writer below spins the same way while the queue is full.
                while (!queue->pop(record))
                {
                }
                total += record.number + record.fields[0] + record.fields[1] + record.fields[2];
            }
            sum.store(total);
        });
        for (int i = 0; i < kCommands; ++i)
            while (!queue->push(CommandRecord{kGfxCmdSetWireframe, {uint32_t(i), 1u, 2u}}))
            {
            }
        reader.join();
        benchmark::DoNotOptimize(sum.load());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCommands);
}

// Processor time used by the calling thread. Time it spends blocked and the work of other threads
// are not counted, so differences are meaningful only between calls on the same thread.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Hands the benchmark's headless context to whichever thread renders.
class HeadlessGlue : public IGLESShellGlue
{
public:
    explicit HeadlessGlue(plat::GLContext& context) : m_Context(context) {}
    bool InitGLESContext(int) override { return true; }
    // An OpenGL ES context can be current on one thread at a time, so the thread that holds it
    // must release it before another can acquire it.
    void AcquireContext() override { m_Context.MakeCurrent(); }
    void ReleaseContext() override { plat::GLContext::ClearCurrent(); }
    // The frames go to an offscreen surface and there is no window to show them in.
    void Present(const GfxDeviceStats&) override {}
    bool IsDeviceValid() override { return true; }
    bool HandleDeviceLost(bool& lost) override
    {
        lost = false;
        return true;
    }
    void ReleaseBlitter() override {}
    int GetSelectedRenderingAPI() override { return 3; }

private:
    // Not owned. DrawFrames declares the context before the glue, so it is destroyed after it.
    plat::GLContext& m_Context;
};

// One text holds both stages, chosen by the VERTEX and FRAGMENT defines. Positions pass through
// untransformed and the colour is constant, so the shaders need no uniforms and cost little.
const char* const kProgram =
    "!!GLES3#ifdef VERTEX\n#version 300 es\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = vec4(_glesVertex.xyz, 1.0); }\n#endif\n"
    "#ifdef FRAGMENT\n#version 300 es\nprecision mediump float;\nout lowp vec4 o;\nvoid main() { o = vec4(1.0, 0.5, 0.0, 1.0); }\n#endif\n";

// A frame of 1,000 two-pixel triangles on the device given (the client or the real device).
void DrawFrames(benchmark::State& state, uint32_t creationFlags)
{
    std::unique_ptr<plat::GLContext> context(plat::GLContext::Create(3));
    if (context == nullptr || !context->MakeCurrent())
    {
        state.SkipWithError("no headless OpenGL ES context");
        return;
    }
    HeadlessGlue glue(*context);
    // The glue is installed before the device is created, so that the device can reach the context
    // through it.
    SetIGLESShellGlue(&glue);
    TextureIdMap::Initialize();
    InstallGfxDeviceGLES();
    GfxDevice* device = nullptr;
    {
        LogCapture quiet;
        device = CreateClientGfxDevice(kGfxRendererOpenGLES3x, creationFlags);
    }
    if (device == nullptr)
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    SetGfxDevice(device);
    RenderSurfaceBase* target = device->CreateRenderColorSurface(device->CreateTextureID(), 64, 64, 1, 1, kTexDim2D, kRTFormatARGB32, 0);
    CreateGpuProgramOutput output;
    GpuProgram* program = device->CreateGpuProgram(kProgram, output);
    GpuProgramParameters& parameters = output.GetOrCreateParameters();
    // The extra bytes keep the buffer non-empty, and its data pointer usable, even when the
    // program has no parameter values.
    std::vector<uint8_t> values(size_t(parameters.GetValueBufferSize()) + 16);
    std::vector<float> vertices;
    for (int draw = 0; draw < 1000; ++draw)
    {
        // Lays the triangles out on a grid 32 cells wide, with legs half a cell long. Draw 33 is
        // column 1, row 1, with its corner at -0.9375 on both axes; the last row holds 8
        // triangles.
        const float x = -1.0f + 2.0f * float(draw % 32) / 32.0f, y = -1.0f + 2.0f * float(draw / 32) / 32.0f, d = 1.0f / 32.0f;
        vertices.insert(vertices.end(), {x, y, 0.0f, x + d, y, 0.0f, x, y + d, 0.0f});
    }
    VertexBuffer* buffer = device->CreateVertexBuffer();
    device->UpdateVertexBuffer(buffer, 0, 0, vertices.size() * sizeof(float), vertices.data(), 0);
    ChannelInfo layout[kShaderChannelCount] = {};
    layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    VertexDeclaration* declaration = device->GetVertexDeclaration(layout);
    // The stride is 12 bytes, the three floats of one position.
    const VertexStreamSource stream{buffer, 12};
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = target;

    for (auto _ : state)
    {
        // Measured by hand around the frame calls, so that a wait for the worker counts only for
        // the processor time it uses on this thread.
        const double start = ThreadCpuSeconds();
        device->BeginFrame();
        device->SetRenderTargets(setup);
        device->SetViewport(RectInt(0, 0, 64, 64));
        device->Clear(1, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        ShaderStagePrograms programs;
        // The single program carries both stages and is handed over through the fragment slot.
        programs.programs[kShaderFragment] = program;
        programs.parameters[kShaderFragment] = &parameters;
        // A threadable device takes the parameter values as flat buffers, so they are gathered on
        // this thread first; here one buffer serves both stages. The static_cast is valid only
        // because IsThreadable was checked.
        if (device->IsThreadable())
        {
            parameters.PrepareValues(nullptr, nullptr, values.data(), values.data(), nullptr, nullptr);
            const uint8_t* stageValues[kShaderStageCount] = {values.data(), values.data()};
            static_cast<GfxThreadableDevice*>(device)->SetShadersThreadable(programs, stageValues);
        }
        else
            device->SetShadersMainThread(programs, nullptr, nullptr);
        DrawBuffersRange range;
        range.vertexCount = 3;
        for (int draw = 0; draw < 1000; ++draw)
        {
            // Every triangle is a draw call of its own over the shared buffer: draw 5 covers
            // vertices 15 to 17.
            range.firstVertex = 3 * draw;
            device->DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, output.channels);
        }
        device->EndFrame();
        device->PresentFrame();
        state.SetIterationTime(ThreadCpuSeconds() - start);
    }
    // Teardown order matters: rendering is finished first, then the target is unbound, and only
    // then are the buffer, the program and the surface destroyed while their device still exists.
    device->FinishRendering();
    RenderTargetSetup backBuffer;
    backBuffer.colorCount = 1;
    device->SetRenderTargets(backBuffer);
    device->DeleteVertexBuffer(buffer);
    device->DestroyGpuProgram(program);
    device->DestroyRenderSurface(target);
    // The global pointer is cleared before the device is deleted, so nothing can reach a dead
    // device through it.
    SetGfxDevice(nullptr);
    ORLEN_DELETE(device, kMemGfxDevice);
    SetGfxThreadingMode(0);
    // The glue is a local of this function, so the global pointer to it must not outlive the call.
    // The id map and the capabilities are reset for the same reason: the next benchmark sets up
    // its own device.
    SetIGLESShellGlue(nullptr);
    TextureIdMap::Clear();
    gGraphicsCaps.ResetToDefaults();
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}

void DrawFramesThroughThreadedClient(benchmark::State& state) { DrawFrames(state, kGfxClientThreaded); }
void DrawFramesDirectly(benchmark::State& state) { DrawFrames(state, kGfxClientCreateDirectly); }
} // namespace

// Wall time is used because the work is split over two threads, and the main thread's processor
// time would leave out the reader.
BENCHMARK(CommandRingThroughDeviceStream)->Name("CommandRing1M/Orlen")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CommandRingThroughSpscQueue)->Name("CommandRing1M/Peer:Boost.Lockfree spsc_queue")->Unit(benchmark::kMillisecond)->UseRealTime();
// Manual time makes the benchmark report the values given to SetIterationTime, the calling
// thread's processor time per frame, instead of the wall time of the loop.
BENCHMARK(DrawFramesThroughThreadedClient)->Name("Frame1000Draws/Orlen")->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(DrawFramesDirectly)->Name("Frame1000Draws/Peer:the OpenGL ES device directly")->Unit(benchmark::kMicrosecond)->UseManualTime();
ORLEN_BENCHMARK_MAIN()
