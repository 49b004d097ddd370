// The scripting API's math in C# against the same loops in C++: a quaternion rotating points, a
// matrix moving points, and the matrix inverse internal call against glm's inverse. One call into
// the runtime runs a whole loop of kLoopLength steps, so the figures compare the loops, not the
// cost of entering managed code.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "Benchmarks/Common/ManagedLoop.h"
#include "Benchmarks/Common/RatioReporter.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// Builds one fixed set of 256 rotations, points and matrices and feeds it to both sides: copied
// into managed float arrays for the script loops, read in place by the C++ loops. Inputs() makes
// the set on first use, and MathLoops() loads the script class and hands it the arrays. The
// benchmarks then only name a managed method or supply a step lambda to RunNativeLoop. Both
// results sit in function-local statics, so the set-up runs once and ahead of the timed passes.
constexpr int kInputCount = 256; // as MathLoops.kInputCount
constexpr int kLoopLength = 1000;

// The vectors run in parallel: index i in each belongs to the same step, and glmMatrices[i] holds
// the same values as matrices[i].
struct MathInputs
{
    std::vector<Quaternionf> rotations;
    std::vector<Vector3f> points;
    std::vector<Matrix4x4f> matrices;
    std::vector<glm::mat4> glmMatrices;
};

const MathInputs& Inputs()
{
    static const MathInputs inputs = [] {
        MathInputs made;
        for (int i = 0; i < kInputCount; ++i)
        {
            const float f = float(i);
            // The last component is at least 1, so the length is never zero and Normalize has
            // something to divide by.
            made.rotations.push_back(Normalize(Quaternionf(std::sin(f), std::cos(f * 0.7f), 0.3f, 1.0f + float(i % 5))));
            made.points.push_back(Vector3f(f * 0.25f, -1.0f - f, 2.0f + std::cos(f)));
            Matrix4x4f m;
            m.SetTRS(Vector3f(f, -1.0f, 2.0f), made.rotations.back(), Vector3f(1.0f + float(i % 3), 2.0f, 0.5f));
            // With the points above, the divisor for step i is 0.001 * i * 0.25 * i + 1: 1 at i =
            // 0 and about 17.3 at i = 255, so it never reaches zero.
            m.Get(3, 0) = 0.001f * f; // a projective row, so the divide of MultiplyPoint is real work
            made.matrices.push_back(m);
            glm::mat4 g;
            // glm indexes by column first while Get takes the row first, hence the swapped
            // indices; without the swap glm would invert the transpose.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    g[c][r] = m.Get(r, c);
            made.glmMatrices.push_back(g);
        }
        return made;
    }();
    return inputs;
}

ScriptingArrayPtr FloatArray(const float* values, int count)
{
    ScriptingClassPtr single = GetScriptingClassFromName(GetScriptingCorlibImage(), "System", "Single");
    ScriptingArrayPtr array = NewScriptingArray(single, int(sizeof(float)), count);
    for (int i = 0; i < count; ++i)
        *static_cast<float*>(GetScriptingArrayElementPtr(array, i, int(sizeof(float)))) = values[i];
    return array;
}

// The MathLoops class of the benchmark scripts, its inputs set; null when the runtime is missing.
ScriptingClassPtr MathLoops()
{
    // The result is kept even when it is null, so a failed set-up is not tried again by later
    // benchmarks.
    static ScriptingClassPtr loops = [] () -> ScriptingClassPtr {
        EnsureScriptingTestEnvironment();
        ScriptingImagePtr image = OpenScriptingAssemblyImage(GetScriptingDomain(), ORLEN_BENCHMARK_SCRIPTS_PATH);
        ScriptingClassPtr klass = image != nullptr ? GetScriptingClassFromName(image, "OrlenBenchmarks", "MathLoops") : nullptr;
        if (klass == nullptr)
            return nullptr;
        const MathInputs& inputs = Inputs();
        ScriptingArguments arguments;
        // Reading from the first component onward needs elements that are tightly packed floats: 4
        // per rotation, 3 per point and 16 per matrix, or 1024, 768 and 4096 floats. The order of
        // the three arrays is the parameter order of SetInputs.
        arguments.AddArray(FloatArray(&inputs.rotations[0].x, kInputCount * 4));
        arguments.AddArray(FloatArray(&inputs.points[0].x, kInputCount * 3));
        arguments.AddArray(FloatArray(inputs.matrices[0].m_Data, kInputCount * 16));
        ScriptingExceptionPtr thrown = nullptr;
        InvokeScriptingMethodNoConvert(FindScriptingMethod(klass, "SetInputs", 3), nullptr, arguments, &thrown);
        // A SetInputs that threw may have left the class without its inputs, so it counts as a
        // failed set-up.
        return thrown == nullptr ? klass : nullptr;
    }();
    return loops;
}

void RunMathLoop(benchmark::State& state, const char* method) { RunManagedLoop(state, MathLoops(), method, kLoopLength); }

// The C++ loops, shaped as the C# ones: one pass of kLoopLength steps per iteration.
template <class Step>
void RunNativeLoop(benchmark::State& state, Step step)
{
    for (auto _ : state)
    {
        float sum = 0.0f;
        int i = 0;
        for (int n = 0; n < kLoopLength; ++n)
        {
            sum += step(size_t(i));
            // The index wraps after 256 inputs, so a pass of 1000 steps is three full rounds (768)
            // and 232 steps more.
            i = (i + 1) % kInputCount;
        }
        // Each step's result goes into the sum, and using the sum here keeps the compiler from
        // dropping the whole loop as dead code.
        benchmark::DoNotOptimize(sum);
    }
}

void QuaternionRotatePointScript(benchmark::State& state)
{
    RunMathLoop(state, "RotatePoints");
}

void QuaternionRotatePointNative(benchmark::State& state)
{
    const MathInputs& inputs = Inputs();
    RunNativeLoop(state, [&](size_t i) {
        const Vector3f rotated = RotateVectorByQuat(inputs.rotations[i], inputs.points[i]);
        return rotated.x + rotated.y + rotated.z;
    });
}

void MatrixMultiplyPointScript(benchmark::State& state)
{
    RunMathLoop(state, "MultiplyPoints");
}

void MatrixMultiplyPointNative(benchmark::State& state)
{
    const MathInputs& inputs = Inputs();
    RunNativeLoop(state, [&](size_t i) {
        const Vector3f moved = inputs.matrices[i].MultiplyPoint(inputs.points[i]);
        return moved.x + moved.y + moved.z;
    });
}

void MatrixInverseCallScript(benchmark::State& state)
{
    RunMathLoop(state, "InvertMatrices");
}

void MatrixInverseGlm(benchmark::State& state)
{
    const MathInputs& inputs = Inputs();
    RunNativeLoop(state, [&](size_t i) {
        const glm::mat4 inverse = glm::inverse(inputs.glmMatrices[i]);
        return inverse[0][0] + inverse[3][1] + inverse[2][3];
    });
}
} // namespace

// The two sides of a comparison share the name before the slash; the part after it tells them
// apart.
BENCHMARK(QuaternionRotatePointScript)->Name("QuaternionTimesVector3Loop/Orlen");
BENCHMARK(QuaternionRotatePointNative)->Name("QuaternionTimesVector3Loop/Peer:C++");
BENCHMARK(MatrixMultiplyPointScript)->Name("Matrix4x4MultiplyPointLoop/Orlen");
BENCHMARK(MatrixMultiplyPointNative)->Name("Matrix4x4MultiplyPointLoop/Peer:C++");
BENCHMARK(MatrixInverseCallScript)->Name("Matrix4x4InverseCallLoop/Orlen");
BENCHMARK(MatrixInverseGlm)->Name("Matrix4x4InverseCallLoop/Peer:glm");

ORLEN_BENCHMARK_MAIN()
