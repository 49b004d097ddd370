// Command buffers: playing back 10,000 recorded commands (clears and global vector properties, half
// each) against the same device calls and property writes made directly in a loop, both on the
// null device and one global property sheet.
#include <vector>
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferPlayback.h"
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferRecorder.h"
#include "Runtime/Camera/Core/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"

namespace
{
// Times 5000 pairs of a clear and a global vector write, once played back from a recorded command
// buffer and once issued directly. Each benchmark call builds its own Scene, which installs a null
// device as the current one and removes it at the end. Recording happens before the timed loop, so
// the first figure covers playback alone. The colour, depth and vector values are repeated in both
// functions and must stay equal.
constexpr int kCommands = 10000;
constexpr int kNames = 16;

struct Scene
{
    NullGfxDevice device;
    Pipeform::PropertySheet globals{kMemShader};
    Pipeform::GlobalShaderState context;
    int32_t names[kNames];

    Scene()
    {
        SetGfxDevice(&device);
        context.properties = &globals;
        for (int i = 0; i < kNames; ++i)
            names[i] = FastPropertyName::Init(("_Bench" + std::to_string(i)).c_str());
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while the device still exists.
    ~Scene() { SetGfxDevice(nullptr); }
};

void PlaybackOrlen(benchmark::State& state)
{
    Scene scene;
    RenderingCommandBufferRecorder recorder;
    for (int i = 0; i < kCommands / 2; ++i)
    {
        recorder.Clear(ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f), 1, 1.0f, 0);
        const float value[4] = {float(i), 1.0f, 2.0f, 3.0f};
        // The 16 names are used in turn, so command pair 17 writes names[1] again and later writes
        // replace earlier ones.
        recorder.SetGlobalVector(scene.names[i % kNames], value);
    }
    // Created on the heap because it is given up through Release after the loop, not by leaving
    // scope.
    auto* buffer = new RenderingCommandBuffer("Benchmark");
    recorder.ApplyTo(*buffer);
    for (auto _ : state)
        ExecuteRenderingCommandBuffer(*buffer, scene.context);
    RenderingCommandBuffer::Release(buffer);
}

void DirectCalls(benchmark::State& state)
{
    Scene scene;
    // Fetched through the global accessor, so the calls go through the GfxDevice interface to the
    // device the Scene installed.
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
    {
        for (int i = 0; i < kCommands / 2; ++i)
        {
            device.Clear(1, ColorRGBAf(0.1f, 0.2f, 0.3f, 1.0f), 1.0f, 0);
            scene.globals.SetVector(scene.names[i % kNames], Vector4f(float(i), 1.0f, 2.0f, 3.0f));
        }
        // Forces the property writes to count as visible memory effects in every iteration.
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(PlaybackOrlen)->Name("CommandBufferPlayback10000/Orlen")->Unit(benchmark::kMicrosecond);
BENCHMARK(DirectCalls)->Name("CommandBufferPlayback10000/Peer:the same device calls and property writes direct")->Unit(benchmark::kMicrosecond);
ORLEN_BENCHMARK_MAIN()
