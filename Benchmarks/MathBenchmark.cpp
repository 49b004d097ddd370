// 4x4 matrix product, general inverse and quaternion-to-matrix against glm. Each figure runs over
// the same small array of inputs so the work cannot be folded away or hoisted out of the loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/MatrixQuaternionConversion.h"

namespace
{
constexpr int kInputCount = 256;

// Depends on i alone, so both libraries get the same rotations. The last component runs from 1 to
// 5, so the length is never zero and Normalize always has something to divide by. For i = 0 the
// input is (0, 1, 0.3, 1).
Quaternionf SampleRotation(int i)
{
    return Normalize(Quaternionf(std::sin(float(i)), std::cos(float(i) * 0.7f), 0.3f, 1.0f + float(i % 5)));
}

// No scale factor is zero, so every matrix can be inverted, which the inverse benchmarks rely on.
// The determinant is the product of the scales, (1 + i % 3) * 2 * 0.5, which gives 1, 2 or 3 up to
// rounding.
std::vector<Matrix4x4f> MakeOrlenMatrices()
{
    std::vector<Matrix4x4f> matrices(kInputCount);
    for (int i = 0; i < kInputCount; ++i)
        matrices[size_t(i)].SetTRS(Vector3f(float(i), -1.0f, 2.0f), SampleRotation(i), Vector3f(1.0f + float(i % 3), 2.0f, 0.5f));
    return matrices;
}

std::vector<glm::mat4> MakeGlmMatrices()
{
    // glm is column-major too: the same 16 floats mean the same matrix.
    std::vector<glm::mat4> matrices(kInputCount);
    const std::vector<Matrix4x4f> orlen = MakeOrlenMatrices();
    // Get takes row then column while glm indexes column then row, hence the swapped subscripts:
    // the x translation at Get(0, 3) lands in [3][0]. Swapping only one side would hand glm the
    // transposed matrices.
    for (int i = 0; i < kInputCount; ++i)
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                matrices[size_t(i)][c][r] = orlen[size_t(i)].Get(r, c);
    return matrices;
}

// The loop every figure shares: step(i, out) on input i, cycling through the inputs, with the
// result kept alive so the work cannot be dropped.
template <class Output, class Step>
void RunOverInputs(benchmark::State& state, Step step)
{
    Output out;
    int i = 0;
    for (auto _ : state)
    {
        // The step's type is a template parameter, so the call can be inlined and adds no indirect
        // call to the figure.
        step(size_t(i), out);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % kInputCount;
    }
}

// Index of the right-hand factor in the products. It wraps from 255 to 0, so the last input still
// has a partner inside the array.
size_t NextInput(size_t i) { return (i + 1) % kInputCount; }

void Matrix4x4MultiplyOrlen(benchmark::State& state)
{
    const std::vector<Matrix4x4f> inputs = MakeOrlenMatrices();
    RunOverInputs<Matrix4x4f>(state,
                              [&](size_t i, Matrix4x4f& out) { MultiplyMatrices4x4(inputs[i], inputs[NextInput(i)], out); });
}

void Matrix4x4MultiplyGlm(benchmark::State& state)
{
    const std::vector<glm::mat4> inputs = MakeGlmMatrices();
    RunOverInputs<glm::mat4>(state, [&](size_t i, glm::mat4& out) { out = inputs[i] * inputs[NextInput(i)]; });
}

void Matrix4x4InverseOrlen(benchmark::State& state)
{
    const std::vector<Matrix4x4f> inputs = MakeOrlenMatrices();
    RunOverInputs<Matrix4x4f>(state, [&](size_t i, Matrix4x4f& out) {
        bool inverted = InvertMatrix4x4Full(inputs[i], out);
        // The success flag is kept alive as well, so the compiler cannot discard the work that
        // decides it.
        benchmark::DoNotOptimize(inverted);
    });
}

void Matrix4x4InverseGlm(benchmark::State& state)
{
    const std::vector<glm::mat4> inputs = MakeGlmMatrices();
    RunOverInputs<glm::mat4>(state, [&](size_t i, glm::mat4& out) { out = glm::inverse(inputs[i]); });
}

void QuaternionToMatrixOrlen(benchmark::State& state)
{
    // Built before the timed loop, so the sines, cosines and normalisation are not part of the
    // conversion figure.
    std::vector<Quaternionf> inputs;
    for (int i = 0; i < kInputCount; ++i)
        inputs.push_back(SampleRotation(i));
    RunOverInputs<Matrix4x4f>(state, [&](size_t i, Matrix4x4f& out) { QuaternionToMatrix4x4(inputs[i], out); });
}

void QuaternionToMatrixGlm(benchmark::State& state)
{
    std::vector<glm::quat> inputs;
    for (int i = 0; i < kInputCount; ++i)
    {
        const Quaternionf q = SampleRotation(i);
        // This glm constructor takes w first. Passing x, y, z, w in storage order would compile
        // and silently give a different rotation.
        inputs.push_back(glm::quat(q.w, q.x, q.y, q.z));
    }
    RunOverInputs<glm::mat4>(state, [&](size_t i, glm::mat4& out) { out = glm::mat4_cast(inputs[i]); });
}
}

BENCHMARK(Matrix4x4MultiplyOrlen)->Name("Matrix4x4Multiply/Orlen");
BENCHMARK(Matrix4x4MultiplyGlm)->Name("Matrix4x4Multiply/Peer:glm");
BENCHMARK(Matrix4x4InverseOrlen)->Name("Matrix4x4Inverse/Orlen");
BENCHMARK(Matrix4x4InverseGlm)->Name("Matrix4x4Inverse/Peer:glm");
BENCHMARK(QuaternionToMatrixOrlen)->Name("QuaternionToMatrix/Orlen");
BENCHMARK(QuaternionToMatrixGlm)->Name("QuaternionToMatrix/Peer:glm");

ORLEN_BENCHMARK_MAIN()
