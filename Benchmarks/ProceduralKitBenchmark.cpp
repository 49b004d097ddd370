// Procedural textures: a 512 × 512 kit render of one graph (two-octave value noise, a gradient,
// a uniform colour, the noise blending the colour over the gradient) into RGBA8 bytes through a
// render handle, against a plain loop computing the same nodes pixel by pixel with the same
// arithmetic (the kit's lattice hash, fade and blend) into the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include "Benchmarks/Common/RatioReporter.h"
#include "Platform/ProceduralKit/KitGraphEvaluation.h"
#include "Platform/ProceduralKit/SubstanceKit.h"
#include "Tools/ContentBuilder/ProceduralPackageWriter.h"

namespace
{
constexpr int kSizeLog2 = 9;
// The package takes the size as a power of two and the plain loop as pixels, so both derive from
// the one exponent: 1 << 9 = 512.
constexpr int kSize = 1 << kSizeLog2;
constexpr int kCells = 8;
constexpr int kOctaves = 2;
constexpr float kPersistence = 0.5f;
constexpr int32_t kSeed = 11;
const float kColour[4] = {0.9f, 0.4f, 0.1f, 1.0f};

// Builds the graph from its leaves up: AddNode returns the index by which a later node names its
// source, so the blend comes after the three nodes it reads. The values set here have to agree
// with NoiseAt and RenderPlainLoop, or the two benchmarks no longer compute the same picture.
std::vector<uint8_t> Package()
{
    ProceduralPackageBuilder builder;
    builder.AddPrototype("Bench");
    builder.AddInput("$outputsize", kKitInputInteger2, kSizeLog2, kSizeLog2);
    builder.AddInput("$randomseed", kKitInputInteger, kSeed);
    KitNode noise;
    noise.operation = kKitNodeNoise;
    noise.params[0] = kCells;
    noise.params[1] = kOctaves;
    noise.params[2] = kPersistence;
    const uint32_t noiseNode = builder.AddNode(noise);
    KitNode gradient;
    gradient.operation = kKitNodeGradient;
    // Only the alpha of the first colour is set, and all four channels of the second, which gives
    // the opaque ramp the plain loop writes as {ramp, ramp, ramp, 1}.
    gradient.params[3] = 1;
    gradient.params[4] = gradient.params[5] = gradient.params[6] = gradient.params[7] = 1;
    const uint32_t gradientNode = builder.AddNode(gradient);
    KitNode colour;
    std::copy(kColour, kColour + 4, colour.params);
    const uint32_t colourNode = builder.AddNode(colour);
    KitNode blend;
    blend.operation = kKitNodeBlend;
    // Source A shows where the mask is 0 and source B where it is 1, the same order as gradient +
    // (colour - gradient) * mask in the plain loop.
    blend.sourceA = gradientNode;
    blend.sourceB = colourNode;
    blend.sourceMask = noiseNode;
    builder.AddOutput("out", builder.AddNode(blend));
    return builder.Write();
}

// Reaches Completed through the engine context's user pointer and adds up over all iterations, so
// that the render can be checked once after the timed loop.
struct Delivery
{
    size_t bytes = 0;
};
void* Allocate(size_t size, size_t, void*) { return std::malloc(size); }
void Release(void* block, void*) { std::free(block); }
void Completed(KitEngineHandle*, uint32_t, const KitOutputImage& image, void* user)
{
    static_cast<Delivery*>(user)->bytes += image.byteSize;
    benchmark::DoNotOptimize(static_cast<uint8_t*>(image.pixels)[image.byteSize / 2]);
    // The callback owns the pixels it is handed; free matches the malloc in Allocate. Without it
    // each iteration would leak an image.
    std::free(image.pixels);
}

void RenderOrlen(benchmark::State& state)
{
    const std::vector<uint8_t> package = Package();
    KitLinkerContext* context = nullptr;
    KitLinkerHandle* linker = nullptr;
    KitLinkerOpen(&context, kKitLinkerVersion, kKitLinkerTarget);
    KitLinkerHandleOpen(&linker, context);
    substanceLinkerHandlePushAssemblyMemory(linker, package.data(), uint32_t(package.size()));
    const uint8_t* linked = nullptr;
    uint32_t size = 0;
    substanceLinkerHandleLink(linker, &linked, &size);
    Delivery delivery;
    const KitEngineContext engine{&Allocate, &Release, &Completed, &delivery};
    KitEngineHandle* handle = nullptr;
    substanceHandleInit(&handle, &engine, linked, size, nullptr);
    const uint32_t output = KitEngineOutputUID(handle, 0);
    // Linking and handle creation stay outside the loop, so an iteration times just the push of
    // the output, its render and the end of the pass.
    for (auto _ : state)
    {
        KitEnginePushOutputs(handle, kKitPushOutputs, &output, 1, 0);
        KitEngineRender(handle, 0);
        KitEngineEndPass(handle);
    }
    // One RGBA8 image is 512 * 512 * 4 = 1048576 bytes, so ten iterations must deliver exactly
    // 10485760; a render that delivers nothing is reported as an error instead of as a fast time.
    if (delivery.bytes != size_t(state.iterations()) * kSize * kSize * 4)
        state.SkipWithError("the kit did not deliver every output");
    KitEngineRelease(handle);
    KitLinkerHandleClose(linker);
    KitLinkerClose(context);
}

// The peer: every node's formula evaluated per pixel, fused, straight into the bytes.
uint8_t ToByte(float value) { return uint8_t(std::min(1.0f, std::max(0.0f, value)) * 255.0f + 0.5f); }

// Smoothstep, flat at both ends so that cells join without a crease: 0 gives 0, 0.25 gives
// 0.15625, 1 gives 1.
float Fade(float t) { return t * t * (3.0f - 2.0f * t); }

float NoiseAt(int x, int y)
{
    float sum = 0.0f, total = 0.0f, amplitude = 1.0f;
    for (int octave = 0; octave < kOctaves; ++octave)
    {
        // The cells double with each octave, 8 then 16, so a pixel steps 1/64 and then 1/32 of a
        // cell.
        const uint32_t period = uint32_t(kCells) << octave;
        const float scale = float(period) / float(kSize);
        const float fx = (float(x) + 0.5f) * scale, fy = (float(y) + 0.5f) * scale;
        // The modulo wraps the last cell onto the first, which makes the noise tile: at x = 511 in
        // the first octave fx is about 7.99, so x0 is 7 and x1 is 0.
        const uint32_t x0 = uint32_t(fx) % period, x1 = (x0 + 1) % period;
        const uint32_t y0 = uint32_t(fy) % period, y1 = (y0 + 1) % period;
        const float tx = Fade(fx - std::floor(fx)), ty = Fade(fy - std::floor(fy));
        const float a = KitLatticeValue(x0, y0, octave, kSeed), b = KitLatticeValue(x1, y0, octave, kSeed);
        const float c = KitLatticeValue(x0, y1, octave, kSeed), d = KitLatticeValue(x1, y1, octave, kSeed);
        const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        sum += amplitude * (top + (bottom - top) * ty);
        total += amplitude;
        amplitude *= kPersistence;
    }
    // The octaves weigh 1 and 0.5; dividing by their sum, 1.5, keeps the result within the range
    // of the lattice values.
    return sum / total;
}

void RenderPlainLoop(benchmark::State& state)
{
    std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
    for (auto _ : state)
    {
        uint8_t* out = pixels.data();
        for (int y = 0; y < kSize; ++y)
        {
            for (int x = 0; x < kSize; ++x)
            {
                const float mask = NoiseAt(x, y);
                // Sampled at the pixel's centre, so the ramp runs from 0.5/512 to 511.5/512 and
                // never quite reaches 0 or 1.
                const float ramp = (float(x) + 0.5f) / float(kSize);
                const float gradient[4] = {ramp, ramp, ramp, 1.0f};
                // For red, a ramp of 0.5 and a mask of 0.25 give 0.5 + (0.9 - 0.5) * 0.25 = 0.6,
                // stored as byte 153; alpha is 1 on both sides and stays 255.
                for (int c = 0; c < 4; ++c)
                    *out++ = ToByte(gradient[c] + (kColour[c] - gradient[c]) * mask);
            }
        }
        benchmark::DoNotOptimize(pixels[pixels.size() / 2]);
    }
}
} // namespace

BENCHMARK(RenderOrlen)->Name("ProceduralRender512/Orlen")->Unit(benchmark::kMillisecond);
BENCHMARK(RenderPlainLoop)->Name("ProceduralRender512/Peer:plain loop of the same nodes per pixel")->Unit(benchmark::kMillisecond);
ORLEN_BENCHMARK_MAIN()
